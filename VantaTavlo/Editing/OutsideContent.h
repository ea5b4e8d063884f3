#pragma once
// Checks on content that comes from outside the document (the clipboard of another program,
// a drop, a file) before any of it reaches the canvas. Nothing here runs, opens or fetches
// anything the content names.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace OutsideContent {

/// The most bytes of SVG text that are read.
constexpr qsizetype MaximumSVGSize = 16 * 1024 * 1024;
/// The deepest element nesting an SVG document may have.
constexpr int MaximumSVGDepth = 256;
/// The most bytes of a picture that are decoded, and its largest side in pixels.
constexpr qsizetype MaximumImageDataSize = 64 * 1024 * 1024;
constexpr int MaximumImageSide = 16384;
/// The most text pasted at once.
constexpr qsizetype MaximumTextLength = 8 * 1024 * 1024;

/// True when `text` holds a whole SVG document (both markers).
VANTATAVLOAPP_EXPORT bool looksLikeSVG(const QByteArray &text);

/// Whether SVG data may be shown: well formed, within the size and depth limits, no document
/// type declaration (so no entities), and no reference to anything but the document itself or
/// data: URIs. `reason` says what was wrong.
VANTATAVLOAPP_EXPORT bool isAcceptableSVG(const QByteArray &data, QString *reason = nullptr);

/// Decodes a picture within the limits; a null image with `reason` set otherwise. `format` is a
/// hint ("png", "jpeg"...), empty to let the reader guess.
VANTATAVLOAPP_EXPORT QImage decodeImage(const QByteArray &data, const QByteArray &format = {},
                                        QString *reason = nullptr);

} // namespace OutsideContent
