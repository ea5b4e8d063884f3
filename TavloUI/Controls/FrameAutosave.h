#pragma once
// Frames kept under an autosave name: the text "x y width height" in the preferences, read back
// when the window opens again. A stored text that is no frame (or an empty one) counts as none.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRect>
#include <QtCore/QString>

#include <optional>

namespace FrameAutosave {

TAVLOUI_EXPORT std::optional<QRect> savedFrame(const QString &autosaveName);
TAVLOUI_EXPORT void saveFrame(const QString &autosaveName, const QRect &frame);
/// The text "x y width height" of `frame`.
TAVLOUI_EXPORT QString frameText(const QRect &frame);
/// Reads "x y width height"; none for other text or a frame without area.
TAVLOUI_EXPORT std::optional<QRect> parseFrame(const QString &text);

} // namespace FrameAutosave
