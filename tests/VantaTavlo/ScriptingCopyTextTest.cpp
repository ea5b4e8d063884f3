// Edit > Copy As > JavaScript: the copied text makes the same graphics again when it runs,
// whatever their names and texts hold; and the window members scripts reach through a
// document window (selection, zoom, setViewForCanvas, select).
#include "support/ScriptWindowFixture.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Scripting/ScriptCopyText.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Scripting/ScriptHost.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Round-trips graphics through script text. A script builds graphics in a document shown in a
// window, the copy command writes JavaScript for the window's selection to the clipboard, and that
// text runs in a second document with one canvas. A single describing script then runs in both
// documents, and its two JSON results must match. The source needs its window before the copy,
// because the command works from the selection there. The tests of window members and of closing
// windows skip the copy and check what scripts do to open windows.
class ScriptingCopyTextTest : public ScriptWindowFixture
{
protected:
    /// Selects `graphics` in the window and copies them as Edit > Copy As > JavaScript does.
    QString copyAsJavaScript(TavloWindowController *controller, const GraphicList &graphics)
    {
        // The command is performed through the router and is given no graphics, so the selection
        // has to be in place first.
        controller->tavloView()->selection()->clearAndSelectGraphics(graphics);
        // Emptied so that text from an earlier copy can't pass for this one: a command that writes
        // nothing leaves an empty string, which callers can test for.
        QGuiApplication::clipboard()->clear();
        // An EXPECT, since gtest's ASSERT macros return without a value and can't be used in a
        // function that answers a QString. After a failure the test goes on with whatever text the
        // clipboard holds.
        EXPECT_TRUE(router.perform(EditingCommandIds::CopyAsJavaScript));
        return QGuiApplication::clipboard()->text();
    }

    /// A new document of one canvas, where copied text runs.
    std::shared_ptr<VTTavloDocument> newPasteDocument()
    {
        // The document is registered with the controller but gets no window here, as running a
        // script needs only the document. With a single canvas, the graphics on the front model
        // are the ones the pasted text made.
        auto copy = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
        documents.addDocument(copy);
        return copy;
    }

};

TEST_F(ScriptingCopyTextTest, CopiedTextWithHostileNamesMakesEqualGraphicsAndInjectsNothing)
{
    // Written unescaped between double quotes, this name would end its string at the first quote,
    // run an app.make of its own, and open a new string so that the rest still parses. The line
    // separator, backslash, single quote and closing tag add characters that need care inside a
    // script literal.
    const QString hostile = QStringLiteral("\"); app.make(\"shape\", {at: canvas}); (\"") + QChar(0x2028) +
                            QStringLiteral("\\'</script>");
    std::shared_ptr<VTTavloDocument> source;
    TavloWindowController *controller = showMaking(source, QStringLiteral(R"(
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {name: args_name, text: "line one\nline two \u2029 end",
                                                         origin: [20, 30], size: [90, 50], fillColor: [0.25, 0.5, 1]}});
        var b = app.make("shape", {at: c, properties: {name: "B", origin: [300, 30], notes: "it's \\ \"quoted\""}});
        var l = a.connect(b);
        l.name = "link";
        app.make("shape", {at: c, properties: {name: "star", origin: [20, 200], starPoints: 6, innerRadius: 0.6}});
        app.make("shape", {at: c, properties: {name: "free", pointList: [[200, 200], [220, 200], [300, 200], [300, 220],
                                                                          [300, 300], [300, 300], [200, 300], [200, 280], [200, 200]]}});
        c.graphics.length)").replace(QStringLiteral("args_name"), ScriptCopyText::literal(hostile)));
    ASSERT_TRUE(controller);
    // The five are a, b, the line connecting them, the star and the free shape. The count is fixed
    // here because the last check expects five again in the copy: a name that escaped its string
    // and ran its app.make would give six.
    ASSERT_EQ(source->portfolio()->models().front()->graphics().size(), 5u);

    const QString text = copyAsJavaScript(controller, source->portfolio()->models().front()->graphics());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QChar(0x2028))) << "line separators are escaped";
    const auto copy = newPasteDocument();
    const ScriptResult pasted = run(copy, text);
    ASSERT_TRUE(pasted.ok) << pasted.errorText().toStdString() << "\n" << text.toStdString();
    // Connected graphics are objects of their own document, so the ends of a line are described by
    // name. The array follows the canvas's order, so a copy with the same graphics in another
    // order would differ too. JSON writes undefined inside an array as null, which lets one list
    // of properties serve shapes and lines alike.
    const QString describe = QStringLiteral(R"(
        JSON.stringify(document.canvases[0].graphics.map(function (g) {
            return [g.class, g.name, g.text, g.origin, g.size, g.fillColor, g.notes,
                    g.source ? g.source.name : null, g.destination ? g.destination.name : null,
                    g.shapeName, g.starPoints, g.innerRadius, g.pointList];
        })))");
    const ScriptResult original = run(source, describe);
    const ScriptResult again = run(copy, describe);
    // Both runs must succeed before their results are compared, so that two runs failing in the
    // same way don't count as a match.
    ASSERT_TRUE(original.ok && again.ok);
    EXPECT_EQ(again.json.toStdString(), original.json.toStdString());
    EXPECT_EQ(copy->portfolio()->models().front()->graphics().size(), 5u) << "nothing injected was made";
}

