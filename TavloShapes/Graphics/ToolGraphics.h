#pragma once
// What the tools do to the graphic they draw with (their prototype) beside its styles.

#include <TavloShapes/TavloShapesExport.h>

class Graphic;

namespace ToolGraphics {

/// Puts back what a tool's graphic carries beside the theme's style and that no style resets:
/// no skew and no flips. The first step of a reset to the canvas style is the graphic's
/// resetInheritance() and the theme's applyToGraphic(); this is the last. W
TAVLOSHAPES_EXPORT void resetToolNonThemeableAttributes(Graphic &graphic);

} // namespace ToolGraphics
