#include "BasicTools.h"

#include "ToolStrings.h"
#include "VTModeController.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Canvas/Overlay/SelectionHudPresenter.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ToolPalette/ZoomCursors.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QHash>
#include <QtCore/QLineF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <functional>

namespace {

using ToolStrings::filled;

/// Window units (horizontal plus vertical) the pointer must travel before a zoom press drags.
constexpr double ZoomDragThreshold = 5.0;
/// The bits of the presentation highlight mode that say hovering highlights (outline or glow).
constexpr quint64 HoverHighlightBits =
    VTAbstractDrawingView::PresentationHighlightOutline | VTAbstractDrawingView::PresentationHighlightFill;

} // namespace

// Selection -------------------------------------------------------------------------------------

QString VTSelectionTool::toolTip() const
{
    return filled("Selection Tool%@: Select and modify objects", parentheticalHotKeyString());
}

VTTool::Press VTSelectionTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    (void)event, (void)view;
    m_mouseIsDown = true;
    return Press::PassToView;
}

void VTSelectionTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    (void)event, (void)view;
    m_mouseIsDown = false;
}

void VTSelectionTool::cancelTracking(TavloView &view)
{
    (void)view;
    m_mouseIsDown = false;
}

void VTSelectionTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
}

void VTSelectionTool::becomeActiveTool(TavloView &view)
{
    view.update();
}

