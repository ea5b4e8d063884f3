/*
 * Shows style chits in a grid and lets the user select them, drag them out as style data or
 * double-click them to bring up inspectors. The selection lives in the chits' own state flags, not
 * in a separate list. A plain press only notes where it happened; the next move or release decides
 * whether it becomes a drag or a selection. For a drag, the chits write their styles into one
 * property list, the tool delegate turns it into bytes, and those travel as mime data with a
 * picture of the chits. renewRows has to fill the grid before any of this has something to work
 * on.
 */
#include "VTStyleMatrix.h"

#include "VTStyleToolDelegate.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <cmath>

const QString VTStyleMatrix::GraphicStyleType = QStringLiteral("application/x-vantatavlo-graphic-style");

namespace {

// One presenter serves all matrices. It starts out empty, so showPreferredInspectors has to test
// it before calling.
VTStyleMatrix::InspectorPresenter &inspectorPresenter()
{
    static VTStyleMatrix::InspectorPresenter presenter;
    return presenter;
}

// Inspectors by the kinds that bring them up, in the order they are checked.
struct InspectorKinds
{
    // One matching bit is enough to bring up the inspector.
    qint64 bits;
    const char *identifier;
};
constexpr InspectorKinds inspectorKinds[] = {
    {64 | 128, "com.vantaworks.VantaTavlo.LineInspector"},
    {32, "com.vantaworks.VantaTavlo.ShapeInspector"},
    {1, "com.vantaworks.VantaTavlo.FillInspector"},
    {4, "com.vantaworks.VantaTavlo.ShadowInspector"},
    {16, "com.vantaworks.VantaTavlo.ImageInspector"},
    {256, "com.vantaworks.VantaTavlo.TextPositionInspector"},
    {8, "com.vantaworks.VantaTavlo.TypeFontInspector"},
};

// On Linux the Command key of other systems is Ctrl.
constexpr Qt::KeyboardModifier toggleModifier = Qt::ControlModifier;

} // namespace

VTStyleToolDelegate::~VTStyleToolDelegate() = default;
VTStyleWidgetDataSource::~VTStyleWidgetDataSource() = default;

VTStyleMatrix::VTStyleMatrix(QWidget *parent)
    : QWidget(parent)
{
    // Clicks on chits never take the keyboard focus from the canvas.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
}

VTStyleMatrix::~VTStyleMatrix() = default;

// Moves no chits; the flag decides how drags and Shift ranges are read.
void VTStyleMatrix::setIsHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
}

void VTStyleMatrix::renewRows(int rows, int columns)
{
    // The tool tips hold bare pointers to the chits, so they go before the chits are destroyed.
    // Pointers handed out earlier by cellAtRow are invalid after this call.
    m_toolTips.clear();
    m_cells.clear();
    m_cells.resize(size_t(std::max(0, rows)));
    for (auto &row : m_cells) {
        row.reserve(size_t(std::max(0, columns)));
        for (int column = 0; column < columns; ++column)
            row.push_back(std::make_unique<VTStyleCell>());
    }
    updateGeometry();
    update();
}

// The matrix keeps ownership. Positions outside the grid give null, which the mouse and drag code
// relies on instead of checking ranges itself.
VTStyleCell *VTStyleMatrix::cellAtRow(int row, int column) const
{
    if (row < 0 || row >= numberOfRows() || column < 0 || column >= numberOfColumns())
        return nullptr;
    return m_cells[size_t(row)][size_t(column)].get();
}

void VTStyleMatrix::putCell(std::unique_ptr<VTStyleCell> cell, int row, int column)
{
    if (!cellAtRow(row, column) || !cell)
        return;
    VTStyleCell *old = m_cells[size_t(row)][size_t(column)].get();
    // Must happen before the assignment below destroys the old chit. The new chit has no tool tip
    // until addToolTipRect is called for it.
    std::erase_if(m_toolTips, [&](const auto &tip) { return tip.second == old; });
    m_cells[size_t(row)][size_t(column)] = std::move(cell);
    update(cellFrameAtRow(row, column));
}

void VTStyleMatrix::setCellSize(const QSize &size)
{
    m_cellSize = size;
    updateGeometry();
    update();
}

// Chits lie edge to edge: with a size of 40 by 30, row 2, column 1 starts at (40, 60).
QRect VTStyleMatrix::cellFrameAtRow(int row, int column) const
{
    return QRect(QPoint(column * m_cellSize.width(), row * m_cellSize.height()), m_cellSize);
}

