#pragma once
// Makes the inspector palettes built so far the content of their palette kinds.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Palettes/PaletteType.h>

#include <memory>
#include <vector>

class InspectorViewModel;
class TavloViewModelInterface;

namespace InspectorPalettes {
/// Registers each inspector's maker with the palette content registry; a kind left out shows
/// the "not available yet" placeholder.
TAVLOUI_EXPORT void registerContent();
/// The window's graphic inspector view models a view of the palette kind shows (none without
/// a window's view model): the view follows them, and the refreshes of the graphic palettes
/// reach them while it is shown.
TAVLOUI_EXPORT std::vector<std::shared_ptr<InspectorViewModel>> shownViewModels(PaletteType type,
                                                                                TavloViewModelInterface *window);
} // namespace InspectorPalettes
