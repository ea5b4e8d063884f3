#pragma once
// Writes a LayoutGraph as the DOT text the layout helper reads.
//
// Nothing of the request reaches the text unquoted: nodes, edges and clusters get names of
// the writer's own ("n<index>", "e<index>" as the edge key, "cluster_<index>"), which the
// answer is mapped back with, and every attribute name and value is written as a quoted
// DOT string. Label sizes become empty HTML-like tables of exactly that size, made from
// numbers only. The same graph always gives the same text. HTML-like labels are the one
// thing written raw, and only after isSafeHtmlLabel() has accepted them.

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

    /// Whether `html` (the markup between a label's outer angle brackets) may be written raw:
    /// well-formed elements of Graphviz's label markup (TABLE, TR, TD, FONT, BR, HR, VR, B, I,
    /// U, O, S, SUB, SUP), properly nested and closed, with quoted attribute values free of
    /// angle brackets, and text whose "&" only starts character references. IMG (which makes
    /// Graphviz read a file), comments, declarations and processing instructions are refused,
    /// so the value can neither end the DOT string early nor reach outside the graph.
    static bool isSafeHtmlLabel(QStringView html);

    static QByteArray nodeName(qsizetype index);
    static QByteArray edgeName(qsizetype index);
    static QByteArray clusterName(qsizetype index);
};
