/*
 * Checks how shapes that hold text draw, measure themselves, answer clicks, undo their changes and
 * pass through a property list. Several tests run a table of named cases that each build a graphic
 * of their own, so one case cannot disturb the next. Drawing is judged by reading pixels at points
 * worked out from the geometry, while undo and coding are judged by comparing encoded property
 * lists. The fixture has a GUI application ready before any graphic is laid out or rendered.
 */
#include "support/ShapeTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Shapes/Shape.h>

#include <QtCore/QBuffer>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The colour is set to black whatever the default attributes hold, because darkPixels finds text
// by its darkness.
AttributedString text(const QString &characters, double size = 12)
{
    TextAttributes attributes = defaultTextAttributes();
    attributes.character.fontSize = size;
    attributes.character.foregroundColor = Qt::black;
    return AttributedString(characters, attributes);
}

/// Dark, opaque pixels in `area` of the image.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // The area is clipped to the image, so a caller may pass one that reaches past its edges.
    // QRect's bottom and right name the last row and column inside it, hence the inclusive
    // comparisons.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A fully transparent pixel reads as black, so the grey test means nothing without the
            // alpha test. Faint, smoothed glyph edges fall outside both limits and are not
            // counted.
            if (c.alpha() > 200 && qGray(c.rgb()) < 100)
                ++count;
        }
    return count;
}

// The bounds go in under a key of their own, so a change that resizes the graphic shows up when
// two results are compared. The empty context has no way to number images, so this suits graphics
// without an image fill.
PlistDictionary encoded(const ShapedGraphic &g)
{
    PlistDictionary plist;
    ShapedGraphicCoding::encodeShapedGraphic(g, plist, {});
    plist.insert("TestBounds", QStringLiteral("%1 %2 %3 %4").arg(g.bounds().x()).arg(g.bounds().y()).arg(g.bounds().width()).arg(g.bounds().height()));
    return plist;
}

class SolidGraphicTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, since Qt's fonts and text layout need a GUI
    // application.
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

} // namespace

TEST_F(SolidGraphicTest, DrawsFillStrokeShadowAndText)
{
    SolidGraphicPaint paint;
    paint.stroke.setWidthF(4);
    paint.stroke.setColor(Qt::black);
    paint.fill = QBrush(QColor(255, 255, 255));
    // With its stroke the shape ends at y 62. The shadow, moved down by 8, ends at about 70, so y
    // 65 shows shadow alone and y 75 shows nothing. No blur means that the shadow keeps its full
    // colour up to its edge.
    paint.shadowOffset = QPointF(0, 8);
    paint.shadowBlur = 0;
    paint.shadowColor = QColor(255, 0, 0);
    auto g = std::make_shared<PaintedShape>(QRectF(20, 20, 60, 40), paint);
    const QImage image = render({g}, QSize(120, 100));

    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::white)) << "fill";
    EXPECT_EQ(image.pixelColor(20, 40), QColor(Qt::black)) << "stroke on the left edge";
    EXPECT_EQ(image.pixelColor(50, 65), QColor(Qt::red)) << "shadow below, moved by its offset";
    EXPECT_EQ(image.pixelColor(50, 75).alpha(), 0) << "nothing beyond the shadow";
    EXPECT_EQ(image.pixelColor(50, 15).alpha(), 0) << "no shadow above";

    // The default styles with the shadow turned on: a soft shadow just below the bottom edge,
    // fading out.
    auto plain = ShapedGraphic::make(QRectF(20, 20, 60, 40));
    plain->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithDraws(true));
    const QImage soft = render({plain}, QSize(120, 100));
    // Row 62 lies just past the bottom edge at 60. An alpha strictly between the limits tells a
    // blurred shadow from a hard one and from none.
    EXPECT_GT(soft.pixelColor(50, 62).alpha(), 0);
    EXPECT_LT(soft.pixelColor(50, 62).alpha(), 255);
    EXPECT_EQ(soft.pixelColor(50, 75).alpha(), 0);

    // Text in the middle of the shape.
    auto withText = std::make_shared<PaintedShape>(QRectF(10, 10, 100, 80), plainPaint(true));
    withText->setTextContents(text("MMMM", 20));
    const QImage lettered = render({withText}, QSize(120, 100));
    // The shape's middle is at y 50, so the letters fall in rows 35 to 64 and the strip at the top
    // stays free of dark pixels. Moving the text to the top then fills rows near that edge.
    EXPECT_GT(darkPixels(lettered, QRect(10, 35, 100, 30)), 20);
    EXPECT_EQ(darkPixels(lettered, QRect(10, 10, 100, 15)), 0);
    withText->setTextPlacement(VTTextVerticalPlacement::Top);
    EXPECT_GT(darkPixels(render({withText}, QSize(120, 100)), QRect(10, 10, 100, 30)), 20);
}

