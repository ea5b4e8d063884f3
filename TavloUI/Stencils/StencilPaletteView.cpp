/*
 * Shows one stencil canvas as a cached picture, paints the selection, link mark and rubber band
 * over it, and turns mouse input into selections, drags, copies and followed links. The rectangle
 * in m_bounds, kept current by updateSize(), ties these together: painting and both coordinate
 * conversions derive their scale and origin from it. Model notices empty the cache, and
 * paintEvent() draws a new picture when the cache is empty or its recorded inputs differ. A plain
 * press on an unlocked graphic is only remembered; the next move or release decides whether it
 * becomes a drag or a selection. A filter found among the parent widgets limits hit testing and
 * fades what it leaves out.
 */
#include "StencilPaletteView.h"

#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Drawing/MagnetPainter.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cmath>
#include <unordered_set>

StencilPaletteHost::~StencilPaletteHost() = default;
void StencilPaletteHost::drawLinkTarget(QPainter &, const Graphic &, double) const {}
StencilGraphicsFilter::~StencilGraphicsFilter() = default;
StencilPaletteDelegate::~StencilPaletteDelegate() = default;

// --- StencilViewModel -------------------------------------------------------------------------

StencilViewModel::StencilViewModel(VTModel *model, StencilPaletteHost *host)
    : m_model(model), m_host(host), m_selection(std::make_unique<VTSelection>(&m_center))
{
    // The selection was constructed with the address of m_center. That member is declared before
    // m_selection, so it exists first and is destroyed last; keep the two in this order.
    m_selection->setGraphModel(model);
}

StencilViewModel::~StencilViewModel() = default;

void StencilViewModel::setCurrentModel(VTModel *model)
{
    // Setting the same canvas again posts nothing and leaves the selection as it is.
    if (model == m_model)
        return;
    // Observers of this notice still get the old canvas from currentModel(). By the second notice
    // both the canvas and the selection's model have been switched.
    m_center.post(QString::fromLatin1(CurrentModelWillChange), this);
    m_model = model;
    m_selection->setGraphModel(model);
    m_center.post(QString::fromLatin1(CurrentModelDidChange), this);
}

// --- StencilPaletteView -----------------------------------------------------------------------

namespace {

GraphicList graphicsOfLayer(const VTLayer &layer)
{
    if (layer.isClone())
        return static_cast<const VTLayerClone &>(layer).masterGraphics();
    return layer.graphics();
}

const VTLayer *contentOfLayer(const VTLayer &layer)
{
    // This can be null when the clone has no master layer, so callers must test the result.
    if (layer.isClone())
        return static_cast<const VTLayerClone &>(layer).masterLayer().get();
    return &layer;
}

std::unordered_set<const Graphic *> identities(const GraphicList &graphics)
{
    // Graphics are matched by address, not by value. The set spares a walk through the whole
    // filter for each graphic tested.
    std::unordered_set<const Graphic *> set;
    for (const GraphicPtr &graphic : graphics)
        set.insert(graphic.get());
    return set;
}

GraphicList keepFiltered(GraphicList graphics, const std::optional<GraphicList> &filter)
{
    // No filter and an empty filter differ: the first lets everything through, the second removes
    // every graphic. The order of the remaining graphics is kept.
    if (!filter)
        return graphics;
    const auto admitted = identities(*filter);
    std::erase_if(graphics, [&](const GraphicPtr &graphic) { return !admitted.count(graphic.get()); });
    return graphics;
}

} // namespace

