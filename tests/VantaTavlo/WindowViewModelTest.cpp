// A document window follows its view model: switching canvases and selecting graphics update
// the window's title, its status strip and its zoom, as a person sees them.

#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Window/WindowStatusBar.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class WindowViewModelTest : public CanvasWindowFixture
{
protected:
    WindowViewModelTest() : CanvasWindowFixture(&planAndElevation)
    {
        window = controller->window();
        // The palette toolbar under the canvas is the window's status bar.
        status = window->findChild<QLabel *>(QStringLiteral("paletteSelectionStatus"));
        zoom = window->findChild<QLineEdit *>(QStringLiteral("zoomTextField"));
    }

    /// Two canvases, "Plan" with three shapes and "Elevation", in a window showing its status items.
    static void planAndElevation(VTPortfolio &portfolio)
    {
        VFPreference::registerDefaults({{TavloAppDelegate::StatusTextStatusBarElementShownKey, true},
                                        {TavloAppDelegate::ZoomStatusBarElementShownKey, true}});
        for (const char *title : {"Plan", "Elevation"})
            portfolio.addModel()->setSheetTitle(QString::fromLatin1(title));
        VTModel *plan = portfolio.models()[0].get();
        for (int i = 0; i < 3; ++i)
            plan->addGraphic(ShapedGraphic::make(QRectF(20 + 60 * i, 20, 40, 40)));
    }

    /// Presses and releases the left button at `point` of `widget`, as the window system would.
    static void click(QWidget *widget, const QPoint &point)
    {
        const QPointF local(point);
        const QPointF global(widget->mapToGlobal(point));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    VTModel *canvas(int index) const { return document->portfolio()->models()[size_t(index)].get(); }

    VTWindow *window = nullptr;
    QLabel *status = nullptr;
    QLineEdit *zoom = nullptr;
};

TEST_F(WindowViewModelTest, SelectingAndSwitchingCanvasesUpdateTitleAndStatus)
{
    ASSERT_TRUE(status && zoom);
    TavloViewModel &viewModel = *controller->viewModel();
    EXPECT_EQ(viewModel.tavloWindowController(), controller);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled: Plan"));
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QStringLiteral("Canvas selected"));

    // Clicking a graphic on the canvas selects it.
    TavloView *view = controller->tavloView();
    const QPoint onShape = view->documentToView(QPointF(40, 40)).toPoint();
    click(view, onShape);
    settle();
    ASSERT_EQ(viewModel.currentSelection()->selectedGraphics().size(), 1u);
    EXPECT_EQ(status->text(), QStringLiteral("1 of 3 objects selected"));
    viewModel.currentSelection()->selectGraphics(canvas(0)->graphics());
    EXPECT_EQ(status->text(), QStringLiteral("3 of 3 objects selected"));

    // Another canvas: title, canvas view and status follow; coming back restores the selection.
    viewModel.setCurrentModel(canvas(1));
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled: Elevation"));
    EXPECT_EQ(view->graphModel(), canvas(1));
    EXPECT_EQ(status->text(), QStringLiteral("Canvas selected"));
    viewModel.setCurrentModel(canvas(0));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled: Plan"));
    EXPECT_EQ(status->text(), QStringLiteral("3 of 3 objects selected"));

    // Graphics leaving the canvas leave the count too.
    canvas(0)->removeGraphic(canvas(0)->graphics().front());
    EXPECT_EQ(status->text(), QStringLiteral("2 of 2 objects selected"));

    window->grab().save(sandbox.path(QStringLiteral("window.png")));
}

TEST_F(WindowViewModelTest, TheZoomButtonsStepTheCanvasShown)
{
    auto *zoomIn = window->findChild<QToolButton *>(QStringLiteral("zoomInButton"));
    auto *zoomOut = window->findChild<QToolButton *>(QStringLiteral("zoomOutButton"));
    ASSERT_TRUE(zoomIn && zoomOut);
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    click(zoomIn, zoomIn->rect().center());
    EXPECT_EQ(controller->viewModel()->zoomLevel(), 1.5);
    EXPECT_EQ(controller->tavloView()->zoom(), 1.5);
    EXPECT_EQ(zoom->text(), QStringLiteral("150%"));
    click(zoomOut, zoomOut->rect().center());
    click(zoomOut, zoomOut->rect().center());
    EXPECT_EQ(controller->tavloView()->zoom(), 0.75);
    EXPECT_EQ(zoom->text(), QStringLiteral("75%"));
    // Fitting the window, the field holds no value of its own.
    controller->viewModel()->toggleFitInWindow();
    EXPECT_TRUE(zoom->text().isEmpty());

    // The status strip's elements follow their preferences.
    VFPreference::preferenceForKey(TavloAppDelegate::ZoomStatusBarElementShownKey)->setBoolValue(false);
    EXPECT_FALSE(zoomIn->isVisible());
    VFPreference::preferenceForKey(TavloAppDelegate::ZoomStatusBarElementShownKey)->setBoolValue(true);
    EXPECT_TRUE(zoomIn->isVisible());
}

TEST_F(WindowViewModelTest, EachCanvasComesBackWhereItWasScrolledTo)
{
    window->resize(400, 300);
    settle();
    TavloViewModel &viewModel = *controller->viewModel();
    viewModel.setZoomLevel(4.0);
    settle();
    QScrollBar *vertical = window->scrollArea()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 400);
    vertical->setValue(400);
    const QRectF seen = viewModel.visibleRect.get();
    EXPECT_NEAR(seen.top(), 100.0, 1.0); // 400 window units at zoom 4
    viewModel.setCurrentModel(canvas(1));
    settle();
    EXPECT_EQ(vertical->value(), 0);
    viewModel.setCurrentModel(canvas(0));
    settle();
    EXPECT_EQ(controller->tavloView()->zoom(), 4.0);
    EXPECT_EQ(vertical->value(), 400);
}

} // namespace
