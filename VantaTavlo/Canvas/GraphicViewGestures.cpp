// Touchpad gestures on the canvas: pinching zooms (linearly below 100 %, in proportion above),
// a smart-zoom double tap zooms in twice as far each time or onto the selection, and turning
// two fingers turns the unlocked selected graphics, several of them together about their
// common centre. Shift steps the angle by 15 degrees; otherwise, with smart guides on, it
// snaps to the rotation of another graphic in view (or to 0) within a degree, and the guide
// shows every graphic at that rotation. A gesture turn is one "Rotation" undo entry.

#include "GraphicView.h"

#include "CanvasGestures.h"
#include "Overlay/SelectionHudPresenter.h"
#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Graphics/VirtualGroup.h>
#include <TavloShapes/Guides/VTGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Undo/UndoableModelManipulationController.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QLineF>
#include <QtCore/QtMath>
#include <QtCore/QLocale>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QNativeGestureEvent>
#include <QtWidgets/QToolTip>

#include <cmath>
#include <functional>
#include <unordered_set>

// Turns touchpad events and drags of a shared rotation knob into zoom and rotation changes.
// nativeGesture() keeps a gesture's sums and permissions in m_touch, while m_rotation holds the
// turn in progress. Both ways of turning go through the same steps: startRotation() opens the
// change, updateRotation() snaps, applies and shows an angle as often as needed, and endRotation()
// closes the change and clears m_rotation. A start needs its matching end, because it leaves an
// undoable change open and the portfolio accumulating changes.
double GraphicView::pinchedZoom(double zoom, double delta)
{
    // A delta of 0.1 takes 0.5 to 0.6 but 2.0 to 2.2. At exactly 1.0 both formulas agree, so the
    // switch between them makes no jump.
    const double z = zoom > 1.0 ? zoom + zoom * delta : zoom + delta;
    if (z > MaximumZoom)
        return MaximumZoom;
    if (z < GraphicViewController::MinimumZoom)
        return GraphicViewController::MinimumZoom;
    return std::round(z * 100.0) / 100.0; // two decimals, halves away from zero
}

// While editingGraphic() returns a graphic the gesture is refused, whatever the preference says.
bool GraphicView::touchGestureAllowed(const QString &gestureKey) const
{
    // Read at each gesture's start: a switch changed in the preferences holds for the next one.
    return PreferencesController::sharedPreferenceController().isMultiTouchGestureEnabled(gestureKey) && !editingGraphic();
}

void GraphicView::temporarilyHideSelectionHud()
{
    if (m_controller && m_controller->selectionHud())
        m_controller->selectionHud()->temporarilyHideSelectionHud();
}

void GraphicView::reshowSelectionHudAfterGesture()
{
    if (m_controller && m_controller->selectionHud())
        m_controller->selectionHud()->reshowSelectionHudIfAppropriate();
}

