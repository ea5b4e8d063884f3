// What a solid graphic draws must never come from a stale state: after every kind of change,
// its undo and its redo, the graphic draws (shadow, body and highlight), outlines and hits
// exactly as a fresh copy (which has kept nothing yet) does. So does a line that kept what
// drawing takes from it, as an export's copies do.
#include "support/CanvasFixture.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pictures are compared pixel by pixel: a graphic is painted with its adornments into a small
// image and set against a copy made at that moment. For each change to a shape or instance this
// happens before the step, after it, after undo and after redo, with further checks that the
// change is visible and that undo brings the first picture back. Lines take the same course up to
// undo, after being told to keep their drawing values. The last test destroys the master of an
// instance between two drawings.
struct DrawingFixture : CanvasFixture
{
    std::shared_ptr<ShapedGraphic> master = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(60, 40, 50, 30));
    std::shared_ptr<ShapedGraphic> instance = ShapedGraphic::make(QRectF(120, 40, 50, 30));

    DrawingFixture()
    {
        // Nothing here may be recorded, since the tests undo once and expect the picture from
        // before their own step.
        VFWithoutUndo(&undo, [&] {
            portfolio.makeReferenceGraphicsModel()->addGraphic(master);
            canvas->addGraphic(shape);
            canvas->addGraphic(instance);
            instance->setReferenceGraphic(master);
        });
    }
};

// Size, format and background are the same for every call, so two images differ only where the
// drawing does.
QImage drawn(const Graphic &graphic)
{
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const VTDrawingViewProperties properties;
    GraphicsPainter::Options options;
    // Reports every graphic as selected, so whatever the painter draws for selected graphics alone
    // takes part in the comparison too.
    options.isSelected = [](const Graphic &) { return true; };
    GraphicsPainter::drawGraphicWithAdornments(painter, graphic, properties, options);
    return image;
}

// Draws (twice, so the second drawing comes from what was kept) and compares with a fresh copy.
void expectFresh(const Graphic &graphic, const std::string &when)
{
    (void)drawn(graphic);
    const GraphicPtr fresh = graphic.copy();
    EXPECT_EQ(drawn(graphic), drawn(*fresh)) << when;
    EXPECT_EQ(graphic.outlinePath(), fresh->outlinePath()) << when;
    // The probe is taken from the copy's outline, so that a stale outline cannot choose the point
    // it is tested with.
    const QPointF probe = fresh->outlinePath().boundingRect().center();
    // Hit or miss is not prescribed; the two only have to agree. For an open or hollow graphic the
    // centre of the outline may well be a miss.
    EXPECT_EQ(graphic.isHitByPoint(probe, 0, false), fresh->isHitByPoint(probe, 0, false)) << when;
    EXPECT_EQ(graphic.drawingBounds(), fresh->drawingBounds()) << when;
}

VTColor red() { return VTColor::srgb(0.9, 0.1, 0.1); }

TEST(DrawingFreshness, NeverStaleAfterAChangeItsUndoAndRedo)
{
    ensureGuiApplication(); // text is laid out
    using F = DrawingFixture;
    struct Change
    {
        const char *name;
        std::function<void(F &)> apply;
        // False watches the shape; true watches the instance, for changes made to its master or to
        // the link between them.
        bool onInstance = false;
    };
    // Used by the case that draws between setting the gradient and moving the shape, so that
    // anything kept for the gradient in its old place would show up in the new one.
    const auto gradient = [](F &f) {
        f.shape->setFillStyle(f.shape->fillStyle()->styleWithFillType(VTFillType::LinearGradient)->styleWithLastSwatchColor(red()));
    };
    // The last case changes the master on both sides of breaking the link, red before and grey
    // after, so it covers an inherited change and the loss of the link in one step.
    const std::vector<Change> changes = {
        {"move", [](F &f) { f.shape->moveBy(QPointF(13, -7)); }},
        {"resize", [](F &f) { f.shape->setBounds(QRectF(20, 20, 90, 60)); }},
        {"rotate", [](F &f) { f.shape->setRotation(30); }},
        {"flip and skew", [](F &f) { f.shape->flipHorizontally(); f.shape->setSkewX(20); }},
        {"shape", [](F &f) { f.shape->setShape(Shape::shapeWithShapeName(QStringLiteral("Circle"))); }},
        {"fill colour", [](F &f) { f.shape->setFillStyle(f.shape->fillStyle()->styleWithColor(red())); }},
        {"gradient, then moved", [&](F &f) { gradient(f); (void)drawn(*f.shape); f.shape->moveBy(QPointF(30, 10)); }},
        {"stroke width and colour",
         [](F &f) { f.shape->setStrokeStyle(f.shape->strokeStyle()->styleWithLineWidth(6)->styleWithColor(red())); }},
        {"inside stroke", [](F &f) { f.shape->setStrokeStyle(f.shape->strokeStyle()->styleWithLineWidth(8)->styleWithStrokeType(VTStrokeType::Inside)); }},
        {"shadow", [](F &f) {
             // Drawing is switched on explicitly, because a new fuzziness would not show on a
             // shadow that is not drawn.
             f.shape->setShadowStyle(f.shape->shadowStyle()->styleWithDraws(true)->styleWithShadowType(VTShadowType::BelowEverything)->styleWithFuzziness(9));
         }},
        {"text", [](F &f) { f.shape->setTextContents(AttributedString(QStringLiteral("one two three four"))); }},
        {"text, then narrowed", [](F &f) {
             f.shape->setTextContents(AttributedString(QStringLiteral("one two three four")));
             (void)drawn(*f.shape);
             // The text has just been drawn in a shape 50 wide. Only the width changes, to 24, so
             // line breaks kept from the wider shape would give a different picture from the
             // copy's.
             f.shape->setBounds(QRectF(60, 40, 24, 30));
         }},
        {"master's fill", [](F &f) { f.master->setFillStyle(f.master->fillStyle()->styleWithColor(red())); }, true},
        {"master's stroke, instance moved",
         [](F &f) { f.instance->moveBy(QPointF(5, 5)); f.master->setStrokeStyle(f.master->strokeStyle()->styleWithLineWidth(5)); }, true},
        {"link broken", [](F &f) { f.master->setFillStyle(f.master->fillStyle()->styleWithColor(red())); f.instance->breakReferenceGraphicLink(); f.master->setFillStyle(f.master->fillStyle()->styleWithColor(VTColor::gray(0.2))); }, true},
    };
    for (const Change &change : changes) {
        F f;
        Graphic &watched = change.onInstance ? static_cast<Graphic &>(*f.instance) : *f.shape;
        // Also draws the graphic, which fills whatever it keeps and gives the change something to
        // make stale.
        expectFresh(watched, std::string(change.name) + " (before)");
        const QImage before = drawn(watched);
        f.step([&] { change.apply(f); });
        expectFresh(watched, change.name);
        // The graphic and its copy would agree just as well if the change had done nothing, so the
        // picture must differ from the earlier one.
        EXPECT_NE(drawn(watched), before) << change.name << ": the change shows";
        ASSERT_TRUE(f.undo.undo()) << change.name;
        expectFresh(watched, std::string(change.name) + " undone");
        // Checks undo against the original picture, as the copy is made from the graphic and would
        // share a state that was restored only in part.
        EXPECT_EQ(drawn(watched), before) << change.name << " undone";
        ASSERT_TRUE(f.undo.redo()) << change.name;
        expectFresh(watched, std::string(change.name) + " redone");
    }
}

