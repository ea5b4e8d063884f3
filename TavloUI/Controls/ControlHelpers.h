#pragma once
// Helpers shared by the framework's views: rounded clipping, the image types pasteboards may
// offer, and how long ago the last script command started.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QStringList>

class QPainter;
class QWidget;

namespace ControlHelpers {

/// Clips the painter to `rect` with all four corners rounded by `radius`.
TAVLOUI_EXPORT void clipRoundedRect(QPainter &painter, const QRectF &rect, double radius);

/// The size of a zoomed editor's sheet whose editing area was stored as `inside` (a setting,
/// so any numbers), with `padding` on each side: at least `minimum`, at most the available
/// area of the screen `window` is on.
TAVLOUI_EXPORT QSize zoomedSheetSize(const QSizeF &inside, int padding, const QSize &minimum, const QWidget *window);

/// The MIME types images can be read from, without Encapsulated PostScript.
TAVLOUI_EXPORT QStringList allowedImageTypes();

/// Records that a script command starts executing now; the scripting layer calls it before it
/// runs each command.
TAVLOUI_EXPORT void noteScriptCommandStarted();
/// Seconds since the last script command started, measured on a monotonic clock; infinite
/// before any.
TAVLOUI_EXPORT double timeSinceLastScriptCommand();
/// How long after the last script command began redisplays wait, in seconds: a script's many
/// changes then show once.
inline constexpr double ScriptCommandDelay = 0.2;
/// How many milliseconds a redisplay still waits for script commands: 0 once the delay has
/// passed, never more than the delay.
TAVLOUI_EXPORT int scriptCommandWaitMilliseconds();

} // namespace ControlHelpers