namespace {

/// A 24-point cursor image turned by `degrees` about its centre, its strokes (`draw`, in
/// coordinates around the centre) black on a white outline.
QPixmap outlinedCursorImage(double degrees, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(12, 12);
    painter.rotate(degrees);
    for (const auto &[colour, width] : {std::pair {QColor(Qt::white), 4.0}, std::pair {QColor(Qt::black), 1.8}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(painter);
    }
    return pixmap;
}

/// A turning arrow around the hot spot, its head pointing clockwise, the whole turned to
/// face `degrees` (0: north, clockwise).
QPixmap rotateCursorImage(double degrees)
{
    QPainterPath arc;
    arc.arcMoveTo(QRectF(-8, -4, 16, 16), 150);
    arc.arcTo(QRectF(-8, -4, 16, 16), 150, -120);
    const QPointF tip = arc.currentPosition();
    return outlinedCursorImage(degrees, [&](QPainter &painter) {
        painter.drawPath(arc);
        painter.drawLine(tip, tip + QPointF(-4.5, -1));
        painter.drawLine(tip, tip + QPointF(0.5, -4.5));
    });
}

/// Two arrows side by side (or one above the other), pointing apart, for shearing.
QPixmap shearCursorImage(bool vertical)
{
    return outlinedCursorImage(vertical ? 0 : 90, [](QPainter &painter) {
        painter.drawLine(QPointF(-4, 8), QPointF(-4, -8));
        painter.drawLine(QPointF(-4, -8), QPointF(-7, -4));
        painter.drawLine(QPointF(-4, -8), QPointF(-1, -4));
        painter.drawLine(QPointF(4, -8), QPointF(4, 8));
        painter.drawLine(QPointF(4, 8), QPointF(1, 4));
        painter.drawLine(QPointF(4, 8), QPointF(7, 4));
    });
}

} // namespace

std::optional<QCursor> VTSelectionTool::cursorForImageName(const QString &name)
{
    static QHash<QString, QCursor> cache;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    static const QHash<QString, Qt::CursorShape> shapes {
        {QStringLiteral("BiDirectional"), Qt::SizeAllCursor},
        {QStringLiteral("ResizeHorizontally"), Qt::SizeHorCursor},
        {QStringLiteral("ResizeVertically"), Qt::SizeVerCursor},
        {QStringLiteral("ResizeDiagonallyDownhill"), Qt::SizeFDiagCursor},
        {QStringLiteral("ResizeDiagonallyUphill"), Qt::SizeBDiagCursor},
    };
    static const QHash<QString, double> rotations {
        {QStringLiteral("RotateN"), 0},    {QStringLiteral("RotateNE"), 45},  {QStringLiteral("RotateE"), 90},
        {QStringLiteral("RotateSE"), 135}, {QStringLiteral("RotateS"), 180},  {QStringLiteral("RotateSW"), 225},
        {QStringLiteral("RotateW"), 270},  {QStringLiteral("RotateNW"), 315},
    };
    std::optional<QCursor> cursor;
    if (shapes.contains(name)) {
        cursor = QCursor(shapes.value(name));
    } else if (rotations.contains(name)) {
        const QPixmap image = rotateCursorImage(rotations.value(name));
        cursor = QCursor(image, image.width() / 2, image.height() / 2);
    } else if (name == QLatin1String("arrow.up.arrow.down") || name == QLatin1String("arrow.left.arrow.right")) {
        const QPixmap image = shearCursorImage(name == QLatin1String("arrow.up.arrow.down"));
        cursor = QCursor(image, image.width() / 2, image.height() / 2);
    }
    if (!cursor) {
        qWarning("Cursor image not found: %s", qPrintable(name));
        return std::nullopt;
    }
    cache.insert(name, *cursor);
    return cursor;
}

QString VTSelectionTool::imageNameForKnob(int knob, const Graphic &graphic, bool command, bool option)
{
    const bool side = knob == 2 || knob == 4 || knob == 6 || knob == 8;
    if (command && option && side)
        return knob == 2 || knob == 6 ? QStringLiteral("arrow.up.arrow.down") : QStringLiteral("arrow.left.arrow.right");
    static const char *const rotate[] = {"RotateNW", "RotateW", "RotateSW", "RotateS",
                                         "RotateSE", "RotateE", "RotateNE", "RotateN"};
    static const char *const resize[] = {"ResizeDiagonallyDownhill", "ResizeHorizontally", "ResizeDiagonallyUphill",
                                         "ResizeVertically"};
    if (knob >= 1 && knob <= 8)
        return QString::fromLatin1(command && graphic.canRotate() ? rotate[knob - 1] : resize[(knob - 1) % 4]);
    if (knob == 100)
        return QStringLiteral("ResizeHorizontally");
    if (knob == 101)
        return QStringLiteral("ResizeVertically");
    return QStringLiteral("BiDirectional");
}

QString VTSelectionTool::cursorImageName(const VTKnob &knob, const Graphic &graphic, bool command, bool option)
{
    if (knob.knobType == VTKnob::Move || knob.knobType == 4 || (command && knob.knobType == VTKnob::Rotation))
        return QStringLiteral("BiDirectional");
    if (knob.knobType == VTKnob::Rotation)
        return QStringLiteral("RotateN");
    const int adjusted = adjustedKnob(knob.knobType, knob.knobNumber, graphic.rotation());
    if (adjusted == -2 && dynamic_cast<const ShapedGraphic *>(&graphic))
        return QString();
    return imageNameForKnob(adjusted, graphic, command, option);
}

void VTSelectionTool::setMeasured(const GraphicPtr &graphic, TavloView &view)
{
    if (m_measured.lock() == graphic)
        return;
    m_measured = graphic;
    view.update();
}

void VTSelectionTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(view.viewToDocument(view.mapFromGlobal(QCursor::pos())), modifiers);
}

void VTSelectionTool::mouseExited(TavloView &view)
{
    setMeasured(nullptr, view);
}

QCursor VTSelectionTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    VTSelection *selection = view.selection();
    if (m_mouseIsDown || !selection)
        return QCursor(Qt::ArrowCursor);
    const bool command = modifiers & Qt::ControlModifier;
    const bool option = modifiers & Qt::AltModifier;

    // The handle under the pointer, of the graphics selected.
    std::optional<VTKnob> knob;
    GraphicPtr knobGraphic;
    if (view.visibleDocumentRect().contains(point)) {
        for (const GraphicPtr &graphic : selection->selectedGraphics()) {
            knob = graphic->knobUnderPoint(point, view.knobScale(), selection);
            if (!knob && graphic->canRotate() && GraphicView::displayRotationControl())
                knob = graphic->rotationKnobUnderPoint(point, view.knobScale());
            if (knob) {
                knobGraphic = graphic;
                break;
            }
        }
    }

    // Alt over another graphic measures the distances to it from the selection.
    if (!knob && option && !selection->selectedGraphics().empty()) {
        unsigned options = CanvasQuery::SearchMasterLayers | CanvasQuery::AllowLockedGraphics;
        if (command)
            options |= CanvasQuery::DeepestGroupMember;
        const GraphicPtr target = view.graphicUnderPoint(point, options);
        if (target && !selection->graphicIsSelected(target.get())) {
            setMeasured(target, view);
            return QCursor(Qt::ArrowCursor);
        }
    }
    setMeasured(nullptr, view);

    if (knob) {
        const QString name = cursorImageName(*knob, *knobGraphic, command && knob->knobType != 103, option);
        if (name.isEmpty())
            return QCursor(Qt::ArrowCursor);
        if (const std::optional<QCursor> cursor = cursorForImageName(name))
            return *cursor;
        return view.cursor();
    }

    // Over a guide that can be dragged: the guide cursors.
    const auto *canvas = qobject_cast<const GraphicView *>(&view);
    if (const auto guide = canvas ? canvas->guideUnderPoint(point) : nullptr)
        return QCursor(guide->isVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);

    VTModeController *modes = modeControllerFor(view);
    const Graphic *editing = modes && modes->textEditing() ? modes->textEditing()->editingGraphic() : nullptr;
    if (editing && editing->bounds().contains(point))
        return QCursor(Qt::IBeamCursor);
    return QCursor(Qt::ArrowCursor);
}

