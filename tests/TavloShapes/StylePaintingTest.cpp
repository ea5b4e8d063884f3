/*
 * Exercises the path from style elements to what Qt paints: pens, brushes, gradient stops, pattern
 * tiles, shadows, blurs, blend modes and path copies. A test builds a style by chaining styleWith
 * calls, hands the result to StylePainting, then either reads the properties of the Qt object it
 * gets back or paints on a transparent image and reads pixels. The styleWith calls leave their
 * source element unchanged, so one base serves many table rows. Tests share nothing but the small
 * helpers below and can run in any order. In the tables, SCOPED_TRACE puts the row's name into a
 * failure message.
 */
#include <TavloShapes/Drawing/PatternTiles.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>

#include <QtCore/QSet>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A new QImage holds uninitialised memory, so the fill is what makes "alpha 0 means nothing was
// painted" true and lets two separately drawn canvases be compared whole.
QImage canvas(int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath square(double x, double y, double side)
{
    QPainterPath path;
    path.addRect(x, y, side, side);
    return path;
}

// Alpha is enough to tell painted from unpainted, because a canvas starts fully transparent. The
// point must lie inside the image: QImage gives no defined result for a pixel outside it.
int alphaAt(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)); }

} // namespace

TEST(StylePainting, PensFollowTheStroke)
{
    const auto base = StrokeStyleElement::defaultElement();
    struct Row
    {
        const char *name;
        std::shared_ptr<const StrokeStyleElement> stroke;
        // Lower limit for the line width, passed as the second argument of penForStroke. With 0 it
        // raises nothing; with 0.5 a 0.2 wide line becomes 0.5, yet a width of 0 stays 0.
        double thinnest;
        Qt::PenStyle style;
        // Expected pen width, not the style's own: an inside stroke of 3 expects 6, since half of
        // a pen centred on the outline falls outside it. A NaN width expects 1.
        double width;
        Qt::PenJoinStyle join;
        Qt::PenCapStyle cap;
    };
    const std::vector<Row> rows{
        {"default", base, 0, Qt::SolidLine, 1, Qt::MiterJoin, Qt::FlatCap},
        {"off", base->styleWithDraws(false), 0, Qt::NoPen, 1, Qt::BevelJoin, Qt::SquareCap},
        {"type none", base->styleWithStrokeType(VTStrokeType::None), 0, Qt::NoPen, 1, Qt::BevelJoin, Qt::SquareCap},
        {"wide round", base->styleWithLineWidth(6)->styleWithLineJoin(VTLineJoinStyle::Round)->styleWithLineCap(VTLineCapStyle::Round),
         0, Qt::SolidLine, 6, Qt::RoundJoin, Qt::RoundCap},
        {"bevel square", base->styleWithLineJoin(VTLineJoinStyle::Bevel)->styleWithLineCap(VTLineCapStyle::Square), 0,
         Qt::SolidLine, 1, Qt::BevelJoin, Qt::SquareCap},
        {"thin raised to a point", base->styleWithLineWidth(0.2)->styleWithNeverDrawThinnerThanOnePoint(true), 0,
         Qt::SolidLine, 1, Qt::MiterJoin, Qt::FlatCap},
        {"thinnest width of the view", base->styleWithLineWidth(0.2), 0.5, Qt::SolidLine, 0.5, Qt::MiterJoin, Qt::FlatCap},
        {"hairline stays a hairline", base->styleWithLineWidth(0), 0.5, Qt::SolidLine, 0, Qt::MiterJoin, Qt::FlatCap},
        {"inside doubles the width", base->styleWithStrokeType(VTStrokeType::Inside)->styleWithLineWidth(3), 0,
         Qt::SolidLine, 6, Qt::MiterJoin, Qt::FlatCap},
        {"dashed", base->styleWithLinePattern(VTStrokeDashType::Dash)->styleWithLineWidth(2), 0, Qt::CustomDashLine, 2,
         Qt::MiterJoin, Qt::FlatCap},
        {"bad width", base->styleWithLineWidth(std::nan("")), 0, Qt::SolidLine, 1, Qt::MiterJoin, Qt::FlatCap},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPen pen = StylePainting::penForStroke(*row.stroke, row.thinnest);
        EXPECT_EQ(pen.style(), row.style);
        // Rows without a pen carry the width, join and cap of a default QPen as fillers. They are
        // not compared, since a pen that draws nothing has no use for them.
        if (row.style == Qt::NoPen)
            continue;
        EXPECT_DOUBLE_EQ(pen.widthF(), row.width);
        // Qt treats a zero-width pen as cosmetic: it draws one device pixel wide whatever the
        // transform. The other widths here must scale with the view.
        EXPECT_EQ(pen.isCosmetic(), row.width == 0);
        EXPECT_EQ(pen.joinStyle(), row.join);
        EXPECT_EQ(pen.capStyle(), row.cap);
    }
}