TEST_F(ScriptingCopyTextTest, ACopiedGroupOrSubgraphKeepsItsMembersMarginsConnectionsAndBackground)
{
    std::shared_ptr<VTTavloDocument> source;
    // Margins, connections and the background's look are set after assembling, as they belong to
    // the subgraph and not to A or B. Only the top and left margins are set. The plain group of D
    // and E gets just allowsConnections, and C stays outside both.
    TavloWindowController *controller = showMaking(source, QStringLiteral(R"(
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {name: "A", origin: [20, 30]}});
        var b = app.make("shape", {at: c, properties: {name: "B", origin: [200, 30]}});
        var s = app.assemble([a, b], {subgraph: true});
        s.topMargin = 30;
        s.leftMargin = 7;
        s.allowsConnections = true;
        s.backgroundGraphic.fillColor = [0.2, 0.8, 0.4];
        s.backgroundGraphic.thickness = 3;
        s.backgroundGraphic.name = "frame";
        app.make("shape", {at: c, properties: {name: "C", origin: [20, 300]}});
        var d = app.make("shape", {at: c, properties: {name: "D", origin: [300, 300]}});
        var e = app.make("shape", {at: c, properties: {name: "E", origin: [400, 300]}});
        app.assemble([d, e]).allowsConnections = true;
        c.graphics.length)"));
    ASSERT_TRUE(controller);

    const QString text = copyAsJavaScript(controller, source->portfolio()->models().front()->graphics());
    ASSERT_FALSE(text.isEmpty());
    const auto copy = newPasteDocument();
    const ScriptResult pasted = run(copy, text);
    ASSERT_TRUE(pasted.ok) << pasted.errorText().toStdString() << "\n" << text.toStdString();
    // bottomMargin is read though the making script never set it, so a copy that disturbs an
    // untouched margin shows up. Member names are sorted, which leaves their order inside the
    // subgraph out of the comparison. The class filter makes sure that the group described is the
    // plain one.
    const QString describe = QStringLiteral(R"(
        var c = document.canvases[0], s = c.graphicAt("subgraphs", 0), bg = s.backgroundGraphic;
        var group = c.groups.filter(function (g) { return g.class == "Group"; })[0];
        JSON.stringify([c.graphics.length, c.shapes.length, s.graphics.length, s.topMargin, s.leftMargin, s.bottomMargin,
                        s.shapes.map(function (g) { return g.name; }).sort(), s.allowsConnections,
                        bg.fillColor, bg.thickness, bg.name, group.allowsConnections, group.graphics.length]))");
    const ScriptResult original = run(source, describe);
    const ScriptResult again = run(copy, describe);
    ASSERT_TRUE(original.ok) << original.errorText().toStdString();
    ASSERT_TRUE(again.ok) << again.errorText().toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(again.json.toStdString(), original.json.toStdString()) << text.toStdString();
}