void VTSelectionTool::drawOverlay(QPainter &painter, TavloView &view)
{
    const GraphicPtr target = m_measured.lock();
    VTSelection *selection = view.selection();
    if (!target || !selection || selection->selectedGraphics().empty())
        return;
    QRectF source;
    for (const GraphicPtr &graphic : selection->selectedGraphics())
        source = source.united(graphic->bounds());
    const QRectF to = target->bounds();
    painter.save();
    painter.setPen(QPen(QColor(230, 40, 120), 1));
    const auto measure = [&](const QPointF &from, const QPointF &end) {
        const double distance = QLineF(from, end).length();
        if (distance <= 0)
            return;
        const QPointF a = view.documentToView(from), b = view.documentToView(end);
        painter.drawLine(a, b);
        painter.drawText((a + b) / 2 + QPointF(4, -4), QString::number(distance, 'g', 4));
    };
    const double y = (std::max(source.top(), to.top()) + std::min(source.bottom(), to.bottom())) / 2;
    const double x = (std::max(source.left(), to.left()) + std::min(source.right(), to.right())) / 2;
    if (to.left() > source.right())
        measure(QPointF(source.right(), y), QPointF(to.left(), y));
    else if (source.left() > to.right())
        measure(QPointF(to.right(), y), QPointF(source.left(), y));
    if (to.top() > source.bottom())
        measure(QPointF(x, source.bottom()), QPointF(x, to.top()));
    else if (source.top() > to.bottom())
        measure(QPointF(x, to.bottom()), QPointF(x, source.top()));
    painter.restore();
}

int VTSelectionTool::adjustedKnob(int knobType, int knob, double rotation)
{
    if (knobType == 100 || knobType == 101 || knobType == 102)
        return knob;
    if ((knobType == 0 || knobType == 103) && knob <= 8) {
        const int n = int(knob + (8 - std::floor((rotation + 15.0) / 45.0)));
        return n >= 9 ? n - 8 : n;
    }
    return -2;
}

// Zoom ------------------------------------------------------------------------------------------

QString VTZoomTool::toolTip() const
{
    return filled("Zoom Tool%@: Click to zoom in; drag to zoom to a specific area; Alt-click to zoom out",
                  parentheticalHotKeyString());
}

bool VTZoomTool::performToolDoubleClickAction(TavloView &view)
{
    view.setZoom(1.0);
    return true;
}

QCursor VTZoomTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)point;
    static const QCursor in = ZoomCursors::magnifier(QStringLiteral("+"));
    static const QCursor out = ZoomCursors::magnifier(QStringLiteral("-"));
    static const QCursor none = ZoomCursors::magnifier(QString());
    if (modifiers & Qt::AltModifier)
        return view.zoom() > VTMinZoom ? out : none;
    return VTMaxZoom > view.zoom() ? in : none;
}

void VTZoomTool::flagsChanged(Qt::KeyboardModifiers modifiers, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(view.viewToDocument(view.mapFromGlobal(QCursor::pos())), modifiers);
}

double VTZoomTool::roundedZoom(double raw)
{
    const double zoom = std::floor(raw * 100.0 + double(0.1f)) / 100.0;
    return std::clamp(zoom, VTMinZoom, VTMaxZoom);
}

