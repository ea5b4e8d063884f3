// The areas a change covers are worked out only when a canvas will hear of them, and the
// notices that do go out cover where the graphic was and where it is.

#include "support/CanvasFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/HeldInvalidations.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <gtest/gtest.h>

namespace {

/// Counts how often its covered area is asked for (for text graphics that is a text layout).
class CountingGraphic : public TestGraphic
{
public:
    using TestGraphic::TestGraphic;
    QRectF invalidationBounds() const override
    {
        ++asked;
        return TestGraphic::invalidationBounds();
    }
    mutable int asked = 0;
};

struct Fixture : CanvasFixture
{
    std::vector<std::vector<QRectF>> posted; // the areas of each invalidation notice
    NotificationToken token;

    Fixture()
    {
        token = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), nullptr,
                                   [this](const Notification &n) {
                                       std::vector<QRectF> areas;
                                       for (const QVariant &area : n.userInfo.value(QString::fromLatin1(ModelNotifications::DrawingBoundsKey)).toList())
                                           areas.push_back(area.toRectF());
                                       posted.push_back(areas);
                                   });
    }
};

bool covers(const std::vector<QRectF> &areas, const QRectF &rect)
{
    for (const QRectF &area : areas)
        if (area.contains(rect))
            return true;
    return false;
}

} // namespace

TEST(ChangeAreas, HeldNoticesCostNoAreas)
{
    Fixture f;
    const auto first = std::make_shared<CountingGraphic>(QRectF(0, 0, 10, 10));
    const auto second = std::make_shared<CountingGraphic>(QRectF(20, 0, 10, 10));
    const auto member = std::make_shared<CountingGraphic>(QRectF(40, 0, 10, 10));
    const auto group = std::make_shared<Group>(GraphicList {member});
    f.portfolio.disallowNotifications();
    f.step([&] {
        f.canvas->addGraphics({first, second, group});
        first->setBounds(QRectF(5, 5, 10, 10));
        member->setBounds(QRectF(45, 5, 10, 10));
        f.canvas->removeGraphics({second});
    });
    f.portfolio.allowNotifications();
    EXPECT_EQ(first->asked + second->asked + member->asked, 0);
    EXPECT_TRUE(f.posted.empty());

    // With notices on, a change names the old and the new area, and each once.
    first->setBounds(QRectF(100, 100, 10, 10));
    ASSERT_EQ(f.posted.size(), 1u);
    EXPECT_TRUE(covers(f.posted[0], QRectF(5, 5, 10, 10)));
    EXPECT_TRUE(covers(f.posted[0], QRectF(100, 100, 10, 10)));
    EXPECT_EQ(first->asked, 2);

    // Undo of the held insertion and the removal report where the graphics are.
    f.posted.clear();
    f.undo.undo();
    EXPECT_FALSE(f.posted.empty());
    EXPECT_GT(second->asked, 0);
}

TEST(ChangeAreas, ChangeBegunWhileHeldRepaintsTheCanvas)
{
    Fixture f;
    const auto graphic = std::make_shared<CountingGraphic>(QRectF(0, 0, 10, 10));
    f.step([&] { f.canvas->addGraphic(graphic); });
    f.posted.clear();
    // Notices come back in the middle of the change: the old area was never worked out,
    // so the canvas is repainted along with the new area.
    f.portfolio.disallowNotifications();
    graphic->willChange();
    f.portfolio.allowNotifications();
    graphic->didChange(GraphicChangeKind::Geometry);
    ASSERT_EQ(f.posted.size(), 1u);
    EXPECT_TRUE(covers(f.posted[0], QRectF(QPointF(), f.canvas->canvasSize())));

    // The next change is an ordinary one again.
    f.posted.clear();
    graphic->setBounds(QRectF(1000, 1000, 10, 10));
    ASSERT_EQ(f.posted.size(), 1u);
    EXPECT_FALSE(covers(f.posted[0], QRectF(QPointF(), f.canvas->canvasSize())));
    EXPECT_TRUE(covers(f.posted[0], QRectF(0, 0, 10, 10)));
}

// A hold asks once whether anyone follows a canvas; a follower that comes in the middle of the
// hold (a view opening) still hears of the changes made after it came, in the held notice.
TEST(ChangeAreas, AFollowerComingDuringAHoldHearsTheChangesMadeSince)
{
    CanvasFixture f;
    const auto early = std::make_shared<TestGraphic>(QRectF(0, 0, 10, 10));
    const auto late = std::make_shared<TestGraphic>(QRectF(20, 0, 10, 10));
    f.step([&] { f.canvas->addGraphics({early, late}); });
    std::vector<GraphicList> named;
    NotificationToken token;
    {
        const HeldInvalidations held;
        f.step([&] { early->moveBy(QPointF(5, 0)); });
        token = f.center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), nullptr,
                                     [&](const Notification &n) {
                                         GraphicList converted;
                                         named.push_back(NotifiedGraphicList(n, converted));
                                     });
        f.step([&] { late->moveBy(QPointF(5, 0)); });
        EXPECT_TRUE(named.empty()) << "held while the hold lives";
    }
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named.front(), GraphicList {late});

    // Once the hold is gone a follower that left is asked about afresh: nothing is posted.
    token = {};
    f.step([&] { late->moveBy(QPointF(5, 0)); });
    EXPECT_EQ(named.size(), 1u);
    EXPECT_FALSE(HeldInvalidations::isHeard(*f.canvas));
}
