#pragma once
// Gives the stencil views (grids, lists, canvases, their "…" menus and the toolbar) the
// stencil menus' commands.

#include <VantaTavloApp/VantaTavloAppExport.h>

namespace StencilViewMenusInstall {

/// Installs the stencil menus' builders where the stencil views fill their menus; harmless
/// to call again.
VANTATAVLOAPP_EXPORT void install();

} // namespace StencilViewMenusInstall
