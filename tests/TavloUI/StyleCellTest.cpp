// Style chits: titles and tool tips, property lists both ways, and the preview image.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Styles/StyleChit.h>
#include <TavloUI/Styles/StyleFontInfo.h>
#include <TavloUI/Styles/VTStyleCell.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <gtest/gtest.h>

namespace {

// Property lists are keyed by QString while the chit's key constants are narrow strings, so each
// lookup below goes through this conversion.
QString key(const char *name) { return QString::fromLatin1(name); }

// The stroke width of 2 matters as much as the colour: the property list test below checks that a
// rebuilt fill chit does not have it.
std::shared_ptr<ShapedGraphic> filledShape(const VTColor &colour)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    giveFillAndStroke(*shape, colour, 2);
    return shape;
}

std::shared_ptr<ShapedGraphic> shapeWithText(const QString &text, double size)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    TextAttributes attributes;
    attributes.character.fontFamily = QStringLiteral("Liberation Sans");
    attributes.character.fontSize = size;
    shape->setTextContents(AttributedString(text, attributes));
    return shape;
}

// The cells are made row by row: i % 2 picks the column and i / 2 the row, so cell 3 lies at (20,
// 20).
std::shared_ptr<TableGroup> smallTable()
{
    GraphicList cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(ShapedGraphic::make(QRectF((i % 2) * 20, (i / 2) * 20, 20, 20)));
    return TableGroup::tableWithGraphics(cells, 2, 2);
}

// The bits are StyleType flags and may be or-ed together. A null graphic with bits 0 makes the
// empty chit used further down.
VTStyleCell cellFor(const GraphicPtr &graphic, qint64 bits)
{
    VTStyleCell cell;
    cell.setCellStyle(bits, graphic);
    return cell;
}

// Works in the image's own pixels, so the device pixel ratio plays no part. The image must not be
// null, as it would have no pixel to read.
QColor centrePixel(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

TEST(StyleCell, NewChitCarriesEveryKindAndAddsNothingWithoutGraphic)
{
    VTStyleCell cell;
    // -1 has every bit set, so any kind tested against it is found. A chit rebuilt from an empty
    // list has 0xFFFFFF instead, as the next test shows.
    EXPECT_EQ(cell.cellStyle(), -1);
    EXPECT_EQ(cell.graphic(), nullptr);
    PlistDictionary dictionary;
    // The entry put in beforehand shows that a chit without a graphic leaves the dictionary as it
    // finds it: the size stays 1 instead of merely being 0.
    dictionary.insert(QStringLiteral("Other"), 1);
    cell.addPropertyListRepresentation(dictionary);
    EXPECT_EQ(dictionary.size(), 1);
    EXPECT_FALSE(dictionary.contains(key(VTStyleCell::StyleTypeKey)));
}

TEST(StyleCell, EmptyDictionaryRebuildsEveryKindOfAPrototypeRectangle)
{
    VTStyleCell cell;
    cell.setPropertyListRepresentation({});
    EXPECT_EQ(cell.cellStyle(), 0xFFFFFF);
    auto shape = std::dynamic_pointer_cast<ShapedGraphic>(cell.graphic());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->shape()->shapeName(), QStringLiteral("Rectangle"));
    EXPECT_EQ(shape->bounds(), QRectF(12, 12, 52, 52));
    // The prototype stands on no layer, so the chit holds a graphic that no canvas lists.
    EXPECT_EQ(shape->layer(), nullptr);
}

TEST(StyleCell, WrongTypedEntriesCountAsAbsent)
{
    // Each entry is present but of the wrong type: a number for the class name, a string for the
    // kinds and a string where the fill's dictionary belongs. The outcome must be that of the
    // empty dictionary above.
    PlistDictionary dictionary;
    dictionary.insert(key(VTStyleCell::GraphicTypeKey), 5);
    dictionary.insert(key(VTStyleCell::StyleTypeKey), QStringLiteral("fill"));
    dictionary.insert(QStringLiteral("fill"), QStringLiteral("not a fill"));
    VTStyleCell cell;
    cell.setPropertyListRepresentation(dictionary);
    EXPECT_EQ(cell.cellStyle(), 0xFFFFFF);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShapedGraphic>(cell.graphic()));

    // Now the class name is good but the table style is a string, so there are no row and column
    // counts to build from and a shape takes the table's place.
    dictionary.insert(key(VTStyleCell::GraphicTypeKey), QStringLiteral("TableGroup"));
    dictionary.insert(key(VTStyleCell::TableStyleKey), QStringLiteral("two by two"));
    cell.setPropertyListRepresentation(dictionary);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShapedGraphic>(cell.graphic()));
}