// Rectangles along the axes are filled as rectangles; every other outline, and a rectangle
// turned by the graphic, keeps its own shape.
TEST_F(SolidGraphicTest, FillCoversItsOutlineWhateverTheShapeAndTransform)
{
    struct Row
    {
        const char *name;
        std::function<void(ShapedGraphic &)> setUp;
        double scale;
    };
    const std::vector<Row> rows = {
        {"rectangle off the pixel grid", [](ShapedGraphic &) {}, 1.0},
        {"rectangle zoomed in", [](ShapedGraphic &) {}, 2.5},
        {"turned rectangle", [](ShapedGraphic &g) { g.setRotation(30); }, 1.0},
        {"diamond", [](ShapedGraphic &g) { g.setShape(Shape::shapeWithShapeName("Diamond")); }, 1.0},
        {"crossed free form with its corners on its bounds", [](ShapedGraphic &g) {
             // The four points are the corners of a rectangle taken in crossing order. Looking at
             // the corners or the bounds alone would mistake this outline for a rectangle and fill
             // too much.
             QRectF bounds;
             g.setShape(BezierShape::bezierShapeWithScaledPoints({{0, 0}, {40, 0}, {0, 30}, {40, 30}}, &g, &bounds), bounds);
         },
         1.0},
    };
    const QColor colour(30, 90, 200);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // All four edges fall between pixels (x 10.3 and 50.8, y 12.6 and 42.85), so a fill that
        // snapped to whole pixels would differ along its border.
        auto g = ShapedGraphic::make(QRectF(10.3, 12.6, 40.5, 30.25));
        g->setFillStyle(g->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(30 / 255.0, 90 / 255.0, 200 / 255.0)));
        // The stroke is turned off because the comparison picture holds nothing but the filled
        // outline.
        g->setStrokeStyle(g->strokeStyle()->styleWithDraws(false));
        row.setUp(*g);
        // Both pictures get the same scale, smoothing and empty background, so a difference
        // between them comes from the way the graphic fills. The image holds the largest case: at
        // 2.5 the rectangle ends near (127, 107).
        const auto picture = [&](const std::function<void(QPainter &)> &draw) {
            QImage image(160, 140, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(row.scale, row.scale);
            draw(painter);
            return image;
        };
        const QImage drawn = picture([&](QPainter &p) { g->draw(p, VTDrawingViewProperties()); });
        const QImage outline = picture([&](QPainter &p) { p.fillPath(g->outlinePath(), colour); });
        // Only alpha is compared, since coverage is what tells one outline from another; the
        // colour is the same on both sides.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                // Corner pixels may differ by a shade: the two routes round partial coverage apart.
                if (std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(outline.pixel(x, y))) > 4)
                    ++differing;
        EXPECT_EQ(differing, 0);
        // Two blank pictures would agree as well, so a point inside the shape must have been
        // painted.
        EXPECT_GT(qAlpha(drawn.pixel(int(30 * row.scale), int(28 * row.scale))), 0) << "something was drawn";
    }
}

