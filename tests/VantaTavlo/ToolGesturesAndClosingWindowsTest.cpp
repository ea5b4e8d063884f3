// A window that goes while one of its tools is in the middle of something: the pen shape half
// drawn, a drag, text being typed, the rubber stamp's preview. The tools are shared by every
// window, so whatever a tool follows in the window that goes ends there, as Escape would end
// it, and the other windows of the document (or the next document) go on as if it never began.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Tools/BasicTools.h>
#include <VantaTavlo/Tools/EditingTools.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>

#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ToolGesturesAndClosingWindowsTest : public CanvasWindowFixture
{
protected:
    ToolGesturesAndClosingWindowsTest()
    {
        // One-shot tools, as the application starts.
        VFPreference::preferenceForKey(QStringLiteral("Sticky Behavior"))->setIntegerValue(1);
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        canvas = model();
    }

    struct Window
    {
        TavloWindowController *controller;
        GraphicView *view;
        VTModeController *modes;
    };

    /// A further window on the document, shown as New Window shows it.
    Window openAnotherWindow()
    {
        TavloWindowController *other = windows.addWindow(*document);
        other->window()->resize(QSize(1400, 1000));
        other->window()->show();
        auto *otherView = qobject_cast<GraphicView *>(other->tavloView());
        otherView->setZoom(1.0);
        settle();
        return {other, otherView, other->modeController()};
    }

    /// The mouse and keys go to `window` from here on.
    void workIn(const Window &window)
    {
        controller = window.controller;
        view = window.view;
        modes = window.modes;
    }
    Window fixtureWindow() const { return {controller, view, modes}; }

    void penClick(const QPointF &at)
    {
        hover(at);
        click(at);
    }
    void tap(int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(view, &event);
        }
    }

    /// File > Close chosen with the mouse in `window`'s menu bar.
    static void chooseFileClose(const Window &window)
    {
        QMenu *file = window.controller->window()->menuBar()->actions().constFirst()->menu();
        ASSERT_TRUE(file);
        window.controller->window()->activateWindow();
        window.view->setFocus();
        settle();
        ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == window.controller->window())
            << "File > Close acts on the window in front";
        emit file->aboutToShow(); // the menu opens: its items are brought up to date
        for (QAction *item : file->actions()) {
            if (item->text() == QLatin1String("Close")) {
                EXPECT_TRUE(item->isEnabled());
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no Close in the File menu";
    }

    /// The ways a person closes a window with the mouse.
    struct Closing
    {
        const char *how;
        std::function<void(const Window &)> close;
    };
    static std::vector<Closing> closings()
    {
        return {
            {"the title bar's close button", [](const Window &window) { window.controller->window()->close(); }},
            {"File > Close", [](const Window &window) { chooseFileClose(window); }},
        };
    }

    GraphicList graphics() const { return canvas->layerToAddGraphics()->graphics(); }

    /// How many change notices of graphics the document's observers hear while `change` runs.
    int noticesDuring(const std::function<void()> &change)
    {
        VTPortfolio *portfolio = canvas->portfolio();
        int heard = 0;
        const NotificationToken token = portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio,
            [&heard](const Notification &) { ++heard; });
        change();
        settle();
        return heard;
    }

    /// A shape drawn with the pen through `a` and `b`, ended with Return, in the window the
    /// mouse works in; answers its anchors (none when no shape was made).
    int drawPenShape(const QPointF &a, const QPointF &b)
    {
        const GraphicList before = graphics();
        modes->switchToTool(tool("VTPenTool"), false);
        penClick(a);
        penClick(b);
        tap(Qt::Key_Return, QStringLiteral("\r"));
        for (const GraphicPtr &graphic : graphics()) {
            if (std::find(before.begin(), before.end(), graphic) != before.end())
                continue;
            const auto made = std::dynamic_pointer_cast<ShapedGraphic>(graphic);
            return made ? VTSubpathPoints::fromPath(made->bezierPath()).count() : 0;
        }
        return 0;
    }

    VTModel *canvas = nullptr;
};

