#include "BasicTools.h"

#include "ToolStrings.h"
#include "VTModeController.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace {

using ToolStrings::filled;

/// Window units (horizontal plus vertical) the pointer must travel before a zoom press drags.
constexpr double ZoomDragThreshold = 5.0;
constexpr int ActionHighlight = 8;

QCursor magnifierCursor(const QString &sign)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(2, 2, 13, 13));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(21, 21));
    if (!sign.isEmpty()) {
        painter.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        if (sign == QLatin1String("+"))
            painter.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
    }
    painter.end();
    // The hot spot sits at a quarter of the image's width and height.
    return QCursor(pixmap, pixmap.width() / 4, pixmap.height() / 4);
}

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

void VTSelectionTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (VTModeController *modes = modeControllerFor(view))
        modes->setCurrentCursor(event.point, event.modifiers);
}

void VTSelectionTool::becomeActiveTool(TavloView &view)
{
    view.update();
}

QCursor VTSelectionTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;
    VTSelection *selection = view.selection();
    if (m_mouseIsDown || !selection || !view.visibleDocumentRect().contains(point))
        return QCursor(Qt::ArrowCursor);
    // Over a frame handle of a selected graphic: the resize cursor along the turned frame.
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        const std::optional<VTKnob> knob = graphic->knobUnderPoint(point, view.knobScale(), selection);
        if (!knob)
            continue;
        switch (adjustedKnob(knob->knobType, knob->knobNumber, graphic->rotation())) {
        case 1:
        case 5: return QCursor(Qt::SizeFDiagCursor);
        case 3:
        case 7: return QCursor(Qt::SizeBDiagCursor);
        case 2:
        case 6: return QCursor(Qt::SizeHorCursor);
        case 4:
        case 8: return QCursor(Qt::SizeVerCursor);
        default: return QCursor(Qt::SizeAllCursor);
        }
    }
    return QCursor(Qt::ArrowCursor);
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
    return filled("Zoom Tool%@: Click to zoom in; drag to zoom to a specific area; Option-click to zoom out",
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
    static const QCursor in = magnifierCursor(QStringLiteral("+"));
    static const QCursor out = magnifierCursor(QStringLiteral("-"));
    static const QCursor none = magnifierCursor(QString());
    if (modifiers & Qt::AltModifier)
        return view.zoom() > VTMinZoom ? out : none;
    return VTMaxZoom > view.zoom() ? in : none;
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
    m_band = QRectF();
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
    view.setRubberbandRect(m_band, VFPreference::preferenceForKey(ToolStrings::ZoomHighlightBoxKey, false)->boolValue()
                                       ? m_band
                                       : QRectF());
}

void VTZoomTool::mouseUp(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    view.setRubberbandRect(QRectF(), QRectF());
    VTModeController *modes = modeControllerFor(view);
    if (m_started) {
        if (m_band.isEmpty())
            return; // dragged back onto the start: nothing changes
        const QSizeF visible = view.visibleDocumentRect().size();
        const double fitted = fittedZoom(m_band, visible, view.zoom());
        if (fitted <= 0)
            return;
        const QSizeF shown(view.zoom() * visible.width() / fitted, view.zoom() * visible.height() / fitted);
        if (modes)
            modes->stopFittingInWindow();
        const QPointF centre = m_band.center();
        view.setZoom(fitted);
        view.ensureDocumentRectVisible(QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown));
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

void VTBrowseTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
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
    modes->updateActionTarget(event.point);
    Graphic *target = modes->targetGraphic();
    if (target && target->link())
        target->link()->followLinkForGraphic(target, modes->linkController());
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
