// One stencil file in a floating window of its own.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Stencils/StencilWindow.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/DrawingViews/PaletteView.h>

#include <Vanta/Error.h>

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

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

TEST(StencilWindowTest, TheDelegateOpensOrReports)
{
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    QList<Error> presented;
    delegate.hooks().presentError = [&](const Error &error) { presented << error; };
    delegate.showIndividualStencil(sandbox.path(QStringLiteral("none.tstencil")), QPointF(300, 300));
    EXPECT_EQ(presented.size(), 1);

    QString shown;
    delegate.hooks().showStencilWindow = [&](const QString &path) { shown = path; };
    delegate.showIndividualStencil(sandbox.path(QStringLiteral("any.tstencil")));
    EXPECT_EQ(shown, sandbox.path(QStringLiteral("any.tstencil")));
}

} // namespace
