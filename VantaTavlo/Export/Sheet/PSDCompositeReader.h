#pragma once
// Reads what the preview shows of a Photoshop file: the pixel size from its header, and the
// flattened image stored after the layers (8-bit RGB or RGBA, raw or run-length packed).
// Every length is checked against the data, so a damaged file gives nothing, never a crash.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <optional>

namespace PSDCompositeReader {
/// The width and height of the header (first 26 bytes), or nothing.
VANTATAVLOAPP_EXPORT std::optional<QSize> pixelSize(const QByteArray &header);
VANTATAVLOAPP_EXPORT std::optional<QSize> pixelSizeOfFile(const QString &path);
/// The flattened image, or a null image.
VANTATAVLOAPP_EXPORT QImage compositeImage(const QByteArray &data);
VANTATAVLOAPP_EXPORT QImage compositeImageOfFile(const QString &path);
} // namespace PSDCompositeReader