// Rounds down rather than towards zero, so with 40-wide chits x = -5 gives column -1, not 0. The
// result may lie outside the grid, and the cell size must not be zero.
QPoint VTStyleMatrix::cellPositionAtPoint(const QPointF &point) const
{
    // x: column, y: row.
    return QPoint(int(std::floor(point.x() / m_cellSize.width())), int(std::floor(point.y() / m_cellSize.height())));
}

// Collected row by row from the top left, which makes selectedCell() the topmost selected chit,
// and the leftmost within its row.
std::vector<VTStyleCell *> VTStyleMatrix::selectedCells() const
{
    std::vector<VTStyleCell *> selected;
    for (const auto &row : m_cells)
        for (const auto &cell : row)
            if (cell->state())
                selected.push_back(cell.get());
    return selected;
}

VTStyleCell *VTStyleMatrix::selectedCell() const
{
    const auto selected = selectedCells();
    return selected.empty() ? nullptr : selected.front();
}

void VTStyleMatrix::deselectAllCells()
{
    for (const auto &row : m_cells)
        for (const auto &cell : row)
            cell->setState(false);
    update();
}

// Stores the bare pointer, so `cell` should be a chit of this matrix; renewRows and putCell drop
// the entry when that chit goes.
void VTStyleMatrix::addToolTipRect(const QRect &rect, VTStyleCell *cell)
{
    m_toolTips.emplace_back(rect, cell);
}

void VTStyleMatrix::removeAllToolTips()
{
    m_toolTips.clear();
}

std::optional<QString> VTStyleMatrix::toolTipAtPoint(const QPoint &point) const
{
    // The first rectangle that holds the point decides, even when its chit has no text to show.
    for (const auto &[rect, cell] : m_toolTips) {
        if (rect.contains(point))
            return cell->toolTipString();
    }
    return std::nullopt;
}

