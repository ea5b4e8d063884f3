/*
 * Checks an undo manager that collects registered closures into groups and runs a whole group
 * backwards on undo. Box is the model: its setters change a field and register a call to
 * themselves with the old value, so running them during an undo fills the redo side. Edits go into
 * explicit groups, or into an automatic one that opens at the first registration and closes with
 * the event loop turn, by hand or by undo(). Further tests cover merging by key, discarding
 * groups, the clean mark, limits and notifications.
 */
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Coalescing keys as a library declares them: one enum in one place.
enum TestUndoKey { NoKey = 0, NudgeKey = 1, ResizeKey = 2 };

// An application for the tests that need the event loop: automatic groups close on its turns.
struct TestApplication
{
    // QCoreApplication keeps references to argc and argv, so they are members declared before it:
    // built first and destroyed last. The name takes 15 characters and its terminator fills the
    // array of 16.
    int argc = 1;
    char name[16] = "UndoManagerTest";
    char *argv[2] = {name, nullptr};
    QCoreApplication application {argc, argv};
};

// A model object whose setters register their own undo, as the model's setters do.
struct Box
{
    explicit Box(UndoManager *undoManager) : undo(undoManager) {}

    // Not owned. The closures registered below hold a pointer to the box in turn, so a box must
    // outlive the entries that may still run.
    UndoManager *undo;
    int x = 0;
    int width = 10;
    QString name;

    // A snapshot of the fields, compared member by member, so a test can check that an undo left
    // nothing behind.
    struct State
    {
        int x;
        int width;
        QString name;
        bool operator==(const State &) const = default;
    };
    State state() const { return {x, width, name}; }

    // The action calls this same setter, so undoing 0 to 5 registers the way back to 5 as the
    // redo. The key is passed along so that the inverse carries it too. isObsolete tells whether
    // running the action would change nothing, which can happen after later changes merged into
    // this one.
    void setX(int value, int key = NoKey)
    {
        const int old = x;
        x = value;
        undo->registerUndo({.target = this,
                            .action = [this, old, key] { setX(old, key); },
                            .coalescingKey = key,
                            .isObsolete = [this, old] { return x == old; }});
    }
    // Registers without a key or an obsolete check, so width changes do not merge with their
    // neighbours.
    void setWidth(int value)
    {
        const int old = width;
        width = value;
        undo->registerUndo(this, [this, old] { setWidth(old); });
    }
    void setName(const QString &value)
    {
        const QString old = name;
        name = value;
        undo->registerUndo(this, [this, old] { setName(old); });
    }
};

// What the menus and the document see, with named fields.
struct Expected
{
    // The values here describe a manager with nothing to undo or redo, so a test names just the
    // fields that differ.
    bool canUndo = false;
    bool canRedo = false;
    QString undoTitle = QStringLiteral("Undo");
    QString redoTitle = QStringLiteral("Redo");
};

void expectMenus(const UndoManager &undo, const Expected &expected)
{
    EXPECT_EQ(undo.canUndo(), expected.canUndo);
    EXPECT_EQ(undo.canRedo(), expected.canRedo);
    EXPECT_EQ(undo.undoMenuItemTitle(), expected.undoTitle);
    EXPECT_EQ(undo.redoMenuItemTitle(), expected.redoTitle);
}

class UndoManagerTest : public ::testing::Test
{
protected:
    // Runs `edit` as one explicit group and checks do, undo, redo against the snapshots.
    void checkRoundTrip(Box &box, const std::function<void()> &edit)
    {
        const Box::State before = box.state();
        undo.beginUndoGrouping();
        edit();
        undo.endUndoGrouping();
        const Box::State after = box.state();
        // An edit that changes nothing would pass the checks below without proving anything.
        ASSERT_FALSE(before == after);
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(box.state(), before);
        // Ends with the edit redone, so the entry is back on the undo side when the helper
        // returns. Callers build on that.
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(box.state(), after);
    }

    // The order of these members matters: the manager takes the centre's address and the box the
    // manager's, and destruction runs the other way round.
    NotificationCenter center;
    UndoManager undo{&center};
    Box box{&undo};
};