TEST_F(ScriptingCopyTextTest, CopiedTextCarriesSpacingBlendsImagesRanksLabelsAndCurves)
{
    std::shared_ptr<VTTavloDocument> source;
    // The label is made at the curve and not at the canvas, so it is one of the line's labels and
    // the canvas counts five graphics: a, b, glued, curve and straight. The picture is passed as
    // text, hex digits in angle brackets, and literal() turns it into a quoted JavaScript string
    // before the script runs.
    TavloWindowController *controller = showMaking(source, QStringLiteral(R"(
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {name: "a", text: "spaced\ntext", origin: [20, 30], size: [120, 60],
                                                         characterSpacing: 1.5, lineSpacing: 3, doubleStroke: true,
                                                         fillColor: [0, 0, 1], textScaleSize: [0.5, 0.75]}});
        a.blendColor = [1, 1, 0];
        a.blendMiddleFraction = 0.3;
        a.rankGroup = 1;
        var b = app.make("shape", {at: c, properties: {name: "b", origin: [300, 30], magnets: [[0, -1], [1, 0]],
                                                         imageFill: args_picture, imageSizing: "tiled", imageScale: 0.5}});
        var l = a.connect(b);
        l.name = "glued";
        l.headMagnet = 2;
        var curve = app.make("line", {at: c, properties: {name: "curve",
                                                            controlPointList: [[40, 160], [100, 100], [150, 220], [200, 160]]}});
        var label = app.make("label", {at: curve, properties: {text: "it's \"quoted\""}});
        label.labelPosition = 0.25;
        label.labelRotationType = "parallel";
        // Made straight, then curved: two points, drawn as one straight piece.
        var straight = app.make("line", {at: c, properties: {name: "straight"}});
        straight.lineType = "bezier";
        c.graphics.length)").replace(QStringLiteral("args_picture"), ScriptCopyText::literal(QStringLiteral(
        "<89504e47 0d0a1a0a 0000000d 49484452 00000001 00000001 08020000 00907753 de000000 0c494441 54789c63 f8cfc000 00030101 "
        "00c9fe92 ef000000 0049454e 44ae4260 82>"))));
    ASSERT_TRUE(controller);
    ASSERT_EQ(source->portfolio()->models().front()->graphics().size(), 5u);

    // The label selected along with its line is written once, with its line.
    VTModel *canvas = source->portfolio()->models().front().get();
    // A copy of the list, so labels can be added to it while the loop goes over the canvas's own
    // graphics.
    GraphicList selected = canvas->graphics();
    for (const GraphicPtr &graphic : canvas->graphics())
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get()))
            selected.insert(selected.end(), line->labels().begin(), line->labels().end());
    // Five canvas graphics and the curve's one label. The label can now be reached twice, by
    // itself and through its line. If it were written twice, the extra one would appear in the
    // description of the copy, either among the line's labels or on the canvas.
    ASSERT_EQ(selected.size(), 6u);
    const QString text = copyAsJavaScript(controller, selected);
    const auto copy = newPasteDocument();
    const ScriptResult pasted = run(copy, text);
    ASSERT_TRUE(pasted.ok) << pasted.errorText().toStdString() << "\n" << text.toStdString();
    // props serves both graphics and their labels, so a label's text, position and rotation are
    // compared in the same way as a shape's properties. The label list is nested under its line,
    // which also checks that each label comes back on the right one.
    const QString describe = QStringLiteral(R"(
        function props(g) {
            return [g.class, g.name, g.text, g.characterSpacing, g.lineSpacing, g.doubleStroke, g.fillType, g.blendColor,
                    g.blendMiddleFraction, g.rankGroup, g.textScaleSize, g.imageFill, g.imageSizing, g.imageScale,
                    // a Bézier line as the curves it draws (a straight piece comes back as a curve)
                    g.lineType, g.controlPointList, g.lineType == "bezier" ? null : g.points, g.headMagnet, g.tailMagnet,
                    g.labelPosition, g.labelRotationType, g.labelConnection ? g.labelConnection.name : null];
        }
        JSON.stringify(document.canvases[0].graphics.map(function (g) {
            return [props(g), g.labels ? g.labels.map(props) : null];
        })))");
    const ScriptResult original = run(source, describe);
    const ScriptResult again = run(copy, describe);
    ASSERT_TRUE(original.ok && again.ok) << original.errorText().toStdString() << again.errorText().toStdString();
    EXPECT_EQ(again.json.toStdString(), original.json.toStdString()) << text.toStdString();
    // Guards the comparison above against passing on nothing: if the line type or the label
    // rotation had never taken effect in the source, both descriptions could agree without them.
    EXPECT_TRUE(original.json.contains(QStringLiteral("bezier")) && original.json.contains(QStringLiteral("parallel")));
    // The colon is part of the search: it finds the value inside a properties object, while a
    // later assignment such as labelPosition = 0.25 doesn't match.
    EXPECT_FALSE(text.contains(QStringLiteral("labelPosition: "))) << "label places are set after the labels are made";
    EXPECT_FALSE(text.contains(QStringLiteral("shadowVector"))) << "nothing casts a shadow: no line writes its shadow's look";
}