StencilPaletteView::StencilPaletteView(QWidget *parent) : PaletteView(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and pointerMoved() would never
    // see the pointer hover over a link.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

StencilPaletteView::~StencilPaletteView()
{
    // The base stops observing in its own destructor; the view model must outlive that.
    m_contentTokens.clear();
    stopObservingModel();
}

void StencilPaletteView::setHost(StencilPaletteHost *host)
{
    // The host is kept here as well as in the view model, because setGraphModel() makes a new view
    // model each time and hands it this pointer.
    m_host = host;
    if (m_myViewModel)
        m_myViewModel->setHost(host);
}

void StencilPaletteView::setGraphModel(VTModel *model)
{
    // The link target and the remembered graphics belong to the canvas being left, so they go
    // before the new one arrives.
    clearLinkTarget();
    m_pressedGraphic.reset();
    m_doubleClickedGraphic.reset();
    auto viewModel = std::make_shared<StencilViewModel>(model, m_host);
    setViewModel(viewModel);
    // The base and m_myViewModel share the same object; myViewModel() and host() read it through
    // this member with its concrete type.
    m_myViewModel = std::move(viewModel);
    emptyDrawingCache();
    PaletteView::setGraphModel(model);
    // Graphics coming and going change the content rectangle.
    m_contentTokens.clear();
    // The notices come from the portfolio's centre, so a canvas without a portfolio gets no
    // content observers. The handlers capture this view, which is why their tokens are cleared at
    // each change of canvas and in the destructor.
    if (model && model->portfolio()) {
        NotificationCenter &center = *model->portfolio()->notificationCenter();
        for (const char *notice : {ModelNotifications::ModelAddedGraphicsNotification,
                                   ModelNotifications::ModelRemovedGraphicsNotification})
            m_contentTokens.push_back(
                center.addObserver(QString::fromLatin1(notice), model, [this](const Notification &) {
                    emptyDrawingCache();
                    updateSize();
                }));
    }
    updateSize();
}

void StencilPaletteView::selectionDidChange(const Notification &notification)
{
    PaletteView::selectionDidChange(notification);
    // The null test matters: a notice without a sender would otherwise match a view that has no
    // selection.
    if (notification.sender && notification.sender == selection())
        NotificationCenter::defaultCenter().post(QString::fromLatin1(StencilSelectionDidChange), this);
}

// Size -------------------------------------------------------------------------------------------

QRectF StencilPaletteView::contentRect() const
{
    // The canvas as drawn with small, unpaginated pages: a stencil that sizes itself to its
    // graphics shows just them (and at least one small page when it is empty).
    const VTModel *model = graphModel();
    return model ? model->drawingRectWithPageSize(QSizeF(20, 20), false) : QRectF();
}

double StencilPaletteView::heightForWidth(double width, double minHeight) const
{
    const QRectF content = contentRect();
    // The minimum applies before scaling, so a narrow view can end up lower than minHeight.
    // Content of 300 by 75 with a minimum of 60 at width 200 gives 75 * 200 / 300 = 50.
    double height = std::max(content.height(), minHeight);
    if (content.width() > width && content.width() > 0)
        height *= width / content.width();
    return std::ceil(height);
}

void StencilPaletteView::setFrame(const QRect &frame)
{
    // A fixed size keeps the canvas view base from sizing the widget to the whole canvas.
    setFixedSize(frame.size());
    move(frame.topLeft());
    // Qt holds back the resize event of a hidden widget until it is shown, so the rectangle is
    // computed here too and is right before that.
    updateSize();
}

void StencilPaletteView::updateSize()
{
    const QRectF content = contentRect();
    const QSizeF frame = size();
    QRectF bounds;
    // A frame narrower than the content shows all of the content's width, scaled down. Otherwise
    // the rectangle is as wide as the frame and centred on the content: content at x 10 and 100
    // wide in a frame of 300 starts at 10 + (100 - 300) / 2 = -90.
    if (frame.width() < content.width())
        bounds = content;
    else
        bounds = QRectF(content.x() + (content.width() - frame.width()) / 2, content.y(), frame.width(), frame.height());
    // Equal bounds cause no repaint, so a caller whose drawing changed without a change of size
    // must empty the cache itself.
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    invalidateAll();
}

double StencilPaletteView::pixelsPerPoint() const
{
    // The fallback keeps the scale above zero before the first layout, since viewToDocument() and
    // paintEvent() divide by it. Otherwise 400 points of content in a view 100 wide give 0.25, and
    // a wide frame gives 1.
    if (m_bounds.width() <= 0 || width() <= 0)
        return 1.0;
    return width() / m_bounds.width();
}

QPointF StencilPaletteView::documentToView(const QPointF &point) const
{
    // The top left of m_bounds lands on the view's origin. viewToDocument() is the exact inverse,
    // so the two must change together.
    return (point - m_bounds.topLeft()) * pixelsPerPoint();
}

QPointF StencilPaletteView::viewToDocument(const QPointF &point) const
{
    return point / pixelsPerPoint() + m_bounds.topLeft();
}

// Hit testing ------------------------------------------------------------------------------------

std::optional<GraphicList> StencilPaletteView::filteredGraphics() const
{
    // The nearest filtering ancestor decides alone: when it answers that nothing is filtered, the
    // search does not go on to outer ones.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *filter = dynamic_cast<StencilGraphicsFilter *>(ancestor))
            return filter->filteredGraphics();
    return std::nullopt;
}

GraphicPtr StencilPaletteView::graphicUnderPoint(const QPointF &point, unsigned options)
{
    GraphicPtr graphic = PaletteView::graphicUnderPoint(point, options);
    if (!graphic)
        return nullptr;
    // Only the one graphic found by the base is tested. If the filter leaves it out, the point
    // counts as empty canvas and graphics beneath it are not tried.
    const std::optional<GraphicList> filter = filteredGraphics();
    if (filter && std::none_of(filter->begin(), filter->end(), [&](const GraphicPtr &g) { return g == graphic; }))
        return nullptr;
    return graphic;
}

GraphicList StencilPaletteView::graphicsEnclosedByRect(const QRectF &rect, unsigned options)
{
    return keepFiltered(PaletteView::graphicsEnclosedByRect(rect, options), filteredGraphics());
}

GraphicList StencilPaletteView::graphicsIntersectingRect(const QRectF &rect, unsigned options)
{
    return keepFiltered(PaletteView::graphicsIntersectingRect(rect, options), filteredGraphics());
}

// Drawing ----------------------------------------------------------------------------------------

void StencilPaletteView::drawModel(QPainter &painter, VTModel *model, const QRectF &rect) const
{
    if (!model)
        return;
    VTDrawingViewProperties settings = drawingProperties();
    settings.drawingRect = rect;
    settings.model = model;
    const std::optional<GraphicList> filter = filteredGraphics();
    // Without a filter this set stays empty and is not consulted, because the test below checks
    // for the filter first.
    const auto admitted = filter ? identities(*filter) : std::unordered_set<const Graphic *>();
    const bool magnets = areMagnetsVisible();
    const std::vector<VTLayerPtr> layers = model->combinedLayers();
    // The list is walked from its end so that the first layer is painted last and lies on top.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const VTLayer &layer = **it;
        // A clone takes its graphics and opacity from its master layer. It shows only if both the
        // clone and the master are visible.
        const VTLayer *content = contentOfLayer(layer);
        if (!layer.isVisible() || !content || !content->isVisible())
            continue;
        const GraphicList graphics = graphicsOfLayer(layer);
        // The drawing is wrapped in a function so that a clone can run it inside the temporary
        // display model, while a plain layer runs it directly.
        const auto drawLayer = [&] {
            painter.save();
            // Opacity multiplies with what the painter already has, and the save and restore
            // around it keep one layer's value from reaching the next.
            painter.setOpacity(painter.opacity() * content->opacity());
            GraphicList matching;
            GraphicList faded;
            for (const GraphicPtr &graphic : graphics)
                (!filter || admitted.count(graphic.get()) ? matching : faded).push_back(graphic);
            // Faded graphics are painted before the matching ones of the same layer, so they
            // cannot cover a match even where they are stacked above it.
            if (!faded.empty())
                drawFaded(painter, faded, settings);
            drawGraphics(painter, matching, settings);
            if (magnets)
                for (auto graphic = matching.rbegin(); graphic != matching.rend(); ++graphic)
                    MagnetPainter::drawMagnets(painter, **graphic, pixelsPerPoint());
            painter.restore();
        };
        // A shared layer's graphics show as part of this canvas.
        if (layer.isClone())
            GraphicDisplay::withTemporaryDisplayModel(model, graphics, drawLayer);
        else
            drawLayer();
    }
}

