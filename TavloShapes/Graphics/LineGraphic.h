#pragma once
// A line: a list of points from the tail (first) to the head (last), a line type that turns
// them into a path (straight segments, a smooth curve through them, an orthogonal route
// between the ends, or Bézier anchors with control points), line ends, hops where it crosses
// other lines, labels riding on it, and ends that may be glued to other graphics.
//
// A glued end follows its target: when the target's geometry changes the line moves that
// end (registering the undo of its points), so undoing a move restores the points exactly.
// While undo replays, a line whose points its own undo already restored keeps them; a line
// moved with undo registration off follows its target back.
// Ends glue to a magnet (target info n >= 1) or to the whole graphic (target info 0: where
// the segment towards the target's centre meets its outline). A target leaving the canvas
// lets go of its lines, which keep their last points.
//
// Bézier lines keep their points as anchor, control, control, anchor, ... (3k + 1 points);
// points beyond the last whole segment run straight.

#include "LineGraphicTypes.h"
#include "VTConnection.h"
#include "VTConnectionGeometry.h"

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <optional>
#include <vector>

class LineStyleElement;
class StrokeStyleElement;
class VTLabelConnection;
class LineGraphic;
using LineGraphicPtr = std::shared_ptr<LineGraphic>;

class TAVLOSHAPES_EXPORT LineGraphic : public Graphic
{
public:
    LineGraphic();
    explicit LineGraphic(const std::vector<QPointF> &points);
    ~LineGraphic() override;
    static LineGraphicPtr make(const std::vector<QPointF> &points = {});

    QString className() const override { return QStringLiteral("LineGraphic"); }
    /// A copy with the same points, type, ends and copies of the labels; its ends are not glued.
    GraphicPtr copy() const override;
    bool isConsideredALine() const override { return true; }
    const LineGraphic *asLine() const override { return this; }
    bool canRotate() const override { return false; }

    // Points -----------------------------------------------------------------------------
    const std::vector<QPointF> &pointArray() const { return m_points; }
    const std::vector<QPointF> &points() const { return m_points; }
    int pointCount() const { return int(m_points.size()); }
    /// The point at `index`, or a null point out of range.
    QPointF pointAtIndex(int index) const;
    QPointF tailPoint() const { return pointAtIndex(0); }
    QPointF headPoint() const { return pointAtIndex(pointCount() - 1); }
    void setPoints(const std::vector<QPointF> &points); // W
    void addPoint(const QPointF &point); // W; the new point becomes the head
    void insertPoint(const QPointF &point, int index); // W; index clamped
    void removePointAtIndex(int index); // W; a line keeps at least two points
    void removeAllPoints(); // W
    /// Removes points that repeat their predecessor or lie on the straight run between their
    /// neighbours (straight and orthogonal lines). Answers whether any went. W
    bool removeExtraPoints();
    /// The control points of a Bézier line (every point that is no anchor); empty otherwise.
    std::vector<QPointF> controlPointArray() const;
    /// Moves point `index` by `delta`. Moving a glued end lets go of its target. W
    void moveKnob(int index, const QPointF &delta);
    /// Swaps tail and head: points, connections and line ends. W
    void reverseLine();

    // Type, ends and hops (read from and written to the line style) ----------------------
    VTLineType lineType() const;
    void setLineType(VTLineType type); // W
    VTHopType hopType() const;
    void setHopType(VTHopType type); // W
    /// Line-end names; empty for none.
    QString headArrow() const;
    QString tailArrow() const;
    /// Sets the end of the line-end registry of that name (empty or unknown: none). W
    void setHeadArrow(const QString &name);
    void setTailArrow(const QString &name);
    /// The line style carries the type, ends and hops: a new one reroutes the line. W
    void setLineStyle(std::shared_ptr<const LineStyleElement> style) override;
    /// The stroke width the line draws with (0 when the stroke draws nothing).
    double lineWidth() const;

    // Path -------------------------------------------------------------------------------
    /// The line's path in canvas coordinates (without hops).
    QPainterPath bezierPath() const;
    double bezierLength() const;
    /// Drops the cached path; the next use recomputes it.
    void resetPath() const;
    /// Makes the line draw `path` (canvas coordinates) in place of the path its line type
    /// makes from its points, for as long as it keeps its present points and line type; moved
    /// whole, it moves the path along. For readers of curves that no line type makes, the line
    /// running through points along them. Registers no undo.
    void setBezierPath(const QPainterPath &path);
    /// The point at `position` (0 tail .. 1 head) of the path's length.
    QPointF getPointForPosition(double position) const;
    /// The point at `position`, moved `offset` points to the right of the line's direction,
    /// and the direction there (degrees, clockwise).
    QPointF getPointForPosition(double position, double offset, double *angle) const;
    /// The position (0..1) of the point of the path nearest to `point`.
    double getPositionForPoint(const QPointF &point) const;

