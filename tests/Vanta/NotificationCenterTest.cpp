/*
 * Registers observers on a notification centre, posts to them and checks who was called. An
 * observer is filtered by name and by sender address, and the token returned for it holds the
 * registration, which ends when the token is removed, overwritten or destroyed. Later tests change
 * the observers in the middle of a post, let a token outlive its centre, and follow the nesting
 * level of a suppression counter.
 */
#include <Vanta/NotificationCenter.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const QString nameA = QStringLiteral("A");
const QString nameB = QStringLiteral("B");
// Senders are told apart by address alone; the values 1 and 2 are never read.
const int senderOne = 1;
const int senderTwo = 2;

TEST(NotificationCenter, DeliversOncePerPostToMatchingObservers)
{
    struct Case
    {
        const char *row;
        QString observedName;
        const void *observedSender;
        int expectedCalls; // for posts of (A, one), (A, two), (B, one)
        bool hearsA; // hasObservers(A)
    };
    // An empty name or a null sender matches everything. With any name and sender one, the posts
    // (A, one) and (B, one) are heard and (A, two) is not, giving 2.
    const std::vector<Case> cases = {
        {"name and sender", nameA, &senderOne, 1, true},
        {"name, any sender", nameA, nullptr, 2, true},
        {"any name, sender", QString(), &senderOne, 2, true},
        {"any name, any sender", QString(), nullptr, 3, true},
        {"other name and sender", nameB, &senderTwo, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        NotificationCenter center;
        EXPECT_FALSE(center.hasObservers(nameA));
        int calls = 0;
        auto token = center.addObserver(c.observedName, c.observedSender, [&](const Notification &) { ++calls; });
        // The question is about the name only: an observer bound to one sender counts as hearing A
        // whoever might post it.
        EXPECT_EQ(center.hasObservers(nameA), c.hearsA);
        center.post(nameA, &senderOne);
        center.post(nameA, &senderTwo);
        center.post(nameB, &senderOne);
        EXPECT_EQ(calls, c.expectedCalls);
        token.remove();
        EXPECT_FALSE(center.hasObservers(nameA)) << "a removed observer hears nothing";
    }
}

// Posters skip work nobody would hear by asking hasObservers(): it must follow every observer
// added and removed, however many share a name.
TEST(NotificationCenter, HasObserversFollowsObserversSharingANameAsTheyComeAndGo)
{
    NotificationCenter center;
    std::vector<NotificationToken> tokens;
    for (int i = 0; i < 3; ++i)
        tokens.push_back(center.addObserver(nameA, nullptr, [](const Notification &) {}));
    NotificationToken any = center.addObserver(QString(), &senderOne, [](const Notification &) {});
    EXPECT_TRUE(center.hasObservers(nameB)) << "an observer of every name hears B";
    any.remove();
    EXPECT_FALSE(center.hasObservers(nameB));
    // Each round asks before it removes, so at i = 2 one observer is left and the answer must
    // still be true. If the second remove() counted as well, three observers would drop to one in
    // the first round and to none in the second, and that last question would fail.
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_TRUE(center.hasObservers(nameA)) << i << " of 3 removed";
        tokens[i].remove();
        tokens[i].remove(); // removing twice counts once
    }
    EXPECT_FALSE(center.hasObservers(nameA));
    NotificationToken again = center.addObserver(nameA, nullptr, [](const Notification &) {});
    EXPECT_TRUE(center.hasObservers(nameA));
}

TEST(NotificationCenter, PassesNameSenderAndUserInfo)
{
    NotificationCenter center;
    // Stays empty if the callback never runs, which keeps a missing delivery apart from one with
    // empty fields. The copy is read after post() has returned.
    std::optional<Notification> received;
    auto token = center.addObserver(nameA, nullptr, [&](const Notification &n) { received = n; });
    center.post(nameA, &senderOne, {{QStringLiteral("graphic"), 7}});
    ASSERT_TRUE(received);
    EXPECT_EQ(received->name, nameA);
    EXPECT_EQ(received->sender, &senderOne);
    EXPECT_EQ(received->userInfo.value(QStringLiteral("graphic")).toInt(), 7);
}

