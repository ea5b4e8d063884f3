#pragma once
// Encodes a rendered image as PNG, JPEG, BMP, GIF or TIFF with a resolution, a lossy
// quality and, when a background was drawn, without alpha.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Export/ExportType.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

struct BitmapEncodeOptions
{
    /// Dots per inch written into the file.
    double dpi = 72.0;
    /// Lossy quality from 0 (smallest) to 1 (best); values outside are clamped.
    double quality = 0.9;
    /// Write no alpha channel (the image has an opaque background).
    bool opaque = false;
};

namespace BitmapEncoder {

inline const QString ErrorDomain = QStringLiteral("com.vantaworks.vantatavlo.render");
enum ErrorCode { UnsupportedType = 1, EncodingFailed = 2, ImageTooLarge = 3 };

/// Whether the export type is one of the bitmap types 0 to 4.
TAVLOUI_EXPORT bool isBitmapType(ExportType type);
TAVLOUI_EXPORT std::optional<QByteArray> encode(const QImage &image, ExportType type, const BitmapEncodeOptions &options,
                                               Error *error = nullptr);
/// Whether an image of `type` keeps its alpha channel with `options`.
TAVLOUI_EXPORT bool keepsAlpha(ExportType type, const BitmapEncodeOptions &options);
/// The resolution written for `options`.
TAVLOUI_EXPORT int dotsPerMetre(const BitmapEncodeOptions &options);
/// A GIF with a palette of 216 colours and a transparent entry (giflib).
TAVLOUI_EXPORT std::optional<QByteArray> encodeGIF(const QImage &image, const BitmapEncodeOptions &options,
                                                  Error *error = nullptr);

} // namespace BitmapEncoder