void StencilPaletteView::drawSelection(QPainter &painter) const
{
    VTSelection *current = selection();
    if (!current)
        return;
    const VTDrawingViewProperties settings = drawingProperties();
    for (const GraphicPtr &graphic : current->orderedSelectedGraphics())
        GraphicsPainter::drawSelectionHighlight(painter, *graphic, settings);
}

void StencilPaletteView::drawFaded(QPainter &painter, const GraphicList &faded, const VTDrawingViewProperties &settings) const
{
    // The faded graphics go through a layer of their own so that overlapping ones fade as one
    // picture.
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels: a view of 100 by 50 at ratio 2 needs 200 by 100, or the
    // faded part would look coarse beside the rest.
    QImage layerImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layerImage.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
    layerImage.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn below.
        QPainter layerPainter(&layerImage);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setTransform(painter.transform());
        drawGraphics(layerPainter, faded, settings);
    }
    painter.save();
    // The graphics were drawn into the image with the painter's transform, so the image itself
    // goes in at the view's origin untransformed. Keeping the transform would apply it twice.
    painter.resetTransform();
    // This multiplies with the layer's opacity set in drawModel(): a layer at 0.5 shows its faded
    // graphics at 0.05.
    painter.setOpacity(painter.opacity() * 0.1);
    painter.drawImage(QPointF(0, 0), layerImage);
    painter.restore();
}

