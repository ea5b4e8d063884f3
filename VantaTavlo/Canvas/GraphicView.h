#pragma once
// The canvas of a document window. It takes every mouse and key event first: a second
// mouse-down while one is handled is dropped, a right click (or Meta-click) opens the context
// menu built for that click, and the selection tool's work runs as gestures fed event by
// event: clicking and Shift- or Ctrl-clicking to select, rubber bands, moving with grid and
// Shift constraints, resizing and turning by knobs, dragging guides, and opening groups with a
// double click. Arrow keys nudge, Delete deletes, Escape cancels a gesture or steps out of
// the open group. Every command the canvas answers is validated here and offered through its
// command context, which the window's menus and the context menu use.

#include "CanvasValidation.h"
#include "Shell/CommandRouter.h"
#include "GraphicViewController.h"
#include "SelectionKnobs.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CanvasDrawingPass;
class MoveLayers;
class ContextMenuBuilder;
class CanvasGesture;
class GuideGesture;
class OriginDrag;
class CanvasTextEditing;
class GraphicViewController;
class TavloWindowController;
class CommandContext;
class ConnectionMagnet;
class CommandRouter;
class QNativeGestureEvent;
class UndoManager;
class Group;
class VTManualGuide;
class VTRotationGuide;
class VirtualGroup;
class VTPortfolio;
class ZoomScrollView;
class OverlayView;
class NudgeRun;

class VANTATAVLOAPP_EXPORT GraphicView : public TavloView
{
    Q_OBJECT

public:
    /// The outline palettes' notices: select a graphic and edit its text (user information:
    /// the outline nodes, here their graphics, under the nodes key), and an outline of a
    /// window's view model (a pointer under the view-model key) takes the focus.
    static const char *const SelectAndEditNodesNotification;
    static const char *const SelectAndEditNodesKey;
    static const char *const OutlineViewBecomeFirstResponder;
    static const char *const OutlineViewBecomeFirstResponderViewModelKey;

    /// Window units the pointer must travel before a press on a graphic becomes a drag.
    static constexpr double DragThreshold = 2.0;

    explicit GraphicView(QWidget *parent = nullptr);
    ~GraphicView() override;

    bool isReadOnly() const;
    /// The canvas's own commands (Edit, Arrange, View); the window binds its context to the view.
    CommandContext &commands() { return *m_commands; }
    /// Where commands the canvas does not answer itself (the window's) are looked up.
    void setCommandRouter(CommandRouter *router) { m_router = router; }
    /// The canvas area holding the view, or null.
    GraphicViewController *viewController() const { return m_controller.data(); }
    void setViewController(GraphicViewController *controller) { m_controller = controller; }
    /// The controller of the document window showing the view, or null.
    TavloWindowController *windowController() const;

    // Open groups ------------------------------------------------------------------------------
    Group *innermostOpenGroup() const { return m_openGroups.empty() ? nullptr : m_openGroups.front(); }
    /// Innermost first.
    const std::vector<Group *> &openGroups() const { return m_openGroups; }
    /// Opens the groups that enclose `graphic` (none: closes every group); tells
    /// openGroupsChanged when they are others than before.
    void resetOpenGroups(const Graphic *graphic);
    /// The frame standing for a multiple selection (empty for fewer than two graphics).
    QRectF virtualGroupBounds() const;
    /// The geometric bounds of all the selected graphics (empty with none selected).
    QRectF selectedGraphicsBounds() const;
    /// No highlights or handles while presenting, while the hand tool is current, while the
    /// selection is dragged with Ctrl held, and while graphics fly to new places.
    bool shouldDrawSelectionHighlights() const override;
    /// That frame as it is drawn and its knobs are dragged: turned like the graphics when they
    /// all share one rotation, else upright around them.
    SelectionKnobs::Frame virtualGroupFrame() const;
    /// The frame of `graphics` (the groupable ones of a multiple selection).
    static SelectionKnobs::Frame virtualGroupFrameOf(const GraphicList &graphics);
    /// Remembers `canvasPoint` as the place of the next paste, until the canvas loses focus.
    void saveMouseClickPoint(const QPointF &canvasPoint) { emit mouseClickPointSaved(canvasPoint); }
    /// A graphic standing for several graphics' frame, to place and draw its rotation knob;
    /// null when the rotation control is hidden or fewer than two graphics can turn.
    GraphicPtr frameRotationStandIn() const;
    /// That graphic for `frame`.
    static GraphicPtr frameRotationStandIn(const SelectionKnobs::Frame &frame);
    /// The selected graphics a move or resize acts on: unlocked, geometry not locked.
    GraphicList movableSelectedGraphics() const;
    /// The selected graphics a move moves: neither locked nor geometry-locked, a line label
    /// only when it moves alone, and with `artboardContents` the unlocked graphics of each
    /// selected artboard ahead of it (each graphic once); `broughtContents` tells whether an
    /// artboard brought any.
    GraphicList movableGraphics(bool artboardContents, bool *broughtContents = nullptr) const;
    /// The graphics smart guides are taken from: the focused graphics, else those visible on
    /// the canvas (master canvases' too); with `includingGroup` the members of a selected
    /// graphic's group; unless `includingSelection`, without the selection, the labels of the
    /// lines glued to it, those lines, and the contents of the artboards it lies on.
    GraphicList applicableGraphicsForGuides(bool includingSelection = false, bool includingGroup = true) const;

