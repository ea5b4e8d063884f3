#pragma once
// The small pictures of the colour controls, drawn for the current appearance: the colour
// panel's wheel, the eyedropper, the eye of the list preferences and the swap arrows.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtGui/QIcon>

class QPainter;
class QPalette;

namespace ColorIcons {
/// The colour wheel of the colour-panel buttons, drawn into `r`.
TAVLOUI_EXPORT void paintColorPanel(QPainter &painter, const QRectF &r, const QColor &rim);
TAVLOUI_EXPORT QIcon colorPanel(const QPalette &palette);
TAVLOUI_EXPORT QIcon eyedropper(const QPalette &palette);
TAVLOUI_EXPORT QIcon eye(const QPalette &palette);
TAVLOUI_EXPORT QIcon swapArrows(const QPalette &palette);
} // namespace ColorIcons