TEST_F(ScriptingCopyTextTest, WindowMembersReachTheShownCanvasAndItsSelection)
{
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = showMaking(document, {}, 2);
    ASSERT_TRUE(controller);
    // Selecting a and then b with true extends the selection to 2 graphics; selecting b without it
    // replaces the selection, leaving ["b"]. Assigning [elsewhere, a] keeps only a, because
    // elsewhere is on the canvas that isn't shown.
    const ScriptResult result = run(document, QStringLiteral(R"(
        var w = document.windows[0];
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {name: "a"}});
        var b = app.make("shape", {at: c, properties: {name: "b", origin: [200, 0]}});
        var view = w.selection.view;
        view.select([a]);
        view.select([b], true);
        var extended = w.selection.graphics.length;
        view.select([b]);
        var replaced = w.selection.graphics.map(function (g) { return g.name; });
        w.zoom = 1;
        var r = view.visibleRect;
        view.visibleRect = [r[0], r[1], r[2] / 2, r[3] / 2];
        var fitted = Math.round(w.zoom * 100) / 100;
        w.zoom = 2;
        var zoom = w.zoom;
        w.zoom = 1000;
        w.setViewForCanvas(document.canvases[1], 3, [50, 60]);
        var elsewhere = app.make("shape", {at: document.canvases[1], properties: {name: "elsewhere"}});
        w.selection = [elsewhere, a];
        var set = w.selection.graphics.map(function (g) { return g.name; });
        [document.windows.length, w.page.name, extended, replaced, zoom, w.zoom, w.selection.document.name === document.name, set, fitted])"));
    ASSERT_TRUE(result.ok) << result.errorText().toStdString();
    // From zoom 1, halving both sides of the visible rectangle gives 2. Setting 1000 reads back as
    // 64, the upper limit. That value is read after setViewForCanvas gave the second canvas zoom
    // 3, so it also shows that the visible canvas was left alone.
    EXPECT_EQ(result.json, QStringLiteral("[1,\"Canvas 1\",2,[\"b\"],2,64,true,[\"a\"],2]"))
        << "a rectangle of half the shown extent doubles the zoom";
    // The canvas not shown keeps the zoom for when it is shown; the shown one is unchanged.
    AppTestSupport::settleEvents();
    VTModel *second = document->portfolio()->models()[1].get();
    EXPECT_DOUBLE_EQ(controller->viewModel()->zoomLevelForModel(second), 3.0);
    EXPECT_EQ(controller->currentModel(), document->portfolio()->models()[0].get());
}

