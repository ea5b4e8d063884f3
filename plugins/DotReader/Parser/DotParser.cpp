/*
 * Turns DOT text into a graph by recursive descent, taking tokens from the scanner one at a time
 * and pushing back one read too far. A body is a loop over statements; an edge operator leads into
 * parseTarget(), whose operands may be bodies again. Node and edge defaults travel down as
 * arguments, while graph attributes and the current subgraph are members saved and restored around
 * each body. Nodes and lines enter the graph as they are read, so statement order decides which
 * defaults reach them.
 */
#include "DotParser.h"

#include "DotStrings.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <QtCore/QDebug>

#include <algorithm>
#include <unordered_set>

namespace {

/// Whether `word` names a graph type; like every keyword of the language, in any case.
bool isGraphType(QStringView word)
{
    return word.compare(u"graph", Qt::CaseInsensitive) == 0 || word.compare(u"digraph", Qt::CaseInsensitive) == 0;
}

/// A syntax error or an exceeded limit, thrown inside the parser and caught at its edge.
struct DotParseException
{
    QString reason;
    qsizetype position = 0;
};

bool isEdgeOperator(DotToken token)
{
    return token == DotToken::UndirectedEdge || token == DotToken::DirectedEdge;
}

/// Counts one level of nesting for as long as it lives.
class DepthGuard
{
public:
    explicit DepthGuard(int *depth)
        : m_depth(depth)
    {
        ++*m_depth;
    }
    ~DepthGuard() { --*m_depth; }
    // A copy would lower the counter a second time for a single increment.
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int *m_depth;
};

const QString RankKey = QStringLiteral("rank");

} // namespace

const QStringList &DotParser::layoutEngines()
{
    static const QStringList engines = {QStringLiteral("dot"), QStringLiteral("neato"), QStringLiteral("circo"),
                                        QStringLiteral("fdp"), QStringLiteral("twopi")};
    return engines;
}

DotParser::DotParser(const QString &text, DotGraph *graph, const DotParserLimits &limits)
    : m_scanner(text)
    , m_graph(graph)
    , m_limits(limits)
{
}

bool DotParser::parse(const QString &text, DotGraph *graph, Error *error, const DotParserLimits &limits)
{
    DotParser parser(text, graph, limits);
    try {
        // Tested inside the try block so that its throw is reported like a syntax error. Nothing
        // has been scanned yet, so lineAt() answers with line number 0 and no text.
        if (text.size() > limits.maxTextLength)
            parser.raiseKey(DotMessages::TooLong, {QString::number(limits.maxTextLength)});
        parser.parseGraph();
        return true;
    } catch (const DotParseException &exception) {
        auto [number, line] = DotScanner::lineAt(text, exception.position);
        // A whole minified graph can be one line; a message shows only its start.
        constexpr qsizetype shownLength = 200;
        if (line.size() > shownLength)
            line = line.left(shownLength) + QChar(0x2026);
        Error failure(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, DotReader::tr(DotMessages::ImportFailure),
                      dotFormat(DotReader::tr(DotMessages::FailureDetails),
                                {exception.reason, QString::number(number), line}));
        failure.setUserInfoValue(QStringLiteral("lineNumber"), qlonglong(number));
        failure.setUserInfoValue(QStringLiteral("message"), exception.reason);
        return setError(error, failure);
    }
}

QString DotParser::parseGraphForLayoutAttribute(const QString &text)
{
    // The parser needs a graph to be built, but parseAttributes() works on the scanner alone, so
    // this one stays empty.
    DotGraph scratch;
    DotParser parser(text, &scratch, {});
    DotScanner &scanner = parser.m_scanner;
    try {
        scanner.skipWhitespace();
        scanner.skipWord(u"strict");
        scanner.skipWhitespace();
        const std::optional<DotValue> type = scanner.parseString();
        if (!type || type->isHtml() || !isGraphType(type->text))
            return {};
        // The name is optional. For "digraph g { graph [layout=neato] }" this passes over g and
        // the result is "neato"; only the first list after the keyword is read.
        DotToken token = scanner.parseToken();
        if (token == DotToken::Identifier)
            token = scanner.parseToken();
        if (token != DotToken::LeftBrace || scanner.parseToken() != DotToken::KeywordGraph)
            return {};
        const std::optional<DotAttributes> attributes = parser.parseAttributes();
        if (!attributes)
            return {};
        const DotValue layout = attributes->value(QStringLiteral("layout"));
        return layout.isRankGroup() ? QString() : layout.text;
    } catch (const DotParseException &) {
        return {};
    }
}

