/*
 * Draws guides, badges, selection handles and animated cues on a transparent widget above the
 * canvas. The add methods append a cue to m_cues and mark its area through cueFrame; animations
 * find it again by id to change it, paintEvent draws it and clearAnimations ends it. With frame
 * keeping on, cueFrame first stores the canvas beneath the cue, and eventFilter answers the view's
 * paint from that store when nothing else changed there. Outline and glow paths are held in canvas
 * coordinates, picture and badge rectangles in the overlay's own.
 */
#include "OverlayView.h"

#include "BadgeImages.h"
#include "OverlayCueImages.h"
#include "RadialGradientOffsetHandle.h"

#include <VantaTavlo/Canvas/Drawing/CanvasDrawingPass.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Preferences/AppearancePreferences.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Interaction/BadgeSlots.h>
#include <TavloShapes/Interaction/HandleSize.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QCursor>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

OverlayView::OverlayView(GraphicView *view, QAbstractScrollArea *scrollArea)
    : QWidget(scrollArea->viewport()), m_view(view), m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("canvasOverlay"));
    // Mouse events pass through to the widgets underneath, so badgeAt and gradientHandleContains
    // have to be asked by whoever receives the press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The viewport is watched for resizes the overlay must follow, the view for resizes and paints
    // that decide whether the kept frame still holds.
    scrollArea->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    // The canvas marks the old and the new handles for repainting, and the overlay above them
    // repaints with them: repainting all of the overlay would redraw the whole canvas under it.
    // Only a guide whose selection changed is the overlay's own to mark.
    connect(view, &GraphicView::selectionChanged, this, [this] {
        dropKeptFrame();
        invalidateChangedGuideSelection();
    });
    connect(view, &GraphicView::canvasChanged, this, [this] {
        // The cues belong to the canvas that is going, so they end before the new one is observed.
        clearAnimations();
        observePortfolio();
        update();
    });
    // Scrolling takes every cue away.
    for (QScrollBar *bar : {scrollArea->horizontalScrollBar(), scrollArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &OverlayView::clearAnimations);
    followViewport();
    observePortfolio();
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    show();
}

OverlayView::~OverlayView()
{
    // The canvas view may be going too: flights end without telling it.
    for (Cue &cue : m_cues)
        cue.flyingGraphic.reset();
    clearAnimations();
}

// Covers the viewport from corner to corner and moves back to the top of its siblings, because a
// widget stacked above would hide the cues.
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
    // paintEvent and keepFrameOf call this repeatedly, so an unchanged canvas must leave the
    // observers, the badge list and the kept frame as they are.
    if (canvas == m_observedCanvas)
        return;
    m_observedCanvas = canvas;
    m_graphicsChanged = {};
    m_invalidated = {};
    m_canvasChanges.clear();
    m_runBadges.reset();
    dropKeptFrame();
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (!portfolio)
        return;
    // Whatever makes the canvas repaint makes the kept frame stale. Only the frame goes: the
    // canvas view's own invalidations repaint the overlay over what changed, and repainting all
    // of it here would redraw the whole canvas under it for every typed letter.
    NotificationCenter &center = *portfolio->notificationCenter();
    m_invalidated = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), canvas,
                                       [this](const Notification &) { dropKeptFrame(); });
    m_graphicsChanged = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                           portfolio, [this](const Notification &n) {
                                               dropKeptFrame();
                                               // m_runBadges records which graphics have badges,
                                               // not where they are; bounds are read afresh at each
                                               // lookup. A change of geometry alone therefore
                                               // leaves the list valid, while another change may
                                               // add or remove a badge.
                                               if (!GraphicsDidChangeOnlyGeometry(n))
                                                   m_runBadges.reset();
                                           });
    for (const char *changed : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification,
                                ModelNotifications::ModelDidChangeNotification})
        m_canvasChanges.push_back(
            center.addObserver(QString::fromLatin1(changed), canvas, [this](const Notification &) { m_runBadges.reset(); }));
    // Unlike the notifications above, this one is observed without naming the canvas as its
    // sender.
    m_canvasChanges.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::LayerDidChangeInModelNotification),
                                                 nullptr, [this](const Notification &) { m_runBadges.reset(); }));
}

// Maps canvas points to overlay points. Qt applies the left factor first: the document transform
// leads to the view's own coordinates, then the offset moves them into the viewport. A point that
// lands at (20, 30) in a view placed at (-5, 0) ends up at (15, 30).
QTransform OverlayView::toOverlay() const
{
    if (!m_view)
        return {};
    const QPoint offset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    return m_view->documentTransform() * QTransform::fromTranslate(offset.x(), offset.y());
}

// Canvas units per screen point: at zoom 2 this is 0.5, so a length multiplied by it keeps its
// size on screen. A missing view or a zoom that is not positive falls back to 1.
double OverlayView::drawingScale() const
{
    return m_view && m_view->zoom() > 0 ? 1.0 / m_view->zoom() : 1.0;
}

// Badges -----------------------------------------------------------------------------------------

GraphicList OverlayView::badgedGraphics() const
{
    return m_view ? badgedGraphicsIn(m_view->visibleDocumentRect()) : GraphicList {};
}

// Collects the graphics whose badges might reach into `area`, given in canvas coordinates. The
// answer is deliberately generous: painting clips the surplus and badgeAt tests the exact badge
// rectangles. With links, notes and reference badges all switched off, the canvas is not searched.
GraphicList OverlayView::badgedGraphicsIn(const QRectF &area) const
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
    // A graphic's badges start at the middle of its frame's top edge and run leftwards past the
    // knob there, at most one of each kind (link, notes, reference, instance), on their panel.
    constexpr int badgeKinds = 4;
    // The sum is in screen points and becomes canvas units: at zoom 0.5 the same badges reach
    // twice as far across the canvas. Without this margin, a repaint touching a badge but not its
    // graphic would leave the badge out.
    const double reach = (HandleSize::preferredSide() + Graphic::badgeGap + BadgePanelInset
                          + badgeKinds * (Graphic::badgeSize + Graphic::badgeGap)) * drawingScale();
    for (const GraphicPtr &graphic : badgeCandidatesIn(area.adjusted(-reach, -reach, reach, reach))) {
        if (!graphic)
            continue;
        // A group stands for its flattened members here, so badges on graphics nested inside it
        // are found too.
        if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
            for (const GraphicPtr &member : group->flattenedGraphics())
                consider(member);
        } else {
            consider(graphic);
        }
    }
    return result;
}

