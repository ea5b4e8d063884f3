/*
 * Paints the navigator thumbnail with its red frame and turns mouse gestures into scrolling and
 * zooming of the window. Gestures go to the window controller, not to the frame itself: scrollTo
 * posts a notification, the observers set up in the constructor hear it, and updateFrame
 * recomputes the frame from what the controller then reports. A press decides whether the gesture
 * pans or draws a region, moves act on that decision, and the release finishes and clears it. The
 * view model is held as a plain pointer and is used through a lifetime check.
 */
#include "CanvasPreviewPalette.h"

#include "CanvasNavigatorGeometry.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <cmath>
#include <utility>

CanvasPreviewPalette::CanvasPreviewPalette(TavloViewModel *viewModel, VTModelPtr model, bool forZoom, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>()), m_model(std::move(model)),
      m_forZoom(forZoom)
{
    setObjectName(QStringLiteral("canvasPreviewPalette"));
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without a model there is no icon, and paintEvent draws a question mark in its place.
    if (m_model) {
        m_icon = std::make_unique<CanvasIcon>(m_model, std::nullopt, CanvasIcon::IconBackgroundType::preview);
        connect(m_icon.get(), &CanvasIcon::iconChanged, this, [this] { update(); });
    }
    // One handler serves scrolls and zooms. It ignores what the notification carries, because
    // updateFrame reads the current state from the controller.
    const auto follow = [this](const Notification &) { updateFrame(); };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_tokens.push_back(center.addObserver(CanvasDidLiveScroll, nullptr, follow));
    m_tokens.push_back(center.addObserver(TavloViewModel::HandToolDidChangeScrollPosition, nullptr, follow));
    m_tokens.push_back(center.addObserver(TavloViewModel::ZoomLevelDidChange, nullptr, follow));
    if (m_viewModel) {
        m_tokens.push_back(m_viewModel->notificationCenter().addObserver(TavloViewModel::ZoomLevelDidChange, nullptr, follow));
        // Another canvas shown: the thumbnail follows; the frame at the next zoom or scroll.
        m_tokens.push_back(m_viewModel->notificationCenter().addObserver(
            TavloViewModel::CurrentModelDidChangeNotification, nullptr, [this](const Notification &) {
                // The view model may be gone when this runs, so its lifetime is tested before the
                // pointer is used.
                if (!TavloViewModel::isAlive(m_viewModelLifetime) || !m_icon)
                    return;
                if (VTModel *current = m_viewModel->currentModel()) {
                    m_icon->setTarget(current->shared_from_this());
                    m_icon->requestIcon(PaletteControlSize::large);
                }
            }));
    }
}

CanvasPreviewPalette::~CanvasPreviewPalette() = default;

WindowControllerInterface *CanvasPreviewPalette::windowController() const
{
    // Gives null both for a missing view model and for one already destroyed; callers test the
    // result on each use instead of keeping it.
    return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel->tavloWindowController() : nullptr;
}

QRectF CanvasPreviewPalette::canvasExtent() const
{
    return m_model ? CanvasNavigatorGeometry::canvasExtent(*m_model) : QRectF();
}

void CanvasPreviewPalette::updateFrame()
{
    WindowControllerInterface *controller = windowController();
    // The window's visible area is mapped against the whole extent the thumbnail shows: the
    // canvas and every graphic beyond it (an empty canvas still has its page).
    const QRectF extent = canvasExtent();
    // The extent is passed as canvas and as drawing bounds, so the frame's size and its offset use
    // the same scale. Without a controller the frame is emptied.
    m_frame = controller ? CanvasNavigatorGeometry::visibleFrame(QSizeF(size()), extent, controller->visibleRect(), extent)
                         : QRectF();
    update();
}

void CanvasPreviewPalette::scrollTo(const QPointF &point)
{
    WindowControllerInterface *controller = windowController();
    if (!controller)
        return;
    controller->scroll(
        CanvasNavigatorGeometry::scrollTarget(point, QSizeF(size()), controller->visibleRect(), canvasExtent()));
    // This palette observes the notification too, which is how its own frame moves after a scroll.
    NotificationCenter::defaultCenter().post(CanvasDidLiveScroll);
}

