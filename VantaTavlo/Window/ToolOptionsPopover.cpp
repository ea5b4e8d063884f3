/*
 * Opens the context palette as a popover on a tool button, choosing the edge from where the tool
 * palette sits.
 */
#include "ToolOptionsPopover.h"

#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ToolPalette/ToolView.h>

namespace ToolOptionsPopover {

QWidget *open(ToolView &button, const PaletteEnvironment &environment)
{
    // The right edge holds when the environment has no palette model to tell the tool list's
    // place.
    Qt::Edge edge = Qt::RightEdge;
    if (PaletteModel *palettes = environment.paletteModel)
        edge = ToolView::optionsEdge(*palettes->canvasToolPalette(), palettes->toolPaletteInRightSidebar());
    return PalettePopovers::present(PaletteType::smart, &button, environment, edge);
}

} // namespace ToolOptionsPopover
