/*
 * Shows the current canvas of a view model, answers hit tests on it and turns mouse and key events
 * into rubber-band selections and drags of graphics. Registrations come in two sets: those on the
 * view model live as long as it is set, those on the canvas are dropped and rebuilt whenever the
 * current canvas changes. Pointer positions become document points before they reach the tracker,
 * which calls back through the canvas interface for queries, repaints and scrolling. Painting and
 * hit testing walk the same combined layers in opposite directions, so what is painted on top is
 * tested first.
 */
#include "TavloView.h"

#include "DrawingViewPreferences.h"
#include "RubberBandTracker.h"
#include "TavloViewModelInterface.h"
#include "TavloWindowCommands.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Rendering/GridDrawing.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/SpatialIndex.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFLocalization.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

QString name(const char *constant)
{
    return QString::fromLatin1(constant);
}

NotificationCenter &centerOf(const VTModel *model)
{
    // A canvas without a portfolio has no centre of its own and uses the default one. Observers
    // and the canvas have to agree on this choice.
    if (model && model->portfolio())
        return *model->portfolio()->notificationCenter();
    return NotificationCenter::defaultCenter();
}

// Master canvases whose layers the canvas shows through clones, each once.
std::vector<VTModel *> masterModelsOf(const VTModel &model)
{
    std::vector<VTModel *> masters;
    for (const auto &clone : model.layerClones())
        if (VTLayerPtr master = clone->masterLayer())
            if (VTModel *owner = master->model(); owner && std::find(masters.begin(), masters.end(), owner) == masters.end())
                masters.push_back(owner);
    return masters;
}

// The layer whose graphics a combined layer shows: the master layer for a clone.
const VTLayer *contentLayer(const VTLayer &layer)
{
    // Null for a clone without a master layer, so callers test the result before using it.
    if (layer.isClone())
        return static_cast<const VTLayerClone &>(layer).masterLayer().get();
    return &layer;
}

GraphicList layerGraphics(const VTLayer &layer)
{
    if (layer.isClone())
        return static_cast<const VTLayerClone &>(layer).masterGraphics();
    return layer.graphics();
}

// The modifiers the band tracker reads: Shift and Control at the press, Alt at each step. Key
// events pass no others on.
constexpr Qt::KeyboardModifiers TrackedModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

TavloView::TavloView(QWidget *parent) : VTAbstractDrawingView(parent)
{
    // Clicking gives the view the focus, so Escape and modifier keys reach it during a band.
    setFocusPolicy(Qt::StrongFocus);
    // Moves arrive just while a button is held, which is all the band needs.
    setMouseTracking(false);
    m_tracker = std::make_unique<RubberBandTracker>(*this);
    updateSize();
}

TavloView::~TavloView()
{
    // Destroyed first: the tracker's destructor may cancel a running band, which calls back into
    // this view for the selection and for repaints, so the view's other members must still exist.
    m_tracker.reset();
    m_modelTokens.clear();
    m_viewModelTokens.clear();
}

// View model and canvas ------------------------------------------------------------------------

void TavloView::setViewModel(const std::shared_ptr<TavloViewModelInterface> &viewModel)
{
    if (viewModel.get() == m_viewModel.lock().get())
        return;
    stopObservingViewModel();
    // The canvas of the old view model is no longer shown; leaving its registrations would
    // keep repainting this view for a canvas it does not show.
    stopObservingModel();
    // Replaced only after the canvas is released: stopObservingModel() may cancel a band, and
    // restoring its initial selection goes through selection(), which reads m_viewModel.
    m_viewModel = viewModel;
    startObservingViewModel(viewModel.get());
    startObservingModel(viewModel ? viewModel->currentModel() : nullptr);
    updateSize();
}

VTModel *TavloView::graphModel() const
{
    // The view model is held weakly, so the canvas becomes null once it is gone.
    auto vm = m_viewModel.lock();
    return vm ? vm->currentModel() : nullptr;
}

void TavloView::setGraphModel(VTModel *model)
{
    // Just asks the view model to switch. The view itself follows when the current-model
    // notifications come back, which is where registrations and size are renewed.
    if (auto vm = m_viewModel.lock())
        vm->setCurrentModel(model);
}

GraphicList TavloView::graphics() const
{
    VTModel *model = graphModel();
    return model ? model->graphics() : GraphicList {};
}

void TavloView::startObservingViewModel(TavloViewModelInterface *viewModel)
{
    if (!viewModel)
        return;
    NotificationCenter &center = viewModel->notificationCenter();
    m_viewModelTokens.push_back(center.addObserver(name(TavloViewModelInterface::CurrentModelDidChange), viewModel,
                                                   [this](const Notification &n) { currentModelChanged(n); }));
    m_viewModelTokens.push_back(center.addObserver(name(TavloViewModelInterface::CurrentModelWillChange), viewModel,
                                                   [this](const Notification &n) { currentModelWillChange(n); }));
}

void TavloView::stopObservingViewModel()
{
    m_viewModelTokens.clear();
}

