// Existing graphics put into a canvas's and a layer's lists by scripts: by index among all
// graphics or among one class's, before the graphic at that index; moved within the canvas,
// moved in from another canvas of the document, copied in from another document (with its
// image, that document unchanged); replaced and removed by index. Each change is one named undo
// step that gives back exactly the document as it was saved; a refused one changes nothing.
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"
#include "support/ScriptDocumentsHost.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptCopyText.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Scripting/ScriptHost.h>

#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// This document: canvas c with [shape A, line B, shape C] on "Layer 1" and an empty layer "Top"
/// above it, and a canvas "Other" with shape D, line E and a group of F and G. The other
/// document: shape X filled with a picture.
const char *const Here = R"(
    var c = document.canvases[0];
    app.make("shape", {at: c, properties: {name: "A", text: "Alpha", origin: [10, 10]}});
    app.make("line", {at: c, properties: {name: "B"}});
    app.make("shape", {at: c, properties: {name: "C", origin: [200, 10]}});
    app.make("layer", {at: c, properties: {name: "Top"}});
    var other = app.make("canvas", {at: document, properties: {name: "Other"}});
    app.make("shape", {at: other, properties: {name: "D", origin: [300, 300]}});
    app.make("line", {at: other, properties: {name: "E"}});
    app.assemble([app.make("shape", {at: other, properties: {name: "F"}}),
                  app.make("shape", {at: other, properties: {name: "G", origin: [100, 0]}})]).name = "FG";
)";
const char *const There = R"(
    app.make("shape", {at: document.canvases[0], properties: {name: "X", imageFill: PICTURE}});
)";

/// Names for the scripts below.
const char *const Names = R"(
    var c = document.canvases[0], other = document.canvases[1];
    var top = c.layers.byName("Top"), base = c.layers.byName("Layer 1");
    var A = c.graphics.byName("A"), B = c.graphics.byName("B"), C = c.graphics.byName("C");
    var D = other.graphics.byName("D"), E = other.graphics.byName("E"), FG = other.graphics.byName("FG");
    var there = app.documents.filter(function (d) { return d.canvases[0].graphics.byName("X"); })[0];
    var X = there ? there.canvases[0].graphics.byName("X") : null;
    function names(list) { return list.map(function (g) { return g.name; }).join(); }
)";

class ScriptingCanvasElementsTest : public ::testing::Test
{
protected:
    ScriptingCanvasElementsTest() : host(documents) {}

    void SetUp() override
    {
        elsewhere = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
        documents.addDocument(elsewhere);
        const ScriptResult there = ScriptEngine(host, elsewhere).run(QString::fromUtf8(There).replace(QStringLiteral("PICTURE"), picture()));
        ASSERT_TRUE(there.ok) << there.errorText().toStdString();
        elsewhere->undoManager()->removeAllActions();
        document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
        documents.addDocument(document);
        const ScriptResult here = ScriptEngine(host, document).run(QString::fromUtf8(Here));
        ASSERT_TRUE(here.ok) << here.errorText().toStdString();
        document->undoManager()->removeAllActions();
    }

    void TearDown() override
    {
        documents.closeDocument(document);
        documents.closeDocument(elsewhere);
    }

    ScriptResult run(const QString &source)
    {
        ScriptEngine engine(host, document);
        return engine.run(QString::fromUtf8(Names) + source);
    }

    /// The document as it is saved: every canvas, and the images they show.
    static PlistDictionary saved(const VTAbstractDocument &of)
    {
        PropertyListExportContext context(of.portfolio());
        PlistDictionary plist;
        PortfolioCoding::addPropertyListRepresentation(*of.portfolio(), plist, context);
        return plist;
    }

