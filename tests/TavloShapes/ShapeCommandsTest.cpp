// The canvas's shape commands: one named undo step restoring the canvas exactly, refusals
// registering nothing; the outline arithmetic; subpath points.
#include "support/CommandTable.h"
#include "support/ModelFixture.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// a and b overlap (a 0..40, b 20..60, both y 0..40); far stands apart; a line below.
struct ShapeFixture : ModelFixture
{
    VTSelection selection {&center};
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(20, 0, 40, 40));
    std::shared_ptr<ShapedGraphic> far = ShapedGraphic::make(QRectF(200, 0, 40, 40));
    // It starts with just two points, so removePoints finds nothing to take away until a row's
    // prepare step gives the line a middle point.
    LineGraphicPtr line = LineGraphic::make({QPointF(0, 100), QPointF(100, 100)});
    ShapeFixture()
    {
        // Adding the graphics through VFWithoutUndo keeps this setup off the undo stack, so that
        // the step a row's command registers is not mixed with the fixture's own.
        VFWithoutUndo(&undo, [&] { canvas->addGraphics({a, b, far, line}); });
        selection.setGraphModel(canvas);
    }
    PlistDictionary snapshot() { return canvasSnapshot(); }
    // Replaces the selection instead of adding to it, so a row's command works on exactly these
    // graphics.
    void select(const GraphicList &graphics) { selection.clearAndSelectGraphics(graphics); }
};

// One row of the table. The fields are filled by position, so check is written before prepare
// although prepare sets the scene that run needs.
struct CommandCase
{
    const char *name;
    std::function<bool(ShapeFixture &)> run;
    // Left empty in the rows where the command has to refuse, such as a union of one shape.
    QString actionName;
    // A row may stop early and leave this and prepare as empty functions. Calling an empty
    // std::function throws, so test it first.
    std::function<void(ShapeFixture &)> check = {};
    std::function<void(ShapeFixture &)> prepare = {};
};

// Measures the bounding box, which equals the shape's own area only when the shape fills its
// bounds, as the union of a and b does.
double area(const QRectF &r) { return r.width() * r.height(); }