void TavloView::startObservingModel(VTModel *model)
{
    if (!model)
        return;
    // Adds registrations without dropping old ones; the callers run stopObservingModel() first.
    m_observedModel = model;
    NotificationCenter &center = centerOf(model);
    auto vm = m_viewModel.lock();
    // Selection notices are taken from the view model's centre if there is one, and no sender is
    // named for them, unlike the canvas notices below.
    NotificationCenter &selectionCenter = vm ? vm->notificationCenter() : center;
    m_modelTokens.push_back(selectionCenter.addObserver(name(ModelNotifications::GraphicsSelectionDidChangeNotification),
                                                        nullptr, [this](const Notification &n) { selectionDidChange(n); }));
    m_modelTokens.push_back(selectionCenter.addObserver(name(ModelNotifications::GraphicsSelectionWillChangeNotification),
                                                        nullptr, [this](const Notification &n) { selectionWillChange(n); }));
    // Both references name the same centre when there is no view model or it shares the canvas's
    // centre. Registering a second time would then handle every selection notice twice.
    if (&selectionCenter != &center) {
        // Selections post through their canvas's centre when they were made without one.
        m_modelTokens.push_back(center.addObserver(name(ModelNotifications::GraphicsSelectionDidChangeNotification),
                                                   nullptr, [this](const Notification &n) { selectionDidChange(n); }));
        m_modelTokens.push_back(center.addObserver(name(ModelNotifications::GraphicsSelectionWillChangeNotification),
                                                   nullptr, [this](const Notification &n) { selectionWillChange(n); }));
    }
    m_modelTokens.push_back(center.addObserver(name(ModelNotifications::ModelDidChangeNotification), model,
                                               [this](const Notification &n) { modelChanged(n); }));
    m_modelTokens.push_back(center.addObserver(name(ModelNotifications::LayerDidChangeInModelNotification), model,
                                               [this](const Notification &n) { layerInModelChanged(n); }));
    observeInvalidationsOf(model);
    m_modelTokens.push_back(center.addObserver(name(ModelNotifications::ModelDidAddLayerCloneNotification), model,
                                               [this](const Notification &n) { modelDidAddClone(n); }));
    // The graphics a clone shows belong to its master's canvas, and their invalidations name that
    // canvas as sender. Without these registrations, edits on the master would leave this view
    // stale.
    for (VTModel *master : masterModelsOf(*model))
        observeInvalidationsOf(master);
    invalidateAll();
}

void TavloView::observeInvalidationsOf(VTModel *model)
{
    // The token joins those of the shown canvas, so stopObservingModel() drops the registrations
    // on master canvases too.
    m_modelTokens.push_back(centerOf(model).addObserver(name(ModelNotifications::GraphicsInvalidationNotification), model,
                                                        [this](const Notification &n) { invalidateGraphicsNotification(n); }));
}

void TavloView::stopObservingModel()
{
    // A band cannot go on without its canvas; cancelling closes its selection change and puts the
    // initial selection back.
    if (m_tracker && m_tracker->isTracking())
        m_tracker->cancel();
    m_modelTokens.clear();
    m_observedModel = nullptr;
}

void TavloView::currentModelWillChange(const Notification &notification)
{
    if (notification.sender != m_viewModel.lock().get())
        return;
    stopObservingModel();
}

void TavloView::currentModelChanged(const Notification &notification)
{
    auto vm = m_viewModel.lock();
    if (!vm || notification.sender != vm.get())
        return;
    stopObservingModel(); // in case no will-change notice came first
    startObservingModel(vm->currentModel());
    updateSize();
}

void TavloView::modelChanged(const Notification &notification)
{
    // The presence of the key marks a change of size; its value is not read. Any change of the
    // canvas repaints the whole view.
    if (notification.userInfo.contains(name(ModelNotifications::ModelDidChangeCanvasSizeNotification)))
        updateSize();
    invalidateAll();
}

void TavloView::layerInModelChanged(const Notification &notification)
{
    // Layer changes other than visibility are passed over here. A missing key gives an invalid
    // variant, which reads as false.
    if (notification.userInfo.value(name(ModelNotifications::VTNotificationUserInfoDictionaryLayerVisibilityKey)).toBool())
        invalidateAll();
}

void TavloView::modelDidAddClone(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(name(ModelNotifications::ModelDidAddLayerCloneNotification));
    // Null when the variant does not hold a layer pointer, and the notice is then ignored.
    auto *clone = value.value<VTLayer *>();
    if (!clone || !clone->isClone())
        return;
    VTLayerPtr master = static_cast<VTLayerClone *>(clone)->masterLayer();
    // startObservingModel() registered for the masters known at that time, so the master of a
    // clone added later has to be registered here.
    if (master && master->model())
        observeInvalidationsOf(master->model());
    invalidateAll();
}

// Zoom -----------------------------------------------------------------------------------------