    /// A small picture as a script gives it: hexadecimal bytes in brackets.
    static QString picture()
    {
        return ScriptCopyText::literal(QStringLiteral("<") + QString::fromLatin1(pngOf(2, 2).toHex()) + QStringLiteral(">"));
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    ScriptDocumentsHost host;
    std::shared_ptr<VTTavloDocument> document;
    std::shared_ptr<VTTavloDocument> elsewhere;
};

TEST_F(ScriptingCanvasElementsTest, EachPutReplaceAndRemoveIsOneNamedUndoStepRestoringTheDocument)
{
    struct Case
    {
        const char *change;
        const char *read; // what the change shows
        const char *expected;
        const char *undoName;
    };
    const char *const bothCanvases = "[names(c.graphics), names(other.graphics)]";
    const Case cases[] = {
        // Before the i-th graphic of the class, whatever lies between.
        {"c.insertGraphic(D, 1, 'shapes')", bothCanvases, R"(["A,B,D,C","E,FG"])", "Insert Graphic"},
        {"c.insertGraphic(E, 0, 'lines')", bothCanvases, R"(["A,E,B,C","D,FG"])", "Insert Graphic"},
        {"c.insertGraphic(FG, null, 'groups')", bothCanvases, R"(["FG,A,B,C","D,E"])", "Insert Graphic"},
        // "graphics" takes one past the last, the end; no index, the front of the first visible unlocked layer.
        {"c.insertGraphic(D, 3)", bothCanvases, R"(["A,B,C,D","E,FG"])", "Insert Graphic"},
        {"c.insertGraphic(D)", "[names(c.graphics), c.graphics[0].layer.name]", R"(["D,A,B,C","Top"])", "Insert Graphic"},
        // A graphic of the canvas moves, and its object still names it.
        {"c.insertGraphic(C, 0)", "[names(c.graphics), C.name]", R"(["C,A,B","C"])", "Insert Graphic"},
        {"c.insertGraphic(A, 2)", "names(c.graphics)", R"("B,A,C")", "Insert Graphic"},
        // Replacing: the graphic there goes, the given one takes its place.
        {"c.replaceGraphic(0, E, 'lines')", bothCanvases, R"(["A,E,C","D,FG"])", "Replace Graphic"},
        {"c.replaceGraphic(1, A, 'shapes')", "names(c.graphics)", R"("B,A")", "Replace Graphic"},
        {"c.replaceGraphic(2, B)", "names(c.graphics)", R"("A,B")", "Replace Graphic"},
        {"c.removeGraphic(1, 'shapes')", "names(c.graphics)", R"("A,B")", "Delete"},
        {"c.removeGraphic(0)", "names(c.graphics)", R"("B,C")", "Delete"},
        // A layer's indexes count its own graphics.
        {"top.insertGraphic(D)", "[names(top.graphics), names(c.graphics)]", R"(["D","D,A,B,C"])", "Insert Graphic"},
        {"base.insertGraphic(D, 1)", "names(base.graphics)", R"("A,D,B,C")", "Insert Graphic"},
        {"base.insertGraphic(D, 1, 'shapes')", "names(base.graphics)", R"("A,B,D,C")", "Insert Graphic"},
        {"top.insertGraphic(B, 0)", "[names(top.graphics), names(base.graphics)]", R"(["B","A,C"])", "Insert Graphic"},
        {"base.replaceGraphic(1, E)", "[names(base.graphics), names(other.graphics)]", R"(["A,E,C","D,FG"])", "Replace Graphic"},
        {"base.removeGraphic(0, 'lines')", "names(base.graphics)", R"("A,C")", "Delete"},
        // From another document: a copy with its picture; that document keeps X.
        {"c.insertGraphic(X, 1, 'shapes')",
         "[names(c.graphics), c.graphics[2].imageFill === X.imageFill, names(there.canvases[0].graphics)]",
         R"(["A,B,X,C",true,"X"])", "Insert Graphic"},
        {"c.replaceGraphic(1, X)", "[names(c.graphics), names(there.canvases[0].graphics)]", R"(["A,X,C","X"])",
         "Replace Graphic"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        const PlistDictionary before = saved(*document);
        const PlistDictionary thereBefore = saved(*elsewhere);
        const ScriptResult changed = run(QString::fromUtf8(c.change) + QStringLiteral(";\n") + QString::fromUtf8(c.read));
        ASSERT_TRUE(changed.ok) << changed.errorText().toStdString();
        EXPECT_EQ(changed.json.toStdString(), c.expected);
        EXPECT_NE(saved(*document), before) << "the change shows in the saved document";
        EXPECT_EQ(saved(*elsewhere), thereBefore) << "the other document is unchanged";
        EXPECT_FALSE(elsewhere->undoManager()->canUndo()) << "and has nothing to undo";
        EXPECT_EQ(document->undoManager()->undoActionName().toStdString(), c.undoName);
        ASSERT_TRUE(run(QStringLiteral("document.undo()")).ok);
        EXPECT_EQ(saved(*document), before) << "one undo gives the document back exactly";
        const ScriptResult redone = run(QStringLiteral("document.redo();\n") + QString::fromUtf8(c.read));
        ASSERT_TRUE(redone.ok) << redone.errorText().toStdString();
        EXPECT_EQ(redone.json.toStdString(), c.expected) << "redo puts it there again";
    }
}

TEST_F(ScriptingCanvasElementsTest, GroupsAndTablesAreFoundByTheTextsOfTheirMembers)
{
    const ScriptResult found = run(QStringLiteral(R"(
        var t = document.canvases[0];
        function shape(text, x) { return app.make("shape", {at: t, properties: {text: text, origin: [x, 400]}}); }
        app.assemble([shape("north", 0), shape("south", 60)]).name = "compass";
        app.assemble([shape("one", 200), shape("two", 260), shape("three", 320), shape("four", 380)],
                     {tableShape: [2, 2]}).name = "numbers";
        var inner = app.assemble([shape("deep", 500), shape("deeper", 560)]);
        app.assemble([inner, shape("outer", 620)]).name = "nest";
        [t.groups.byName("south"), t.groups.byName("three"), t.graphics.byName("north"), t.groups.byName("deeper"),
         t.groups.byName("Alpha"), t.groups.byName("sou"), t.shapes.byName("Alpha")]
            .map(function (g) { return g ? g.name : "none"; }).join())"));
    ASSERT_TRUE(found.ok) << found.errorText().toStdString();
    EXPECT_EQ(found.json, QStringLiteral("\"compass,numbers,compass,nest,none,none,A\""))
        << "a member's text finds its group or table, nested ones too; texts must read exactly the name, and "
           "a shape's own text is no group's";
}

TEST_F(ScriptingCanvasElementsTest, AGraphicCopiedFromAnotherDocumentBringsItsPictureIntoThisOne)
{
    const ScriptResult copied = run(QStringLiteral("c.insertGraphic(X, 0).name"));
    ASSERT_TRUE(copied.ok) << copied.errorText().toStdString();
    const VTModel &canvas = *document->portfolio()->models().front();
    const auto *copy = dynamic_cast<const SolidGraphic *>(canvas.graphics().front().get());
    ASSERT_TRUE(copy && copy->imageFill() && copy->imageFill()->imageReference());
    const auto &images = document->portfolio()->imageReferences();
    EXPECT_NE(std::find(images.begin(), images.end(), copy->imageFill()->imageReference()), images.end())
        << "the picture is one of this document's images";
    const auto *original = dynamic_cast<const SolidGraphic *>(elsewhere->portfolio()->models().front()->graphics().front().get());
    ASSERT_TRUE(original);
    EXPECT_EQ(copy->imageFill()->imageReference()->originalData(), original->imageFill()->imageReference()->originalData());
}

TEST_F(ScriptingCanvasElementsTest, AWrongClassIndexOrGraphicIsRefusedWithItsNumberAndChangesNothing)
{
    struct Case
    {
        const char *script;
        int number;
        const char *message; // when the text matters
    };
    const Case failures[] = {
        {"c.insertGraphic(B, 0, 'shapes')", 4, "Property \"shapes\" requires a Shape, not a Line."},
        {"c.insertGraphic(7, 0)", 4, "Property \"graphics\" requires a Graphic, not a number."},
        {"c.replaceGraphic(0, c, 'lines')", 4, "Property \"lines\" requires a Line, not a Canvas."},
        {"c.insertGraphic(D, 0, 'circles')", 6, nullptr},
        {"c.insertGraphic(D, 2, 'shapes')", -1728, nullptr},
        {"c.insertGraphic(D, 4)", -1728, nullptr},
        {"c.insertGraphic(D, 0.5)", -1728, nullptr},
        {"c.insertGraphic(D, 'first')", 6, nullptr},
        {"c.replaceGraphic(1, E, 'lines')", -1728, nullptr},
        {"c.removeGraphic(3)", -1728, nullptr},
        {"top.removeGraphic(0)", -1728, nullptr},
        {"c.insertGraphic(c.canvasBackground)", 4, nullptr},
        {"c.canvasBackground.remove()", 4, "The background of a canvas cannot be removed."},
        {"c.insertGraphic(FG.graphics[0])", 4, "A member of a group cannot be moved on its own."},
        {"D.remove(); c.insertGraphic(D)", -1728, nullptr},
        {"top.visible = false; base.locked = true; c.insertGraphic(D)", 4, nullptr},
    };
    const PlistDictionary before = saved(*document);
    const PlistDictionary thereBefore = saved(*elsewhere);
    for (const Case &c : failures) {
        SCOPED_TRACE(c.script);
        const ScriptResult failed = run(QString::fromUtf8(c.script));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.number, c.number) << failed.message.toStdString();
        if (c.message) {
            EXPECT_EQ(failed.message.toStdString(), c.message);
        }
        // Undo what the script changed before the refused command; the refused one left nothing.
        while (document->undoManager()->canUndo())
            ASSERT_TRUE(run(QStringLiteral("document.undo()")).ok);
        EXPECT_EQ(saved(*document), before);
    }
    EXPECT_EQ(saved(*elsewhere), thereBefore);

    // A graphic put where it already is changes nothing.
    const ScriptResult same = run(QStringLiteral("c.insertGraphic(C, 1, 'shapes'); c.replaceGraphic(0, B, 'lines'); names(c.graphics)"));
    ASSERT_TRUE(same.ok) << same.errorText().toStdString();
    EXPECT_EQ(same.json, QStringLiteral("\"A,B,C\""));
    EXPECT_EQ(saved(*document), before);
}

} // namespace