TEST(StylePainting, DashesScaleWithWidthButNotBelowOnePoint)
{
    const auto dashed = StrokeStyleElement().styleWithLinePattern(VTStrokeDashType::Dash);
    const std::vector<double> &pattern = dashPattern(VTStrokeDashType::Dash);
    // An assertion rather than an expectation, because the first entry is read below and an empty
    // vector has none.
    ASSERT_FALSE(pattern.empty());
    // QPen multiplies by the width itself: the pattern stays in widths for wide lines.
    const QPen wide = StylePainting::penForStroke(*dashed->styleWithLineWidth(4));
    // Checks the length before indexing the pen's own list. The cast avoids comparing Qt's signed
    // size with an unsigned one.
    ASSERT_EQ(std::size_t(wide.dashPattern().size()), pattern.size());
    EXPECT_DOUBLE_EQ(wide.dashPattern()[0], pattern[0]);
    // A half-point line gets dashes as long as a one-point line's.
    const QPen thin = StylePainting::penForStroke(*dashed->styleWithLineWidth(0.5));
    // QPen multiplies entries by its width, so below one point the entries must grow to
    // compensate. If the pattern's first entry were 4, the 0.5 wide pen would need 8, because 8 *
    // 0.5 = 4.
    EXPECT_DOUBLE_EQ(thin.dashPattern()[0] * 0.5, pattern[0]);
    // Every pattern but solid has an even number of positive entries.
    for (VTStrokeDashType type : allCases<VTStrokeDashType>()) {
        SCOPED_TRACE(int(type));
        const std::vector<double> &entries = dashPattern(type);
        EXPECT_EQ(entries.empty(), type == VTStrokeDashType::Solid);
        // QPen reads entries as pairs of dash and gap, hence the even count. The empty list of the
        // solid type passes too, as 0 is even.
        EXPECT_EQ(entries.size() % 2, 0u);
        for (double entry : entries)
            EXPECT_GT(entry, 0.0);
    }
    // Pins the number of dash types, so adding or removing one fails here until the count is
    // updated.
    EXPECT_EQ(allCases<VTStrokeDashType>().size(), 25u);
}

