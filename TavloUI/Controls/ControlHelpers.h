#pragma once
// Helpers shared by the framework's views: rounded clipping, the image types pasteboards may
// offer, and how long ago the last script command started.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtCore/QStringList>

class QPainter;

namespace ControlHelpers {

/// Clips the painter to `rect` with all four corners rounded by `radius`.
TAVLOUI_EXPORT void clipRoundedRect(QPainter &painter, const QRectF &rect, double radius);

/// The MIME types images can be read from, without Encapsulated PostScript.
TAVLOUI_EXPORT QStringList allowedImageTypes();

/// Records that a script command starts executing now; the scripting layer calls it before it
/// runs each command.
TAVLOUI_EXPORT void noteScriptCommandStarted();
/// Seconds since the last script command started; before any, the seconds since 1 January
/// 2001 UTC (the reference date of stored times), so it is large.
TAVLOUI_EXPORT double timeSinceLastScriptCommand();
/// How long after the last script command began redisplays wait, in seconds: a script's many
/// changes then show once.
inline constexpr double ScriptCommandDelay = 0.2;

} // namespace ControlHelpers
