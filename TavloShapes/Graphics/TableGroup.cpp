/*
 * Treats a group's flat member list as a table, with the cell at row r and column c stored at
 * index r * columns + c. Row and column sizes are not stored but measured from the cells' bounds
 * each time, so code that moves cells has to measure first. Edits that change the cells or their
 * order build a complete new list and pass it to setCells(), which replaces the list and the
 * counts together and registers the undo. Resizing a row or column only changes the cells' bounds.
 */
#include "TableGroup.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

namespace {

bool validShape(qsizetype count, int rows, int columns)
{
    // The product is taken in 64 bits, since 50000 x 50000 would overflow an int before the limit
    // could reject it.
    return rows >= 1 && columns >= 1 && qint64(rows) * columns <= TableGroup::MaximumCells &&
           qint64(rows) * columns == count;
}

QRectF unionOf(const GraphicList &graphics)
{
    QRectF united;
    for (const GraphicPtr &g : graphics)
        united = united.isNull() ? g->geometricBounds() : united.united(g->geometricBounds());
    return united;
}

/// The distance from one row (or column) to the next, so a copy lands one step further;
/// the extent of the only row when there is no other.
template<typename Start>
double pitch(int index, int count, Start start, double extent)
{
    // With rows starting at 0, 30 and 70, row 0 gives 30 and row 2, having no next row, gives 40
    // from the one before.
    if (index + 1 < count)
        return start(index + 1) - start(index);
    if (index > 0)
        return start(index) - start(index - 1);
    return extent;
}

// The row must lie inside the table: graphicAtRow() returns null outside it, and unionOf()
// dereferences what it gets.
GraphicList rowGraphics(const TableGroup &table, int row)
{
    GraphicList result;
    for (int c = 0; c < table.numberOfColumns(); ++c)
        result.push_back(table.graphicAtRow(row, c));
    return result;
}

GraphicList columnGraphics(const TableGroup &table, int column)
{
    GraphicList result;
    for (int r = 0; r < table.numberOfRows(); ++r)
        result.push_back(table.graphicAtRow(r, column));
    return result;
}

} // namespace

std::shared_ptr<TableGroup> TableGroup::tableWithGraphics(const GraphicList &graphics, int rows, int columns)
{
    if (!validShape(qsizetype(graphics.size()), rows, columns))
        return nullptr;
    // Null cells are refused because measuring, moving and copying dereference every cell.
    if (std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return !g; }))
        return nullptr;
    std::shared_ptr<TableGroup> table(new TableGroup);
    table->setCellsRaw(graphics, rows, columns);
    return table;
}

GraphicPtr TableGroup::copy() const
{
    return GraphicPtr(new TableGroup(*this));
}

// Checks nothing, so the count must already equal rows x columns; graphicAtRow() relies on that
// when it computes an index.
void TableGroup::setCellsRaw(const GraphicList &cells, int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    setGraphicsRaw(cells);
}

bool TableGroup::setCells(const GraphicList &cells, int rows, int columns)
{
    if (!validShape(qsizetype(cells.size()), rows, columns))
        return false;
    // The counts are compared as well as the list, because the same six cells can go from 2 x 3 to
    // 3 x 2. A call that changes nothing succeeds without an undo step.
    if (cells == graphics() && rows == m_rows && columns == m_columns)
        return true;
    const GraphicList oldCells = graphics();
    const int oldRows = m_rows, oldColumns = m_columns;
    // The new shape is set before setGraphics() posts the change, so that whoever reacts to it
    // finds counts that match the new list.
    m_rows = rows;
    m_columns = columns;
    // Group::setGraphics registers the undo of the member list and posts; the shape of the
    // table goes back with it.
    setGraphics(cells);
    registerUndo([oldCells, oldRows, oldColumns](Graphic &g) {
        static_cast<TableGroup &>(g).setCells(oldCells, oldRows, oldColumns);
    });
    if (model())
        for (const GraphicPtr &cell : graphics())
            if (cell->uniqueID() == 0)
                cell->getUID();
    return true;
}

GraphicPtr TableGroup::graphicAtRow(int row, int column) const
{
    // The column needs its own check: in a table of 3 columns, (0, 3) would otherwise give index
    // 3, which is the cell at (1, 0).
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return graphics().at(size_t(row) * size_t(m_columns) + size_t(column));
}

