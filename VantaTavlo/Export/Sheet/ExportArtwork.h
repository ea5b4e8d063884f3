#pragma once
// The pictures of the export sheet, drawn rather than shipped: the export-type button
// images, the checkerboard tile behind transparent previews, the EPS and SVG document
// pictures, and a plain document picture where the desktop offers no file icon.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtGui/QImage>
#include <QtCore/QString>

namespace ExportArtwork {
inline const QString CheckerboardTile = QStringLiteral("TransparencyCheckerboardBackground-24");
inline const QString EPSPicture = QStringLiteral("VTEPS");
inline const QString SVGPicture = QStringLiteral("VTSVG.icns");

/// The named image, or a null image for a name this application has no picture of.
VANTATAVLOAPP_EXPORT QImage namedImage(const QString &name);
/// A document page labelled with `label`, `side` pixels square.
VANTATAVLOAPP_EXPORT QImage documentPicture(const QString &label, int side = 128);
} // namespace ExportArtwork
