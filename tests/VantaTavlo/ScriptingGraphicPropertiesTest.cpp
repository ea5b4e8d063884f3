// What scripts read and change of graphics beyond their geometry: double strokes and layout
// ranks, text spacing and scale, blends, gradient centres and images, labels on lines, the
// points of lines and outlines and the magnets lines end on (at the graphic's edge for 1). Each change is one undo step
// that gives back exactly the canvas as it was saved before. Texts and notes are styled text.
#include "support/AppTestSupport.h"
#include "support/ScriptDocumentsHost.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptCopyText.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Scripting/ScriptHost.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

/// Shapes "s" (two lines of text) and "t", a line "l" glued from s to t, a free line "f" of three
/// points and a shape "b" with a free outline of nine points.
const char *const Graphics = R"(
    var c = document.canvases[0];
    var s = app.make("shape", {at: c, properties: {name: "s", text: "Hello\nWorld", origin: [10, 10], size: [120, 60]}});
    var t = app.make("shape", {at: c, properties: {name: "t", origin: [300, 10], magnets: [[0, 1], [1, 0]]}});
    var l = s.connect(t);
    l.name = "l";
    app.make("line", {at: c, properties: {name: "f", points: [[0, 200], [100, 200], [100, 300]]}});
    app.make("shape", {at: c, properties: {name: "b", pointList: [[400, 200], [420, 200], [500, 200], [500, 220], [500, 300],
                                                                    [500, 300], [400, 300], [400, 280], [400, 200]]}});
)";

/// Names every graphic of the canvas (and the labels of "l") for the scripts below.
const char *const Names = R"(
    var c = document.canvases[0];
    var s = c.graphics.byName("s"), t = c.graphics.byName("t"), l = c.graphics.byName("l");
    var f = c.graphics.byName("f"), b = c.graphics.byName("b");
)";

class ScriptingGraphicPropertiesTest : public ::testing::Test
{
protected:
    ScriptingGraphicPropertiesTest() : host(documents) {}

    void SetUp() override
    {
        document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
        documents.addDocument(document);
        const ScriptResult made = run(QString::fromUtf8(Graphics));
        ASSERT_TRUE(made.ok) << made.errorText().toStdString();
    }

    ScriptResult run(const QString &source)
    {
        ScriptEngine engine(host, document);
        return engine.run(QString::fromUtf8(Names) + source);
    }

    /// The canvas as it is saved.
    PlistDictionary saved() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*document->portfolio()->models().front(), context);
    }

    /// A small picture's data as a script writes it: hexadecimal bytes, four to a group, in brackets.
    static QString pictureDataText()
    {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QString text = QStringLiteral("<");
        const QByteArray hex = data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 8)
            text += (i ? QStringLiteral(" ") : QString()) + QString::fromLatin1(hex.mid(i, 8));
        return text + QStringLiteral(">");
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    ScriptDocumentsHost host;
    std::shared_ptr<VTTavloDocument> document;
};