TEST(StylePainting, BrushesFollowTheFill)
{
    // Placed away from the origin, covering x 10 to 110 and y 20 to 70, so the brushes are built
    // for an area that does not start at zero.
    const QRectF bounds(10, 20, 100, 50);
    const auto base = FillStyleElement::defaultElement()->styleWithColor(VTColor::redColor());
    const auto gradient = base->styleWithFillType(VTFillType::Gradient)
                              ->styleWithGradientColorStops(ColorStopList{
                                  ColorStop::create(VTColorStorage(VTColor::blackColor()), 0),
                                  ColorStop::create(VTColorStorage(VTColor::whiteColor()), 1)});
    struct Row
    {
        const char *name;
        std::shared_ptr<const FillStyleElement> fill;
        Qt::BrushStyle style;
    };
    const std::vector<Row> rows{
        {"solid", base, Qt::SolidPattern},
        {"solid-like", base->styleWithFillType(VTFillType::SolidLike), Qt::SolidPattern},
        {"off", base->styleWithDraws(false), Qt::NoBrush},
        {"type none", base->styleWithFillType(VTFillType::None), Qt::NoBrush},
        {"legacy linear", base->styleWithFillType(VTFillType::LinearGradient), Qt::LinearGradientPattern},
        {"legacy radial", base->styleWithFillType(VTFillType::RadialGradient), Qt::RadialGradientPattern},
        {"stops linear", gradient, Qt::LinearGradientPattern},
        {"stops radial", gradient->styleWithLinearGradientType(false), Qt::RadialGradientPattern},
        {"plastic", base->styleWithFillType(VTFillType::Plastic), Qt::LinearGradientPattern},
        {"stipple", base->styleWithFillType(VTFillType::Stipple), Qt::TexturePattern},
        {"squiggle", base->styleWithFillType(VTFillType::Squiggle), Qt::TexturePattern},
        {"marker", base->styleWithFillType(VTFillType::Marker)->styleWithCrossHatchSize(4), Qt::TexturePattern},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QBrush brush = StylePainting::brushForFill(*row.fill, bounds);
        EXPECT_EQ(brush.style(), row.style);
        // The base fill is red, so both solid rows must come out red. Gradient and texture brushes
        // don't carry their look in color(), so it is not compared for them.
        if (row.style == Qt::SolidPattern) {
            EXPECT_EQ(brush.color(), QColor(Qt::red));
        }
        if (row.style == Qt::TexturePattern) {
            // The pattern paints the area unevenly: some pixels more than others.
            QImage image = canvas();
            QPainter painter(&image);
            // Fills x 10 to 89 and y 20 to 79, exactly the pixels the loops below read. That runs
            // past the bounds' lower edge at 70, where the texture has to go on repeating.
            painter.fillRect(QRectF(10, 20, 80, 60), brush);
            painter.end();
            QSet<int> alphas;
            for (int y = 20; y < 80; ++y)
                for (int x = 10; x < 90; ++x)
                    alphas.insert(alphaAt(image, x, y));
            // A flat fill would leave a single alpha value in the set, so two or more show that
            // the tile has structure.
            EXPECT_GT(alphas.size(), 1);
            // Guards against a pattern so faint that it varies but can hardly be seen: at least
            // one pixel must be clearly painted.
            EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 100);
        }
    }
}

// A pattern colour fills with its tile: its foreground on the marks, its background between,
// repeated from the top left of what is filled.
TEST(StylePainting, PatternColoursFillWithTheirTile)
{
    const VTColor lines = *VTColor::pattern(4, VTColor::redColor(), VTColor::whiteColor()); // horizontal lines
    const QRectF bounds(10, 20, 32, 32);
    const QBrush brush = StylePainting::brushForFill(*FillStyleElement::defaultElement()->styleWithColor(lines), bounds);
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    QImage image = canvas();
    QPainter painter(&image);
    painter.fillRect(bounds, brush);
    painter.end();
    for (int y = 20; y < 52; ++y) {
        // Counting from the top of the bounds, rows 20, 24, 28 and so on up to 48 are red and the
        // three rows after each are white. One column is enough, since the lines are horizontal.
        const QColor expected = (y - 20) % 4 == 0 ? QColor(Qt::red) : QColor(Qt::white);
        EXPECT_EQ(image.pixelColor(25, y), expected) << "row " << y;
    }
    // Every pattern has marks and gaps; indexes outside the patterns have no tile.
    for (int index = VTColor::FirstPatternIndex; index <= VTColor::LastPatternIndex; ++index) {
        int marked = 0;
        for (int y = 0; y < PatternTiles::TileSide; ++y)
            for (int x = 0; x < PatternTiles::TileSide; ++x)
                marked += PatternTiles::marks(index, x, y) ? 1 : 0;
        EXPECT_GT(marked, 0) << index;
        // Together with the check above this keeps the count strictly between none and the whole
        // tile; at either end the pattern would look like a plain colour.
        EXPECT_LT(marked, PatternTiles::TileSide * PatternTiles::TileSide) << index;
    }
    // 0 and 24 stand for indexes outside the range looped over above; asking for their tile gives
    // a null result instead of some other pattern.
    EXPECT_TRUE(PatternTiles::tile(0, Qt::red, Qt::white).isNull());
    EXPECT_TRUE(PatternTiles::tile(24, Qt::red, Qt::white).isNull());
}

