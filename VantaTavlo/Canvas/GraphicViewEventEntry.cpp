// What the canvas decides about a press before any tool sees it: the click that only gave the
// canvas the focus, and what every press pauses or clears around the tool's gesture.

#include "GraphicView.h"

#include "ScrollView/ZoomScrollView.h"
#include "Shell/TavloAppDelegate.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <utility>

bool GraphicView::swallowsFocusingClick(const QPointF &point)
{
    if (!std::exchange(m_becomingFocused, false))
        return false;
    const GraphicList graphics = selectedGraphics();
    // One selected graphic counts by its own frame, unless its crop is edited; several by the
    // frame of the multiple selection.
    if (graphics.size() == 1 && !isCropping())
        return graphics.front()->geometricBounds().contains(point);
    return graphics.size() > 1 && virtualGroupBounds().contains(point);
}

void GraphicView::pressWillReachTool()
{
    if (TavloAppDelegate *app = TavloAppDelegate::sharedController())
        app->disableToolTips();
    if (auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel()))
        if (const auto theme = windowModel->themeViewModel.get())
            theme->clearThemeStyleSelection();
}

void GraphicView::pressEnded()
{
    if (TavloAppDelegate *app = TavloAppDelegate::sharedController())
        app->enableToolTips();
}

void GraphicView::focusTaken()
{
    const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
    TavloWindowController *controller = windowController();
    if (windowModel && (!controller || controller->lastKeyView() != this))
        windowModel->setInspectorSource(GraphicInspectorSource::CanvasSelection);
    if (ZoomScrollView *scroll = zoomScrollView())
        scroll->updateRulers();
    invalidateAll();
    if (controller)
        controller->setLastKeyView(this);
}
