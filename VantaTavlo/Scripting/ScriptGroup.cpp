/*
 * Builds the script classes for groups, subgraphs, tables and table slices by registering lambdas
 * that cast the wrapped graphic to its concrete type and read or change it. A table hands out
 * slices, which hold a weak reference and a row and column index, not cells, so they are checked
 * again at each use of the table. Assigning to a table's rows or columns goes the other way:
 * slices, lists or records become strips, which are checked together and then laid into the same
 * table. Class descriptions are built on first request and chain to their parent's description.
 */
#include "ScriptGroup.h"

#include "ScriptCanvas.h"
#include "ScriptEngine.h"
#include "ScriptValues.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

using Scripting::tr;

using G = ScriptGraphic;

// Registers one read-only property per class key of the canvas, filtering the group's direct list
// of graphics by that key. The lambda copies the key because it runs long after the loop variable
// is gone.
ScriptClass makeGroupClass()
{
    ScriptClass c(QStringLiteral("Group"), &ScriptGraphic::classInfo());
    for (const QString &key : ScriptCanvas::classKeys())
        c.property<G>(key, [key](G &g, ScriptEngine &e) {
            return e.elements(ScriptGraphic::makeAll(
                ScriptCanvas::graphicsOfKey(static_cast<Group &>(*g.target()).graphics(), key)));
        });
    return c;
}

ScriptClass makeSubgraphClass()
{
    ScriptClass c(QStringLiteral("Subgraph"), &ScriptGroup::classInfo());
    auto subgraph = [](G &g) -> Subgraph & { return static_cast<Subgraph &>(*g.target()); };
    // Ties a script key to the QMarginsF getter and setter of one side, so that a single pair of
    // lambdas serves four properties. The lambdas capture a copy, as the list looped over is
    // temporary.
    struct Side
    {
        const char *key;
        qreal (QMarginsF::*get)() const;
        void (QMarginsF::*set)(qreal);
    };
    for (const Side &side : {Side {"topMargin", &QMarginsF::top, &QMarginsF::setTop},
                             Side {"leftMargin", &QMarginsF::left, &QMarginsF::setLeft},
                             Side {"bottomMargin", &QMarginsF::bottom, &QMarginsF::setBottom},
                             Side {"rightMargin", &QMarginsF::right, &QMarginsF::setRight}}) {
        const QString key = QString::fromLatin1(side.key);
        c.property<G>(
            key, [subgraph, side](G &g, ScriptEngine &) { return QJSValue((subgraph(g).margins().*side.get)()); },
            [subgraph, side, key](G &g, ScriptEngine &, const QJSValue &v) {
                // Margins are set as a whole, so the current ones are read first and the other
                // three sides keep their values. A negative number becomes 0: setting topMargin to
                // -5 gives a top margin of 0.
                QMarginsF margins = subgraph(g).margins();
                (margins.*side.set)(std::max(0.0, ScriptValues::requireNumber(v, key)));
                subgraph(g).setMargins(margins);
            },
            tr("Change Margins"));
    }
    c.property<G>(
        QStringLiteral("collapsed"), [subgraph](G &g, ScriptEngine &) { return QJSValue(subgraph(g).isCollapsed()); },
        [subgraph](G &g, ScriptEngine &, const QJSValue &v) {
            const bool collapsed = ScriptValues::requireBool(v, QStringLiteral("collapsed"));
            // Setting the state the subgraph already has must not run collapse() or expand()
            // again.
            if (collapsed == subgraph(g).isCollapsed())
                return;
            if (collapsed)
                subgraph(g).collapse();
            else
                subgraph(g).expand();
        },
        tr("Collapse or Expand"));
    c.property<G>(QStringLiteral("backgroundGraphic"), [subgraph](G &g, ScriptEngine &e) {
        return e.wrap(ScriptGraphic::make(subgraph(g).backgroundGraphic()));
    });
    return c;
}

// The cast is unchecked, so this may be called only for a graphic that is a TableGroup, as in the
// lambdas of the Table class.
TableGroup &tableOf(G &g)
{
    return static_cast<TableGroup &>(*g.target());
}

/// The rows (or columns) of a table as slices.
QJSValue slices(ScriptEngine &engine, const GraphicPtr &table, bool rows, int row, int column)
{
    // The counted direction takes the index i and the other keeps what the caller passed. Asking
    // for rows with column 2 gives the cells (0, 2), (1, 2) and so on; with column -1 it gives
    // whole rows.
    const auto &t = static_cast<const TableGroup &>(*table);
    std::vector<std::unique_ptr<ScriptObject>> objects;
    const int count = rows ? t.numberOfRows() : t.numberOfColumns();
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<ScriptTableSlice>(table, rows ? i : row, rows ? column : i));
    return engine.elements(std::move(objects));
}

