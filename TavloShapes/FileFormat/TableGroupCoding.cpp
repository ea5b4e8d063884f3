// The property-list form of tables: the cells in row-major order under "Graphics" and the
// table's shape under "TableStyle" {"RowCount", "ColumnCount"}.
#include "GraphicCoding.h"

#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/TableGroup.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

// Gives the functions below their way to create a blank table and to set its cells together with
// its shape; the cells are expected to number rows times columns.
struct TableGroupCoding
{
    static std::shared_ptr<TableGroup> make() { return std::shared_ptr<TableGroup>(new TableGroup); }
    static void adopt(TableGroup &table, const GraphicList &cells, int rows, int columns)
    {
        table.setCellsRaw(cells, rows, columns);
    }
};

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GraphicCoding", text);
}

// Only the cells are written here; the table adds its own shape to the dictionary.
void encodeTable(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &context)
{
    const auto &table = static_cast<const TableGroup &>(graphic);
    plist.insert(PlistKeys::Graphics, GraphicCoding::propertyListForGraphics(table.graphics(), context));
    table.addStyleToDictionary(plist);
}

// Fails on too deep nesting or when no cell could be read. A wrong shape is no failure, since the
// cells can still be shown.
bool decodeTable(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context, Error *error)
{
    if (!context.enterNesting())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("Groups were nested too deeply to be read.")));
    GraphicList cells = GraphicCoding::graphicsFromPropertyList(plist.arrayValue(PlistKeys::Graphics), context, true);
    // Leaves before the empty check, so the early return cannot keep the nesting level raised.
    context.leaveNesting();
    if (cells.empty())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed, tr("An empty table was removed.")));
    const PlistDictionary &style = plist.dictionaryValue(u"TableStyle");
    // The fallback of 0 sends a missing count into the damaged-shape branch below.
    const qint64 rows = style.integerValue(u"RowCount", 0);
    const qint64 columns = style.integerValue(u"ColumnCount", 0);
    const qint64 count = qint64(cells.size());
    // The limits are tested before the product, so huge counts are never multiplied. With 2 rows
    // and 3 columns but only 5 readable cells, 6 differs from 5 and the table becomes 5 rows of 1
    // column.
    if (rows < 1 || columns < 1 || rows > TableGroup::MaximumCells || columns > TableGroup::MaximumCells ||
        rows * columns != count) {
        // Cells went missing or the shape is damaged: keep every cell, one per row.
        context.addWarning(tr("A table had a damaged shape; its cells were put in one column."));
        TableGroupCoding::adopt(static_cast<TableGroup &>(graphic), cells, int(count), 1);
        return true;
    }
    TableGroupCoding::adopt(static_cast<TableGroup &>(graphic), cells, int(rows), int(columns));
    return true;
}

// The factory makes a TableGroup, so the casts in encodeTable and decodeTable hold for graphics of
// this class name.
const GraphicCoderRegistration tableCoder {{QStringLiteral("TableGroup"), [] { return TableGroupCoding::make(); },
                                            encodeTable, decodeTable}};

} // namespace