TEST(StylePainting, GradientGeometryFollowsAngleAndCentre)
{
    const QRectF bounds(0, 0, 100, 50);
    const auto fill = FillStyleElement().styleWithFillType(VTFillType::Gradient);
    struct Row
    {
        const char *name;
        // In degrees. Because y grows downwards, a growing angle turns clockwise: 90 runs from
        // (50, 0) down to (50, 50), through the centre of the 100 by 50 bounds.
        double angle;
        QPointF start;
        QPointF finish;
    };
    const std::vector<Row> rows{
        {"left to right", 0, {0, 25}, {100, 25}},
        {"top to bottom (clockwise)", 90, {50, 0}, {50, 50}},
        {"right to left", 180, {100, 25}, {0, 25}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QBrush brush = StylePainting::brushForFill(*fill->styleWithGradientAngle(row.angle), bounds);
        // gradient() returns null for a brush that is not a gradient, and the cast keeps it null
        // for the assertion to catch. The cast does not check the kind of gradient, so the fill
        // must be a linear one here.
        const auto *linear = static_cast<const QLinearGradient *>(brush.gradient());
        ASSERT_TRUE(linear);
        // The small tolerance absorbs floating-point rounding in points derived from an angle.
        EXPECT_NEAR(linear->start().x(), row.start.x(), 1e-9);
        EXPECT_NEAR(linear->start().y(), row.start.y(), 1e-9);
        EXPECT_NEAR(linear->finalStop().x(), row.finish.x(), 1e-9);
        EXPECT_NEAR(linear->finalStop().y(), row.finish.y(), 1e-9);
    }
    // The centre is given relative to the bounds, from -1 to 1 with 0 in the middle: x = 50 + 1 *
    // 50 = 100 and y = 25 - 1 * 25 = 0.
    const QBrush radial = StylePainting::brushForFill(
        *fill->styleWithLinearGradientType(false)->styleWithGradientCenter({1, -1}), bounds);
    const auto *gradient = static_cast<const QRadialGradient *>(radial.gradient());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->center(), QPointF(100, 0)); // (1, -1) is the top right corner
    // The radius is the full diagonal, about 111.8, so a gradient centred on one corner still
    // reaches the opposite one.
    EXPECT_NEAR(gradient->radius(), std::hypot(100, 50), 1e-9);
}