void CanvasPreviewPalette::zoomToRegion(const QRectF &region)
{
    WindowControllerInterface *controller = windowController();
    // An empty optional also differs from false, so this passes only for a gesture settled as
    // drawing a region. The caller must therefore reset m_regionMovement after this call, not
    // before.
    if (!m_forZoom || m_regionMovement != false || region.isNull() || !controller)
        return;
    scrollTo(region.center());
    // The new zoom is the present one scaled by frame size against region size, so the frame and
    // the zoom level must belong together: both are read before the zoom changes.
    controller->setZoom(CanvasNavigatorGeometry::zoomForRegion(region, m_frame.size(), controller->zoomLevel()));
}

void CanvasPreviewPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border inside the widget and on whole pixels.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PaletteColors::separator(palette()), 1));
    painter.drawRoundedRect(bounds, 6, 6);
    if (m_icon && !m_icon->icon().isNull()) {
        painter.drawImage(QPointF(0, 0), m_icon->icon());
    } else {
        painter.setPen(PaletteColors::secondaryLabel(palette()));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect());
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_frame);
    if (m_forZoom && !m_region.isNull()) {
        QPen dashed(Qt::red, 1);
        dashed.setDashPattern({10, 10});
        painter.setPen(dashed);
        // A region drawn left or up has negative sides, so it is normalised for drawing.
        painter.drawRect(m_region.normalized());
    }
}

void CanvasPreviewPalette::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = event->position();
    // The frame is brought up to date first, since whether the press lies inside it decides the
    // kind of gesture.
    updateFrame();
    m_regionMovement = m_frame.contains(m_pressAt);
    m_region = QRectF();
}

void CanvasPreviewPalette::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF at = event->position();
    // A drag begun outside turns into panning once the pointer enters the frame, and stays so
    // until release. The optional has a value here because a press sets it together with
    // m_pressed.
    if (!m_regionMovement)
        m_regionMovement = m_frame.contains(at);
    if (*m_regionMovement) {
        m_region = QRectF();
        scrollTo(at);
    } else if (m_forZoom) {
        m_region = CanvasNavigatorGeometry::region(m_pressAt, at, m_frame.size());
        update();
    }
}

void CanvasPreviewPalette::mouseReleaseEvent(QMouseEvent *event)
{
    // Clears the flag and skips releases that no left press came before.
    if (!std::exchange(m_pressed, false))
        return;
    const QPointF travel = event->position() - m_pressAt;
    // Both directions must stay under the limit of 5: a travel of (4, 4) is a click, (5, 0) is a
    // drag.
    if (std::abs(travel.x()) < ClickTravel && std::abs(travel.y()) < ClickTravel) {
        scrollTo(m_pressAt);
    } else {
        // The zoom is worked out from the frame's size, so that is refreshed first. After a pan
        // zoomToRegion returns without doing anything.
        updateFrame();
        zoomToRegion(m_region);
    }
    m_region = QRectF();
    m_regionMovement.reset();
    update();
}

void CanvasPreviewPalette::wheelEvent(QWheelEvent *event)
{
    WindowControllerInterface *controller = windowController();
    if (!controller)
        return;
    // An ordinary wheel notch reports 120, which makes 0.1: zoom 1.0 becomes 1.1 on a notch up and
    // 0.9 on a notch down. The step is relative to the present zoom.
    const double delta = event->angleDelta().y() / 1200.0;
    const double zoom = controller->zoomLevel();
    controller->setZoom(zoom + zoom * delta);
    event->accept();
}

void CanvasPreviewPalette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateFrame();
}

void CanvasPreviewPalette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_icon) {
        // The icon takes the widget's size at this point, before its image is requested;
        // iconChanged then triggers the repaint.
        m_icon->setSize(QSizeF(size()));
        m_icon->requestIcon(PaletteControlSize::large);
    }
    updateFrame();
}
