// What observers ask of graphics-change notices, and notice counters that cannot be
// switched on by a stray call.
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>

#include <gtest/gtest.h>

namespace {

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
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphics({group, other}); });
    auto elsewhere = std::make_shared<VTModel>();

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
    EXPECT_TRUE(GraphicsDidChangeNotificationAffectsGraphic(changeOf(group.get(), GraphicChangeKind::Geometry), *member))
        << "a group's change concerns its members";

    EXPECT_TRUE(GraphicsDidChangeShouldUpdatePalettes(changeOf(member.get(), GraphicChangeKind::Style)));
    EXPECT_FALSE(GraphicsDidChangeShouldUpdatePalettes(changeOf(member.get(), GraphicChangeKind::RedrawOnly)));
}

TEST(NotificationCounters, AStrayAllowDoesNotSwitchNoticesOnForAnOuterCaller)
{
    ModelFixture f;
    auto graphic = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(graphic); });

    f.portfolio.allowNotifications(); // unbalanced
    f.portfolio.disallowNotifications();
    EXPECT_FALSE(f.portfolio.allowsNotifications());
    f.portfolio.allowNotifications();
    EXPECT_TRUE(f.portfolio.allowsNotifications());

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