void TavloView::setZoom(double zoom)
{
    // NaN compares false with both limits and would pass through the clamp below unchanged.
    // Infinite values are refused as well and do not become the maximum.
    if (!std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, MinimumZoom, MaximumZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    updateSize();
    invalidateAll();
}

int TavloView::pixelExtent(double length, double scale)
{
    // Rounded up so that the last partial pixel is still covered: 100.2 points at a scale of 1.5
    // are 150.3 pixels and give 151.
    const double pixels = std::ceil(length * scale);
    // The negated comparison also catches NaN, which must not reach the conversion to int.
    if (!(pixels > 0))
        return 0;
    // Limited before the conversion, both because Qt widgets cannot be larger and because a huge
    // double does not fit an int.
    return pixels >= double(QWIDGETSIZE_MAX) ? QWIDGETSIZE_MAX : int(pixels);
}

void TavloView::updateSize()
{
    VTModel *model = graphModel();
    // Without a canvas the view shrinks to nothing.
    const QSizeF size = model ? model->canvasSize() : QSizeF(0, 0);
    resize(pixelExtent(size.width(), m_zoom), pixelExtent(size.height(), m_zoom));
}

QPointF TavloView::documentToView(const QPointF &point) const
{
    // The origin is taken off before scaling and added back after it in viewToDocument(), so the
    // two remain inverse to each other and agree with documentTransform().
    return VTAbstractDrawingView::documentToView(point - m_documentOrigin);
}

QPointF TavloView::viewToDocument(const QPointF &point) const
{
    return VTAbstractDrawingView::viewToDocument(point) + m_documentOrigin;
}

QTransform TavloView::documentTransform() const
{
    QTransform transform;
    // QTransform applies the later call to a point first: the origin is subtracted, then the zoom
    // applied. At zoom 2 with the origin at (10, 0), the document point (15, 5) lands at (10, 10).
    transform.scale(m_zoom, m_zoom);
    transform.translate(-m_documentOrigin.x(), -m_documentOrigin.y());
    return transform;
}

void TavloView::setDocumentOrigin(const QPointF &origin)
{
    if (origin == m_documentOrigin)
        return;
    m_documentOrigin = origin;
    invalidateAll();
}

double TavloView::knobScale() const
{
    return 1.0 / pixelsPerPoint();
}

double TavloView::hitPadding() const
{
    // Five window units when zoomed in, but at most 5 document points: at 4 pixels per point it is
    // 1.25, at 0.5 it stays 5 and does not grow to 10.
    return 5.0 / std::max(pixelsPerPoint(), 1.0);
}

QRectF TavloView::visibleDocumentRect() const
{
    QRect visible = visibleRegion().boundingRect();
    // A hidden or fully clipped widget has an empty visible region; its whole area stands in, so
    // callers still get a usable rectangle.
    if (visible.isEmpty())
        visible = rect();
    return viewToDocument(QRectF(visible));
}

void TavloView::ensureDocumentRectVisible(const QRectF &rect)
{
    // Walks up to the nearest enclosing scroll area. Without one, nothing happens.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            // The whole pixels the rectangle touches, as a centre and margins that cover them.
            const QRectF view = documentToView(rect);
            // QScrollArea takes a point and margins in whole pixels. A span from 10.2 to 20.7
            // becomes 10 to 21, its centre 15 and its margin 6, which covers 9 to 21.
            const int left = int(std::floor(view.left())), right = int(std::ceil(view.right()));
            const int top = int(std::floor(view.top())), bottom = int(std::ceil(view.bottom()));
            const int x = left + (right - left) / 2, y = top + (bottom - top) / 2;
            scroll->ensureVisible(x, y, right - x, bottom - y);
            return;
        }
}

SpatialIndex *TavloView::spatialIndex()
{
    VTModel *model = graphModel();
    return model ? &model->spatialIndex() : nullptr;
}

// Canvas questions ---------------------------------------------------------------------------------

QColor TavloView::canvasColor() const
{
    VTModel *model = graphModel();
    return model ? model->canvasColor() : QColor();
}

bool TavloView::areMagnetsVisible() const
{
    const VTModel *model = graphModel();
    return model && model->portfolio() && model->portfolio()->magnetsVisible();
}

bool TavloView::areLinksVisible() const
{
    const VTModel *model = graphModel();
    return model && model->portfolio() && model->portfolio()->linksVisible();
}

bool TavloView::areNotesVisible() const
{
    const VTModel *model = graphModel();
    return model && model->portfolio() && model->portfolio()->notesVisible();
}

bool TavloView::clickThroughUnfilled()
{
    return VFPreference::preferenceForKey(DrawingViewPreferences::VTClickThroughUnfilledPreferenceKey)->boolValue();
}

bool TavloView::graphicHasSelectionHighlight(const Graphic &graphic) const
{
    VTSelection *current = selection();
    // The graphic being edited shows no highlight even while it is selected.
    return shouldDrawSelectionHighlights() && current && &graphic != editingGraphic()
        && current->graphicIsSelected(&graphic);
}

// Selection ----------------------------------------------------------------------------------------

VTSelection *TavloView::selection() const
{
    auto vm = m_viewModel.lock();
    return vm ? vm->currentSelection() : nullptr;
}

GraphicList TavloView::selectedGraphics() const
{
    VTSelection *current = selection();
    return current ? current->selectedGraphics() : GraphicList {};
}