// Finds the graphics to examine for badges. Outside a nudge run the view is asked directly and the
// stored list is thrown away. During a run the canvas is searched once, and later repaints go
// through the few badged graphics in m_runBadges instead. The observers set up in observePortfolio
// empty that list when it may have become wrong.
GraphicList OverlayView::badgeCandidatesIn(const QRectF &area) const
{
    VTModel *canvas = m_view->graphModel();
    if (!m_view->nudgeRun().isRunning() || !canvas || !canvas->portfolio()) {
        m_runBadges.reset();
        return m_view->visibleGraphicsIn(area);
    }
    const VTPortfolio &portfolio = *canvas->portfolio();
    const std::array<bool, 3> shownKinds {portfolio.linksVisible(), portfolio.notesVisible(),
                                          portfolio.referenceGraphicsBadgesVisible()};
    // The list is tied to the badge kinds shown when it was gathered; switching one of them on or
    // off makes it be gathered again.
    if (!m_runBadges || m_runBadges->shownKinds != shownKinds) {
        RunBadges found {shownKinds, {}};
        const auto showsBadges = [](const GraphicPtr &graphic) {
            if (const auto *group = dynamic_cast<const Group *>(graphic.get())) {
                const GraphicList members = group->flattenedGraphics();
                return std::any_of(members.begin(), members.end(), [](const GraphicPtr &member) { return !member->badges().empty(); });
            }
            return !graphic->badges().empty();
        };
        // Large enough to stand for the whole canvas, so graphics out of sight are listed too and
        // can come into view during the run without another search.
        static const QRectF everywhere(QPointF(-1e12, -1e12), QPointF(1e12, 1e12));
        for (const GraphicPtr &graphic : canvas->graphicsInRect(everywhere))
            if (graphic && showsBadges(graphic))
                found.graphics.push_back(graphic);
        m_runBadges = std::move(found);
    }
    // As the canvas view finds the graphics in sight, among those few.
    const QRectF inSight = area.intersected(m_view->visibleDocumentRect());
    GraphicList candidates;
    if (!inSight.isEmpty())
        for (const GraphicPtr &graphic : m_runBadges->graphics)
            if (graphic->drawingBounds().intersects(inSight))
                candidates.push_back(graphic);
    const auto viewModel = m_view->viewModel();
    return viewModel ? viewModel->intersectFocusedWith(candidates) : candidates;
}

// Lists the badge rectangles in canvas coordinates, in the order of badges(). Drawing and hit
// testing both use this layout, so a click lands where the badge was painted as long as both pass
// the same drawing scale.
std::vector<BadgeLayoutInfo> OverlayView::badgeLayout(const Graphic &graphic, double drawingScale)
{
    std::vector<BadgeLayoutInfo> layout;
    for (Graphic::GraphicBadge kind : graphic.badges())
        layout.push_back({graphic.badgeBounds(kind, drawingScale), kind});
    return layout;
}

namespace {

// Rounds a canvas rectangle to whole device pixels, moved by half a pixel for crisp lines.
QRectF snapped(const QPainter &painter, const QRectF &rect)
{
    const QTransform device = painter.deviceTransform();
    bool invertible = false;
    const QTransform back = device.inverted(&invertible);
    // A transform that cannot be inverted, such as one with a zero scale, offers no way back from
    // device pixels, so the rectangle is returned as it came.
    if (!invertible)
        return rect;
    // At two device pixels per canvas unit, an edge pair at 1.3 and 4.6 maps to 2.6 and 9.2,
    // widens to 2 and 10, shifts to 2.5 and 10.5, and returns as 1.25 and 5.25.
    const QRectF onDevice = device.mapRect(rect).toAlignedRect().toRectF().translated(0.5, 0.5);
    return back.mapRect(onDevice);
}

/// Draws the badges of `layout` on their panel (painter in canvas coordinates).
void drawBadgePanel(QPainter &painter, const Graphic &graphic, const std::vector<BadgeLayoutInfo> &layout,
                    double drawingScale)
{
    if (layout.empty())
        return;
    QRectF panel;
    for (const BadgeLayoutInfo &badge : layout)
        panel = panel.isNull() ? badge.rect : panel.united(badge.rect);
    const double inset = OverlayView::BadgePanelInset * drawingScale;
    // The panel is snapped after the inset is added, so it is the drawn edge that falls on the
    // pixel grid. The inset itself is a screen length turned into canvas units.
    panel = snapped(painter, panel.adjusted(-inset, -inset, inset, inset));
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 0.5 * drawingScale));
    painter.setBrush(Qt::white);
    const double radius = OverlayView::BadgePanelRadius * drawingScale;
    painter.drawRoundedRect(panel, radius, radius);
    // A link badge's picture tells what a click on it does.
    const VTLinkType linkType = graphic.link() ? graphic.link()->linkType() : VTLinkType::None;
    for (const BadgeLayoutInfo &badge : layout)
        BadgeImages::draw(painter, badge.type, linkType, snapped(painter, badge.rect), accent);
    painter.restore();
}

} // namespace

void OverlayView::drawBadges(QPainter &painter, const Graphic &graphic, double drawingScale)
{
    drawBadgePanel(painter, graphic, badgeLayout(graphic, drawingScale), drawingScale);
}

