#pragma once
// A document window shown with one empty canvas (or the canvases a test makes), its canvas view
// and mode controller wired as in the application, and mouse events sent to the canvas at
// canvas points.

#include "AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTToolManager.h>
#include <VantaTavlo/Window/CanvasCommandForwarding.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <functional>

class CanvasWindowFixture : public ::testing::Test
{
protected:
    /// `fillDocument` makes the document's canvases and graphics (without undo) before the
    /// window shows; by default one empty canvas titled "Canvas 1".
    explicit CanvasWindowFixture(const std::function<void(VTPortfolio &)> &fillDocument = {}) : windows(documents, router)
    {
        AppTestSupport::ensureApplication();
        document = AppTestSupport::newDocument(fillDocument ? fillDocument : AppTestSupport::titledCanvases(1));
        documents.addDocument(document);
        windows.showDocument(*document);
        controller = AppTestSupport::showWindowOf(windows, *document, QSize(1400, 1000));
        view = qobject_cast<GraphicView *>(controller->tavloView());
        modes = controller->modeController();
        view->setZoom(1.0);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    VTModel *model() const { return view->graphModel(); }
    VTSelection *selection() const { return view->selection(); }
    UndoManager *undo() const { return model()->undoManager(); }
    VTTool *tool(const char *className) const
    {
        return VTToolManager::sharedToolManager().toolNamed(QString::fromLatin1(className));
    }

    /// A rectangle on the canvas's first layer, added without undo.
    std::shared_ptr<ShapedGraphic> addShape(const QRectF &bounds)
    {
        auto shape = ShapedGraphic::make(bounds);
        VFWithoutUndo(undo(), [&] { model()->addGraphic(shape, model()->layerAtIndex(0)); });
        return shape;
    }

    /// Groups `members` as the window's Group command does; answers the group.
    std::shared_ptr<Group> group(const GraphicList &members)
    {
        selection()->clearAndSelectGraphics(members);
        EXPECT_TRUE(router.perform(CanvasCommands::id(u"group"_qs)));
        return std::dynamic_pointer_cast<Group>(selection()->selectedGraphics().front());
    }

    /// Makes `graphic` an instance of a new master on the document's symbols canvas, without
    /// undo.
    void makeSymbolInstance(Graphic &graphic)
    {
        VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
        ASSERT_TRUE(symbols);
        const GraphicPtr master = ShapedGraphic::make(graphic.geometricBounds());
        VFWithoutUndo(undo(), [&] {
            symbols->addGraphic(master, symbols->layerAtIndex(0));
            graphic.setReferenceGraphic(master);
        });
        ASSERT_TRUE(graphic.isReferenceInstance());
    }

    /// What a person does with the menu bar: the menu opens (its items are validated), then
    /// the item for `identifier` is chosen; false when it is missing or disabled.
    bool chooseMenuItem(const QString &menuTitle, const QString &identifier)
    {
        QAction *chosen = nullptr;
        for (QAction *top : controller->window()->menuBar()->actions()) {
            if (!top->menu() || top->menu()->title().remove(u'&') != menuTitle)
                continue;
            QList<QMenu *> menus {top->menu()};
            while (!menus.isEmpty() && !chosen)
                for (QAction *action : menus.takeFirst()->actions()) {
                    if (action->menu())
                        menus.append(action->menu());
                    else if (action->objectName() == identifier)
                        chosen = action;
                }
        }
        router.validateAllActions();
        if (!chosen || !chosen->isEnabled())
            return false;
        chosen->trigger();
        undo()->closeAutomaticGroup();
        return true;
    }

    void mouse(QEvent::Type type, const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF local = view->documentToView(canvasPoint);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          buttons, modifiers);
        QApplication::sendEvent(view, &event);
    }

    /// The pointer moving with no button held.
    void hover(const QPointF &canvasPoint)
    {
        const QPointF local = view->documentToView(canvasPoint);
        QMouseEvent event(QEvent::MouseMove, local, view->mapToGlobal(local), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(view, &event);
    }

    void click(const QPointF &at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }

    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, from, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
        mouse(QEvent::MouseMove, to, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
    }

    /// A drag from another program that enters the canvas view at `canvasPoint` and drops;
    /// answers whether the canvas took the drop.
    bool dropOntoCanvas(const QMimeData &data, const QPointF &canvasPoint)
    {
        const QPointF at = view->documentToView(canvasPoint);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &drop);
        return drop.isAccepted();
    }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTTavloDocument> document;
    TavloWindowController *controller = nullptr;
    GraphicView *view = nullptr;
    VTModeController *modes = nullptr;
};