QRectF TavloView::selectedDrawingBounds() const
{
    QRectF bounds;
    for (const GraphicPtr &graphic : selectedGraphics())
        bounds = bounds.united(graphic->drawingBounds());
    // Nothing is selected, or the graphics cover no extent; growing such a rectangle would invent
    // an area around the document's origin.
    if (bounds.isNull())
        return {};
    // Knobs reach half a knob (4 window units) beyond the frame; the highlight its thickness.
    const double grow = (4.0 + std::ceil(selectionHighlightThickness())) * knobScale();
    // With a highlight 2.5 thick at 2 pixels per point, the growth is (4 + 3) * 0.5 = 3.5 document
    // points.
    return bounds.adjusted(-grow, -grow, grow, grow);
}

void TavloView::selectionWillChange(const Notification &)
{
    // Marks the old selection's area while it can still be asked for. selectionDidChange() marks
    // the new one, and together they cover highlights that vanish and those that appear.
    invalidateRect(selectedDrawingBounds());
}

void TavloView::selectionDidChange(const Notification &)
{
    invalidateRect(selectedDrawingBounds());
}

// Hit testing ----------------------------------------------------------------------------------------

bool TavloView::isGraphicHitByPoint(const Graphic &graphic, const QPointF &point, double padding,
                                    bool clickThrough) const
{
    return graphic.isHitByPoint(point, padding, clickThrough);
}

GraphicPtr TavloView::hitGraphic(const QPointF &point, const GraphicList &graphics, bool includeLockedLayers)
{
    const bool clickThrough = clickThroughUnfilled();
    GraphicPtr fallback;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || !graphic->isVisible())
            continue;
        const VTLayer *layer = graphic->layer();
        // A graphic without a layer is tested all the same; otherwise the layer must be visible
        // and, unless the caller includes locked ones, unlocked.
        if (layer && (!layer->isVisible() || (layer->isLocked() && !includeLockedLayers)))
            continue;
        if (!isGraphicHitByPoint(*graphic, point, 5.0, clickThrough))
            continue;
        // A line wins with the padding alone, as its own area is too thin to be met exactly.
        if (graphic->isConsideredALine())
            return graphic;
        if (isGraphicHitByPoint(*graphic, point, 0.0, clickThrough))
            return graphic;
        // Near misses are remembered while the search goes on for an exact hit. Each one replaces
        // the last, so without an exact hit the latest in the list is answered.
        fallback = graphic;
    }
    return fallback;
}

GraphicPtr TavloView::hitGraphic(const QPointF &point)
{
    // Graphics on locked layers are left out.
    return hitGraphic(point, graphics(), false);
}

GraphicPtr TavloView::firstLevelHitGraphic(const QPointF &point, const GraphicList &graphics, double padding) const
{
    const bool clickThrough = clickThroughUnfilled();
    GraphicPtr fallback;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic || !graphic->isVisible())
            continue;
        // An exact hit ends the search, even when a graphic earlier in the list was hit within the
        // padding. Groups are answered as a whole; deepestHitGraphic() goes into them.
        if (isGraphicHitByPoint(*graphic, point, 0.0, clickThrough))
            return graphic;
        if (isGraphicHitByPoint(*graphic, point, padding, clickThrough))
            fallback = graphic;
    }
    return fallback;
}

GraphicPtr TavloView::deepestHitGraphic(const QPointF &point, const GraphicList &graphics, double padding) const
{
    GraphicPtr hit = firstLevelHitGraphic(point, graphics, padding);
    // Descends while the hit is a group. The answer is null when a group is hit but none of its
    // members is, as in a gap between them, so a caller that wants the group then has to keep it.
    if (auto *group = dynamic_cast<Group *>(hit.get()))
        return deepestHitGraphic(point, group->graphics(), padding);
    return hit;
}

bool TavloView::layerIsSearched(const VTLayer &layer, unsigned options) const
{
    if (!layer.isVisible())
        return false;
    if (layer.isLocked() && !(options & CanvasQuery::SearchLockedLayers))
        return false;
    VTModel *model = graphModel();
    // Clones are searched when the options ask for master layers or when the shown canvas is
    // itself a master.
    if (layer.isClone() && !(options & CanvasQuery::SearchMasterLayers) && !(model && model->isMasterModel()))
        return false;
    return true;
}

GraphicList TavloView::layerCandidates(const VTLayer &layer, const QRectF &rect) const
{
    // A clone's graphics are indexed by the master's canvas, so that canvas's index is asked, not
    // the shown one's.
    const VTLayer *content = contentLayer(layer);
    if (!content || !content->model())
        return {};
    GraphicList candidates;
    // The index covers the whole canvas, so its answer is narrowed to this layer and to visible
    // graphics. The result holds candidates near the rectangle; callers still test the actual
    // shape.
    for (const GraphicPtr &graphic : content->model()->spatialIndex().graphicsIntersecting(rect))
        if (graphic->layer() == content && graphic->isVisible())
            candidates.push_back(graphic);
    return candidates;
}

