#include "ScriptGroup.h"

#include "ScriptCanvas.h"
#include "ScriptEngine.h"
#include "ScriptValues.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Scripting", text);
}

using G = ScriptGraphic;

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
            if (collapsed == subgraph(g).isCollapsed())
                return;
            if (collapsed)
                subgraph(g).collapse();
            else
                subgraph(g).expand();
        },
        tr("Collapse or Expand"));
    return c;
}

ScriptClass makeTableClass()
{
    ScriptClass c(QStringLiteral("Table"), &ScriptGroup::classInfo());
    auto table = [](G &g) -> TableGroup & { return static_cast<TableGroup &>(*g.target()); };
    c.property<G>(QStringLiteral("rowCount"), [table](G &g, ScriptEngine &) { return QJSValue(table(g).numberOfRows()); });
    c.property<G>(QStringLiteral("columnCount"), [table](G &g, ScriptEngine &) { return QJSValue(table(g).numberOfColumns()); });
    // Each row (or column) as the list of its cells; a cell spanning several appears in each.
    for (const bool rows : {true, false})
        c.property<G>(rows ? QStringLiteral("rows") : QStringLiteral("columns"), [table, rows](G &g, ScriptEngine &e) {
            TableGroup &t = table(g);
            const int count = rows ? t.numberOfRows() : t.numberOfColumns();
            const int length = rows ? t.numberOfColumns() : t.numberOfRows();
            QJSValue list = e.js().newArray(quint32(count));
            for (int i = 0; i < count; ++i) {
                GraphicList cells;
                for (int j = 0; j < length; ++j)
                    if (GraphicPtr cell = rows ? t.graphicAtRow(i, j) : t.graphicAtRow(j, i))
                        cells.push_back(cell);
                list.setProperty(quint32(i), e.elements(ScriptGraphic::makeAll(cells)));
            }
            return list;
        });
    return c;
}

} // namespace

const ScriptClass &ScriptGroup::classInfo()
{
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
