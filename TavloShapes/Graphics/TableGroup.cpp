#include "TableGroup.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

namespace {

bool validShape(qsizetype count, int rows, int columns)
{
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
    if (index + 1 < count)
        return start(index + 1) - start(index);
    if (index > 0)
        return start(index) - start(index - 1);
    return extent;
}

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
    if (cells == graphics() && rows == m_rows && columns == m_columns)
        return true;
    const GraphicList oldCells = graphics();
    const int oldRows = m_rows, oldColumns = m_columns;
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
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return graphics().at(size_t(row) * size_t(m_columns) + size_t(column));
}

std::array<int, 4> TableGroup::tableBoundsOfGraphic(const Graphic *graphic) const
{
    const GraphicList &cells = graphics();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == graphic)
            return {int(i % size_t(m_columns)), int(i / size_t(m_columns)), 1, 1};
    return {-1, -1, -1, -1};
}

bool TableGroup::duplicateRow(int row)
{
    if (row < 0 || row >= m_rows || qint64(m_rows + 1) * m_columns > MaximumCells)
        return false;
    GraphicList rowCells(graphics().begin() + qsizetype(row) * m_columns,
                         graphics().begin() + qsizetype(row + 1) * m_columns);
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

void TableGroup::addStyleToDictionary(PlistDictionary &style) const
{
    style.insert(QStringLiteral("TableStyle"),
                 PlistDictionary{{QStringLiteral("RowCount"), m_rows}, {QStringLiteral("ColumnCount"), m_columns}});
}
