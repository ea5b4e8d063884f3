// The document window's canvas in its zoom scroll view: the View menu's rulers command shows
// and hides the rulers, and Ctrl+wheel over the canvas zooms it.

#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/Rulers/VTRulerView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

TEST(CanvasWindowRulers, ViewMenuShowsRulersAndCtrlWheelZooms)
{
    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    CommandRouter &router = delegate.router();
    DocumentWindows windows(documents, router);

    const QString path = sandbox.path(QStringLiteral("Rulers.tavlo"));
    {
        auto made = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(made->undoManager(), [&] {
            VTModel *canvas = made->portfolio()->addModel();
            canvas->addGraphic(ShapedGraphic::make(QRectF(72, 72, 144, 72)), canvas->layerAtIndex(0));
        });
        Error error;
        ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    }
    Error error;
    auto document = documents.openDocument(path, true, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    TavloWindowController *controller = windows.controllersFor(document.get()).front();
    controller->window()->activateWindow();
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);
    view->setFocus();
    QCoreApplication::processEvents();
    auto *scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
    ASSERT_TRUE(scroll) << "the canvas scrolls in a zoom scroll view";

    EXPECT_EQ(router.validate(CommandIds::ToggleRulers).title, QStringLiteral("Show Rulers"));
    ASSERT_TRUE(router.perform(CommandIds::ToggleRulers));
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->rulersVisible());
    ASSERT_TRUE(scroll->horizontalRuler());
    EXPECT_TRUE(scroll->horizontalRuler()->isVisible());
    EXPECT_EQ(router.validate(CommandIds::ToggleRulers).title, QStringLiteral("Hide Rulers"));
    EXPECT_TRUE(controller->viewModel()->rulersVisible.get()) << "the window keeps the choice";
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-rulers.png"));

    const double before = view->zoom();
    const QPointF at = view->documentToView(QPointF(100, 100));
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_GT(view->zoom(), before) << "Ctrl+wheel over the canvas zooms it";

    ASSERT_TRUE(router.perform(CommandIds::ToggleRulers));
    EXPECT_FALSE(scroll->rulersVisible());
}