// Returns true for the gesture types it knows even when a preference makes it ignore them, so the
// event counts as handled. Zoom and rotate events can also come without a Begin, and their cases
// then set up m_touch themselves.
bool GraphicView::nativeGesture(QNativeGestureEvent &event)
{
    switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
        endGestureRotation(); // a turn whose end never came
        m_touch = {};
        m_touch.active = true;
        m_touch.startingZoom = zoom();
        // Both permissions are fixed here for the whole gesture, so a pinch refused during text
        // editing does not begin to zoom when the editing ends halfway.
        m_touch.ignoreZoom = !touchGestureAllowed(PreferencesController::MultiTouchZoomGestureKey);
        m_touch.ignoreRotation = !touchGestureAllowed(PreferencesController::MultiTouchRotationGestureKey);
        temporarilyHideSelectionHud();
        return true;
    case Qt::ZoomNativeGesture:
        // Without a Begin the sums start afresh, so the delta below is this event's own value.
        if (!m_touch.active) {
            m_touch = {};
            m_touch.startingZoom = zoom();
            m_touch.ignoreZoom = !touchGestureAllowed(PreferencesController::MultiTouchZoomGestureKey);
        }
        if (m_touch.ignoreZoom)
            return true;
        // Qt reports each step's change; the magnification is their sum.
        m_touch.magnification += event.value();
        // Passes on what was added since the last report: after steps of 0.10 and 0.05 the sum is
        // 0.15 and the second call gets 0.05. zoom() is read anew, so a step builds on the zoom in
        // force at that moment.
        setZoom(pinchedZoom(zoom(), m_touch.magnification - m_touch.lastReportedMagnify));
        m_touch.lastReportedMagnify = m_touch.magnification;
        return true;
    case Qt::SmartZoomNativeGesture:
        // Inside a gesture the answer taken at its Begin holds; a lone double tap asks the
        // preferences now.
        if (m_touch.active ? m_touch.ignoreZoom : !touchGestureAllowed(PreferencesController::MultiTouchZoomGestureKey))
            return true;
        if (selectedGraphics().empty()) {
            // A startingZoom of 0 means none was recorded, and the current zoom is doubled
            // instead. Storing the result makes the next tap go on from it: 1.0, 2.0, 4.0, as far
            // as MaximumZoom allows.
            setZoom(std::min(MaximumZoom, (m_touch.startingZoom > 0 ? m_touch.startingZoom : zoom()) * 2.0));
            m_touch.startingZoom = zoom();
        } else {
            zoomToSelection();
        }
        return true;
    case Qt::RotateNativeGesture:
        if (!m_touch.active) {
            m_touch = {};
            m_touch.ignoreRotation = !touchGestureAllowed(PreferencesController::MultiTouchRotationGestureKey);
        }
        // The event's modifiers are joined with the keyboard's, so Shift counts if either reports
        // it.
        if (!m_touch.ignoreRotation)
            rotateByGesture(event.value(), event.modifiers() | QGuiApplication::keyboardModifiers());
        return true;
    case Qt::EndNativeGesture:
        endGestureRotation();
        m_touch.active = false;
        // endRotation() brings the HUD back too, but a gesture that only zoomed has no turn to
        // end.
        reshowSelectionHudAfterGesture();
        return true;
    default: return false;
    }
}

namespace {

/// A drag of the rotation knob of several graphics' frame: the turn is the angle swept about
/// the frame's centre since the press.
class FrameRotationGesture : public CanvasGesture
{
public:
    using Turn = std::function<void(double degrees, Qt::KeyboardModifiers modifiers)>;

    FrameRotationGesture(const QPointF &centre, const QPointF &press, Turn turn, std::function<void()> end)
        : m_centre(centre), m_start(angleOf(press)), m_turn(std::move(turn)), m_end(std::move(end))
    {
        m_last = press;
    }
    void move(const QPointF &point, Qt::KeyboardModifiers modifiers) override
    {
        m_last = point;
        // The sweep is measured from the press, not from the previous move, so errors do not add
        // up. It can pass 180 either way because atan2 jumps there: from 170 to -170 it is -340,
        // which startFrameRotation() folds to 20.
        m_turn(angleOf(point) - m_start, modifiers);
    }
    bool release(const QPointF &point, Qt::KeyboardModifiers modifiers) override
    {
        // The release point is applied first, so the final angle is in place before m_end closes
        // the change.
        move(point, modifiers);
        m_end();
        return true;
    }
    void cancel() override
    {
        // A sweep of zero asks for the starting angle again, and the empty modifiers keep a held
        // Shift from stepping it. m_end still has to run to close the open change.
        m_turn(0.0, {});
        m_end();
    }

private:
    double angleOf(const QPointF &point) const
    {
        return qRadiansToDegrees(std::atan2(point.y() - m_centre.y(), point.x() - m_centre.x()));
    }