TEST_F(ScriptingGraphicPropertiesTest, EachChangeReadsBackAndIsOneUndoStepRestoringTheSavedCanvas)
{
    struct Case
    {
        const char *setup;  // run first, and saved as the state to come back to
        const char *change; // one change
        const char *read;   // what the change shows
        const char *expected;
    };
    const QString picture = ScriptCopyText::literal(pictureDataText());
    const Case cases[] = {
        {"", "s.userDataItems = [{name: 'b', value: '2'}, {name: 'a', value: '1'}, {name: 'c'}]", "s.userDataItems",
         "[{\"name\":\"a\",\"value\":\"1\"},{\"name\":\"b\",\"value\":\"2\"}]"},
        {"s.userData = {a: '1', b: '2'}", "s.addUserDataItems([{name: 'a'}, {name: 'c', value: '3'}])", "s.userDataItems",
         "[{\"name\":\"b\",\"value\":\"2\"},{\"name\":\"c\",\"value\":\"3\"}]"},
        {"s.userData = {a: '1', b: '2'}", "s.removeUserDataItem('a')", "s.userDataItems.length", "1"},
        {"", "s.doubleStroke = true", "[s.doubleStroke, s.stroke]", "[true,true]"},
        {"s.doubleStroke = true", "s.doubleStroke = false", "s.doubleStroke", "false"},
        {"", "s.rankGroup = 2", "[s.rankGroup, t.rankGroup]", "[2,null]"},
        {"t.rankGroup = 0", "s.rankGroup = 0", "[s.rankGroup, t.rankGroup]", "[0,0]"},
        {"s.rankGroup = 1", "s.rankGroup = -2", "s.rankGroup", "-2"},
        {"s.rankGroup = -1", "s.rankGroup = null", "s.rankGroup", "null"},
        {"", "s.characterSpacing = 2.5", "[s.characterSpacing, s.text]", "[2.5,\"Hello\\nWorld\"]"},
        {"s.characterSpacing = 3", "s.characterSpacing = null", "s.characterSpacing", "null"},
        {"", "s.lineSpacing = 4", "s.lineSpacing", "4"},
        {"", "s.textScaleSize = [0.5, 0.25]", "s.textScaleSize", "[0.5,0.25]"},
        {"", "s.textScalePosition = [0.25, 0.125]", "s.textScalePosition", "[0.25,0.125]"},
        {"", "s.gradientCenter = [0.5, -0.5]", "s.gradientCenter", "[0.5,-0.5]"},
        {"s.fillColor = [0, 0, 1]", "s.blendColor = [1, 0, 0]", "[s.fillType, s.blendColor, s.blendMiddleFraction]",
         "[\"gradient\",[1,0,0],0.5]"},
        {"s.blendColor = 'red'", "s.blendMiddleFraction = 0.25", "[s.blendColor, s.blendMiddleFraction]", "[[1,0,0],0.25]"},
        {"s.blendColor = 'red'", "s.blendColor = null", "[s.blendColor, s.blendMiddleFraction]", "[null,0]"},
        {"", "s.imageFill = PICTURE", "[s.imageFill === PICTURE, s.imageSizing, s.tiledImage]", "[true,\"manual\",false]"},
        {"s.imageFill = PICTURE", "s.imageFill = null", "s.imageFill", "null"},
        {"s.imageFill = PICTURE", "s.tiledImage = true", "[s.imageSizing, s.tiledImage]", "[\"tiled\",true]"},
        {"s.imageFill = PICTURE; s.tiledImage = true", "s.tiledImage = false", "s.imageSizing", "\"stretched\""},
        {"s.imageFill = PICTURE", "s.imageScale = 2", "s.imageScale", "2"},
        {"s.imageFill = PICTURE", "s.imageOffset = [0.5, 0.5]", "s.imageOffset", "[0.5,0.5]"},
        {"", "app.make('label', {at: l, properties: {text: 'on the line'}})",
         "[l.labels.length, l.labels[0].text, l.labels[0].fill, l.labels[0].stroke, l.labels[0].labelConnection.name, c.graphics.length]",
         "[1,\"on the line\",false,false,\"l\",5]"},
        {"", "b.labelConnection = l", "[l.labels[0].name, b.labelConnection.name, c.graphics.length]", "[\"b\",\"l\",4]"},
        {"app.make('label', {at: l})", "l.labels[0].labelPosition = 0.25", "l.labels[0].labelPosition", "0.25"},
        {"app.make('label', {at: l})", "l.labels[0].labelOffset = -8", "l.labels[0].labelOffset", "-8"},
        {"app.make('label', {at: l})", "l.labels[0].labelRotationType = 'VTX2'", "l.labels[0].labelRotationType", "\"parallel\""},
        {"", "l.addLabel(b)", "[l.labels[0].name, c.graphics.length]", "[\"b\",4]"},
        {"app.make('label', {at: l})", "l.replaceLabel(0, b)", "[l.labels.length, l.labels[0].name]", "[1,\"b\"]"},
        {"app.make('label', {at: l})", "l.removeLabel(0)", "l.labels.length", "0"},
        {"", "l.headMagnet = 2", "[l.headMagnet, l.tailMagnet, l.points[l.points.length - 1], t.magnets]", "[2,0,[400,60],[[0,1],[1,0]]]"},
        {"", "f.controlPointList = [[0, 0], [10, 0], [20, 10], [30, 30]]", "[f.lineType, f.controlPointList, f.points.length]",
         "[\"bezier\",[[0,0],[10,0],[20,10],[30,30]],4]"},
        {"", "f.setPoint(1, [50, 60])", "f.points", "[[0,200],[50,60],[100,300]]"},
        {"", "f.insertPoint(1, [-1, -1])", "f.points", "[[0,200],[50,200],[100,200],[100,300]]"},
        {"", "f.insertPoint(3, [120, 320])", "f.points.length", "4"},
        {"", "f.removePoint(1)", "f.points", "[[0,200],[100,300]]"},
        {"", "b.setPoint(3, [520, 230])", "[b.pointList.length, b.pointList[3].map(Math.round), b.pointList[4]]",
         "[9,[520,230],[500,300]]"},
        // The first point is also where the outline closes; any other point moves alone.
        {"", "b.setPoint(0, [410, 210])", "[b.points.length, b.points[0].map(Math.round), b.points[1], b.points[8]]",
         "[9,[410,210],[420,200],[400,200]]"},
        {"", "b.setPoint(8, [390, 190])", "[b.points[8].map(Math.round), b.points[0], b.pointList[7]]", "[[390,190],[400,200],[400,280]]"},
        // A wedge runs clockwise from its start to its end; setting one keeps the other.
        {"", "s.startAngle = 30", "[s.shapeName, s.startAngle, s.endAngle, s.origin, s.size]",
         "[\"AdjustableWedge\",30,270,[10,10],[120,60]]"},
        {"s.endAngle = 60", "s.startAngle = 300", "[s.startAngle, s.endAngle]", "[300,60]"},
        {"s.startAngle = -45", "s.endAngle = 45", "[s.startAngle, s.endAngle]", "[-45,45]"},
        {"s.startAngle = 90", "s.endAngle = 90", "[s.startAngle, s.endAngle]", "[90,90]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        if (&c != cases) {
            documents.closeDocument(document);
            SetUp();
        }
        auto expand = [&](const char *text) { return QString::fromUtf8(text).replace(QStringLiteral("PICTURE"), picture); };
        const ScriptResult setup = run(expand(c.setup));
        ASSERT_TRUE(setup.ok) << setup.errorText().toStdString();
        const PlistDictionary before = saved();
        const ScriptResult changed = run(expand(c.change) + QStringLiteral(";\n") + expand(c.read));
        ASSERT_TRUE(changed.ok) << changed.errorText().toStdString();
        EXPECT_EQ(changed.json.toStdString(), c.expected);
        EXPECT_NE(saved(), before) << "the change shows in the saved canvas";
        const ScriptResult undone = run(QStringLiteral("document.undo()"));
        ASSERT_TRUE(undone.ok) << undone.errorText().toStdString();
        EXPECT_EQ(saved(), before) << "one undo gives the canvas back";
        const ScriptResult redone = run(QStringLiteral("document.redo();\n") + expand(c.read));
        ASSERT_TRUE(redone.ok) << redone.errorText().toStdString();
        EXPECT_EQ(redone.json.toStdString(), c.expected) << "redo makes it again";
    }
}