GraphicPtr TavloView::graphicUnderPoint(const QPointF &point, unsigned options)
{
    VTModel *model = graphModel();
    if (!model)
        return nullptr;
    auto vm = m_viewModel.lock();
    const double padding = hitPadding();

    // With the switch on, a selected graphic under the point is answered before layers, focus and
    // options are looked at.
    if (VFPreference::preferenceForKey(DrawingViewPreferences::ClickThroughTest)->boolValue())
        for (const GraphicPtr &graphic : selectedGraphics())
            if (isGraphicHitByPoint(*graphic, point, padding, false))
                return graphic;

    const bool clickThrough = clickThroughUnfilled();
    // A square of twice the padding around the point, so the index also finds graphics the point
    // narrowly misses. At one pixel per point it measures 10 by 10.
    const QRectF near(point - QPointF(padding, padding), QSizeF(2 * padding, 2 * padding));
    GraphicPtr fallback;
    // Walked in the reverse of the painting order, so the topmost layer is asked first.
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        if (!layerIsSearched(*layer, options))
            continue;
        // Taken by value because a group may be exchanged for one of its members below.
        for (GraphicPtr graphic : layerCandidates(*layer, near)) {
            if (vm && !vm->isInFocus(graphic.get()))
                continue;
            // The text of a solid graphic fills its frame: a point there is on its text.
            if ((options & CanvasQuery::TextAreaWins) && dynamic_cast<const SolidGraphic *>(graphic.get())
                && graphic->frame().contains(point))
                return graphic;
            if (!isGraphicHitByPoint(*graphic, point, padding, clickThrough))
                continue;
            // From here on the member stands for its group, so the line, lock and exact-hit tests
            // below apply to the member. If no member is hit, the group stays.
            if ((options & CanvasQuery::DeepestGroupMember) && dynamic_cast<Group *>(graphic.get()))
                if (GraphicPtr member = deepestHitGraphic(point, {graphic}, padding))
                    graphic = member;
            // Tested after the exchange above, so that a line inside a group can qualify when both
            // options are set.
            if ((options & CanvasQuery::OnlyLines) && !graphic->isConsideredALine())
                continue;
            if ((options & CanvasQuery::OnlyArtboardLayers) && !(layer->isArtboardLayer()))
                continue;
            if (graphic->isLocked() && !(options & CanvasQuery::AllowLockedGraphics))
                continue;
            // As in hitGraphic(), lines are accepted within the padding, without an exact hit.
            if (graphic->isConsideredALine())
                return graphic;
            if (isGraphicHitByPoint(*graphic, point, 0.0, clickThrough)) {
                // A locked graphic right under the point gives way to a near miss found earlier;
                // without one it is answered itself.
                if (graphic->isLocked() && fallback)
                    continue;
                return graphic;
            }
            const QRectF frame = documentToView(graphic->frame());
            // Small graphics are accepted on a near hit, since their own area is hard to meet. At
            // one pixel per point, this means less than 10 units in both directions.
            if (frame.width() < 2 * padding && frame.height() < 2 * padding)
                return graphic;
            // Only near misses of larger graphics come here. The search goes on for an exact hit,
            // and the latest near miss is the answer if there is none.
            fallback = graphic;
        }
    }
    return fallback;
}

GraphicList TavloView::graphicsInRect(const QRectF &rect, unsigned options)
{
    VTModel *model = graphModel();
    // A valid QRectF has positive width and height, so points and straight lines find nothing.
    // RubberBandTracker widens such bands before asking.
    if (!model || !rect.isValid())
        return {};
    GraphicList found;
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        if (!layerIsSearched(*layer, options))
            continue;
        for (const GraphicPtr &graphic : layerCandidates(*layer, rect)) {
            // Enclosing compares the geometric bounds, while touching asks the graphic itself, so
            // a band over an empty corner of its bounds need not pick it.
            const bool qualifies = (options & CanvasQuery::Enclosed) ? rect.contains(graphic->geometricBounds())
                                                                      : graphic->intersectsRect(rect);
            if (qualifies)
                found.push_back(graphic);
        }
    }
    auto vm = m_viewModel.lock();
    // Graphics outside the view model's focus are taken out at the end; without a view model the
    // list stays as it is.
    return vm ? vm->filteredFocusedGraphics(found) : found;
}

GraphicList TavloView::graphicsEnclosedByRect(const QRectF &rect, unsigned options)
{
    // This method and the next force the bit on or off, so a caller's options cannot contradict
    // the method's name.
    return graphicsInRect(rect, options | CanvasQuery::Enclosed);
}

GraphicList TavloView::graphicsIntersectingRect(const QRectF &rect, unsigned options)
{
    return graphicsInRect(rect, options & ~CanvasQuery::Enclosed);
}

GraphicList TavloView::visibleGraphics()
{
    return visibleGraphicsIn(visibleDocumentRect());
}

GraphicList TavloView::visibleGraphicsIn(const QRectF &area)
{
    VTModel *model = graphModel();
    // Parts of the area scrolled out of sight are cut off first.
    const QRectF visible = area.intersected(visibleDocumentRect());
    if (!model || visible.isEmpty())
        return {};
    GraphicList shown = model->graphicsInRect(visible);
    auto vm = m_viewModel.lock();
    return vm ? vm->intersectFocusedWith(shown) : shown;
}

// Rubber band ------------------------------------------------------------------------------------

