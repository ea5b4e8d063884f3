/*
 * Checks shape outlines in the unit square, from -0.5 to 0.5 both ways with y growing downwards,
 * and the ways they are looked up, compared, stored and rebuilt. Lookups go through one registry
 * shared by the whole process, so shapes that a test registers or loads stay there for the tests
 * that run after it. Other tests turn shapes into data or text and back, and feed damaged input
 * that must be refused with a given error code. The last ones build Bezier shapes from canvas
 * points and place them in a graphic to compare the outline.
 */
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Shapes/ShapeErrors.h>
#include <TavloShapes/Shapes/ShapePathString.h>

#include <Vanta/Error.h>

#include <QtCore/QLineF>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString fixture(const char *name)
{
    // VT_SOURCE_DIR has to be a string literal, as it is joined to the rest at compile time. The
    // name may climb out of the folder with "../".
    return QStringLiteral(VT_SOURCE_DIR "/tests/TavloShapes/data/shapes/") + QLatin1String(name);
}

bool insideUnitSquare(const QRectF &r)
{
    // Rounding may push an edge slightly past 0.5. An empty rectangle at the origin passes too, so
    // callers check separately that there is something to see.
    constexpr double e = 1e-9;
    return r.left() >= -0.5 - e && r.top() >= -0.5 - e && r.right() <= 0.5 + e && r.bottom() <= 0.5 + e;
}

/// Whether every subpath of `path` ends where it starts.
bool isClosed(const QPainterPath &path)
{
    // A path without elements counts as open, which also keeps the last lookup below from asking
    // for element -1.
    if (path.elementCount() == 0)
        return false;
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A new move ends the subpath before it, so the element just before the move must lie
            // on that subpath's start. The first move has nothing before it.
            if (i > 0 && QPointF(path.elementAt(i - 1)) != start)
                return false;
            start = e;
        }
    }
    // No move follows the last subpath, so the loop has not checked it yet.
    return QPointF(path.elementAt(path.elementCount() - 1)) == start;
}

} // namespace

TEST(Shape, EveryBuiltinShapeHasAClosedFillInsideTheUnitSquare)
{
    // These are looked up letter for letter, "Trapazoid" included, so a spelling changed here has
    // to change in the registry as well.
    const QStringList required = {"Rectangle", "Circle", "RoundRect", "Diamond", "Pentagon", "Hexagon", "Octagon",
                                  "House", "VerticalTriangle", "HorizontalTriangle", "RightTriangle", "Parallelogram",
                                  "Trapazoid", "Cylinder", "HorizontalArrow", "VerticalArrow", "ParallelLines",
                                  "AdjustableArrow", "AdjustableStar", "AdjustableWedge"};
    const QStringList all = Shape::allShapeNames();
    EXPECT_EQ(all.first(), QStringLiteral("Rectangle"));
    for (const QString &name : required) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(all.contains(name));
        ShapePtr shape = Shape::shapeWithShapeName(name);
        // The lines below use the shape, so a missing one must end the test here.
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->shapeName(), name);
        EXPECT_TRUE(isClosed(shape->unitFillPath()));
        EXPECT_TRUE(insideUnitSquare(shape->unitFillPath().boundingRect()));
        EXPECT_TRUE(insideUnitSquare(shape->unitStrokePath().boundingRect()));
        EXPECT_FALSE(shape->unitStrokePath().isEmpty());
        // A point just below the centre must be filled. The wedge is let off because it covers
        // only the part of the circle between its two angles.
        EXPECT_TRUE(shape->unitFillPath().contains(QPointF(0, 0.05)) || name == "AdjustableWedge");
        // Built-in shapes are told from loaded ones by this flag, which is true for a
        // LoadableShape; later tests use it to see which of the two a name gives.
        EXPECT_FALSE(shape->canExport());
        EXPECT_FALSE(shape->shortHumanReadableDescription().isEmpty());
        // Shapes that fill their frame touch all four sides of the unit square.
        const QRectF box = shape->unitFillPath().boundingRect();
        // Being 1 wide and 1 high while inside the unit square leaves the box no choice but edges
        // at -0.5 and 0.5.
        EXPECT_NEAR(box.width(), 1.0, 1e-9);
        EXPECT_NEAR(box.height(), 1.0, 1e-9);
    }
    // The set drops repeats, so the sizes agree only when the names are all different.
    EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size()) << "names listed twice";
}

