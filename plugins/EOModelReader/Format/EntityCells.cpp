// The cell half of EntityDiagram.h: tables, headers and labels.
#include "EntityDiagram.h"

#include <ImportSupport/GraphicStyleSwitches.h>
#include <ImportSupport/SideMagnets.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <algorithm>

namespace EntityDiagram {

CellPtr makeCell(const QString &text, bool bold)
{
    CellPtr cell = ShapedGraphic::make(QRectF(0, 0, 100, 20));
    TextAttributes attributes;
    attributes.character.setBold(bold);
    cell->setTextContents(AttributedString(text, attributes));
    if (!bold)
        cell->setHorizontalAlignment(VTTextHorizontalAlignment::Left);
    SideMagnets::setSideMagnets(*cell);
    cell->setTextFlow(VTTextFlow::ResizeToFit, false);
    return cell;
}

GraphicPtr makeEntityGraphic(const CellPtr &header, const std::vector<CellPtr> &rows)
{
    if (rows.empty())
        return header;
    // The header goes in first and so becomes row 0, which headerOf() and rowShowing() rely on.
    std::vector<CellPtr> cells;
    cells.reserve(rows.size() + 1);
    cells.push_back(header);
    cells.insert(cells.end(), rows.begin(), rows.end());
    // The common width must be known before any cell is resized: widths of 80, 120 and 100 make
    // every cell 120 wide.
    double width = 0;
    for (const CellPtr &cell : cells)
        width = std::max(width, cell->bounds().width());
    double y = 0;
    GraphicList members;
    members.reserve(cells.size());
    for (const CellPtr &cell : cells) {
        // Sizing to the text ends before the bounds are set, so that the cell keeps the common
        // width instead of its text's own. Heights stay as they are: cells 20, 18 and 18 high
        // start at y 0, 20 and 38.
        cell->setTextFlow(VTTextFlow::ShowOverflow);
        const double height = cell->bounds().height();
        cell->setBounds(QRectF(0, y, width, height));
        y += height;
        members.push_back(cell);
    }
    std::shared_ptr<TableGroup> table = TableGroup::tableWithGraphics(members, int(members.size()), 1);
    // When no table results, the caller gets the header alone, just as for an entity without rows.
    return table ? GraphicPtr(table) : GraphicPtr(header);
}

GraphicPtr asGraphic(const CellPtr &cell)
{
    return cell;
}

QString cellText(const Graphic *graphic)
{
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic);
    return shaped ? shaped->textContents().plainText() : QString();
}

GraphicPtr rowShowing(const GraphicPtr &graphic, const QString &text)
{
    const auto *table = dynamic_cast<const TableGroup *>(graphic.get());
    if (!table)
        return nullptr;
    // Row 0 is left out, so a property named like its entity finds its own row and not the header.
    // The match is exact, including case, and the first of several equal rows wins.
    for (int row = 1; row < table->numberOfRows(); ++row) {
        GraphicPtr cell = table->graphicAtRow(row, 0);
        if (cell && cellText(cell.get()) == text)
            return cell;
    }
    return nullptr;
}

GraphicPtr headerOf(const GraphicPtr &graphic)
{
    if (const auto *table = dynamic_cast<const TableGroup *>(graphic.get()))
        if (GraphicPtr header = table->graphicAtRow(0, 0))
            return header;
    return graphic;
}

// Null comes back as null, which findLineBetween() relies on. The pointer doesn't own the cell, so
// it's valid only while something else keeps the cell alive.
Graphic *headerOf(Graphic *graphic)
{
    if (const auto *table = dynamic_cast<const TableGroup *>(graphic))
        if (GraphicPtr header = table->graphicAtRow(0, 0))
            return header.get();
    return graphic;
}

GraphicPtr createLabel(const QString &text)
{
    CellPtr label = ShapedGraphic::make(QRectF(0, 0, 20, 14));
    GraphicStyleSwitches::turnOffFillStrokeAndShadow(*label);
    label->setTextContents(AttributedString(text));
    label->setTextFlow(VTTextFlow::ResizeToFit, false);
    return label;
}

QString formatLogLine(const QString &format, const QStringList &arguments)
{
    // Only "%@" is replaced, in a single pass that doesn't look into inserted arguments; a lone
    // "%" is copied. "%@ to %@" with the one argument "A" gives "A to ".
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'@') {
            result += next < arguments.size() ? arguments[next] : QString();
            ++next;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace EntityDiagram