    // Must stay declared before m_start: the constructor computes m_start through angleOf(), which
    // reads m_centre, and members are initialised in the order of declaration.
    QPointF m_centre;
    double m_start;
    Turn m_turn;
    std::function<void()> m_end;
};

} // namespace

// Builds a temporary graphic with the rect and rotation of the selection's common frame, on which
// the shared knob can be hit-tested. Null when the rotation control is not displayed or fewer than
// two graphics can be grouped.
GraphicPtr GraphicView::frameRotationStandIn() const
{
    if (!displayRotationControl())
        return nullptr;
    const GraphicList graphics = groupableSelectedGraphics();
    return graphics.size() < 2 ? nullptr : frameRotationStandIn(virtualGroupFrameOf(graphics));
}

GraphicPtr GraphicView::frameRotationStandIn(const SelectionKnobs::Frame &frame)
{
    if (frame.rect.isNull())
        return nullptr;
    GraphicPtr standIn = ShapedGraphic::make(frame.rect);
    // Done without undo, since turning this helper is no edit of the document.
    VFWithoutUndo(standIn->undoManager(), [&] { standIn->setRotation(frame.rotation); });
    return standIn;
}

bool GraphicView::startFrameRotation(const QPointF &point)
{
    const GraphicPtr standIn = frameRotationStandIn();
    if (!standIn || !standIn->rotationKnobUnderPoint(point, knobScale()))
        return false;
    // The knob's place comes from the groupable graphics, but the turn is started with all the
    // movable ones; startRotation() forms its group from the groupable ones itself.
    const GraphicList graphics = movableSelectedGraphics();
    startRotation(graphics);
    const double starting = m_rotation.startingRotation;
    m_gesture = std::make_unique<FrameRotationGesture>(
        standIn->bounds().center(), point,
        [this, starting](double degrees, Qt::KeyboardModifiers modifiers) {
            // fmod keeps the sign of its first operand, so a sweep of -90 from 0 stays -90 and
            // then becomes 270.
            double angle = std::fmod(starting + degrees, 360.0);
            if (angle < 0)
                angle += 360.0;
            updateRotation(angle, m_rotation.graphics, modifiers);
        },
        [this] {
            // The turn may already have been ended elsewhere, for instance by
            // cancelTouchpadRotation(); it must not be ended twice.
            if (m_rotation.active)
                endRotation(m_rotation.graphics);
        });
    return true;
}

GraphicList GraphicView::groupableSelectedGraphics() const
{
    // A line's label goes with its line: it never turns apart from it in a group.
    GraphicList list = movableSelectedGraphics();
    // A label selected alone stays in the list, so it can still be turned by itself.
    if (list.size() > 1)
        std::erase_if(list, [](const GraphicPtr &g) { return g->isLineLabel(); });
    return list;
}

// For two or more graphics m_rotation.temporaryGroup has to be set first, which is why
// startRotation() calls this last. A single graphic goes on from its own angle.
double GraphicView::startingRotation(const GraphicList &graphics) const
{
    if (groupableSelectedGraphics().size() < 2)
        return graphics.empty() ? 0.0 : graphics.front()->rotation();
    // The stand-in for several graphics starts every turn unturned.
    return m_rotation.temporaryGroup ? m_rotation.temporaryGroup->rotation() : 0.0;
}

void GraphicView::rotateByGesture(double degrees, Qt::KeyboardModifiers modifiers)
{
    if (presentationMode() || isReadOnly())
        return;
    if (!m_rotation.active) {
        GraphicList graphics = movableSelectedGraphics();
        if (graphics.size() == 1 && !graphics.front()->canRotate())
            graphics.clear();
        if (graphics.empty())
            return;
        startRotation(graphics);
        m_touch.rotation = 0.0;
    }
    // Sums the raw degrees and works out the angle from the start each time, so snapping does not
    // swallow small steps: with Shift, four steps of -4 from 0 give 16, which is applied as 15.
    // The sum is subtracted because the gesture counts against the direction of the graphic's
    // rotation.
    m_touch.rotation += degrees;
    double angle = m_rotation.startingRotation - m_touch.rotation;
    while (angle < 0)
        angle += 360.0;
    updateRotation(angle, m_rotation.graphics, modifiers);
}