    // Gestures ---------------------------------------------------------------------------------
    CanvasGesture *gesture() const { return m_gesture.get(); }
    bool isTracking() const { return m_gesture || m_originDrag || m_waiting.active || isTrackingRubberband(); }
    /// Whether the last selection notice changed the selection (else it was made again as it was).
    bool selectionActuallyChanged() const { return m_selectionActuallyChanged; }
    /// Whether the selection offers its rotation knob ("DisplayRotationControl").
    static bool displayRotationControl();
    /// The rotation knob of `graphic` under `point`, when rotation knobs are offered.
    std::optional<VTKnob> rotationKnobUnderPoint(const Graphic &graphic, const QPointF &point) const;
    /// Abandons the gesture in progress (a move, a resize, a band, a guide...), putting back
    /// what it changed; nothing happens without one.
    void cancelGesture();
    /// The ruler origin's drag from its marker on the canvas, while it runs.
    OriginDrag *originDrag() const { return m_originDrag.get(); }
    std::shared_ptr<VTManualGuide> guideUnderPoint(const QPointF &point) const;
    /// Whether a press at `point` would drag a guide or the ruler origin.
    bool pressGoesToGuideOrOrigin(const QPointF &point) const;
    /// The graphic a press at `point` lands on (a member inside open groups, a line's label).
    GraphicPtr graphicForClick(const QPointF &point) const { return clickedGraphic(point); }
    /// A drawing tool's press on `target` that ended without a drag: the selection tool's
    /// click rules select it (Shift or Ctrl toggles it), so drawing tools select too.
    void clickWithoutDrag(const GraphicPtr &target, const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// The graphic the next press the view takes lands on, whatever lies above it there (the
    /// artboard tool moves an artboard by its border).
    void setNextPressTarget(const GraphicPtr &target) { m_nextPressTarget = target; }

    // Commands ---------------------------------------------------------------------------------
    CanvasCommandState commandState() const;
    /// The answer a menu item or toolbar button of `command` gets from the canvas
    /// (CanvasValidation::validateMenuItem).
    CommandAnswer validateCommand(const QString &command) const;
    /// Runs a command when it is enabled; beeps and answers false otherwise.
    bool performCommand(const QString &command);
    /// One arrow-key nudge: (right, down) in -1...1; `alternate` swaps the grid and screen steps;
    /// `repeat` for a held key's repeats, which smart guides pull (NudgeRun).
    void nudge(int right, int down, bool alternate, bool repeat = false);
    /// The run of nudges going on.
    const NudgeRun &nudgeRun() const { return *m_nudgeRun; }
    /// Escape outside a gesture: steps out of the open group, else clears the selection; while
    /// presenting it ends the presentation.
    void cancelOperation();
    /// Steps through the zoom values (the defaults and the canvas's custom zoom), on every
    /// canvas selected in the canvases list.
    void zoomIn();
    void zoomOut();
    /// View > Actual Size on every canvas selected in the canvases list.
    void zoomTo100Percent();
    /// Zooms so that the selection fills the visible area; the canvas still scrolls after.
    void zoomToSelection();
    /// Zooms and remembers the zoom for the canvas in the window's view model.
    void applyZoom(double zoom);
    std::vector<double> zoomValues() const;
    /// View > Fit in Window: flips fitting on the selected canvases and zooms to match.
    void toggleFitInWindow();
    bool fitsInWindow() const;
    /// View > Previous Zoom: back to the canvas's zoom before the last change, fitting off.
    void previousZoom();
    /// The zoom at which the whole canvas fits the visible area (the current zoom without one).
    double zoomLevelToFit() const;
    /// Zooms (clamped) and stores the zoom for the current canvas, keeping fitting as it is.
    void setCanvasZoom(double zoom);
    /// Zooms (clamped) keeping the old centre in sight, or the part of the selection that was
    /// in sight when zooming in would push it out (all graphics while fitting the window).
    void rescaleKeepingView(double zoom);
    ZoomScrollView *zoomScrollView() const;

    // Canvas geometry ----------------------------------------------------------------------------
    /// Fits the widget around the canvas: the canvas drawing rectangle grown by the scroll
    /// margin and widened to fill the visible area, with the document origin on its top-left;
    /// adjusts the page count of autosizing canvases, the rulers and the kept canvas size, and
    /// keeps the area seen before in view. A call from inside itself does nothing.
    void checkCanvasSize();
    /// Refits the zoom while fitting the window, then checks the canvas size.
    void updateForResize();
    /// The canvas drawing rectangle as last checked (before the scroll margin).
    QRectF drawingBounds() const { return m_drawingBounds; }
    QSizeF canvasSize() const { return m_canvasSize; }
    /// Kept with each side rounded up to whole points; the zero size changes nothing.
    void setCanvasSize(const QSizeF &size);
    /// What 100 % means for the canvas's base zoom setting on the view's screen: window units
    /// per point at zoom level 1 are the canvas's scale divided by this factor.
    double baseZoomFactor() const;
    /// Zoom level = pixels per point × the base-zoom factor ÷ the canvas's scale.
    double zoomLevelForPixelsPerPoint(double pixelsPerPoint) const override;
    double pixelsPerPointForZoomLevel(double zoomLevel) const override;
    /// Scrolls the whole drawing bounds of `graphics`, with 5 screen points around them, into view.
    void scrollGraphicsToVisible(const GraphicList &graphics);
    /// Scrolls the graphic whose text is edited, else the selected graphics, into view.
    void scrollSelectionToVisible();
    /// Shows the frame of the graphics a move drags on the rulers (nothing for other gestures).
    void echoMoveToRulers();
    void stopEchoingMoveToRulers();
    /// The rulers' "Hide Rulers": the window's rulers toggle, so that the window, its menus and
    /// its saved state know of it.
    void hideRulers();

    // Overlay ----------------------------------------------------------------------------------
    OverlayView *overlayView() const;
    /// Shows the smart guides a move snaps to; `measuring` when a distance guide is among them.
    void showActiveGuides(const std::vector<QLineF> &guides, bool measuring);
    /// The selection's handles, in the view's own coordinates. The overlay draws them (and the
    /// guides) above the canvas; without an overlay the canvas draws both itself.
    void drawHandles(QPainter &painter) const { drawSelectionKnobs(painter); }
    /// Shows the radial gradient handle for `target`, dragging the centre of `graphics`' fills.
    void centerGradientWithTarget(const GraphicPtr &target, const GraphicList &graphics);
    void clearCenteringGradient();
    /// Pulses a ring on the magnet of `graphic` a connection is about to glue to.
    void animateTargetWithMagnet(const ConnectionMagnet *magnet, Graphic *graphic) override;
    /// The cross-hair of a ruler origin being dragged out of the rulers' corner (canvas
    /// points); none removes it.
    void setTemporaryOrigin(const std::optional<QPointF> &origin);
    const std::optional<QPointF> &temporaryOrigin() const { return m_temporaryOrigin; }
    bool isCenteringGradient() const { return centerGradientTarget() != nullptr; }
    Graphic *centerGradientTarget() const;
    /// The zoom after a pinch step of `delta` from `zoom`: linear below 100 %, in proportion
    /// above, kept within the gesture range and rounded to two decimals.
    static double pinchedZoom(double zoom, double delta);
    /// The drawing of the frames (it counts what the last frame painted).
    const CanvasDrawingPass &drawingPass() const { return *m_drawingPass; }
    /// The pictures of unchanged graphics kept from one frame to the next, for as long as the
    /// view shows the same canvas.
    GraphicPictureCache *drawingCache() const override { return m_drawingCache.get(); }
    /// How the canvas is painted while graphics are dragged.
    const MoveLayers &moveLayers() const { return *m_moveLayers; }
    /// The pointer tip of a move or guide drag: the coordinates in the canvas's display units
    /// (a null coordinate is left out), rounded for display unless being edited there.
    void showMouseTip(std::optional<double> x, std::optional<double> y, bool editingX, bool editingY);
    /// The pointer tip of a turn: the angle in degrees.
    void showRotationTip(double degrees);
    /// A touchpad turn of the selection is in progress.
    bool isRotating() const { return m_rotation.active; }
    void hideMouseTip();
    /// The tip shown now (empty when none).
    QString mouseTipText() const { return m_mouseTip; }
    /// A refusal without words: the alert sound, counted.
    void beep();
    /// How often a refused key or command beeped (read by tests).
    int beepCount() const { return m_beeps; }

    // Event entry --------------------------------------------------------------------------------
    /// Whether the press at `point` (canvas points) is the click that just gave the canvas the
    /// focus, on the selected graphic or inside the frame of a multiple selection: such a click
    /// changes nothing, whatever the tool. Asking uses the focusing click up.
    bool swallowsFocusingClick(const QPointF &point);
    /// Before a tool gets a press: the notes tool tips stop and the theme style selection of the
    /// window clears; `pressEnded` after the tool's gesture restarts the tool tips.
    void pressWillReachTool();
    void pressEnded();

    // Focus ------------------------------------------------------------------------------------
    /// The graphics the window is focused on (empty when it is not focused).
    GraphicList focusedGraphics() const;
    /// In a focused window: adds the focused graphics to the selection; false when not focused.
    bool selectFocusInsteadOfNothing();
    void selectFocusIfNothingSelected();
    /// Before a tool creates a graphic: a focused window opens its focused group; false (create
    /// nothing) while a table is the open group there.
    bool prepareToCreateGraphic();
    /// After a tool created `graphic` with a press at `pressPoint` (canvas points): it joins the
    /// open group (a focused window's focused group), unless that is a table; a press outside the
    /// open group, or a locked one, closes the groups instead when the preference says so.
    void placeCreatedGraphic(const GraphicPtr &graphic, const QPointF &pressPoint);
    using TavloView::graphicsIntersectingRect;
    /// In a focused window, the visible members of the focused groups that meet `rect`.
    GraphicList graphicsIntersectingRect(const QRectF &rect, unsigned options) override;

    // Animated moves ---------------------------------------------------------------------------
    /// Before graphics fly to new frames: the overlay's cues go, nothing counts as animating any
    /// more and the selection HUD hides for the moment.
    void prepareForGraphicAnimations();
    /// Flies `graphic` on the overlay from `startFrame` to `endFrame` (canvas points); the canvas
    /// leaves it and its connected lines and their labels undrawn meanwhile. Nothing for a
    /// move of less than a point, or a graphic of another canvas.
    void animateGraphic(const GraphicPtr &graphic, const QRectF &startFrame, const QRectF &endFrame);
    /// The flight of `graphic` ended: when it was the last one, a canvas-size check or a resize
    /// asked for meanwhile runs, the HUD comes back, the selection scrolls into view.
    void finishedAnimatingGraphic(const GraphicPtr &graphic);
    bool isAnimatingGraphic(const Graphic *graphic) const;
    bool hasAnimatingGraphics() const { return !m_animatingGraphics.empty(); }

    // Text editing -----------------------------------------------------------------------------
    /// Edits the first text of the selection, all of it selected; false when there is none.
    bool selectCurrentText();
    /// A double click on `graphic` at `point` types into its text, the caret at the point;
    /// false when the graphic takes no typing here.
    bool editTextByDoubleClick(const GraphicPtr &graphic, const QPointF &point);
    /// Edits the next (or previous) text of the canvas after the one being edited, wrapping
    /// round; the first (or last) when none is.
    bool selectAdjacentText(bool next);
    /// A new text graphic reading "<%" `tagString` "%>" in the text tool's style, its far corner
    /// on the middle of the visible area, selected alone; one undo step. Null without a canvas.
    GraphicPtr insertTextTagGraphic(const QString &tagString);
    /// Edits the text of `graphic`, all of it selected.
    bool editText(const GraphicPtr &graphic) { return editTextOf(graphic); }
    /// The graphic whose text the editor is open on, or null.
    Graphic *editingGraphic() const override;
    /// The canvas's visible texts that may change, in canvas order.
    GraphicList editableTexts() const;

    // Crop editing -----------------------------------------------------------------------------
    /// The graphic whose image crop is being edited (the canvas background graphic while the
    /// canvas image is cropped), or null.
    const GraphicPtr &cropEditingGraphic() const { return m_cropEditingGraphic; }
    /// Records the graphic (null ends crop editing); a change posts "CropEditingStateChanged".
    void setCropEditingGraphic(const GraphicPtr &graphic);
    /// Nothing selected: whether the canvas background has an image; one graphic selected:
    /// whether it is a solid graphic with an image fill; otherwise false.
    bool canEditCrop() const;
    bool isCropping() const { return m_cropEditingGraphic != nullptr; }
    /// Starts cropping the last selected solid graphic (else the canvas background) with the
    /// selection HUD hidden, or ends it and brings the HUD back.
    void setIsCropping(bool cropping);
    /// Starts cropping the image of `graphic`, a graphic of this canvas, made the selection, or
    /// its background, with the selection emptied; false (nothing changes) for another graphic
    /// or one without an image.
    bool cropImageOf(const GraphicPtr &graphic);

    // Drops --------------------------------------------------------------------------------------
    /// Where dragged graphics would land (canvas points), drawn as a dashed outline with the
    /// graphics' picture (`preview`, may be null) inside; an empty rectangle removes both.
    void setDropTargetRect(const QRectF &rect, const QImage &preview = {});
    QRectF dropTargetRect() const { return m_dropTargetRect; }
    const QImage &dropTargetImage() const { return m_dropTargetImage; }

    // Context menu -----------------------------------------------------------------------------
    /// The menu for a click at `point` (canvas points); selects the graphic under the point
    /// first as a right click does. The caller owns the menu.
    QMenu *contextMenuForPoint(const QPointF &point);
    /// The graphic the open context menu was opened on (the target of its "...to target"
    /// commands), or null.
    const GraphicPtr &contextMenuTarget() const { return m_targetGraphic; }
    /// The menu opened by the last right click, until it closes.
    QMenu *openContextMenu() const { return m_openMenu.data(); }
    /// The menu of a symbol's badge: for an instance, editing its symbol and copying its style
    /// to the symbol; for a symbol on the symbols canvas, duplicating it as a new symbol. The
    /// graphic becomes the selection so that the items act on it. The caller owns the menu.
    QMenu *badgeMenu(const GraphicPtr &graphic, bool instance);
    /// The menu of a symbol instance's badge for a list that names the instance (the layers
    /// list): opening it leaves the selection alone, and a chosen item makes the instance the
    /// selection before it runs. The caller owns the menu.
    QMenu *instanceMenu(const GraphicPtr &instance, QWidget *parent);
    /// Asks for a name in a sheet and saves `graphic`'s style among the favourite text styles
    /// (`textStyle`) or shape styles; Cancel saves nothing. The selection stays as it is.
    void saveStyleOf(const GraphicPtr &graphic, bool textStyle);
    /// Pops up badgeMenu() at `globalPoint`, kept as the open context menu.
    void popUpBadgeMenu(const GraphicPtr &graphic, bool instance, const QPoint &globalPoint);

    void selectionWillChange(const Notification &notification) override;
    void selectionDidChange(const Notification &notification) override;
    /// Whether a selection notice comes from this view's own selection.
    bool isOwnSelectionNotice(const Notification &notification) const;
    /// The graphic whose crop is edited is hit wherever its whole image is, also outside the crop.
    bool isGraphicHitByPoint(const Graphic &graphic, const QPointF &point, double padding,
                             bool clickThrough) const override;
    /// "AlwaysSubselectIntoVirtualGroups": a plain click on one graphic of a multiple selection
    /// selects it alone.
    static bool alwaysSubselect();
    /// The outline's request to select a graphic and edit its text (only while the canvas has
    /// the focus).
    void selectAndEditNodes(const QVariantList &nodes);
    /// What the graphic covers with the text beyond its shape, and the knobs or control points
    /// drawn around it when it is selected alone.
    QRectF rawInvalidationRectForGraphic(const Graphic &graphic) const override;
    /// As the base class answers, from a set of the selection made once per change.
    bool graphicHasSelectionHighlight(const Graphic &graphic) const override;
    void invalidateGraphic(const Graphic *graphic) override;
    void invalidateGraphics(const GraphicList &graphics) override;
    /// Repaints the area `graphic` may cover while it turns, whatever the angle.
    void invalidateRotatingGraphic(const Graphic &graphic);

signals:
    void selectionChanged();
    void canvasChanged();
    /// Group editing began, ended or moved to another level; told once the view holds the new
    /// open groups. A change of the selection that opens or closes groups tells it before
    /// selectionChanged.
    void openGroupsChanged();
    /// A drag moved the selection by `totalMove` (canvas points), as one "Move".
    void selectionMoved(const QPointF &totalMove);
    /// An arrow-key nudge moved the selected graphics by `move` (canvas points).
    void selectionNudged(const QPointF &move);
    /// A click at `canvasPoint` chose the place of the next paste (the paste cascade listens).
    void mouseClickPointSaved(const QPointF &canvasPoint);

protected:
    /// Text editing ends before the canvas changes.
    void currentModelWillChange(const Notification &notification) override;
    void currentModelChanged(const Notification &notification) override;
    /// A layer of the edited text hidden or locked ends editing, and its graphics leave the
    /// selection; a change of visibility checks the canvas size.
    void layerInModelChanged(const Notification &notification) override;
    void modelChanged(const Notification &notification) override;
    void updateSize() override
    {
        followAnimationsOfCanvas();
        followFocus();
        checkCanvasSize();
    }
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct WaitForDrag
    {
        bool active = false;
        QPointF pressPoint;     // canvas points
        QPointF pressViewPoint; // window units
        Qt::KeyboardModifiers modifiers;
        GraphicPtr target;
        bool targetWasSelected = false;
        GraphicList selectionAtPress;
    };

    // One touchpad gesture, from its begin to its end.
    struct TouchGesture
    {
        bool active = false;
        double startingZoom = 1.0;
        double magnification = 0.0;
        double lastReportedMagnify = 0.0;
        bool ignoreZoom = false;
        bool ignoreRotation = false;
        double rotation = 0.0; // the gesture's turn so far
    };

    // A turn of the selection in progress, from the gesture's begin to its end.
    struct Rotation
    {
        bool active = false;
        double startingRotation = 0.0;
        GraphicList graphics;
        std::shared_ptr<VirtualGroup> temporaryGroup;
        std::shared_ptr<VTRotationGuide> guide;
    };

    bool nativeGesture(QNativeGestureEvent &event);
    /// Whether the touchpad gesture defaults let `gestureKey`'s gesture act, and no text is edited.
    bool touchGestureAllowed(const QString &gestureKey) const;
    void rotateByGesture(double degrees, Qt::KeyboardModifiers modifiers);
    void endGestureRotation();
    /// A change of selection ends the touchpad turn; the rest of the gesture does nothing.
    void cancelTouchpadRotation();
    void reshowSelectionHudAfterGesture();
    void temporarilyHideSelectionHud();
    GraphicList groupableSelectedGraphics() const;
    /// The rotation a turn of `graphics` starts from: the first one's, or the whole selection's.
    double startingRotation(const GraphicList &graphics) const;
    void startRotation(const GraphicList &graphics);
    /// Applies `degrees`, snapped to 15-degree steps with Shift, else to the rotations of other
    /// graphics while smart guides are on.
    void updateRotation(double degrees, const GraphicList &graphics, Qt::KeyboardModifiers modifiers);
    void endRotation(const GraphicList &graphics);
    GraphicPtr rotatingGraphic(const GraphicList &graphics) const;
    void stepZoom(bool in);
    double snappedRotation(double degrees, Qt::KeyboardModifiers modifiers);
    void showRotationGuide(double degrees);
    void leftMouseDown(QMouseEvent *event, int clickCount);
    bool startKnobGesture(const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// Starts turning several graphics when `point` is on their frame's rotation knob.
    bool startFrameRotation(const QPointF &point);
    bool startGuideGesture(const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// A press on the shown ruler-origin marker drags the origin.
    bool startOriginDrag(const QPointF &point, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers);
    void finishOriginDrag(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers);
    /// The position tip, the ruler's marker line, showing the guides and selecting the dragged
    /// guide alone when other guides are selected.
    void installGuideDragHooks(GuideGesture &gesture, const std::shared_ptr<VTManualGuide> &guide);
    /// The crop handles and image drags of the graphic being cropped; may end crop editing.
    bool startBackgroundCropGesture(const QPointF &point);
    bool startCropGesture(const QPointF &point);
    /// Makes `graphic` the crop-editing graphic with the selection HUD hidden meanwhile.
    void startCropEditing(const GraphicPtr &graphic);
    bool startCroppingByDoubleClick(const GraphicPtr &target);
    void cropSelectionDidChange();
    void drawCropKnobs(QPainter &painter) const;
    GraphicPtr clickedGraphic(const QPointF &point) const;
    GraphicPtr lineLabelUnderPoint(const QPointF &point) const;
    CanvasTextEditing *textEditing() const;
    bool editTextOf(const GraphicPtr &graphic);
    void openGroupAt(const GraphicPtr &group, const QPointF &point);
    /// Makes `groups` (innermost first) the open groups, telling openGroupsChanged when they differ.
    void setOpenGroups(std::vector<Group *> groups);
    void dragStarted(const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// Meta during a label's slide: the label leaves its line and moves freely from there on.
    void detachDraggedLabel(const QPointF &point, Qt::KeyboardModifiers modifiers);
    /// A press on a graphic held still for half a second shows the smart guides it touches
    /// (of the frame of a multiple selection); they go when the press ends or a drag starts.
    void scheduleHoldGuides();
    void showHoldGuides();
    void clearHoldGuides();
    /// A press on a graphic ended without a drag: the click rules of the selection tool.
    void clickEnded();
    void selectClicked(const WaitForDrag &click);
    void toggleClicked(const WaitForDrag &click);
    /// Shift-click in an open table: the cells from the last selected one to the clicked one.
    bool selectTableRange(const WaitForDrag &click);
    /// Selects, for each graphic, the first graphic on its way up whose group is the innermost
    /// open group.
    void selectOpenGroupsForPreviousSelection(const GraphicList &previous);
    void startBandAt(const QPointF &viewPoint, Qt::KeyboardModifiers modifiers);
    void endGesture(bool commit, const QPointF &point, Qt::KeyboardModifiers modifiers);
    void popUpContextMenu(const QPointF &viewPoint, const QPoint &globalPoint);
    void showMenuAt(QMenu *menu, const QPoint &globalPoint);
    /// A command's state for the context menu: none when nothing answers it.
    std::optional<CommandState> contextCommandState(const QString &command, const QVariant &argument) const;
    void performContextCommand(const QString &command, const QVariant &argument);
    void addCanvasMenuItems(QMenu &menu, const ContextMenuBuilder &builder, const QPointF &point);
    void addGraphicMenuItems(QMenu &menu, const ContextMenuBuilder &builder, const GraphicPtr &graphic,
                             const QPointF &point);
    void installMoveCommands();
    void installCommands();
    void installTargetAndStyleCommands();
    void installTextTagCommand();
    /// Saves the style of the one selected graphic, as saveStyleOf() does.
    void saveStyleOfGraphicToCopy(bool textStyle);
    /// What Remove Points straightens: the selection, or the context menu's graphic when that
    /// is not selected.
    GraphicList graphicsForRemovingPoints() const;
    /// The commands under the names the window forwards to the canvas.
    void installForwardedNames();
    void installTableCommands();
    void installLayoutCommands();
    /// The cell the table commands act on: the graphic being typed in, else the one selected.
    GraphicPtr tableCommandCell() const;
    /// Adds a row (or column) after the cell's, then moves typing or the selection to the
    /// new cell of the cell's column (or row).
    void insertTableLine(bool row);
    /// Adds the cells of the cell's first row (or column) to the selection.
    void selectTableLine(bool row);
    struct SelectionRestorer;
    /// The canvas took the focus: taken from another view of the window, the inspectors show
    /// the canvas selection again; the window remembers the canvas as its key view.
    void focusTaken();
    void observeUndoGroups();
    /// The units of the shown canvas, the outline palettes' requests, and the preferences the
    /// canvas is drawn with (guide and handle colours, the group-editing mask, knob size).
    void observeUnitsAndOutlines();
    void unitsChanged(const Notification &notification);
    void endTextEditing();
    std::shared_ptr<SelectionRestorer> currentSelectionRestorer() const;
    void undoGroupDidOpen(UndoManager &undo);
    void undoGroupWillClose(UndoManager &undo);
    void registerSelectionRestorer(UndoManager &undo, std::shared_ptr<SelectionRestorer> restorer, bool initial);
    void restoreSelection(const SelectionRestorer &restorer);
    void drawSelectionKnobs(QPainter &painter) const;
    bool startGradientHandleGesture(const QPointF &point);
    void updateGradientHandleCursor(const QPointF &point);
    void gradientHandleChanged();
    /// The canvas points the knobs and the frame of the selection cover.
    QRectF selectionFrameArea() const;
    /// The same when the frame of the selection is `group`.
    QRectF selectionFrameArea(const SelectionKnobs::Frame &group) const;
    /// Whether two graphics or more are selected.
    bool hasSeveralSelected() const;
    void invalidateSelectionFrame();
    /// Moves the frame as last marked by `move` and marks where it was and is.
    void moveSelectionFrameBy(const QPointF &move);
    /// The same once the changes in hand are done: graphics that change together (a nudge of
    /// thousands) mark the frame of their selection once, not each.
    void invalidateSelectionFrameSoon();
    bool isOnOriginMarker(const QPointF &point) const;
    /// A selection other than the graphic being typed in alone ends the typing.
    void endTypingOutside(const GraphicList &selected);
    /// Whether the selection that just changed shows beyond its graphics and their handles, so
    /// that the whole canvas repaints.
    bool selectionChangeShowsEverywhere();
    /// With "ChangeActiveLayerOnSelection" on, the layer of the one selected graphic becomes
    /// the canvas's active layer.
    void makeLayerActiveForSelection(const Graphic &graphic);
    void drawGuides(QPainter &painter) const;
    void drawDropTarget(QPainter &painter) const;
    int clickCountFor(const QMouseEvent *event);
    void fitCanvas();
    /// Sizes the canvas to the focused graphics; false when the window is not focused.
    bool fitCanvasToFocus();
    /// Listens to the focus of the window's view model.
    void followFocus();
    /// Whether this window is the one that sets an autosizing canvas's page count.
    bool adjustsPageCount() const;
    void observeScrollMargins();
    void observeGraphicAnimations();
    /// Listens to the layouts of the shown canvas's document.
    void followAnimationsOfCanvas();
    /// After the last flight, and when a layout ends with nothing flying.
    void animationsEnded();

    std::unique_ptr<CommandContext> m_commands;
    std::unique_ptr<CanvasDrawingPass> m_drawingPass;
    std::unique_ptr<GraphicPictureCache> m_drawingCache;
    std::unique_ptr<MoveLayers> m_moveLayers; // the canvas in layers while graphics are dragged
    std::vector<NotificationToken> m_undoTokens;
    std::vector<NotificationToken> m_marginTokens;
    std::vector<NotificationToken> m_unitsAndOutlineTokens;
    bool m_respondingToLayerChange = false;
    CommandRouter *m_router = nullptr;
    QPointer<GraphicViewController> m_controller;
    std::vector<Group *> m_openGroups;
    std::unique_ptr<CanvasGesture> m_gesture;
    std::unique_ptr<OriginDrag> m_originDrag;
    QCursor m_cursorBeforeOriginDrag;
    std::unique_ptr<NudgeRun> m_nudgeRun;
    WaitForDrag m_waiting;
    GraphicPtr m_nextPressTarget;
    TouchGesture m_touch;
    Rotation m_rotation;
    bool m_isMouseDown = false;
    bool m_becomingFocused = false; // this event turn's click gave the canvas the focus
    bool m_bandFromView = false;
    quint64 m_pressSerial = 0; // tells a press's timers from a later press's
    bool m_holdGuidesShown = false;
    QPointer<QMenu> m_openMenu;
    std::weak_ptr<Graphic> m_knobRotating; ///< the graphic turned by its rotation knob now
    QRectF m_knobArea; // canvas points last marked for the knobs
    SelectionKnobs::Frame m_knobFrame; // the frame of several graphics drawn there
    bool m_selectionFrameQueued = false;
    QRectF m_dropTargetRect; // canvas points
    QImage m_dropTargetImage;
    std::optional<QPointF> m_temporaryOrigin;
    QString m_mouseTip;
    bool m_selectionActuallyChanged = true;
    GraphicPtr m_cropEditingGraphic;
    GraphicPtr m_targetGraphic;
    const QObject *m_targetMenu = nullptr; ///< the menu m_targetGraphic belongs to
    bool m_detachingLabel = false; // an undo group holds the detached label and its move
    bool m_hudShownBeforeCropping = false;
    mutable std::unordered_set<const Graphic *> m_selectedSet;
    mutable bool m_selectedSetStale = true;
    bool m_guidesWereSelected = false; // at the last selection change
    // The restorer of the selection as it stands, handed to every undo group until the
    // selection or the canvas changes, and whose selection it restores.
    mutable std::shared_ptr<SelectionRestorer> m_keptRestorer;
    mutable std::weak_ptr<TavloViewModelInterface> m_keptRestorerViewModel;
    mutable const VTSelection *m_keptRestorerSelection = nullptr;
    int m_beeps = 0;
    QRectF m_drawingBounds;
    QSizeF m_canvasSize;
    bool m_checkingCanvasSize = false;
    std::unordered_map<const Graphic *, GraphicPtr> m_animatingGraphics; // held while they fly
    bool m_checkAfterAnimation = false;
    bool m_resizeAfterAnimation = false;
    std::vector<NotificationToken> m_animationTokens;
    const VTPortfolio *m_animationPortfolio = nullptr;
    const void *m_focusViewModel = nullptr;
    NotificationToken m_focusToken;
    bool m_gradientCursor = false; // the cross-hair over the gradient handle is shown
    // Click counting: Qt reports double clicks only.
    qint64 m_lastClickTime = 0;
    QPointF m_lastClickPoint;
    int m_clickCount = 0;
};