QString tableError(const char *text)
{
    return tr(text);
}

/// One strip of a rebuilt table: its graphics, and its thickness when it gives one.
struct Strip
{
    GraphicList graphics;
    // Measured across the strip: a height for a row, a width for a column. Without a value, the
    // rebuild passes no width for this strip.
    std::optional<double> thickness;
};

// Tries the accepted forms in order: an existing slice, a list of graphics, then a plain record.
// The record test excludes wrapped script objects, so passing a graphic itself ends in the type
// error instead of being read as a record.
Strip stripOf(ScriptEngine &engine, const QJSValue &value, bool rows)
{
    if (auto *slice = engine.unwrapAs<ScriptTableSlice>(value)) {
        const TableGroup &table = slice->table();
        const QRectF bounds = table.geometricBounds();
        // A slice brings its present thickness along, so reordering rows keeps their heights.
        // Where the slice is open in this direction (index -1), the extent of the whole table is
        // used.
        const double thickness = rows ? (slice->row() >= 0 ? table.widthOfRow(slice->row()) : bounds.height())
                                      : (slice->column() >= 0 ? table.widthOfColumn(slice->column()) : bounds.width());
        return {slice->cells(), thickness};
    }
    if (value.isArray())
        return {ScriptGraphic::listOf(engine, value), std::nullopt};
    if (value.isObject() && !engine.unwrap(value)) {
        // A new slice: its graphics, and a width or a size.
        const QJSValue width = value.property(QStringLiteral("width"));
        const QJSValue size = value.property(QStringLiteral("size"));
        if (!ScriptValues::isMissing(width) && !ScriptValues::isMissing(size))
            throw ScriptError(ScriptErrors::WrongType, tableError("Cannot specify both a size and a width for a new slice"));
        Strip strip {ScriptGraphic::listOf(engine, value.property(QStringLiteral("graphics"))), std::nullopt};
        if (!ScriptValues::isMissing(width))
            strip.thickness = ScriptValues::requireNumber(width, QStringLiteral("width"));
        else if (!ScriptValues::isMissing(size)) {
            // A size is [width, height], and the strip uses one of the two: [80, 20] gives a row a
            // thickness of 20 and a column one of 80.
            const QPointF point = ScriptValues::requirePoint(size, QStringLiteral("size"));
            strip.thickness = rows ? point.y() : point.x();
        }
        return strip;
    }
    throw ScriptError::wrongType(rows ? QStringLiteral("rows") : QStringLiteral("columns"), ScriptValues::typeName(value),
                                 QStringLiteral("slice"));
}

/// Rebuilds the table from slices, lists of graphics or records of new slices, as rows or
/// columns. Every check runs first: a failed rebuild leaves the table as it was. Graphics of the
/// canvas join the table; cells left out go back onto the canvas, in front of the table.
void rebuild(ScriptEngine &engine, G &g, const QJSValue &value, bool rows)
{
    if (!value.isArray())
        throw ScriptError(ScriptErrors::NotAList, tr("Direct parameter must be a list"));
    const GraphicPtr tableGraphic = g.target();
    TableGroup &table = tableOf(g);
    VTModel *canvas = table.model();
    std::vector<GraphicList> strips;
    // Keyed by the strip's position in the new table, not by its position in the old one.
    std::map<int, double> widths;
    std::set<const Graphic *> placed;
    const int count = value.property(QStringLiteral("length")).toInt();
    for (int k = 0; k < count; ++k) {
        Strip strip = stripOf(engine, value.property(quint32(k)), rows);
        // Comparing with the first strip is enough to make the table rectangular. Strips of 3, 3
        // and 2 graphics fail at the third with "3 != 2".
        if (!strips.empty() && strip.graphics.size() != strips.front().size())
            throw ScriptError(ScriptErrors::WrongType, tableError("Slices must all be of the same size (%1 != %2)")
                                                           .arg(strips.front().size()).arg(strip.graphics.size()));
        for (const GraphicPtr &graphic : strip.graphics) {
            if (!placed.insert(graphic.get()).second)
                throw ScriptError(ScriptErrors::WrongType, tableError("Attempting to place one graphic into the table twice?"));
            // Walks from the table up through its enclosing groups. Placing the table or one of
            // its containers inside the table would make a group contain itself.
            for (const Graphic *container = &table; container; container = container->group())
                if (container == graphic.get())
                    throw ScriptError(ScriptErrors::WrongType, tableError("This graphic cannot be grouped into this table"));
            const bool cell = graphic->group() == &table;
            if (!cell && (graphic->group() || graphic->model() != canvas))
                throw ScriptError(ScriptErrors::CannotHandle,
                                  tr("Only cells of the table and graphics of its canvas in no group can go into the table."));
        }
        // A thickness of zero or less is not an error; the strip is treated as if it gave none.
        if (strip.thickness && *strip.thickness > 0)
            widths[k] = *strip.thickness;
        strips.push_back(std::move(strip.graphics));
    }
    // The strips are equally long by now, so an empty first strip means there are no cells at all.
    if (strips.empty() || strips.front().empty())
        throw ScriptError(ScriptErrors::WrongType, tableError("Cannot have a table with no contents"));
    // Multiplied in 64 bits so that a very long list cannot overflow the product and slip under
    // the limit.
    if (qint64(strips.size()) * qint64(strips.front().size()) > TableGroup::MaximumCells)
        throw ScriptError(ScriptErrors::WrongType, tr("A table holds %1 cells at most.").arg(TableGroup::MaximumCells));

    // Both lists are worked out before anything changes, because the tests depend on the table's
    // present membership, which setting the cells replaces.
    GraphicList joining, leaving;
    for (const GraphicList &strip : strips)
        for (const GraphicPtr &graphic : strip)
            if (graphic->group() != &table)
                joining.push_back(graphic);
    for (const GraphicPtr &cell : table.graphics())
        if (!placed.count(cell.get()))
            leaving.push_back(cell);
    // Newcomers leave the canvas before they become cells, so that no graphic is on a layer and in
    // the table at once.
    if (canvas && !joining.empty())
        canvas->removeGraphics(joining);
    table.setCellsAttachingStrips(strips, widths, rows ? 0 : 1);
    if (canvas && !leaving.empty())
        if (VTLayer *layer = tableGraphic->layer())
            canvas->insertGraphics(leaving, layer->indexOfGraphic(tableGraphic.get()), layer);
}

