/*
 * Draws the graphics of one stencil canvas as cells and turns clicks, hovering, drags and drops on
 * them into calls on the palette's host. The view keeps a copy of the visible graphics in display
 * order, which may be the reverse of canvas order; observers refill it and lay out again, and a
 * subclass supplies the cell rectangles used for hit tests, painting and popovers. The selection
 * is not held here: painting asks the host, and a change of selection only repaints. Drops are
 * turned back into canvas positions before they reach the host.
 */
#include "StencilCollectionView.h"

#include "StencilCollectionHost.h"
#include "StencilGraphicPopovers.h"
#include "StencilThumbnails.h"
#include "StencilViewMenus.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>

StencilCollectionHost::~StencilCollectionHost() = default;

StencilCollectionView::StencilCollectionView(GraphicCollectionViewModel &collection, StencilCollectionHost &host,
                                             QWidget *parent)
    : QWidget(parent), m_collection(collection), m_host(host),
      m_reversed(VFPreference::preferenceForKey(ReversedOrderKey, true))
{
    // Without tracking, move events come only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Focus is taken by the click rules, not by every click.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_notesTimer.setSingleShot(true);
    m_notesTimer.setInterval(NotesDelayMs);
    connect(&m_notesTimer, &QTimer::timeout, this, &StencilCollectionView::showNotes);
    m_graphicsToken = m_collection.visibleGraphics.observe([this](const GraphicList &) { reload(); });
    // update() only schedules a repaint, so nothing is drawn from inside the notification; the
    // list and the layout stay as they are.
    m_willChangeToken = m_collection.observeWillChange([this] { update(); });
    m_reversedToken = VFPreference::addObserverForPreference(m_reversed, [this](VFPreference *) { reload(); });
    m_selectionToken = m_host.observeSelection([this] { update(); });
    m_imageSizeToken = PaletteConstants::shared().stencilImageSizeFromPreferences.observe([this](const auto &) {
        // The cached previews were made for the former size, so they go before the cells are laid
        // out and redrawn.
        m_collection.previewCache().removeAllObjects();
        relayout();
    });
    // The subclass lays the cells out once it is made.
    readGraphics();
}

StencilCollectionView::~StencilCollectionView()
{
    delete m_notes.data();
    delete m_info.data();
}

void StencilCollectionView::readGraphics()
{
    // A copy, so reversing it leaves the view model's list in canvas order: A, B, C there shows as
    // C, B, A here.
    m_displayed = m_collection.visibleGraphics.get();
    if (m_reversed->boolValue())
        std::reverse(m_displayed.begin(), m_displayed.end());
}

void StencilCollectionView::reload()
{
    readGraphics();
    // A hovered graphic that has left the list would keep its notes up with no cell to belong to.
    if (m_hovered && std::find(m_displayed.begin(), m_displayed.end(), m_hovered) == m_displayed.end())
        hover(nullptr);
    relayout();
}

void StencilCollectionView::relayout()
{
    // -1 matches no real width, so a view still without a width gets its cells from the first
    // resize event.
    m_laidOutWidth = -1;
    if (width() > 0) {
        m_height = layoutCells(width());
        m_laidOutWidth = width();
    }
    // A palette too short for the cells scrolls rather than squeezing them.
    setMinimumHeight(m_height);
    updateGeometry();
    update();
}

void StencilCollectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() != m_laidOutWidth) {
        // The layout around is asked again only when the height differs, so widening that leaves
        // the rows as they were causes no further pass.
        const int height = m_height;
        m_height = layoutCells(width());
        m_laidOutWidth = width();
        if (height != m_height) {
            setMinimumHeight(m_height);
            updateGeometry();
        }
    }
}

int StencilCollectionView::heightForWidth(int width) const
{
    if (width == m_laidOutWidth)
        return m_height;
    // Measured for the width asked, then laid out again for the width the view has.
    auto *self = const_cast<StencilCollectionView *>(this);
    // Only the asked height is returned; m_height and m_laidOutWidth stay. Laid out at 300 and
    // asked about 200, the cells are placed for 200, measured, and placed for 300 again.
    const int height = self->layoutCells(width);
    if (m_laidOutWidth > 0)
        self->layoutCells(m_laidOutWidth);
    return height;
}

QSize StencilCollectionView::sizeHint() const
{
    return {int(PaletteConstants::shared().stencilImageSize().width() * 3), std::max(m_height, 70)};
}

QSize StencilCollectionView::minimumSizeHint() const
{
    return {int(PaletteConstants::GraphicCollectionGridRowViewItemSize), 0};
}

GraphicPtr StencilCollectionView::graphicAt(const QPoint &point) const
{
    for (int index = 0; index < int(m_displayed.size()); ++index)
        if (cellRect(index).contains(point))
            return m_displayed[std::size_t(index)];
    return nullptr;
}

