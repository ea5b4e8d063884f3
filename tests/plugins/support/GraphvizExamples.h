#pragma once
// The DOT graphs of Debian's graphviz-doc package and Graphviz's own view of them, for the
// tests that compare the DOT reader with Graphviz.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

namespace GraphvizExamples {

/// Every DOT graph graphviz-doc installs (".gv", ".gv.gz", ".dot"); empty when it is missing.
QStringList packagedGraphs();

/// The bytes of a graph file, uncompressed when it is gzipped; empty when unreadable.
QByteArray readGraph(const QString &path);

/// Whether the Graphviz program `name` is on the path.
bool haveProgram(const QString &name);

/// Graphviz's node and edge counts of `bytes`, from "gc -n -e".
std::optional<std::pair<int, int>> graphvizCounts(const QByteArray &bytes);

struct PlainNode
{
    QString name;
    QPointF center; ///< points, y down from the top of the drawing
    QSizeF size;    ///< points
    QString label;
};

/// The nodes of "dot -Tplain" for `bytes`, in Graphviz's order, converted from inches with
/// y up to points with y down.
std::optional<QList<PlainNode>> dotPlainNodes(const QByteArray &bytes);

} // namespace GraphvizExamples