void DotParser::raise(const QString &message) const
{
    throw DotParseException{message, m_scanner.position()};
}

void DotParser::raiseKey(const char *key, const QStringList &arguments) const
{
    raise(dotFormat(DotReader::tr(key), arguments));
}

// Charges nodes, lines, subgraphs, rank groups and member records to one budget before they are
// made. m_items never passes the limit, so the subtraction stays at or above zero, where m_items +
// added might overflow.
void DotParser::countItems(qsizetype added)
{
    if (added > m_limits.maxItems - m_items)
        raiseKey(DotMessages::TooLarge, {QString::number(m_limits.maxItems)});
    m_items += added;
}

// Null when the last token carried no string. Take it before reading on, since a newly scanned
// token replaces the string.
QString DotParser::tokenText() const
{
    const std::optional<DotValue> &text = m_scanner.lastTokenString();
    return text ? text->text : QString();
}

void DotParser::parseGraph()
{
    m_scanner.skipWhitespace();
    m_graph->setStrict(m_scanner.skipWord(u"strict"));
    m_scanner.skipWhitespace();
    // parseToken() would return "graph" as a keyword but "digraph" as an identifier; parseString()
    // gives both as text. It skips no blanks itself, hence the call before it.
    const std::optional<DotValue> type = m_scanner.parseString();
    const QString found = type ? type->text : QString();
    if (type && !type->isHtml() && isGraphType(found))
        m_graph->setDirected(found.compare(u"digraph", Qt::CaseInsensitive) == 0);
    else
        raiseKey(DotMessages::BadGraphType, {found});

    QString name;
    // The body restores m_graphAttributes on its way out, so the outermost attributes survive only
    // in the returned copy and are merged back here.
    const DotAttributes attributes = parseGraphCommands({}, {}, &name);
    mergeDictionary(&m_graphAttributes, attributes);
    m_graph->setName(name);
    m_graph->setGraphAttributes(m_graphAttributes);
}

