#include "OverlayView.h"

#include "RadialGradientOffsetHandle.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

OverlayView::OverlayView(GraphicView *view, QAbstractScrollArea *scrollArea)
    : QWidget(scrollArea->viewport()), m_view(view), m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("canvasOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    scrollArea->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    connect(view, &GraphicView::selectionChanged, this, [this] {
        dropKeptFrame();
        update();
    });
    connect(view, &GraphicView::canvasChanged, this, [this] {
        clearAnimations();
        observePortfolio();
        update();
    });
    // Scrolling takes every cue away.
    for (QScrollBar *bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &OverlayView::clearAnimations);
    followViewport();
    observePortfolio();
    show();
}

OverlayView::~OverlayView()
{
    clearAnimations();
}

void OverlayView::followViewport()
{
    if (QWidget *viewport = parentWidget()) {
        setGeometry(viewport->rect());
        raise();
    }
}

void OverlayView::observePortfolio()
{
    VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    if (canvas == m_observedCanvas)
        return;
    m_observedCanvas = canvas;
    m_graphicsChanged = {};
    m_invalidated = {};
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (!portfolio)
        return;
    // Whatever makes the canvas repaint makes the kept frame stale.
    NotificationCenter &center = *portfolio->notificationCenter();
    m_invalidated = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), canvas,
                                       [this](const Notification &) { dropKeptFrame(); });
    m_graphicsChanged = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                           portfolio, [this](const Notification &) {
                                               dropKeptFrame();
                                               update();
                                           });
}

QTransform OverlayView::toOverlay() const
{
    if (!m_view)
        return {};
    const QPoint offset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    return m_view->documentTransform() * QTransform::fromTranslate(offset.x(), offset.y());
}

double OverlayView::drawingScale() const
{
    return m_view && m_view->zoom() > 0 ? 1.0 / m_view->zoom() : 1.0;
}

// Badges -----------------------------------------------------------------------------------------

GraphicList OverlayView::badgedGraphics() const
{
    GraphicList result;
    VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    const VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (!portfolio
        || (!portfolio->linksVisible() && !portfolio->notesVisible() && !portfolio->referenceGraphicsBadgesVisible()))
        return result;
    auto consider = [&](const GraphicPtr &graphic) {
        if (!graphic->badges().empty())
            result.push_back(graphic);
    };
    for (const GraphicPtr &graphic : m_view->visibleGraphics()) {
        if (!graphic)
            continue;
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            for (const GraphicPtr &member : group->flattenedGraphics())
                consider(member);
        } else {
            consider(graphic);
        }
    }
    return result;
}

std::vector<BadgeLayoutInfo> OverlayView::badgeLayout(const Graphic &graphic, double drawingScale)
{
    std::vector<BadgeLayoutInfo> layout;
    for (Graphic::GraphicBadge kind : graphic.badges())
        layout.push_back({graphic.badgeBounds(kind, drawingScale), kind});
    return layout;
}

namespace {

// The badge symbols: a chain link, a note, a parent square and a square with handles.
void drawBadgeSymbol(QPainter &painter, Graphic::GraphicBadge kind, const QRectF &r, const QColor &tint)
{
    const double u = r.width() / 16.0;
    painter.save();
    painter.setPen(QPen(tint, 1.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF o = r.topLeft();
    auto at = [&](double x, double y) { return o + QPointF(x * u, y * u); };
    switch (kind) {
    case Graphic::LinkBadge:
        painter.drawRoundedRect(QRectF(at(2, 6), at(9, 10)), 2 * u, 2 * u);
        painter.drawRoundedRect(QRectF(at(7, 6), at(14, 10)), 2 * u, 2 * u);
        break;
    case Graphic::NotesBadge:
        painter.drawRoundedRect(QRectF(at(3, 2), at(13, 14)), 1.5 * u, 1.5 * u);
        for (double y : {6.0, 9.0, 12.0})
            painter.drawLine(at(5, y), at(11, y));
        break;
    case Graphic::ReferenceBadge:
        painter.drawRect(QRectF(at(2, 2), at(9, 9)));
        painter.drawRect(QRectF(at(7, 7), at(14, 14)));
        painter.setBrush(tint);
        painter.drawRect(QRectF(at(2, 2), at(9, 9)));
        break;
    case Graphic::InstanceBadge:
        painter.drawRect(QRectF(at(4, 4), at(12, 12)));
        painter.setBrush(tint);
        for (const QPointF &c : {at(4, 4), at(12, 4), at(4, 12), at(12, 12)})
            painter.drawRect(QRectF(c - QPointF(1.5 * u, 1.5 * u), QSizeF(3 * u, 3 * u)));
        break;
    case Graphic::NoBadge:
        break;
    }
    painter.restore();
}

// Rounds a canvas rectangle to whole device pixels, moved by half a pixel for crisp lines.
QRectF snapped(const QPainter &painter, const QRectF &rect)
{
    const QTransform device = painter.deviceTransform();
    bool invertible = false;
    const QTransform back = device.inverted(&invertible);
    if (!invertible)
        return rect;
    const QRectF onDevice = device.mapRect(rect).toAlignedRect().toRectF().translated(0.5, 0.5);
    return back.mapRect(onDevice);
}

} // namespace

void OverlayView::drawBadges(QPainter &painter, const Graphic &graphic, double drawingScale)
{
    const std::vector<BadgeLayoutInfo> layout = badgeLayout(graphic, drawingScale);
    if (layout.empty())
        return;
    QRectF panel;
    for (const BadgeLayoutInfo &badge : layout)
        panel = panel.isNull() ? badge.rect : panel.united(badge.rect);
    const double inset = BadgePanelInset * drawingScale;
    panel = snapped(painter, panel.adjusted(-inset, -inset, inset, inset));
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 0.5 * drawingScale));
    painter.setBrush(Qt::white);
    const double radius = BadgePanelRadius * drawingScale;
    painter.drawRoundedRect(panel, radius, radius);
    for (const BadgeLayoutInfo &badge : layout)
        drawBadgeSymbol(painter, badge.type, snapped(painter, badge.rect), accent);
    painter.restore();
}

