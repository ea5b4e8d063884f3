// Property lists of graphics, groups and canvases: round trips, and what readers do with
// wrong-typed, missing, absurd and dangling values.
#include "support/DocumentTestSupport.h"

#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace DocumentTestSupport;

namespace {

// Graphics, groups and canvases are turned into property lists and back, and the readers are given
// lists with values they cannot use. The import context gathers warnings and tracks nesting, so
// separate cases use separate contexts. A bad value can have three outcomes: it counts as absent
// in silence, it counts as absent with a warning, or the whole graphic is refused with an error.
// The last tests cover the text form of points, sizes, rectangles and numbers, where the spelling
// matters as much as the value.
PlistDictionary encode(const Graphic &graphic)
{
    PropertyListExportContext context;
    return GraphicCoding::propertyListRepresentation(graphic, context);
}

// Gives null on failure and drops the error, so tests that look at the error call the reader
// themselves. The warnings stay in the caller's context.
GraphicPtr decode(const PlistDictionary &plist, PropertyListImportContext &context)
{
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(plist, context, true, &error);
}

// The ID is 7 unless extra says otherwise, so several of these in one canvas clash, which the
// canvas test makes use of.
PlistDictionary testGraphic(std::initializer_list<PlistDictionary::Entry> extra)
{
    PlistDictionary plist {{QStringLiteral("Class"), QStringLiteral("TestGraphic")},
                           {QStringLiteral("ID"), 7},
                           {QStringLiteral("Bounds"), QStringLiteral("{{1, 2}, {3, 4}}")}};
    // An entry under a key that is already there takes its place: passing ID -3 gives a list with
    // -3 instead of 7.
    for (const auto &[key, value] : extra)
        plist.insert(key, value);
    return plist;
}

class FileFormatCodingTest : public ::testing::Test
{
protected:
    // Without the registration the reader would not know the class TestGraphic and would refuse
    // it, as it does in the "unknown class" row.
    void SetUp() override { registerTestGraphicCoder(); }
};

TEST_F(FileFormatCodingTest, BaseKeysRoundTrip)
{
    // A negative, a fraction, a very small and a large number, so that position and size both
    // strain the way numbers are written.
    auto graphic = TestGraphic::make(QRectF(-1.5, 2.25, 1e-3, 123456.789));
    graphic->setUniqueID(42);
    graphic->setRotation(-45.5);
    graphic->flipVertically();
    graphic->setIsLocked(true);
    graphic->setIsVisible(false);
    graphic->setGraphicName(QStringLiteral("Ünïcode name"));
    // Braces and backslashes have a meaning of their own in RTF, the form notes are stored in, so
    // they come back only if they are escaped on writing.
    graphic->setNotes(AttributedString(QStringLiteral("First line\nsecond line {braces} \\ backslash")));
    graphic->setUserData({{QStringLiteral("z"), 1}, {QStringLiteral("a"), PlistArray {Plist(true)}}});

    const PlistDictionary first = encode(*graphic);
    PropertyListImportContext context;
    GraphicPtr copy = decode(first, context);
    ASSERT_TRUE(copy);
    // Comparing the two lists covers every key that is written. It cannot notice a value that is
    // never written at all, which is why some are also checked one by one.
    EXPECT_EQ(encode(*copy), first);
    EXPECT_EQ(copy->uniqueID(), 42);
    EXPECT_EQ(copy->bounds(), graphic->bounds());
    EXPECT_EQ(copy->notes().plainText(), graphic->notes().plainText());
    EXPECT_TRUE(context.warnings().isEmpty());
    // Defaults are left out, so plain graphics stay small.
    const PlistDictionary plain = encode(*TestGraphic::make());
    // The keys are compared in order, and no ID appears for a graphic that was not given one.
    EXPECT_EQ(plain.keys(), (QStringList {QStringLiteral("Class"), QStringLiteral("Bounds")}));
}

TEST_F(FileFormatCodingTest, NestedGroupsRoundTripAndAbsurdNestingIsRefused)
{
    auto inner = std::make_shared<Group>(GraphicList {TestGraphic::make(QRectF(0, 0, 5, 5)),
                                                      TestGraphic::make(QRectF(10, 10, 5, 5))});
    auto outer = std::make_shared<Group>(GraphicList {inner, TestGraphic::make(QRectF(-5, -5, 1, 1))});
    const PlistDictionary first = encode(*outer);
    PropertyListImportContext context;
    auto copy = std::dynamic_pointer_cast<Group>(decode(first, context));
    ASSERT_TRUE(copy);
    EXPECT_EQ(encode(*copy), first);
    // Groups count too: the inner group, its two members and the single graphic make 4, while the
    // outer group itself is not included.
    EXPECT_EQ(copy->allGraphics().size(), 4u);
    EXPECT_EQ(copy->bounds(), outer->bounds());

    // Deeper than readers accept: the graphic is refused, with an error, not a crash.
    PlistDictionary deep = testGraphic({});
    // Each turn wraps the list in one more group, so the graphic ends up inside maximumNesting + 5
    // of them.
    for (int i = 0; i < PropertyListImportContext::maximumNesting + 5; ++i)
        deep = PlistDictionary {{QStringLiteral("Class"), QStringLiteral("Group")},
                                {QStringLiteral("Graphics"), PlistArray {Plist(deep)}}};
    PropertyListImportContext deepContext;
    Error error;
    EXPECT_FALSE(GraphicCoding::graphicWithPropertyListRepresentation(deep, deepContext, true, &error));
    EXPECT_FALSE(error.isNull());
    // Every level that was entered must be left again on failure as well; otherwise the context
    // would start its next graphic with part of the limit used up.
    EXPECT_EQ(deepContext.nesting(), 0);
}

TEST_F(FileFormatCodingTest, WrongTypedAndAbsurdValuesCountAsAbsent)
{
    struct Row
    {
        const char *name;
        PlistDictionary plist;
        bool loads;
        // Wrong types and unusable IDs are passed over in silence, while text that cannot be
        // parsed gives a warning. A group member that is not a dictionary warns as well.
        bool warns;
    };
    // An ID of 1 shifted left by 40 does not fit the int that holds it and counts as absent. In
    // the last row the group still loads, because only its first member is unusable.
    const std::vector<Row> rows {
        {"bounds as a number", testGraphic({{QStringLiteral("Bounds"), 5}}), true, false},
        {"bounds unparsable", testGraphic({{QStringLiteral("Bounds"), QStringLiteral("{{1, 2}, {3}}")}}), true, true},
        {"bounds infinite", testGraphic({{QStringLiteral("Bounds"), QStringLiteral("{{inf, 2}, {3, 4}}")}}), true, true},
        {"rotation as a string", testGraphic({{QStringLiteral("Rotation"), QStringLiteral("90")}}), true, false},
        {"user info as an array", testGraphic({{QStringLiteral("UserInfo"), PlistArray {Plist(1)}}}), true, false},
        {"notes as data", testGraphic({{QStringLiteral("Notes"), QByteArray("{\\rtf1 x}")}}), true, false},
        {"notes damaged RTF", testGraphic({{QStringLiteral("Notes"), QStringLiteral("{\\rtf1 {{{ unclosed")}}), true, true},
        {"identifier negative", testGraphic({{QStringLiteral("ID"), -3}}), true, false},
        {"identifier huge", testGraphic({{QStringLiteral("ID"), qint64(1) << 40}}), true, false},
        {"unknown class", testGraphic({{QStringLiteral("Class"), QStringLiteral("NoSuchGraphic")}}), false, false},
        {"class missing", PlistDictionary {{QStringLiteral("Bounds"), QStringLiteral("{{0, 0}, {1, 1}}")}}, false, false},
        {"group without members", PlistDictionary {{QStringLiteral("Class"), QStringLiteral("Group")}}, false, false},
        {"group members of wrong type",
         PlistDictionary {{QStringLiteral("Class"), QStringLiteral("Group")},
                          {QStringLiteral("Graphics"), PlistArray {Plist(1), Plist(testGraphic({}))}}},
         true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, so that warnings from one row are not counted in the next.
        PropertyListImportContext context;
        Error error;
        GraphicPtr graphic = GraphicCoding::graphicWithPropertyListRepresentation(row.plist, context, true, &error);
        EXPECT_EQ(bool(graphic), row.loads);
        EXPECT_EQ(!context.warnings().isEmpty(), row.warns) << context.warnings().join(QLatin1Char('|')).toStdString();
        if (!graphic) {
            // A refusal has to come with a reason. The checks below need a graphic, so the row
            // ends here.
            EXPECT_FALSE(error.isNull());
            continue;
        }
        // Whatever the list held, a graphic that loads must have usable values: the row with
        // infinite bounds, for one, must end up with a finite x.
        EXPECT_GE(graphic->uniqueID(), 0);
        EXPECT_TRUE(std::isfinite(graphic->rotation()));
        EXPECT_TRUE(std::isfinite(graphic->bounds().x()));
    }
}

TEST_F(FileFormatCodingTest, CanvasReadingPlacesGraphicsAndRepairsDanglingReferences)
{
    // Index 1 names the second of the two usable layers. The graphics with 9 and "x" fall back to
    // the first layer, which gives the counts 2 and 1 below, and the last entry is dropped.
    PlistArray graphics {Plist(testGraphic({{QStringLiteral("LayerIndex"), 1}})),
                         Plist(testGraphic({{QStringLiteral("LayerIndex"), 9}})),            // no such layer
                         Plist(testGraphic({{QStringLiteral("LayerIndex"), QStringLiteral("x")}})), // wrong type
                         Plist(QStringLiteral("not a graphic"))};
    // Each value is out of range in its own way and is repaired: the huge HPages is held to the
    // maximum, -4 pages become 1, sizing mode 99 reads as Fixed, an empty size gives way to a
    // positive one, and active layer 50 becomes the first layer.
    PlistDictionary canvas {{QStringLiteral("SheetTitle"), QStringLiteral("C")},
                            {QStringLiteral("HPages"), qint64(1) << 40},
                            {QStringLiteral("VPages"), -4},
                            {QStringLiteral("SizingMode"), 99},
                            {QStringLiteral("CanvasSize"), QStringLiteral("{0, 0}")},
                            {QStringLiteral("ActiveLayerIndex"), 50},
                            {QStringLiteral("Layers"), PlistArray {Plist(PlistDictionary {{QStringLiteral("Name"), QStringLiteral("Top")}}),
                                                                   Plist(PlistDictionary {{QStringLiteral("Name"), QStringLiteral("Bottom")}}),
                                                                   Plist(7)}},
                            {QStringLiteral("GraphicsList"), graphics}};
    VTPortfolio portfolio;
    auto model = std::make_shared<VTModel>();
    model->setPortfolio(&portfolio);
    PropertyListImportContext context;
    Error error;
    ASSERT_TRUE(ModelCoding::loadPropertyListRepresentation(*model, canvas, context, &error));
    ASSERT_EQ(model->layers().size(), 2u);
    EXPECT_EQ(model->layers()[0]->graphicCount(), 2); // the misplaced ones
    EXPECT_EQ(model->layers()[1]->graphicCount(), 1);
    EXPECT_EQ(model->horizontalPages(), VTModel::maximumPagesPerSide);
    EXPECT_EQ(model->verticalPages(), 1);
    EXPECT_EQ(model->canvasSizingMode(), VTCanvasSizingMode::Fixed);
    EXPECT_GT(model->canvasSize().width(), 0);
    EXPECT_EQ(model->activeLayer(), model->layers()[0].get());
    // Three graphics claimed ID 7: one keeps it, the others get fresh ones.
    std::set<int> ids;
    for (const GraphicPtr &g : model->allGraphics())
        ids.insert(g->uniqueID());
    // A set drops duplicates, so three entries for three graphics mean that no two share an ID.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(ids.count(7));
    // A lower bound, which leaves room for a reader that warns about more of the repairs.
    EXPECT_GE(context.warnings().size(), 3);

    // A canvas without layers still gets one, and its graphics land on it.
    auto bare = std::make_shared<VTModel>();
    bare->setPortfolio(&portfolio);
    PropertyListImportContext bareContext;
    // The list has nothing but a graphic, and that graphic names no layer.
    ASSERT_TRUE(ModelCoding::loadPropertyListRepresentation(
        *bare, PlistDictionary {{QStringLiteral("GraphicsList"), PlistArray {Plist(testGraphic({}))}}}, bareContext,
        &error));
    ASSERT_EQ(bare->layers().size(), 1u);
    EXPECT_EQ(bare->graphicCount(), 1);
}

TEST(GeometryCodingTest, StringsReadBackExactlyAndRejectJunk)
{
    // Two of these are written with exponents, -2.5e-07 and 1e+12, so the reader has to accept
    // what the writer makes.
    const QRectF rect(0.1, -2.5e-7, 1e12, 3);
    EXPECT_EQ(GeometryCoding::rectFromString(GeometryCoding::stringFromRect(rect)), rect);
    // Negative zero is written as plain 0, so two rectangles that compare equal do not give
    // different text.
    EXPECT_EQ(GeometryCoding::stringFromRect(QRectF(-0.0, 1, 2, 3)), QStringLiteral("{{0, 1}, {2, 3}}"));
    EXPECT_EQ(GeometryCoding::sizeFromString(QStringLiteral("{576, 733}")), QSizeF(576, 733));
    EXPECT_EQ(GeometryCoding::pointFromString(QStringLiteral(" { 1 ,2 } ")), QPointF(1, 2));
    // The reader accepts more than the writer produces: a leading plus, a point with digits on one
    // side only, and an exponent with either letter. So +3.25e+1 reads as 32.5.
    const std::pair<const char *, QPointF> forms[] = {
        {"{+1, -2}", QPointF(1, -2)}, {"{.5, 5.}", QPointF(0.5, 5)}, {"{1e3, 2E-2}", QPointF(1000, 0.02)},
        {"{-0, +3.25e+1}", QPointF(0, 32.5)},
    };
    for (const auto &[text, point] : forms) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GeometryCoding::pointFromString(QString::fromLatin1(text)), point);
    }
    // Braces that do not match, a wrong count, doubled or stray signs, and exponents lacking
    // digits or a number before them are all refused. So are nan and 1e400, which is beyond the
    // range of a double.
    for (const char *junk : {"", "{1, 2", "{1, 2}}", "{1, 2, 3}", "{a, b}", "{1e400, 2}", "{nan, 1}", "{1--2, 3}",
                             "{+-1, 2}", "{++1, 2}", "{+, 2}", "{1e, 2}", "{1.5e+, 2}", "{1-2, 3}", "{e5, 1}"}) {
        SCOPED_TRACE(junk);
        EXPECT_FALSE(GeometryCoding::pointFromString(QString::fromLatin1(junk)));
    }
    // Digits of other scripts are not numbers here.
    EXPECT_FALSE(GeometryCoding::pointFromString(QStringLiteral("{\u0661, 2}")));
    EXPECT_FALSE(GeometryCoding::pointFromString(QStringLiteral("{\uFF11, 2}")));
    // A reader that went one level down for each brace would be ten thousand deep here; a plain
    // refusal is expected.
    EXPECT_FALSE(GeometryCoding::rectFromString(QString(10000, QLatin1Char('{'))));
}