QRect StencilCollectionView::emptyDropRect() const
{
    if (!m_displayed.empty())
        return {};
    const int side = int(PaletteConstants::GraphicCollectionGridRowViewItemSize);
    return {(width() - side) / 2, 0, side, side};
}

int StencilCollectionView::canvasIndexOf(const Graphic *graphic) const
{
    const GraphicList &graphics = m_collection.visibleGraphics.get();
    const auto found = std::find_if(graphics.begin(), graphics.end(), [&](const GraphicPtr &g) { return g.get() == graphic; });
    return found == graphics.end() ? -1 : int(found - graphics.begin());
}

std::optional<int> StencilCollectionView::dropIndexAt(const QPoint &point) const
{
    if (m_displayed.empty())
        return emptyDropRect().contains(point) ? std::optional<int>(0) : std::nullopt;
    // The strip gives a display index, the result a canvas one. With A, B, C shown reversed, the
    // strip of C is display index 0, C is at 2 in the canvas, and the drop goes in at 3, the end.
    // A graphic not found gives -1 + 1 = 0, the start.
    for (int index = 0; index < int(m_displayed.size()); ++index)
        if (dropStripRect(index).contains(point))
            return std::max(canvasIndexOf(m_displayed[std::size_t(index)].get()), -1) + 1;
    return std::nullopt;
}

QColor StencilCollectionView::selectionColor() const
{
    return hasFocus() ? PaletteColors::selectedContentBackground(palette())
                      : PaletteColors::unemphasizedSelectedContentBackground(palette());
}

QImage StencilCollectionView::thumbnail(const GraphicPtr &graphic) const
{
    return StencilThumbnails::stencilImage(m_collection.themedGraphic(graphic), m_collection.previewCache(),
                                           PaletteConstants::shared().stencilImageSize(), devicePixelRatioF());
}

void StencilCollectionView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_displayed.empty()) {
        // The dashed square that takes graphics into an empty canvas.
        QPainterPath square;
        // The pen is 2 wide and straddles its path, so an inset of 1 keeps the stroke inside the
        // square.
        square.addRoundedRect(QRectF(emptyDropRect()).adjusted(1, 1, -1, -1), 6, 6);
        QPen pen(PaletteColors::controlAccent(palette()), 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths: 1 and 1 at width 2 make 2 drawn, 2 left out.
        pen.setDashPattern({1, 1});
        painter.strokePath(square, pen);
        return;
    }
    for (int index = 0; index < int(m_displayed.size()); ++index) {
        const QRect rect = cellRect(index);
        if (!rect.intersects(event->rect()))
            continue;
        paintCell(painter, index, rect, m_host.isSelected(*m_displayed[std::size_t(index)]));
    }
    if (m_dropMark)
        paintDropMark(painter, *m_dropMark);
}

// Clicks ------------------------------------------------------------------------------------------

void StencilCollectionView::mousePressEvent(QMouseEvent *event)
{
    hideNotes();
    // Only remembered here; a left click acts on release, once it is clear that no drag began.
    m_pressed = graphicAt(event->position().toPoint());
    m_pressPosition = event->position().toPoint();
    m_doubleClicked = false;
    if (event->button() == Qt::RightButton && m_pressed)
        m_host.select(m_pressed);
    event->accept();
}

void StencilCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_pressed) {
        if ((position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, as exec() runs its own event loop: later moves start
            // no second drag and a release is no click.
            const GraphicPtr dragged = std::exchange(m_pressed, nullptr);
            startDrag(dragged);
        }
        return;
    }
    if (!event->buttons())
        hover(graphicAt(position));
}

void StencilCollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    const GraphicPtr pressed = std::exchange(m_pressed, nullptr);
    if (event->button() != Qt::LeftButton || !pressed || m_doubleClicked)
        return;
    if (graphicAt(event->position().toPoint()) == pressed)
        click(pressed);
}

void StencilCollectionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const GraphicPtr graphic = graphicAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !graphic)
        return;
    // The release that ends a double click must not toggle the selection; the next press clears
    // the flag.
    m_doubleClicked = true;
    // The first click of the pair has already toggled the selection, perhaps to empty, so the
    // graphic is selected outright.
    m_host.select(graphic);
    m_host.insertCopy(graphic, graphic->isReference());
}

void StencilCollectionView::click(const GraphicPtr &graphic)
{
    if (!hasFocus() && m_host.isSelected(*graphic)) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    m_host.toggleSelection(graphic);
}

