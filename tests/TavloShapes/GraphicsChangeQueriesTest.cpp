// What observers ask of graphics-change notices, and notice counters that cannot be
// switched on by a stray call.
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The notice is put together by hand, with the graphic and the kind under the two keys the queries
// read, so a test can ask about a change that no model posted. The user info holds the bare
// pointer, so the graphic must outlive every question put to the notice.
Notification changeOf(Graphic *graphic, GraphicChangeKind kind)
{
    Notification n;
    n.name = QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification);
    n.userInfo.insert(QString::fromLatin1(ModelNotifications::GraphicKey), QVariant::fromValue(graphic));
    n.userInfo.insert(QString::fromLatin1(ModelNotifications::ChangeKindKey), unsigned(kind));
    return n;
}

TEST(GraphicsChangeQueries, AnswerForTheGraphicItsGroupsAndItsCanvas)
{
    ModelFixture f;
    auto member = TestGraphic::make();
    auto other = TestGraphic::make(QRectF(50, 50, 5, 5));
    auto group = std::make_shared<Group>(GraphicList {member});
    // The group holds one of the two graphics, and other stands beside it on the same canvas. That
    // gives a near miss: other shares the model with the renamed member but not its group. The
    // second model, elsewhere, receives no graphics at all.
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({group, other}); });
    auto elsewhere = std::make_shared<VTModel>();

    // The search below takes the first change notice it finds, so the counts start afresh once the
    // graphics have been added; otherwise a notice from the set-up could be taken for the rename.
    f.resetCounts();
    f.step([&] { member->setGraphicName(QStringLiteral("renamed")); });
    const auto posted = std::find_if(f.received.begin(), f.received.end(), [](const Notification &n) {
        return n.name == QLatin1String(ModelNotifications::GraphicsDidChangeNotification);
    });
    ASSERT_NE(posted, f.received.end());
    EXPECT_TRUE(GraphicsDidChangeNotificationAffectsGraphic(*posted, *member));
    EXPECT_TRUE(GraphicsDidChangeNotificationAffectsGraphic(*posted, *group)) << "a member's change concerns its group";
    EXPECT_FALSE(GraphicsDidChangeNotificationAffectsGraphic(*posted, *other));
    EXPECT_TRUE(GraphicsDidChangeNotificationAffectsModel(*posted, *f.canvas));
    EXPECT_FALSE(GraphicsDidChangeNotificationAffectsModel(*posted, *elsewhere));
    // The same question in the other direction, from the group down to its member. No such change
    // was made here, so the notice is built by hand.
    EXPECT_TRUE(GraphicsDidChangeNotificationAffectsGraphic(changeOf(group.get(), GraphicChangeKind::Geometry), *member))
        << "a group's change concerns its members";

    EXPECT_TRUE(GraphicsDidChangeShouldUpdatePalettes(changeOf(member.get(), GraphicChangeKind::Style)));
    EXPECT_FALSE(GraphicsDidChangeShouldUpdatePalettes(changeOf(member.get(), GraphicChangeKind::RedrawOnly)));
}

// This is the form a notice takes when it names several graphics: a list under the plural key
// instead of one pointer under the singular one. No kind of change is given.
Notification changeOfAll(const GraphicList &graphics)
{
    Notification n;
    n.name = QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification);
    n.userInfo.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(graphics));
    return n;
}

// Asked for many graphics at once, the answer is that of asking for each in turn.
TEST(GraphicsChangeQueries, ManyGraphicsAnswerAsEachDoes)
{
    auto member = TestGraphic::make();
    auto inner = TestGraphic::make();
    auto nested = std::make_shared<Group>(GraphicList {inner});
    auto group = std::make_shared<Group>(GraphicList {member, nested});
    auto other = TestGraphic::make(QRectF(50, 50, 5, 5));
    // Each of the five notices is put to each of the eight lists below, 40 pairs in all. They
    // cover a group inside a group, a notice that names several graphics and one whose list of
    // graphics is empty.
    const std::vector<Notification> notices = {
        changeOf(member.get(), GraphicChangeKind::Geometry), changeOf(group.get(), GraphicChangeKind::Geometry),
        changeOf(inner.get(), GraphicChangeKind::Geometry), changeOfAll({other, member}), changeOfAll({}),
    };
    const std::vector<GraphicList> askings = {
        {member}, {group}, {nested}, {inner}, {other}, {other, nested}, {}, {nullptr, other},
    };
    for (size_t n = 0; n < notices.size(); ++n) {
        for (size_t a = 0; a < askings.size(); ++a) {
            SCOPED_TRACE("notice " + std::to_string(n) + ", graphics " + std::to_string(a));
            // The expected answer comes from the single-graphic query. An empty list gives false,
            // and a null entry is skipped before it is dereferenced, so {nullptr, other} has to
            // answer just as {other} does.
            const bool each = std::any_of(askings[a].begin(), askings[a].end(), [&](const GraphicPtr &g) {
                return g && GraphicsDidChangeNotificationAffectsGraphic(notices[n], *g);
            });
            EXPECT_EQ(GraphicsDidChangeNotificationAffectsAnyGraphic(notices[n], askings[a]), each);
        }
    }
}

