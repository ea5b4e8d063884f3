// The style chits: what each kind of chit draws, read from the pixels of the images.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Styles/StyleChit.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <gtest/gtest.h>

namespace {

constexpr qint64 All = StyleChit::AllStyles;

/// The colour at a point of the chit, in points.
QColor at(const QImage &image, double x, double y)
{
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}

/// How many points of column `x` the chit covers, partly covered pixels counting in part.
double coverageOfColumn(const QImage &image, double x)
{
    const double ratio = image.devicePixelRatio();
    double covered = 0;
    for (int y = 0; y < image.height(); ++y)
        covered += image.pixelColor(int(x * ratio), y).alphaF();
    return covered / ratio;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

std::shared_ptr<LineGraphic> lineOfWidth(double width)
{
    auto line = LineGraphic::make({QPointF(0, 0), QPointF(100, 0)});
    giveLineStroke(*line, width);
    line->setLineStyle(line->lineStyle()->styleWithHeadArrow(nullptr)->styleWithTailArrow(nullptr));
    return line;
}

std::shared_ptr<ShapedGraphic> shapeWithText(double fontSize)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 80, 80));
    CharacterAttributes font;
    font.fontFamily = font.fontName = QStringLiteral("DejaVu Sans");
    font.fontSize = fontSize;
    TextAttributes attributes;
    attributes.character = font;
    shape->setTextContents(AttributedString(QStringLiteral("Hello"), attributes));
    return shape;
}

} // namespace

TEST(StyleChit, EveryChitIsEighteenPointsAndNothingGivesNone)
{
    ensureApplication();
    const GraphicPtr shape = makeShape(QRectF(0, 0, 40, 40));
    giveFillAndStroke(*shape, VTColor::srgb(0, 0, 1), 2);
    giveShadow(*shape, true);
    for (qint64 kind : {1, 2, 4, 8, 16, 32, 64, 128, 256, 0xFFFFFF}) {
        const QImage image = StyleChit::styleChitImage(shape, kind, false);
        ASSERT_FALSE(image.isNull()) << kind;
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(18, 18)) << kind;
    }
    EXPECT_TRUE(StyleChit::styleChitImage(nullptr, 1, false).isNull());
    // A group is neither line nor solid graphic: nothing is drawn for it.
    const GraphicPtr group = std::make_shared<Group>(GraphicList {makeShape(QRectF(0, 0, 10, 10)), makeShape(QRectF(20, 0, 10, 10))});
    const QImage grouped = StyleChit::styleChitImage(group, All, false);
    EXPECT_TRUE(grouped.isNull() || isBlank(grouped));
}

// A table shows three rows in a black-framed white square, whatever kind is asked for.
TEST(StyleChit, ATableShowsTheThreeRowTableIconForEveryKind)
{
    ensureApplication();
    GraphicList cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(ShapedGraphic::make(QRectF((i % 2) * 20, (i / 2) * 20, 20, 20)));
    const GraphicPtr table = TableGroup::tableWithGraphics(cells, 2, 2);
    for (qint64 kind : {1, 2, 8, 128, 0xFFFFFF}) {
        const QImage image = StyleChit::styleChitImage(table, kind, false);
        EXPECT_EQ(at(image, 0.5, 9), QColor(Qt::black)) << "left frame, kind " << kind;
        EXPECT_EQ(at(image, 9, 0.5), QColor(Qt::black)) << "top frame, kind " << kind;
        EXPECT_EQ(at(image, 9, 6.5), QColor(Qt::black)) << "first row line, kind " << kind;
        EXPECT_EQ(at(image, 9, 11.5), QColor(Qt::black)) << "second row line, kind " << kind;
        for (double y : {3.0, 9.0, 14.0})
            EXPECT_EQ(at(image, 9, y), QColor(Qt::white)) << "row at " << y << ", kind " << kind;
    }
}