double VTZoomTool::fittedZoom(const QRectF &rect, const QSizeF &visible, double zoom)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return -1;
    // The window's size in window units; a rectangle relatively taller than the window fits
    // by its height, else by its width.
    const double vw = zoom * visible.width();
    const double vh = zoom * visible.height();
    const double raw = vh * rect.width() < vw * rect.height() ? vh / rect.height() : vw / rect.width();
    return roundedZoom(raw);
}

VTTool::Press VTZoomTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    (void)view;
    m_pressViewPoint = event.viewPoint;
    m_pressModifiers = event.modifiers;
    m_anchor = m_previous = event.point;
    m_band = m_target = QRectF();
    m_zoom = -1;
    m_started = false;
    m_tracking = true;
    return Press::Tracking;
}

void VTZoomTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_tracking)
        return;
    const QPointF travel = event.viewPoint - m_pressViewPoint;
    if (!m_started && std::abs(travel.x()) + std::abs(travel.y()) < ZoomDragThreshold)
        return;
    m_started = true;
    if (event.modifiers & Qt::ShiftModifier)
        m_anchor += event.point - m_previous;
    m_previous = event.point;
    if (event.point == m_anchor) {
        m_band = QRectF();
    } else if (m_pressModifiers & Qt::AltModifier) {
        const QPointF half(std::abs(event.point.x() - m_anchor.x()), std::abs(event.point.y() - m_anchor.y()));
        m_band = QRectF(m_anchor - half, m_anchor + half);
    } else {
        m_band = QRectF(m_anchor, event.point).normalized();
    }
    // The area that will fill the window: the window's size at the new zoom, centred on the band.
    const QSizeF visible = view.visibleDocumentRect().size();
    m_zoom = m_band.isEmpty() ? -1 : fittedZoom(m_band, visible, view.zoom());
    m_target = QRectF();
    if (m_zoom > 0) {
        const QSizeF shown(view.zoom() * visible.width() / m_zoom, view.zoom() * visible.height() / m_zoom);
        m_target = QRectF(m_band.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    }
    view.setRubberbandRect(m_band, VFPreference::preferenceForKey(ToolStrings::ZoomHighlightBoxKey, false)->boolValue()
                                       ? m_target
                                       : QRectF());
    // Dragged beyond the edge, the canvas scrolls.
    const double reach = 10.0 / std::max(view.pixelsPerPoint(), 0.01);
    view.ensureDocumentRectVisible(QRectF(event.point - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

void VTZoomTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    view.setRubberbandRect(QRectF(), QRectF());
    VTModeController *modes = modeControllerFor(view);
    if (m_started) {
        const QRectF target = std::exchange(m_target, QRectF());
        m_band = QRectF();
        if (m_zoom <= 0 || target.isEmpty())
            return; // dragged back onto the start: nothing changes
        if (modes)
            modes->stopFittingInWindow();
        view.setZoom(m_zoom);
        view.ensureDocumentRectVisible(target);
        return;
    }
    double factor = 2.0;
    if (m_pressModifiers & Qt::AltModifier)
        factor = 0.5;
    else if (event.modifiers & Qt::ShiftModifier)
        factor = 1.0;
    if (modes)
        modes->stopFittingInWindow();
    const QPointF clicked = m_anchor;
    view.setZoom(std::clamp(view.zoom() * factor, VTMinZoom, VTMaxZoom));
    // Bring the clicked canvas point back under the pointer.
    if (QScrollArea *area = VTHandTool::scrollAreaOf(view)) {
        const QPointF now = view.documentToView(clicked);
        const QPointF shift = now - m_pressViewPoint;
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + int(std::lround(shift.x())));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + int(std::lround(shift.y())));
    }
}

void VTZoomTool::cancelTracking(TavloView &view)
{
    if (m_tracking)
        view.setRubberbandRect(QRectF(), QRectF());
    m_tracking = false;
    m_band = m_target = QRectF();
}

// Hand ------------------------------------------------------------------------------------------

QString VTHandTool::toolTip() const
{
    return filled("Hand%@: Drag the canvas around.", parentheticalHotKeyString());
}

QCursor VTHandTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point, (void)modifiers;
    return QCursor(m_button == Qt::NoButton ? Qt::OpenHandCursor : Qt::ClosedHandCursor);
}