void StencilPaletteView::hyphenationDictionaryLoaded()
{
    // The arrival of a dictionary alters none of the values paintEvent() compares, so the old
    // picture would be kept without this.
    emptyDrawingCache();
    VTAbstractDrawingView::hyphenationDictionaryLoaded();
}

void StencilPaletteView::paintEvent(QPaintEvent *)
{
    // Collects everything the cached picture depends on besides the canvas content. Anything new
    // that affects drawModel() must be added here and to the comparison below, or be followed by
    // emptyDrawingCache().
    DrawingCache wanted;
    wanted.bounds = m_bounds;
    wanted.size = size();
    wanted.devicePixelRatio = devicePixelRatioF();
    if (const std::optional<GraphicList> filter = filteredGraphics()) {
        wanted.filter.emplace();
        // The addresses serve only for comparison and are not followed. The same graphics in a
        // different order count as another filter and cause a redraw.
        for (const GraphicPtr &graphic : *filter)
            wanted.filter->push_back(graphic.get());
    }
    wanted.target = targetGraphic();
    wanted.magnets = areMagnetsVisible();
    const double scale = pixelsPerPoint();
    const DrawingCache &cache = m_drawingCache;
    if (cache.isEmpty() || cache.bounds != wanted.bounds || cache.size != wanted.size
        || cache.devicePixelRatio != wanted.devicePixelRatio || cache.filter != wanted.filter
        || cache.target != wanted.target || cache.magnets != wanted.magnets) {
        wanted.picture = QPixmap((QSizeF(wanted.size) * wanted.devicePixelRatio).toSize());
        wanted.picture.setDevicePixelRatio(wanted.devicePixelRatio);
        wanted.picture.fill(Qt::transparent);
        QPainter picture(&wanted.picture);
        picture.setRenderHint(QPainter::Antialiasing);
        // Scaling first and translating second maps a point to its distance from the top left of
        // m_bounds times the scale, the same result as documentToView().
        picture.scale(scale, scale);
        picture.translate(-m_bounds.topLeft());
        drawModel(picture, graphModel(), viewToDocument(QRectF(rect())));
        // The painter must finish with the pixmap before the pixmap is moved into the cache.
        picture.end();
        m_drawingCache = std::move(wanted);
    }
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), m_drawingCache.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-m_bounds.topLeft());
    drawSelection(painter);
    // The locked, linked graphic under the pointer shows what a click on it does.
    if (const Graphic *target = targetGraphic(); target && host())
        host()->drawLinkTarget(painter, *target, 1.0 / scale);
    drawRubberBand(painter);
}