std::vector<CommandCase> commandCases()
{
    return {
        {"union", [](ShapeFixture &f) { f.select({f.a, f.b}); return f.canvas->unionShapesInSelection(f.selection); },
         QStringLiteral("Union"),
         [](ShapeFixture &f) {
             // front() on an empty list is undefined, so the count is asserted first. ASSERT_EQ
             // leaves only this lambda, which must therefore return void.
             ASSERT_EQ(f.selection.count(), 1);
             // a spans x 0..40 and b 20..60, both 40 high, so the union is 60 by 40, or 2400.
             EXPECT_NEAR(area(f.selection.selectedGraphics().front()->bounds()), 60 * 40, 1);
             // Four graphics less the two operands plus the one result.
             EXPECT_EQ(f.canvas->graphicCount(), 3);
         }},
        {"subtract", [](ShapeFixture &f) { f.select({f.a, f.b}); return f.canvas->subtractShapesInSelection(f.selection); },
         QStringLiteral("Subtract"),
         [](ShapeFixture &f) {
             // The back-most (b) less a: x 40..60.
             EXPECT_NEAR(f.selection.selectedGraphics().front()->bounds().left(), 40, 0.5);
         }},
        {"intersect", [](ShapeFixture &f) { f.select({f.a, f.b}); return f.canvas->intersectShapesInSelection(f.selection); },
         QStringLiteral("Intersect"),
         [](ShapeFixture &f) { EXPECT_NEAR(f.selection.selectedGraphics().front()->bounds().width(), 20, 0.5); }},
        {"intersect apart", [](ShapeFixture &f) { f.select({f.a, f.far}); return f.canvas->intersectShapesInSelection(f.selection); }, {}},
        {"union of one", [](ShapeFixture &f) { f.select({f.a}); return f.canvas->unionShapesInSelection(f.selection); }, {}},
        {"uncombine", [](ShapeFixture &f) { return f.canvas->uncombineShapesInSelection(f.selection); },
         QStringLiteral("Uncombine"), [](ShapeFixture &f) { EXPECT_EQ(f.selection.count(), 2); },
         [](ShapeFixture &f) {
             // Uncombining needs a combined shape, so one is made from two shapes that stand
             // apart. The row's run selects nothing itself and relies on the selection the union
             // leaves.
             f.select({f.a, f.far});
             f.canvas->unionShapesInSelection(f.selection);
             // The union registers a step of its own. Without clearing it, the stack would hold
             // more than the Uncombine step under test.
             f.undo.removeAllActions();
         }},
        {"uncombine a plain shape", [](ShapeFixture &f) { f.select({f.a}); return f.canvas->uncombineShapesInSelection(f.selection); }, {}},
        {"flatten",
         [](ShapeFixture &f) {
             // Only a is turned by the prepare step; b goes along unturned, and the command must
             // still act.
             f.select({f.a, f.b});
             return f.canvas->flattenTransformsInSelection(f.selection);
         },
         QStringLiteral("Flatten Transforms"),
         [](ShapeFixture &f) {
             EXPECT_EQ(f.a->rotation(), 0);
             // A square of side 40 turned by 45 degrees is 40 times the root of 2 wide, about
             // 56.57. Once flattened, that width belongs to the bounds while the rotation reads 0.
             EXPECT_NEAR(f.a->bounds().width(), 40 * std::sqrt(2.0), 0.01);
         },
         [](ShapeFixture &f) { VFWithoutUndo(&f.undo, [&] { f.a->setRotation(45); }); }},
        {"flatten unturned", [](ShapeFixture &f) { f.select({f.a}); return f.canvas->flattenTransformsInSelection(f.selection); }, {}},
        {"line to shape", [](ShapeFixture &f) { f.select({f.line}); return f.canvas->convertSelectedLinesToShapes(f.selection); },
         QStringLiteral("Convert to Shape"),
         [](ShapeFixture &f) {
             // The command puts a new graphic into the selection in place of the line, so the cast
             // gives null if a line is still selected.
             auto shape = std::dynamic_pointer_cast<ShapedGraphic>(f.selection.selectedGraphics().front());
             ASSERT_TRUE(shape);
             EXPECT_NEAR(shape->bounds().width(), 100, 0.01);
         }},
        {"remove points", [](ShapeFixture &f) { return f.canvas->removePoints({f.a, f.line}); }, QStringLiteral("Remove Points"),
         [](ShapeFixture &f) { EXPECT_EQ(f.line->points(), (std::vector<QPointF> {QPointF(0, 100), QPointF(100, 100)})); },
         [](ShapeFixture &f) {
             // The middle point gives the command something to remove; the same call on a
             // two-point line is refused further down.
             VFWithoutUndo(&f.undo, [&] { f.line->setPoints({QPointF(0, 100), QPointF(50, 150), QPointF(100, 100)}); });
         }},
        {"remove points of a Bezier line", [](ShapeFixture &f) { return f.canvas->removePoints({f.line}); },
         QStringLiteral("Remove Points"),
         [](ShapeFixture &f) {
             // Of the seven points, 0, 3 and 6 are anchors and the rest are controls. Dropping the
             // anchor (50, 100) takes its controls (40, 80) and (60, 120) with it, which leaves
             // points 0, 1, 5 and 6, a single cubic segment.
             EXPECT_EQ(f.line->points(), (std::vector<QPointF> {QPointF(0, 100), QPointF(10, 80), QPointF(90, 80), QPointF(100, 100)}))
                 << "the end anchors keep their outer control points";
         },
         [](ShapeFixture &f) {
             VFWithoutUndo(&f.undo, [&] {
                 f.line->setLineType(VTLineType::Bezier);
                 f.line->setPoints({QPointF(0, 100), QPointF(10, 80), QPointF(40, 80), QPointF(50, 100), QPointF(60, 120),
                                    QPointF(90, 80), QPointF(100, 100)});
             });
         }},
        {"remove points of a two-point line", [](ShapeFixture &f) { return f.canvas->removePoints({f.line}); }, {}},
        {"remove points of a locked line", [](ShapeFixture &f) { return f.canvas->removePoints({f.line}); }, {}, {},
         [](ShapeFixture &f) {
             VFWithoutUndo(&f.undo, [&] {
                 // With a middle point present the line would qualify, so the lock alone accounts
                 // for the refusal.
                 f.line->setPoints({QPointF(0, 100), QPointF(50, 150), QPointF(100, 100)});
                 f.line->setIsLocked(true);
             });
         }},
        {"artboards", [](ShapeFixture &f) { f.select({f.a, f.far}); return !f.canvas->makeArtboardsFromSelection(f.selection).empty(); },
         QStringLiteral("Make Artboards"),
         [](ShapeFixture &f) {
             // Asserted before back() is used below. One artboard comes from each selected
             // graphic, and the last one must hold far and nothing else.
             ASSERT_EQ(f.canvas->visibleArtboards().size(), 2u);
             EXPECT_EQ(f.canvas->graphicsInArtboard(*f.canvas->visibleArtboards().back(), false), GraphicList {f.far});
         }},
        {"natural size without images", [](ShapeFixture &f) { f.select({f.a}); return f.canvas->makeSelectionNaturalSize(f.selection); }, {}},
    };
}

TEST(ShapeCommands, EachIsOneNamedUndoStepThatRestoresTheCanvas)
{
    expectEachCommandIsOneUndoStep<ShapeFixture>(commandCases());
}

TEST(SubpathPoints, EditingAndTheRoundTripThroughAPath)
{
    VTSubpathPoints points;
    points.insertPoint(QPointF(0, 0), 0);
    points.insertPoint(QPointF(10, 0), 5); // clamped to the end
    // The only point with control points of its own, so it shows whether curves survive the round
    // trip.
    points.insertPoint(VTSubpathPoints::Point {QPointF(10, 10), QPointF(12, 4), QPointF(8, 14)}, 2);
    points.setClosed(true);
    ASSERT_EQ(points.count(), 3);
    const VTSubpathPoints back = VTSubpathPoints::fromPath(points.path());
    // The closing segment returns to the first point and must not be read back as a fourth one.
    ASSERT_EQ(back.count(), 3);
    EXPECT_TRUE(back.isClosed());
    EXPECT_EQ(back.pointAtIndex(2), points.pointAtIndex(2));
    // Neither index exists among the three points, so both edits must leave the list as it is.
    points.removePointAtIndex(7);
    points.setPoint(VTSubpathPoints::Point {}, -1);
    EXPECT_EQ(points.count(), 3);
    // Reading past the end gives a default point instead of failing.
    EXPECT_EQ(points.pointAtIndex(9), VTSubpathPoints::Point {});
    // (10, 1) lies about 5.7 degrees off the horizontal through the origin, so it is drawn onto
    // that horizontal and y becomes 0.
    const QPointF constrained = VTSubpathPoints::constrainPoint(QPointF(10, 1), QPointF(0, 0));
    EXPECT_NEAR(constrained.y(), 0, 1e-9);
}

} // namespace
