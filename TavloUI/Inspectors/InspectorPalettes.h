#pragma once
// Makes the inspector palettes built so far the content of their palette kinds.

#include <TavloUI/TavloUIExport.h>

namespace InspectorPalettes {
/// Registers each inspector's maker with the palette content registry; a kind left out shows
/// the "not available yet" placeholder.
TAVLOUI_EXPORT void registerContent();
} // namespace InspectorPalettes