TEST_F(ToolGesturesAndClosingWindowsTest, ClosingAWindowAbandonsThePenShapeHalfDrawnThereAndTheOtherWindowGoesOn)
{
    const Window kept = fixtureWindow();
    auto *pen = tool("VTPenTool");
    const auto shape = addShape(QRectF(600, 100, 100, 100));
    for (const Closing &closing : closings()) {
        SCOPED_TRACE(closing.how);
        const Window closed = openAnotherWindow();
        ASSERT_EQ(closed.view->graphModel(), canvas);
        workIn(closed);
        modes->switchToTool(pen, false);
        penClick(QPointF(100, 100));
        penClick(QPointF(300, 100));
        hover(QPointF(200, 250));
        ASSERT_TRUE(pen->isConstructing());
        ASSERT_EQ(graphics().size(), 2u) << "the shape grows on the canvas while it is drawn";

        closing.close(closed);
        settle();
        ASSERT_EQ(windows.controllersFor(document.get()).size(), 1);
        workIn(kept);
        EXPECT_FALSE(pen->isConstructing()) << "the pen lets go of the shape of the window that went";
        EXPECT_EQ(graphics(), GraphicList {shape}) << "nothing stays of the half-drawn shape";

        // The window left hears the document's changes again, and its pen draws a shape of its own.
        modes->switchToSelectionMode();
        EXPECT_GE(noticesDuring([&] { drag(QPointF(650, 150), QPointF(680, 170)); }), 1);
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(630, 120));
        EXPECT_EQ(drawPenShape(QPointF(100, 400), QPointF(300, 450)), 2) << "two anchors, none from the other window";
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Create"));
        undo()->undo();
        undo()->undo();
        EXPECT_EQ(graphics(), GraphicList {shape});
    }
}

TEST_F(ToolGesturesAndClosingWindowsTest, ClosingTheDocumentMidPenShapeLeavesThePenFreeForTheNextDocument)
{
    auto *pen = tool("VTPenTool");
    for (const Closing &closing : closings()) {
        SCOPED_TRACE(closing.how);
        modes->switchToTool(pen, false);
        penClick(QPointF(100, 100));
        penClick(QPointF(300, 100));
        ASSERT_TRUE(pen->isConstructing());

        closing.close(fixtureWindow());
        settle();
        ASSERT_TRUE(documents.documents().empty()) << "the document closed with its last window";
        document.reset(); // the closed document and its canvas go
        settle();
        EXPECT_FALSE(pen->isConstructing());

        // The pen's next clicks, in the next document's window, draw there.
        controller = AppTestSupport::showNewDocument(documents, windows, document, 1);
        view = qobject_cast<GraphicView *>(controller->tavloView());
        modes = controller->modeController();
        view->setZoom(1.0);
        canvas = model();
        EXPECT_EQ(drawPenShape(QPointF(100, 400), QPointF(300, 450)), 2);
        ASSERT_EQ(graphics().size(), 1u);
        EXPECT_EQ(graphics().front()->model(), canvas);
    }
}

// A shape half drawn belongs to the window it began in: the pointer passing over another window
// leaves it be, and the pen's press there starts a shape of that window's own.
TEST_F(ToolGesturesAndClosingWindowsTest, APenShapeHalfDrawnInOneWindowIsNotContinuedFromAnother)
{
    const Window first = fixtureWindow();
    const Window other = openAnotherWindow();
    auto *pen = dynamic_cast<VTPenTool *>(tool("VTPenTool"));
    other.modes->switchToTool(pen, false);
    modes->switchToTool(pen, false);
    penClick(QPointF(100, 100));
    penClick(QPointF(300, 100));
    hover(QPointF(200, 250));
    const std::vector<QPointF> drawn = pen->constructionPoints();
    ASSERT_FALSE(drawn.empty());

    workIn(other);
    hover(QPointF(600, 600));
    EXPECT_EQ(pen->constructionPoints(), drawn) << "the shape stays as it was drawn in its window";
    EXPECT_EQ(drawPenShape(QPointF(100, 400), QPointF(300, 450)), 2) << "the other window's shape has its own two anchors";
    EXPECT_EQ(graphics().size(), 1u) << "the first window's half-drawn shape went when the other began";
    workIn(first);
    EXPECT_FALSE(pen->isConstructing());
}

