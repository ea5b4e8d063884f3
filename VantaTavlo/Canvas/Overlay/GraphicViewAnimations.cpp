// Graphics flying to new frames after a layout: the overlay shows each one's picture on its
// way while the canvas leaves the graphic (with its lines and their labels) undrawn and shows
// no selection highlights. Canvas-size checks and resizes asked for meanwhile wait for the
// last landing; then the selection HUD comes back and the selection scrolls into view.

#include "Canvas/GraphicView.h"

#include "OverlayView.h"
#include "SelectionHudPresenter.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

namespace {

// The graphic, its connected lines and those lines' labels: what a flight leaves undrawn.
GraphicList flightCompany(const GraphicPtr &graphic)
{
    // The graphic itself comes first, so the result is never empty. Only lines that are
    // LineGraphics add labels; other connected graphics come in without them.
    GraphicList company {graphic};
    for (const GraphicPtr &line : graphic->connectedLinelikeGraphics()) {
        company.push_back(line);
        if (const auto *asLine = dynamic_cast<const LineGraphic *>(line.get()))
            company.insert(company.end(), asLine->labels().begin(), asLine->labels().end());
    }
    return company;
}

} // namespace

// The explicit call picks up the canvas already shown; the connection only hears later changes.
void GraphicView::observeGraphicAnimations()
{
    connect(this, &GraphicView::canvasChanged, this, &GraphicView::followAnimationsOfCanvas);
    followAnimationsOfCanvas();
}

// Observers hang on the portfolio, not on the canvas: moving to another canvas of the same
// portfolio returns early and keeps them. The pointer is stored even when null, so coming back to
// the earlier portfolio later subscribes again.
void GraphicView::followAnimationsOfCanvas()
{
    VTModel *canvas = graphModel();
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (portfolio == m_animationPortfolio)
        return;
    m_animationPortfolio = portfolio;
    m_animationTokens.clear();
    if (!portfolio)
        return;
    NotificationCenter &center = *portfolio->notificationCenter();
    m_animationTokens.push_back(center.addObserver(
        QString::fromLatin1(ModelNotifications::VTModelLayoutStatusChangeNotification), nullptr,
        [this](const Notification &) {
            // A layout that set nothing flying has no landing to wait for, so the closing work
            // runs here. With flights under way it is left to the last landing.
            if (!hasAnimatingGraphics())
                animationsEnded();
        }));
    m_animationTokens.push_back(center.addObserver(
        QString::fromLatin1(ModelNotifications::VTModelGraphicsDidMoveNotification), nullptr,
        [this](const Notification &notification) {
            // The portfolio's observers outlive a change of canvas, so the sender is compared with
            // the canvas shown at the time of the notification.
            if (notification.sender != graphModel() || !isVisible())
                return;
            const auto value = [&](const char *key) { return notification.userInfo.value(QString::fromLatin1(key)); };
            const GraphicList graphics = value(ModelNotifications::GraphicsKey).value<GraphicList>();
            const QVariantList starts = value(ModelNotifications::StartFramesKey).toList();
            const QVariantList ends = value(ModelNotifications::EndFramesKey).toList();
            // The three lists run in parallel by index. A mismatch drops the whole notification
            // before any running flight is cleared.
            if (graphics.size() != size_t(starts.size()) || starts.size() != ends.size())
                return;
            // This must come before the loop: it empties the set of flying graphics that
            // animateGraphic fills.
            prepareForGraphicAnimations();
            for (qsizetype i = 0; i < starts.size(); ++i)
                animateGraphic(graphics[size_t(i)], starts[i].toRectF(), ends[i].toRectF());
        }));
}

void GraphicView::prepareForGraphicAnimations()
{
    if (OverlayView *overlay = overlayView())
        overlay->clearAnimations();
    m_animatingGraphics.clear();
    if (SelectionHudPresenter *hud = m_controller ? m_controller->selectionHud() : nullptr)
        hud->temporarilyHideSelectionHud();
}

void GraphicView::animateGraphic(const GraphicPtr &graphic, const QRectF &startFrame, const QRectF &endFrame)
{
    if (!graphic)
        return;
    const QPointF shift = endFrame.topLeft() - startFrame.topLeft();
    // Moves too small to see are skipped: a shift of (0.6, 0.6) gives 0.72 and stays put, (0.8,
    // 0.8) gives 1.28 and flies. A size change of more than 1 either way flies without any shift.
    if (std::abs(endFrame.width() - startFrame.width()) <= 1 && std::abs(endFrame.height() - startFrame.height()) <= 1
        && shift.x() * shift.x() + shift.y() * shift.y() < 1)
        return;
    OverlayView *overlay = overlayView();
    if (graphic->model() != graphModel() || !overlay)
        return;
    // The picture covers the drawing bounds (shadows and text included) at their place before
    // the move; the frames say how far they travel.
    const QRectF landed = graphic->drawingBounds();
    // With a frame going from x 10 to x 110, drawing bounds now at x 105 start the flight at x 5.
    // The size is the landed one, even if the frame was resized.
    const QRectF before = landed.translated(-shift);
    const QTransform toOverlay = overlay->canvasToOverlay();
    // Each entry pairs the raw pointer, used for lookup, with a GraphicPtr that keeps the graphic
    // alive while it is listed. A member met twice is stored once.
    for (const GraphicPtr &member : flightCompany(graphic))
        m_animatingGraphics.emplace(member.get(), member);
    overlay->canvasFrameChanged();
    invalidateGraphics(flightCompany(graphic));
    overlay->animate(graphic, toOverlay.mapRect(before), toOverlay.map(landed.topLeft()));
}

// True for connected lines and labels too, though animate is called only for the graphic itself.
bool GraphicView::isAnimatingGraphic(const Graphic *graphic) const
{
    return m_animatingGraphics.count(graphic) > 0;
}

void GraphicView::finishedAnimatingGraphic(const GraphicPtr &graphic)
{
    // With the set already emptied there is nothing to land, and animationsEnded is not run again.
    if (!graphic || m_animatingGraphics.empty())
        return;
    const GraphicList company = flightCompany(graphic);
    // The company leaves the set before it is invalidated, so the repaint draws it again.
    for (const GraphicPtr &member : company)
        m_animatingGraphics.erase(member.get());
    if (OverlayView *overlay = overlayView())
        overlay->canvasFrameChanged();
    invalidateGraphics(company);
    if (m_animatingGraphics.empty())
        animationsEnded();
}

// Reached from the last landing, or from a layout status change while nothing flies.
void GraphicView::animationsEnded()
{
    if (m_resizeAfterAnimation) {
        // Both flags are cleared before the call, so a request made during it is kept for later.
        // If both were set, only the resize runs.
        m_resizeAfterAnimation = m_checkAfterAnimation = false;
        updateForResize();
    } else if (m_checkAfterAnimation) {
        m_resizeAfterAnimation = m_checkAfterAnimation = false;
        checkCanvasSize();
    }
    if (SelectionHudPresenter *hud = m_controller ? m_controller->selectionHud() : nullptr)
        hud->positionSelectionHud();
    // Scrolling follows the resize or check above, so it works with the canvas size that results.
    scrollSelectionToVisible();
    invalidateAll();
}