void StencilPaletteView::invalidateGraphicsNotification(const Notification &notification)
{
    // Emptied before the base reacts, so that a repaint it causes cannot show the old picture.
    emptyDrawingCache();
    PaletteView::invalidateGraphicsNotification(notification);
}

// Pointer ----------------------------------------------------------------------------------------

bool StencilPaletteView::styleBrushIsActive() const
{
    StencilPaletteHost *window = host();
    // True implies that there is a host, so the mouse handlers call host() without testing it
    // again.
    return window && window->currentToolType() == StencilPaletteHost::StyleBrushTool;
}

void StencilPaletteView::showLinkFailure(const Error &error)
{
    // A link that fails without giving any text ends silently, with no empty box.
    if (error.localizedDescription().isEmpty() && error.localizedFailureReason().isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), error.localizedDescription(), QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("stencilLinkMessage"));
    box->setInformativeText(error.localizedFailureReason());
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void StencilPaletteView::clearLinkTarget()
{
    if (targetGraphic()) {
        setTargetGraphic(nullptr);
        setTargetHighlightMode(0);
        update(); // its mark reaches beyond the graphic
    }
    // The flag limits this to a cursor set by pointerMoved(), so a cursor set elsewhere is not
    // undone.
    if (m_cursorSet) {
        unsetCursor();
        m_cursorSet = false;
    }
}

void StencilPaletteView::pointerMoved(const QPointF &viewPoint)
{
    if (visibleRegion().contains(viewPoint.toPoint())) {
        const QPointF point = viewToDocument(viewPoint);
        const double padding = hitPadding();
        const bool clickThrough = clickThroughUnfilled();
        // The first locked, linked graphic hit in list order wins. Unlocked graphics and those
        // without a link are passed over and do not get the pointing hand.
        for (const GraphicPtr &graphic : graphics()) {
            if (!graphic || !graphic->isLocked() || !graphic->link()
                || !isGraphicHitByPoint(*graphic, point, padding, clickThrough))
                continue;
            // Mouse moves arrive in quick succession, so the target and the cursor are touched
            // only when they change, which avoids a repaint for every move.
            if (targetGraphic() != graphic.get()) {
                setTargetHighlightMode(LinkTargetHighlightMode);
                setTargetGraphic(graphic.get());
                update(); // its mark reaches beyond the graphic
            }
            if (!m_cursorSet) {
                setCursor(Qt::PointingHandCursor);
                m_cursorSet = true;
            }
            return;
        }
    }
    // Reached when the point is outside the visible part or on no linked graphic, so leaving a
    // link resets its mark and cursor.
    clearLinkTarget();
}

void StencilPaletteView::leaveEvent(QEvent *event)
{
    PaletteView::leaveEvent(event);
    clearLinkTarget();
}

void StencilPaletteView::mouseMoveEvent(QMouseEvent *event)
{
    // The brush comes first: while it is active, moves neither mark links nor start drags.
    if (styleBrushIsActive()) {
        host()->toolMouseMovedWithEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        pointerMoved(event->position());
        return;
    }
    if (m_pressedGraphic) {
        if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        // The remembered press is emptied while the drag runs, so a move handled in the meantime
        // cannot start a second drag.
        const GraphicPtr pressed = std::move(m_pressedGraphic);
        m_pressedGraphic.reset();
        VTSelection *current = selection();
        // Dragging a selected graphic takes the whole selection along; dragging an unselected one
        // takes that graphic alone.
        const GraphicList dragged = current && current->graphicIsSelected(pressed.get())
            ? current->orderedSelectedGraphics()
            : GraphicList {pressed};
        dragGraphics(dragged, m_pressPosition, true);
        // Put back because finishPendingSelection() reads it: after the drag the dragged graphic
        // becomes selected, unless it already was.
        m_pressedGraphic = pressed;
        finishPendingSelection();
        return;
    }
    PaletteView::mouseMoveEvent(event);
}