    // Connections ------------------------------------------------------------------------
    const VTConnection &head() const { return m_head; }
    const VTConnection &tail() const { return m_tail; }
    /// Glues (or with an empty connection, frees) an end and moves it onto its target. A
    /// connection to the line itself is refused. W
    void setHead(const VTConnection &head);
    void setTail(const VTConnection &tail);
    GraphicPtr headGraphic() const { return m_head.target(); }
    GraphicPtr tailGraphic() const { return m_tail.target(); }
    /// Moves glued ends onto their targets. W
    void updateConnectedEnds();
    void connectedTargetDidChange(Graphic *target) override;

    /// While one of these lives, lines whose targets move only note it; when the last one
    /// ends, each noted line follows its targets once (as connectedTargetDidChange would).
    /// For moving many graphics at once, so a line is not recomputed for every move.
    class TAVLOSHAPES_EXPORT DeferredEndUpdates
    {
    public:
        DeferredEndUpdates();
        ~DeferredEndUpdates();
        DeferredEndUpdates(const DeferredEndUpdates &) = delete;
        DeferredEndUpdates &operator=(const DeferredEndUpdates &) = delete;
    };
    void connectedTargetWillBeRemoved(Graphic *target) override;
    /// The front-most of `graphics` (front-most first) that an end dropped at `point` glues
    /// to, with the target info it would use: a magnet within reach (`knobScale` as for
    /// magnetUnderPoint) gives its number, else a point on the graphic gives 0; on a line that
    /// takes connections, the index of its point nearest to `point`. Graphics that refuse
    /// connections count only with `overrideAllowConnections`.
    GraphicPtr connectionUnderPoint(const QPointF &point, const GraphicList &graphics, int *targetInfo,
                                    double knobScale, bool overrideAllowConnections = false) const;

    // Labels -----------------------------------------------------------------------------
    const GraphicList &labels() const { return m_labels; }
    GraphicPtr labelAtIndex(int index) const;
    /// Puts `label` on the line. W
    void addLabel(const GraphicPtr &label, double position = 0.5, double offset = 0.0,
                  VTRotationType rotationType = VTRotationType::Horizontal);
    /// Puts `label` at the middle of the line and answers it. W
    GraphicPtr createLabel(const GraphicPtr &label);
    void removeLabel(const GraphicPtr &label); // W
    /// Puts `label` on the line where `point` lies: at the position of the nearest point of
    /// the path, offset by the point's distance from it (positive to the right). Answers the
    /// connection, or null when the label cannot be added. W
    std::shared_ptr<VTLabelConnection> labelConnectionAtPoint(const QPointF &point, const GraphicPtr &label);
    /// The label whose outline `point` hits, or null.
    GraphicPtr labelAtPoint(const QPointF &point, double padding) const;
    /// Observable: whether the line leaves a gap under its labels.
    bool labelsClipDrawing() const { return m_labelsClipDrawing.get(); }
    void setLabelsClipDrawing(bool clip); // W
    AnyObservableValue<bool> &labelsClipDrawingProperty() { return m_labelsClipDrawing.observable(); }
    /// Whether ends of other lines may glue to this line, each at one of its points (off
    /// unless set).
    bool allowConnections() const override { return m_allowConnections; }
    void setAllowConnections(bool allow); // W
    /// The index of the point nearest to `point`; 0 for a line without points.
    int nearestPointIndex(const QPointF &point) const;

    // Hops -------------------------------------------------------------------------------
    /// Finds where this line crosses the lines drawn below it (over hops) or above it (under
    /// hops) on its canvas, and keeps the crossings for drawing. Answers their count.
    int lookForHops();
    /// Distances along the path (points from the tail) of the crossings lookForHops() found.
    const std::vector<double> &hops() const { return m_hops; }
    /// The half-width of one hop.
    double hopRadius() const;
    /// The path as drawn: bezierPath() with the hops cut in.
    QPainterPath drawnPath() const;