// Parses one body, from its optional name to the closing brace, and returns the graph attributes
// in force at its end, inherited ones included. Both sets of defaults are copied, so changes reach
// nested bodies but not the enclosing one.
DotAttributes DotParser::parseGraphCommands(const DotAttributeList &nodeDefaults, const DotAttributes &edgeDefaults,
                                            QString *bodyName)
{
    // Counted before the check, with the graph's own body as level 1: a limit of 128 admits 127
    // subgraph bodies inside one another. This bounds the recursion.
    const DepthGuard depth(&m_depth);
    if (m_depth > m_limits.maxDepth)
        raiseKey(DotMessages::TooDeep, {QString::number(m_limits.maxDepth)});

    DotAttributeList nodeAttributes = nodeDefaults;
    DotAttributes edgeAttributes = edgeDefaults;
    const DotAttributes saved = m_graphAttributes;

    DotToken token = m_scanner.parseToken();
    if (token == DotToken::Identifier) {
        if (bodyName)
            *bodyName = tokenText();
        token = m_scanner.parseToken();
    }
    if (token != DotToken::LeftBrace)
        raiseKey(DotMessages::BadBodyStart);

    for (bool open = true; open;) {
        // A body that the text ends inside is a truncated file, never a complete graph.
        token = m_scanner.isExhausted() ? DotToken::End : m_scanner.parseToken();
        switch (token) {
        case DotToken::Semicolon:
            break;
        case DotToken::RightBrace:
            m_scanner.skipWhitespace();
            open = false;
            break;
        case DotToken::KeywordGraph:
        case DotToken::KeywordNode:
        case DotToken::KeywordEdge:
            // Several lists may follow one keyword. Graph and edge lists are merged into one
            // dictionary, while node lists stay separate and in order.
            while (const std::optional<DotAttributes> list = parseAttributes()) {
                if (token == DotToken::KeywordGraph) {
                    mergeDictionary(&m_graphAttributes, *list);
                } else if (token == DotToken::KeywordEdge) {
                    mergeDictionary(&edgeAttributes, *list);
                } else {
                    if (nodeAttributes.size() >= m_limits.maxNodeLists)
                        raiseKey(DotMessages::TooManyAttributeLists,
                                 {QStringLiteral("node"), QString::number(m_limits.maxNodeLists)});
                    nodeAttributes.append(*list);
                }
            }
            break;
        case DotToken::LeftBrace:
        case DotToken::KeywordSubgraph: {
            m_scanner.pushBack();
            const std::optional<MemberList> members = parseNodeOrSubgraph(nullptr, nodeAttributes, edgeAttributes);
            if (m_scanner.parseToken() == DotToken::LeftBracket)
                raiseKey(DotMessages::BracketAfterSubgraph);
            m_scanner.pushBack();
            parseTarget(members.value_or(MemberList()), nodeAttributes, edgeAttributes);
            break;
        }
        case DotToken::Identifier: {
            const QString name = tokenText();
            token = m_scanner.parseToken();
            if (token == DotToken::Equals) {
                parseAssignment(name, &m_graphAttributes, &nodeAttributes);
                break;
            }
            QStringList ports;
            if (token == DotToken::Colon) {
                m_scanner.pushBack();
                bool present = false;
                ports = parseAttachmentIndicators(&present);
                token = m_scanner.parseToken();
            }
            m_scanner.pushBack();
            // Defaults come first, then the statement's own lists: after "node [color=red]", a new
            // node in "a [shape=box]" gets two dictionaries, in that order.
            DotAttributeList list = startingListForNode(name, nodeAttributes);
            if (isEdgeOperator(token)) {
                const DotEndpoint endpoint = connectionPoint(name, ports, list);
                appendMember(endpoint);
                parseTarget({endpoint}, nodeAttributes, edgeAttributes);
                break;
            }
            while (const std::optional<DotAttributes> attributes = parseAttributes()) {
                if (list.size() >= m_limits.maxNodeLists)
                    raiseKey(DotMessages::TooManyAttributeLists, {name, QString::number(m_limits.maxNodeLists)});
                list.append(*attributes);
            }
            appendMember(connectionPoint(name, ports, list));
            break;
        }
        // Reached by a stray token, the end of the text, or a character that starts no token. The
        // scanner does not move past such a character, so the loop could not go on; raising ends
        // it.
        default: {
            const QString &text = m_scanner.text();
            qsizetype end = m_scanner.position();
            while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
                ++end;
            qWarning().noquote() << QStringView(text).mid(m_scanner.position(), std::min<qsizetype>(end - m_scanner.position(), 200));
            raiseKey(DotMessages::UnexpectedToken);
        }
        }
    }

    DotAttributes bodyAttributes = m_graphAttributes;
    m_graphAttributes = saved;
    return bodyAttributes;
}