TEST_F(ScriptingGraphicPropertiesTest, GluedEndsAndWrongKindsChangeNothingOrFailWithTheirNumbers)
{
    const PlistDictionary before = saved();
    const ScriptResult unchanged = run(QStringLiteral(R"(
        var points = JSON.stringify(l.points);
        l.setPoint(0, [5, 5]);
        l.setPoint(l.points.length - 1, [5, 5]);
        l.removePoint(0);
        l.removePoint(l.points.length - 1);
        f.insertPoint(0, [-1, -1]);
        f.setPoint(1, [-1, 4]);
        t.rankGroup = -7;
        s.labelConnection = t;
        s.removeUserDataItem("none");
        b.setPoint(2, [-1, -1]);
        [JSON.stringify(l.points) === points, f.points.length, f.controlPointList, s.blendColor, s.blendMiddleFraction,
         s.labelOffset, s.imageFill, s.imageScale, t.rankGroup, s.userDataItems, s.points, b.points[2]])"));
    ASSERT_TRUE(unchanged.ok) << unchanged.errorText().toStdString();
    EXPECT_EQ(unchanged.json, QStringLiteral("[true,3,null,null,0,null,null,1,null,null,null,[500,200]]"));
    EXPECT_EQ(saved(), before);

    struct Case
    {
        const char *script;
        int number;
    };
    const Case failures[] = {
        {"s.userDataItems = [{value: 'x'}]", 5},
        {"s.userDataItems = [{name: 3, value: 'x'}]", 6},
        {"s.addUserDataItems([{name: 'a', value: '1'}, {name: 'b', value: 4}])", 6},
        {"s.userDataItems = 5", -10001},
        {"b.insertPoint(0, [1, 1])", -10024},
        {"b.removePoint(0)", -10024},
        {"s.setPoint(0, [1, 1])", 4},
        {"l.addLabel(f)", -10024},
        {"l.addLabel(7)", -10024},
        {"f.controlPointList = [[0, 0], [1, 1], [2, 2], [3, 3], [4, 4], [5, 5]]", -10024},
        {"f.controlPointList = 3", -10001},
        {"f.setPoint(3, [1, 1])", -1728},
        {"l.removeLabel(0)", -1728},
        {"s.imageFill = '/no/such/picture.png'", 6},
        {"s.imageFill = '<0102 zz>'", 6},
        {"s.textScaleSize = [0, 1]", 6},
        {"s.blendMiddleFraction = 2", 6},
        {"s.rankGroup = 1.5", 6},
        {"app.make('label', {at: s})", 6},
    };
    for (const Case &c : failures) {
        const ScriptResult failed = run(QString::fromUtf8(c.script));
        EXPECT_FALSE(failed.ok) << c.script;
        EXPECT_EQ(failed.number, c.number) << c.script << ": " << failed.message.toStdString();
    }
    EXPECT_EQ(saved(), before) << "nothing failed half way";
}

// The kind of fill is none while the fill is not drawn; setting a kind draws it, none stops it.
TEST_F(ScriptingGraphicPropertiesTest, TheFillTypeSaysWhetherTheFillIsDrawn)
{
    const ScriptResult result = run(QStringLiteral(R"(
        var seen = [];
        s.fill = false; seen.push(s.fillType);
        s.fillType = "linear gradient"; seen.push([s.fill, s.fillType]);
        s.fillType = "none"; seen.push([s.fill, s.fillType]);
        s.fill = true; seen.push(s.fillType);
        seen.push(app.make("label", {at: l}).fillType);
        seen)"));
    ASSERT_TRUE(result.ok) << result.errorText().toStdString();
    EXPECT_EQ(result.json.toStdString(),
              R"(["none",[true,"linear gradient"],[false,"none"],"linear gradient","none"])")
        << "drawn again, the fill keeps its kind";
}

// A point property set to no value keeps the value it has, as copying a missing value does.
TEST_F(ScriptingGraphicPropertiesTest, APointSetToNoValueChangesNothing)
{
    const ScriptResult result = run(QStringLiteral(R"(
        s.shadow = true;
        s.gradientColor = [1, 0, 0];
        var keys = ["origin", "size", "centerPoint", "shadowVector", "textScalePosition", "textScaleSize", "gradientCenter"];
        var before = JSON.stringify(keys.map(function (k) { return s[k]; }));
        var failed = [];
        keys.forEach(function (k) { try { s[k] = null; s[k] = undefined; } catch (e) { failed.push(k + " " + e.number); } });
        [failed, JSON.stringify(keys.map(function (k) { return s[k]; })) === before])"));
    ASSERT_TRUE(result.ok) << result.errorText().toStdString();
    EXPECT_EQ(result.json, QStringLiteral("[[],true]"));
}

TEST_F(ScriptingGraphicPropertiesTest, RankGroupsPastTheLastAreAppendedEmpty)
{
    const ScriptResult ranked = run(QStringLiteral("t.rankGroup = 0; f.rankGroup = 1; s.rankGroup = 5; [t.rankGroup, f.rankGroup, s.rankGroup]"));
    ASSERT_TRUE(ranked.ok) << ranked.errorText().toStdString();
    EXPECT_EQ(ranked.json, QStringLiteral("[0,1,5]"));
    const auto info = document->portfolio()->models().front()->layoutInfo();
    ASSERT_TRUE(info);
    ASSERT_EQ(info->rankGroups().size(), 6u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_TRUE(info->rankGroups()[i].uniqueIDs.empty()) << i;
    EXPECT_EQ(info->rankGroups()[5].uniqueIDs.size(), 1u);
    // The next change of a rank drops the empty groups, as every change of ranks does.
    const ScriptResult next = run(QStringLiteral("b.rankGroup = 1; [t.rankGroup, f.rankGroup, s.rankGroup, b.rankGroup]"));
    ASSERT_TRUE(next.ok) << next.errorText().toStdString();
    EXPECT_EQ(next.json, QStringLiteral("[0,1,2,1]"));
}

TEST_F(ScriptingGraphicPropertiesTest, TextGivenToAGraphicWithoutTextIsInItsTextStyleAsTypingWouldBe)
{
    const ScriptResult labelled = run(QStringLiteral("app.make('label', {at: l}); l.labels[0].text"));
    ASSERT_TRUE(labelled.ok) << labelled.errorText().toStdString();
    EXPECT_EQ(labelled.json, QStringLiteral("\"Line Label\""));
    const GraphicList &graphics = document->portfolio()->models().front()->graphics();
    auto named = [&](const char *name) {
        const auto found = std::find_if(graphics.begin(), graphics.end(),
                                        [&](const GraphicPtr &g) { return g->graphicName() == QLatin1String(name); });
        return found == graphics.end() ? nullptr : *found;
    };
    const auto line = std::dynamic_pointer_cast<LineGraphic>(named("l"));
    ASSERT_TRUE(line && !line->labels().empty() && named("s"));
    for (const GraphicPtr &graphic : {named("s"), line->labels().front()}) {
        const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get());
        ASSERT_TRUE(solid && !solid->textContents().isEmpty());
        EXPECT_EQ(solid->textContents().attributesAt(0), solid->textStyle()->textAttributes()) << graphic->graphicName().toStdString();
    }
}

TEST_F(ScriptingGraphicPropertiesTest, AnImageFileIsTakenIntoTheDocument)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = sandbox.path(QStringLiteral("picture.jpg"));
    ASSERT_TRUE(picture.save(file, "PNG")) << "a name that says otherwise than the bytes";
    const ScriptResult shown = run(QStringLiteral("s.imageFill = %1; [s.imageFill.charAt(0), s.imageSizing, document.canvases[0].graphics.length]")
                                       .arg(ScriptCopyText::literal(file)));
    ASSERT_TRUE(shown.ok) << shown.errorText().toStdString();
    EXPECT_EQ(shown.json, QStringLiteral("[\"<\",\"manual\",5]"));
    ASSERT_EQ(document->portfolio()->imageReferences().size(), 1u);
    EXPECT_EQ(document->portfolio()->imageReferences().front()->originalExtension(), QStringLiteral("png"));
    EXPECT_EQ(document->portfolio()->imageReferences().front()->originalSize(), QSize(3, 2));
}

/// Shape "r" with a text of three runs ("Big " 24 pt red, "plain" in its style, " mono" in
/// Courier) and a note; shape "o" with a plain text; shape "n" without text or notes.
const char *const RichGraphics = R"(
    app.make("shape", {at: c, properties: {name: "r", origin: [10, 300], size: [200, 60], notes: "note",
        text: [{text: "Big ", size: 24, color: "red"}, "plain", {text: " mono", font: "Courier"}]}});
    app.make("shape", {at: c, properties: {name: "o", text: "Other", origin: [300, 300]}});
    app.make("shape", {at: c, properties: {name: "n", origin: [300, 400]}});
)";

const char *const RichNames = R"(
    var r = c.graphics.byName("r"), o = c.graphics.byName("o"), n = c.graphics.byName("n");
)";

