#pragma once
// The gestures of the selection tool on the canvas, each a state machine fed one event at a
// time by the canvas view (no nested event loop): moving the selection, resizing and turning
// it by its knobs, and dragging a guide. Points are canvas points.
//
// A gesture changes the graphics live with undo registration suspended. release() puts the
// start back unrecorded and makes the final change again as one undo entry under the
// gesture's name, so one gesture is one undo step and undoing it restores the start exactly;
// a gesture that changed nothing records nothing. cancel() (Escape, focus loss, a second
// button) leaves everything as it was.

#include "ArtboardMoves.h"
#include "MoveOffset.h"
#include "SelectionKnobs.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Interaction/GraphicTracker.h>

#include <QtCore/QLineF>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CanvasInterface;
class LineGraphic;
class UndoManager;
class VTGuideCache;
class VTManualGuide;
class VTModel;

class VANTATAVLOAPP_EXPORT CanvasGesture
{
public:
    virtual ~CanvasGesture();
    virtual void move(const QPointF &point, Qt::KeyboardModifiers modifiers) = 0;
    /// Re-runs the last point with the new modifiers (Shift changes constraints at once).
    void modifiersChanged(Qt::KeyboardModifiers modifiers) { move(m_last, modifiers); }
    /// Ends the gesture at `point`; answers whether anything changed.
    virtual bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) = 0;
    virtual void cancel() = 0;
    QPointF lastPoint() const { return m_last; }

protected:
    QPointF m_last;
};

/// Runs changes with undo registration suspended, then records them as one named entry.
class VANTATAVLOAPP_EXPORT SilentEdit
{
public:
    explicit SilentEdit(UndoManager *undo);
    ~SilentEdit();
    SilentEdit(const SilentEdit &) = delete;
    SilentEdit &operator=(const SilentEdit &) = delete;

    /// Runs `revert` unrecorded, then `apply` recorded as one entry named `name`.
    void commit(const std::function<void()> &revert, const std::function<void()> &apply, const QString &name);
    /// Runs `revert` unrecorded and ends the edit.
    void cancel(const std::function<void()> &revert);

private:
    void resume();
    UndoManager *m_undo;
    bool m_suspended = false;
};

/// Moves graphics with the pointer: grid snapping, a Shift axis constraint, and auto-scroll
/// while the pointer rests near or outside the visible edge. One "Move" undo entry.
///
/// Unless a moved graphic is a line or has a line glued to a graphic that stays, the graphics
/// move directly: the canvas's notices are held for the drag, each step repaints the old and
/// new area of the moved graphics once, and the canvas hears of the change when it ends.
/// The moved graphics (one, or the common frame of several) are pulled onto the smart guides
/// they come within 4 pixels of (Ctrl turns smart guides the other way for the moment).
///
/// Artboards carry the graphics inside them; with Meta held they move alone (ArtboardMoves).
///
/// A single solid graphic can be dropped onto a line as its label: a graphic in the label
/// role looks for a line under its centre unless Meta is held, any other only while Meta is
/// held. Over such a line (not one glued to the graphic, not a locked one) its centre snaps
/// onto the line, and on release it becomes the line's label, in the same undo entry.
class VANTATAVLOAPP_EXPORT MoveGesture : public QObject, public CanvasGesture
{
    Q_OBJECT

public:
    static constexpr int AutoScrollMilliseconds = 100;
    /// Window units kept visible around the pointer.
    static constexpr double AutoScrollMargin = 5.0;
    /// Window units within which a smart guide pulls the moving graphic.
    static constexpr double GuideTripDistance = 4.0;

    /// User default: a finished move scrolls the moved selection into view.
    static inline const QString ScrollToVisibleAfterMoveKey = QStringLiteral("ScrollGraphicToVisibleAfterMove");
    static bool scrollsToVisibleAfterMove();

    MoveGesture(CanvasInterface &canvas, VTModel &model, GraphicList graphics, const QPointF &start);
    ~MoveGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;
    QPointF totalMove() const { return m_offset.totalMove(); }
    const GraphicList &graphics() const { return m_graphics; }
    /// Takes the smart guides from `graphics` (the canvas view's applicable graphics) instead
    /// of every other graphic of the canvas.
    void setGuideGraphics(const GraphicList &graphics);
    /// Told at each tick of the auto-scroll timer, after any move it made; `resting` on every
    /// fourth tick in a row without movement.
    void setTickObserver(std::function<void(bool resting)> observer) { m_ticked = std::move(observer); }
    /// Where the pointer is now (canvas points), for auto-scrolling while it does not move.
    void setPointerSource(std::function<QPointF()> source) { m_pointer = std::move(source); }

    bool movesDirectly() const { return m_direct; }
    /// The keys held at the last step (or as they last changed during the drag).
    Qt::KeyboardModifiers modifiers() const { return m_modifiers; }
    /// The smart guides the last step snapped to, as segments to draw (canvas coordinates).
    const std::vector<QLineF> &activeGuides() const { return m_activeGuides; }
    /// Whether a distance guide is among them.
    bool showsMeasurement() const { return m_measuring; }
    /// The line the moved graphic would become a label of if dropped now, or null.
    const std::shared_ptr<LineGraphic> &labelTarget() const { return m_labelTarget; }

private:
    void apply(const QPointF &delta);
    /// The correction that puts the would-be label's centre onto the line under it (after
    /// `delta`), recording that line as the label target; null when there is none.
    QPointF snapOntoLine(const QPointF &delta, Qt::KeyboardModifiers modifiers);
    void attachToLabelTarget();
    /// Each graphic the drag may have moved, at its start (false) or where it is now.
    std::vector<std::pair<GraphicPtr, QPointF>> artboardDragOrigins(bool atStart) const;
    static void moveTo(const std::vector<std::pair<GraphicPtr, QPointF>> &origins);
    void autoScroll();
    void endDirectMove();
    static bool canMoveDirectly(const GraphicList &graphics);