void GraphicView::startRotation(const GraphicList &graphics)
{
    // Nothing is opened for an empty list, in step with endRotation(), which leaves the portfolio
    // alone for one.
    if (graphics.empty())
        return;
    VTModel *model = graphModel();
    m_rotation = {};
    m_rotation.active = true;
    m_rotation.graphics = graphics;
    temporarilyHideSelectionHud();
    if (VTPortfolio *portfolio = model ? model->portfolio() : nullptr)
        portfolio->setIsAccumulatingGraphicChanges(true);
    // Has to come before the first setRotation(): the turns themselves run without undo and rely
    // on this open change.
    UndoableModelManipulationController::beginChangeType(0, graphics);
    const GraphicList groupable = groupableSelectedGraphics();
    if (groupable.size() >= 2)
        m_rotation.temporaryGroup = VirtualGroup::make(groupable);
    m_rotation.startingRotation = startingRotation(graphics);
}

// A single graphic turns itself, several turn through their virtual group. Null makes
// updateRotation() do nothing, as when the list is empty or no groupable graphics are selected any
// longer.
GraphicPtr GraphicView::rotatingGraphic(const GraphicList &graphics) const
{
    if (graphics.size() == 1)
        return graphics.front();
    if (graphics.size() > 1 && m_rotation.temporaryGroup && !groupableSelectedGraphics().empty())
        return m_rotation.temporaryGroup;
    return nullptr;
}

// Needs m_rotation.guide, which updateRotation() creates before the call, because the graphics
// matched here are added to it.
double GraphicView::snappedRotation(double degrees, Qt::KeyboardModifiers modifiers)
{
    // Rounds down, not to the nearest step: 44 becomes 30.
    if (modifiers & Qt::ShiftModifier)
        return std::floor(degrees / 15.0) * 15.0;
    VTModel *model = graphModel();
    if (!model || !model->portfolio() || !model->portfolio()->smartGuidesEnabled())
        return degrees;
    const double a = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    // Below one degree, 0 is the first candidate and other graphics must beat its distance. At 0.4
    // a graphic at 0.6 wins with 0.2, while one at 1.0 loses with 0.6. From 1 upwards a match only
    // has to be nearer than one degree.
    double result = a < 1.0 ? 0.0 : a;
    double best = std::min(a, 1.0);
    std::unordered_set<const Graphic *> selected;
    for (const GraphicPtr &g : selectedGraphics())
        selected.insert(g.get());
    for (const GraphicPtr &g : model->graphicsInRect(visibleDocumentRect())) {
        if (selected.count(g.get()) || !g->canBeInvolvedInGuides())
            continue;
        const double r = g->rotation();
        // A nearer rotation drops the partners found so far, and a graphic at exactly the winning
        // rotation joins them. At 30.5, with graphics at 31.2, 30 and 30, the result is 30 and the
        // last two are the partners.
        if (std::abs(r - a) < best) {
            m_rotation.guide->removeAdditionalGraphics();
            m_rotation.guide->addGraphic(g);
            result = r;
            best = std::abs(r - a);
        } else if (result != 0.0 && r == result) {
            m_rotation.guide->addGraphic(g);
        }
    }
    return result;
}

