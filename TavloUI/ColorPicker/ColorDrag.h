#pragma once
// A colour on the clipboard or in a drag: as "application/x-color" (a plain RGB colour, which
// other applications read) and as our own type carrying the whole colour (its space, CMYK,
// grey, pattern or catalogue form, alpha). Readers prefer our own type.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QString>

#include <optional>

class QMimeData;

namespace ColorDrag {
inline constexpr const char *MimeType = "application/x-vantatavlo-color";
/// Both forms of `color`.
TAVLOUI_EXPORT QMimeData *mimeData(const VTColor &color);
/// Adds both forms of `color` to `data`.
TAVLOUI_EXPORT void write(QMimeData &data, const VTColor &color);
/// The colour `data` carries: our own type first, else a standard colour; nothing when neither
/// is there or readable.
TAVLOUI_EXPORT std::optional<VTColor> color(const QMimeData &data);
/// Whether `data` carries a colour in either form.
TAVLOUI_EXPORT bool hasColor(const QMimeData &data);
} // namespace ColorDrag