TEST_F(SolidGraphicTest, StyleElementsDecideFillStrokeAndShadow)
{
    // A 60 x 40 rectangle at (20, 20); pixels probed inside, just inside and just outside the
    // left edge, and below the shape where a shadow falls.
    struct Row
    {
        const char *name;
        std::function<void(Graphic &)> style;
        QColor inside;
        QColor justInsideEdge; // (22, 40)
        QColor justOutsideEdge; // (17, 40)
        // Alpha alone is enough here: the point is outside the shape, so whatever shows there
        // belongs to the shadow.
        int belowAlpha; // (50, 66)
        QColor insideTop; // (50, 25)
    };
    const QColor none(0, 0, 0, 0);
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255), black(0, 0, 0);
    // Around the left edge at x 20, a stroke 6 wide covers 17..23 when centred, 20..26 when inside
    // and 14..20 when outside. The probes at 22 and 17 tell the three apart. The inside stroke
    // also covers y 20..26 along the top, which is why insideTop is blue in that row.
    auto thick = [](VTStrokeType type) {
        return StrokeStyleElement::defaultElement()
            ->styleWithLineWidth(6)
            ->styleWithStrokeType(type)
            ->styleWithColor(VTColor::srgb(0, 0, 1));
    };
    const std::vector<Row> rows = {
        {"default styles", [](Graphic &) {}, white, white, none, 0, white},
        {"red fill", [](Graphic &g) { g.setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(1, 0, 0))); },
         red, red, none, 0, red},
        {"fill off", [](Graphic &g) { g.setFillStyle(FillStyleElement::defaultElement()->styleWithDraws(false)); }, none,
         none, none, 0, none},
        {"centred 6 pt stroke", [&](Graphic &g) { g.setStrokeStyle(thick(VTStrokeType::Single)); }, white, blue, blue, 0, white},
        {"inside 6 pt stroke", [&](Graphic &g) { g.setStrokeStyle(thick(VTStrokeType::Inside)); }, white, blue, none, 0, blue},
        {"outside 6 pt stroke", [&](Graphic &g) { g.setStrokeStyle(thick(VTStrokeType::Outside)); }, white, white, blue,
         0, white},
        {"sharp shadow", [](Graphic &g) {
             // Moved down by 10, the sharp shadow reaches y 70, so the probe at 66 is fully
             // opaque. The vector has no x part, so nothing shows beside the left edge.
             g.setShadowStyle(ShadowStyleElement::defaultElement()
                                  ->styleWithDraws(true)
                                  ->styleWithFuzziness(0)
                                  ->styleWithShadowVector(0, 10)
                                  ->styleWithColor(VTColor::srgb(0, 0, 0)));
         },
         white, white, none, 255, white},
        {"sharp inner shadow", [](Graphic &g) {
             // An inner shadow falls inside the outline: the offset of 10 darkens y 20..30 along
             // the top, where the probe at 25 is black, and leaves the middle and the area below
             // the shape untouched.
             g.setShadowStyle(ShadowStyleElement::defaultElement()
                                  ->styleWithDraws(true)
                                  ->styleWithShadowType(VTShadowType::Inner)
                                  ->styleWithFuzziness(0)
                                  ->styleWithShadowVector(0, 10)
                                  ->styleWithColor(VTColor::srgb(0, 0, 0)));
         },
         white, white, none, 0, black},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto g = ShapedGraphic::make(QRectF(20, 20, 60, 40));
        row.style(*g);
        const QImage image = render({g}, QSize(120, 100));
        EXPECT_EQ(image.pixelColor(50, 40), row.inside);
        EXPECT_EQ(image.pixelColor(22, 40), row.justInsideEdge);
        EXPECT_EQ(image.pixelColor(17, 40), row.justOutsideEdge);
        EXPECT_EQ(image.pixelColor(50, 66).alpha(), row.belowAlpha);
        EXPECT_EQ(image.pixelColor(50, 25), row.insideTop);
    }
}

TEST_F(SolidGraphicTest, TextFlowDecidesWhetherOverflowShows)
{
    auto g = std::make_shared<PaintedShape>(QRectF(30, 40, 60, 20), plainPaint(false));
    g->setTextContents(text("MMMM MMMM MMMM MMMM MMMM MMMM", 14));
    // The frame starts at y 40, so this area ends a little above it. The wrapped text is centred
    // on a frame only 20 high and spills over its top as well as its bottom.
    const QRect outside(0, 0, 120, 38);
    EXPECT_GT(darkPixels(render({g}, QSize(120, 100)), outside), 0) << "overflow shown";
    EXPECT_TRUE(g->textCouldDrawOutsideGraphicFrame());
    EXPECT_GT(g->drawingBounds().height(), 40);

    g->setTextFlow(VTTextFlow::ClipOverflow);
    EXPECT_EQ(darkPixels(render({g}, QSize(120, 100)), outside), 0) << "overflow clipped";
    EXPECT_FALSE(g->textCouldDrawOutsideGraphicFrame());
    // Clipped text adds nothing to the drawing bounds, and this paint has no stroke or shadow to
    // widen them.
    EXPECT_EQ(g->drawingBounds(), g->geometricBounds());

    // The new flow takes effect in the setter itself, without waiting for a change of text. The
    // frame grows about its middle, which stays at 40 + 10 = 50, instead of growing downwards from
    // its top.
    g->setTextFlow(VTTextFlow::ResizeToFit);
    EXPECT_GT(g->bounds().height(), 20) << "grown to hold the text";
    EXPECT_DOUBLE_EQ(g->bounds().center().y(), 50);
    EXPECT_NEAR(g->bounds().height(), g->sizeRequiredForText().height(), 1e-9);
}

