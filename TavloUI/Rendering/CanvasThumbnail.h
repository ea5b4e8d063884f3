#pragma once
// Thumbnails of canvases, and the pictures a document stores with itself so that desktop
// thumbnailers can show it without drawing it.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Document/GraphDocument.h>

#include <QtGui/QImage>

#include <optional>

class VTModel;

namespace CanvasThumbnail {

/// The longest edge of the thumbnail a document stores: the "large" size desktops ask for
/// most, so thumbnailers pass it on as it is (and shrink it for the "normal" 128 pixels).
inline constexpr int storedThumbnailSize = 256;

/// The whole of `canvas` with its background, as exported, fitted into `size` × `size`
/// pixels with its aspect kept; null when the canvas has no area or cannot be drawn.
TAVLOUI_EXPORT QImage canvasThumbnail(VTModel &canvas, int size);

/// `image` as a PNG (with its alpha), or none when it cannot be encoded.
TAVLOUI_EXPORT std::optional<QByteArray> encodedThumbnail(const QImage &image);

/// The pictures saved with `document`: a PNG thumbnail of its first canvas (none when it
/// has no canvas to draw).
TAVLOUI_EXPORT DocumentQuickLookData quickLookDataForDocument(const GraphDocument &document);

} // namespace CanvasThumbnail