void GraphicView::updateRotation(double degrees, const GraphicList &graphics, Qt::KeyboardModifiers modifiers)
{
    const GraphicPtr rotating = rotatingGraphic(graphics);
    if (!rotating)
        return;
    if (!m_rotation.guide)
        m_rotation.guide = std::make_shared<VTRotationGuide>(rotating);
    // snappedRotation() fills the partners in again; without this, graphics matched at an earlier
    // angle would keep their lines.
    m_rotation.guide->removeAdditionalGraphics();
    const double angle = snappedRotation(degrees, modifiers);
    // Invalidated before and after the turn, since the area covered at the old angle needs
    // repainting as well as the new one.
    invalidateRotatingGraphic(*rotating);
    // The manipulation opened at the start records the undo.
    VFWithoutUndo(rotating->undoManager(), [&] { rotating->setRotation(angle); });
    invalidateRotatingGraphic(*rotating);
    showRotationGuide(angle);
    showRotationTip(angle);
}

void GraphicView::showRotationGuide(double degrees)
{
    // A line through the turning graphic's centre at its new angle, and one through each
    // graphic already at that angle.
    std::vector<QLineF> lines;
    // A 100 by 40 frame gets a line reaching 62 to either side of its centre: half the longer side
    // plus 12. fromPolar() counts angles anticlockwise, hence the minus sign, and mirroring p2
    // through the centre gives the other end.
    const auto along = [&](const Graphic &g) {
        const QRectF frame = g.geometricBounds();
        const double half = std::max(frame.width(), frame.height()) / 2.0 + 12.0;
        QLineF line = QLineF::fromPolar(half, -degrees).translated(frame.center());
        lines.push_back(QLineF(frame.center() * 2.0 - line.p2(), line.p2()));
    };
    along(*m_rotation.guide->rotatingGraphic());
    for (const GraphicPtr &partner : m_rotation.guide->additionalGraphics())
        along(*partner);
    showActiveGuides(lines, false);
}

void GraphicView::showRotationTip(double degrees)
{
    // Whole degrees show no decimals, others show one: 45 stays 45, and 37.25 is shown as 37.3 in
    // the locale's notation.
    m_mouseTip = tr("%1°").arg(QLocale().toString(std::round(degrees * 10.0) / 10.0, 'f', degrees == std::round(degrees) ? 0 : 1));
    QToolTip::showText(QCursor::pos() + QPoint(12, 12), m_mouseTip, this);
}

void GraphicView::endRotation(const GraphicList &graphics)
{
    VTModel *model = graphModel();
    UndoManager *undo = graphics.empty() ? nullptr : graphics.front()->undoManager();
    // The group opens before the change is closed, so that what the closing registers falls inside
    // it and takes its name. The label's rotation type below is set before the group ends for the
    // same reason.
    if (undo)
        undo->beginUndoGrouping();
    const GraphicPtr rotating = rotatingGraphic(graphics);
    UndoableModelManipulationController::endChangeWithAppropriateUndoManager(graphics);
    // A label turned by hand keeps its own angle on its line from now on.
    if (dynamic_cast<const SolidGraphic *>(rotating.get())) {
        if (const auto &connection = rotating->labelConnection())
            connection->setRotationType(VTRotationType::Custom);
    }
    if (undo) {
        undo->setActionName(UndoStrings::tr("Rotation"));
        undo->endUndoGrouping();
    }
    if (VTPortfolio *portfolio = model ? model->portfolio() : nullptr; portfolio && !graphics.empty())
        portfolio->setIsAccumulatingGraphicChanges(false);
    hideMouseTip();
    reshowSelectionHudAfterGesture();
    showActiveGuides({}, false);
    // Has to stay last: callers pass m_rotation.graphics itself as the argument, so this empties
    // the list that graphics refers to.
    m_rotation = {};
}

void GraphicView::endGestureRotation()
{
    if (m_rotation.active)
        endRotation(m_rotation.graphics);
}

// Keeps the angle reached instead of turning back. Setting ignoreRotation then stops later events
// of the same touch gesture from starting a new turn, until the next Begin decides afresh.
void GraphicView::cancelTouchpadRotation()
{
    if (!m_rotation.active)
        return;
    endRotation(m_rotation.graphics);
    m_touch.ignoreRotation = true;
}