// Handles "name = value" in a body. Any name but "rank" becomes a graph attribute; a rank becomes
// a group stored among the node defaults, where later nodes of this and nested bodies find it. An
// unknown rank setting is warned about and ignored.
void DotParser::parseAssignment(const QString &name, DotAttributes *graphAttributes, DotAttributeList *nodeAttributes)
{
    if (m_scanner.parseToken() != DotToken::Identifier)
        raiseKey(DotMessages::ExpectingValueForKey, {name});
    const std::optional<DotValue> value = m_scanner.lastTokenString();
    if (name != RankKey) {
        graphAttributes->insert(name, value.value_or(DotValue()));
        return;
    }
    const QString setting = value && !value->isHtml() ? value->text : QString();
    int group = -1;
    // Each "rank=same" asks for a group of its own, while "min" and "max" use fixed ones.
    if (setting == u"same") {
        countItems(1);
        group = m_graph->makeRankGroup();
    } else if (setting == u"min") {
        group = DotGraph::MinRankGroup;
    } else if (setting == u"max") {
        group = DotGraph::MaxRankGroup;
    } else {
        qWarning().noquote() << dotFormat(QStringLiteral("Unknown rank setting %@"), {setting});
        return;
    }
    if (nodeAttributes->size() >= m_limits.maxNodeLists)
        raiseKey(DotMessages::TooManyAttributeLists, {QStringLiteral("node"), QString::number(m_limits.maxNodeLists)});
    nodeAttributes->append({{RankKey, DotValue::fromRankGroup(group)}});
    // A rank applies to the whole body, as in Graphviz: nodes named before the assignment
    // join the group too.
    if (m_currentSubgraph >= 0) {
        for (const DotEndpoint &member : m_subgraphs[size_t(m_currentSubgraph)]) {
            if (member.graphic.kind == DotGraphicRef::Kind::Node)
                m_graph->joinRankGroup(member.graphic.index, group);
        }
    }
}

// Reads one operand: a node with its ports, a bare body, or a subgraph with or without a body. Any
// other token is pushed back and nullopt returned.
std::optional<DotParser::MemberList> DotParser::parseNodeOrSubgraph(bool *isSubgraph,
                                                                    const DotAttributeList &nodeAttributes,
                                                                    const DotAttributes &edgeAttributes)
{
    DotToken token = m_scanner.parseToken();
    QString name;
    if (token == DotToken::KeywordSubgraph) {
        token = m_scanner.parseToken();
        if (token == DotToken::Identifier) {
            name = tokenText();
            // A null name means an anonymous subgraph to subgraphWithName(), so a name written as
            // an empty string is made non-null.
            if (name.isNull())
                name = QStringLiteral("");
            if (m_scanner.parseToken() != DotToken::LeftBrace) {
                m_scanner.pushBack();
                if (isSubgraph)
                    *isSubgraph = true;
                // Without a body this stands for the members gathered so far: after "subgraph s {a
                // b}", the operand "subgraph s" means a and b.
                return m_subgraphs[size_t(subgraphWithName(name))];
            }
        } else if (token != DotToken::LeftBrace) {
            raiseKey(DotMessages::ExpectingSubgraph);
        }
    } else if (token == DotToken::Identifier) {
        const QString nodeName = tokenText();
        bool present = false;
        const QStringList ports = parseAttachmentIndicators(&present);
        if (isSubgraph)
            *isSubgraph = false;
        return MemberList{connectionPoint(nodeName, ports, startingListForNode(nodeName, nodeAttributes))};
    } else if (token != DotToken::LeftBrace) {
        m_scanner.pushBack();
        return std::nullopt;
    }
    m_scanner.pushBack(); // the "{" of the body
    if (isSubgraph)
        *isSubgraph = true;
    return parseSubgraphBody(name, nodeAttributes, edgeAttributes);
}

// Parses a body with its own member list as the current one, then hands the members to the
// enclosing subgraph. The lists are found again by index after the recursive call, because nested
// bodies can grow m_subgraphs and move its elements.
DotParser::MemberList DotParser::parseSubgraphBody(const QString &name, const DotAttributeList &nodeAttributes,
                                                   const DotAttributes &edgeAttributes)
{
    const int saved = m_currentSubgraph;
    const int list = subgraphWithName(name);
    m_currentSubgraph = list;
    const DotAttributes attributes = parseGraphCommands(nodeAttributes, edgeAttributes);
    if (name.startsWith(u"cluster") && !m_subgraphs[size_t(list)].empty()) {
        std::vector<DotGraphicRef> graphics;
        graphics.reserve(m_subgraphs[size_t(list)].size());
        for (const DotEndpoint &member : m_subgraphs[size_t(list)])
            graphics.push_back(member.graphic);
        const int cluster = m_graph->addCluster(name, graphics, attributes);
        // From here the cluster stands for its contents: the enclosing list and edges to this
        // subgraph see one cluster instead of its members.
        if (cluster >= 0)
            m_subgraphs[size_t(list)] = {DotEndpoint{{DotGraphicRef::Kind::Cluster, cluster}, {}}};
    }
    // This has to be a copy. In "subgraph s { subgraph s { x } }" both levels share one list, and
    // a vector must not be given its own range to insert; [x] becomes [x, x].
    const MemberList members = m_subgraphs[size_t(list)];
    if (saved >= 0) {
        countItems(qsizetype(members.size()));
        MemberList &outer = m_subgraphs[size_t(saved)];
        outer.insert(outer.end(), members.begin(), members.end());
    }
    m_currentSubgraph = saved;
    return members;
}