// Changes held back while the portfolio accumulates go out as one notice naming each changed
// graphic once, in the order of its first change, however often it changed.
TEST(GraphicsChangeQueries, AccumulatedChangesGoOutAsOneNotice)
{
    ModelFixture f;
    GraphicList graphics;
    for (int i = 0; i < 300; ++i)
        graphics.push_back(TestGraphic::make(QRectF(i, 0, 5, 5)));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics(graphics); });
    f.resetCounts();
    f.portfolio.setIsAccumulatingGraphicChanges(true);
    // Three rounds over 300 graphics make 900 moves. They run from the last graphic to the first,
    // so the order of first change is the reverse of the order in which the graphics were added,
    // and a notice listing them in canvas order would fail the comparison below.
    VFWithoutUndo(&f.undo, [&] {
        for (int round = 0; round < 3; ++round)
            for (size_t i = graphics.size(); i-- > 0;)
                graphics[i]->moveBy(QPointF(1, 0));
    });
    // Nothing may go out while the changes are held. The one notice is due when accumulating is
    // switched off on the next line.
    EXPECT_EQ(f.counts.value(ModelNotifications::GraphicsDidChangeNotification), 0);
    f.portfolio.setIsAccumulatingGraphicChanges(false);
    ASSERT_EQ(f.counts.value(ModelNotifications::GraphicsDidChangeNotification), 1);
    const auto posted = std::find_if(f.received.begin(), f.received.end(), [](const Notification &n) {
        return n.name == QLatin1String(ModelNotifications::GraphicsDidChangeNotification);
    });
    ASSERT_NE(posted, f.received.end());
    // The comparison is by pointer and position, so a graphic named twice, left out or out of
    // order fails it. The reverse iterators spell out the order in which the first round touched
    // the graphics.
    const GraphicList named = posted->userInfo.value(QString::fromLatin1(ModelNotifications::GraphicsKey)).value<GraphicList>();
    EXPECT_EQ(named, GraphicList(graphics.rbegin(), graphics.rend()));
    // Each graphic's own notice still reaches whoever follows them.
    EXPECT_EQ(f.counts.value(ModelNotifications::AccumulatedGraphicChangeNotification), int(graphics.size()));
}

// The one notice tells what kinds of change the held ones made, so that observers may leave
// out what does not concern them (palettes a redraw, say) as they do for single changes.
TEST(GraphicsChangeQueries, AccumulatedChangesTellTheirKinds)
{
    ModelFixture f;
    auto moved = TestGraphic::make();
    auto renamed = TestGraphic::make(QRectF(50, 50, 5, 5));
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({moved, renamed}); });
    // Each row gives the changes to make while notices are held, the union of kind bits the one
    // notice must then carry, and whether palettes have to follow it.
    struct Case
    {
        const char *row;
        std::function<void()> changes;
        unsigned kinds;
        bool palettes;
    };
    const std::vector<Case> cases = {
        {"a move", [&] { moved->moveBy(QPointF(1, 0)); }, unsigned(GraphicChangeKind::Geometry), true},
        {"a move and a rename",
         [&] {
             moved->moveBy(QPointF(1, 0));
             renamed->setGraphicName(QStringLiteral("renamed"));
         },
         unsigned(GraphicChangeKind::Geometry | GraphicChangeKind::Data), true},
        {"redraws only",
         [&] {
             moved->didChange(GraphicChangeKind::RedrawOnly);
             renamed->didChange(GraphicChangeKind::RedrawOnly);
         },
         unsigned(GraphicChangeKind::RedrawOnly), false},
    };
    // All rows share one fixture, so bits left over from an earlier row would show up. The last
    // row expects RedrawOnly alone, although the row before it gathered Geometry and Data.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        f.resetCounts();
        f.portfolio.setIsAccumulatingGraphicChanges(true);
        VFWithoutUndo(&f.undo, c.changes);
        f.portfolio.setIsAccumulatingGraphicChanges(false);
        const auto posted = std::find_if(f.received.begin(), f.received.end(), [](const Notification &n) {
            return n.name == QLatin1String(ModelNotifications::GraphicsDidChangeNotification);
        });
        ASSERT_NE(posted, f.received.end());
        EXPECT_EQ(posted->userInfo.value(QString::fromLatin1(ModelNotifications::ChangeKindKey)).toUInt(), c.kinds);
        EXPECT_EQ(GraphicsDidChangeShouldUpdatePalettes(*posted), c.palettes);
    }
    // A later batch starts afresh.
    f.resetCounts();
    f.portfolio.setIsAccumulatingGraphicChanges(true);
    VFWithoutUndo(&f.undo, [&] { moved->moveBy(QPointF(0, 1)); });
    f.portfolio.setIsAccumulatingGraphicChanges(false);
    // The notice is read from the end of the list here, so the summary has to be the last thing
    // posted when accumulating ends.
    ASSERT_FALSE(f.received.empty());
    EXPECT_EQ(f.received.back().userInfo.value(QString::fromLatin1(ModelNotifications::ChangeKindKey)).toUInt(),
              unsigned(GraphicChangeKind::Geometry));
}

TEST(NotificationCounters, AStrayAllowDoesNotSwitchNoticesOnForAnOuterCaller)
{
    ModelFixture f;
    auto graphic = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });

    // A plain counter would drop to -1 here and the next disallow would only bring it back to 0,
    // leaving notices on. The extra allow must therefore leave no credit: one disallow switches
    // notices off and one allow switches them on again.
    f.portfolio.allowNotifications(); // unbalanced
    f.portfolio.disallowNotifications();
    EXPECT_FALSE(f.portfolio.allowsNotifications());
    f.portfolio.allowNotifications();
    EXPECT_TRUE(f.portfolio.allowsNotifications());

    // A graphic keeps a count of its own and follows the same rule. Here the effect is checked as
    // well: a rename made while notices are off must not be counted.
    graphic->allowNotifications(); // unbalanced
    graphic->disallowNotifications();
    EXPECT_FALSE(graphic->allowsNotifications());
    f.resetCounts();
    graphic->setGraphicName(QStringLiteral("quiet"));
    EXPECT_EQ(f.counts.value(ModelNotifications::GraphicsDidChangeNotification), 0);
    graphic->allowNotifications();
    EXPECT_TRUE(graphic->allowsNotifications());
}

} // namespace
