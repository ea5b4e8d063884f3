#pragma once
// Paints the canvas while graphics are dragged directly. What lies behind the moved graphics
// and what lies in front of them do not change during the drag, so each is drawn once into
// an image of the visible area, and the moved graphics once into an image of their own;
// every step then only puts the three together, the moved graphics shifted by the distance
// dragged (to the nearest device pixel). The frame drawn when the drag ends is exact again.
//
// It serves only drags whose graphics are adjacent in one layer's order (the drawing pass's
// split): anything else is drawn in full as usual. The images cover the visible area and are
// made again when the view scrolls or zooms, or the selection's highlight changes colour.

#include "CanvasDrawingPass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <optional>

class CanvasGesture;
class GraphicView;
class QPainter;

class VANTATAVLOAPP_EXPORT MoveLayers
{
public:
    /// Largest image of the moved graphics, as a multiple of the visible area: beyond it a
    /// drag is drawn in full.
    static constexpr double MaximumRunArea = 4.0;

    explicit MoveLayers(const GraphicView &view) : m_view(view), m_pass(view) {}

    /// Paints `area` (window units) from the images while the view's gesture drags graphics
    /// directly; answers false when the frame is to be drawn in full instead.
    bool paint(QPainter &painter, const QRect &area);
    /// Whether the last paint came from the images.
    bool isActive() const { return m_split.has_value(); }
    void clear();

private:
    bool build(const GraphicList &moved, const QRect &visible);
    QImage drawPart(const QRect &rect, CanvasDrawingPass::Split::Part part);

    const GraphicView &m_view;
    CanvasDrawingPass m_pass;
    const CanvasGesture *m_gesture = nullptr;
    GraphicList m_moved;
    bool m_unsplittable = false; // the gesture's graphics cannot be split around
    std::optional<CanvasDrawingPass::Split> m_split;
    QRect m_rect;    // window units the behind and in-front images cover
    QRect m_runRect; // window units the moved graphics' image covered when drawn
    QImage m_behind;
    QImage m_run;
    QImage m_inFront;
    QPointF m_referenceAt; // the first moved graphic's place when its image was drawn
    QColor m_highlight; // the selection highlight's colour in the images
    double m_scale = 0;
    double m_deviceRatio = 0;
};