// The laid-out text is kept between calls: after every change that moves or rewraps the
// text, the graphic's text bounds and needed size are those of a fresh copy.
TEST_F(SolidGraphicTest, TextBoundsFollowEveryChangeOfTextAndWidth)
{
    auto g = std::make_shared<PaintedShape>(QRectF(30, 40, 60, 20), plainPaint(false));
    g->setTextContents(text("MMMM MMMM", 14));
    const QRectF first = g->drawingBounds();
    // The steps run in order on one graphic and add up: the narrower frame still holds the larger
    // type, and the turned text is already unwrapped. A layout kept too long by one step would
    // show in the comparison with the copy.
    const std::vector<std::pair<const char *, std::function<void(PaintedShape &)>>> steps = {
        {"longer text", [](PaintedShape &s) { s.setTextContents(text("MMMM MMMM MMMM MMMM MMMM MMMM", 14)); }},
        {"larger type", [](PaintedShape &s) { s.setTextContents(text("MMMM MMMM MMMM MMMM MMMM MMMM", 20)); }},
        {"narrower", [](PaintedShape &s) { s.setBounds(QRectF(30, 40, 40, 20)); }},
        {"padding", [](PaintedShape &s) { s.textArea()->setPaddingAroundTextInPixels(12); }},
        {"unwrapped", [](PaintedShape &s) { s.setAutoWrap(false); }},
        {"rotated text", [](PaintedShape &s) { s.setTextRotation(90); }},
        {"moved", [](PaintedShape &s) { s.setBounds(QRectF(130, 140, 40, 20)); }},
        {"first text again", [](PaintedShape &s) { s.setTextContents(text("MMMM MMMM", 14)); }},
    };
    for (const auto &[name, change] : steps) {
        SCOPED_TRACE(name);
        const QRectF before = g->drawingBounds();
        const QSizeF neededBefore = g->sizeRequiredForText();
        change(*g);
        // A copy has laid nothing out yet.
        const auto fresh = std::static_pointer_cast<SolidGraphic>(g->copy());
        EXPECT_EQ(g->textDrawingBounds(), fresh->textDrawingBounds());
        EXPECT_EQ(g->sizeRequiredForText(), fresh->sizeRequiredForText());
        // Guards against a step that tests nothing. One of the two values may rightly stay the
        // same: the move keeps the frame's size, so there it is the drawing bounds that must
        // differ.
        EXPECT_TRUE(g->drawingBounds() != before || g->sizeRequiredForText() != neededBefore) << "the step changes nothing";
    }
    EXPECT_NE(g->drawingBounds(), first); // moved since
}

TEST_F(SolidGraphicTest, HitTests)
{
    struct Row
    {
        const char *name;
        std::function<GraphicPtr()> make;
        QPointF point;
        // How far outside the painted area a point may lie and still hit: 3 past the edge hits
        // with a padding of 4.
        double padding;
        // When set, the empty inside of a hollow shape lets the click pass, while its stroke and
        // its text still catch it. Without it the whole outline counts, filled or not.
        bool clickThrough;
        bool hit;
    };
    auto filled = [] { return std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), plainPaint(true)); };
    auto hollow = [] {
        SolidGraphicPaint p = plainPaint(false);
        p.strokes = true;
        // A stroke 2 wide covers x -1..1 at the left edge. With a padding of 3 the point at 3.5 is
        // 2.5 away and hits, while the point at 6 is 5 away and misses.
        p.stroke.setWidthF(2);
        return std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), p);
    };
    auto rotated = [] {
        auto g = std::make_shared<PaintedShape>(QRectF(0, 0, 100, 20), plainPaint(true));
        // The quarter turn about the centre (50, 10) moves the shape from x 0..100, y 0..20 to x
        // 40..60, y -40..60. The point (5, 10) is then outside and (50, -30) inside.
        g->setRotation(90);
        return g;
    };
    // The corner point (5, 5) is about 64 from the centre, beyond the radius of 50 though within
    // the bounds, so the outline and not the frame must decide.
    auto circle = [] { return std::make_shared<PaintedShape>(QRectF(0, 0, 100, 100), plainPaint(true), "Circle"); };
    const std::vector<Row> rows = {
        {"filled inside", filled, {50, 25}, 0, false, true},
        {"filled inside click-through", filled, {50, 25}, 0, true, true},
        {"filled outside", filled, {105, 25}, 0, false, false},
        {"filled outside within padding", filled, {103, 25}, 4, false, true},
        {"hollow inside", hollow, {50, 25}, 0, false, true},
        {"hollow inside click-through", hollow, {50, 25}, 0, true, false},
        {"hollow on stroke click-through", hollow, {0.5, 25}, 0, true, true},
        {"hollow near stroke within padding", hollow, {3.5, 25}, 3, true, true},
        {"hollow near stroke beyond padding", hollow, {6, 25}, 3, true, false},
        {"rotated: old frame misses", rotated, {5, 10}, 0, false, false},
        {"rotated: new frame hits", rotated, {50, -30}, 0, false, true},
        {"circle corner misses", circle, {5, 5}, 0, false, false},
        {"circle centre hits", circle, {50, 50}, 0, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.make()->isHitByPoint(row.point, row.padding, row.clickThrough), row.hit);
    }
    auto withText = std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), plainPaint(false));
    // The paint has no fill and click-through is on, so the middle of the shape can catch the
    // click only because the letters are there.
    withText->setTextContents(text("MMMMMMMM", 14));
    EXPECT_TRUE(withText->isHitByPoint({50, 25}, 0, true)) << "text catches clicks in a hollow shape";
}