TEST(StyleCell, FillChitSurvivesItsPropertyList)
{
    const VTColor red = VTColor::srgb(1, 0, 0);
    // Both the graphic's fill and its stroke differ from the prototype's, but only the Fill bit is
    // set, so only the fill may be written.
    VTStyleCell chit = cellFor(filledShape(red), StyleType::Fill);
    PlistDictionary dictionary;
    chit.addPropertyListRepresentation(dictionary);
    EXPECT_EQ(dictionary.stringValue(key(VTStyleCell::GraphicTypeKey)), QStringLiteral("ShapedGraphic"));
    EXPECT_EQ(dictionary.integerValue(key(VTStyleCell::StyleTypeKey)), 1);

    VTStyleCell rebuilt;
    rebuilt.setPropertyListRepresentation(dictionary);
    EXPECT_EQ(rebuilt.cellStyle(), 1);
    ASSERT_TRUE(rebuilt.graphic());
    EXPECT_TRUE(rebuilt.graphic()->fillStyle()->color().isSimilarToColor(red));
    // Only the fill came along: the stroke is the prototype's.
    EXPECT_NE(rebuilt.graphic()->strokeStyle()->lineWidth(), 2.0);
}

// The order of the two calls decides the class: the line is added first, so LineGraphic stays when
// the shape is added. The kinds are merged instead: Stroke is 2, Fill | Shape is 1 | 32, together
// 35.
TEST(StyleCell, ChitsAddedInTurnKeepTheFirstTypeAndOrTheirKinds)
{
    VTStyleCell line = cellFor(makeTestLine({{0, 0}, {50, 50}}, 3), StyleType::Stroke);
    VTStyleCell shape = cellFor(filledShape(VTColor::srgb(0, 0, 1)), StyleType::Fill | StyleType::Shape);
    PlistDictionary dictionary;
    line.addPropertyListRepresentation(dictionary);
    shape.addPropertyListRepresentation(dictionary);
    EXPECT_EQ(dictionary.stringValue(key(VTStyleCell::GraphicTypeKey)), QStringLiteral("LineGraphic"));
    EXPECT_EQ(dictionary.integerValue(key(VTStyleCell::StyleTypeKey)), 1 | 2 | 32);

    VTStyleCell rebuilt;
    rebuilt.setPropertyListRepresentation(dictionary);
    EXPECT_TRUE(std::dynamic_pointer_cast<LineGraphic>(rebuilt.graphic()));
    // The width of 3 is the line's. The shape has a stroke of width 2, but its chit does not carry
    // Stroke and so must not overwrite the entry.
    EXPECT_EQ(rebuilt.graphic()->strokeStyle()->lineWidth(), 3.0);
}

TEST(StyleCell, StyleTypeIsReadAsThirtyTwoBits)
{
    PlistDictionary dictionary;
    // The value is 2^32 + 2. Its low 32 bits are 2, the stroke kind alone; read at full width it
    // would be 4294967298.
    dictionary.insert(key(VTStyleCell::StyleTypeKey), qint64(0x100000002LL));
    VTStyleCell cell;
    cell.setPropertyListRepresentation(dictionary);
    EXPECT_EQ(cell.cellStyle(), 2);
}