std::pair<GraphicPtr, Graphic::GraphicBadge> OverlayView::badgeAt(const QPointF &point) const
{
    const double scale = drawingScale();
    for (const GraphicPtr &graphic : badgedGraphics()) {
        for (const BadgeLayoutInfo &badge : badgeLayout(*graphic, scale)) {
            if (!badge.rect.contains(point))
                continue;
            if (badge.type != Graphic::NotesBadge)
                return {graphic, badge.type};
            break; // a notes badge only shows; a later graphic's badge may lie under it
        }
    }
    return {nullptr, Graphic::NoBadge};
}

GraphicPtr OverlayView::graphicWithBadgeAt(const QPointF &point) const
{
    return badgeAt(point).first;
}

bool OverlayView::graphicBadgeActionAt(const QPointF &point)
{
    const auto [graphic, kind] = badgeAt(point);
    if (!graphic)
        return false;
    if (kind == Graphic::LinkBadge) {
        if (const auto link = graphic->link()) {
            Error error;
            if (!link->followLinkForGraphic(graphic.get(), nullptr, &error))
                QMessageBox::warning(window(), tr("The action could not be performed"), error.localizedDescription());
        }
    }
    return true;
}

// Gradient handle --------------------------------------------------------------------------------

void OverlayView::setGradientOffsetHandle(std::unique_ptr<RadialGradientOffsetHandle> handle)
{
    m_gradientHandle = std::move(handle);
    update();
}

