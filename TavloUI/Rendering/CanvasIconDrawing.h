#pragma once
// The small pictures of a canvas that lists and pickers show: the sidebar icon, the graphics
// such an icon draws (and those graphics carried as a plain dictionary), and the renderer an
// icon is drawn with, set up on the main thread so that it can draw on any thread.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <memory>

class VTGraphic2Image;
class VTModel;

namespace CanvasIconDrawing {

/// Icon sizes that shrink the canvas below this many points either way draw no graphics.
inline constexpr double MinimumIconExtent = 5.0;
/// The thinnest line of a sidebar icon: 0.4 in single precision.
inline constexpr double SidebarIconThinnestLine = double(0.4f);

/// The scale that fits the canvas's finite rectangle into `size`, never above 1.
TAVLOUI_EXPORT double iconScale(const VTModel &canvas, const QSizeF &size);
/// The graphics of the canvas an icon at `scale` shows: those on visible layers that leave a
/// mark at that scale; none at all when the canvas would shrink below 5 points.
TAVLOUI_EXPORT GraphicList iconDrawableGraphics(const VTModel &canvas, double scale);
/// The same choice among `candidates` (a layer's graphics, say), whatever their layers' visibility.
TAVLOUI_EXPORT GraphicList iconDrawableGraphics(const VTModel &canvas, const GraphicList &candidates, double scale);

/// The renderer of the sidebar icon of the canvas showing `graphics` (copied now: call it on
/// the main thread; the renderer may then draw on any thread).
TAVLOUI_EXPORT std::unique_ptr<VTGraphic2Image> sidebarIconRenderer(VTModel &canvas, const QSizeF &size,
                                                                    const GraphicList &graphics, bool drawBackground);
/// The sidebar icon of the canvas showing `graphics`, at most `size` (and never enlarged).
TAVLOUI_EXPORT QImage drawCanvasSidebarIcon(VTModel &canvas, const QSizeF &size, const GraphicList &graphics,
                                            bool drawBackground = true);

/// {"GraphicsList": [...]} of the graphics an icon of `size` draws (iconDrawableGraphics).
TAVLOUI_EXPORT PlistDictionary graphicsDictionaryForIconDrawing(VTModel &canvas, const QSizeF &size);
/// The graphics of such a dictionary, made back as free-standing graphics of `canvas`.
TAVLOUI_EXPORT GraphicList restoreIconDrawingGraphicsFromDictionary(VTModel &canvas, const PlistDictionary &icon);

} // namespace CanvasIconDrawing