std::array<int, 4> TableGroup::tableBoundsOfGraphic(const Graphic *graphic) const
{
    const GraphicList &cells = graphics();
    // In a table of 3 columns, index 7 gives column 1 and row 2. The column comes first in the
    // result, and both spans are 1 as a cell holds one graphic.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == graphic)
            return {int(i % size_t(m_columns)), int(i / size_t(m_columns)), 1, 1};
    return {-1, -1, -1, -1};
}

bool TableGroup::duplicateRow(int row)
{
    // The size limit is tested before anything moves; if setCells() were the first to refuse, the
    // rows below would already have shifted.
    if (row < 0 || row >= m_rows || qint64(m_rows + 1) * m_columns > MaximumCells)
        return false;
    GraphicList rowCells(graphics().begin() + qsizetype(row) * m_columns,
                         graphics().begin() + qsizetype(row + 1) * m_columns);
    // Measured while all rows are still in place. With rows starting at 0, 30 and 70, duplicating
    // row 0 gives 30: the lower rows go to 60 and 100 and the copy lands at 30.
    const double height = pitch(row, m_rows, [&](int r) { return unionOf(rowGraphics(*this, r)).top(); },
                                unionOf(rowCells).height());
    // Rows below move down first (each move registers its own undo).
    for (int r = row + 1; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            graphicAtRow(r, c)->moveBy(QPointF(0, height));
    GraphicList copies;
    for (const GraphicPtr &cell : rowCells) {
        GraphicPtr copy = cell->copy();
        copy->moveBy(QPointF(0, height));
        copies.push_back(copy);
    }
    GraphicList cells = graphics();
    // The copies go in as one block, because a row's cells are adjacent in row-major order.
    cells.insert(cells.begin() + qsizetype(row + 1) * m_columns, copies.begin(), copies.end());
    return setCells(cells, m_rows + 1, m_columns);
}

bool TableGroup::duplicateColumn(int column)
{
    if (column < 0 || column >= m_columns || qint64(m_columns + 1) * m_rows > MaximumCells)
        return false;
    GraphicList columnCells;
    for (int r = 0; r < m_rows; ++r)
        columnCells.push_back(graphicAtRow(r, column));
    const double width = pitch(column, m_columns, [&](int c) { return unionOf(columnGraphics(*this, c)).left(); },
                               unionOf(columnCells).width());
    for (int r = 0; r < m_rows; ++r)
        for (int c = column + 1; c < m_columns; ++c)
            graphicAtRow(r, c)->moveBy(QPointF(width, 0));
    // A column's cells are spread through the list, so it is rebuilt with each copy right after
    // its source: a b / c d with column 0 duplicated becomes a a' b / c c' d.
    GraphicList cells;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            cells.push_back(graphicAtRow(r, c));
            if (c == column) {
                GraphicPtr copy = graphicAtRow(r, c)->copy();
                copy->moveBy(QPointF(width, 0));
                cells.push_back(copy);
            }
        }
    return setCells(cells, m_rows, m_columns + 1);
}

// Only the order in the list changes, not the positions. The first sort, by centre height, decides
// which cells form each row, as every run of m_columns cells becomes one. The second sorts each
// run by x, since cells of one row may differ slightly in height: centres (50, 10) and (10, 12)
// come out of the first sort with the right-hand cell in front.
void TableGroup::orderGraphicsTopToBottom()
{
    GraphicList cells = graphics();
    std::stable_sort(cells.begin(), cells.end(), [](const GraphicPtr &a, const GraphicPtr &b) {
        const QPointF ca = a->center(), cb = b->center();
        return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
    });
    // Within each row, left to right.
    for (int r = 0; r < m_rows; ++r)
        std::stable_sort(cells.begin() + qsizetype(r) * m_columns, cells.begin() + qsizetype(r + 1) * m_columns,
                         [](const GraphicPtr &a, const GraphicPtr &b) { return a->center().x() < b->center().x(); });
    setCells(cells, m_rows, m_columns);
}

double TableGroup::widthOfRow(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    const QRectF own = unionOf(rowGraphics(*this, row));
    // Any gap below the row counts towards its size: rows 25 tall starting at 0 and 30 give 30 for
    // the first and 25 for the last.
    return row + 1 < m_rows ? unionOf(rowGraphics(*this, row + 1)).top() - own.top() : own.height();
}

double TableGroup::widthOfColumn(int column) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    const QRectF own = unionOf(columnGraphics(*this, column));
    return column + 1 < m_columns ? unionOf(columnGraphics(*this, column + 1)).left() - own.left() : own.width();
}