TEST(DrawingFreshness, ALineThatKeptItsDrawingNeverDrawsStale)
{
    struct Change
    {
        const char *name;
        std::function<void(LineGraphic &)> apply;
    };
    // The callback receives the line's current style and returns the one to install, so a case
    // names only the properties it alters and the rest carry over.
    const auto stroke = [](LineGraphic &line, auto &&change) { line.setStrokeStyle(change(line.strokeStyle())); };
    const auto style = [](LineGraphic &line, auto &&change) { line.setLineStyle(change(line.lineStyle())); };
    const std::vector<Change> changes = {
        {"moved whole", [](LineGraphic &l) { l.moveBy(QPointF(17, 9)); }},
        {"a point moved", [](LineGraphic &l) { l.setPoints({QPointF(20, 30), QPointF(90, 140), QPointF(210, 40)}); }},
        {"wider and red", [&](LineGraphic &l) { stroke(l, [](auto s) { return s->styleWithLineWidth(5)->styleWithColor(red()); }); }},
        {"dashed", [&](LineGraphic &l) { stroke(l, [](auto s) { return s->styleWithLinePattern(VTStrokeDashType::Dash); }); }},
        {"double", [&](LineGraphic &l) { stroke(l, [](auto s) { return s->styleWithLineWidth(4)->styleWithStrokeType(VTStrokeType::Double); }); }},
        {"no stroke", [&](LineGraphic &l) { stroke(l, [](auto s) { return s->styleWithDraws(false); }); }},
        {"curved", [&](LineGraphic &l) { style(l, [](auto s) { return s->styleWithLineType(VTLineType::Curved); }); }},
        {"a head", [&](LineGraphic &l) { style(l, [](auto s) { return s->styleWithHeadArrow(LineEnd::lineEndForType(1)); }); }},
        {"a hollow tail", [&](LineGraphic &l) { style(l, [](auto s) { return s->styleWithTailArrow(LineEnd::lineEndForType(2)); }); }},
    };
    for (const Change &change : changes) {
        CanvasFixture f;
        const auto line = LineGraphic::make({QPointF(20, 30), QPointF(120, 90), QPointF(210, 40)});
        VFWithoutUndo(&f.undo, [&] {
            // A stroke that is on and 2 wide gives each case a visible start; otherwise "no
            // stroke" might change nothing that can be seen.
            line->setStrokeStyle(line->strokeStyle()->styleWithDraws(true)->styleWithLineWidth(2));
            f.canvas->addGraphic(line);
        });
        // Called before the step, so that the change meets values already kept from the old state.
        line->keepDrawValues();
        expectFresh(*line, std::string(change.name) + " (before)");
        const QImage before = drawn(*line);
        f.step([&] { change.apply(*line); });
        // Keeps the values of the changed state. There is no such call after the undo below, so
        // there the line itself has to stop using what it kept here.
        line->keepDrawValues();
        expectFresh(*line, change.name);
        EXPECT_NE(drawn(*line), before) << change.name << ": the change shows";
        ASSERT_TRUE(f.undo.undo()) << change.name;
        expectFresh(*line, std::string(change.name) + " undone");
        EXPECT_EQ(drawn(*line), before) << change.name << " undone";
    }
}

TEST(DrawingFreshness, AnInstanceWhoseMasterIsGoneDrawsWithItsOwnStyles)
{
    auto master = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    // Set before linking, so the instance has a wide stroke to take over while its master exists.
    master->setStrokeStyle(master->strokeStyle()->styleWithLineWidth(12));
    const auto instance = ShapedGraphic::make(QRectF(60, 40, 50, 30));
    ASSERT_TRUE(instance->setReferenceGraphic(master));
    expectFresh(*instance, "with its master");
    // The master is in no model, and this is the test's own pointer to it. The assertion that
    // follows confirms that the instance does not keep it alive.
    master.reset();
    ASSERT_FALSE(instance->referenceGraphic());
    expectFresh(*instance, "its master gone");
}

} // namespace