namespace {

// The colour chosen in the preferences, or `fallback` until one is chosen (and without the
// application).
QColor preferenceColor(VFColorValue (TavloAppDelegate::*color)(), const QString &key, const QColor &fallback)
{
    TavloAppDelegate *app = TavloAppDelegate::sharedController();
    const VFPreference *preference = VFPreference::preferenceForKey(key);
    if (!app || !preference || !preference->hasNonDefaultValue())
        return fallback;
    const VFColorValue c = (app->*color)();
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

} // namespace

QColor OverlayView::smartGuidesColor()
{
    return preferenceColor(&TavloAppDelegate::smartGuidesColor, QStringLiteral("SmartGuidesColor"), QColor(255, 0, 255));
}

QColor OverlayView::guidesColor()
{
    return preferenceColor(&TavloAppDelegate::guidesColor, QStringLiteral("GuidesColor"),
                           VTManualGuide::defaultGuideColor());
}

void OverlayView::drawManualGuides(QPainter &painter) const
{
    const VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    if (!canvas || !canvas->portfolio() || !canvas->portfolio()->showGuides())
        return;
    const QRectF visible = m_view->visibleDocumentRect();
    const VTSelection *selection = m_view->selection();
    const auto line = [&visible](const VTManualGuide &guide) {
        const double at = guide.position();
        return guide.isVertical() ? QLineF(at, visible.top(), at, visible.bottom())
                                  : QLineF(visible.left(), at, visible.right(), at);
    };
    painter.save();
    for (const auto *guides : {&canvas->horizontalGuides(), &canvas->verticalGuides()}) {
        for (const auto &guide : *guides) {
            const bool selected = selection && std::find(selection->selectedGuides().begin(),
                                                         selection->selectedGuides().end(), guide)
                                                   != selection->selectedGuides().end();
            if (selected) {
                QPen wide(m_view->selectionHighlightColor(), 5.0);
                wide.setCosmetic(true);
                painter.setPen(wide);
                painter.drawLine(line(*guide));
            }
            QPen pen(guide->storedGuideColor().value_or(guidesColor()), 1.0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawLine(line(*guide));
        }
    }
    painter.restore();
}

QRectF OverlayView::gradientHandleRect() const
{
    if (!m_gradientHandle || !m_view || !(m_view->zoom() > 0))
        return {};
    const QSizeF size = QSizeF(RadialGradientOffsetHandle::SymbolSize, RadialGradientOffsetHandle::SymbolSize) / m_view->zoom();
    const QPointF center = m_gradientHandle->geometricHandleCenter();
    return QRectF(center - QPointF(size.width() / 2, size.height() / 2), size);
}

bool OverlayView::gradientHandleContains(const QPointF &point) const
{
    if (!m_gradientHandle || !m_view || !(m_view->zoom() > 0) || !m_gradientHandle->targetHasRadialFill())
        return false;
    const QSizeF half = m_gradientHandle->handleSize() / (2 * m_view->zoom());
    const QPointF d = point - m_gradientHandle->geometricHandleCenter();
    return std::abs(d.x()) <= half.width() && std::abs(d.y()) <= half.height();
}

void OverlayView::invalidateGradientHandle()
{
    if (const QRectF r = gradientHandleRect(); !r.isEmpty())
        invalidateCanvasRect(r);
}

void OverlayView::setActiveGuides(std::vector<QLineF> guides)
{
    for (const QLineF &line : m_activeGuides)
        invalidateCanvasRect(QRectF(line.p1(), line.p2()).normalized());
    m_activeGuides = std::move(guides);
    for (const QLineF &line : m_activeGuides)
        invalidateCanvasRect(QRectF(line.p1(), line.p2()).normalized());
}

void OverlayView::invalidateWithGraphic(const Graphic &graphic)
{
    for (const BadgeLayoutInfo &badge : badgeLayout(graphic, drawingScale()))
        invalidateCanvasRect(badge.rect.adjusted(-BadgePanelInset, -BadgePanelInset, BadgePanelInset, BadgePanelInset));
}

void OverlayView::invalidateCanvasRect(const QRectF &rect)
{
    update(toOverlay().mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Highlight cues ---------------------------------------------------------------------------------

QColor OverlayView::highlightColorForGraphic(const Graphic &graphic, int highlightMode, const GraphicView &view)
{
    if (const VTModel *model = graphic.model(); model && model->isMasterModel())
        return view.selectionMasterHighlightColor();
    if (const VTLayer *layer = graphic.layer(); layer && layer->isArtboardLayer())
        return view.selectionHighlightColor();
    if (highlightMode & 0x80)
        return GraphicView::presentationHighlightColor();
    return highlightMode == 4 ? QColor(0, 120, 255) : QColor(255, 140, 0);
}

bool OverlayView::showsTargetHighlights(const QWidget *view)
{
    const auto *canvas = qobject_cast<const GraphicView *>(view);
    return canvas && canvas->overlayView();
}

bool OverlayView::showTargetHighlight(QWidget *view, Graphic *target, int highlightMode)
{
    auto *canvas = qobject_cast<GraphicView *>(view);
    OverlayView *overlay = canvas ? canvas->overlayView() : nullptr;
    if (!overlay)
        return false;
    if (target)
        overlay->animateTargetGraphic(target->shared_from_this(), highlightColorForGraphic(*target, highlightMode, *canvas));
    else
        overlay->clearAnimations();
    return true;
}

void OverlayView::animateTargetGraphic(const GraphicPtr &graphic, const QColor &color)
{
    clearAnimations();
    if (!graphic || !m_view)
        return;
    Cue cue;
    cue.path = graphic->selectionHighlightPath();
    if (cue.path.isEmpty())
        return;
    cue.color = color.isValid() ? color : QApplication::palette().color(QPalette::Highlight);
    // One canvas unit plus three screen points, so the outline shows at every zoom.
    cue.width = 1.0 + 3.0 * drawingScale();
    auto *pulse = new QVariantAnimation(this);
    pulse->setStartValue(TargetStartingOpacity);
    pulse->setKeyValueAt(0.5, 0.0);
    pulse->setEndValue(TargetStartingOpacity);
    pulse->setDuration(2000);
    pulse->setLoopCount(1000);
    cue.animation = pulse;
    m_cues.push_back(cue);
    connect(pulse, &QVariantAnimation::valueChanged, this, [this, pulse](const QVariant &value) {
        for (Cue &c : m_cues) {
            if (c.animation == pulse) {
                c.opacity = value.toDouble();
                cueFrame(c);
            }
        }
    });
    connect(pulse, &QVariantAnimation::finished, this, &OverlayView::clearAnimations);
    cueFrame(m_cues.back());
    pulse->start();
}

void OverlayView::clearAnimations()
{
    std::vector<Cue> cues;
    cues.swap(m_cues);
    for (Cue &cue : cues) {
        update(cueArea(cue));
        if (cue.animation) {
            cue.animation->disconnect(this);
            cue.animation->stop();
            cue.animation->deleteLater();
        }
    }
}

double OverlayView::cueOpacity() const
{
    return m_cues.empty() ? 0.0 : m_cues.front().opacity;
}

QRect OverlayView::cueArea(const Cue &cue) const
{
    const double grow = cue.width * (m_view ? m_view->zoom() : 1.0) + 2;
    return toOverlay().mapRect(cue.path.boundingRect()).adjusted(-grow, -grow, grow, grow).toAlignedRect() & rect();
}

void OverlayView::cueFrame(const Cue &cue)
{
    const QRect area = cueArea(cue);
    if (area.isEmpty())
        return;
    if (m_keepsFrame)
        keepFrameOf(area);
    if (m_view && m_keepsFrame)
        m_ownDirty += area.translated(-m_view->mapTo(parentWidget(), QPoint(0, 0)));
    update(area);
}

// The kept canvas frame -----------------------------------------------------------------------------

void OverlayView::setKeepsCanvasFrame(bool keep)
{
    m_keepsFrame = keep;
    dropKeptFrame();
}

void OverlayView::dropKeptFrame()
{
    m_keptRegion = QRegion();
    m_ownDirty = QRegion();
}

void OverlayView::keepFrameOf(const QRect &overlayArea)
{
    if (!m_view)
        return;
    const QPoint viewOffset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    const QPoint origin = -viewOffset; // the overlay's top left in the view's coordinates
    const qreal ratio = devicePixelRatioF();
    if (origin != m_keptOrigin || m_keptFrame.size() != size() * ratio) {
        m_keptOrigin = origin;
        m_keptFrame = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_keptFrame.setDevicePixelRatio(ratio);
        dropKeptFrame();
    }
    const QRect inView = overlayArea.translated(origin) & m_view->rect();
    const QRegion missing = QRegion(inView) - m_keptRegion;
    if (missing.isEmpty())
        return;
    const QRect fill = missing.boundingRect();
    m_renderingCanvas = true;
    m_view->render(&m_keptFrame, fill.topLeft() - origin, QRegion(fill), QWidget::DrawWindowBackground);
    m_renderingCanvas = false;
    m_keptRegion += fill;
}

bool OverlayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        followViewport();
        dropKeptFrame();
    } else if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Paint: {
            if (m_renderingCanvas)
                break;
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            const QRegion served = m_ownDirty & m_keptRegion;
            const bool onlyOurs = (region - served).isEmpty();
            m_ownDirty -= region;
            if (!onlyOurs) {
                // The canvas changed there: what was kept of it is stale.
                m_keptRegion -= region;
                break;
            }
            QPainter painter(m_view);
            for (const QRect &r : region)
                painter.drawImage(r, m_keptFrame, QRectF(r.translated(-m_keptOrigin).topLeft() * devicePixelRatioF(),
                                                          r.size() * devicePixelRatioF()));
            return true;
        }
        case QEvent::Resize:
            dropKeptFrame();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Drawing --------------------------------------------------------------------------------------------

void OverlayView::paintEvent(QPaintEvent *event)
{
    if (!m_view)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toOverlay());

    drawManualGuides(painter);
    if (!m_activeGuides.empty()) {
        painter.save();
        QPen pen(smartGuidesColor(), 1.0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (const QLineF &line : m_activeGuides)
            painter.drawLine(line);
        painter.restore();
    }

    const double scale = drawingScale();
    if (!m_view->presentationMode()) {
        for (const GraphicPtr &graphic : badgedGraphics())
            drawBadges(painter, *graphic, scale);
    }
    // The selection's handles, drawn in the canvas view's widget coordinates.
    painter.save();
    const QPoint offset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    painter.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    m_view->drawHandles(painter);
    painter.restore();
    if (m_gradientHandle)
        m_gradientHandle->draw(painter, m_view->zoom());
    for (const Cue &cue : m_cues) {
        painter.save();
        painter.setOpacity(cue.opacity);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(cue.color, cue.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(cue.path);
        painter.restore();
    }
}