void StencilCollectionView::contextMenuEvent(QContextMenuEvent *event)
{
    VTModel *canvas = m_collection.model().get();
    const GraphicPtr graphic = canvas ? graphicAt(event->pos()) : nullptr;
    // Ignored events go on to the parent widget. Without a canvas that holds everywhere; with one,
    // only for a point on no graphic that is outside the empty drop square or when the host has no
    // menu for the empty canvas.
    if (!canvas || (!graphic && (!emptyDropRect().contains(event->pos()) || !m_host.hasEmptyCanvasMenu(*canvas)))) {
        // Between the objects: the menu of the section around.
        event->ignore();
        return;
    }
    if (graphic)
        m_host.select(graphic);
    StencilCollectionHost &host = m_host;
    StencilViewMenus::execMenu(*this, event->globalPos(), [&](QMenu &menu) { host.fillObjectMenu(menu, *canvas, graphic); });
}

void StencilCollectionView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void StencilCollectionView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Drags out ---------------------------------------------------------------------------------------

void StencilCollectionView::startDrag(const GraphicPtr &graphic)
{
    hideNotes();
    m_host.select(graphic);
    // The drag takes ownership of the MIME data, and Qt deletes the drag object itself once it is
    // over.
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(graphic));
    const QImage image = thumbnail(graphic);
    if (!image.isNull())
        drag->setPixmap(QPixmap::fromImage(image));
    // Blocks until the drag ends. Copy is the only action offered, so a target cannot ask for the
    // graphic to be moved out of the stencil.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

QMimeData *StencilCollectionView::dragData(const GraphicPtr &graphic)
{
    return SidebarDragPayload::graphicsItemProvider({graphic}, graphic->isReference(), true);
}

// Hover -------------------------------------------------------------------------------------------

void StencilCollectionView::hover(const GraphicPtr &graphic)
{
    // Moves within one cell end here, so the delay counts from entering the cell and is not
    // restarted by each small movement.
    if (graphic == m_hovered)
        return;
    m_hovered = graphic;
    hideNotes();
    if (graphic && showsNotesOnHover())
        m_notesTimer.start();
}

void StencilCollectionView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hover(nullptr);
}

void StencilCollectionView::showNotes()
{
    if (!m_hovered)
        return;
    const auto found = std::find(m_displayed.begin(), m_displayed.end(), m_hovered);
    if (found == m_displayed.end())
        return;
    delete m_notes.data();
    m_notes = new StencilPopoverWindow(new GraphicNotesView(*m_hovered), this);
    m_notes->showAt(cellRect(int(found - m_displayed.begin())));
}

void StencilCollectionView::hideNotes()
{
    m_notesTimer.stop();
    delete m_notes.data();
}

void StencilCollectionView::showGraphicPopover(const GraphicPtr &graphic)
{
    // Goes first in every case, so null or a graphic not shown here just closes the popover.
    delete m_info.data();
    const auto found = graphic ? std::find(m_displayed.begin(), m_displayed.end(), graphic) : m_displayed.end();
    if (found == m_displayed.end())
        return;
    m_info = new StencilPopoverWindow(new StencilGraphicPopover(*graphic), this);
    // A click anywhere else dismisses it, as a popover goes.
    m_info->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Closing frees the popover, and graphicPopover() then returns null through the QPointer.
    m_info->setAttribute(Qt::WA_DeleteOnClose);
    m_info->showAt(cellRect(int(found - m_displayed.begin())));
}

// Drops -------------------------------------------------------------------------------------------

bool StencilCollectionView::acceptsDrag(const QMimeData *data) const
{
    return data && data->hasFormat(PasteboardTypes::GraphicUTType) && m_host.isWritable();
}

void StencilCollectionView::setDropMark(std::optional<int> mark)
{
    if (mark == m_dropMark)
        return;
    m_dropMark = mark;
    update();
}

void StencilCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void StencilCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (!acceptsDrag(event->mimeData()) || !dropIndexAt(point)) {
        setDropMark(std::nullopt);
        event->ignore();
        return;
    }
    // The mark is a display index, unlike the canvas index of dropIndexAt(). An empty canvas has
    // no strips, so it takes the drop without a mark.
    std::optional<int> mark;
    for (int index = 0; index < int(m_displayed.size()) && !mark; ++index)
        if (dropStripRect(index).contains(point))
            mark = index;
    setDropMark(mark);
    // Set to copy whatever the source proposed, hence accept() and not acceptProposedAction().
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void StencilCollectionView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropMark(std::nullopt);
}

void StencilCollectionView::dropEvent(QDropEvent *event)
{
    const std::optional<int> index = dropIndexAt(event->position().toPoint());
    VTModel *canvas = m_collection.model().get();
    // A drop is not followed by a leave event, so the mark is cleared here, whether or not the
    // drop is taken.
    setDropMark(std::nullopt);
    if (!index || !canvas || !acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (m_host.dropGraphics(*event->mimeData(), *canvas, *index, this)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