std::optional<VTStyleMatrix::StyleDrag> VTStyleMatrix::styleDragForCellAtRow(int row, int column, const QPointF &offset) const
{
    VTStyleCell *dragged = cellAtRow(row, column);
    if (!dragged || !m_styleToolDelegate)
        return std::nullopt;
    const std::vector<VTStyleCell *> selected = selectedCells();
    // An unselected chit drags alone; a selected one takes the whole selection along.
    const bool draggingSelection = dragged->state();
    PlistDictionary style;
    // The selected chits write into the same dictionary, where their kinds add up: chits 1 and 4
    // make a style of 5.
    if (draggingSelection) {
        for (VTStyleCell *cell : selected)
            cell->addPropertyListRepresentation(style);
    } else {
        dragged->addPropertyListRepresentation(style);
    }
    std::optional<QByteArray> data = m_styleToolDelegate->dataForStyle(style);
    // No data from the delegate means no drag.
    if (!data || data->isEmpty())
        return std::nullopt;

    StyleDrag drag;
    drag.data = *data;
    const qreal ratio = devicePixelRatioF();
    if (draggingSelection && selected.size() > 1) {
        // The picture covers the whole matrix so the chits keep their places, with gaps where
        // others are not selected. A matrix of 120 by 40 at ratio 2 needs 240 by 80 pixels, yet is
        // painted in widget coordinates.
        drag.image = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drag.image.setDevicePixelRatio(ratio);
        drag.image.fill(Qt::transparent);
        QPainter painter(&drag.image);
        for (int r = 0; r < numberOfRows(); ++r) {
            for (int c = 0; c < numberOfColumns(); ++c) {
                VTStyleCell *cell = cellAtRow(r, c);
                if (!cell->state())
                    continue;
                // Both flags are switched off while painting to keep the selection backdrop out of
                // the picture, then put back. The state was on, or the chit would have been
                // skipped above.
                const bool highlighted = cell->isHighlighted();
                cell->setState(false);
                cell->setHighlighted(false);
                cell->draw(painter, cellFrameAtRow(r, c));
                cell->setState(true);
                cell->setHighlighted(highlighted);
            }
        }
        drag.origin = QPointF(0, 0) + offset;
    } else {
        const QRect frame = cellFrameAtRow(row, column);
        drag.image = QImage((QSizeF(frame.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drag.image.setDevicePixelRatio(ratio);
        drag.image.fill(Qt::transparent);
        QPainter painter(&drag.image);
        const bool state = dragged->state();
        dragged->setState(false);
        dragged->draw(painter, QRectF(QPointF(0, 0), QSizeF(frame.size())));
        dragged->setState(state);
        // The origin is where the picture's top left lies in the widget; startDrag subtracts it
        // from the press point to find the hot spot.
        drag.origin = QPointF(frame.topLeft()) + offset;
    }
    return drag;
}

void VTStyleMatrix::dragCellAtRow(int row, int column, const QPointF &pressPoint, const QPointF &offset)
{
    if (std::optional<StyleDrag> drag = styleDragForCellAtRow(row, column, offset))
        startDrag(*drag, pressPoint);
}

void VTStyleMatrix::startDrag(const StyleDrag &drag, const QPointF &pressPoint)
{
    auto *mime = new QMimeData;
    mime->setData(GraphicStyleType, drag.data);
    // The QDrag takes ownership of the mime data, and Qt deletes the drag object itself.
    auto *qdrag = new QDrag(this);
    qdrag->setMimeData(mime);
    qdrag->setPixmap(QPixmap::fromImage(drag.image));
    // A press at (95, 20) on a chit starting at (80, 0) gives the hot spot (15, 20), so the
    // picture stays under the mouse where it was grabbed.
    qdrag->setHotSpot((pressPoint - drag.origin).toPoint());
    // Does not return until the drag has ended.
    qdrag->exec(Qt::CopyAction, Qt::CopyAction);
}

QStringList VTStyleMatrix::preferredInspectorIdentifiers(qint64 cellStyle)
{
    QStringList identifiers;
    for (const InspectorKinds &kinds : inspectorKinds) {
        // The table's order carries over: 65 lists the line inspector before the fill inspector. A
        // style of 192 lists the line inspector once, as both bits share an entry.
        if (cellStyle & kinds.bits)
            identifiers.append(QString::fromLatin1(kinds.identifier));
    }
    return identifiers;
}

void VTStyleMatrix::showPreferredInspectors(const VTStyleCell &cell)
{
    const QStringList identifiers = preferredInspectorIdentifiers(cell.cellStyle());
    if (inspectorPresenter())
        inspectorPresenter()(QSet<QString>(identifiers.begin(), identifiers.end()));
}

void VTStyleMatrix::setInspectorPresenter(InspectorPresenter presenter)
{
    inspectorPresenter() = std::move(presenter);
}

QSize VTStyleMatrix::sizeHint() const
{
    return QSize(numberOfColumns() * m_cellSize.width(), numberOfRows() * m_cellSize.height());
}

void VTStyleMatrix::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int row = 0; row < numberOfRows(); ++row)
        for (int column = 0; column < numberOfColumns(); ++column)
            cellAtRow(row, column)->draw(painter, cellFrameAtRow(row, column));
}

// Gives the nearest chit for points outside the grid, so a selection can be pulled past the edge.
// The inner max keeps the bounds in order when the grid is empty.
QPoint VTStyleMatrix::clampedCell(const QPointF &point) const
{
    const QPoint position = cellPositionAtPoint(point);
    return QPoint(qBound(0, position.x(), std::max(0, numberOfColumns() - 1)),
                  qBound(0, position.y(), std::max(0, numberOfRows() - 1)));
}

void VTStyleMatrix::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || numberOfRows() == 0 || numberOfColumns() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_downPoint = event->position();
    m_downCell = cellPositionAtPoint(m_downPoint);
    m_shift = event->modifiers() & Qt::ShiftModifier;
    m_selectedAtClick.clear();
    // Taken before this press changes the selection, because trackSelectionTo clears the chits and
    // restores these on a Shift click. The row-by-row order makes the topmost one the anchor of
    // the range.
    for (int row = 0; row < numberOfRows(); ++row)
        for (int column = 0; column < numberOfColumns(); ++column)
            if (cellAtRow(row, column)->state())
                m_selectedAtClick.emplace_back(column, row);

    if (event->modifiers() & toggleModifier) {
        if (VTStyleCell *cell = cellAtRow(m_downCell.y(), m_downCell.x()))
            cell->setState(!cell->state());
        // The toggle is complete here; being idle makes the following move and release leave it
        // alone.
        m_tracking = Tracking::Idle;
        update();
    } else if (m_shift) {
        // A Shift press selects at once and so does not start a chit drag.
        beginSelectionTracking();
        trackSelectionTo(m_downPoint);
    } else {
        // Wait for the next event: a drag drags the chit, a release selects it.
        m_tracking = Tracking::Pending;
    }
}

