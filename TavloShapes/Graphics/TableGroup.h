#pragma once
// A group whose members form a table of rows and columns (row 0 at the top, column 0 at the
// left). Every cell holds one graphic. The member list (front-most first) is the cells in
// row-major order. Structure edits register their own undo.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Group.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class TAVLOSHAPES_EXPORT TableGroup : public Group
{
public:
    static constexpr int MaximumCells = 100000;

    /// A table of `graphics` in row-major order, or null when the count is not rows x columns,
    /// either is below 1, or the table would exceed MaximumCells.
    static std::shared_ptr<TableGroup> tableWithGraphics(const GraphicList &graphics, int rows, int columns);

    QString className() const override { return QStringLiteral("TableGroup"); }
    GraphicPtr copy() const override;

    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    /// The cell's graphic, or null outside the table.
    GraphicPtr graphicAtRow(int row, int column) const;
    /// {column, row, columns spanned, rows spanned} of a member; all -1 for other graphics.
    std::array<int, 4> tableBoundsOfGraphic(const Graphic *graphic) const;
    /// The cells in row-major order.
    GraphicList sortedGraphics() const { return graphics(); }

    /// Inserts copies of row `row` below it, moving the rows below down by its height. W
    bool duplicateRow(int row);
    /// Inserts copies of column `column` right of it, moving the columns right of it. W
    bool duplicateColumn(int column);
    /// Re-sorts the cells by position: rows top to bottom, then left to right. W
    void orderGraphicsTopToBottom();
    /// Replaces the cells (row-major) and the shape of the table. W; false on a count mismatch.
    bool setCells(const GraphicList &cells, int rows, int columns);

    /// How tall a row is (how wide a column): the distance to the next one; for the last, its
    /// own extent. 0 outside the table.
    double widthOfRow(int row) const;
    double widthOfColumn(int column) const;
    /// Makes a row `width` tall (a column `width` wide): its cells grow or shrink by the
    /// difference, the rows below (the columns right of it) move by it. W
    void setWidthOfRow(double width, int row);
    void setWidthOfColumn(double width, int column);
    /// Rebuilds the table from strips of cells along `axis` (0 rows, 1 columns), all of one
    /// length: the strips lie one after another from the table's top-left, each as thick as
    /// `widths` gives for its index (else its thickest cell), each cell filling its place.
    /// W; false, changing nothing, when the strips give no table.
    bool setCellsAttachingStrips(const std::vector<GraphicList> &strips, const std::map<int, double> &widths, int axis);

    /// Adds "TableStyle" {"RowCount", "ColumnCount"} to a style dictionary.
    void addStyleToDictionary(PlistDictionary &style) const;

protected:
    TableGroup() = default;
    TableGroup(const TableGroup &other) = default;
    /// Adopts cells without undo (readers use it).
    void setCellsRaw(const GraphicList &cells, int rows, int columns);
    friend struct TableGroupCoding;

private:
    /// Sets the width of a row (`row`) or a column.
    void setWidthAlong(double width, int index, bool row);

    int m_rows = 0;
    int m_columns = 0;
};