void StencilPaletteView::finishPendingSelection()
{
    const GraphicPtr pressed = std::move(m_pressedGraphic);
    m_pressedGraphic.reset();
    VTSelection *current = selection();
    if (!pressed || !current)
        return;
    const GraphicList selected = current->selectedGraphics();
    // A graphic that is already selected leaves the selection alone. With three selected, pressing
    // and releasing one of them keeps all three, which also lets them be dragged together.
    if (std::find(selected.begin(), selected.end(), pressed) == selected.end())
        current->clearAndSelectGraphic(pressed);
}

void StencilPaletteView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PaletteView::mouseReleaseEvent(event);
        return;
    }
    // The base never saw the press behind a remembered graphic, so it is not given the release
    // either.
    if (m_pressedGraphic)
        finishPendingSelection();
    else
        PaletteView::mouseReleaseEvent(event);
    // The second click of a double-click is judged once its selection gesture has finished.
    if (const GraphicPtr clicked = std::move(m_doubleClickedGraphic)) {
        m_doubleClickedGraphic.reset();
        doubleClickCheck(clicked);
    }
}

GraphicPtr StencilPaletteView::handleClick(QMouseEvent *event)
{
    VTSelection *current = selection();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl is the command key here; the Meta key plays the part of a control-click.
    if (modifiers & Qt::MetaModifier)
        return nullptr;
    // With Shift or Ctrl the click goes to the base, and nothing is remembered for a drag by this
    // view.
    const bool extending = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    const QPointF point = viewToDocument(event->position());
    const GraphicPtr graphic = graphicUnderPoint(point);
    if (!graphic) {
        // A plain press on empty canvas clears the selection, while an extending one keeps it for
        // the rubber band to add to.
        if (!extending && current)
            current->clearSelection();
        PaletteView::mousePressEvent(event);
        return nullptr;
    }
    if (extending) {
        PaletteView::mousePressEvent(event);
        return graphic;
    }
    // A locked graphic is never stored in m_pressedGraphic, so this view starts no drag from it
    // and its link is followed on the press.
    if (graphic->isLocked()) {
        if (current)
            current->clearSelection();
        // Holding the link by shared pointer keeps it alive until the call returns, even if
        // following it changes the graphic.
        if (const std::shared_ptr<const Link> link = graphic->link()) {
            Error error;
            const bool followed = link->followLinkForGraphic(graphic.get(), nullptr, &error);
            clearLinkTarget();
            if (!followed)
                showLinkFailure(error);
        } else {
            PaletteView::mousePressEvent(event);
        }
        return graphic;
    }
    // Nothing is selected yet. Clearing the selection now would break up a group the user is about
    // to drag.
    m_pressedGraphic = graphic;
    m_pressPosition = event->position().toPoint();
    return graphic;
}

void StencilPaletteView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return; // no context menu in the stencil view
    if (event->button() != Qt::LeftButton) {
        PaletteView::mousePressEvent(event);
        return;
    }
    if (!parentWidget() || !parentWidget()->parentWidget())
        return;
    // The view must hold the focus for focusOutEvent() to clear its selection later.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (styleBrushIsActive()) {
        host()->toolMouseDownWithEvent(event);
        return;
    }
    handleClick(event);
}

void StencilPaletteView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !parentWidget() || !parentWidget()->parentWidget())
        return;
    if (styleBrushIsActive()) {
        host()->toolMouseDownWithEvent(event);
        return;
    }
    // The second press is treated like any other click, and the graphic it hit is kept until
    // mouseReleaseEvent() passes it to doubleClickCheck().
    m_doubleClickedGraphic = handleClick(event);
}