TEST(StylePainting, MidpointsMoveWhereColoursMixEvenly)
{
    // Lists the black stop at 0.8 before the white one at 0.0, so the result shows whether the
    // stops get sorted.
    auto stops = [](double midpoint) {
        return StylePainting::gradientStopsForFill(
            *FillStyleElement().styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(ColorStopList{
                ColorStop::create(VTColorStorage(VTColor::blackColor()), 0.8, midpoint),
                ColorStop::create(VTColorStorage(VTColor::whiteColor()), 0.0)}));
    };
    // Stops are sorted by location; the centred midpoint needs no extra stops.
    const QGradientStops centred = stops(0.5);
    ASSERT_EQ(centred.size(), 2);
    EXPECT_DOUBLE_EQ(centred[0].first, 0.0);
    EXPECT_EQ(centred[0].second, QColor(Qt::white));
    // The last stop keeps its location of 0.8 and is not stretched to 1.
    EXPECT_DOUBLE_EQ(centred[1].first, 0.8);

    // White (midpoint 0.5 on the first stop) to black: put the first stop's midpoint at 0.25.
    const QGradientStops early = StylePainting::gradientStopsForFill(
        *FillStyleElement().styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(ColorStopList{
            ColorStop::create(VTColorStorage(VTColor::whiteColor()), 0.0, 0.25),
            ColorStop::create(VTColorStorage(VTColor::blackColor()), 1.0)}));
    // Two given stops become five: both ends plus three between them that bend the mix. The middle
    // one, index 2, is the one checked against the midpoint.
    ASSERT_EQ(early.size(), 5);
    // Locations must grow strictly; two stops at the same place would make a hard edge in the
    // gradient.
    for (int i = 1; i < early.size(); ++i)
        EXPECT_GT(early[i].first, early[i - 1].first);
    EXPECT_NEAR(early[2].first, 0.25, 1e-9); // the half-and-half colour sits at the midpoint
    // Halfway from white to black is 0.5, but a colour channel may be rounded to 8 bits, for
    // example 128 / 255 = 0.502, hence the wide tolerance.
    EXPECT_NEAR(early[2].second.redF(), 0.5, 0.01);

    // Without stops the two swatch colours make the gradient.
    const QGradientStops plain = StylePainting::gradientStopsForFill(
        *FillStyleElement().styleWithFillType(VTFillType::LinearGradient)->styleWithColor(VTColor::redColor()));
    ASSERT_EQ(plain.size(), 2);
    // The first colour is the one set on the style; white was not set here and comes from the
    // default element.
    EXPECT_EQ(plain[0].second, QColor(Qt::red));
    EXPECT_EQ(plain[1].second, QColor(Qt::white));
}

TEST(StylePainting, PatternTilesStaySmallWhateverTheStyleSays)
{
    // One style carries all three oversized measures, so the loop just switches the fill type. A
    // tile that took such a size literally could not be allocated.
    const auto huge = FillStyleElement()
                          .styleWithFillType(VTFillType::Squiggle)
                          ->styleWithSquiggleSpacing(1e9)
                          ->styleWithStippleWidth(1e9)
                          ->styleWithMarkerWidth(1e9);
    for (VTFillType type : {VTFillType::Squiggle, VTFillType::Stipple, VTFillType::Marker}) {
        SCOPED_TRACE(int(type));
        const QBrush brush = StylePainting::brushForFill(*huge->styleWithFillType(type), QRectF(0, 0, 10, 10));
        EXPECT_LE(brush.textureImage().width(), StylePainting::MaximumTileSize);
        // The height may reach twice the limit that holds for the width.
        EXPECT_LE(brush.textureImage().height(), StylePainting::MaximumTileSize * 2);
    }
}