ScriptClass makeTableClass()
{
    ScriptClass c(QStringLiteral("Table"), &ScriptGroup::classInfo());
    c.property<G>(QStringLiteral("rowCount"), [](G &g, ScriptEngine &) { return QJSValue(tableOf(g).numberOfRows()); });
    c.property<G>(QStringLiteral("columnCount"), [](G &g, ScriptEngine &) { return QJSValue(tableOf(g).numberOfColumns()); });
    // Row and column -1 make the getter return full rows or full columns. The setter rebuilds the
    // table in the same direction.
    for (const bool rows : {true, false})
        c.property<G>(
            rows ? QStringLiteral("rows") : QStringLiteral("columns"),
            [rows](G &g, ScriptEngine &e) { return slices(e, g.target(), rows, -1, -1); },
            [rows](G &g, ScriptEngine &e, const QJSValue &v) { rebuild(e, g, v, rows); }, tr("Change Table"));
    return c;
}

using TS = ScriptTableSlice;

// There is no parent class: a slice is not a graphic and inherits none of the graphic properties.
ScriptClass makeSliceClass()
{
    ScriptClass c(QStringLiteral("TableSlice"), nullptr);
    c.property<TS>(QStringLiteral("table"), [](TS &s, ScriptEngine &e) {
        // Called for its check alone: it raises the error for a vanished table before
        // tableGraphic() could give null.
        s.table();
        return e.wrap(ScriptGraphic::make(s.tableGraphic()));
    });
    // A row's columns are its cells; the rows of a row are the row itself.
    for (const bool rows : {true, false})
        c.property<TS>(rows ? QStringLiteral("rows") : QStringLiteral("columns"), [rows](TS &s, ScriptEngine &e) {
            s.table();
            if ((rows ? s.row() : s.column()) >= 0) {
                std::vector<std::unique_ptr<ScriptObject>> self;
                self.push_back(std::make_unique<ScriptTableSlice>(s.tableGraphic(), s.row(), s.column()));
                return e.elements(std::move(self));
            }
            return slices(e, s.tableGraphic(), rows, s.row(), s.column());
        });
    c.property<TS>(
        QStringLiteral("graphics"), [](TS &s, ScriptEngine &e) { return e.elements(ScriptGraphic::makeAll(s.cells())); },
        [](TS &, ScriptEngine &, const QJSValue &) {
            // The setter exists to give this specific message when a script assigns the property.
            throw ScriptError(ScriptErrors::CannotHandle, tableError("Cannot modify table slice's graphics in-place"));
        },
        QString());
    c.property<TS>(
        QStringLiteral("size"), [](TS &s, ScriptEngine &e) {
            const TableGroup &t = s.table();
            const QRectF bounds = t.geometricBounds();
            return ScriptValues::pointValue(e.js(), QPointF(s.column() >= 0 ? t.widthOfColumn(s.column()) : bounds.width(),
                                                            s.row() >= 0 ? t.widthOfRow(s.row()) : bounds.height()));
        },
        [](TS &s, ScriptEngine &, const QJSValue &v) {
            const QPointF size = ScriptValues::requirePoint(v, QStringLiteral("size"));
            // Both numbers are checked before the first change, so a refused size leaves the table
            // untouched.
            if (size.x() <= 0 || size.y() <= 0)
                throw ScriptError::wrongType(QStringLiteral("size"), QStringLiteral("empty size"), QStringLiteral("size"));
            TableGroup &t = s.table();
            if (s.column() >= 0)
                t.setWidthOfColumn(size.x(), s.column());
            if (s.row() >= 0)
                t.setWidthOfRow(size.y(), s.row());
            // An open side (every row, or every column) takes the size as the table's.
            if (s.row() < 0 || s.column() < 0) {
                // Read after the row or column was resized, since that can change the table's
                // bounds. For row 1 and the size [300, 40], the row becomes 40 high first, then
                // the table becomes 300 wide.
                QRectF bounds = t.bounds();
                if (s.row() < 0)
                    bounds.setHeight(size.y());
                if (s.column() < 0)
                    bounds.setWidth(size.x());
                t.setBounds(bounds);
            }
        },
        tr("Change Table"));
    c.property<TS>(
        QStringLiteral("width"), [](TS &s, ScriptEngine &) {
            const TableGroup &t = s.table();
            // The two tests agree for a single cell (both indexes set) and for the whole table
            // (both -1). Neither has one clear width, so both are refused; a row or a column
            // passes.
            if ((s.row() >= 0) == (s.column() >= 0))
                throw ScriptError(ScriptErrors::CannotHandle, tableError("Use the 'size' attribute for single cells."));
            return QJSValue(s.row() >= 0 ? t.widthOfRow(s.row()) : t.widthOfColumn(s.column()));
        },
        [](TS &s, ScriptEngine &, const QJSValue &v) {
            TableGroup &t = s.table();
            if ((s.row() >= 0) == (s.column() >= 0))
                throw ScriptError(ScriptErrors::CannotHandle, tableError("Use the 'size' attribute for single cells."));
            const double width = ScriptValues::requireNumber(v, QStringLiteral("width"));
            // Written as a negation so that NaN, for which every comparison is false, is refused
            // too.
            if (!(width > 0))
                throw ScriptError::wrongType(QStringLiteral("width"), QString::number(width), QStringLiteral("a positive number"));
            if (s.row() >= 0)
                t.setWidthOfRow(width, s.row());
            else
                t.setWidthOfColumn(width, s.column());
        },
        tr("Change Table"));
    return c;
}

} // namespace