void TavloView::setRubberbandRect(const QRectF &band, const QRectF &highlight)
{
    // Two window units on each side, enough for the outline and its antialiasing.
    const double padding = 2.0 / std::max(pixelsPerPoint(), 1e-6);
    auto mark = [&](const QRectF &r, bool present) {
        if (present)
            invalidateRect(r.adjusted(-padding, -padding, padding, padding));
    };
    // The old areas are marked before the members change and the new ones after, so both get
    // repainted. The band counts unless both its sides are zero, so a straight drag still shows;
    // the highlight needs a real area.
    mark(m_rubberband, !m_rubberband.isNull());
    mark(m_highlight, !m_highlight.isEmpty());
    m_rubberband = band;
    m_highlight = highlight;
    mark(m_rubberband, !m_rubberband.isNull());
    mark(m_highlight, !m_highlight.isEmpty());
}

bool TavloView::isTrackingRubberband() const
{
    return m_tracker->isTracking();
}

bool TavloView::drawRubberBand(QPainter &painter) const
{
    if (!m_highlight.isEmpty()) {
        QColor fill = palette().color(QPalette::Active, QPalette::Highlight);
        fill.setAlphaF(0.25f);
        painter.fillRect(m_highlight, fill);
    }
    // The answer tells whether a band was drawn; a highlight on its own gives false.
    if (m_rubberband.isNull())
        return false;
    // One window unit wide, but at most one document point. The painter works in document units
    // and the pen is not cosmetic, so the width scales with the zoom.
    QPen pen(Qt::darkGray, std::min(1.0 / pixelsPerPoint(), 1.0));
    pen.setCosmetic(false);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_rubberband);
    painter.restore();
    return true;
}

// Copying -------------------------------------------------------------------------------------------

GraphicList TavloView::graphicsToDrag(const GraphicList &graphics) const
{
    GraphicList list;
    // Skips nulls and duplicates: a label may be given by the caller and also come with its line.
    auto add = [&list](const GraphicPtr &g) {
        if (g && std::find(list.begin(), list.end(), g) == list.end())
            list.push_back(g);
    };
    for (const GraphicPtr &graphic : graphics) {
        add(graphic);
        if (auto *line = dynamic_cast<LineGraphic *>(graphic.get()))
            for (const GraphicPtr &label : line->labels())
                add(label);
    }
    // Canvas order (front-most first); graphics the canvas does not list go to the front.
    const GraphicList order = this->graphics();
    // Unlisted graphics get -1 and sort ahead, and the stable sort keeps their given order. With
    // the canvas order A, B, C, the input C, X, A becomes X, A, C.
    auto rank = [&order](const GraphicPtr &g) {
        auto it = std::find(order.begin(), order.end(), g);
        return it == order.end() ? qsizetype(-1) : qsizetype(it - order.begin());
    };
    std::stable_sort(list.begin(), list.end(), [&](const GraphicPtr &a, const GraphicPtr &b) { return rank(a) < rank(b); });
    // Locked graphics go last, after labels were collected, so an unlocked label of a locked line
    // is still dragged. The result may be empty.
    list.erase(std::remove_if(list.begin(), list.end(), [](const GraphicPtr &g) { return g->isLocked(); }), list.end());
    return list;
}

void TavloView::copyGraphics(const GraphicList &graphics, const QStringList &types, double pixelsPerPoint,
                             QMimeData &data, bool replaceBookmark) const
{
    if (graphics.empty())
        return;
    PasteboardHelper helper;
    const QColor background = canvasColor();
    if (types.contains(PasteboardTypes::GraphicsPasteboardType))
        helper.loadGraphics(graphics, background, pixelsPerPoint, data, replaceBookmark);
    // Pictures are made only when a reader asks (when `data` is a PasteboardMimeData).
    helper.addImageTypes(data, graphics, graphModel(), types, background, pixelsPerPoint);
}

QMimeData *TavloView::dragData(const GraphicList &graphics, bool replaceBookmark) const
{
    // The caller takes ownership; dragGraphics() hands the object on to QDrag. Filtering again
    // here does no harm to a list that went through graphicsToDrag() before.
    auto *data = new PasteboardMimeData;
    copyGraphics(graphicsToDrag(graphics),
                 {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG,
                  PasteboardTypes::TIFF},
                 pixelsPerPoint(), *data, replaceBookmark);
    return data;
}

QImage TavloView::dragImageWithGraphics(const GraphicList &graphics, double scale, const VTModel *model)
{
    VTGraphic2Image renderer(graphics, model);
    renderer.setBackgroundColor(std::nullopt);
    renderer.setDrawBackground(false);
    renderer.setScale(scale);
    renderer.setThinnestPossibleLine(0);
    const QImage rendered = renderer.newImage();
    if (rendered.isNull())
        return {};
    QImage image(rendered.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The graphics are rendered at full strength first and faded as one picture. Drawing each at
    // half opacity would let overlapped graphics show through.
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, rendered);
    painter.end();
    return image;
}