/// A graphic's text and notes as styled text in scripts: read as their characters (compared,
/// joined and printed like strings) with their runs of font, size and colour; written from a
/// text, another styled text or a list of runs.
class ScriptingRichTextTest : public ScriptingGraphicPropertiesTest
{
protected:
    void SetUp() override
    {
        ScriptingGraphicPropertiesTest::SetUp();
        const ScriptResult made = ScriptingGraphicPropertiesTest::run(QString::fromUtf8(RichGraphics));
        ASSERT_TRUE(made.ok) << made.errorText().toStdString();
    }

    ScriptResult run(const QString &source)
    {
        return ScriptingGraphicPropertiesTest::run(QString::fromUtf8(RichNames) + source);
    }

    const SolidGraphic &shape(const QString &name) const
    {
        for (const GraphicPtr &graphic : document->portfolio()->models().front()->graphics())
            if (graphic->graphicName() == name)
                return static_cast<const SolidGraphic &>(*graphic);
        throw std::runtime_error("no such shape");
    }
};

TEST_F(ScriptingRichTextTest, TextReadsAsItsCharactersAndAsRunsOfFontSizeAndColor)
{
    const ScriptResult read = run(QStringLiteral(R"(
        var runs = r.text.runs;
        [r.text == "Big plain mono", r.text + "!", String(r.text), r.text.length, JSON.stringify(r.text),
         runs.length, runs[0].text, runs[0].size, runs[0].color, runs[1].text, runs[1].font, runs[2].text, runs[2].font, runs[2].size,
         r.text.size, r.text.class, runs[0].class, r.notes == "note", n.text.length, n.notes])"));
    ASSERT_TRUE(read.ok) << read.errorText().toStdString();
    EXPECT_EQ(read.json.toStdString(),
              "[true,\"Big plain mono!\",\"Big plain mono\",14,\"\\\"Big plain mono\\\"\",3,\"Big \",24,[1,0,0],"
              "\"plain\",\"HelveticaNeue\",\" mono\",\"Courier\",16,24,\"RichText\",\"TextRun\",true,0,null]")
        << "a graphic without notes reads none, an empty text all the same is a text";

    // A result shows the text itself, as scripts before styled text saw it.
    const ScriptResult result = run(QStringLiteral("[r.text, r.text.runs[2], o.notes]"));
    ASSERT_TRUE(result.ok) << result.errorText().toStdString();
    EXPECT_EQ(result.json, QStringLiteral("[\"Big plain mono\",\" mono\",null]"));

    const AttributedString &text = shape(QStringLiteral("r")).textContents();
    ASSERT_EQ(text.characterRuns().size(), 3);
    EXPECT_EQ(text.characterRuns()[2].value.fontFamily, QStringLiteral("Courier"));
    EXPECT_TRUE(text.characterRuns()[2].value.fontName.isEmpty());
    EXPECT_EQ(text.characterRuns()[0].value.foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(text.paragraphAttributesAt(0), shape(QStringLiteral("r")).textStyle()->textAttributes().paragraph)
        << "runs start in the graphic's text style";
}

TEST_F(ScriptingRichTextTest, EachChangeIsOneNamedUndoStepRestoringTheSavedCanvas)
{
    struct Case
    {
        const char *change;
        const char *read;
        const char *expected;
        const char *undoName;
    };
    const Case cases[] = {
        // a plain text keeps the style of the first run
        {"r.text = 'Plain'", "[r.text.runs.length, r.text.size, r.text.color]", "[1,24,[1,0,0]]", "Typing"},
        {"r.text = [{text: 'A', size: 9}, {text: 'B', color: [0, 0, 1]}]",
         "r.text.runs.map(function (r) { return [r.text, r.size, r.color]; })", "[[\"A\",9,[1,0,0]],[\"B\",24,[0,0,1]]]",
         "Typing"},
        {"o.text = r.text", "[o.text.runs.length, o.text.runs[0].size, String(o.text)]", "[3,24,\"Big plain mono\"]", "Typing"},
        {"n.text = r.text.runs[2]", "[String(n.text), n.text.font]", "[\" mono\",\"Courier\"]", "Typing"},
        {"r.text.runs[1].size = 30", "r.text.runs.map(function (r) { return r.size; })", "[24,30,16]", "Typing"},
        {"r.text.runs[0].text = 'Small '", "[String(r.text), r.text.runs[0].size]", "[\"Small plain mono\",24]", "Typing"},
        {"r.text.runs[2].font = 'Times'", "r.text.runs[2].font", "\"Times\"", "Typing"},
        {"r.text.color = 'blue'", "r.text.runs.map(function (r) { return r.color; })", "[[0,0,1],[0,0,1],[0,0,1]]", "Typing"},
        {"r.text.runs = ['x', {text: 'y', size: 5}]", "[String(r.text), r.text.runs[1].size]", "[\"xy\",5]", "Typing"},
        {"r.notes = [{text: 'n1', font: 'Courier'}, {text: 'n2', size: 20}]", "r.notes.runs.map(function (r) { return [r.font, r.size]; })",
         "[[\"Courier\",12],[\"\",20]]", "Change Notes"},
        {"r.notes.runs[0].color = [0, 1, 0]", "r.notes.color", "[0,1,0]", "Change Notes"},
        {"n.notes = o.text", "[String(n.notes), n.notes.size]", "[\"Other\",16]", "Change Notes"},
        // where a plain text is wanted, a styled one gives its characters
        {"o.name = r.text.runs[0] + r.notes", "o.name", "\"Big note\"", "Change Name"},
        {"o.name = r.text", "o.name", "\"Big plain mono\"", "Change Name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        const PlistDictionary before = saved();
        const ScriptResult changed = run(QString::fromUtf8(c.change) + QStringLiteral(";\n") + QString::fromUtf8(c.read));
        ASSERT_TRUE(changed.ok) << changed.errorText().toStdString();
        EXPECT_EQ(changed.json.toStdString(), c.expected);
        EXPECT_NE(saved(), before);
        EXPECT_EQ(document->undoManager()->undoActionName().toStdString(), c.undoName);
        const ScriptResult undone = run(QStringLiteral("document.undo()"));
        ASSERT_TRUE(undone.ok) << undone.errorText().toStdString();
        EXPECT_EQ(saved(), before) << "one undo gives the canvas back";
        const ScriptResult redone = run(QStringLiteral("document.redo();\n") + QString::fromUtf8(c.read));
        ASSERT_TRUE(redone.ok) << redone.errorText().toStdString();
        EXPECT_EQ(redone.json.toStdString(), c.expected) << "redo makes it again";
        ASSERT_TRUE(run(QStringLiteral("document.undo()")).ok);
    }
}

TEST_F(ScriptingRichTextTest, WrongValuesFailWithTheirNumbersAndChangeNothing)
{
    struct Case
    {
        const char *script;
        int number;
    };
    const Case failures[] = {
        {"r.text = 5", 6},
        {"r.text = [3]", 6},
        {"r.text = [{text: 'a', size: -1}]", 6},
        {"r.text = [{text: 'a', size: 'big'}]", 6},
        {"r.text = [{text: 'a', color: 'no such colour'}]", 6},
        {"r.text = ['fine', {text: 7}]", 6},
        {"r.notes = c", 6},
        {"r.text.runs[0].size = 0", 6},
        {"r.text.runs[0].color = [1, 2]", 6},
        {"r.text.font = 4", 6},
        {"r.text.length = 3", 4},
        {"var gone = r.text.runs[2]; r.text = 'one run'; gone.size", -1728},
    };
    const PlistDictionary before = saved();
    for (const Case &c : failures) {
        const ScriptResult failed = run(QString::fromUtf8(c.script));
        EXPECT_FALSE(failed.ok) << c.script;
        EXPECT_EQ(failed.number, c.number) << c.script << ": " << failed.message.toStdString();
        if (QByteArray(c.script).startsWith("var gone")) {
            ASSERT_TRUE(run(QStringLiteral("document.undo()")).ok);
        }
        EXPECT_EQ(saved(), before) << c.script;
    }
}

} // namespace