const ScriptClass &ScriptGroup::classInfo()
{
    // Built on the first call and kept for the life of the program. Derived classes reach their
    // parent through classInfo() while being built, so the parent is ready whatever the order of
    // first use.
    static const ScriptClass scriptClass = makeGroupClass();
    return scriptClass;
}

const ScriptClass &ScriptSubgraph::classInfo()
{
    static const ScriptClass scriptClass = makeSubgraphClass();
    return scriptClass;
}

const ScriptClass &ScriptTable::classInfo()
{
    static const ScriptClass scriptClass = makeTableClass();
    return scriptClass;
}

const ScriptClass &ScriptTableSlice::classInfo()
{
    static const ScriptClass scriptClass = makeSliceClass();
    return scriptClass;
}

// A slice is invalid once its table is destroyed or has no model, or once its index is past the
// end: row 3 fails when 3 rows remain. An index of -1 passes both comparisons. Since the slice
// stores positions, it refers to whatever row or column now lies there.
bool ScriptTableSlice::isValid() const
{
    const auto table = std::dynamic_pointer_cast<TableGroup>(m_table.lock());
    return table && table->model() && m_row < table->numberOfRows() && m_column < table->numberOfColumns();
}

// Does not go through table(), so a slice whose table is gone answers null here instead of raising
// an error.
UndoManager *ScriptTableSlice::undoManager() const
{
    const auto table = m_table.lock();
    return table ? table->undoManager() : nullptr;
}

// The check must come first: it guarantees that the lock gives a live TableGroup. The reference
// does not keep the table alive, so use it at once and do not store it.
TableGroup &ScriptTableSlice::table() const
{
    checkValid();
    return static_cast<TableGroup &>(*m_table.lock());
}

// An index of -1 matches every row or column, so (-1, 2) in a table of three rows gives (0, 2),
// (1, 2), (2, 2). A rebuild relies on this order, as a cell's place in the list becomes its place
// in the new strip.
GraphicList ScriptTableSlice::cells() const
{
    const TableGroup &t = table();
    GraphicList cells;
    for (int r = 0; r < t.numberOfRows(); ++r)
        for (int c = 0; c < t.numberOfColumns(); ++c)
            if ((m_row < 0 || r == m_row) && (m_column < 0 || c == m_column))
                cells.push_back(t.graphicAtRow(r, c));
    return cells;
}