// Draws the link badge alone in slot 0, without asking badges(), so it looks the same whatever
// other badges the graphic has. A graphic without an action draws nothing.
void OverlayView::drawActionBadge(QPainter &painter, const Graphic &graphic, double drawingScale)
{
    if (!graphic.link() || graphic.link()->linkType() == VTLinkType::None)
        return;
    drawBadgePanel(painter, graphic, {{BadgeSlots::bounds(graphic, 0, drawingScale), Graphic::LinkBadge}}, drawingScale);
}

// Returns the first matching badge in search order, or a null graphic with NoBadge. `point` is in
// canvas coordinates.
std::pair<GraphicPtr, Graphic::GraphicBadge> OverlayView::badgeAt(const QPointF &point) const
{
    const double scale = drawingScale();
    // Only the graphics whose badges may reach the point: a press looks at a few of the
    // thousands a canvas may show.
    for (const GraphicPtr &graphic : badgedGraphicsIn(QRectF(point, point))) {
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

// Carries out what a click on the badge at `point` stands for. The result tells whether a badge
// was hit, not whether its action succeeded: a link that fails shows a warning and still returns
// true.
bool OverlayView::graphicBadgeActionAt(const QPointF &point)
{
    const auto [graphic, kind] = badgeAt(point);
    if (!graphic)
        return false;
    auto *windowController = [this]() -> TavloWindowController * {
        const auto viewModel = m_view ? std::dynamic_pointer_cast<TavloViewModel>(m_view->viewModel()) : nullptr;
        return viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr;
    }();
    switch (kind) {
    case Graphic::LinkBadge:
        // The window controller takes precedence when the view model leads to one. Otherwise the
        // link is followed directly, and its error is reported here.
        if (windowController) {
            windowController->followLinkOfGraphic(*graphic);
        } else if (const auto link = graphic->link()) {
            Error error;
            if (!link->followLinkForGraphic(graphic.get(), nullptr, &error))
                QMessageBox::warning(window(), tr("The action could not be performed"), error.localizedDescription());
        }
        break;
    case Graphic::ReferenceBadge:
    case Graphic::InstanceBadge:
        if (m_view)
            m_view->popUpBadgeMenu(graphic, kind == Graphic::InstanceBadge,
                                   m_view->mapToGlobal(m_view->documentToView(point).toPoint()));
        break;
    default:
        break;
    }
    return true;
}

// Gradient handle --------------------------------------------------------------------------------

void OverlayView::setGradientOffsetHandle(std::unique_ptr<RadialGradientOffsetHandle> handle)
{
    // The overlay takes ownership, which ends the previous handle's life; passing null removes the
    // handle. The whole overlay repaints, so the old place needs no separate marking.
    m_gradientHandle = std::move(handle);
    update();
}

namespace {

// The colour chosen in the preferences (kept by the application), or the registered default.
QColor preferenceColor(VFColorValue (TavloAppDelegate::*color)(), const QString &key)
{
    // The defaults are registered with the preferences controller.
    (void)PreferencesController::sharedPreferenceController();
    TavloAppDelegate *app = TavloAppDelegate::sharedController();
    // Without an application delegate the preference is read directly by key, which relies on the
    // defaults having been registered above.
    const VFColorValue c = app ? (app->*color)() : VFPreference::preferenceForKey(key)->colorValue();
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

} // namespace

QColor OverlayView::smartGuidesColor()
{
    return preferenceColor(&TavloAppDelegate::smartGuidesColor, AppearancePreferences::SmartGuidesColorKey);
}

QColor OverlayView::guidesColor()
{
    return preferenceColor(&TavloAppDelegate::guidesColor, AppearancePreferences::GuidesColorKey);
}

QColor OverlayView::bezierControlHandlesColor()
{
    return preferenceColor(&TavloAppDelegate::bezierControlHandlesColor, AppearancePreferences::BezierControlHandlesColorKey);
}

namespace {

// A guide across the visible area `visible` (canvas points).
QLineF guideLine(const VTManualGuide &guide, const QRectF &visible)
{
    const double at = guide.position();
    // The position is an x for a vertical guide and a y for a horizontal one. A vertical guide at
    // 40 with y from 0 to 300 in sight becomes the line from (40, 0) to (40, 300).
    return guide.isVertical() ? QLineF(at, visible.top(), at, visible.bottom())
                              : QLineF(visible.left(), at, visible.right(), at);
}

} // namespace

// Compares the selected guides with those last shown and marks both lists for repainting: the
// former to erase the highlight, the new to draw it. An unchanged selection returns early and
// causes no repaint.
void OverlayView::invalidateChangedGuideSelection()
{
    const VTSelection *selection = m_view ? m_view->selection() : nullptr;
    std::vector<std::shared_ptr<VTManualGuide>> selected = selection ? selection->selectedGuides()
                                                                     : std::vector<std::shared_ptr<VTManualGuide>>();
    if (selected == m_shownSelectedGuides)
        return;
    // The guides that gained or lost their highlight, five window units wide.
    const QRectF visible = m_view ? m_view->visibleDocumentRect() : QRectF();
    for (const auto *guides : {&m_shownSelectedGuides, &selected})
        for (const auto &guide : *guides)
            if (guide) {
                const QLineF line = guideLine(*guide, visible);
                // A guide's rectangle has no thickness, so the margin gives it an area. The
                // highlight pen is 5 units wide and reaches 2.5 to either side, which the 4 units
                // cover along with rounding.
                update(toOverlay().mapRect(QRectF(line.p1(), line.p2()).normalized()).toAlignedRect().adjusted(-4, -4, 4, 4));
            }
    m_shownSelectedGuides = std::move(selected);
}

void OverlayView::drawManualGuides(QPainter &painter) const
{
    const VTModel *canvas = m_view ? m_view->graphModel() : nullptr;
    if (!canvas || !canvas->portfolio() || !canvas->portfolio()->showGuides())
        return;
    const QRectF visible = m_view->visibleDocumentRect();
    const VTSelection *selection = m_view->selection();
    const auto line = [&visible](const VTManualGuide &guide) { return guideLine(guide, visible); };
    painter.save();
    for (const auto *guides : {&canvas->horizontalGuides(), &canvas->verticalGuides()}) {
        for (const auto &guide : *guides) {
            const bool selected = selection && std::find(selection->selectedGuides().begin(),
                                                         selection->selectedGuides().end(), guide)
                                                   != selection->selectedGuides().end();
            if (selected) {
                // The highlight goes down before the guide itself, otherwise it would cover the
                // thin line. A cosmetic pen ignores the painter's scale and stays 5 units wide at
                // different zooms.
                QPen wide(m_view->selectionHighlightColor(), 5.0);
                wide.setCosmetic(true);
                painter.setPen(wide);
                painter.drawLine(line(*guide));
            }
            // A guide's own stored colour wins over the one from the preferences.
            QPen pen(guide->storedGuideColor().value_or(guidesColor()), 1.0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawLine(line(*guide));
        }
    }
    painter.restore();
}

// The centre is a canvas point while the symbol has a fixed screen size, so the size is divided by
// the zoom: at zoom 2 the symbol covers half as many canvas units. The empty result, given without
// a handle, a view or a positive zoom, makes invalidateGradientHandle do nothing.
QRectF OverlayView::gradientHandleRect() const
{
    if (!m_gradientHandle || !m_view || !(m_view->zoom() > 0))
        return {};
    const QSizeF size = QSizeF(RadialGradientOffsetHandle::SymbolSize, RadialGradientOffsetHandle::SymbolSize) / m_view->zoom();
    const QPointF center = m_gradientHandle->geometricHandleCenter();
    return QRectF(center - QPointF(size.width() / 2, size.height() / 2), size);
}

// Tests a canvas point against the handle's clickable size, handleSize, rather than the symbol's.
// Dividing by twice the zoom gives half the side in canvas units, to compare with the distance
// from the centre; the edges count as inside. A target without a radial fill cannot be hit.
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

// Marks the old lines before they are replaced and the new ones afterwards, so that vanished
// guides are erased as well as new ones drawn. The lines are in canvas coordinates.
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

GraphicList OverlayView::graphicsShowingBadges(const GraphicList &graphics)
{
    GraphicList shown;
    for (const GraphicPtr &graphic : graphics)
        if (graphic && !graphic->badges().empty())
            shown.push_back(graphic);
    return shown;
}

void OverlayView::invalidateCanvasRect(const QRectF &rect)
{
    // The margin takes in pen widths and antialiasing that spill past the rectangle, and gives the
    // flat rectangle of a straight guide something to repaint.
    update(toOverlay().mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Highlight cues ---------------------------------------------------------------------------------

QColor OverlayView::highlightColorForGraphic(const Graphic &graphic, int highlightMode, const VTAbstractDrawingView &view)
{
    // The order of these tests is the precedence: a master canvas decides before an artboard
    // layer, and both before the mode bits. Among the bits, GraphicColorBit wins over the
    // presentation bits and those over the text bits. Without a match the magnet colour is used.
    if (const VTModel *model = graphic.model(); model && model->isMasterModel())
        return view.selectionMasterHighlightColor();
    if (const VTLayer *layer = graphic.layer(); layer && layer->isArtboardLayer())
        return view.artboardsHighlightColor();
    if (highlightMode & GraphicColorBit)
        return graphicHighlightColor();
    if (highlightMode & (PresentationHighlightBit | PresentationGlowBit))
        return GraphicView::presentationHighlightColor();
    if (highlightMode & TextHighlightBits)
        return graphicHighlightColor();
    return magnetHighlightColor();
}

QColor OverlayView::graphicHighlightColor()
{
    return QColor(255, 140, 0);
}

QColor OverlayView::magnetHighlightColor()
{
    return QColor(0, 120, 255);
}

bool OverlayView::showsTargetHighlights(const QWidget *view)
{
    const auto *canvas = qobject_cast<const GraphicView *>(view);
    return canvas && canvas->overlayView();
}

// Returns false when `view` is not a canvas with an overlay, which tells the caller that nothing
// was shown. A null target takes the present cues away and still returns true.
bool OverlayView::showTargetHighlight(QWidget *view, Graphic *target, int highlightMode)
{
    auto *canvas = qobject_cast<GraphicView *>(view);
    OverlayView *overlay = canvas ? canvas->overlayView() : nullptr;
    if (!overlay)
        return false;
    // The target is remembered weakly, so the overlay does not keep a deleted graphic alive; once
    // it is gone the comparison sees null.
    if (overlay->m_highlightedTarget.lock().get() != target) {
        overlay->m_highlightedTarget = target ? target->weak_from_this() : std::weak_ptr<Graphic>();
        overlay->update();
    }
    // A line's cue marks where the connection lands on it.
    if (dynamic_cast<const LineGraphic *>(target))
        overlay->animateTargetConnection();
    else if (target)
        overlay->animateTargetGraphic(target->shared_from_this(), highlightColorForGraphic(*target, highlightMode, *canvas),
                                      highlightMode);
    else
        overlay->clearAnimations();
    return true;
}

// Replaces the present cues with an outline of `graphic`, plus marks on its magnets when the mode
// asks for them, and lets the outline pulse. A graphic without an outline path gets no cue.
void OverlayView::animateTargetGraphic(const GraphicPtr &graphic, const QColor &color, int highlightMode)
{
    clearAnimations();
    if (!graphic || !m_view)
        return;
    if (!addOutlineCue(*graphic, color, highlightMode))
        return;
    // A presentation highlight is a steady outline or glow, without magnets, and with the
    // badge of the graphic's action when the presentation asks for it.
    if (highlightMode & (PresentationHighlightBit | PresentationGlowBit)) {
        if ((highlightMode & PresentationBadgeBit) && m_view->presentationMode())
            addActionBadgeCue(graphic);
        return;
    }
    // The id is read before the magnets are appended: afterwards the last cue may be a magnet, and
    // a pointer into the vector may no longer be valid.
    const int outline = m_cues.back().id;
    addMagnetCues(*graphic, highlightMode, -1);
    pulse(outline);
}

// Outlines the graphic and lets a large ring pulse at the chosen magnet, while the outline and the
// other magnet marks hold steady. A graphic that is not magnetic just loses the present cues.
void OverlayView::animateTargetWithMagnet(int magnetIndex, const GraphicPtr &graphic)
{
    clearAnimations();
    auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(graphic.get());
    if (!graphic || !m_view || !magnetic)
        return;
    const VTModeController *modes = VTModeController::forView(m_view);
    const int mode = modes ? modes->targetHighlightMode() : 0;
    if (!addOutlineCue(*graphic, highlightColorForGraphic(*graphic, mode, *m_view), mode))
        return;
    const int ring = addPictureCue(OverlayCueImages::giantMagnet(devicePixelRatioF()),
                                   magnetic->canvasMagnetLocation(magnetIndex));
    // The chosen magnet is left out, as the ring already marks its place.
    addMagnetCues(*graphic, mode, magnetIndex);
    pulse(ring);
}

// Puts the cue off until control returns to the event loop and merges requests made before then
// into one. Requests that arrive while keepFrameOf is rendering the canvas are dropped, so that
// rendering cannot start new cues.
void OverlayView::requestTargetConnectionCue()
{
    if (m_connectionCueRequested || m_renderingCanvas)
        return;
    m_connectionCueRequested = true;
    QTimer::singleShot(0, this, [this] {
        m_connectionCueRequested = false;
        animateTargetConnection();
    });
}

namespace {

// Where a line's handle shows for `targetInfo`, and in which colour; nothing for a line
// without points or an information below -1.
std::optional<std::pair<QPointF, QColor>> connectionHandle(const LineGraphic &line, int targetInfo,
                                                           const QPointF &pointer)
{
    // For a line of four points, 0 gives the first colour, 1 and 2 the middle one and 3 the last
    // one. -1 looks along the line, while 4 and -2 give nothing.
    const int count = line.pointCount();
    if (count == 0 || targetInfo < -1)
        return std::nullopt;
    if (targetInfo == 0)
        return std::make_pair(line.pointAtIndex(0), OverlayCueImages::firstPointColor());
    if (targetInfo == -1) {
        // The point of the line nearest the pointer, within reach; else the overlay's origin.
        const QPainterPath path = line.bezierPath();
        QPointF best;
        double bestDistance = OverlayView::ConnectionReach;
        bool found = false;
        constexpr int steps = 200;
        for (int i = 0; i <= steps; ++i) {
            const QPointF at = path.pointAtPercent(double(i) / steps);
            const double distance = QLineF(at, pointer).length();
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = at;
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
        return std::make_pair(best, OverlayCueImages::alongLineColor());
    }
    if (targetInfo >= count)
        return std::nullopt;
    return std::make_pair(line.pointAtIndex(targetInfo), targetInfo == count - 1 ? OverlayCueImages::lastPointColor()
                                                                                  : OverlayCueImages::middlePointColor());
}

} // namespace

// Shows the outline of the line the mode controller is aiming at and a pulsing handle where the
// connection would land. Without a handle position the outline stands alone and does not pulse.
void OverlayView::animateTargetConnection()
{
    const VTModeController *modes = m_view ? VTModeController::forView(m_view) : nullptr;
    Graphic *target = modes ? modes->targetGraphic() : nullptr;
    auto *line = dynamic_cast<LineGraphic *>(target);
    if (!line) {
        m_connectionTarget.reset();
        return;
    }
    const int info = modes->targetInfo();
    // Restarting for the same line and information would throw the pulse back to its beginning, so
    // running cues are left alone. With information -1 the handle therefore stays where it was
    // found while the pointer moves on.
    if (m_connectionTarget.lock().get() == line && m_connectionInfo == info && hasAnimations())
        return;
    clearAnimations();
    const int mode = modes->targetHighlightMode();
    if (!addOutlineCue(*line, highlightColorForGraphic(*line, mode, *m_view), mode))
        return;
    // clearAnimations and a failed outline both leave m_connectionTarget empty, so it is set after
    // them; set earlier, it would be wiped.
    m_connectionTarget = line->weak_from_this();
    m_connectionInfo = info;
    // The pointer is taken from global coordinates through the view into canvas coordinates, where
    // the points of the line are measured.
    const QPointF pointer = m_view->viewToDocument(QPointF(m_view->mapFromGlobal(QCursor::pos())));
    if (const auto handle = connectionHandle(*line, info, pointer))
        pulse(addPictureCue(OverlayCueImages::handle(handle->second, devicePixelRatioF()), handle->first));
}

// Flies a fading picture of `graphic` from `start` so that its top left corner arrives at `end`,
// both in overlay coordinates. The view is told through finishedAnimatingGraphic when the flight
// ends or is cut short. If no cue can be made, the method returns without that call.
void OverlayView::animate(const GraphicPtr &graphic, const QRectF &start, const QPointF &end)
{
    if (!graphic || !m_view || start.isEmpty())
        return;
    const QRectF bounds = graphic->drawingBounds();
    if (bounds.isEmpty())
        return;
    // The smaller ratio makes the picture fit both ways: bounds of 200 by 100 and a start of 100
    // by 80 give 0.5 and 0.8, so 0.5. On a display with ratio 2 the picture is then rendered at
    // scale 1.
    const double scale = std::min(start.width() / bounds.width(), start.height() / bounds.height());
    QImage picture = OverlayCueImages::graphicPicture(graphic, graphic->model(), scale * devicePixelRatioF());
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(devicePixelRatioF());
    Cue cue;
    cue.kind = CueKind::Picture;
    cue.picture = picture;
    cue.rect = start;
    cue.flyingGraphic = graphic;
    cue.id = m_nextCueId++;
    // The callbacks hold the id, because the cue moves into m_cues below and may move again as the
    // vector grows or shrinks.
    const int id = cue.id;
    auto *motion = new QVariantAnimation(this);
    motion->setStartValue(start.topLeft());
    motion->setEndValue(end);
    motion->setDuration(FlightMilliseconds);
    cue.motion = motion;
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(TargetStartingOpacity);
    fade->setEndValue(0.0);
    fade->setDuration(FlightMilliseconds);
    cue.animation = fade;
    m_cues.push_back(std::move(cue));
    connect(motion, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
        if (Cue *c = cueWithId(id)) {
            // The area is marked once before the move and once after it, otherwise the picture
            // would leave a trail at its former place.
            cueFrame(*c);
            c->rect.moveTopLeft(value.toPointF());
            cueFrame(*c);
        }
    });
    connect(motion, &QVariantAnimation::finished, this, [this, id] { finishFlight(id); });
    connect(fade, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
        if (Cue *c = cueWithId(id)) {
            c->opacity = value.toDouble();
            cueFrame(*c);
        }
    });
    // A faded picture is gone.
    connect(fade, &QVariantAnimation::finished, this, [this, id] {
        const auto it = std::find_if(m_cues.begin(), m_cues.end(), [id](const Cue &c) { return c.id == id; });
        if (it == m_cues.end())
            return;
        // The cue leaves m_cues before the view is called, so code run by that call no longer
        // finds it. The graphic is reported here if finishFlight has not already taken it, which
        // keeps it to a single report whichever animation ends first.
        Cue gone = std::move(*it);
        m_cues.erase(it);
        update(cueArea(gone));
        for (QVariantAnimation *animation : {gone.animation, gone.motion})
            if (animation) {
                // Disconnecting keeps the motion from reporting once the cue is gone. Deletion
                // waits for the event loop, since this code runs inside the signal of one of these
                // animations.
                animation->disconnect(this);
                animation->deleteLater();
            }
        if (gone.flyingGraphic && m_view)
            m_view->finishedAnimatingGraphic(gone.flyingGraphic);
    });
    cueFrame(m_cues.back());
    motion->start();
    fade->start();
}

// Reports the end of the movement, while the cue itself stays until its fade has finished. An
// unknown id or a graphic already reported is ignored.
void OverlayView::finishFlight(int cueId)
{
    Cue *cue = cueWithId(cueId);
    if (!cue || !cue->flyingGraphic)
        return;
    // The graphic is taken out of the cue before the view is called: this prevents a second
    // report, and the call may change m_cues and leave `cue` dangling.
    const GraphicPtr graphic = std::move(cue->flyingGraphic);
    cue->flyingGraphic.reset();
    if (m_view)
        m_view->finishedAnimatingGraphic(graphic);
}

// Appends an outline or glow cue and returns whether there was a path to draw. On success the new
// cue is the last in m_cues, which animateTargetGraphic relies on to learn its id.
bool OverlayView::addOutlineCue(const Graphic &graphic, const QColor &color, int highlightMode)
{
    Cue cue;
    // A text shape in a text highlight mode is outlined along its text.
    if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic); solid && (highlightMode & TextHighlightBits)) {
        const AttributedString text = solid->displayText();
        if (text.length() > 0)
            cue.path = solid->textArea()->boundingPathOfTextIfDrawnWithoutClipping(text);
    }
    // Shapes outside text modes arrive here with an empty path, as do text shapes whose text is
    // empty or yields no outline; they use the selection's highlight path.
    if (cue.path.isEmpty())
        cue.path = graphic.selectionHighlightPath();
    if (cue.path.isEmpty())
        return false;
    cue.color = color.isValid() ? color : QApplication::palette().color(QPalette::Highlight);
    // The stroke's width (one canvas unit without a stroke) plus three screen points, so the
    // outline shows at every zoom; a presentation highlight is wider still.
    const auto stroke = graphic.strokeStyle();
    const double lineWidth = stroke && stroke->drawsStroke() ? stroke->lineWidth() : 1.0;
    double screenExtra = 3.0;
    if (highlightMode & (PresentationHighlightBit | PresentationGlowBit))
        screenExtra += GraphicView::presentationHighlightWidth();
    if (highlightMode & PresentationGlowBit) {
        // The glow reaches the chosen width out from the graphic's edge, on both sides.
        cue.kind = CueKind::Glow;
        screenExtra += GraphicView::presentationHighlightWidth();
    }
    // The stroke scales with the canvas but the extra must not: a 2 unit stroke at zoom 2 gives 2
    // + 3 * 0.5 = 3.5 canvas units, 7 points on screen. Being centred on the path, the outline
    // shows half of that to either side. The width is worked out once, at the zoom of this moment.
    cue.width = lineWidth + screenExtra * drawingScale();
    cue.id = m_nextCueId++;
    m_cues.push_back(std::move(cue));
    cueFrame(m_cues.back());
    return true;
}

// Appends the badge of the graphic's action as a cue, since paintEvent leaves ordinary badges out
// in presentation mode.
void OverlayView::addActionBadgeCue(const GraphicPtr &graphic)
{
    if (!graphic->link() || graphic->link()->linkType() == VTLinkType::None)
        return;
    Cue cue;
    cue.kind = CueKind::Badge;
    cue.badged = graphic;
    cue.opacity = 1.0;
    const double inset = BadgePanelInset * drawingScale();
    // The rectangle serves for marking what to repaint; the badge itself is drawn from the
    // graphic. It includes the panel's inset so that the panel's border is repainted too.
    cue.rect = toOverlay().mapRect(BadgeSlots::bounds(*graphic, 0, drawingScale()).adjusted(-inset, -inset, inset, inset));
    cue.id = m_nextCueId++;
    m_cues.push_back(std::move(cue));
    cueFrame(m_cues.back());
}

// Centres a picture on a canvas point and returns the id of its cue. The size comes from the
// image's device-independent size: 22 pixels at ratio 2 occupy 11 points, so the picture starts
// 5.5 points left of and above the mapped centre.
int OverlayView::addPictureCue(const QImage &picture, const QPointF &center)
{
    Cue cue;
    cue.kind = CueKind::Picture;
    cue.picture = picture;
    const QSizeF size = picture.deviceIndependentSize();
    const QPointF at = toOverlay().map(center);
    cue.rect = QRectF(at - QPointF(size.width() / 2, size.height() / 2), size);
    cue.id = m_nextCueId++;
    m_cues.push_back(std::move(cue));
    cueFrame(m_cues.back());
    return m_cues.back().id;
}

// Marks the magnets of a graphic when the mode asks for it, except the one numbered `except`; -1
// matches no index and leaves none out. Nothing is added when the view already shows its magnets,
// as the marks would double them.
void OverlayView::addMagnetCues(const Graphic &graphic, int highlightMode, int except)
{
    const auto *magnetic = dynamic_cast<const VTMagneticGraphic *>(&graphic);
    if (!magnetic || !(highlightMode & ShowMagnetsBit) || !m_view || m_view->areMagnetsVisible())
        return;
    const QImage mark = OverlayCueImages::magnet(devicePixelRatioF());
    for (int n = 0; n < int(magnetic->magnets().size()); ++n)
        if (n != except)
            addPictureCue(mark, magnetic->canvasMagnetLocation(n));
}

// The pointer holds until m_cues next changes. Null is an ordinary answer: an animation may
// outlast its cue's place in the list.
OverlayView::Cue *OverlayView::cueWithId(int id)
{
    const auto it = std::find_if(m_cues.begin(), m_cues.end(), [id](const Cue &c) { return c.id == id; });
    return it == m_cues.end() ? nullptr : &*it;
}

// Lets a cue fade out and back in every two seconds. After 1000 rounds, 2,000,000 milliseconds or
// a little over half an hour, the end of the animation clears the cues.
void OverlayView::pulse(int cueId)
{
    Cue *cue = cueWithId(cueId);
    if (!cue)
        return;
    auto *pulse = new QVariantAnimation(this);
    pulse->setStartValue(TargetStartingOpacity);
    pulse->setKeyValueAt(0.5, 0.0);
    pulse->setEndValue(TargetStartingOpacity);
    pulse->setDuration(2000);
    pulse->setLoopCount(1000);
    cue->animation = pulse;
    connect(pulse, &QVariantAnimation::valueChanged, this, [this, cueId](const QVariant &value) {
        if (Cue *c = cueWithId(cueId)) {
            c->opacity = value.toDouble();
            cueFrame(*c);
        }
    });
    connect(pulse, &QVariantAnimation::finished, this, &OverlayView::clearAnimations);
    pulse->start();
}

// Ends the present cues, marks their areas for repainting and reports flights that had not
// arrived. It also forgets the connection target, so the next connection cue is built anew.
void OverlayView::clearAnimations()
{
    std::vector<Cue> cues;
    // Taking the list away first leaves m_cues empty while the view is called below, so code run
    // by those calls can add cues without disturbing the loops.
    cues.swap(m_cues);
    m_connectionTarget.reset();
    for (Cue &cue : cues) {
        update(cueArea(cue));
        for (QVariantAnimation *animation : {cue.animation, cue.motion})
            if (animation) {
                // Disconnected before being stopped, so that no callback from the stopped
                // animation reaches the overlay. Deletion waits for the event loop because a
                // finished pulse calls this method from its own signal.
                animation->disconnect(this);
                animation->stop();
                animation->deleteLater();
            }
    }
    // A flight cut short has ended all the same.
    for (Cue &cue : cues)
        if (cue.flyingGraphic && m_view)
            m_view->finishedAnimatingGraphic(cue.flyingGraphic);
}

// Describes the cues in drawing order. Outlines and glows report the bounds of their path in
// canvas coordinates, pictures and badges their rectangle in overlay coordinates. The last value
// is true for a cue that pulses in place and false for a steady or flying one.
std::vector<OverlayView::CueInfo> OverlayView::cues() const
{
    std::vector<CueInfo> infos;
    for (const Cue &cue : m_cues)
        infos.push_back({cue.kind, cue.kind == CueKind::Outline || cue.kind == CueKind::Glow ? cue.path.boundingRect() : cue.rect, cue.color,
                         cue.width, cue.opacity, cue.animation != nullptr && cue.motion == nullptr});
    return infos;
}

// Gives the opacity of the first animated cue, passing over steady ones: with a magnet target that
// is the ring, although the outline comes before it. Without an animated cue the first one counts,
// and an empty list gives 0.
double OverlayView::cueOpacity() const
{
    for (const Cue &cue : m_cues)
        if (cue.animation)
            return cue.opacity;
    return m_cues.empty() ? 0.0 : m_cues.front().opacity;
}

// The overlay area a cue may touch, cut to the widget. For a path the whole pen width is added,
// though half of it lies outside: 3.5 canvas units at zoom 2 grow the bounds by 7 + 2 points,
// which leaves room for antialiasing.
QRect OverlayView::cueArea(const Cue &cue) const
{
    if (cue.kind == CueKind::Picture || cue.kind == CueKind::Badge)
        return cue.rect.toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    const double grow = cue.width * (m_view ? m_view->zoom() : 1.0) + 2;
    return toOverlay().mapRect(cue.path.boundingRect()).adjusted(-grow, -grow, grow, grow).toAlignedRect() & rect();
}

// Marks a cue's area for repainting. The overlay is not opaque, so Qt also repaints the widgets
// beneath it; that is the paint eventFilter can answer from the kept frame.
void OverlayView::cueFrame(const Cue &cue)
{
    const QRect area = cueArea(cue);
    if (area.isEmpty())
        return;
    if (m_keepsFrame)
        keepFrameOf(area);
    // Noted after keepFrameOf, which may drop the frame and with it the record of own changes. The
    // area is converted to the view's coordinates, in which its paint events arrive.
    if (m_view && m_keepsFrame)
        m_ownDirty += area.translated(-m_view->mapTo(parentWidget(), QPoint(0, 0)));
    update(area);
}

// The kept canvas frame -----------------------------------------------------------------------------

void OverlayView::setKeepsCanvasFrame(bool keep)
{
    // Turning the frame on or off starts from nothing kept, so no earlier picture of the canvas
    // can be shown.
    m_keepsFrame = keep;
    dropKeptFrame();
}

// Clears the record of what is valid and leaves the image allocated for later use. With empty
// regions eventFilter lets the canvas paint itself.
void OverlayView::dropKeptFrame()
{
    m_keptRegion = QRegion();
    m_ownDirty = QRegion();
}

// Makes sure m_keptFrame holds the canvas under `overlayArea`, rendering what is missing. The
// image is laid out like the overlay, while m_keptRegion is in the view's coordinates;
// m_keptOrigin links the two.
void OverlayView::keepFrameOf(const QRect &overlayArea)
{
    if (!m_view)
        return;
    // A change of canvas drops the frame, so this must come before m_keptRegion is used to decide
    // what is missing.
    observePortfolio();
    const QPoint viewOffset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    const QPoint origin = -viewOffset; // the overlay's top left in the view's coordinates
    const qreal ratio = devicePixelRatioF();
    // A scroll moves the origin and a resize or another pixel ratio changes the size. In either
    // case the stored pixels no longer line up and the image is made anew.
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
    // One rectangle around the gaps is rendered in a single pass, even if it covers some parts
    // that were already kept.
    const QRect fill = missing.boundingRect();
    // Rendering sends the view a paint event that passes through eventFilter. The flag lets it
    // reach the canvas, instead of being answered from the very frame being filled.
    m_renderingCanvas = true;
    // The target offset is in overlay coordinates: with an origin of (0, 100), a fill starting at
    // (10, 120) in the view goes to (10, 20) in the image. Child widgets are left out, as
    // DrawChildren is not passed.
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
            // The paint can be answered from the frame if the whole region was marked by cues and
            // is also kept. A single pixel outside either one hands the entire paint to the
            // canvas.
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            const QRegion served = m_ownDirty & m_keptRegion;
            const bool onlyOurs = (region - served).isEmpty();
            // These marks are used up by this paint whichever way it goes; left standing, they
            // would pass a later change of the canvas off as a cue's.
            m_ownDirty -= region;
            if (!onlyOurs) {
                // The canvas changed there: what was kept of it is stale.
                m_keptRegion -= region;
                break;
            }
            QPainter painter(m_view);
            // The source rectangle counts in image pixels, the target in view points. At ratio 2
            // with origin (-5, 0), a 10 by 10 rectangle at (50, 20) is read from (110, 40) at 20
            // by 20 pixels.
            for (const QRect &r : region)
                painter.drawImage(r, m_keptFrame, QRectF(r.translated(-m_keptOrigin).topLeft() * devicePixelRatioF(),
                                                          r.size() * devicePixelRatioF()));
            // Returning true stops the event here, so the canvas does not draw over the frame just
            // copied.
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
    // The first canvas a view shows comes without a change of canvas: the canvas the overlay
    // is painted (or keeps a frame) over is watched from then on.
    observePortfolio();
    QPainter painter(this);
    // The clip is set while the painter still works in widget coordinates, as the event's region
    // does; after setTransform it would be taken for canvas coordinates.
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
        // Only the badges that reach into what is painted: a letter typed repaints a little of
        // a canvas that may show thousands of graphics. Parts far apart are looked in one by
        // one, as the canvas draws them; a graphic reaching into two is drawn once.
        std::unordered_set<const Graphic *> drawn;
        // The widget rectangles are mapped back to canvas coordinates for the search, and `drawn`
        // remembers the graphics by address while this paint lasts.
        for (const QRect &area : CanvasDrawingPass::areasToDraw(event->region()))
            for (const GraphicPtr &graphic : badgedGraphicsIn(toOverlay().inverted().mapRect(QRectF(area))))
                if (drawn.insert(graphic.get()).second)
                    drawBadges(painter, *graphic, scale);
    }
    // The selection's handles, drawn in the canvas view's widget coordinates.
    painter.save();
    const QPoint offset = m_view->mapTo(parentWidget(), QPoint(0, 0));
    painter.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    m_view->drawHandles(painter);
    painter.restore();
    // The restore above brought the canvas transform back, so the gradient handle is drawn in
    // canvas coordinates and gets the zoom to size itself.
    if (m_gradientHandle)
        m_gradientHandle->draw(painter, m_view->zoom());
    for (const Cue &cue : m_cues) {
        painter.save();
        // The painter's opacity multiplies the alpha of what is drawn, so a pulse or fade need not
        // alter the cue's colour or picture.
        painter.setOpacity(cue.opacity);
        if (cue.kind == CueKind::Picture) {
            // A picture's rectangle is already in overlay coordinates; the canvas transform would
            // move and scale it a second time.
            painter.resetTransform();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(cue.rect, cue.picture);
        } else if (cue.kind == CueKind::Badge) {
            drawActionBadge(painter, *cue.badged, scale);
        } else if (cue.kind == CueKind::Glow) {
            // Rings from the widest in to the narrowest, each faint: the colour is strongest
            // along the edge and fades out to the glow's width.
            constexpr int Rings = 8;
            QColor ring = cue.color;
            // The rings overlap, so the faint layers add up: with an opaque colour at full opacity
            // the outermost band has 0.3, while the middle lies under eight layers and reaches 1 -
            // 0.7^8, about 0.94. A cue 16 units wide is drawn with pens of 16, 14 and so on down
            // to 2.
            ring.setAlphaF(cue.color.alphaF() * 0.3f);
            painter.setBrush(Qt::NoBrush);
            for (int i = Rings; i >= 1; --i) {
                painter.setPen(QPen(ring, cue.width * i / Rings, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawPath(cue.path);
            }
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(cue.color, cue.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(cue.path);
        }
        painter.restore();
    }
}
