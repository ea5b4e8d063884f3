#pragma once
// The tools that change what is there: the pen (a shape through clicked points), the point
// editor (dragging the points of lines and free-form shapes), the style brush (copies one
// graphic's styles onto others), the rubber stamp (repeats a graphic), magnets, and the
// diagramming tool (adds a connected child, sibling or parent of the selected shape).

#include "VTGraphicTool.h"

#include <TavloShapes/Graphics/ConnectionMagnet.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Shapes/VTSubpathPoints.h>

#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include <TavloUI/DrawingViews/TavloView.h>

#include <optional>
#include <vector>

class LineGraphic;
class QMimeData;
class ShapedGraphic;
class UndoManager;

/// One undoable change, named once at its end (without an undo manager the change alone).
VANTATAVLOAPP_EXPORT void performUndoableChange(UndoManager *undo, const QString &actionName,
                                                const std::function<void()> &change);
/// One undoable change on a canvas.
VANTATAVLOAPP_EXPORT void performUndoableChange(VTModel &model, const QString &actionName,
                                                const std::function<void()> &change);

/// The pen draws a free-form shape anchor by anchor, on the canvas as it grows: a click places
/// an anchor, a drag from it pulls out its two handles point-symmetrically, the next anchor
/// follows the mouse; a double click, a click on the first anchor or Return ends the shape,
/// Escape abandons it, Delete takes back the last anchor placed.
///
/// The outline is kept as a closed list of points in threes: anchor 0, its outgoing handle,
/// then for each further anchor j its incoming handle (3j - 1), itself (3j) and its outgoing
/// handle (3j + 1), and last the incoming handle of anchor 0 for the closing segment.
class VANTATAVLOAPP_EXPORT VTPenTool : public VTGraphicTool
{
public:
    QString className() const override { return QStringLiteral("VTPenTool"); }
    QString label() const override { return QStringLiteral("Pen"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Pen; }
    GraphicPtr prototypeInModel(VTModel *model) const override;
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    bool keyPressed(QKeyEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void resignActiveTool(TavloView &view) override { cancelTracking(view); }
    bool isConstructing() const override { return graphicBeingCreated() != nullptr; }
    /// The points and handles of the shape being drawn and of the selected shapes.
    void drawOverlay(QPainter &painter, TavloView &view) override;
    /// The outline's points in threes, as above (empty while no shape is being drawn).
    const std::vector<QPointF> &constructionPoints() const { return m_points; }

    /// The shape's points for `points` in threes: a single anchor shows as the segment to its
    /// outgoing handle.
    static std::vector<QPointF> scaledPoints(std::vector<QPointF> points);

protected:
    void beginShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view) override;
    bool finishShaping(Graphic &graphic, const ToolMouseEvent &event, TavloView &view) override;

private:
    /// While the pointer is outside the visible area, the canvas scrolls towards it.
    void scrollTowardsPointer();
    void insertAnchor(const QPointF &point);
    /// Removes the point `fromEnd` places before the end, three times.
    void removeAnchorBeforeEnd(int fromEnd);
    bool nearFirstAnchor(const QPointF &point) const;
    void selectPointKnob(TavloView &view, int number);
    void clearKnob(TavloView &view);
    void rebuild(TavloView &view);
    /// Ends the construction: keeps the shape when `keep` and the points make one.
    void finishConstruction(bool keep, const ToolMouseEvent &event, TavloView &view);
    void reset();

    std::vector<QPointF> m_points;
    double m_tolerance = 4.0;
    bool m_end = false;
    bool m_closing = false;
    bool m_pending = false;
    bool m_keep = false;
    std::unique_ptr<QTimer> m_scrollTimer;
    QPointer<TavloView> m_view;
};

/// The point editor: drags the vector points of the selected shape and their handles
/// (Ctrl-drag on a point pulls out its handles), adds a point where its outline is
/// double-clicked, and turns a shape into a free-form one on its first edit. Elsewhere a
/// click selects as the selection tool does.
class VANTATAVLOAPP_EXPORT VTBezierPointsTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTBezierPointsTool"); }
    QString label() const override { return QStringLiteral("Point Editor"); }
    QString baseImageName() const override { return QStringLiteral("BezierPoints"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::PointEditor; }
    bool alwaysSticky() const override { return true; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    void becomeActiveTool(TavloView &view) override;
    void resignActiveTool(TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void drawOverlay(QPainter &painter, TavloView &view) override;

    /// The outline of a shape as vector points in canvas coordinates.
    static VTSubpathPoints outlineOf(const ShapedGraphic &graphic);
    /// Draws `shaped`'s vector points and their handles in `view`'s coordinates; the points
    /// whose knobs `chosenIn` has selected are filled (none without it).
    static void drawVectorPoints(QPainter &painter, const TavloView &view, const ShapedGraphic &shaped,
                                 const VTSelection *chosenIn);
    /// Makes `graphic` a free-form shape through `outline` (canvas coordinates) as its first
    /// outline, keeping its other outlines.
    static void setOutline(ShapedGraphic &graphic, const VTSubpathPoints &outline);
    /// The vector point knob of `graphic` under `point` in `view`.
    static std::optional<VTKnob> knobUnderPoint(const ShapedGraphic &graphic, const QPointF &point,
                                                const TavloView &view);

private:
    /// The one selected shape and the knob under `point`, if any.
    std::shared_ptr<ShapedGraphic> knobCandidate(TavloView &view, const QPointF &point, std::optional<VTKnob> *knob) const;
    bool addPoint(ShapedGraphic &graphic, const QPointF &point, TavloView &view);

    std::shared_ptr<ShapedGraphic> m_graphic;
    VTSubpathPoints m_start;
    bool m_wasBezier = true;
    ShapePtr m_startShape;
    QRectF m_startBounds;
    VTKnob m_knob;
    bool m_moved = false;
};

/// The style brush: a click copies the style of the graphic under it into the brush (Alt, an
/// empty brush or sample mode), or paints the brush's style onto it. Which attributes it copies
/// is a mask kept in "Style Brush Styles", edited from the tool's pop-up menu; the brush itself
/// is a private pasteboard shared by every window, emptied whenever the mask changes.
class VANTATAVLOAPP_EXPORT VTStyleTool : public VTTool
{
public:
    /// Every attribute.
    static constexpr qint64 AllStyles = 0xFFFFFF;

    QString className() const override { return QStringLiteral("VTStyleTool"); }
    QString label() const override { return QStringLiteral("Style Brush"); }
    QString baseImageName() const override { return QStringLiteral("StyleBrush"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::StyleBrush; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool hasPopup() const override { return true; }
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    /// The attributes to copy (each checked when copied), then All Styles, No Styles and Clear
    /// Contents where they would change something.
    void popupMenu(QMenu &menu) override;
    void resetDefaults() override { clearContents(); }

    qint64 allowedStyles() const;
    void setAllowedStyles(qint64 mask);
    void selectAllStyles();
    void selectNoStyles();
    /// Switches one attribute bit; switching off the last one beeps and changes nothing.
    void toggleStyle(qint64 bit);
    void clearContents();
    /// The brush's style, or none when the brush is empty or does not read.
    std::optional<PlistDictionary> brushStyle() const;

    /// Graphic-style property lists on any pasteboard (the canvas's Copy and Paste Style use
    /// the same format).
    static std::optional<PlistDictionary> readStylePlistFromPasteboard(const QMimeData &pasteboard);
    static void writeStylePlist(const PlistDictionary &style, QMimeData &pasteboard);
    static QMimeData &styleBrushPasteboard();

    /// The brush's picture in the tool palettes: its brush image.
    QIcon image() const override;
    /// The brush's style painted under its bristles and handle (18 × 18 points), made on first
    /// use and drawn again whenever the brush changes.
    QImage brushImage() const;
    /// Bristles, handle and the arrows of copying (16 × 16 points).
    static QImage plainBrushImage();
    /// The cursor that paints: the brush image, until the brush changes.
    QCursor brushCursor() const;
    /// The cursor that copies, one for the whole application.
    static QCursor plainBrushCursor();
    static constexpr QPoint BrushHotSpot {4, 14};

private:
    /// Draws the brush image anew from the brush and tells the tool palettes its icon changed.
    void brushChanged();
    void redrawTheStyleBrush() const;
    /// A small polygon in the brush's style, or null when the brush is empty.
    std::shared_ptr<ShapedGraphic> polygonWithStyleFromBrushPasteboard() const;

    mutable QImage m_brushImage;
    mutable std::optional<QCursor> m_brushCursor;
};

/// The rubber stamp: Alt-click (or any click while it is empty) picks up the graphic under the
/// mouse onto a private pasteboard shared by every window; each plain click stamps a copy
/// centred where the mouse is, shown there beforehand as a preview.
class VANTATAVLOAPP_EXPORT VTStampTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTStampTool"); }
    QString label() const override { return QStringLiteral("Rubber Stamp"); }
    QString baseImageName() const override { return QStringLiteral("Stamp"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::RubberStamp; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    bool hasPopup() const override { return true; }
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    void mouseExited(TavloView &view) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    void resignActiveTool(TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    /// The stamp's graphics, faint, where a click would put them.
    void drawOverlay(QPainter &painter, TavloView &view) override;
    /// "Clear Contents", enabled while the stamp holds something.
    void popupMenu(QMenu &menu) override;
    void resetDefaults() override { clearContents(); }

    static QMimeData &stampPasteboard();
    bool hasContents() const;
    void clearContents();
    /// The stamp's graphics as a picture; null when it is empty.
    QImage toolDraggedImage() const;
    /// Where the mouse last moved over the canvas (canvas points), where the stamp lands.
    std::optional<QPointF> stampLocation() const { return m_location; }

private:
    void updateStamp(Qt::KeyboardModifiers modifiers, TavloView &view);
    void contentsChanged();

    std::optional<QPointF> m_location;
    bool m_previewing = false;
};

class VANTATAVLOAPP_EXPORT VTMagnetTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTMagnetTool"); }
    QString label() const override { return QStringLiteral("Magnet"); }
    QString toolTip() const override;
    ToolType type() const override { return ToolType::Magnet; }
    bool acceptsMouseMovedEvents() const override { return true; }
    /// A press on a shape adds a magnet there and drags it on; a press on a magnet drags it
    /// along the shape's outline, lining it up with the others; Alt-click deletes it.
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    /// Highlights the shape under the pointer; over a magnet the cursor says what a press does.
    void mouseMoved(const ToolMouseEvent &event, TavloView &view) override;
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;

    /// The shape a press at `point` works on, a magnet within reach first (its index in
    /// `magnet`, else -1): shapes on visible, unlocked layers only.
    static GraphicPtr magneticGraphicAt(TavloView &view, const QPointF &point, int *magnet);

    /// Within this distance (canvas points, each axis) a dragged magnet lines up with another.
    static constexpr double SnapDistance = 4.0;
    /// The offset from `point` to the nearest of the edges, quarter lines and centre line of
    /// `frame` on each axis.
    static QPointF guideDelta(const QRectF &frame, const QPointF &point);
    /// `point` lined up on each axis with the frame's nearest quarter line within the snapping
    /// distance, or else with the nearest of `magnets` (canvas points) strictly within it,
    /// skipping index `excluded`; the guides to show go to `guides`.
    static QPointF snappedPoint(const std::vector<QPointF> &magnets, int excluded, const QPointF &point,
                                const QRectF &frame, std::vector<QLineF> *guides);
    /// The point of `outline` nearest to `point`.
    static QPointF nearestPointOnOutline(const QPainterPath &outline, const QPointF &point);

private:
    void showGuides(TavloView &view, const std::vector<QLineF> &guides);
    void restore(TavloView &view);

    GraphicPtr m_graphic;
    int m_index = -1;
    bool m_added = false;
    bool m_moved = false;
    std::vector<ConnectionMagnet> m_original;
    std::vector<QPointF> m_snapTargets;
};

class TavloViewModel;

/// Grows a diagram through the window's outline: a click on empty canvas adds a child of the
/// first selected shape, Alt-click a sibling, Shift-click a parent, Alt-Shift-click a
/// partner, Ctrl-click an unconnected shape (Ctrl with Shift: a parent of nothing, with
/// Alt-Shift: a partner of nothing). The new shape lands centred on the click, alone
/// selected, and a drag moves it at once. Further selected shapes are joined to a new child
/// or parent too. A click on an unlocked graphic selects it as the selection tool does.
class VANTATAVLOAPP_EXPORT VTDiagramTool : public VTTool
{
public:
    QString className() const override { return QStringLiteral("VTDiagramTool"); }
    QString label() const override { return QStringLiteral("Diagramming"); }
    QString baseImageName() const override { return QStringLiteral("Diagram"); }
    QString toolTip() const override;
    QString localizedLongLabel() const override;
    ToolType type() const override { return ToolType::Diagramming; }
    bool allowsGraphicSelectionChanges() const override { return true; }
    bool acceptsMouseMovedEvents() const override { return true; }
    Press mouseDown(const ToolMouseEvent &event, TavloView &view) override;
    void mouseDragged(const ToolMouseEvent &event, TavloView &view) override;
    void mouseUp(const ToolMouseEvent &event, TavloView &view) override;
    void cancelTracking(TavloView &view) override;
    /// The cursor shows the relation a click would make: child, sibling, parent, or a shape
    /// of its own with nothing selected or with Ctrl; the arrow over a graphic.
    QCursor cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    /// Shows the cursor for the keys now held.
    void flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view) override;

    /// The new graphics of one new item in the relationship to each node (codes of
    /// OutliningSidebarLogicProvider::Relationship), made on each node's canvas; the first
    /// becomes the selection.
    GraphicList addRelationship(int relationship, const VTOutlineNodeList &nodes, TavloView &view);
    GraphicList addChildren(const VTOutlineNodeList &nodes, TavloView &view) { return addRelationship(0, nodes, view); }
    GraphicList addSiblings(const VTOutlineNodeList &nodes, TavloView &view) { return addRelationship(1, nodes, view); }
    GraphicList addParents(const VTOutlineNodeList &nodes, TavloView &view) { return addRelationship(2, nodes, view); }
    GraphicList addSpouses(const VTOutlineNodeList &nodes, TavloView &view) { return addRelationship(3, nodes, view); }
    GraphicList addAunts(const VTOutlineNodeList &nodes, TavloView &view) { return addRelationship(4, nodes, view); }
    /// The nodes by canvas (a node without graphic counts on the current canvas), each
    /// group in the given order.
    static std::vector<VTOutlineNodeList> groupNodesByModel(const VTOutlineNodeList &nodes, TavloViewModel *viewModel);
    /// The canvas of the first node whose graphic has one, or null.
    static VTModel *firstModelInNodes(const VTOutlineNodeList &nodes);
    /// The outline logic that edits the canvases of `viewModel`'s window: the window's own.
    static OutliningSidebarLogicProvider *outliningLogicProvider(TavloViewModel *viewModel);

    static const QCursor &diagramSoloCursor();
    static const QCursor &diagramChildCursor();
    static const QCursor &diagramParentCursor();
    static const QCursor &diagramSiblingCursor();

private:
    GraphicPtr m_dragged;
    QPointF m_dragStart;
    QPointF m_dragOrigin;
};
