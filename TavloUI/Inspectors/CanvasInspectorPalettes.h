#pragma once
// The canvas and document palettes (canvas size, units, grid, margins, diagram layout,
// document data) as the contents of their palette kinds.

#include <TavloUI/TavloUIExport.h>

namespace CanvasInspectorPalettes {
TAVLOUI_EXPORT void registerContent();
}
