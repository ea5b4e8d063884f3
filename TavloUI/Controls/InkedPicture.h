#pragma once

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QIcon>
#include <QtGui/QImage>

class QColor;
class QSize;
class QString;

/// Icons drawn as SVG pictures in "currentColor", inked with the palette's text colour so that
/// they read on light and dark window backgrounds alike.
namespace InkedPicture {

/// The picture at `resourcePath` (":/…/Name.svg") as an icon of the usual small sizes; a null
/// icon when the resources do not hold it.
TAVLOUI_EXPORT QIcon icon(const QString &resourcePath);
/// The same inked with `ink` (an accent colour, say) instead of the text colour; an ink that
/// is partly transparent makes the picture as transparent.
TAVLOUI_EXPORT QIcon icon(const QString &resourcePath, const QColor &ink);
/// The picture drawn at `pixelSize`, inked with the text colour or with `ink`; a null image
/// when the resources do not hold it.
TAVLOUI_EXPORT QImage image(const QString &resourcePath, const QSize &pixelSize);
TAVLOUI_EXPORT QImage image(const QString &resourcePath, const QSize &pixelSize, const QColor &ink);

/// A bundled palette picture (":/TavloUI/palettes/<name>.svg") as an icon inked for the window.
TAVLOUI_EXPORT QIcon palettePicture(const QString &name);
/// The same inked with `ink`.
TAVLOUI_EXPORT QIcon palettePicture(const QString &name, const QColor &ink);

} // namespace InkedPicture
