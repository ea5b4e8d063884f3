#pragma once
// Record nodes: a record label such as "<f0> left|{mid|<f2> right}" read into cells (shaped
// graphics without a name) arranged in tables whose direction turns with every brace level.

#include <DotReader/Parser/DotAttributes.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

struct DotRecordNode
{
    /// A single cell, or the table of all cells.
    GraphicPtr graphic;
    /// The cells that carry a port name, by that name.
    QHash<QString, GraphicPtr> ports;
    int cellCount = 0;
};

class DotRecordBuilder
{
public:
    /// Cells and nested tables a record label may make; a label asking for more fails.
    static constexpr int MaximumCells = 10000;
    static constexpr int MaximumDepth = 64;

    /// Makes a cell from its single attribute dictionary.
    using CellMaker = std::function<GraphicPtr(const DotAttributeList &list)>;

    explicit DotRecordBuilder(CellMaker makeCell) : m_makeCell(std::move(makeCell)) {}

    /// The record node of `name` (may be empty) from its dictionaries; `rankDirection` is
    /// the "rankdir" in force where the node was made. Null when the label asks for more
    /// cells or nesting than the limits allow.
    DotRecordNode build(const QString &name, const DotAttributeList &list, const QString &rankDirection) const;

    /// 1 for top to bottom ("TB", none, or an unknown value, which is logged), 3 for "BT",
    /// 0 for "LR" and "RL": even directions lay the top level out in a column.
    static int direction(const QString &rankDirection);

private:
    CellMaker m_makeCell;
};
