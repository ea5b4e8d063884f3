#pragma once
// Encapsulated PostScript from our own PDF: conversion through poppler, the header with
// exact bounding boxes, subset-free font names, and the DOS EPS binary with a grey TIFF
// preview. Everything works on bytes: PostScript may carry binary sections.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>

#include <optional>

namespace EPSOutput {

inline const QByteArray Header = QByteArrayLiteral("%!PS-Adobe-3.0 EPSF-3.0");

/// The EPS preview choices of the preferences ("EPSPreview").
enum class PreviewKind { None = 0, DOSTIFF = 1, DOSWMF = 2, EPSI = 3 };
TAVLOUI_EXPORT PreviewKind previewKindFromName(const QString &name);

/// Converts a one-page PDF into EPS with poppler.
TAVLOUI_EXPORT std::optional<QByteArray> postScriptFromPDF(const QByteArray &pdf, Error *error = nullptr);

/// Puts the EPS header first, followed by a BoundingBox of whole points that encloses the
/// drawing (rounded outwards) and the exact HiResBoundingBox of `size`; bounding-box lines
/// the converter wrote are removed. Text without a first line break is left alone.
TAVLOUI_EXPORT QByteArray rewriteHeader(const QByteArray &postScript, const QSizeF &size);

/// Removes subset tags ("ABCDEF+") from the names of fonts that marker lines announce,
/// everywhere in the text.
TAVLOUI_EXPORT QByteArray removeFontSubsetTags(const QByteArray &postScript);

/// A grey, uncompressed TIFF made from an RGB(A) image file: grey = r/4 + g/2 + b/4, each
/// term on the 8-bit sample. None when the data is no image.
TAVLOUI_EXPORT std::optional<QByteArray> previewTIFFFromTIFFData(const QByteArray &tiff);

/// The DOS EPS binary: a 32-byte header, the PostScript, the WMF and the TIFF. Sections
/// above 4 GiB cannot be described by the header and are refused.
TAVLOUI_EXPORT std::optional<QByteArray> addDOSPreview(const QByteArray &eps, const QByteArray &wmf, const QByteArray &tiff,
                                                      Error *error = nullptr);

} // namespace EPSOutput