TEST(NotificationCenter, TokenRemovesObserverWhenDestroyedMovedOverOrRemoved)
{
    NotificationCenter center;
    int calls = 0;
    const auto count = [&](const Notification &) { ++calls; };
    {
        auto scoped = center.addObserver(nameA, nullptr, count);
        EXPECT_EQ(center.observerCount(), 1);
    }
    EXPECT_EQ(center.observerCount(), 0);

    auto token = center.addObserver(nameA, nullptr, count);
    // The right side runs first, so for a moment both observers are registered; the assignment
    // then drops the one for A.
    token = center.addObserver(nameB, nullptr, count); // the first registration goes away
    EXPECT_EQ(center.observerCount(), 1);
    NotificationToken moved = std::move(token);
    EXPECT_FALSE(token.isActive());
    EXPECT_TRUE(moved.isActive());
    // Nobody listens for A by now, so just the post of B raises calls to 1, through the token that
    // was moved.
    center.post(nameA);
    center.post(nameB);
    EXPECT_EQ(calls, 1);

    moved.remove();
    moved.remove();
    center.post(nameB);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, ObserversChangedDuringAPostFollowTheSnapshotRule)
{
    // A post goes through the observers present when it began and skips those removed before their
    // turn. In the first post, first removes second and registers added, which must wait for the
    // next post; self runs and then leaves. In the second post first finds added still active, so
    // it registers nothing more, and added is heard.
    NotificationCenter center;
    std::vector<QString> log;
    // Declared ahead of first because its callback captures both by reference and uses them on
    // every call.
    NotificationToken second;
    NotificationToken added;
    auto first = center.addObserver(nameA, nullptr, [&](const Notification &) {
        log.push_back(QStringLiteral("first"));
        second.remove(); // removed before its turn: not called
        if (!added.isActive())
            added = center.addObserver(nameA, nullptr, [&](const Notification &) { log.push_back(QStringLiteral("added")); });
    });
    second = center.addObserver(nameA, nullptr, [&](const Notification &) { log.push_back(QStringLiteral("second")); });
    // Declared apart from its assignment so that the callback can capture the very token that will
    // hold its registration.
    NotificationToken self;
    self = center.addObserver(nameA, nullptr, [&](const Notification &) {
        log.push_back(QStringLiteral("self"));
        self.remove(); // removing itself while running is safe
    });

    center.post(nameA);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("self")}));
    log.clear();
    center.post(nameA);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("added")}));
}

TEST(NotificationCenter, TokensMayOutliveTheirCentre)
{
    NotificationToken token;
    {
        NotificationCenter center;
        token = center.addObserver(nameA, nullptr, [](const Notification &) {});
    }
    token.remove(); // nothing to remove any more, and no crash
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenter, EmptyNamesAndNullCallbacksDoNothing)
{
    NotificationCenter center;
    int calls = 0;
    auto any = center.addObserver(QString(), nullptr, [&](const Notification &) { ++calls; });
    // The empty name is a wildcard for observing only. Posted, it reaches nobody, not even the
    // observer of every name.
    center.post(QString(), &senderOne);
    EXPECT_EQ(calls, 0);
    auto none = center.addObserver(nameA, nullptr, nullptr);
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

TEST(NotificationSuppression, NestsAndIgnoresUnbalancedAllow)
{
    NotificationSuppression suppression;
    suppression.allow(); // stray: must not let a later disallow be undone early
    suppression.disallow();
    {
        NotificationSuppression::Scope scope(suppression);
        // The stray allow() left the level at 0, so disallow() made it 1 and the scope 2. Had it
        // gone down to -1, this would read 1.
        EXPECT_EQ(suppression.level(), 2);
    }
    // The end of the scope takes back its own step alone: the level is 1 again and notifications
    // stay suppressed until the matching allow().
    EXPECT_FALSE(suppression.isAllowed());
    suppression.allow();
    EXPECT_TRUE(suppression.isAllowed());
}

} // namespace