TEST(StylePainting, ShadowsFallOffsetAndBlurred)
{
    const auto shadow = ShadowStyleElement()
                            .styleWithDraws(true)
                            ->styleWithColor(VTColor::blackColor())
                            ->styleWithShadowVector(10, 10)
                            ->styleWithFuzziness(0);
    // Covers 20 to 40 on both axes. With the (10, 10) offset its shadow covers 30 to 50, which the
    // sample points below rely on.
    const QPainterPath body = square(20, 20, 20);

    QImage sharp = canvas();
    {
        // The inner braces destroy the painter, and so finish the drawing, before the pixels are
        // read.
        QPainter painter(&sharp);
        StylePainting::drawShadow(painter, body, *shadow);
    }
    EXPECT_EQ(alphaAt(sharp, 45, 45), 255); // under the offset square
    // This point is inside the body but outside its shadow. Alpha 0 shows that drawShadow leaves
    // painting the body to its caller.
    EXPECT_EQ(alphaAt(sharp, 25, 25), 0);   // the graphic itself is not shadowed
    EXPECT_EQ(alphaAt(sharp, 55, 55), 0);

    const auto fuzzy = shadow->styleWithFuzziness(6);
    QImage blurred = canvas();
    {
        QPainter painter(&blurred);
        StylePainting::drawShadow(painter, body, *fuzzy);
    }
    // (40, 40) is the centre of the shadow, 10 pixels from its edges, so a fuzziness of 6 barely
    // thins it.
    EXPECT_GT(alphaAt(blurred, 40, 40), 200);                                 // well inside
    // Two pixels past the shadow's right edge at 50, where the sharp shadow would have nothing;
    // the blur must give it some alpha, but less than the middle.
    EXPECT_GT(alphaAt(blurred, 52, 40), 0);                                   // spread past the edge
    EXPECT_LT(alphaAt(blurred, 52, 40), 200);
    EXPECT_EQ(alphaAt(blurred, 75, 75), 0);                                   // not beyond the blur
    // The bounds have to include the blurred margin as well as the offset, or a caller using them
    // to limit drawing would cut off the soft edge.
    EXPECT_TRUE(StylePainting::shadowBounds(body.boundingRect(), *fuzzy).contains(QPointF(52, 40)));

    // Drawing again gives the same pixels.
    QImage again = canvas();
    {
        QPainter painter(&again);
        StylePainting::drawShadow(painter, body, *fuzzy);
    }
    EXPECT_EQ(again, blurred);

    // Inner shadows stay inside; shadows that do not draw leave everything alone.
    QImage inner = canvas();
    {
        QPainter painter(&inner);
        // With the shadow falling down and right, an inner shadow darkens the body along its top
        // and left edges, so (22, 22) is painted while (45, 45), outside the body, stays empty.
        StylePainting::drawShadow(painter, body, *fuzzy->styleWithShadowType(VTShadowType::Inner));
        // This square covers 60 to 80, apart from the first one, so its centre at (70, 70) shows
        // whether a disabled shadow painted anything.
        StylePainting::drawShadow(painter, square(60, 60, 20), *fuzzy->styleWithDraws(false));
    }
    EXPECT_GT(alphaAt(inner, 22, 22), 0);
    EXPECT_EQ(alphaAt(inner, 45, 45), 0);
    EXPECT_EQ(alphaAt(inner, 70, 70), 0);
    // A shadow that does not draw takes up no area, so it adds nothing to the extent of its
    // graphic.
    EXPECT_TRUE(StylePainting::shadowBounds(body.boundingRect(), *fuzzy->styleWithDraws(false)).isEmpty());
}

TEST(StylePainting, HugeShadowsDrawAtABoundedResolution)
{
    const auto shadow = ShadowStyleElement().styleWithDraws(true)->styleWithFuzziness(5);
    QImage image = canvas();
    QPainter painter(&image);
    // The square runs from -1,000,000 to 1,000,000 and covers the whole canvas. Even at one pixel
    // per unit its shadow would need an image 2,000,000 pixels on a side, so the resolution has to
    // be limited.
    StylePainting::drawShadow(painter, square(-1e6, -1e6, 2e6), *shadow, 4.0);
    painter.end();
    EXPECT_GT(alphaAt(image, 50, 50), 0);
}

TEST(StylePainting, BoxBlurSpreadsAndKeepsWeight)
{
    // An odd side gives a true centre pixel at (10, 10), with 10 pixels around it for the blur to
    // spread into.
    QImage dot = canvas(21);
    dot.setPixel(10, 10, qRgba(255, 255, 255, 255));
    const QImage blurred = StylePainting::boxBlurred(dot, 2);
    EXPECT_LT(alphaAt(blurred, 10, 10), 255);
    // Two pixels from the dot, matching the radius of 2. The corner checked next is 10 pixels away
    // on both axes and must stay out of reach.
    EXPECT_GT(alphaAt(blurred, 12, 10), 0);
    EXPECT_EQ(alphaAt(blurred, 0, 0), 0);
    // A radius of 0 must hand back the same pixels.
    EXPECT_EQ(StylePainting::boxBlurred(dot, 0), dot);
}

