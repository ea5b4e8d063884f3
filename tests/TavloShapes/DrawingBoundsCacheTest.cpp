// Drawing bounds are kept between changes: after every kind of change, and after undo, they
// must equal what a graphic that never answered before works out.
#include "support/CanvasFixture.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every change is tried on a new fixture: the watched graphic answers once, the change runs as one
// undoable step, and its bounds are compared with those of a copy after the change, after undo and
// after redo. The graphics depend on one another, so a change to one can reach another: the
// instance refers to the master, and the line's tail is connected to the shape. A second test
// listens for invalidation notifications and checks that the posted areas cover both where a
// graphic was and where it went.
struct BoundsFixture : CanvasFixture
{
    std::shared_ptr<ShapedGraphic> master = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(100, 100, 40, 20));
    std::shared_ptr<ShapedGraphic> instance = ShapedGraphic::make(QRectF(200, 100, 40, 20));
    LineGraphicPtr line = LineGraphic::make({{300, 300}, {350.5, 320.25}, {400, 350}});

    BoundsFixture()
    {
        // Kept out of the undo history, so that the first undo in a test takes back the change
        // under test and not this set-up.
        VFWithoutUndo(&undo, [&] {
            portfolio.makeReferenceGraphicsModel()->addGraphic(master);
            canvas->addGraphic(shape);
            canvas->addGraphic(instance);
            instance->setReferenceGraphic(master);
            canvas->addGraphic(line);
            line->setTail(VTConnection(shape));
        });
    }

    // The bounds as a fresh copy (which has answered nothing yet) works them out.
    static void expectFresh(const Graphic &graphic, const char *change)
    {
        // Copied at the time of the call, so the copy has the state the graphic has right now.
        const GraphicPtr fresh = graphic.copy();
        EXPECT_EQ(graphic.drawingBounds(), fresh->drawingBounds()) << change;
        EXPECT_EQ(graphic.drawingBoundsWithoutShadow(), fresh->drawingBoundsWithoutShadow()) << change;
    }
};

// Styles are replaced, not edited: a style with the new width is derived from the current one and
// handed back through the setter.
void setStroke(Graphic &g, double width) { g.setStrokeStyle(g.strokeStyle()->styleWithLineWidth(width)); }

TEST(DrawingBoundsCache, NeverStaleAfterAChangeOrItsUndo)
{
    struct Change
    {
        const char *name;
        std::function<void(BoundsFixture &)> apply;
        // The graphic whose bounds are compared. It need not be the one that apply changes: the
        // master's stroke is altered while the instance is watched.
        std::function<Graphic &(BoundsFixture &)> watched;
    };
    const auto shapeOf = [](BoundsFixture &f) -> Graphic & { return *f.shape; };
    const auto instanceOf = [](BoundsFixture &f) -> Graphic & { return *f.instance; };
    const auto lineOf = [](BoundsFixture &f) -> Graphic & { return *f.line; };
    const std::vector<Change> changes = {
        {"move", [](BoundsFixture &f) { f.shape->moveBy(QPointF(13, -7)); }, shapeOf},
        {"resize", [](BoundsFixture &f) { f.shape->setBounds(QRectF(100, 100, 90, 60)); }, shapeOf},
        {"rotate", [](BoundsFixture &f) { f.shape->setRotation(30); }, shapeOf},
        {"flip and skew", [](BoundsFixture &f) { f.shape->flipHorizontally(); f.shape->setSkewX(20); }, shapeOf},
        {"stroke width", [](BoundsFixture &f) { setStroke(*f.shape, 12); }, shapeOf},
        {"shadow", [](BoundsFixture &f) { f.shape->setShadowStyle(f.shape->shadowStyle()->styleWithFuzziness(25)); }, shapeOf},
        {"master's stroke", [](BoundsFixture &f) { setStroke(*f.master, 9); }, instanceOf},
        {"master's size, instance moved", [](BoundsFixture &f) { f.instance->moveBy(QPointF(5, 5)); setStroke(*f.master, 4); }, instanceOf},
        {"master changed while inheritance waits",
         [](BoundsFixture &f) {
             GraphicReferenceContext::performWithoutInheritanceUpdates([&] {
                 (void)f.instance->drawingBounds();
                 // The instance has just answered, so it may hold bounds for the old stroke; they
                 // must not be given out again, even before the block ends.
                 setStroke(*f.master, 15);
                 BoundsFixture::expectFresh(*f.instance, "inside the block");
             });
         },
         instanceOf},
        {"line moved", [](BoundsFixture &f) { f.line->moveBy(QPointF(0.25, -3)); }, lineOf},
        {"line moved with its target", [](BoundsFixture &f) { f.shape->moveBy(QPointF(7, 2)); f.line->moveBy(QPointF(7, 2)); }, lineOf},
        {"line's target moved", [](BoundsFixture &f) { f.shape->moveBy(QPointF(-30, 40)); }, lineOf},
        {"line's width", [](BoundsFixture &f) { setStroke(*f.line, 11); }, lineOf},
        {"line's points", [](BoundsFixture &f) { f.line->setPoints({{0, 0}, {500, 20}}); }, lineOf},
        {"line curved", [](BoundsFixture &f) { f.line->setLineType(VTLineType::Curved); }, lineOf},
        {"link broken", [](BoundsFixture &f) { setStroke(*f.master, 7); f.instance->breakReferenceGraphicLink(); setStroke(*f.master, 1); }, instanceOf},
    };
    for (const Change &change : changes) {
        BoundsFixture f;
        Graphic &watched = change.watched(f);
        // Without this answer nothing would be kept that the change could make stale. It is also
        // the value that undo has to bring back.
        const QRectF before = watched.drawingBounds();
        f.step([&] { change.apply(f); });
        BoundsFixture::expectFresh(watched, change.name);
        ASSERT_TRUE(f.undo.undo()) << change.name;
        BoundsFixture::expectFresh(watched, change.name);
        // A copy would agree with a graphic that undo restored only in part, so the bounds are
        // also compared with those from before the step.
        EXPECT_EQ(watched.drawingBounds(), before) << change.name << " undone";
        ASSERT_TRUE(f.undo.redo()) << change.name;
        BoundsFixture::expectFresh(watched, change.name);
    }
}

TEST(DrawingBoundsCache, TheRepaintedAreaCoversTheOldAndNewPlaces)
{
    BoundsFixture f;
    std::vector<QRectF> areas;
    const NotificationToken token = f.center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), nullptr, [&](const Notification &n) {
            for (const QVariant &area : n.userInfo.value(QString::fromLatin1(ModelNotifications::DrawingBoundsKey)).toList())
                areas.push_back(area.toRectF());
        });
    // Read before the move. The shape goes from x = 100 to x = 400 and is 40 wide, so repainting
    // just one of the two places is not enough.
    const QRectF old = f.shape->drawingBounds();
    f.step([&] { f.shape->moveBy(QPointF(300, 0)); });
    // Starts null, which united() ignores. If no area is posted it stays null, contains nothing,
    // and both checks fail.
    QRectF covered;
    for (const QRectF &area : areas)
        covered = covered.united(area);
    EXPECT_TRUE(covered.contains(old));
    EXPECT_TRUE(covered.contains(f.shape->drawingBounds()));
}

} // namespace
