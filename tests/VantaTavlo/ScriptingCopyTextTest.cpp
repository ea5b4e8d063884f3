// Edit > Copy As > JavaScript: the copied text makes the same graphics again when it runs,
// whatever their names and texts hold; and the window members scripts reach through a
// document window (selection, zoom, setViewForCanvas, select).
#include "support/AppTestSupport.h"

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

/// The documents and windows of the test, as the application gives them to scripts.
class TestHost : public ScriptHost
{
public:
    TestHost(VTDocumentController &documents, DocumentWindows &windows) : m_documents(documents), m_windows(windows) {}
    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override { return m_documents.documents(); }
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &, Error *) override { return nullptr; }
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &, Error *) override { return nullptr; }
    bool openURL(const QUrl &, Error *) override { return false; }
    QList<TavloWindowController *> windows(const VTAbstractDocument &document) const override
    {
        return m_windows.controllersFor(&document);
    }

private:
    VTDocumentController &m_documents;
    DocumentWindows &m_windows;
};

class ScriptingCopyTextTest : public ::testing::Test
{
protected:
    ScriptingCopyTextTest() : windows(documents, router), host(documents, windows)
    {
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
    }

    ScriptResult run(const std::shared_ptr<VTAbstractDocument> &in, const QString &source)
    {
        ScriptEngine engine(host, in);
        return engine.run(source);
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    TestHost host;
};

TEST_F(ScriptingCopyTextTest, CopiedTextWithHostileNamesMakesEqualGraphicsAndInjectsNothing)
{
    std::shared_ptr<VTTavloDocument> source;
    TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, source, 1);
    ASSERT_TRUE(controller);
    const QString hostile = QStringLiteral("\"); app.make(\"shape\", {at: canvas}); (\"") + QChar(0x2028) +
                            QStringLiteral("\\'</script>");
    const ScriptResult made = run(source, QStringLiteral(R"(
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {name: args_name, text: "line one\nline two \u2029 end",
                                                         origin: [20, 30], size: [90, 50], fillColor: [0.25, 0.5, 1]}});
        var b = app.make("shape", {at: c, properties: {name: "B", origin: [300, 30], notes: "it's \\ \"quoted\""}});
        var l = a.connect(b);
        l.name = "link";
        c.graphics.length)").replace(QStringLiteral("args_name"), ScriptCopyText::literal(hostile)));
    ASSERT_TRUE(made.ok) << made.errorText().toStdString();
    ASSERT_EQ(made.json, QStringLiteral("3"));

    VTModel *canvas = source->portfolio()->models().front().get();
    controller->tavloView()->selection()->clearAndSelectGraphics(canvas->graphics());
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(router.perform(EditingCommandIds::CopyAsJavaScript));
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QChar(0x2028))) << "line separators are escaped";

    auto copy = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    documents.addDocument(copy);
    const ScriptResult pasted = run(copy, text);
    ASSERT_TRUE(pasted.ok) << pasted.errorText().toStdString() << "\n" << text.toStdString();
    const QString describe = QStringLiteral(R"(
        JSON.stringify(document.canvases[0].graphics.map(function (g) {
            return [g.class, g.name, g.text, g.origin, g.size, g.fillColor, g.notes,
                    g.source ? g.source.name : null, g.destination ? g.destination.name : null];
        })))");
    const ScriptResult original = run(source, describe);
    const ScriptResult again = run(copy, describe);
    ASSERT_TRUE(original.ok && again.ok);
    EXPECT_EQ(again.json, original.json);
    EXPECT_EQ(copy->portfolio()->models().front()->graphics().size(), 3u) << "nothing injected was made";
}

TEST_F(ScriptingCopyTextTest, WindowMembersReachTheShownCanvasAndItsSelection)
{
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, 2);
    ASSERT_TRUE(controller);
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
    EXPECT_EQ(result.json, QStringLiteral("[1,\"Canvas 1\",2,[\"b\"],2,64,true,[\"a\"],2]"))
        << "a rectangle of half the shown extent doubles the zoom";
    // The canvas not shown keeps the zoom for when it is shown; the shown one is unchanged.
    AppTestSupport::settleEvents();
    VTModel *second = document->portfolio()->models()[1].get();
    EXPECT_DOUBLE_EQ(controller->viewModel()->zoomLevelForModel(second), 3.0);
    EXPECT_EQ(controller->currentModel(), document->portfolio()->models()[0].get());
}

} // namespace