QScrollArea *VTHandTool::scrollAreaOf(const TavloView &view)
{
    for (QWidget *widget = view.parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(widget))
            return area;
    }
    return nullptr;
}

void VTHandTool::becomeActiveTool(TavloView &view)
{
    auto *canvas = qobject_cast<GraphicView *>(&view);
    GraphicViewController *area = canvas ? canvas->viewController() : nullptr;
    if (area && area->selectionHud())
        area->selectionHud()->temporarilyHideSelectionHud();
    view.update();
}

void VTHandTool::resignActiveTool(TavloView &view)
{
    view.update();
    auto *canvas = qobject_cast<GraphicView *>(&view);
    GraphicViewController *area = canvas ? canvas->viewController() : nullptr;
    if (area && area->selectionHud())
        area->selectionHud()->reshowSelectionHudIfAppropriate();
}

VTTool::Press VTHandTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    m_button = event.button;
    QScrollArea *area = scrollAreaOf(view);
    m_startScroll = area ? QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : QPoint();
    // Measured in window units from the start, so the canvas follows the pointer without drift.
    m_startGlobal = view.mapToGlobal(event.viewPoint);
    view.setCursor(Qt::ClosedHandCursor);
    return Press::Tracking;
}

VTTool::Press VTHandTool::otherMouseDown(const ToolMouseEvent &event, TavloView &view)
{
    return mouseDown(event, view);
}

void VTHandTool::mouseDragged(const ToolMouseEvent &event, TavloView &view)
{
    if (m_button == Qt::NoButton)
        return;
    QScrollArea *area = scrollAreaOf(view);
    if (!area)
        return;
    // The view moves under the pointer as it scrolls: measure in global coordinates.
    const QPointF delta = view.mapToGlobal(event.viewPoint) - m_startGlobal;
    area->horizontalScrollBar()->setValue(m_startScroll.x() - int(std::lround(delta.x())));
    area->verticalScrollBar()->setValue(m_startScroll.y() - int(std::lround(delta.y())));
    NotificationCenter::defaultCenter().post(ToolStrings::HandToolDidChangeScrollPosition);
}

void VTHandTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (event.button != m_button)
        return; // only the button that started the drag ends it
    cancelTracking(view);
}

void VTHandTool::cancelTracking(TavloView &view)
{
    m_button = Qt::NoButton;
    view.setCursor(Qt::OpenHandCursor);
}

// Action ----------------------------------------------------------------------------------------

QString VTBrowseTool::toolTip() const
{
    return filled("Action Tool%@: Click an object to perform its action", parentheticalHotKeyString());
}

QCursor VTBrowseTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point, (void)modifiers;
    return QCursor(Qt::PointingHandCursor);
}

void VTBrowseTool::becomeActiveTool(TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->updateActionTarget(view.viewToDocument(QPointF(view.mapFromGlobal(QCursor::pos()))));
}

void VTBrowseTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (view.presentationMode() && !(VTAbstractDrawingView::presentationHighlightMode() & HoverHighlightBits))
        return;
    if (VTModeController *modes = modeControllerFor(view))
        modes->updateActionTarget(event.point);
}

VTTool::Press VTBrowseTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    mouseMoved(event, view);
    return Press::Tracking;
}

void VTBrowseTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    VTModeController *modes = modeControllerFor(view);
    if (!modes)
        return;
    // The graphic under the release, also while presenting without hover highlights.
    modes->updateActionTarget(event.point);
    Graphic *target = modes->targetGraphic();
    if (target && target->link())
        target->link()->followLinkForGraphic(target, modes->linkController());
    // The action may have changed the canvas or what it shows under the pointer.
    modes->updateActionTarget(event.point);
}

// Divider ---------------------------------------------------------------------------------------

QString VTDividerTool::localizedLabel() const
{
    return ToolStrings::localized("Show expanded tool set", "Name for the tool set expander button");
}

QString VTDividerTool::toolTip() const
{
    return ToolStrings::localized("Expand Tool Set") + parentheticalHotKeyString()
        + ToolStrings::localized(": Click to show the remaining tools");
}

QIcon VTDividerTool::image() const
{
    return QIcon::fromTheme(QStringLiteral("go-up"));
}