bool TavloView::dragGraphics(const GraphicList &graphics, const QPoint &hotSpot, bool replaceBookmark)
{
    // event() runs this timer from the left press to the release. A drag therefore starts only
    // while the button is held and within DragStartWindowMilliseconds of the press.
    if (!m_pressTime.isValid() || m_pressTime.elapsed() > DragStartWindowMilliseconds)
        return false;
    m_pressTime.invalidate(); // one gesture, one drag
    const GraphicList dragged = graphicsToDrag(graphics);
    if (dragged.empty())
        return false;
    // On the heap, because Qt deletes the drag object itself when the operation is over.
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(dragged, replaceBookmark));
    const QImage image = dragImageWithGraphics(dragged, pixelsPerPoint(), graphModel());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        const QRectF bounds = documentToView(VTGraphic2Image::integralDrawingBoundsForGraphics(dragged));
        // Both positions are in view units, and the difference is the pointer's place within the
        // picture. A pointer at (120, 80) over bounds starting at (100, 70) gives (20, 10).
        drag->setHotSpot(hotSpot - bounds.topLeft().toPoint());
    }
    // exec() returns when the drop is done or abandoned, so the list tells what is being dragged
    // for just that time.
    m_draggingGraphics = dragged;
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    NotificationCenter::defaultCenter().post(FlagsChangedNotification);
    m_draggingGraphics.clear();
    return action != Qt::IgnoreAction;
}

bool TavloView::event(QEvent *event)
{
    // Timed here, ahead of the mouse handlers, so the press is recorded even when a subclass
    // handles mousePressEvent() without calling this class.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_pressTime.start();
    else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_pressTime.invalidate();
    return VTAbstractDrawingView::event(event);
}

// Events -----------------------------------------------------------------------------------------------

void TavloView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = viewToDocument(QRectF(event->rect()));
    // Combined with the painter's own transform, not replacing it. From here on, drawing uses
    // document coordinates.
    painter.setTransform(documentTransform(), true);
    drawCanvas(painter, area);
    // Drawn after the canvas, so the band lies over every graphic.
    drawRubberBand(painter);
}

void TavloView::drawCanvasBackdrop(QPainter &painter, const QRectF &documentRect) const
{
    VTModel *model = graphModel();
    if (!model)
        return;
    // The canvas's background graphic, as exports and prints draw it (unless it is one of the
    // canvas's graphics, which draw anyway).
    GraphicPtr backdrop = model->canvasBackgroundGraphic();
    if (!backdrop || backdrop->layer())
        return;
    // A canvas that grows with its graphics has its background stretched over what is shown.
    if (model->canvasSizingMode() != VTCanvasSizingMode::Fixed && backdrop->geometricBounds() != documentRect) {
        // The copy is stretched, so the canvas's own background graphic keeps its bounds.
        backdrop = backdrop->copy();
        // Silenced before setBounds(), as painting must not announce a change that would ask for
        // another repaint.
        backdrop->disallowNotifications();
        backdrop->setBounds(documentRect);
    }
    VTDrawingViewProperties settings = drawingProperties();
    settings.drawingRect = documentRect;
    settings.model = model;
    painter.save();
    // Keeps a background larger than the area from painting outside it; the clip already set is
    // narrowed, not replaced.
    painter.setClipRect(documentRect, Qt::IntersectClip);
    backdrop->draw(painter, settings);
    painter.restore();
}

void TavloView::drawCanvas(QPainter &painter, const QRectF &documentRect)
{
    VTModel *model = graphModel();
    if (!model)
        return;
    const QColor background = canvasColor();
    // Painting goes from back to front: colour, background graphic, a grid behind, the layers,
    // then a grid in front.
    if (background.isValid())
        painter.fillRect(documentRect, background);
    drawCanvasBackdrop(painter, documentRect);
    VTDrawingViewProperties settings = drawingProperties();
    settings.drawingRect = documentRect;
    settings.model = model;
    const auto grid = model->gridInfo();
    const bool gridShown = grid && grid->showsGrid();
    if (gridShown && !grid->gridInFront())
        drawGrid(painter, documentRect);

    const std::vector<VTLayerPtr> layers = model->combinedLayers();
    // The first combined layer is the topmost, so the walk is backwards.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const VTLayer &layer = **it;
        const VTLayer *content = contentLayer(layer);
        // A clone shows when both it and its master layer are visible; opacity and artboard kind
        // come from the master as well. For an ordinary layer both names mean the same layer.
        if (!layer.isVisible() || !content || !content->isVisible())
            continue;
        // Saved for each layer, so its opacity does not carry over to the next one or to the grid.
        painter.save();
        painter.setOpacity(content->opacity());
        // Only what the canvas's index finds in the area: a small repaint stays cheap on a big canvas.
        const GraphicList graphics = layer.isClone() ? layerGraphics(layer) : layerCandidates(layer, documentRect);
        // Wrapped in a lambda so that the same drawing can run directly or, for a clone, while its
        // graphics are temporarily assigned to this canvas.
        const auto draw = [&] {
            drawGraphics(painter, graphics, settings,
                         content->isArtboardLayer() ? GraphicsPainter::LayerKind::Artboard : GraphicsPainter::LayerKind::Ordinary);
        };
        // A shared layer's graphics show as part of this canvas.
        if (layer.isClone())
            GraphicDisplay::withTemporaryDisplayModel(model, graphics, draw);
        else
            draw();
        painter.restore();
    }
    if (gridShown && grid->gridInFront())
        drawGrid(painter, documentRect);
}