TEST_F(SolidGraphicTest, BoundsCoverStrokeShadowAndText)
{
    struct Row
    {
        const char *name;
        std::function<std::shared_ptr<SolidGraphic>()> make;
        // The three rectangles build on one another: the turned outline alone, then with its
        // stroke, then with its shadow as well.
        QRectF geometric;
        QRectF withoutShadow;
        QRectF drawing;
    };
    const std::vector<Row> rows = {
        {"default styles: mitred stroke, no shadow", [] { return ShapedGraphic::make(QRectF(0, 0, 100, 50)); },
         QRectF(0, 0, 100, 50), QRectF(-1, -1, 102, 52), QRectF(-1, -1, 102, 52)},
        {"default styles, shadow on: soft shadow", [] {
             auto g = ShapedGraphic::make(QRectF(0, 0, 100, 50));
             g->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithDraws(true));
             return g;
         },
         QRectF(0, 0, 100, 50), QRectF(-1, -1, 102, 52), QRectF(-4, -2, 108, 58)},
        {"styled: 4 pt dashed stroke, shadow up-left", [] {
             // This stroke adds its full width of 4 on each side, giving (-4, -4, 108, 58). The
             // shadow is that rectangle moved by (-10, -5), and the two together run from (-14,
             // -9) to (104, 54), which is 118 x 63.
             auto g = ShapedGraphic::make(QRectF(0, 0, 100, 50));
             g->setStrokeStyle(StrokeStyleElement::defaultElement()->styleWithLineWidth(4)->styleWithLinePattern(
                 VTStrokeDashType::Dash));
             g->setShadowStyle(ShadowStyleElement::defaultElement()
                                   ->styleWithDraws(true)
                                   ->styleWithShadowVector(-10, -5)
                                   ->styleWithFuzziness(0));
             return g;
         },
         QRectF(0, 0, 100, 50), QRectF(-4, -4, 108, 58), QRectF(-14, -9, 118, 63)},
        {"plain", [] { return std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), plainPaint(true)); },
         QRectF(0, 0, 100, 50), QRectF(0, 0, 100, 50), QRectF(0, 0, 100, 50)},
        {"turned a quarter", [] {
             auto g = std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), plainPaint(true));
             // The centre (50, 25) stays in place while width and height change places, so the
             // origin becomes (50 - 25, 25 - 50) = (25, -25).
             g->setRotation(90);
             return g;
         },
         QRectF(25, -25, 50, 100), QRectF(25, -25, 50, 100), QRectF(25, -25, 50, 100)},
        {"round stroke, shadow up-left", [] {
             SolidGraphicPaint p = plainPaint(true);
             p.strokes = true;
             // With round joins the stroke adds just half its width, 3 on each side. Joined with
             // its copy moved by (-10, -5), it runs from (-13, -8) to (103, 53).
             p.stroke = QPen(QBrush(Qt::black), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
             p.shadowType = VTShadowType::LowerLayers;
             p.shadowOffset = QPointF(-10, -5);
             p.shadowBlur = 0;
             return std::make_shared<PaintedShape>(QRectF(0, 0, 100, 50), p);
         },
         QRectF(0, 0, 100, 50), QRectF(-3, -3, 106, 56), QRectF(-13, -8, 116, 61)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto g = row.make();
        EXPECT_EQ(g->geometricBounds(), row.geometric);
        EXPECT_EQ(g->drawingBoundsWithoutShadow(), row.withoutShadow);
        EXPECT_EQ(g->drawingBounds(), row.drawing);
        // The area to repaint may be larger than what is drawn but never smaller, or traces of the
        // old picture would stay behind when the graphic changes.
        EXPECT_TRUE(g->invalidationBounds().contains(row.drawing));
    }
}