TEST(StylePainting, OfferedBlendModesAreTheOnesThePainterDraws)
{
    const auto &modes = allCases<VTBlendMode>();
    ASSERT_EQ(modes.size(), 28u);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(int(modes[i]));
        EXPECT_EQ(int(modes[i]), int(i)); // the platform's raw values, in order
        // A mode has a name exactly when the painter can draw it, so a list built from the names
        // offers no mode that would fail to draw.
        EXPECT_EQ(blendName(modes[i]).isEmpty(), !compositionMode(modes[i]).has_value());
    }
    EXPECT_EQ(compositionMode(VTBlendMode::Normal), QPainter::CompositionMode_SourceOver);
    EXPECT_EQ(compositionMode(VTBlendMode::Multiply), QPainter::CompositionMode_Multiply);
    EXPECT_FALSE(compositionMode(VTBlendMode::Hue));
    // A value outside the enumeration gives no composition mode, just like a known mode that
    // QPainter lacks.
    EXPECT_FALSE(compositionMode(VTBlendMode(99)));
}

// A drawing copy holds the same outline: filled and stroked, antialiased and turned, it
// draws the very pixels the kept path draws, and the kept path is left as it was.
TEST(StylePainting, DrawingCopiesDrawWhatTheirPathDraws)
{
    QPainterPath rounded;
    rounded.addRoundedRect(10, 12, 60, 40, 8, 8);
    QPainterPath ellipse;
    ellipse.addEllipse(QPointF(50, 50), 30, 18);
    QPainterPath curve(QPointF(5, 90));
    curve.cubicTo(30, 5, 70, 95, 95, 10);
    QPainterPath line(QPointF(3.3, 4.7));
    line.lineTo(96.2, 71.9);
    QPainterPath evenOdd = square(10, 10, 60).united(square(30, 30, 60));
    // The circle lies wholly inside the merged squares, so the odd-even rule turns it into a hole.
    // That makes the fill rule matter for what is drawn.
    evenOdd.addEllipse(QPointF(40, 40), 10, 10);
    evenOdd.setFillRule(Qt::OddEvenFill);
    const struct
    {
        const char *name;
        QPainterPath path;
    } cases[] = {{"square", square(20.5, 20.25, 50)}, {"rounded", rounded}, {"ellipse", ellipse},
                 {"curve", curve}, {"line", line}, {"even-odd", evenOdd}, {"empty", QPainterPath()}};
    const auto draw = [](const QPainterPath &path, double turn) {
        QImage image = canvas();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moving the centre to the origin, turning, then moving back rotates about (50, 50).
        // Rotating alone would swing the shapes around the top left corner and partly off the
        // canvas.
        painter.translate(50, 50);
        painter.rotate(turn);
        painter.translate(-50, -50);
        // Translucent colours let an area painted twice show up as a different pixel, which opaque
        // ones would hide.
        painter.fillPath(path, QColor(200, 40, 40, 180));
        painter.strokePath(path, QPen(QColor(20, 20, 160), 1.5));
        // Clipping is a third use of the path besides fill and stroke. An empty path clips
        // everything away, so the rectangle below then paints nothing.
        painter.setClipPath(path);
        painter.fillRect(image.rect(), QColor(0, 120, 0, 90));
        return image;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath kept = c.path;
        const QPainterPath copy = StylePainting::drawingCopy(kept);
        EXPECT_EQ(copy, kept);
        EXPECT_EQ(copy.fillRule(), kept.fillRule());
        // No turn keeps straight edges aligned with the pixel grid; 17 degrees makes them slanted,
        // so their antialiasing is compared too.
        for (double turn : {0.0, 17.0}) {
            const QImage fromCopy = draw(copy, turn);
            EXPECT_EQ(fromCopy, draw(kept, turn));
        }
        // Checked after the drawing, so a change made to the kept path by copying or painting
        // would be noticed.
        EXPECT_EQ(kept, c.path);
    }
}