void TableGroup::setWidthOfRow(double width, int row)
{
    setWidthAlong(width, row, true);
}

void TableGroup::setWidthOfColumn(double width, int column)
{
    setWidthAlong(width, column, false);
}

void TableGroup::setWidthAlong(double width, int index, bool row)
{
    const int count = row ? m_rows : m_columns;
    const int across = row ? m_columns : m_rows;
    // Fixed once, before any cell changes. Adding the difference, not setting the size outright,
    // keeps the gaps: a row of 25 with a gap of 5 measures 30, so asking for 40 makes its cells 35
    // tall and moves later rows down by 10.
    const double delta = width - (row ? widthOfRow(index) : widthOfColumn(index));
    // Written as !(width > 0) so that NaN is turned away along with zero and negative widths.
    if (index < 0 || index >= count || !(width > 0) || delta == 0)
        return;
    auto cellAt = [&](int along, int other) { return row ? graphicAtRow(along, other) : graphicAtRow(other, along); };
    for (int other = 0; other < across; ++other) {
        const GraphicPtr cell = cellAt(index, other);
        QRectF bounds = cell->bounds();
        if (row)
            bounds.setHeight(std::max(1.0, bounds.height() + delta));
        else
            bounds.setWidth(std::max(1.0, bounds.width() + delta));
        cell->setBounds(bounds);
        for (int later = index + 1; later < count; ++later)
            cellAt(later, other)->moveBy(row ? QPointF(0, delta) : QPointF(delta, 0));
    }
}

bool TableGroup::setCellsAttachingStrips(const std::vector<GraphicList> &strips, const std::map<int, double> &widths, int axis)
{
    const int count = int(strips.size());
    const int length = strips.empty() ? 0 : int(strips.front().size());
    // Two strips of three cells make 2 rows by 3 columns for axis 0, and 3 rows by 2 columns
    // otherwise.
    const int rows = axis == 0 ? count : length;
    const int columns = axis == 0 ? length : count;
    if (!validShape(qsizetype(rows) * columns, rows, columns))
        return false;
    // All strips are checked before any cell is resized, so a refusal leaves the table and the
    // cells as they were.
    for (const GraphicList &strip : strips)
        if (int(strip.size()) != length || std::any_of(strip.begin(), strip.end(), [](const GraphicPtr &g) { return !g; }))
            return false;
    auto cellAt = [&](int r, int c) { return axis == 0 ? strips[size_t(r)][size_t(c)] : strips[size_t(c)][size_t(r)]; };
    // Each row as tall as its tallest cell, each column as wide as its widest, unless given.
    std::vector<double> heights(size_t(rows), 0.0), breadths(size_t(columns), 0.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QRectF bounds = cellAt(r, c)->bounds();
            heights[size_t(r)] = std::max(heights[size_t(r)], bounds.height());
            breadths[size_t(c)] = std::max(breadths[size_t(c)], bounds.width());
        }
    // Given widths replace the measured thickness of the strips only, never the sizes along them;
    // indexes out of range and widths not above zero are ignored.
    for (const auto &[index, width] : widths)
        if (index >= 0 && index < count && width > 0)
            (axis == 0 ? heights : breadths)[size_t(index)] = width;
    // Read before the loop below places cells, as some may already be members and moving them
    // would shift the table's corner. An empty table starts where its first cell lies.
    const QPointF origin = graphics().empty() ? cellAt(0, 0)->bounds().topLeft() : unionOf(graphics()).topLeft();
    GraphicList cells;
    double y = origin.y();
    for (int r = 0; r < rows; ++r) {
        double x = origin.x();
        for (int c = 0; c < columns; ++c) {
            const GraphicPtr cell = cellAt(r, c);
            // Cells are laid edge to edge: from a top of 100, rows of 20 and 30 start at 100 and
            // 120.
            cell->setBounds(QRectF(x, y, breadths[size_t(c)], heights[size_t(r)]));
            cells.push_back(cell);
            x += breadths[size_t(c)];
        }
        y += heights[size_t(r)];
    }
    return setCells(cells, rows, columns);
}

void TableGroup::addStyleToDictionary(PlistDictionary &style) const
{
    // Only the counts are written, since the row and column sizes follow from the cells' own
    // bounds.
    style.insert(QStringLiteral("TableStyle"),
                 PlistDictionary{{QStringLiteral("RowCount"), m_rows}, {QStringLiteral("ColumnCount"), m_columns}});
}