    // Geometry, drawing, hit testing -------------------------------------------------------
    void setBounds(const QRectF &bounds) override; // W; scales the points
    void moveBy(const QPointF &delta) override; // W
    void setLayer(VTLayer *layer) override;
    QRectF geometricBounds() const override;
    QRectF drawingBoundsWithoutShadow() const override;
    QPainterPath outlinePath() const override;
    /// A line's handles are its points (path-point knobs numbered by index).
    std::vector<KnobPlace> knobPlaces() const override;
    void setPointForSelectedKnob(const QPointF &point, const VTKnob &knob, bool constrain, bool fromCenter) override;
    bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const override;
    void draw(QPainter &painter, const VTDrawingViewProperties &properties) const override;
    /// Works out what draw() takes from the line (its pens, the path as drawn, its ends) and
    /// keeps it until the line changes, so that drawing it is only the drawing. For copies
    /// about to be drawn (an export's), on whichever thread measures them; a line drawn on
    /// screen works it out as it draws, keeping nothing.
    void keepDrawValues() const;

protected:
    LineGraphic(const LineGraphic &other);

private:
    friend struct LineGraphicCoding;

    friend class GraphicTranslation;

    // Without undo or notices (readers and copies).
    void setPointsRaw(const std::vector<QPointF> &points);
    /// Puts the points in place as one change, registering its undo when `undoable`. Points
    /// that are all the present ones moved by `delta`, on a line without hops or labels (which
    /// would follow a new path), move the path and the drawing bounds kept with them.
    void placePoints(std::vector<QPointF> points, const QPointF &delta, bool undoable);
    /// The line followed its targets just now: it need not follow them again when the end
    /// updates deferred meanwhile are done.
    void settleDeferredEnds();
    /// The bounds of the line and its ends, without labels.
    QRectF lineBoundsWithEnds(const QPainterPath &headEnd, const QPainterPath &tailEnd, double lineWidth) const;
    void setEndRaw(bool head, const VTConnection &connection);
    void attachLabelRaw(const GraphicPtr &label, double position, double offset, VTRotationType rotationType);

    void setEnd(bool head, const VTConnection &connection);
    /// The points with the glued ends moved onto their targets.
    std::vector<QPointF> gluedPoints(std::vector<QPointF> points) const;
    QPointF endPointFor(const VTConnection &end, const QPointF &reference) const;
    QPointF referencePointFor(bool head, const std::vector<QPointF> &points) const;
    void pathDidChange();
    bool undoIsReplaying() const;
    /// The widths that size the ends: the line's, and the gap of a double line (else 0).
    struct EndWidths
    {
        double line = 0.0;
        double gap = 0.0;
    };
    static EndWidths endWidthsFor(const StrokeStyleElement &stroke);
    /// Where the path meets its tail (`head` false) or head, and the direction it runs there.
    const VTConnectionGeometry::PointOnPath &endTip(bool head) const;
    QPainterPath endPath(bool head) const;
    QPainterPath endPath(bool head, const LineStyleElement &style, EndWidths widths) const;
    /// drawingBoundsWithoutShadow() with the ends' paths already made.
    QRectF drawingBoundsWithEnds(const QPainterPath &headEnd, const QPainterPath &tailEnd, double lineWidth) const;
    /// Discs around the tips of the ends within which the line itself is not drawn.
    QPainterPath endInsetArea(const LineStyleElement &style, EndWidths widths) const;

    std::vector<QPointF> m_points;
    VTConnection m_head;
    VTConnection m_tail;
    GraphicList m_labels;
    CompactProperty<bool> m_labelsClipDrawing {false};
    std::vector<double> m_hops;
    struct GivenPath;
    // The path and its ends' tips, made when first asked for (drawing, hit tests) and kept:
    // lines that are never drawn do without.
    struct PathCache
    {
        std::shared_ptr<const GivenPath> given; // setBezierPath()'s, kept when the rest is reset
        std::optional<QPainterPath> path;
        VTLineType lineType = VTLineType::Straight; // the type `path` was made for
        std::optional<VTConnectionGeometry::PointOnPath> endTips[2]; // of `path`: tail, head
    };
    mutable std::unique_ptr<PathCache> m_pathCache;
    /// What draw() takes from the line, as it was at `stamp`.
    struct DrawValues
    {
        ChangeStamp stamp;
        QPen pen; // Qt::NoPen when the line draws no stroke
        QPen gap; // a double line's gap, or Qt::NoPen
        EndWidths widths;
        QPainterPath path; // drawnPath()
        QPainterPath ends[2]; // head, tail
        /// Where the line stops short of its ends' tips (endInsetArea()).
        QPainterPath cut;
    };
    DrawValues drawValues() const;
    /// draw() for a line whose labels clip it or that has ends: within a saved state.
    void drawClippedOrWithEnds(QPainter &painter, const DrawValues &values, const QPainterPath &path, const QPen &pen,
                               bool clipsLabels) const;
    mutable std::unique_ptr<const DrawValues> m_drawValues;
    bool m_allowConnections = false;
    bool m_followingTarget = false; // breaks cycles of lines glued to each other
};

Q_DECLARE_METATYPE(LineGraphic *)
