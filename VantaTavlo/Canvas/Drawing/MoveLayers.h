#pragma once
// Paints the canvas while graphics are dragged directly, or moved by a run of arrow-key
// nudges. What lies behind the moved graphics and what lies in front of them do not change
// while they move, so each is drawn once into an image of the visible area, and the moved
// graphics once into an image of their own; every step then only puts the three together,
// the moved graphics shifted by the distance moved. A drag shifts them to the nearest device
// pixel, and the frame drawn when the drag ends is exact again; a nudge's picture is used only
// for a shift of whole device pixels, which draws what a full repaint draws.
//
// It serves only moves whose graphics are adjacent in one layer's order (the drawing pass's
// split): anything else is drawn in full as usual. The images cover the visible area and are
// made again when the view scrolls or zooms, or the selection's highlight changes colour.
// A run of nudges keeps its images only while nothing but its nudges marked the view for
// repainting, and only while its nudges move every graphic by the same distance: any other
// change of what the canvas shows (an edit, an undo, a change of another graphic, even one a
// nudge brought about, such as a line that follows the moved ones) draws the next frame in
// full and the images are made again, and a moved line glued to a graphic that stays (which
// keeps that end where it is) is drawn in full at every nudge. While the images last, the
// selection's knob frame moves with them too, and the next nudge moves the same graphics.
// An image that would add nothing to the frame (nothing in front of the moved graphics) is
// left out, and one without a see-through pixel is copied rather than blended.

#include "CanvasDrawingPass.h"

#include "Canvas/SelectionKnobs.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTransform>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class GraphicView;
class QPainter;
class VTSelection;

class VANTATAVLOAPP_EXPORT MoveLayers
{
public:
    /// Largest image of the moved graphics, as a multiple of the visible area: beyond it a
    /// move is drawn in full.
    static constexpr double MaximumRunArea = 4.0;

    explicit MoveLayers(const GraphicView &view) : m_view(view), m_pass(view) {}

    /// Paints `area` (window units) from the images while the view's gesture drags graphics
    /// directly or a run of nudges goes on; answers false when the frame is to be drawn in
    /// full instead.
    bool paint(QPainter &painter, const QRect &area);
    /// Whether the last paint came from the images.
    bool isActive() const { return m_split.has_value(); }
    void clear();

    // A run of nudges ---------------------------------------------------------------------------
    /// A nudge is about to move the selection: its run's images are kept only when nothing
    /// else marked the view for repainting since the last nudge.
    void nudgeWillMove();
    /// While a nudge moves: the view was marked for repainting `graphics`; a graphic the
    /// nudge does not move changed otherwise, and the run's images go.
    void graphicsMarked(const GraphicList &graphics);
    void graphicMarked(const Graphic *graphic);
    /// The nudge is done: `translated` when it moved `moved` by one distance and changed
    /// nothing else; `keepable` when the next nudge may move them again unlisted.
    void nudgeDidMove(const std::shared_ptr<const GraphicList> &moved, bool translated, bool keepable);
    /// The run of nudges ended.
    void nudgesEnded();
    /// The graphics the run's last nudge moved, while nothing but its nudges changed the canvas
    /// since and they were listed without an artboard's contents (which change as the artboard
    /// moves over other graphics): the graphics the next nudge moves.
    std::shared_ptr<const GraphicList> keptNudgedGraphics() const;

    /// The frame of the selection's knobs and how many graphics it holds.
    struct KnobFrame
    {
        SelectionKnobs::Frame frame;
        std::size_t graphics = 0;
    };
    /// The knob frame `work` finds: while the run of nudges moves the selection and nothing
    /// else changes, found once and then moved with the run's graphics.
    KnobFrame runKnobFrame(const std::function<KnobFrame()> &work) const;

    /// What a nudge marks the view for repainting: the area around the marked graphics, and
    /// those of them that show badges.
    struct Marked
    {
        QRectF area;
        GraphicList badged;
    };
    /// What `work` finds of `graphics` as a nudge marks them: when they are the run's graphics
    /// and nothing else changed since its last nudge, found once and then moved with them.
    Marked runMarked(const GraphicList &graphics, const std::function<Marked()> &work) const;
    /// The bounds `work` finds of the graphics of `selection` during a nudge, found once and
    /// moved with them in the same way while they are the run's graphics.
    QRectF runSelectionBounds(const VTSelection &selection, const std::function<QRectF()> &work) const;

private:
    bool build(const GraphicList &moved, const QRect &visible);
    QImage drawPart(const QRect &rect, CanvasDrawingPass::Split::Part part);
    /// The graphics a run of nudges moves, when its images may be used.
    const GraphicList *nudgedGraphics() const;
    /// Whether a nudge goes on that moves the run's graphics as one, and nothing else changed
    /// since the run's last nudge, as far as this one marked the view so far.
    bool nudgeMovesRunAlone() const { return m_nudging && m_nudgesOnly; }
    /// Where the run's first graphic lies.
    QPointF runReference() const { return m_nudged->front()->bounds().topLeft(); }
    void forgetNudges();

    const GraphicView &m_view;
    CanvasDrawingPass m_pass;
    const void *m_source = nullptr; // the drag gesture, or this for a run of nudges
    GraphicList m_moved;
    bool m_unsplittable = false; // the moved graphics cannot be split around
    std::optional<CanvasDrawingPass::Split> m_split;
    QRect m_rect;    // window units the behind and in-front images cover
    QRect m_runRect; // window units the moved graphics' image covered when drawn
    QImage m_behind;
    QImage m_run;
    QImage m_inFront;
    QPointF m_referenceAt; // the first moved graphic's place when its image was drawn
    QColor m_highlight; // the selection highlight's colour in the images
    QTransform m_transform; // the view's canvas transform when they were drawn
    double m_scale = 0;
    double m_deviceRatio = 0;

    // The run of nudges: what it moves, whether only it marked the view, and the view's marks
    // after its last nudge.
    std::shared_ptr<const GraphicList> m_nudged = std::make_shared<const GraphicList>(); // shared with the nudge
    std::unordered_set<const Graphic *> m_nudgedSet;
    std::vector<const Graphic *> m_lastMarked; // all of the run's, as a nudge of it marked them
    bool m_nudging = false;
    bool m_nudgesOnly = false;
    bool m_keepable = false; // the next nudge may move m_nudged without listing them again
    quint64 m_marks = 0;
    quint64 m_wholeMarks = 0;
    // The selection's knob frame while the run lasts, and where its first graphic was then.
    mutable std::optional<KnobFrame> m_knobFrame;
    mutable QPointF m_knobFrameAt;
    // What a nudge of the run marked, and the selection's bounds, with where its first graphic
    // was then.
    mutable std::optional<Marked> m_marked;
    mutable QPointF m_markedAt;
    mutable std::optional<QRectF> m_selectionBounds; // empty when the selection is not the run's
    mutable QPointF m_selectionBoundsAt;
    mutable bool m_selectionLooked = false;
};