// Continues a statement after its first operand. Each round joins all sources to all targets, then
// the targets become the sources, so "a -> b -> c" makes a-b and b-c. Attribute lists end the
// statement and apply to all lines made in it.
void DotParser::parseTarget(MemberList sources, const DotAttributeList &nodeAttributes,
                            const DotAttributes &edgeAttributes)
{
    std::vector<int> lines;
    while (!m_scanner.isExhausted()) {
        const DotToken token = m_scanner.parseToken();
        if (token == DotToken::LeftBracket) {
            m_scanner.pushBack();
            while (const std::optional<DotAttributes> list = parseAttributes()) {
                // Each list is laid over a fresh copy of the defaults, so entries of one list do
                // not carry into the next.
                DotAttributes merged = edgeAttributes;
                mergeDictionary(&merged, *list);
                for (int line : lines)
                    m_graph->appendEdgeAttributes(line, merged);
            }
            return;
        }
        if (!isEdgeOperator(token)) {
            m_scanner.pushBack();
            return;
        }
        // "->" in an undirected graph and "--" in a directed one both give a line without
        // direction.
        const bool directed = token == DotToken::DirectedEdge && m_graph->isDirected();
        const std::optional<MemberList> targets = parseNodeOrSubgraph(nullptr, nodeAttributes, edgeAttributes);
        if (!targets) {
            // The operand is missing and the token was pushed back for the next round. With no
            // sources left, "a -> -> b" creates b but does not join it to a.
            sources.clear();
            continue;
        }
        const MemberList tails = edgeOperands(sources);
        const MemberList heads = edgeOperands(*targets);
        // Tests the whole product before making a line, dividing so that nothing overflows. With
        // 1,000,000 allowed, 2,000 used and 1,000 tails, 998 heads pass and 999 raise.
        if (!tails.empty() && qsizetype(heads.size()) > (m_limits.maxItems - m_items) / qsizetype(tails.size()))
            raiseKey(DotMessages::TooLarge, {QString::number(m_limits.maxItems)});
        const int sourceLine = m_scanner.lineNumber();
        // Heads form the outer loop: "{a b} -> {c d}" makes a-c, b-c, a-d, b-d.
        for (const DotEndpoint &head : heads) {
            appendMember(head);
            for (const DotEndpoint &tail : tails) {
                countItems(1);
                const int line = m_graph->addEdge({tail, head, directed, {edgeAttributes}, -1, sourceLine});
                appendMember({{DotGraphicRef::Kind::Line, line}, {}});
                lines.push_back(line);
            }
        }
        sources = *targets;
    }
}

// Reads one bracketed list. Without "[" it pushes the token back and returns nullopt, while "[]"
// gives an empty dictionary, so callers can loop until no list follows.
std::optional<DotAttributes> DotParser::parseAttributes()
{
    if (m_scanner.parseToken() != DotToken::LeftBracket) {
        m_scanner.pushBack();
        return std::nullopt;
    }
    DotAttributes attributes;
    for (;;) {
        DotToken token = m_scanner.parseToken();
        if (token == DotToken::RightBracket)
            break;
        if (token != DotToken::Identifier)
            raiseKey(DotMessages::ExpectingAttributeName);
        const QString name = tokenText();
        // A name alone counts as set: "[bold, color=red]" gives bold the text "true".
        DotValue value = DotValue::fromText(QStringLiteral("true"));
        if (m_scanner.parseToken() == DotToken::Equals) {
            if (m_scanner.parseToken() != DotToken::Identifier)
                raiseKey(DotMessages::ExpectingAttributeValue);
            if (m_scanner.lastTokenString())
                value = *m_scanner.lastTokenString();
        } else {
            m_scanner.pushBack();
        }
        attributes.insert(name, value);
        if (m_scanner.parseToken() != DotToken::Comma)
            m_scanner.pushBack();
    }
    return attributes;
}

