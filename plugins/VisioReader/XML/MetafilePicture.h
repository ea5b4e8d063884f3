#pragma once
// Pictures that Visio keeps as Windows metafiles: an enhanced metafile (EMF, through
// libemf2svg) or a Windows metafile (WMF, through libwmf) drawn into a PNG image the model
// can hold. The libraries turn the records into SVG, which Qt's SVG renderer draws.
//
// Hostile input is bounded: files beyond MaximumBytes are refused, the picture is drawn at
// most MaximumSide pixels on its longer side, and a file the library cannot read gives no
// picture (the caller shows the unreadable-picture grey).

#include <QtCore/QByteArray>

namespace MetafilePicture {

inline constexpr qsizetype MaximumBytes = qsizetype(64) << 20;
inline constexpr int MaximumSide = 2048;
/// The longer side of a picture whose metafile gives no size of its own.
inline constexpr int DefaultSide = 512;

enum class Kind { Enhanced, Windows };

/// Whether the header of a Windows metafile describes records that fit in the file. The
/// library allocates what the header claims before it reads a record, so a few hostile bytes
/// could otherwise make it ask for gigabytes; files that fail this are not handed to it.
bool plausibleWindowsHeader(const QByteArray &metafile);

/// A copy of an enhanced metafile whose header the converter can read without leaving the
/// file: a description or pixel format that does not lie inside the header record is
/// dropped. Empty when the data does not start with an enhanced metafile header.
QByteArray boundedEnhancedMetafile(const QByteArray &metafile);

/// The picture as PNG, or empty when the data cannot be drawn.
QByteArray png(const QByteArray &metafile, Kind kind);
/// The SVG the library makes of the metafile, or empty.
QByteArray svg(const QByteArray &metafile, Kind kind);

} // namespace MetafilePicture