// Stored files must not change with how the numbers are made: every number is written as
// QString::number's shortest form wrote it, exponents and large values included.
TEST(GeometryCodingTest, NumbersAreWrittenInTheirShortestForm)
{
    // The shorter of the plain and the exponent form is used: 100000 has six characters and 1e+05
    // five, so the exponent wins, while 120000 beats 1.2e+05. On a tie the plain form stays, as
    // with 0.001 against 1e-03.
    const std::pair<double, const char *> table[] = {
        {0, "0"},           {-0.0, "0"},       {1, "1"},         {-2.5, "-2.5"},     {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},       {100, "100"},     {120000, "120000"}, {1e5, "1e+05"},
        {0.001, "0.001"},   {0.0001, "1e-04"}, {0.00012, "0.00012"}, {1e-7, "1e-07"},
        {123456789.125, "123456789.125"},      {1e15, "1e+15"},  {-1e21, "-1e+21"},  {5e-324, "5e-324"},
    };
    for (const auto &[value, text] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GeometryCoding::stringFromNumber(value), QLatin1String(text));
    }
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(54);
    for (int i = 0; i < 20000; ++i) {
        quint64 bits = random();
        double value = 0;
        // Copying the bytes turns the random bits into a double as they stand, so very small and
        // very large values turn up as well.
        std::memcpy(&value, &bits, sizeof value);
        // Three kinds of number: any bit pattern; a whole number below a million scaled by a power
        // of two from -40 to 20; and a multiple of 1/64 between -15625 and 15625.
        const double candidates[] = {value, std::ldexp(double(bits % 1000000), int(bits % 61) - 40),
                                     std::round(double(qint64(bits % 2000001) - 1000000)) / 64};
        for (const double number : candidates) {
            // Random bits can also spell an infinity or a NaN, which are not numbers that this
            // form has to cover.
            if (!std::isfinite(number))
                continue;
            SCOPED_TRACE(number);
            // Asserts, so the first mismatch ends the test instead of reporting up to 60000 of
            // them.
            ASSERT_EQ(GeometryCoding::stringFromNumber(number),
                      QString::number(number, 'g', QLocale::FloatingPointShortest));
        }
    }
    // Rectangles, points and sizes must use the same number form: 1e-5 appears as 1e-05 here, and
    // -0.0 as 0 in the point below.
    EXPECT_EQ(GeometryCoding::stringFromRect(QRectF(1.5, -2, 1e-5, 300)), QStringLiteral("{{1.5, -2}, {1e-05, 300}}"));
    EXPECT_EQ(GeometryCoding::stringFromPoint(QPointF(-0.0, 7)), QStringLiteral("{0, 7}"));
    EXPECT_EQ(GeometryCoding::stringFromSize(QSizeF(2e20, 4)), QStringLiteral("{2e+20, 4}"));
}

} // namespace