TEST(Shape, RegistryResolvesAliasesAndKeepsTheFirstShapeOfAName)
{
    ASSERT_TRUE(Shape::shapeWithShapeName("RoundedRectangle"));
    // An alias leads to the shape under its main name, so the name read back differs from the one
    // asked for.
    EXPECT_EQ(Shape::shapeWithShapeName("RoundedRectangle")->shapeName(), QStringLiteral("RoundRect"));
    EXPECT_FALSE(Shape::shapeWithShapeName("NoSuchShape"));

    QPainterPath triangle;
    triangle.moveTo(0, -0.5);
    triangle.lineTo(0.5, 0.5);
    triangle.lineTo(-0.5, 0.5);
    triangle.closeSubpath();
    // Both the main name and the alias on the next line count as taken, and registering under
    // either must return false.
    EXPECT_FALSE(Shape::registerShape(std::make_shared<LoadableShape>("Rectangle", triangle)));
    EXPECT_FALSE(Shape::registerShape(std::make_shared<LoadableShape>("RoundedRectangle", triangle)));
    // Tells the rectangle from the triangle: at y = -0.45 the triangle reaches only 0.025 to
    // either side of the middle, so this corner point is outside it.
    EXPECT_TRUE(Shape::shapeWithShapeName("Rectangle")->unitFillPath().contains(QPointF(-0.45, -0.45)));

    // The shape stays registered for the rest of the process, so no other test may use this name.
    EXPECT_TRUE(Shape::registerShape(std::make_shared<LoadableShape>("RegistryTestTriangle", triangle)));
    // New names go to the end of the list, so this check must come before anything else is
    // registered.
    EXPECT_EQ(Shape::allShapeNames().last(), QStringLiteral("RegistryTestTriangle"));
    EXPECT_TRUE(Shape::shapeWithShapeName("RegistryTestTriangle")->canExport());
}

TEST(Shape, EqualityComparesKindNameAndGeometry)
{
    ShapePtr rectangle = Shape::shapeWithShapeName("Rectangle");
    EXPECT_TRUE(*rectangle == *rectangle->copy());
    EXPECT_FALSE(*rectangle == *Shape::shapeWithShapeName("Diamond"));
    // Same stroke and fill as the rectangle but another name and class, which makes it similar
    // without being equal.
    LoadableShape sameOutline("OtherName", rectangle->unitStrokePath(), rectangle->unitFillPath());
    EXPECT_FALSE(*rectangle == sameOutline);
    EXPECT_TRUE(rectangle->isSimilarToShape(sameOutline));
    EXPECT_FALSE(VTAdjustableArrowShape(0.5, 0.5) == VTAdjustableArrowShape(0.3, 0.5));
    EXPECT_TRUE(VTAdjustableStarShape(6, 0.5) == *VTAdjustableStarShape(6, 0.5).copy());
}