void StencilPaletteView::doubleClickCheck(const GraphicPtr &clicked)
{
    VTSelection *current = selection();
    // A double-click acts only with exactly one graphic selected. A locked graphic with a link
    // clears the selection in handleClick(), so it is not copied as well.
    if (!current || current->count() != 1)
        return;
    // With a delegate set, the host's copy does not take place.
    if (m_delegate) {
        m_delegate->doubleClickOnGraphic(*this);
        return;
    }
    if (StencilPaletteHost *window = host())
        window->copyStencilGraphic(clicked, false);
}

void StencilPaletteView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // no canvas menu: only the stencil's own, when there is one
    if (!m_contextMenuHandler)
        return;
    const GraphicPtr graphic = graphicUnderPoint(viewToDocument(QPointF(event->pos())));
    // The menu is about the graphic under the pointer, selected alone unless it is selected.
    if (VTSelection *current = selection(); graphic && current && !current->graphicIsSelected(graphic.get()))
        current->clearAndSelectGraphic(graphic);
    // On empty canvas the handler still runs, with a null graphic and the selection unchanged.
    m_contextMenuHandler(*this, graphic, event->globalPos());
}

void StencilPaletteView::setDropHandler(DropHandler handler)
{
    m_dropHandler = std::move(handler);
    // Qt sends drag and drop events only to widgets that accept drops, so a handler without a drop
    // function turns them off.
    setAcceptDrops(bool(m_dropHandler.drop));
}

void StencilPaletteView::dragEnterEvent(QDragEnterEvent *event)
{
    // Asked once per drag: the answer holds while it moves over the view.
    m_dropAccepted = m_dropHandler.accepts && event->mimeData() && m_dropHandler.accepts(*event->mimeData());
    if (m_dropAccepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StencilPaletteView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropAccepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StencilPaletteView::dropEvent(QDropEvent *event)
{
    // The drop function has the last word: it may refuse data that was accepted when the drag
    // entered, and the event is then ignored.
    if (m_dropHandler.drop && event->mimeData() && m_dropHandler.drop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void StencilPaletteView::focusOutEvent(QFocusEvent *event)
{
    PaletteView::focusOutEvent(event);
    // Switching windows keeps the selection; giving focus to another view clears it.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (VTSelection *current = selection())
        current->clearSelection();
}

void StencilPaletteView::modelChanged(const Notification &notification)
{
    // The cache is emptied here because updateSize() returns early when the content changed but
    // its rectangle did not.
    emptyDrawingCache();
    PaletteView::modelChanged(notification);
    updateSize(); // the content may have grown or shrunk
}

void StencilPaletteView::layerInModelChanged(const Notification &notification)
{
    emptyDrawingCache();
    PaletteView::layerInModelChanged(notification);
}

void StencilPaletteView::modelDidAddClone(const Notification &notification)
{
    emptyDrawingCache();
    PaletteView::modelDidAddClone(notification);
}

void StencilPaletteView::resizeEvent(QResizeEvent *event)
{
    PaletteView::resizeEvent(event);
    // A new width changes the scale or the centring, so m_bounds must follow each resize.
    updateSize();
}

// Actions ----------------------------------------------------------------------------------------

void StencilPaletteView::copyStencil()
{
    StencilPaletteHost *window = host();
    VTModel *model = graphModel();
    GraphDocument *document = model && model->portfolio() ? model->portfolio()->document() : nullptr;
    // Does nothing for a document without a file, since there would be nothing to copy. The stored
    // value is used as a local path and turned into a URL here.
    if (window && document && !document->fileURL().isEmpty())
        window->copyAndEditPalette(QUrl::fromLocalFile(document->fileURL()));
}

void StencilPaletteView::newStencil()
{
    if (StencilPaletteHost *window = host())
        window->newPalette();
}

QTreeView *StencilPaletteView::myOutlineView() const
{
    // A widget placed in a tree sits under the tree's viewport, so looking at the direct parent
    // alone would not find the tree.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *tree = qobject_cast<QTreeView *>(ancestor))
            return tree;
    return nullptr;
}
