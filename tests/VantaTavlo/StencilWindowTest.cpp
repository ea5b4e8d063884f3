// One stencil file in a floating window of its own.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Stencils/StencilWindow.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <TavloUI/DrawingViews/PaletteView.h>
#include <TavloUI/Stencils/StencilPaletteView.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

TEST(StencilWindowTest, ShowsTheStencilsFirstCanvasInAFloatingWindow)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("Arrows.tstencil"));
    ASSERT_TRUE(writeDocument(path, 2));
    Error error;
    QPointer<StencilWindow> window = StencilWindow::openWindow(path, &error);
    ASSERT_TRUE(window) << error.toString().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Arrows"));
    EXPECT_EQ(window->paletteView()->graphModel(), window->document()->portfolio()->models().front().get());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "closing ends the window and its document";

    Error missing;
    EXPECT_FALSE(StencilWindow::openWindow(sandbox.path(QStringLiteral("none.tstencil")), &missing));
    EXPECT_FALSE(missing.isNull());
}

TEST(StencilWindowTest, TheStencilIsShownAsWideAsTheWindowScaledOrCentred)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("Boxes.tstencil"));
    {
        // A stencil canvas that sizes itself to its graphics: 300 x 200 points of content.
        VTTavloDocument stencil;
        VFWithoutUndo(stencil.undoManager(), [&] {
            VTModel *canvas = stencil.portfolio()->addModel();
            canvas->setCanvasSizingMode(VTCanvasSizingMode::Autosizing);
            canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 80, 100)));
            canvas->addGraphic(ShapedGraphic::make(QRectF(220, 100, 80, 60)));
        });
        Error error;
        ASSERT_TRUE(stencil.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    }
    Error error;
    QPointer<StencilWindow> window = StencilWindow::openWindow(path, &error);
    ASSERT_TRUE(window) << error.toString().toStdString();
    auto *view = qobject_cast<StencilPaletteView *>(window->paletteView());
    ASSERT_TRUE(view);
    auto *area = window->findChild<QScrollArea *>();
    ASSERT_TRUE(area);
    const QRectF content = view->contentRect();
    EXPECT_EQ(content.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(content.right(), 300, 1) << "up to the graphics, not the whole page";
    EXPECT_NEAR(content.bottom(), 200, 1);

    for (const int width : {500, 160}) {
        SCOPED_TRACE(width);
        window->resize(width, 300);
        QApplication::processEvents();
        EXPECT_EQ(view->width(), area->viewport()->width()) << "as wide as the area";
        EXPECT_EQ(view->height(), int(view->heightForWidth(view->width(), 1)));
        if (view->width() < content.width()) {
            EXPECT_EQ(view->bounds(), content) << "narrower: all of it, scaled down";
        } else {
            EXPECT_DOUBLE_EQ(view->bounds().width(), view->width()) << "wider: full size";
            EXPECT_NEAR(view->documentToView(content.center()).x(), view->width() / 2.0, 0.5) << "centred";
        }
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(StencilWindowTest, WithoutADocumentWindowTheDelegateOpensAStencilWindowOrReports)
{
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    QList<Error> presented;
    delegate.hooks().presentError = [&](const Error &error) { presented << error; };
    delegate.showIndividualStencil(sandbox.path(QStringLiteral("none.tstencil")), QPointF(300, 300));
    EXPECT_EQ(presented.size(), 1) << "a stencil that cannot be read is reported";

    const QString path = sandbox.path(QStringLiteral("Arrows.tstencil"));
    ASSERT_TRUE(writeDocument(path, 1));
    delegate.showIndividualStencil(path, QPointF(300, 300));
    QPointer<StencilWindow> shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<StencilWindow *>(widget); window && window->stencilPath() == path)
            shown = window;
    ASSERT_TRUE(shown) << "no document window: the stencil shows in a stencil window";
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(presented.size(), 1);
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