TEST(Shape, AdjustableShapesKeepTheirParametersInShapeData)
{
    const VTAdjustableArrowShape arrow(0.3, 0.6);
    // The registered shape serves as a prototype: it returns a shape built from the data, here
    // with the arrow's own two parameters.
    auto fromData = Shape::shapeWithShapeName("AdjustableArrow")->shapeWithShapeData(arrow.shapeData());
    EXPECT_TRUE(*fromData == arrow);
    auto fromStar = Shape::shapeWithShapeName("AdjustableStar")->shapeWithShapeData({{"PointCount", 7}, {"InnerRadiusRatio", 0.25}});
    auto star = std::dynamic_pointer_cast<VTAdjustableStarShape>(fromStar);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->pointCount(), 7);
    EXPECT_EQ(star->unitFillPath().elementCount(), 15); // 14 corners and the closing line

    struct Row { const char *name; PlistDictionary data; int points; double inner; };
    // Out-of-range counts move to the nearest limit, while values of the wrong type are dropped in
    // favour of the defaults, 5 points and a ratio of 0.382. NaN needs its own row because it
    // fails every range comparison and can slip through a plain clamp.
    const std::vector<Row> rows = {
        {"huge count clamped", {{"PointCount", 1000000}}, VTAdjustableStarShape::MaximumPoints, 0.382},
        {"negative count clamped", {{"PointCount", -4}}, VTAdjustableStarShape::MinimumPoints, 0.382},
        {"wrong type ignored", {{"PointCount", "nine"}, {"InnerRadiusRatio", "x"}}, 5, 0.382},
        {"not a number ignored", {{"InnerRadiusRatio", std::nan("")}}, 5, 0.382},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from a default star for each row, so whatever the data leaves out must read as
        // the default.
        auto s = std::dynamic_pointer_cast<VTAdjustableStarShape>(VTAdjustableStarShape().shapeWithShapeData(row.data));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->pointCount(), row.points);
        EXPECT_DOUBLE_EQ(s->innerRadiusRatio(), row.inner);
    }
    // The arrow's head starts where its width says.
    const VTAdjustableArrowShape longHead(0.8, 0.2);
    // A head 0.8 long reaches back from the right edge to x = -0.3 and takes in this point. The
    // 0.2 head on the next line begins at x = 0.3, and there the point lies beside the thin shaft.
    EXPECT_TRUE(longHead.unitFillPath().contains(QPointF(-0.2, 0.3)));
    EXPECT_FALSE(VTAdjustableArrowShape(0.2, 0.2).unitFillPath().contains(QPointF(-0.2, 0.3)));
    // Angles run clockwise from the top, so 90 degrees covers the upper right quarter: (0.2, -0.2)
    // is inside and (-0.2, 0.2) is not.
    EXPECT_FALSE(VTAdjustableWedgeShape(90).unitFillPath().contains(QPointF(-0.2, 0.2)));
    EXPECT_TRUE(VTAdjustableWedgeShape(90).unitFillPath().contains(QPointF(0.2, -0.2)));
    // A wedge may start anywhere round the circle; its start is kept with its data, and a wedge
    // from the top keeps the data it always had.
    const VTAdjustableWedgeShape quarter(90, 90);
    // The second argument is the start. From 90 degrees, a quarter turn runs from the right side
    // to the bottom.
    EXPECT_TRUE(quarter.unitFillPath().contains(QPointF(0.2, 0.2)));
    EXPECT_FALSE(quarter.unitFillPath().contains(QPointF(0.2, -0.2)));
    // A start at the top is left out of the data, so the angle is the single entry.
    EXPECT_EQ(VTAdjustableWedgeShape(90).shapeData().size(), 1);
    const auto reread = std::dynamic_pointer_cast<VTAdjustableWedgeShape>(VTAdjustableWedgeShape().shapeWithShapeData(quarter.shapeData()));
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isEqual(quarter));
    struct Ends
    {
        double start, end, sweep, readEnd;
    };
    // The sweep is end less start, brought above 0 and up to 360 by whole turns: 60 - 300 = -240
    // becomes 120, and 400 becomes 40. Equal angles give the full circle, not an empty wedge. The
    // start is kept as given, even -45, while the end reads back as start plus sweep less whole
    // turns, so 300 + 120 gives 60.
    for (const Ends &e : {Ends {30, 270, 240, 270}, Ends {300, 60, 120, 60}, Ends {-45, 45, 90, 45}, Ends {90, 90, 360, 90},
                          Ends {0, 400, 40, 40}}) {
        const auto wedge = VTAdjustableWedgeShape::fromStartToEnd(e.start, e.end);
        EXPECT_DOUBLE_EQ(wedge->startAngle(), e.start) << e.start << " to " << e.end;
        EXPECT_DOUBLE_EQ(wedge->angle(), e.sweep) << e.start << " to " << e.end;
        EXPECT_DOUBLE_EQ(wedge->endAngle(), e.readEnd) << e.start << " to " << e.end;
    }
}

TEST(ShapePathString, WritesAndReadsPathsBack)
{
    // Walks whatever is registered at this moment, including shapes added by tests that ran
    // earlier in the process.
    for (const QString &name : Shape::allShapeNames()) {
        SCOPED_TRACE(name.toStdString());
        const QPainterPath path = Shape::shapeWithShapeName(name)->unitStrokePath();
        QPainterPath back;
        Error error;
        ASSERT_TRUE(ShapePathString::read(ShapePathString::write(path), &back, &error)) << error.toString().toStdString();
        // Writing the path that was read must give the same text again, so no command or number
        // may change on the way.
        EXPECT_EQ(ShapePathString::write(back), ShapePathString::write(path));
        EXPECT_EQ(back.boundingRect(), path.boundingRect());
    }
    QPainterPath repeated;
    ASSERT_TRUE(ShapePathString::read("M 0,0 1,0 1,1 Z", &repeated, nullptr));
    // Number pairs that follow a move without a new command are lines, so this gives one move, two
    // lines and the closing line. It also shows that a null error pointer is accepted.
    EXPECT_EQ(repeated.elementCount(), 4);
}