TEST(StyleCell, TablesRebuildFromTheirTableStyleWithinLimits)
{
    struct Case
    {
        const char *name;
        // Without a value the table style entry is left out altogether, which is a different input
        // from a table style with bad counts.
        std::optional<std::pair<qint64, qint64>> size;
        int rows; // 0: a rectangle stands in
    };
    // The limit on cells lies somewhere from 6, which is accepted, to 200 * 200 = 40000, which is
    // not. In the last case the product of the sides is 2^64 - 2^33 + 1, beyond the range of
    // qint64, and as signed 32-bit numbers both sides would be -1 with a product of 1. A check of
    // a wrapped product alone could therefore let it through.
    const Case cases[] = {
        {"two by three", std::pair<qint64, qint64>{2, 3}, 2},
        {"no table style", std::nullopt, 0},
        {"no cells", std::pair<qint64, qint64>{0, 4}, 0},
        {"too many cells", std::pair<qint64, qint64>{200, 200}, 0},
        {"overflowing sides", std::pair<qint64, qint64>{0xFFFFFFFFLL, 0xFFFFFFFFLL}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlistDictionary dictionary;
        dictionary.insert(key(VTStyleCell::GraphicTypeKey), QStringLiteral("TableGroup"));
        if (c.size) {
            PlistDictionary table;
            table.insert(key(VTStyleCell::RowCountKey), c.size->first);
            table.insert(key(VTStyleCell::ColumnCountKey), c.size->second);
            dictionary.insert(key(VTStyleCell::TableStyleKey), table);
        }
        VTStyleCell cell;
        cell.setPropertyListRepresentation(dictionary);
        // Refusing a table size never leaves the chit without a graphic, so this holds for the bad
        // cases too.
        ASSERT_TRUE(cell.graphic());
        auto table = std::dynamic_pointer_cast<TableGroup>(cell.graphic());
        if (c.rows == 0) {
            EXPECT_FALSE(table);
            EXPECT_TRUE(std::dynamic_pointer_cast<ShapedGraphic>(cell.graphic()));
        } else {
            ASSERT_TRUE(table);
            EXPECT_EQ(table->numberOfRows(), c.rows);
            EXPECT_EQ(table->numberOfColumns(), int(c.size->second));
        }
    }
}

TEST(StyleCell, TableChitIsATableStyleForEveryKind)
{
    VTStyleCell cell = cellFor(smallTable(), StyleType::Fill | StyleType::Stroke | StyleType::Shadow);
    // The chit carries only bits 1, 2 and 4, yet the other bits get the same title: the answer
    // depends on the graphic and the bit asked for, not on the kinds the chit was given.
    for (int bit : {1, 2, 4, 8, 16, 32, 64, 128, 256, 0xFFFFFF})
        EXPECT_EQ(cell.titleForStyle(bit), QStringLiteral("Table style")) << bit;
    // The tool tip has one line for each of the three kinds carried, and equal lines are not
    // merged.
    EXPECT_EQ(cell.toolTipString(), QStringLiteral("Table style\nTable style\nTable style"));

    PlistDictionary dictionary;
    cell.addPropertyListRepresentation(dictionary);
    EXPECT_EQ(dictionary.stringValue(key(VTStyleCell::GraphicTypeKey)), QStringLiteral("TableGroup"));
    EXPECT_EQ(dictionary.dictionaryValue(key(VTStyleCell::TableStyleKey)).integerValue(key(VTStyleCell::RowCountKey)), 2);
}

TEST(StyleCell, LineToolTipListsTheBlankShapeTitleButNotEmptyOrMissingOnes)
{
    auto line = makeTestLine({{0, 0}, {50, 50}}, 1);
    VTStyleCell cell = cellFor(line, StyleType::All);
    EXPECT_EQ(cell.titleForStyle(32), QStringLiteral(" "));
    // Comparing with QString() demands a title that exists and is empty; std::nullopt, the answer
    // for 256, would fail here. The tool tip leaves out both sorts but keeps the single blank of
    // the shape kind.
    EXPECT_EQ(cell.titleForStyle(16), QString());
    EXPECT_EQ(cell.titleForStyle(8), QString());
    EXPECT_EQ(cell.titleForStyle(256), std::nullopt);
    EXPECT_EQ(cell.titleForStyle(0xFFFFFF), QStringLiteral("All Styles"));

    // The lines follow the rising bits 1, 2, 4, 32, 64 and 128, with 8, 16 and 256 dropped. The
    // last two are equal because both line kinds are described by the same line style.
    const QStringList expected = {
        line->fillStyle()->shortHumanReadableDescription(),
        line->strokeStyle()->shortHumanReadableDescription(),
        line->shadowStyle()->shortHumanReadableDescription(),
        QStringLiteral(" "),
        line->lineStyle()->shortHumanReadableDescription(),
        line->lineStyle()->shortHumanReadableDescription(),
    };
    EXPECT_EQ(cell.toolTipString(), expected.join(QLatin1Char('\n')));
}

TEST(StyleCell, SolidGraphicTitles)
{
    auto shape = shapeWithText(QStringLiteral("Hello"), 12.7);
    VTStyleCell cell = cellFor(shape, StyleType::All);
    // The size is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
    EXPECT_EQ(cell.titleForStyle(8), QStringLiteral("12 pt. Liberation Sans"));
    EXPECT_EQ(cell.titleForStyle(16), QStringLiteral("No Image"));
    EXPECT_EQ(cell.titleForStyle(32), QStringLiteral("Shape:") + shape->shape()->shortHumanReadableDescription());
    EXPECT_EQ(cell.titleForStyle(256), QStringLiteral("Text:Centered"));
    // An empty chit has no graphic to describe.
    VTStyleCell empty = cellFor(nullptr, 0);
    // Without a graphic the answer is no title at all, not an empty one, and with no kinds the
    // tool tip is missing in the same way.
    EXPECT_EQ(empty.titleForStyle(1), std::nullopt);
    EXPECT_EQ(empty.toolTipString(), std::nullopt);
}

TEST(StyleCell, TextDescriptions)
{
    struct Case
    {
        // Plain numbers cast to the enums in the loop. Placement runs top, middle, bottom from 0;
        // alignment runs left, centre, right, justified from 0.
        int placement, alignment;
        VTTextFlow flow = VTTextFlow::ShowOverflow;
        bool defaultScale = true;
        double rotation = 0;
        const char *expected;
    };
    // A middle or centred part is left unsaid, so (0, 1) is "Top" and (1, 2) is "Right"; only when
    // both are central does the text read "Centered". Resizing to fit or a scale and offset other
    // than the default replaces the position, which is why (0, 0) is not "Top-Left" in the last
    // two cases. A rotation is added behind whichever text was chosen.
    const Case cases[] = {
        {0, 0, VTTextFlow::ShowOverflow, true, 0, "Top-Left"},
        {0, 1, VTTextFlow::ShowOverflow, true, 0, "Top"},
        {1, 2, VTTextFlow::ShowOverflow, true, 0, "Right"},
        {2, 3, VTTextFlow::ShowOverflow, true, 0, "Bottom-Justified"},
        {1, 1, VTTextFlow::ShowOverflow, true, 0, "Centered"},
        {1, 1, VTTextFlow::ShowOverflow, true, 30, "Centered, Rotated"},
        {0, 0, VTTextFlow::ResizeToFit, true, 0, "Autosizing"},
        {0, 0, VTTextFlow::ShowOverflow, false, 45, "Offset, Rotated"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        shape->setTextPlacement(VTTextVerticalPlacement(c.placement));
        shape->setHorizontalAlignment(VTTextHorizontalAlignment(c.alignment));
        shape->setTextFlow(c.flow);
        shape->setTextUseDefaultTextScaleAndOffset(c.defaultScale);
        shape->setTextRotation(c.rotation);
        EXPECT_EQ(VTStyleCell::shortHumanReadableTextDescription(*shape), QString::fromLatin1(c.expected));
    }
}

TEST(StyleCell, PreviewShowsTheStyleOfItsKinds)
{
    ensureApplication();
    const VTColor blue = VTColor::srgb(0, 0, 1);
    auto shape = filledShape(blue);
    VTStyleCell fill = cellFor(shape, StyleType::Fill);
    // The check has to stop the test, since the next line reads a pixel that a null image does not
    // have.
    ASSERT_FALSE(fill.image().isNull());
    EXPECT_EQ(centrePixel(fill.image()), QColor(0, 0, 255));
    // A stroke chit of the same shape keeps the prototype's own fill.
    VTStyleCell stroke = cellFor(shape, StyleType::Stroke);
    EXPECT_NE(centrePixel(stroke.image()), QColor(0, 0, 255));
    // An empty chit has no image.
    EXPECT_TRUE(cellFor(nullptr, 0).image().isNull());

    // Rebuilt from its property list the chit looks the same.
    PlistDictionary dictionary;
    // The fill chit is the one written, so the blue must come out of the property list: the
    // prototype's own fill is not blue, as the stroke chit has just shown.
    fill.addPropertyListRepresentation(dictionary);
    VTStyleCell rebuilt;
    rebuilt.setPropertyListRepresentation(dictionary);
    EXPECT_EQ(centrePixel(rebuilt.image()), QColor(0, 0, 255));
}

TEST(StyleCell, FontOfAGraphicWithoutTextHasItsTextStylesColour)
{
    // A missing font gives an invalid QColor, which equals neither black nor red, so it fails the
    // comparisons below instead of passing as a default.
    const auto colourOf = [](const Graphic &graphic) {
        const auto font = StyleFontInfo::fontOfGraphic(graphic);
        return font ? font->foregroundColor : QColor();
    };
    auto plain = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    EXPECT_EQ(colourOf(*plain), QColor(Qt::black));
    EXPECT_FALSE(plain->hasTextStyle()) << "asking gives the graphic no text style of its own";

    auto red = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    red->textStyle()->setValue(QColor(Qt::red), VSStyleAttribute::fontFillColor(), false);
    EXPECT_EQ(colourOf(*red), QColor(Qt::red));
    // The colour goes through the info dictionary as a colour property list.
    const PlistDictionary info = StyleFontInfo::defaultFontInfo(*red);
    EXPECT_TRUE(info.contains(key(StyleFontInfo::TavloColor)));
    EXPECT_EQ(StyleFontInfo::fontFromInfo(info)->foregroundColor, QColor(Qt::red));
    // Only the colour is replaced. The rest of the info is still good, so a font is found and just
    // its colour falls back to black.
    PlistDictionary wrong = info;
    wrong.insert(key(StyleFontInfo::TavloColor), Plist(QStringLiteral("red")));
    EXPECT_EQ(StyleFontInfo::fontFromInfo(wrong)->foregroundColor, QColor(Qt::black)) << "a wrong-typed colour counts as absent";
}

} // namespace
