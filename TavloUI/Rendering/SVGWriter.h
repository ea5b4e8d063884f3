#pragma once
// SVG of graphics: one group element per graphic (groups nest their members), drawn
// through the SVG paint device so that text stays text.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderItems.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>

class VTModel;

namespace SVGWriter {

/// The SVG of `items` (front-most first) over `area` (canvas coordinates), layer runs
/// back to front with their opacity; hidden layers are left out.
TAVLOUI_EXPORT QByteArray svgDataFor(const RenderItems &items, const VTModel *model, const QRectF &area);

} // namespace SVGWriter