// Kinds a graphic does not draw, and the text positions, answer fixed pictures.
TEST(StyleChit, FixedPicturesStandForWhatIsNotDrawnAndForTextPositions)
{
    ensureApplication();
    auto text = [](int autosizing, VTTextHorizontalAlignment alignment, VTTextVerticalPlacement placement) {
        auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        shape->setAutosizing(autosizing);
        shape->setHorizontalAlignment(alignment);
        shape->setTextPlacement(placement);
        return shape;
    };
    using A = VTTextHorizontalAlignment;
    using P = VTTextVerticalPlacement;
    auto unstroked = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    unstroked->setStrokeStyle(unstroked->strokeStyle()->styleWithDraws(false));
    auto unfilled = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    unfilled->setFillStyle(unfilled->fillStyle()->styleWithDraws(false));
    auto shadowless = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    giveShadow(*shadowless, false);
    auto plain = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    giveFillAndStroke(*plain, VTColor::srgb(0, 0, 1), 2);
    giveShadow(*plain, true);
    const GraphicPtr line = lineOfWidth(2);
    struct Case
    {
        const char *what;
        GraphicPtr graphic;
        qint64 kind;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases {
        {"autosized all round, left", text(1, A::Left, P::Top), 256, u"Text_AutoFull"_qs},
        {"autosized all round, justified", text(1, A::Justified, P::Bottom), 256, u"Text_AutoFull"_qs},
        {"autosized across, right", text(2, A::Right, P::Top), 256, u"Text_AutoRight"_qs},
        {"autosized across, justified", text(2, A::Justified, P::Top), 256, u"NoFill"_qs},
        {"fixed, bottom centre", text(0, A::Center, P::Bottom), 256, u"Text_BottomMiddle"_qs},
        {"fixed, middle left", text(0, A::Left, P::Middle), 256, u"Text_MiddleLeft"_qs},
        {"fixed, justified", text(0, A::Justified, P::Top), 256, u"NoFill"_qs},
        {"text position of a line", line, 256, std::nullopt},
        {"image of a line", line, 16, u"NoImage"_qs},
        {"image of a shape without one", plain, 16, u"NoImage"_qs},
        {"stroke off", unstroked, 2, u"NoStroke"_qs},
        {"fill off", unfilled, 1, u"NoFill"_qs},
        {"shadow off", shadowless, 4, u"NoShadow"_qs},
        {"fill on", plain, 1, std::nullopt},
        {"shadow on", plain, 4, std::nullopt},
        {"all styles", plain, All, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StyleChit::iconName(*c.graphic, c.kind), c.expected) << c.what;
        if (!c.expected)
            continue;
        const QImage image = StyleChit::styleChitImage(c.graphic, c.kind, false);
        const QImage icon = StyleChit::icon(*c.expected, image.devicePixelRatio());
        ASSERT_FALSE(icon.isNull()) << "the picture " << c.expected->toStdString() << " is in the resources";
        EXPECT_EQ(image, icon) << c.what;
    }
}

// The stroke chit draws a flat line across the chit: how much of its middle column it covers
// is the width shown.
TEST(StyleChit, StrokeWidthsAreCappedOrTieredToReadAtChitSize)
{
    ensureApplication();
    struct Case
    {
        double width;
        bool tiered;
        double shown;
    };
    const Case lines[] = {
        {20, true, 9}, {20, false, 10}, {10, true, 6}, {10, false, 10}, {1, true, 3}, {1, false, 1},
    };
    for (const Case &c : lines) {
        const QImage image = StyleChit::styleChitImage(lineOfWidth(c.width), 2, c.tiered);
        EXPECT_NEAR(coverageOfColumn(image, 9), c.shown, 0.5) << "line of width " << c.width << (c.tiered ? ", tiered" : "");
    }
    // Shapes: strokes drawn outside or inside the outline are capped at 2 and 4, others at 10.
    // On the flat sample line an outside or inside stroke shows on both sides: twice its width.
    const std::pair<VTStrokeType, double> shapes[] = {
        {VTStrokeType::Outside, 4}, {VTStrokeType::Inside, 8}, {VTStrokeType::Single, 10}};
    for (const auto &[type, shown] : shapes) {
        auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        giveFillAndStroke(*shape, VTColor::srgb(0, 0, 1), 30);
        shape->setStrokeStyle(shape->strokeStyle()->styleWithStrokeType(type)->styleWithColor(VTColor::blackColor()));
        const QImage image = StyleChit::styleChitImage(shape, 2, false);
        EXPECT_NEAR(coverageOfColumn(image, 9), shown, 0.5) << "stroke type " << int(type);
    }
}

// The fill chit is a swatch framed in light grey; the shadow chit shows the shadow alone.
TEST(StyleChit, FillAndShadowChitsShowTheirOwnKindOnly)
{
    ensureApplication();
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    giveFillAndStroke(*shape, VTColor::srgb(0, 0, 1), 5);
    shape->setStrokeStyle(shape->strokeStyle()->styleWithColor(VTColor::srgb(0, 1, 0)));
    shape->setShadowStyle(shape->shadowStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 0, 0))->styleWithFuzziness(0));

    const QImage fill = StyleChit::styleChitImage(shape, 1, false);
    EXPECT_EQ(at(fill, 9, 9), QColor(0, 0, 255));
    const QColor frame = at(fill, 1.5, 9);
    EXPECT_EQ(frame.red(), frame.green()) << "the frame is grey, not the shape's green stroke";
    EXPECT_EQ(frame.green(), frame.blue());
    EXPECT_EQ(at(fill, 0.5, 0.5).alpha(), 0) << "no shadow";

    const QImage shadow = StyleChit::styleChitImage(shape, 4, false);
    const QColor middle = at(shadow, 9, 9);
    EXPECT_GT(middle.alpha(), 0) << "the shadow falls inside the chit";
    EXPECT_GT(middle.red(), 0);
    EXPECT_EQ(middle.blue(), 0) << "the shape itself lies outside the chit";
    EXPECT_EQ(middle.green(), 0);
}