    CanvasInterface &m_canvas;
    VTModel &m_model;
    GraphicList m_graphics;
    bool m_direct = false;
    QRectF m_trackedArea; // canvas points
    std::unique_ptr<VTGuideCache> m_guides;
    GraphicPtr m_guideFrame; // the common frame of several moved graphics, for the guides
    std::vector<QLineF> m_activeGuides;
    bool m_measuring = false;
    MoveOffset m_offset;
    SilentEdit m_edit;
    QTimer m_scrollTimer;
    std::function<QPointF()> m_pointer;
    std::function<void(bool)> m_ticked;
    int m_stillTicks = 0;
    Qt::KeyboardModifiers m_modifiers;
    std::optional<ArtboardMoves> m_artboards;
    bool m_artboardsAlone = false;
    GraphicPtr m_possibleLabel;
    std::shared_ptr<LineGraphic> m_labelTarget;
    bool m_done = false;
};

/// Resizes a multiple selection by a knob of its common frame: the members scale with the
/// frame. Shift keeps the proportions. One "Resize" undo entry.
class VANTATAVLOAPP_EXPORT ResizeGesture : public CanvasGesture
{
public:
    ResizeGesture(VTModel &model, GraphicList graphics, const SelectionKnobs::Frame &frame, int knob);
    ~ResizeGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;
    int knob() const { return m_knob; }
    QRectF currentFrame() const { return m_current; }

private:
    void place(const QRectF &frame);
    void restore();

    GraphicList m_graphics;
    std::vector<QRectF> m_startBounds;
    SelectionKnobs::Frame m_frame;
    QRectF m_current;
    int m_knob;
    SilentEdit m_edit;
};

/// A handle of one graphic dragged by the model's own tracker: frame handles resize
/// ("Resize"), path points move ("Move Point"), the rotation handle turns ("Rotate"). Shift
/// keeps proportions or steps angles by 15 degrees; Alt resizes about the centre.
class VANTATAVLOAPP_EXPORT TrackerGesture : public CanvasGesture
{
public:
    TrackerGesture(std::unique_ptr<GraphicTracker> tracker, const QPointF &start);
    ~TrackerGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;

private:
    static TrackingEvent event(const QPointF &point, Qt::KeyboardModifiers modifiers);
    std::unique_ptr<GraphicTracker> m_tracker;
    bool m_done = false;
};

/// Drags a manual guide (and the other selected guides of its direction): with the grid
/// snapping, or Shift held, it lands on grid lines. Released outside `visibleBand` (canvas
/// points), the guide is removed. A click that never left the 5-point hysteresis square
/// selects the guide instead (Shift or Ctrl toggles it). Alt held leaves a copy of the moving
/// guides where they are, once at the start and again at each change of the modifier keys
/// while Alt is down.
class VANTATAVLOAPP_EXPORT GuideGesture : public CanvasGesture
{
public:
    static constexpr double Hysteresis = 5.0;

    GuideGesture(VTModel &model, std::shared_ptr<VTManualGuide> guide, const QPointF &start, QRectF visibleBand,
                 std::vector<std::shared_ptr<VTManualGuide>> movingWith);
    ~GuideGesture() override;
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override;
    void cancel() override;
    bool leftHysteresis() const { return m_dragged; }
    bool isOutside() const;

    /// What the canvas view adds to a guide drag.
    struct Hooks
    {
        /// Where the guide lands without Shift (the nearest interesting point of the view).
        std::function<QPointF(const QPointF &)> snap;
        /// Once, when the drag leaves the hysteresis square.
        std::function<void()> dragStarted;
        /// After each change of place, with whether the guide lies outside the visible band;
        /// `settled` when the pointer rested for a few moves (the position tip then shows the
        /// position for editing).
        std::function<void(double position, bool outside, bool settled)> placed;
        /// When the drag ends or is abandoned.
        std::function<void()> ended;
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    /// The copies the drag has left so far.
    const std::vector<std::shared_ptr<VTManualGuide>> &copies() const { return m_copies; }

private:
    void placeAll(double position);
    void copyGuides();
    /// Puts on the canvas the copies not yet there (a copy lying on its original waits).
    void addCopies();
    void removeCopies();

    VTModel &m_model;
    std::shared_ptr<VTManualGuide> m_guide;
    std::vector<std::shared_ptr<VTManualGuide>> m_others;
    std::vector<double> m_startPositions; // m_guide first, then m_others
    QPointF m_start;
    QRectF m_band;
    bool m_dragged = false;
    bool m_copied = false;
    std::optional<Qt::KeyboardModifiers> m_modifiers;
    std::vector<std::shared_ptr<VTManualGuide>> m_copies;
    SilentEdit m_edit;
    Hooks m_hooks;
    std::optional<double> m_lastPlaced;
    int m_unchanged = 0;
};
