#pragma once
// The sizes of the tool palette's buttons and columns, which the palette layouts share, and the
// tools whose buttons open options.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <QtCore/QList>

#include <optional>

class WindowControllerInterface;

namespace ToolPaletteMetrics {

/// The side of a tool button and of the customise control; settable.
TAVLOUI_EXPORT double buttonSize();
TAVLOUI_EXPORT void setButtonSize(double size);
inline constexpr double padding = 2;
/// `buttonSize()` + 4, fixed when first read.
TAVLOUI_EXPORT double width();

} // namespace ToolPaletteMetrics

namespace ToolTypes {

/// The tool type of a raw value, or none for a value that names no tool type.
TAVLOUI_EXPORT std::optional<ToolType> fromRawValue(int value);
/// Shape, connection, line, text, pen, artboard, style brush and rubber stamp.
TAVLOUI_EXPORT bool hasOptions(ToolType type);
/// The window's enabled tools, in its order, without `hidden`; `reversed` runs them backwards.
/// Values that name no tool type are left out.
TAVLOUI_EXPORT QList<ToolType> sequence(const QList<int> &visible, const QList<ToolType> &hidden, bool reversed = false);
/// The same for the tools `controller` shows; none without a controller.
TAVLOUI_EXPORT QList<ToolType> sequence(const WindowControllerInterface *controller, const QList<ToolType> &hidden,
                                        bool reversed = false);
/// The tools from position `shown` on that do not fit: what the hidden tools become when only
/// `length` points are free for buttons, or nothing when the hidden tools need not change.
TAVLOUI_EXPORT std::optional<QList<ToolType>> overflow(const QList<int> &visible, const QList<ToolType> &hidden,
                                                       double length);
/// The same for the tools `controller` shows; nothing changes without a controller.
TAVLOUI_EXPORT std::optional<QList<ToolType>> overflow(const WindowControllerInterface *controller,
                                                       const QList<ToolType> &hidden, double length);

} // namespace ToolTypes