void VTStyleMatrix::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF point = event->position();
    if (m_tracking == Tracking::Pending) {
        const QPointF delta = point - m_downPoint;
        // Small movements of the hand stay pending, so the release still counts as a click.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the drag starts, since its release may not arrive here; later moves would
        // otherwise start another drag.
        m_tracking = Tracking::Idle;
        // In a horizontal matrix a move in any direction drags the pressed column's chit. In a
        // vertical one a move of (12, 3) drags the row's chit, while (3, 12) sweeps out a
        // selection.
        if (m_horizontal) {
            dragCellAtRow(0, m_downCell.x(), m_downPoint, QPointF());
            return;
        }
        if (std::abs(delta.x()) > std::abs(delta.y())) {
            dragCellAtRow(m_downCell.y(), 0, m_downPoint, QPointF());
            return;
        }
        beginSelectionTracking();
        // Starts the selection at the pressed chit; the code below then extends it to the present
        // point.
        trackSelectionTo(m_downPoint);
    }
    if (m_tracking == Tracking::Selecting)
        trackSelectionTo(point);
}

void VTStyleMatrix::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release without a real move is a plain click, so the selection begins and ends in one go.
    if (m_tracking == Tracking::Pending) {
        beginSelectionTracking();
        trackSelectionTo(m_downPoint);
    }
    if (m_tracking == Tracking::Selecting) {
        trackSelectionTo(event->position());
        endSelectionTracking();
    }
    m_tracking = Tracking::Idle;
}

void VTStyleMatrix::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The first click of the pair has already made its selection; being idle, the second release
    // changes nothing.
    m_tracking = Tracking::Idle;
    const QPoint position = cellPositionAtPoint(event->position());
    if (VTStyleCell *cell = cellAtRow(position.y(), position.x()))
        showPreferredInspectors(*cell);
}

bool VTStyleMatrix::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (std::optional<QString> tip = toolTipAtPoint(help->pos()))
            QToolTip::showText(help->globalPos(), *tip, this);
        else
            QToolTip::hideText();
        // Handled even without a tip, so the event does not travel on to the parent widget.
        return true;
    }
    return QWidget::event(event);
}

void VTStyleMatrix::beginSelectionTracking()
{
    m_tracking = Tracking::Selecting;
    // With Shift held the earlier selection is kept as the base of the range.
    if (!m_shift)
        deselectAllCells();
}

void VTStyleMatrix::trackSelectionTo(const QPointF &point)
{
    const QPoint current = clampedCell(point);
    // The selection is rebuilt on each move, so moving back towards the start lets chits go again.
    deselectAllCells();
    auto select = [&](int row, int column) {
        if (VTStyleCell *cell = cellAtRow(row, column))
            cell->setState(true);
    };
    // Shift with nothing selected at the click has no anchor and falls back to the plain
    // rectangle.
    if (m_shift && !m_selectedAtClick.empty()) {
        for (const QPoint &position : m_selectedAtClick)
            select(position.y(), position.x());
        // From the first chit selected at the click to the one under the mouse.
        const QPoint anchor = m_selectedAtClick.front();
        // The range runs along the matrix's direction only. In a vertical one, an anchor in row 1
        // and the mouse in row 3 select rows 1 to 3 of the anchor's column.
        if (m_horizontal) {
            for (int column = std::min(anchor.x(), current.x()); column <= std::max(anchor.x(), current.x()); ++column)
                select(anchor.y(), column);
        } else {
            for (int row = std::min(anchor.y(), current.y()); row <= std::max(anchor.y(), current.y()); ++row)
                select(row, anchor.x());
        }
    } else {
        // Selects the rectangle between the pressed chit and the present one, whichever way the
        // mouse went: from row 3 up to row 1 gives rows 1 to 3.
        const QPoint down = clampedCell(m_downPoint);
        for (int row = std::min(down.y(), current.y()); row <= std::max(down.y(), current.y()); ++row)
            for (int column = std::min(down.x(), current.x()); column <= std::max(down.x(), current.x()); ++column)
                select(row, column);
    }
    update();
}

void VTStyleMatrix::endSelectionTracking()
{
    // The all-styles matrix holds one chit, which never stays selected.
    if (numberOfRows() * numberOfColumns() == 1)
        deselectAllCells();
    update();
}