void TavloView::drawGrid(QPainter &painter, const QRectF &documentRect)
{
    // Needs a canvas with grid settings; drawCanvas() checks both before calling.
    const auto grid = graphModel()->gridInfo();
    const double line = 1.0 / std::max(m_zoom, 1e-6); // one window unit
    painter.save();
    // Without antialiasing the thin lines stay sharp and are not smeared over two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    GridDrawing::drawGrid(painter, *grid, documentRect, {}, m_zoom, line);
    painter.restore();
}

void TavloView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        if (m_tracker->isTracking())
            m_tracker->cancel(); // a second button cancels the band
        return;
    }
    // Whole window units, as the band is drawn on the pixel grid.
    const QPointF point = viewToDocument(QPointF(event->position().toPoint()));
    // The tracker steps at once, so the selection already changes at the press.
    m_tracker->press(point, event->modifiers());
}

void TavloView::mouseMoveEvent(QMouseEvent *event)
{
    // The tracker may have been cancelled by Escape or a second button while the left one is still
    // held; moves are then ignored.
    if (m_tracker->isTracking() && (event->buttons() & Qt::LeftButton))
        m_tracker->move(viewToDocument(QPointF(event->position().toPoint())), event->modifiers());
}

void TavloView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_tracker->isTracking())
        m_lastRubberband = m_tracker->release();
}

void TavloView::keyPressEvent(QKeyEvent *event)
{
    if (m_tracker->isTracking()) {
        if (event->key() == Qt::Key_Escape) {
            m_tracker->cancel();
            m_lastRubberband = {};
        } else {
            // QKeyEvent reports the modifiers as they stand after this key, so pressing or
            // releasing Alt updates the band without a mouse move.
            m_tracker->modifiersChanged(event->modifiers() & TrackedModifiers);
        }
        // While a band is tracked no key goes further, so shortcuts handled by the base class
        // cannot change the canvas in the middle of the gesture.
        return;
    }
    VTAbstractDrawingView::keyPressEvent(event);
}

void TavloView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_tracker->isTracking()) {
        m_tracker->modifiersChanged(event->modifiers() & TrackedModifiers);
        return;
    }
    VTAbstractDrawingView::keyReleaseEvent(event);
}

// Commands forwarded to the window's controller ---------------------------------------------------

namespace {

TavloWindowCommands *commandsOf(const std::shared_ptr<TavloViewModelInterface> &viewModel)
{
    // Null without a view model and also when the view model offers no window commands; the
    // callers then do nothing.
    return viewModel ? viewModel->windowCommands() : nullptr;
}

} // namespace

void TavloView::animateTargetWithMagnet(const ConnectionMagnet *magnet, Graphic *graphic)
{
    if (TavloWindowCommands *commands = commandsOf(viewModel()))
        commands->animateTargetWith(magnet, graphic);
}

void TavloView::editReferenceGraphic(const GraphicPtr &graphic)
{
    TavloWindowCommands *commands = commandsOf(viewModel());
    // This and the next method differ in the last argument alone, which tells whether the editor
    // opens in a new window.
    if (graphic && commands)
        commands->newReferenceGraphicsEditorWithFocusOn({graphic}, false);
}

void TavloView::editReferenceGraphicInNewWindow(const GraphicPtr &graphic)
{
    TavloWindowCommands *commands = commandsOf(viewModel());
    if (graphic && commands)
        commands->newReferenceGraphicsEditorWithFocusOn({graphic}, true);
}

void TavloView::updateReferenceFromSelectedInstance()
{
    TavloWindowCommands *commands = commandsOf(viewModel());
    if (!commands)
        return;
    QWidget *over = commands->commandWindow();
    // Without a command window the question attaches to this view's own window.
    auto *box = new QMessageBox(over ? over : window());
    // The box is shown without blocking, so it has to delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setText(VFLocalizedString("Localizable", "Update the Reference Object from this Instance?"));
    box->setInformativeText(VFLocalizedString(
        "Localizable", "Any customizations which have been made to this instance will be moved to the reference object."));
    QPushButton *update = box->addButton(VFLocalizedString("Localizable", "Update"), QMessageBox::AcceptRole);
    box->setDefaultButton(update);
    box->addButton(VFLocalizedString("Localizable", "Cancel"), QMessageBox::RejectRole);
    // With this view as the receiver, Qt drops the connection when the view is destroyed, and the
    // lambda cannot run on a dead view.
    connect(box, &QMessageBox::finished, this, [this, box, update] {
        if (box->clickedButton() != update)
            return;
        // The view model and its controller may have gone while the question was up.
        TavloWindowCommands *current = commandsOf(viewModel());
        // Read when the question is answered, not when it was asked, so the selection at that
        // moment counts.
        const GraphicList selected = selectedGraphics();
        if (!current || selected.empty())
            return;
        // With several graphics selected, the first one is the instance used.
        const GraphicPtr &instance = selected.front();
        const GraphicPtr reference = instance->referenceGraphic();
        // A graphic without a reference is no instance, and nothing is updated.
        if (!reference)
            return;
        // A null answer means nothing was replaced, and the selection is left alone; otherwise the
        // graphic that came back is selected.
        if (GraphicPtr replaced = current->replaceReference(reference, instance))
            if (VTSelection *chosen = selection())
                chosen->selectGraphic(replaced);
    });
    // Returns at once; the update runs in the lambda above once the user has answered.
    box->open();
}