TEST_F(UndoManagerTest, NestedGroupsUndoAsOneNamedEntry)
{
    expectMenus(undo, {});
    undo.beginUndoGrouping();
    box.setX(5);
    undo.beginUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 2);
    box.setWidth(20);
    box.setName(QStringLiteral("Box"));
    undo.endUndoGrouping();
    box.setX(7);
    // Given at the outer level after the inner group closed, the name covers the whole entry.
    undo.setActionName(QStringLiteral("Arrange"));
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    expectMenus(undo, {.canUndo = true, .undoTitle = QStringLiteral("Undo Arrange")});

    ASSERT_TRUE(undo.undo());
    // The closures run in reverse order: x goes from 7 to 5 and then to 0. Run forwards, it would
    // end at 5.
    EXPECT_EQ(box.state(), (Box::State{0, 10, QString()}));
    expectMenus(undo, {.canRedo = true, .redoTitle = QStringLiteral("Redo Arrange")});
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(box.state(), (Box::State{7, 20, QStringLiteral("Box")}));
    expectMenus(undo, {.canUndo = true, .undoTitle = QStringLiteral("Undo Arrange")});
    EXPECT_FALSE(undo.redo());
}

TEST_F(UndoManagerTest, ActionNameMayBeGivenAfterTheGroupClosed)
{
    checkRoundTrip(box, [&] { box.setWidth(30); });
    // The name goes to the entry that was just closed and travels with it to the redo side.
    undo.setActionName(QStringLiteral("Resize"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Resize"));
    undo.undo();
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Resize"));
    EXPECT_EQ(undo.undoActionName(), QString());
}

TEST_F(UndoManagerTest, CommandThatChangesNothingKeepsTheEarlierName)
{
    // Needed so that processEvents() below ends the turn and closes the automatic group.
    TestApplication app;
    box.setWidth(30);
    undo.setActionName(QStringLiteral("Resize"));
    QCoreApplication::processEvents();
    ASSERT_EQ(undo.undoActionName(), QStringLiteral("Resize"));

    // A later event's command registers nothing, or only opens and closes an empty group.
    undo.setActionName(QStringLiteral("Align"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Resize"));
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    undo.setActionName(QStringLiteral("Distribute"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Resize"));

    // After an undo the entry beneath is not the one just made either.
    box.setX(2);
    // Without this the change to 2 would sit in a group that is still open, and the next step is
    // meant to undo a finished entry.
    undo.closeAutomaticGroup();
    undo.undo();
    undo.setActionName(QStringLiteral("Move"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Resize"));
    // The undone change had no name, and the late "Move" must not reach it either.
    EXPECT_EQ(undo.redoActionName(), QString());
}

TEST_F(UndoManagerTest, UndoRegistersRedoAndRedoRegistersUndo)
{
    std::vector<std::pair<bool, bool>> modes; // (isUndoing, isRedoing) seen by the closures
    const auto record = [&] { modes.emplace_back(undo.isUndoing(), undo.isRedoing()); };
    undo.beginUndoGrouping();
    // Three closures nested in one another: the first runs on undo and registers the second, which
    // runs on redo and registers the third for the next undo. The third registers nothing.
    undo.registerUndo(&box, [&] {
        record();
        undo.registerUndo(&box, [&] {
            record();
            undo.registerUndo(&box, record);
        });
    });
    undo.endUndoGrouping();
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.redo());
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(modes, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
    EXPECT_FALSE(undo.isUndoing());
    // The last closure registered nothing: no redo entry is left.
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, NewChangeClearsRedoButRedoKeepsIt)
{
    checkRoundTrip(box, [&] { box.setX(1); });
    checkRoundTrip(box, [&] { box.setX(2); });
    undo.undo();
    undo.undo();
    EXPECT_EQ(box.x, 0);
    // Brings x to 1 and leaves the step to 2 on the redo side.
    undo.redo(); // redoing keeps the remaining redo entry
    EXPECT_TRUE(undo.canRedo());
    undo.beginUndoGrouping();
    box.setWidth(11);
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canRedo());
    // Takes back the width and then x from 1 to 0. The step to 2 was dropped when the new change
    // was registered.
    undo.undo();
    undo.undo();
    EXPECT_EQ(box.state(), (Box::State{0, 10, QString()}));
}

TEST_F(UndoManagerTest, DisabledRegistrationNestsAndVFWithoutUndoRestoresIt)
{
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    // Disabling counts: two calls need two enables, so registration is still off here.
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.beginUndoGrouping();
    // The box does change to 3; just the registration is ignored, so the group ends up empty.
    box.setX(3);
    undo.endUndoGrouping();
    undo.enableUndoRegistration();
    undo.enableUndoRegistration(); // unbalanced: ignored
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.canUndo());

    // Follows the surplus enable on purpose: had that lowered the count below zero, this single
    // disable would not switch registration off.
    undo.disableUndoRegistration();
    // The helper must undo its own disable while the exception passes through, and no more than
    // that.
    EXPECT_THROW(VFWithoutUndo(&undo, [&] { throw std::runtime_error("import failed"); }), std::runtime_error);
    EXPECT_FALSE(undo.isUndoRegistrationEnabled()); // the outer disable still holds
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    undo.beginUndoGrouping();
    VFWithoutUndo(&undo, [&] { box.setWidth(50); });
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    bool ran = false;
    // Without a manager there is nothing to disable, but the work still has to be done.
    VFWithoutUndo(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(UndoManagerTest, EmptyGroupsLeaveNoEntryAndChangeNothing)
{
    checkRoundTrip(box, [&] { box.setX(4); });
    int changes = 0;
    auto token = undo.observeChanges([&] { ++changes; });
    undo.beginUndoGrouping();
    // The name is given inside a group that stays empty, so it must vanish with the group and not
    // end up on the earlier entry.
    undo.setActionName(QStringLiteral("Nothing"));
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(undo.undoActionName(), QString());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(box.x, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, ADiscardedGroupLeavesNoEntryAndKeepsTheCleanStateAndTheRedo)
{
    checkRoundTrip(box, [&] { box.setX(4); });
    undo.markClean();
    undo.beginUndoGrouping();
    box.setWidth(30);
    undo.endUndoGrouping();
    // Sets the stage: the width change can be redone, and the state is the one marked clean.
    ASSERT_TRUE(undo.undo());
    // A failed command took back its own change: nothing is left to undo, what could be redone
    // still can, and the document is clean.
    undo.beginUndoGrouping();
    box.setWidth(20);
    box.setWidth(10);
    // Discarding forgets what the group registered but neither reverts the box nor closes the
    // group. The command has put the width back itself, and the matching end call is still needed.
    undo.discardOpenGroup();
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.isClean());
    expectMenus(undo, {.canUndo = true, .canRedo = true});
    // Proves that the redo entry survived the two registrations of 20 and 10, which would
    // otherwise have cleared it.
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(box.width, 30);
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(box.x, 0) << "the entry before is the one undone";
}

TEST_F(UndoManagerTest, ADiscardedInnerGroupForgetsOnlyItsOwnRegistrations)
{
    Box other(&undo);
    // Changes two boxes and restores both by hand, so the registrations it discards belong to more
    // than one target.
    const auto failedInnerCommand = [&] {
        undo.beginUndoGrouping();
        box.setName(QStringLiteral("n"));
        other.setWidth(3);
        box.setName(QString());
        other.setWidth(10);
        undo.discardOpenGroup();
        undo.endUndoGrouping();
    };

    // Only a failed command in the outer group: the outer group leaves no entry either.
    undo.beginUndoGrouping();
    failedInnerCommand();
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.isClean());
    expectMenus(undo, {});

    // The outer group's own changes, before and after the failed one, stay one entry.
    undo.beginUndoGrouping();
    box.setX(7);
    failedInnerCommand();
    other.setX(2);
    undo.endUndoGrouping();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(box.state(), (Box::State {0, 10, QString()}));
    EXPECT_EQ(other.state(), (Box::State {0, 10, QString()}));
    expectMenus(undo, {.canRedo = true});
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(box.x, 7);
    EXPECT_EQ(other.x, 2);

    // Registrations removed for a target while the inner group is open move where it starts.
    undo.beginUndoGrouping();
    other.setWidth(30);
    box.setX(8);
    undo.beginUndoGrouping();
    box.setX(9);
    other.setName(QStringLiteral("m"));
    // Two registrations come before the inner group, the other box's width and this box's x of 8.
    // Removing this box's leaves one. If the start of the inner group stayed after the second,
    // discarding would miss the name "m" and undo would run it.
    undo.removeAllActions(&box);
    undo.discardOpenGroup();
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(other.width, 10) << "the outer group's change of the other box is undone";
    EXPECT_EQ(other.name, QStringLiteral("m")) << "the discarded registration never runs";
}

TEST_F(UndoManagerTest, ADiscardedInnerGroupGivesTheOuterGroupItsCoalescingBack)
{
    const auto nudge = [&](int to, bool withFailedCommand) {
        undo.beginUndoGrouping();
        box.setX(to, NudgeKey);
        // The failed command sits in the same group as the nudge. If its width registrations still
        // counted, the group would be a mixed one, which does not merge.
        if (withFailedCommand) {
            undo.beginUndoGrouping();
            box.setWidth(20);
            box.setWidth(10);
            undo.discardOpenGroup();
            undo.endUndoGrouping();
        }
        undo.endUndoGrouping();
    };
    nudge(1, false);
    nudge(2, true);
    nudge(3, false);
    // One undo goes from 3 straight to 0, past the nudge that held the failed command.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(box.x, 0) << "the three nudges are one entry";
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, ConsecutiveChangesWithTheSameKeyAndTargetCoalesce)
{
    struct Case
    {
        const char *row;
        std::function<void(Box &first, Box &second)> edits; // each call in a group of its own
        int expectedEntries;
    };
    // Closes a group around each edit, so merging has to happen between finished groups and not
    // inside one.
    const auto inGroup = [](UndoManager &undo, const std::function<void()> &edit) {
        undo.beginUndoGrouping();
        edit();
        undo.endUndoGrouping();
    };
    const std::vector<Case> cases = {
        {"same key and target", [&](Box &a, Box &) { for (int i = 1; i <= 3; ++i) inGroup(undo, [&] { a.setX(i, NudgeKey); }); }, 1},
        {"other target", [&](Box &a, Box &b) { inGroup(undo, [&] { a.setX(1, NudgeKey); }); inGroup(undo, [&] { b.setX(1, NudgeKey); }); }, 2},
        {"other key", [&](Box &a, Box &) { inGroup(undo, [&] { a.setX(1, NudgeKey); }); inGroup(undo, [&] { a.setX(2, ResizeKey); }); }, 2},
        {"no key", [&](Box &a, Box &) { inGroup(undo, [&] { a.setX(1); }); inGroup(undo, [&] { a.setX(2); }); }, 2},
        {"mixed group", [&](Box &a, Box &) { inGroup(undo, [&] { a.setX(1, NudgeKey); }); inGroup(undo, [&] { a.setX(2, NudgeKey); a.setWidth(3); }); }, 2},
        {"after an undo", [&](Box &a, Box &) {
             inGroup(undo, [&] { a.setX(1, NudgeKey); });
             inGroup(undo, [&] { a.setX(2, NudgeKey); a.setWidth(3); });
             undo.undo();
             // The entry now on top is the nudge to 1, with the same key and target, yet an undo
             // came in between. The nudge to 5 therefore starts an entry of its own, which makes
             // two.
             inGroup(undo, [&] { a.setX(5, NudgeKey); }); }, 2},
        {"across the clean mark", [&](Box &a, Box &) {
             inGroup(undo, [&] { a.setX(1, NudgeKey); });
             undo.markClean();
             // Merging here would swallow the marked state: undoing would jump from 2 to 0 and
             // could not stop at the 1 that was marked clean.
             inGroup(undo, [&] { a.setX(2, NudgeKey); }); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The counting loop below leaves redo entries that point at boxes from the iteration
        // before, which no longer exist. They have to go before new edits start.
        undo.removeAllActions();
        Box a{&undo};
        Box b{&undo};
        c.edits(a, b);
        int entries = 0;
        // undo() returns false once nothing is left, so the number of successful calls is the
        // number of entries.
        while (undo.undo())
            ++entries;
        EXPECT_EQ(entries, c.expectedEntries);
        // Undoing everything always returns to the very start.
        EXPECT_EQ(a.state(), (Box::State{0, 10, QString()}));
        // The second box is checked in rows that do not touch it as well, where it must still be
        // in its first state.
        EXPECT_EQ(b.state(), (Box::State{0, 10, QString()}));
    }
}

TEST_F(UndoManagerTest, MergedEntryRedoesToTheLatestValueAndDropsWhenBackAtTheStart)
{
    const auto nudge = [&](int x) {
        undo.beginUndoGrouping();
        box.setX(x, NudgeKey);
        undo.endUndoGrouping();
    };
    nudge(1);
    nudge(2);
    // The merged entry keeps the oldest starting value, so one undo goes from 2 to 0, and the redo
    // returns to 2 without stopping at 1.
    undo.undo();
    EXPECT_EQ(box.x, 0);
    undo.redo();
    EXPECT_EQ(box.x, 2);

    undo.removeAllActions();
    // x is 2 at this point, and that is the state the mark stands for.
    undo.markClean();
    nudge(3);
    EXPECT_FALSE(undo.isClean());
    nudge(4);
    EXPECT_TRUE(undo.canUndo());
    // Back to 2, where this entry started: the merge makes it obsolete and it goes away.
    nudge(2);
    // The entry began at 2 and merged the steps to 3, 4 and 2. Its isObsolete now finds x equal to
    // the old value, so the entry is removed and the manager is back at the mark.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.isClean());
    EXPECT_EQ(box.x, 2);
}

TEST_F(UndoManagerTest, LevelsOfUndoKeepTheNewestEntries)
{
    // Of the four entries made below, those to 3 and 4 remain. Two undos go from 4 to 3 to 2, and
    // the third finds nothing.
    undo.setLevelsOfUndo(2);
    for (int x = 1; x <= 4; ++x)
        checkRoundTrip(box, [&] { box.setX(x); });
    EXPECT_TRUE(undo.undo());
    EXPECT_TRUE(undo.undo());
    EXPECT_FALSE(undo.undo());
    EXPECT_EQ(box.x, 2);
    // The clean state (empty document) was dropped with the oldest entries: not reachable.
    EXPECT_FALSE(undo.isClean());
    // No value rather than a number: with the clean state out of reach there is no distance to
    // count.
    EXPECT_EQ(undo.changeCount(), std::nullopt);
}

TEST_F(UndoManagerTest, RemoveAllActionsOfATargetKeepsTheOthers)
{
    Box other{&undo};
    undo.beginUndoGrouping();
    box.setX(1);
    other.setX(1);
    undo.endUndoGrouping();
    undo.beginUndoGrouping();
    box.setWidth(2);
    undo.endUndoGrouping();
    // Forgets registrations without reverting the box. The first group keeps its part for the
    // other box; the second held nothing else and disappears, so a single undo is left.
    undo.removeAllActions(&box);
    EXPECT_TRUE(undo.undo());
    EXPECT_EQ(other.x, 0);
    EXPECT_EQ(box.state(), (Box::State{1, 2, QString()}));
    EXPECT_FALSE(undo.undo());
    EXPECT_TRUE(undo.redo());
    EXPECT_EQ(other.x, 1);
}

TEST_F(UndoManagerTest, PostsItsNotificationsInOrder)
{
    std::vector<QString> log;
    auto token = center.addObserver(QString(), &undo, [&](const Notification &n) {
        // Cuts the prefix and suffix and adds the grouping level at the time of posting, so
        // UndoManagerDidOpenUndoGroupNotification at level 1 is logged as DidOpenUndoGroup1.
        log.push_back(n.name.chopped(int(qstrlen("Notification"))).mid(int(qstrlen("UndoManager"))) + QString::number(undo.groupingLevel()));
    });
    undo.beginUndoGrouping();
    box.setX(1);
    undo.endUndoGrouping();
    undo.undo();
    // The undo opens a group of its own to collect the redo registrations, hence the open and
    // close between WillUndoChange and DidUndoChange. The levels show when each notice is posted:
    // DidOpen after the level rose to 1, WillClose before it falls, DidClose after.
    const std::vector<QString> expected = {
        QStringLiteral("Checkpoint0"), QStringLiteral("DidOpenUndoGroup1"), // begin
        QStringLiteral("Checkpoint1"), QStringLiteral("WillCloseUndoGroup1"), QStringLiteral("DidCloseUndoGroup0"),
        QStringLiteral("Checkpoint0"), QStringLiteral("WillUndoChange0"), // undo
        QStringLiteral("Checkpoint0"), QStringLiteral("DidOpenUndoGroup1"),
        QStringLiteral("Checkpoint1"), QStringLiteral("WillCloseUndoGroup1"), QStringLiteral("DidCloseUndoGroup0"),
        QStringLiteral("DidUndoChange0"),
    };
    EXPECT_EQ(log, expected);
}

TEST_F(UndoManagerTest, AutomaticGroupCollectsRegistrationsUntilItCloses)
{
    // No application object: the group stays open until it is closed explicitly or by undo().
    box.setX(1);
    box.setWidth(2);
    // Both setters registered into the one group that the first of them opened.
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.setActionName(QStringLiteral("Edit"));
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Edit"));
    EXPECT_TRUE(undo.undo()); // closes the automatic group first
    EXPECT_EQ(box.state(), (Box::State{0, 10, QString()}));
    EXPECT_TRUE(undo.redo());
    EXPECT_EQ(box.state(), (Box::State{1, 2, QString()}));

    box.setX(3);
    // Closing by hand between the changes makes them separate entries, so the undo below goes from
    // 4 back to 3 and no further.
    undo.closeAutomaticGroup();
    box.setX(4);
    undo.closeAutomaticGroup();
    undo.undo();
    EXPECT_EQ(box.x, 3);

    // An explicit group still open refuses undo rather than undoing half of it.
    undo.beginUndoGrouping();
    box.setX(5);
    // Unlike the automatic group, an explicit one is not closed on the caller's behalf; undo works
    // again after the matching end call.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo());
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.undo());
    EXPECT_EQ(box.x, 3);
}

TEST_F(UndoManagerTest, AutomaticGroupClosesAtTheEndOfTheEventLoopTurn)
{
    TestApplication app;
    box.setX(1);
    // Same turn as the change to 1, so both form one entry. The undos at the end therefore go from
    // 3 to 2 and then directly to 0.
    box.setX(2);
    EXPECT_EQ(undo.groupingLevel(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    box.setX(3);
    QCoreApplication::processEvents();
    undo.undo();
    EXPECT_EQ(box.x, 2);
    undo.undo();
    EXPECT_EQ(box.x, 0);
}

TEST_F(UndoManagerTest, GroupObserversMayRegisterWhileTheGroupOpens)
{
    // As a view recording the selection at the start of each top-level group does.
    int selection = 0;
    auto token = center.addObserver(QString::fromLatin1(UndoManagerDidOpenUndoGroupNotification), &undo, [&](const Notification &) {
        // An undo or redo opens a group at level 1 too, and recording the selection there would
        // mix it into the entry for the opposite direction.
        if (undo.groupingLevel() == 1 && !undo.isUndoing() && !undo.isRedoing()) {
            const int saved = selection;
            // The address of the variable serves as the target. The value is copied into the
            // closure, because selection has moved on by the time it runs.
            undo.registerUndo(&selection, [&selection, saved] { selection = saved; });
        }
    });
    selection = 7;
    box.setX(1); // opens the automatic group; the observer registers inside it
    selection = 8;
    undo.closeAutomaticGroup();
    // The observer saved 7 when the group opened, so the undo restores 7 even though the selection
    // was 8 when the group closed.
    undo.undo();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(selection, 7);
}

TEST_F(UndoManagerTest, CleanStateFollowsUndoRedoAndNewChanges)
{
    int changes = 0;
    auto token = undo.observeChanges([&] { ++changes; });
    EXPECT_TRUE(undo.isClean());
    checkRoundTrip(box, [&] { box.setX(1); });
    checkRoundTrip(box, [&] { box.setX(2); });
    EXPECT_EQ(undo.changeCount(), 2);
    undo.markClean();
    EXPECT_TRUE(undo.isClean());
    // Starts the count afresh, so the check below sees the calls of one undo alone.
    changes = 0;
    undo.undo();
    EXPECT_EQ(changes, 1); // one call per operation
    // Counted from the mark: negative when entries have been undone past it. The mark stands after
    // two changes, so one undo gives -1 and two give -2.
    EXPECT_EQ(undo.changeCount(), -1);
    undo.redo();
    EXPECT_TRUE(undo.isClean());
    undo.undo();
    undo.undo();
    EXPECT_EQ(undo.changeCount(), -2);
    // The marked state lay two redos ahead. A new change drops those redo entries, so no undo or
    // redo can lead back to it and the count has no value.
    box.setX(9); // a new change in the automatic group: the saved state is gone for good
    EXPECT_FALSE(undo.isClean());
    undo.closeAutomaticGroup();
    EXPECT_EQ(undo.changeCount(), std::nullopt);
    undo.markClean();
    // Gives up the mark itself, so the state counts as changed although nothing was edited since
    // markClean().
    undo.resetClean();
    EXPECT_FALSE(undo.isClean());
}

} // namespace
