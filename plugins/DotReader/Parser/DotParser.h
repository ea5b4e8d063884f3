#pragma once
// The recursive-descent parser of the DOT dialect the reader accepts. It fills a DotGraph:
// nodes with the dictionaries of every scope that applies to them, lines with theirs, clusters
// and rank groups. Syntax errors and exceeded limits fail with an Error in `TavloErrorDomain`,
// code 2, whose reason names the problem, the line number and the line's text.

#include "DotGraph.h"
#include "DotScanner.h"

#include <Vanta/Error.h>

#include <QtCore/QString>

#include <vector>

struct DotParserLimits
{
    int maxDepth = 128;                   ///< nested bodies (subgraphs and anonymous braces)
    qsizetype maxItems = 1'000'000;       ///< nodes, lines and subgraph member records together
    qsizetype maxNodeLists = 4096;        ///< attribute dictionaries applied to one node
    qsizetype maxTextLength = 64 << 20;   ///< characters of input
};

class DotParser
{
public:
    /// The layout engines the reader knows, in the order of the settings panel's cells.
    static const QStringList &layoutEngines();

    /// Parses the whole of `text` into `graph` (which should be fresh). On failure, `graph`
    /// holds what was read up to the error.
    static bool parse(const QString &text, DotGraph *graph, Error *error, const DotParserLimits &limits = {});

    /// The value of a "layout" attribute in the file's first statement when that statement is
    /// a graph attribute statement; empty otherwise. Never fails.
    static QString parseGraphForLayoutAttribute(const QString &text);

private:
    using MemberList = std::vector<DotEndpoint>;

    DotParser(const QString &text, DotGraph *graph, const DotParserLimits &limits);

    [[noreturn]] void raise(const QString &message) const;
    [[noreturn]] void raiseKey(const char *key, const QStringList &arguments = {}) const;
    void countItems(qsizetype added);

    void parseGraph();
    DotAttributes parseGraphCommands(const DotAttributeList &nodeAttributes, const DotAttributes &edgeAttributes,
                                     QString *bodyName = nullptr);
    std::optional<MemberList> parseNodeOrSubgraph(bool *isSubgraph, const DotAttributeList &nodeAttributes,
                                                  const DotAttributes &edgeAttributes);
    MemberList parseSubgraphBody(const QString &name, const DotAttributeList &nodeAttributes,
                                 const DotAttributes &edgeAttributes);
    void parseTarget(MemberList sources, const DotAttributeList &nodeAttributes, const DotAttributes &edgeAttributes);
    std::optional<DotAttributes> parseAttributes();
    QStringList parseAttachmentIndicators(bool *present);
    void parseAssignment(const QString &name, DotAttributes *graphAttributes, DotAttributeList *nodeAttributes);

    DotEndpoint connectionPoint(const QString &name, const QStringList &ports, const DotAttributeList &list);
    /// The lists a node statement starts with: the node defaults for a new node; for a known
    /// node only the rank group the body set, so that naming it in a rank=same body puts it
    /// on that rank as Graphviz does.
    DotAttributeList startingListForNode(const QString &name, const DotAttributeList &nodeAttributes) const;
    int subgraphWithName(const QString &name);
    void appendMember(const DotEndpoint &endpoint);
    MemberList edgeOperands(const MemberList &members) const;
    QString tokenText() const;

    DotScanner m_scanner;
    DotGraph *m_graph;
    DotParserLimits m_limits;
    int m_depth = 0;
    qsizetype m_items = 0;
    /// Member lists of subgraphs: named ones are found through m_subgraphsByName.
    std::vector<MemberList> m_subgraphs;
    QHash<QString, int> m_subgraphsByName;
    int m_currentSubgraph = -1;
    DotAttributes m_graphAttributes;
};