TEST_F(SolidGraphicTest, SettersUndoAndRedoExactly)
{
    struct Row
    {
        const char *name;
        std::function<void(ShapedGraphic &)> change;
    };
    // Some changes touch more than the value they name: the flow that resizes also changes the
    // bounds, and one undo has to bring back both. The bounds that encoded adds make this visible.
    const std::vector<Row> rows = {
        {"shape", [](ShapedGraphic &g) { g.setShape(Shape::shapeWithShapeName("Diamond")); }},
        {"shape and bounds", [](ShapedGraphic &g) { g.setShape(Shape::shapeWithShapeName("Circle"), QRectF(5, 5, 20, 30)); }},
        {"adjustable parameters", [](ShapedGraphic &g) { g.setShape(std::make_shared<VTAdjustableArrowShape>(0.2, 0.3)); }},
        {"to Bézier", [](ShapedGraphic &g) { g.convertToBezierShape(); }},
        {"text", [](ShapedGraphic &g) { g.setTextContents(text("Hello")); }},
        {"placement", [](ShapedGraphic &g) { g.setTextPlacement(VTTextVerticalPlacement::Bottom); }},
        {"flow that resizes", [](ShapedGraphic &g) { g.setTextFlow(VTTextFlow::ResizeToFit); }},
        {"wrap", [](ShapedGraphic &g) { g.setAutoWrap(false); }},
        {"alignment", [](ShapedGraphic &g) { g.setHorizontalAlignment(VTTextHorizontalAlignment::Right); }},
        {"text rotation", [](ShapedGraphic &g) { g.setTextRotation(30); }},
        {"upright text", [](ShapedGraphic &g) { g.setTextUseRelativeRotation(false); }},
        {"text scale", [](ShapedGraphic &g) { g.setTextScaleFactor({2, 0.5}); }},
        {"use defaults off", [](ShapedGraphic &g) { g.setTextUseDefaultTextScaleAndOffset(false); }},
        {"text offset", [](ShapedGraphic &g) { g.setTextOffsetProportionalToGraphicCenter({0.5, -0.25}); }},
        {"linked padding", [](ShapedGraphic &g) { g.textArea()->setPaddingAroundTextInPixels(9); }},
        {"vertical padding", [](ShapedGraphic &g) { g.textArea()->setVerticalPadding(2); }},
        {"unlinked padding", [](ShapedGraphic &g) { g.textArea()->setLinkVerticalToHorizontalPadding(false); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CanvasFixture f;
        auto g = ShapedGraphic::make(QRectF(10, 10, 80, 40));
        // Adding the graphic and its text leaves no undo step, so the single undo below can
        // reverse nothing but the row's change. The words are there to give the text settings
        // something to act on.
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->addGraphic(g);
            g->setTextContents(text("Some words in a box"));
        });
        const PlistDictionary before = encoded(*g);
        f.step([&] { row.change(*g); });
        const PlistDictionary after = encoded(*g);
        // A change that left the encoding as it was would pass the undo and redo checks without
        // proving anything.
        EXPECT_NE(after, before);
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(encoded(*g), before);
        // Redo has to give the same encoding as the change itself did, so values worked out along
        // the way, such as a fitted height, must come back too.
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(encoded(*g), after);
    }
}