TEST_F(ScriptingCopyTextTest, ClosingAllMainWindowsClosesEachDocumentWindow)
{
    std::shared_ptr<VTTavloDocument> first;
    std::shared_ptr<VTTavloDocument> second;
    ASSERT_TRUE(AppTestSupport::showNewDocument(documents, windows, first, 1));
    ASSERT_TRUE(AppTestSupport::showNewDocument(documents, windows, second, 1));
    // Only the second document is changed, so closing covers one unedited and one edited document.
    // The count of 2 confirms that both are open before the close.
    const ScriptResult changed = run(second, QStringLiteral("app.make('shape', {at: document.canvases[0]}); app.documents.length"));
    ASSERT_TRUE(changed.ok) << changed.errorText().toStdString();
    ASSERT_EQ(changed.json, QStringLiteral("2"));
    // The script runs in the context of a document whose own window is among those it closes, and
    // must still finish without an error.
    const ScriptResult closed = run(first, QStringLiteral("app.closeAllMainWindows()"));
    ASSERT_TRUE(closed.ok) << closed.errorText().toStdString();
    AppTestSupport::settleEvents();
    // The changed one was asked about (and not saved) like any closed window.
    EXPECT_TRUE(windows.controllersFor(first.get()).isEmpty());
    // Both documents are still held by the test's shared pointers, so their addresses remain valid
    // keys for this lookup after the windows have gone.
    EXPECT_TRUE(windows.controllersFor(second.get()).isEmpty());
}

TEST_F(ScriptingCopyTextTest, CopiedStyledTextKeepsEachRunsFontFaceSizeAndColor)
{
    std::shared_ptr<VTTavloDocument> source;
    // The second run's text would close its string, run, list and call if left unescaped, make
    // another shape, and comment out the rest of the line. The other runs vary size, color and
    // font face, and the plain string "tail" is a run with no attributes given.
    TavloWindowController *controller = showMaking(source, QStringLiteral(R"(
        var c = document.canvases[0];
        app.make("shape", {at: c, properties: {name: "styled", origin: [20, 30], size: [200, 80],
            text: [{text: "Big\n", size: 30, color: [0.2, 0.4, 0.6]}, {text: "\"}]); app.make(\"shape\", {at: canvas}); //\u2028",
                                                           font: "Courier"}, {text: " strong", font: "Courier-BoldItalic"}, "tail"],
            notes: [{text: "first ", color: "red"}, {text: "second", size: 8}]}});
        c.graphics.length)"));
    ASSERT_TRUE(controller);

    VTModel *canvas = source->portfolio()->models().front().get();
    const QString text = copyAsJavaScript(controller, canvas->graphics());
    EXPECT_FALSE(text.contains(QChar(0x2028)));

    const auto copy = newPasteDocument();
    const ScriptResult pasted = run(copy, text);
    ASSERT_TRUE(pasted.ok) << pasted.errorText().toStdString() << "\n" << text.toStdString();
    // Exactly one shape: a run that broke out of its string would add a second, and an empty copy
    // would leave none.
    ASSERT_EQ(copy->portfolio()->models().front()->graphics().size(), 1u) << "nothing injected was made";
    const QString describe = QStringLiteral(R"(
        var g = document.canvases[0].graphics[0];
        [g.text, g.notes].map(function (t) {
            return t.runs.map(function (r) { return [r.text, r.font, r.size, r.color]; });
        }))");
    const ScriptResult original = run(source, describe);
    const ScriptResult again = run(copy, describe);
    ASSERT_TRUE(original.ok && again.ok);
    EXPECT_EQ(again.json.toStdString(), original.json.toStdString());
    // static_cast does no check at run time, so it relies on the one graphic on each canvas being
    // the shape made above. Comparing the texts themselves also covers attributes that the
    // describing script doesn't list.
    const auto &from = static_cast<const SolidGraphic &>(*canvas->graphics().front());
    const auto &to = static_cast<const SolidGraphic &>(*copy->portfolio()->models().front()->graphics().front());
    EXPECT_EQ(to.textContents(), from.textContents()) << describeAttributedString(to.textContents()).toStdString();
    // The face at the end of a font's name is the run's bold and italic.
    const CharacterAttributes &strong = from.textContents().characterRuns()[2].value;
    // Index 2 is the " strong" run, after "Big" and the hostile text. It was given as
    // Courier-BoldItalic, so the family is stored without the face and the face becomes the two
    // flags.
    EXPECT_EQ(strong.fontFamily, QStringLiteral("Courier"));
    EXPECT_TRUE(strong.isBold() && strong.italic);
    EXPECT_EQ(to.notes(), from.notes()) << describeAttributedString(to.notes()).toStdString();
}

} // namespace