TEST(ShapePathString, RefusesMalformedData)
{
    struct Row { const char *name; QString text; int code; };
    // Bad syntax and unusable numbers share one code, and sizes over a limit have another. The
    // last two rows are built one above their limits, so they follow if a limit changes.
    const std::vector<Row> rows = {
        {"unknown command", "M 0 0 X 1 1", ShapeErrors::InvalidPathString},
        {"missing number", "M 0 0 L 1", ShapeErrors::InvalidPathString},
        {"line before move", "L 1 1", ShapeErrors::InvalidPathString},
        {"number without command", "0 0", ShapeErrors::InvalidPathString},
        {"not finite", "M 0 0 L inf 1", ShapeErrors::InvalidPathString},
        {"beyond coordinate limit", "M 0 0 L 1e300 1", ShapeErrors::InvalidPathString},
        {"too long", QString(ShapePathString::MaximumLength + 1, u' '), ShapeErrors::PathTooLarge},
        {"too many elements", QString("Z ").repeated(ShapePathString::MaximumElements + 1), ShapeErrors::PathTooLarge},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QPainterPath path;
        Error error;
        EXPECT_FALSE(ShapePathString::read(row.text, &path, &error));
        EXPECT_EQ(error.code(), row.code);
        EXPECT_EQ(error.domain(), QString::fromLatin1(ShapeErrors::Domain));
        // Several rows begin with a valid "M 0 0", so an empty path shows that nothing read before
        // the failure is handed out.
        EXPECT_TRUE(path.isEmpty());
    }
}

TEST(LoadableShape, LoadsALibraryAndKeepsShapesAlreadyRegistered)
{
    Error error;
    // Loading also registers the library's shapes, which is why they can be looked up by name
    // below.
    ASSERT_TRUE(LoadableShape::loadShapesInFile(fixture("flowchart.tavloshapes"), &error)) << error.toString().toStdString();
    ShapePtr document = Shape::shapeWithShapeName("FixtureDocument");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->canExport());
    EXPECT_DOUBLE_EQ(document->inspectorPosition(), 12.5);
    EXPECT_TRUE(document->unitFillPath().contains(QPointF(0, 0)));
    ShapePtr drum = Shape::shapeWithShapeName("FixtureDrum");
    ASSERT_TRUE(drum);
    EXPECT_FALSE(drum->unitStrokePath() == drum->unitFillPath());
    EXPECT_DOUBLE_EQ(drum->inspectorPosition(), Shape::CustomInspectorPosition);
    // The library's "Rectangle" does not replace the built-in one.
    EXPECT_FALSE(Shape::shapeWithShapeName("Rectangle")->canExport());

    // The dictionary form reads back to an equal shape.
    auto loadable = std::dynamic_pointer_cast<const LoadableShape>(document);
    // The dictionary form is taken from LoadableShape, so the looked-up shape must really be one.
    ASSERT_TRUE(loadable);
    // Gives a shape although the name FixtureDocument is already registered, so reading a
    // dictionary does not depend on the name being free.
    auto again = LoadableShape::shapeFromPropertyList(loadable->propertyListRepresentation(), &error);
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again == *document);
}