QStringList DotParser::parseAttachmentIndicators(bool *present)
{
    QStringList ports;
    *present = m_scanner.parseToken() == DotToken::Colon;
    if (!*present) {
        m_scanner.pushBack();
        return ports;
    }
    do {
        if (m_scanner.parseToken() != DotToken::Identifier)
            raiseKey(DotMessages::ExpectingAttachmentPoint);
        if (m_scanner.lastTokenString())
            ports.append(m_scanner.lastTokenString()->text);
    } while (m_scanner.parseToken() == DotToken::Colon);
    m_scanner.pushBack();
    return ports;
}

DotAttributeList DotParser::startingListForNode(const QString &name, const DotAttributeList &nodeAttributes) const
{
    if (!m_graph->graphicNamed(name))
        return nodeAttributes;
    // Searched from the back so that the latest rank assignment wins. A "rank" written as text in
    // a node list is not a group and is passed over.
    for (auto it = nodeAttributes.crbegin(); it != nodeAttributes.crend(); ++it) {
        const auto rank = it->constFind(RankKey);
        if (rank != it->cend() && rank->isRankGroup())
            return {{{RankKey, *rank}}};
    }
    return {};
}

// Finds or creates the node and pairs it with the ports. The limit covers lists it already holds
// plus the new ones; only an unseen name costs an item.
DotEndpoint DotParser::connectionPoint(const QString &name, const QStringList &ports, const DotAttributeList &list)
{
    const DotNode *known = m_graph->nodeNamed(name);
    if (known && known->attributes.size() + list.size() > m_limits.maxNodeLists)
        raiseKey(DotMessages::TooManyAttributeLists, {name, QString::number(m_limits.maxNodeLists)});
    if (!m_graph->graphicNamed(name))
        countItems(1);
    // This is the direction in force where the node is named; a rankdir further down is not seen
    // by this call.
    const DotValue rankDirection = m_graphAttributes.value(QStringLiteral("rankdir"));
    return {m_graph->nodeWithName(name, list, m_scanner.lineNumber(), rankDirection.isRankGroup() ? QString() : rankDirection.text),
            ports};
}

// Names hold for the whole graph, so a second body with a known name continues the first one's
// list, at whatever depth. A null name is never looked up and gets a new list each time.
int DotParser::subgraphWithName(const QString &name)
{
    if (!name.isNull()) {
        const auto found = m_subgraphsByName.constFind(name);
        if (found != m_subgraphsByName.cend())
            return *found;
    }
    countItems(1);
    m_subgraphs.emplace_back();
    const int index = int(m_subgraphs.size()) - 1;
    if (!name.isNull())
        m_subgraphsByName.insert(name, index);
    return index;
}

void DotParser::appendMember(const DotEndpoint &endpoint)
{
    if (m_currentSubgraph < 0)
        return;
    countItems(1);
    m_subgraphs[size_t(m_currentSubgraph)].push_back(endpoint);
}

DotParser::MemberList DotParser::edgeOperands(const MemberList &members) const
{
    // Lines of a subgraph are members for grouping, never ends of other lines; and a node
    // mentioned twice in a subgraph is one end, as in Graphviz.
    MemberList operands;
    operands.reserve(members.size());
    std::unordered_set<qint64> seen;
    for (const DotEndpoint &member : members) {
        if (member.graphic.kind == DotGraphicRef::Kind::Line)
            continue;
        // Kind 1 with index 5 gives 4294967301. The quint32 cast keeps a negative index from
        // spreading its sign into the kind bits. Ports are left out, so "{a:n a:s}" gives one end
        // with the ports of the first mention.
        const qint64 key = (qint64(member.graphic.kind) << 32) | quint32(member.graphic.index);
        if (seen.insert(key).second)
            operands.push_back(member);
    }
    return operands;
}
