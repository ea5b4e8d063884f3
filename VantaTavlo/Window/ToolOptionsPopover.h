#pragma once
// The options of a tool button's tool: the context palette in a popover beside the button, its
// arrow on the side the tool list's place calls for.

#include <VantaTavloApp/VantaTavloAppExport.h>

class QWidget;
class ToolView;
struct PaletteEnvironment;

namespace ToolOptionsPopover {

/// Shows the context palette for `button`'s tool; answers the popover, or null.
VANTATAVLOAPP_EXPORT QWidget *open(ToolView &button, const PaletteEnvironment &environment);

} // namespace ToolOptionsPopover