TEST_F(SolidGraphicTest, CoderRoundTrips)
{
    std::vector<ImageReferencePtr> images;
    QImage pixels(4, 3, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    QByteArray png;
    {
        // The fill is made from encoded image data, so the pixels are saved as PNG in memory
        // first. The inner block ends the buffer before the bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixels.save(&buffer, "PNG");
    }
    ShapedGraphicCoding::Context context;
    // Identifiers start at 1, the index plus one, and an image seen before keeps its number.
    // Together with the lookup below, which hands back the same reference, this makes the second
    // encoding write the same identifier as the first.
    context.identifierForImage = [&](const ImageReferencePtr &image) {
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i] == image)
                return int(i + 1);
        images.push_back(image);
        return int(images.size());
    };
    // An identifier outside 1..size gives null instead of reading past the list.
    context.imageForIdentifier = [&](int id) { return id >= 1 && id <= int(images.size()) ? images[size_t(id - 1)] : nullptr; };
    QStringList warnings;
    context.addWarning = [&](const QString &w) { warnings << w; };

    struct Row
    {
        const char *name;
        std::function<void(ShapedGraphic &)> setUp;
        // The class name follows the shape: the free form reports Bezier, the other rows
        // ShapedGraphic. It must be the same after decoding.
        QString className;
    };
    const std::vector<Row> rows = {
        {"plain rectangle", [](ShapedGraphic &) {}, "ShapedGraphic"},
        {"named shape", [](ShapedGraphic &g) { g.setShape(Shape::shapeWithShapeName("Cylinder")); }, "ShapedGraphic"},
        {"adjustable star", [](ShapedGraphic &g) { g.setShape(std::make_shared<VTAdjustableStarShape>(8, 0.3)); }, "ShapedGraphic"},
        {"free form", [](ShapedGraphic &g) {
             QRectF bounds;
             g.setShape(BezierShape::bezierShapeWithScaledPoints({{0, 0}, {30, -10}, {60, 10}, {50, 40}}, &g, &bounds), bounds);
         },
         "Bezier"},
        {"text with every setting", [](ShapedGraphic &g) {
             // Values away from the defaults are needed here, since a setting that the coder
             // dropped would otherwise decode to an equal graphic.
             g.setTextContents(text("Two\nparagraphs", 18));
             g.setTextPlacement(VTTextVerticalPlacement::Top);
             g.setTextFlow(VTTextFlow::ClipOverflow);
             g.setAutoWrap(false);
             g.setHorizontalAlignment(VTTextHorizontalAlignment::Justified);
             g.setTextRotation(-15);
             g.setTextUseRelativeRotation(false);
             g.setTextScaleFactor({0.5, 1.5});
             g.setTextUseDefaultTextScaleAndOffset(false);
             // Unlinking comes before the paddings, so that the horizontal 2 set last leaves the
             // vertical 7 alone.
             g.textArea()->setLinkVerticalToHorizontalPadding(false);
             g.textArea()->setVerticalPadding(7);
             g.setTextOffsetProportionalToGraphicCenter({-0.5, 0.75});
             g.textArea()->setPaddingAroundTextInPixels(2);
         },
         "ShapedGraphic"},
        {"image fill", [&](ShapedGraphic &g) {
             auto image = ImageReference::imageWithData(png, "png", nullptr);
             g.setImageFill(ImageFill(image, VTImageSizingType::Tile).withComputedScale({2, 0.5}).withImageOffset({0.5, 0}).withImageOpacity(0.25).withLockScale(true));
         },
         "ShapedGraphic"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto g = ShapedGraphic::make(QRectF(0, 0, 100, 60));
        row.setUp(*g);
        EXPECT_EQ(g->className(), row.className);
        PlistDictionary first;
        ShapedGraphicCoding::encodeShapedGraphic(*g, first, context);
        auto back = std::make_shared<ShapedGraphic>();
        // The bounds are handed over directly and not read from the property list, so decoding
        // starts from a graphic of the same size.
        back->setBounds(g->bounds());
        ShapedGraphicCoding::decodeShapedGraphic(*back, first, context);
        PlistDictionary second;
        ShapedGraphicCoding::encodeShapedGraphic(*back, second, context);
        // Equal encodings cannot reveal something the coder leaves out both times, so shape, text
        // and image fill are also compared directly below.
        EXPECT_EQ(second, first);
        EXPECT_EQ(back->className(), row.className);
        EXPECT_TRUE(*back->shape() == *g->shape());
        EXPECT_EQ(back->textContents(), g->textContents());
        EXPECT_EQ(back->imageFill(), g->imageFill());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
}

TEST_F(SolidGraphicTest, CoderReadsDamagedAndUnknownValuesSafely)
{
    QStringList warnings;
    // No image lookup is set, so the ImageID 77 further down cannot be found and costs one
    // warning.
    ShapedGraphicCoding::Context context;
    context.addWarning = [&](const QString &w) { warnings << w; };

    auto g = std::make_shared<ShapedGraphic>(QRectF(0, 0, 10, 10));
    // An unknown shape name is not an error: the graphic keeps the name, uses a rectangle in its
    // place and warns once. Writing it again gives the same name, so a file using a shape that is
    // not installed does not lose it.
    ShapedGraphicCoding::decodeShapedGraphic(*g, {{"Shape", "NotInstalledShape"}}, context);
    EXPECT_EQ(g->shape()->shapeName(), QStringLiteral("NotInstalledShape")) << "the name survives a save";
    EXPECT_TRUE(g->isHitByPoint({5, 5}, 0, false)) << "drawn as a rectangle";
    EXPECT_EQ(warnings.size(), 1);
    PlistDictionary written;
    ShapedGraphicCoding::encodeShapedGraphic(*g, written, {});
    EXPECT_EQ(written.stringValue(u"Shape"), QStringLiteral("NotInstalledShape"));

    // The count at the end must cover the second decoding alone.
    warnings.clear();
    auto damaged = std::make_shared<ShapedGraphic>(QRectF(0, 0, 10, 10));
    // Each entry is wrong in its own way: a number for a name, a path that stops after its line
    // command, a number for text, a placement of 9, a word for the flow, a negative scale and an
    // offset that is not a number. Each bad setting falls back to its default without stopping the
    // rest from being read.
    const PlistDictionary plist = {
        {"Shape", 12},
        {"UnitPath", "M 0 0 L"},
        {"Text", PlistDictionary{{"Text", 5}, {"Placement", 9}, {"Flow", "two"}, {"Scale", -3.0}, {"Offset", "{1, nan}"}}},
        {"ImageID", 77},
    };
    ShapedGraphicCoding::decodeShapedGraphic(*damaged, plist, context);
    EXPECT_EQ(damaged->shape()->shapeName(), QStringLiteral("Rectangle"));
    EXPECT_EQ(damaged->textPlacement(), VTTextVerticalPlacement::Middle);
    EXPECT_EQ(damaged->textFlow(), VTTextFlow::ShowOverflow);
    EXPECT_EQ(damaged->textScaleFactor(), QSizeF(1, 1));
    EXPECT_TRUE(damaged->textOffsetProportionalToGraphicCenter().isNull());
    EXPECT_FALSE(damaged->imageFill());
    EXPECT_EQ(warnings.size(), 2) << warnings.join("; ").toStdString(); // the path and the image
}

TEST_F(SolidGraphicTest, CanvasesExportTheLoadableShapesTheirGraphicsUse)
{
    // The outline is given in unit space, from -0.5 to 0.5 about the origin, and is stretched to
    // each graphic's bounds.
    QPainterPath triangle;
    triangle.moveTo(0, -0.5);
    triangle.lineTo(0.5, 0.5);
    triangle.lineTo(-0.5, 0.5);
    triangle.closeSubpath();
    // Registration has to come before the graphics are made, because they ask for the shape by
    // name.
    Shape::registerShape(std::make_shared<LoadableShape>("ExportTestTriangle", triangle));
    auto a = ShapedGraphic::make(QRectF(0, 0, 10, 10), "ExportTestTriangle");
    auto b = ShapedGraphic::make(QRectF(20, 0, 10, 10), "ExportTestTriangle");
    auto c = ShapedGraphic::make(QRectF(40, 0, 10, 10), "Circle");
    // Two graphics share the triangle, which is exported once, and the built-in Circle is left
    // out. That is why three graphics give a single entry.
    const PlistArray exported = ShapedGraphicCoding::exportShapesForGraphics({a, b, c});
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].toDictionary().stringValue(u"ShapeName"), QStringLiteral("ExportTestTriangle"));
    std::vector<std::shared_ptr<LoadableShape>> shapes;
    // Reading the export back shows that it holds the whole outline and not just the name. The
    // assertion also keeps shapes[0] from being read when nothing was loaded.
    ASSERT_TRUE(LoadableShape::shapesFromPropertyList(exported, &shapes, nullptr));
    EXPECT_TRUE(*shapes[0] == *a->shape());
}