// Any tool's drag: the window goes while the mouse button is still down.
TEST_F(ToolGesturesAndClosingWindowsTest, ClosingAWindowMidDragPutsBackWhatTheDragChanged)
{
    const Window kept = fixtureWindow();
    const auto shape = addShape(QRectF(600, 100, 100, 100));
    struct Row
    {
        const char *what;
        const char *toolClass;
        QPointF from, to;
    };
    const Row rows[] = {
        {"a new shape being dragged out", "VTShapeTool", {100, 400}, {300, 500}},
        {"a selected shape being moved", "VTSelectionTool", {650, 150}, {800, 300}},
        {"a magnet being added and dragged", "VTMagnetTool", {650, 110}, {690, 110}},
        {"the canvas being scrolled with the hand", "VTHandTool", {300, 300}, {200, 200}},
    };
    for (const Row &row : rows) {
        for (const Closing &closing : closings()) {
            SCOPED_TRACE(std::string(row.what) + ", closed with " + closing.how);
            const Window closed = openAnotherWindow();
            workIn(closed);
            VTTool *dragging = tool(row.toolClass);
            modes->switchToTool(dragging, false);
            if (QString::fromLatin1(row.toolClass) == QLatin1String("VTSelectionTool"))
                selection()->clearAndSelectGraphic(shape);
            const size_t magnets = shape->magnets().size();
            mouse(QEvent::MouseButtonPress, row.from);
            mouse(QEvent::MouseMove, (row.from + row.to) / 2);
            mouse(QEvent::MouseMove, row.to);
            ASSERT_TRUE(modes->isTracking());

            closing.close(closed);
            settle();
            workIn(kept);
            EXPECT_EQ(graphics(), GraphicList {shape}) << "no new graphic stays";
            EXPECT_EQ(shape->bounds(), QRectF(600, 100, 100, 100)) << "what moved is back";
            EXPECT_EQ(shape->magnets().size(), magnets);
            EXPECT_TRUE(undo()->isUndoRegistrationEnabled());
            EXPECT_FALSE(undo()->canUndo()) << "an abandoned drag leaves nothing to undo";
            if (auto *hand = dynamic_cast<VTHandTool *>(dragging)) {
                EXPECT_EQ(hand->trackingButton(), Qt::NoButton) << "the hand holds nothing any more";
            }
            modes->switchToSelectionMode();
            EXPECT_GE(noticesDuring([&] { drag(QPointF(650, 150), QPointF(660, 150)); }), 1)
                << "the window left hears the document's changes";
            undo()->undo();
            ASSERT_EQ(shape->bounds(), QRectF(600, 100, 100, 100));
        }
    }
}

TEST_F(ToolGesturesAndClosingWindowsTest, ClosingAWindowWhileTypingKeepsWhatWasTyped)
{
    const Window kept = fixtureWindow();
    const auto shape = addShape(QRectF(100, 100, 200, 100));
    for (const Closing &closing : closings()) {
        SCOPED_TRACE(closing.how);
        const Window closed = openAnotherWindow();
        workIn(closed);
        modes->switchToTool(tool("VTTextTool"), false);
        click(QPointF(200, 150));
        ASSERT_TRUE(modes->activeTextEditor());
        tap(Qt::Key_O, QStringLiteral("o"));
        tap(Qt::Key_K, QStringLiteral("k"));

        closing.close(closed);
        settle();
        workIn(kept);
        EXPECT_EQ(shape->textContents().text(), QStringLiteral("ok"));
        EXPECT_TRUE(undo()->canUndo()) << "the typing is one change to undo";
        undo()->undo();
        EXPECT_TRUE(shape->textContents().text().isEmpty());
    }
}

TEST_F(ToolGesturesAndClosingWindowsTest, TheStampShowsNoPreviewLeftByAWindowThatWent)
{
    const Window kept = fixtureWindow();
    auto *stamp = dynamic_cast<VTStampTool *>(tool("VTStampTool"));
    stamp->clearContents();
    const auto source = addShape(QRectF(50, 50, 100, 100));
    modes->switchToTool(stamp, true);
    click(QPointF(100, 100)); // an empty stamp picks up the shape
    ASSERT_TRUE(stamp->hasContents());
    for (const Closing &closing : closings()) {
        SCOPED_TRACE(closing.how);
        const Window closed = openAnotherWindow();
        workIn(closed);
        modes->switchToTool(stamp, true);
        hover(QPointF(500, 500));
        ASSERT_EQ(stamp->stampLocation(), QPointF(500, 500)) << "the preview follows the pointer";

        closing.close(closed);
        settle();
        workIn(kept);
        EXPECT_FALSE(stamp->stampLocation()) << "no preview waits where the pointer was in the window that went";
    }
    stamp->clearContents();
}

} // namespace
