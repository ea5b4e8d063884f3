// The canvases palette can outlive the view model it was made for: a window that takes a new
// view model replaces its palettes only on the next turn of the event loop. Until then the old
// palette hears the document and must leave the gone view model alone.

#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(CanvasPaletteLifetimeTest, APaletteWhoseViewModelWentIgnoresTheDocument)
{
    ensureApplication();
    WindowFixture window;
    PaletteEnvironment environment;
    environment.viewModel = window.viewModel.get();
    CanvasView list(DisplayMode::full, environment);
    CanvasView compact(DisplayMode::medium, environment);
    ASSERT_TRUE(list.listView() && compact.picker());
    EXPECT_EQ(list.listView()->outlineView()->model()->rowCount(), 3);

    window.viewModel.reset();
    // The document goes on changing: a canvas added, one renamed, one removed.
    VFWithoutUndo(&window.undo, [&] {
        window.portfolio.addModel()->setSheetTitle(QStringLiteral("Late"));
        window.portfolio.deleteModel(window.canvases[0]);
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.listView()->validate(PaletteNSViewAction::Delete));
    list.listView()->perform(PaletteNSViewAction::MoveDown);
    list.addCanvasButton()->click();
    emit compact.picker()->activated(0);
    EXPECT_EQ(window.portfolio.models().size(), 3u) << "nothing acts for the gone window";
}

} // namespace