// Letters show at most 24 points: 36-point text draws the same chit as 24-point text, 12-point
// text a smaller letter.
TEST(StyleChit, FontChitsShowTheLetterAtMostTwentyFourPoints)
{
    ensureApplication();
    const QImage large = StyleChit::styleChitImage(shapeWithText(36), 8, false);
    const QImage capped = StyleChit::styleChitImage(shapeWithText(24), 8, false);
    const QImage small = StyleChit::styleChitImage(shapeWithText(12), 8, false);
    ASSERT_FALSE(isBlank(large));
    EXPECT_EQ(large, capped);
    EXPECT_NE(large, small);
    double inkLarge = 0, inkSmall = 0;
    for (double x = 0; x < 18; x += 0.5) {
        inkLarge += coverageOfColumn(large, x);
        inkSmall += coverageOfColumn(small, x);
    }
    EXPECT_GT(inkLarge, 2 * inkSmall);

    // The all-styles chit shows a letter only for a graphic with text.
    auto empty = ShapedGraphic::make(QRectF(0, 0, 80, 80));
    empty->setFillStyle(empty->fillStyle()->styleWithDraws(false));
    empty->setStrokeStyle(empty->strokeStyle()->styleWithDraws(false));
    auto texted = shapeWithText(12);
    texted->setFillStyle(empty->fillStyle());
    texted->setStrokeStyle(empty->strokeStyle());
    EXPECT_TRUE(isBlank(StyleChit::styleChitImage(empty, All, false)));
    EXPECT_FALSE(isBlank(StyleChit::styleChitImage(texted, All, false)));
}

// The line-type chit draws a curve for curved and Bézier lines, an elbow for orthogonal ones
// and the diagonal for straight ones.
TEST(StyleChit, LineTypeChitsFollowTheLineType)
{
    ensureApplication();
    auto chitOf = [](VTLineType type) {
        auto line = lineOfWidth(1);
        line->setLineStyle(line->lineStyle()->styleWithLineType(type));
        return StyleChit::styleChitImage(line, 64, false);
    };
    // The diagonal passes the centre; the curve bows above it; the elbow turns at the top right.
    struct Case
    {
        VTLineType type;
        bool centre, aboveCentre, topRight;
    };
    const Case cases[] = {
        {VTLineType::Straight, true, false, false},
        {VTLineType::Curved, false, true, false},
        {VTLineType::Bezier, false, true, false},
        {VTLineType::Orthogonal, false, false, true},
    };
    for (const Case &c : cases) {
        const QImage image = chitOf(c.type);
        EXPECT_EQ(at(image, 9, 9).alpha() > 64, c.centre) << int(c.type);
        EXPECT_EQ(at(image, 9, 5.5).alpha() > 64, c.aboveCentre) << int(c.type);
        EXPECT_EQ(at(image, 16, 2).alpha() > 64, c.topRight) << int(c.type);
    }
}