TEST_F(SolidGraphicTest, TextContainerFollowsScaleOffsetAndPaddings)
{
    struct Row
    {
        const char *name;
        std::function<void(SolidGraphic &)> setUp;
        QRectF container;
    };
    // The scale applies to the graphic before the padding is taken off: half of 100 is 50, at x
    // 25..75, and 5 off each side leaves 30..70. The offset counts in half sizes, so {0.5, 1}
    // moves the text by 0.5 * 50 = 25 and 1 * 25 = 25.
    const std::vector<Row> rows = {
        {"defaults: five points each side", [](SolidGraphic &) {}, QRectF(5, 5, 90, 40)},
        {"half the width", [](SolidGraphic &g) { g.setTextScaleFactor({0.5, 1}); }, QRectF(30, 5, 40, 40)},
        {"moved right and down", [](SolidGraphic &g) { g.setTextOffsetProportionalToGraphicCenter({0.5, 1}); },
         QRectF(30, 30, 90, 40)},
        {"linked padding", [](SolidGraphic &g) { g.textArea()->setPaddingAroundTextInPixels(10); }, QRectF(10, 10, 80, 30)},
        {"unlinked padding", [](SolidGraphic &g) {
             // Once unlinked, the padding of 10 applies to the left and right sides, and the top
             // and bottom keep their 5.
             g.textArea()->setLinkVerticalToHorizontalPadding(false);
             g.textArea()->setPaddingAroundTextInPixels(10);
         },
         QRectF(10, 5, 80, 40)},
        {"padding larger than the graphic", [](SolidGraphic &g) { g.textArea()->setPaddingAroundTextInPixels(80); },
         QRectF(50, 25, 0, 0)},
        {"offset clamped", [](SolidGraphic &g) { g.setTextOffsetProportionalToGraphicCenter({-7, 0}); }, QRectF(-45, 5, 90, 40)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto g = ShapedGraphic::make(QRectF(0, 0, 100, 50));
        row.setUp(*g);
        // Too much padding must leave an empty rectangle at the centre (50, 25), not one of
        // negative size. The offset of -7 is held at -1, a shift of 50 that takes the left edge
        // from 5 to -45.
        EXPECT_EQ(g->textContainerRect(), row.container);
    }
}