TEST(LoadableShape, RefusesDamagedLibrariesWhole)
{
    struct Row { const char *name; QString path; int code; };
    // A file that cannot be opened or parsed is unreadable; one that parses but holds a bad entry
    // is malformed.
    const std::vector<Row> rows = {
        {"missing file", fixture("no-such.tavloshapes"), ShapeErrors::LibraryUnreadable},
        {"not a property list", fixture("../rtf/rich-edit.rtf"), ShapeErrors::LibraryUnreadable},
        {"bad entry", fixture("damaged.tavloshapes"), ShapeErrors::LibraryMalformed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Error error;
        EXPECT_FALSE(LoadableShape::loadShapesInFile(row.path, &error));
        EXPECT_EQ(error.code(), row.code);
    }
    // A shape from the damaged file must not be registered, even if it is good itself: one bad
    // entry turns away the whole library.
    EXPECT_FALSE(Shape::shapeWithShapeName("FixtureGoodButInDamagedFile"));

    std::vector<std::shared_ptr<LoadableShape>> shapes;
    Error error;
    PlistArray tooMany;
    // The <= makes one entry more than the limit. The entries are plain numbers, which would be
    // malformed as shapes, so the TooLarge code shows that the count is checked before the
    // entries.
    for (int i = 0; i <= LoadableShape::MaximumShapeCount; ++i)
        tooMany.push_back(Plist(i));
    EXPECT_FALSE(LoadableShape::shapesFromPropertyList(tooMany, &shapes, &error));
    EXPECT_EQ(error.code(), ShapeErrors::LibraryTooLarge);
    EXPECT_FALSE(LoadableShape::shapesFromPropertyList({Plist("a string")}, &shapes, &error));
    EXPECT_EQ(error.code(), ShapeErrors::LibraryMalformed);
}

TEST(BezierShape, PolygonPointsGiveBoundsAndAShapeThroughThePoints)
{
    struct Row { const char *name; double rotation; };
    for (const Row &row : std::vector<Row>{{"upright", 0}, {"rotated", 30}, {"upside down", 180}}) {
        SCOPED_TRACE(row.name);
        // Use the graphic's own turn, as the editor hands over points of a rotated graphic.
        auto rotated = std::make_shared<ShapedGraphic>(QRectF(0, 0, 10, 10));
        // The turn must be set before the shape is built, because the points are converted with
        // the rotation the graphic has at that time.
        rotated->setRotation(row.rotation);
        const std::vector<QPointF> points = {{10, 10}, {50, 20}, {30, 60}};
        QRectF bounds;
        // Returns the outline scaled to the unit square and, through bounds, the frame it belongs
        // in. The two go together into setShape; either one alone would misplace the points.
        auto shape = BezierShape::bezierShapeWithPolygonPoints(points, rotated.get(), &bounds);
        ASSERT_TRUE(shape);
        rotated->setShape(shape, bounds);
        EXPECT_EQ(rotated->className(), QStringLiteral("Bezier"));
        const QPainterPath outline = rotated->outlinePath();
        for (const QPointF &p : points) {
            bool near = false;
            // Looks for the point among all elements, so neither the order nor the starting point
            // of the outline matters.
            for (int i = 0; i < outline.elementCount(); ++i)
                near = near || QLineF(QPointF(outline.elementAt(i)), p).length() < 1e-6;
            EXPECT_TRUE(near) << p.x() << "," << p.y();
        }
        EXPECT_TRUE(insideUnitSquare(shape->unitFillPath().boundingRect()));
    }
}

// Moving the chosen anchors of a shape's first outline carries their control points along and
// leaves the other anchors and the other outlines (a hole, say) where they were.
TEST(BezierShape, MovingKnobsMovesOnlyTheChosenAnchorsOfTheFirstOutline)
{
    auto graphic = std::make_shared<ShapedGraphic>(QRectF(0, 0, 100, 100));
    QPainterPath path;
    // Leaves four anchors in the first outline, numbered 0 to 3: (0, 0), (100, 0), (100, 100) and
    // (0, 100). The curve's controls are not counted.
    path.moveTo(0, 0);
    path.cubicTo(30, -10, 70, -10, 100, 0);
    path.lineTo(100, 100);
    path.lineTo(0, 100);
    path.closeSubpath();
    path.addRect(40, 40, 20, 20); // the hole
    QRectF bounds;
    // Anchor 1 is (100, 0). Index 7 lies past the four anchors of the first outline and must do no
    // harm, nor be counted on into the hole.
    auto shape = BezierShape::bezierShapeByMovingKnobs(path, {1, 7}, QPointF(5, 3), graphic.get(), &bounds);
    ASSERT_TRUE(shape);
    // The moved anchor widens the outline to x = 105, so the new bounds must go in with the shape
    // or the other points would shift.
    graphic->setShape(shape, bounds);
    const QPainterPath moved = graphic->outlinePath();
    const auto has = [&](const QPointF &p) {
        for (int i = 0; i < moved.elementCount(); ++i)
            if (QLineF(QPointF(moved.elementAt(i)), p).length() < 1e-6)
                return true;
        return false;
    };
    EXPECT_TRUE(has({105, 3})) << "anchor 1 moved";
    // The control (70, -10) leads into anchor 1 and moves by the same (5, 3).
    EXPECT_TRUE(has({75, -7})) << "its incoming control along";
    EXPECT_TRUE(has({0, 0}) && has({100, 100}) && has({0, 100})) << "the others stay";
    EXPECT_TRUE(has({40, 40}) && has({60, 60})) << "the hole stays";
    // Without this, adding a point at the new place and keeping the old one would pass as a move.
    EXPECT_FALSE(has({100, 0}));
}
