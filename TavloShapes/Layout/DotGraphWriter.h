#pragma once
// Writes a LayoutGraph as the DOT text the layout helper reads.
//
// Nothing of the request reaches the text unquoted: nodes, edges and clusters get names of
// the writer's own ("n<index>", "e<index>" as the edge key, "cluster_<index>"), which the
// answer is mapped back with, and every attribute name and value is written as a quoted
// DOT string. Label sizes become empty HTML-like tables of exactly that size, made from
// numbers only. The same graph always gives the same text.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

class LayoutGraph;

class TAVLOSHAPES_EXPORT DotGraphWriter
{
public:
    /// The DOT text of `graph`, which must have passed LayoutGraph::validate().
    static QByteArray write(const LayoutGraph &graph);

    /// `text` as a quoted DOT string that reads back as one string: quotes are escaped, a
    /// backslash that could escape the closing quote or join lines is doubled, NUL dropped.
    static QByteArray quoted(const QString &text);

    static QByteArray nodeName(qsizetype index);
    static QByteArray edgeName(qsizetype index);
    static QByteArray clusterName(qsizetype index);
};
