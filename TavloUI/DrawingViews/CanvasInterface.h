#pragma once
// The narrow view of a canvas widget that tools and tracking strategies work through:
// coordinate conversion, repainting, the canvas's spatial index, the selection and the few
// queries selection gestures need. Points and rectangles are document points unless named
// "view". A test drives a tool with a stub of this interface and no widget.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

class SpatialIndex;
class VTSelection;

/// Option bits of the canvas queries (graphicUnderPoint, graphicsIntersectingRect, ...).
namespace CanvasQuery {
inline constexpr unsigned SearchMasterLayers = 1;
inline constexpr unsigned SearchLockedLayers = 2;
inline constexpr unsigned AllowLockedGraphics = 4;
inline constexpr unsigned OnlyLines = 8;
inline constexpr unsigned DeepestGroupMember = 16;
inline constexpr unsigned OnlyArtboardLayers = 32;
inline constexpr unsigned TextAreaWins = 64;
/// Rectangle queries: only graphics lying wholly inside the rectangle.
inline constexpr unsigned Enclosed = 0x80;
} // namespace CanvasQuery

class TAVLOUI_EXPORT CanvasInterface
{
public:
    virtual ~CanvasInterface();

    virtual QPointF documentToView(const QPointF &point) const = 0;
    virtual QPointF viewToDocument(const QPointF &point) const = 0;
    /// View units per document point.
    virtual double pixelsPerPoint() const = 0;
    /// Schedules a repaint of a document rectangle.
    virtual void repaintDocumentRect(const QRectF &rect) = 0;
    /// Scrolls so that a document rectangle is visible.
    virtual void ensureDocumentRectVisible(const QRectF &rect) = 0;

    /// The shown canvas's index, or null without a canvas.
    virtual SpatialIndex *spatialIndex() = 0;
    /// The selection of the canvas shown, or null.
    virtual VTSelection *selection() const = 0;

    virtual GraphicPtr graphicUnderPoint(const QPointF &point, unsigned options) = 0;
    virtual GraphicList graphicsIntersectingRect(const QRectF &rect, unsigned options) = 0;
    virtual GraphicList graphicsEnclosedByRect(const QRectF &rect, unsigned options) = 0;
    /// The rubber band and a second, filled rectangle shown while a band is tracked.
    virtual void setRubberbandRect(const QRectF &band, const QRectF &highlight) = 0;
    /// The area the selection's graphics, knobs and highlights cover.
    virtual QRectF selectedDrawingBounds() const = 0;
};
