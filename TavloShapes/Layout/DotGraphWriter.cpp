/*
 * Writes a layout request as DOT text for Graphviz. Writer first indexes the ids, then writes the
 * defaults, the nodes, the nested clusters, the edges and last the rank groups that lie in no
 * cluster. Nodes, edges and clusters get names made from their position in the request, so the
 * caller's ids never reach the text. AttributeList gathers the attributes of each statement; the
 * caller's raw ones go in first, because Graphviz lets the last value of a repeated name count.
 * Raw values are quoted, and markup is passed through as markup only after isSafeHtmlLabel()
 * accepts it.
 */
#include "DotGraphWriter.h"

#include "LayoutGraph.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace {

// Sizes and positions come in points while Graphviz takes them in inches: 36 points become 0.5.
constexpr double PointsPerInch = 72.0;

// Attributes that would make Graphviz read files, pick another engine or rename an edge.
const QSet<QString> &droppedAttributes()
{
    static const QSet<QString> names = {QStringLiteral("image"), QStringLiteral("shapefile"),
                                        QStringLiteral("imagepath"), QStringLiteral("fontpath"),
                                        QStringLiteral("layout"), QStringLiteral("key")};
    return names;
}

QByteArray number(double value)
{
    // QByteArray::number ignores the user's locale, so the decimal separator is the point that DOT
    // needs. Twelve significant digits turn 100 points into 1.38888888889 inches.
    return QByteArray::number(value, 'g', 12);
}

QByteArray inches(double points)
{
    return number(points / PointsPerInch);
}

/// Appends `utf8` to `out` as DotGraphWriter::quoted() writes it.
void appendQuoted(QByteArray &out, QByteArrayView utf8)
{
    out += '"';
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // A NUL would end the text early for a parser that reads C strings, so it is dropped.
        if (c == '\0')
            continue;
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            // A lone backslash keeps its meaning ("\n" in a label); before a quote, another
            // backslash, a line break or the end it is doubled so it cannot escape anything.
            const char next = i + 1 < utf8.size() ? utf8[i + 1] : '\0';
            // A label ending in one backslash gets two, so the quote added after the loop still
            // closes the string.
            out += (next == '"' || next == '\\' || next == '\n' || next == '\r' || next == '\0') ? "\\\\" : "\\";
        } else {
            out += c;
        }
    }
    out += '"';
}

/// Appends a name of the writer's own ("n12", digits after an ASCII prefix): quoting it
/// changes nothing but the quotes.
void appendQuotedName(QByteArray &out, const char *prefix, qsizetype index)
{
    out += '"';
    out += prefix;
    out += QByteArray::number(index);
    out += '"';
}

// Builds the inside of one attribute list as text. Repeated names are not merged: both stay in the
// text and the later one takes effect, so the order of the calls decides which value wins.
class AttributeList
{
public:
    // Names are the writer's own ASCII words.
    void addQuoted(const char *name, const QByteArray &quotedValue)
    {
        separate();
        appendQuoted(m_text, name);
        m_text += '=';
        // The value goes in as it stands, so the caller passes it with its delimiters, either the
        // quotes from quoted() or the angle brackets from addHtml().
        m_text += quotedValue;
    }
    /// `value` is ASCII (a number or a word of the writer's own).
    void add(const char *name, QByteArrayView value)
    {
        separate();
        appendQuoted(m_text, name);
        m_text += '=';
        appendQuoted(m_text, value);
    }
    void add(const char *name, const char *value) { add(name, QByteArrayView(value)); }
    void add(const char *name, const QByteArray &value) { add(name, QByteArrayView(value)); }
    // Angle brackets in place of quotes make Graphviz read the value as markup, so `html` has to
    // be well formed already.
    void addHtml(const char *name, const QByteArray &html) { addQuoted(name, '<' + html + '>'); }

    void addRaw(const LayoutAttributes &attributes, const QStringList &htmlValued = {})
    {
        for (const auto &[name, value] : attributes) {
            if (droppedAttributes().contains(name))
                continue;
            separate();
            appendQuoted(m_text, name.toUtf8());
            m_text += '=';
            // Both conditions are needed: the name must be listed as holding markup and the value
            // must pass the check. A value that fails is still written, but quoted, so it is read
            // as ordinary text.
            const bool html = htmlValued.contains(name) && DotGraphWriter::isSafeHtmlLabel(value);
            if (html) {
                m_text += '<';
                m_text += value.toUtf8();
                m_text += '>';
            } else {
                appendQuoted(m_text, value.toUtf8());
            }
        }
    }

    // Lets writeDefaults() leave out a statement that would have no attributes.
    bool isEmpty() const { return m_text.isEmpty(); }
    QByteArray bracketed() const { return " [" + m_text + ']'; }
    void appendBracketed(QByteArray &out) const
    {
        out += " [";
        out += m_text;
        out += ']';
    }

private:
    void separate()
    {
        if (!m_text.isEmpty())
            m_text += ", ";
    }

    QByteArray m_text;
};

// An empty label of exactly the given size, so the engine makes room for text it never sees.
QByteArray labelBox(const QSizeF &size)
{
    // The table cell takes whole numbers, so sizes are rounded up and the box is not smaller than
    // the text: 40.2 becomes 41. The clamp keeps the result between 1 and 65535.
    auto whole = [](double v) { return QByteArray::number(std::clamp(static_cast<int>(std::ceil(v)), 1, 65535)); };
    return "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\"><TR><TD FIXEDSIZE=\"TRUE\" WIDTH=\""
        + whole(size.width()) + "\" HEIGHT=\"" + whole(size.height()) + "\"></TD></TR></TABLE>";
}

bool hasAttribute(const LayoutAttributes &attributes, QStringView name)
{
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto &entry) { return entry.first == name; });
}

// An unset size and one with a zero or negative side both mean that there is no label to make room
// for.
bool hasArea(const std::optional<QSizeF> &size)
{
    return size && size->width() > 0.0 && size->height() > 0.0;
}

QByteArray shapeName(LayoutNodeShape shape)
{
    switch (shape) {
    case LayoutNodeShape::Box: return "box";
    case LayoutNodeShape::Ellipse: return "ellipse";
    case LayoutNodeShape::Circle: return "circle";
    case LayoutNodeShape::Record: return "record";
    case LayoutNodeShape::Point: return "point";
    case LayoutNodeShape::Plaintext: return "plaintext";
    case LayoutNodeShape::Diamond: return "diamond";
    }
    return "box";
}

QByteArray rankDirection(int orientation)
{
    // Value 1 has no case of its own and gets top to bottom, as does any number outside the list.
    switch (orientation) {
    case 0: return "LR";
    case 2: return "RL";
    case 3: return "BT";
    default: return "TB";
    }
}

QByteArray splinesName(LayoutSplines splines)
{
    switch (splines) {
    // The empty name tells addEngineSettings() to write no "splines" at all, so a value among the
    // raw graph attributes stays in force.
    case LayoutSplines::EngineDefault: return {};
    case LayoutSplines::None: return "none";
    case LayoutSplines::Line: return "line";
    case LayoutSplines::Polyline: return "polyline";
    case LayoutSplines::Curved: return "curved";
    case LayoutSplines::Orthogonal: return "ortho";
    case LayoutSplines::Spline: return "spline";
    }
    return {};
}

QByteArray rankName(LayoutRankGroup::Kind kind)
{
    switch (kind) {
    case LayoutRankGroup::Kind::Same: return "same";
    case LayoutRankGroup::Kind::Min: return "min";
    case LayoutRankGroup::Kind::Max: return "max";
    case LayoutRankGroup::Kind::Source: return "source";
    case LayoutRankGroup::Kind::Sink: return "sink";
    }
    return "same";
}

void addOptional(AttributeList *list, const char *name, const std::optional<double> &value)
{
    // An unset option writes nothing, which leaves a raw attribute of that name or the engine's
    // own default in place.
    if (value)
        list->add(name, number(*value));
}

void addOverlap(AttributeList *list, const std::optional<bool> &overlap)
{
    if (overlap)
        list->add("overlap", *overlap ? "true" : "false");
}

void addEngineSettings(const LayoutOptions &options, AttributeList *graph, AttributeList *edge)
{
    // Only the settings of the chosen engine are written, as names such as "ranksep" and "sep" are
    // shared by engines that have separate options here. An engine not listed gets just the
    // splines setting.
    if (options.engine == u"dot") {
        graph->add("rankdir", rankDirection(options.hierarchicalOrientation));
        addOptional(graph, "ranksep", options.dotRankSep);
        addOptional(graph, "nodesep", options.dotNodeSep);
    } else if (options.engine == u"neato") {
        // The preferred length belongs to edges in neato, so it goes into the edge defaults and
        // not into the graph's.
        addOptional(edge, "len", options.neatoLineLength);
        addOptional(graph, "sep", options.neatoSeparation);
        addOverlap(graph, options.neatoOverlap);
    } else if (options.engine == u"circo") {
        addOptional(graph, "mindist", options.circoMinDist);
    } else if (options.engine == u"twopi") {
        addOptional(graph, "ranksep", options.twoPiRankSep);
        addOptional(graph, "sep", options.twoPiSeparation);
        addOverlap(graph, options.twoPiOverlap);
    }
    const QByteArray splines = splinesName(options.splines);
    if (!splines.isEmpty())
        graph->add("splines", splines);
}

// The elements of Graphviz's label markup; IMG is left out because it reads a file.
bool isLabelElement(QStringView name)
{
    static constexpr QStringView elements[] = {u"TABLE", u"TR", u"TD", u"FONT", u"BR", u"HR", u"VR", u"B",
                                               u"I", u"U", u"O", u"S", u"SUB", u"SUP"};
    return std::any_of(std::begin(elements), std::end(elements),
                       [&](QStringView element) { return name.compare(element, Qt::CaseInsensitive) == 0; });
}

bool isNameCharacter(QChar c)
{
    // Compares ASCII ranges on purpose: QChar's own letter tests would also accept letters of
    // other scripts.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

// "&" followed by a name or a numeric reference and ";".
bool isCharacterReference(QStringView text, qsizetype at, qsizetype *end)
{
    // `at` is the index of the "&". On success `end` is set just past the ";", and on failure it
    // is left alone: for "&amp;" at 0 it becomes 5. The name needs 1 to 32 characters and is not
    // looked up, so an unknown one passes too.
    qsizetype i = at + 1;
    if (i < text.size() && text.at(i) == u'#')
        ++i;
    const qsizetype start = i;
    while (i < text.size() && i - start < 32 && isNameCharacter(text.at(i)))
        ++i;
    if (i == start || i >= text.size() || text.at(i) != u';')
        return false;
    *end = i + 1;
    return true;
}

// Text or an attribute value: no angle brackets, no NUL, "&" only in character references.
bool isSafeText(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'<' || c == u'>' || c == QChar(u'\0'))
            return false;
        if (c == u'&') {
            // Passing `i` as the end moves the scan past the whole reference, which is why the
            // loop continues without another step.
            if (!isCharacterReference(text, i, &i))
                return false;
            continue;
        }
        ++i;
    }
    return true;
}

} // namespace

// Walks the label once, checking a run of text and then the tag after it, with the open elements
// kept on a stack. Markup passes only if each tag is a known element, the attribute values are
// quoted and the elements nest properly: "<B>a</B>" is accepted, while "<B><I></B></I>" fails at
// the first closing tag. An empty string is accepted.
bool DotGraphWriter::isSafeHtmlLabel(QStringView html)
{
    // The open elements; a label deeper than this is refused rather than followed.
    constexpr qsizetype maximumDepth = 256;
    // The entries are views into `html`, so opening an element copies no text.
    QList<QStringView> open;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype tag = html.indexOf(u'<', i);
        const qsizetype textEnd = tag < 0 ? html.size() : tag;
        if (!isSafeText(html.mid(i, textEnd - i)))
            return false;
        // The text after the last tag has been checked by now, so the scan can stop.
        if (tag < 0)
            break;
        i = tag + 1;
        const bool closing = i < html.size() && html.at(i) == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < html.size() && isNameCharacter(html.at(i)))
            ++i;
        const QStringView name = html.mid(nameStart, i - nameStart);
        // An empty name is refused here as well, which rules out comments and declarations, since
        // "!" is no name character.
        if (!isLabelElement(name))
            return false;
        bool selfClosing = false;
        // Attributes: name="value" pairs, separated by white space.
        for (;;) {
            const qsizetype spaceStart = i;
            while (i < html.size() && html.at(i).isSpace())
                ++i;
            // The label ended inside a tag.
            if (i >= html.size())
                return false;
            if (html.at(i) == u'>') {
                ++i;
                break;
            }
            if (html.at(i) == u'/' && !closing && i + 1 < html.size() && html.at(i + 1) == u'>') {
                selfClosing = true;
                i += 2;
                break;
            }
            // A closing tag may hold white space before its ">" but no attributes. In an opening
            // tag each attribute needs white space before it, so A="1"B="2" is refused.
            if (closing || i == spaceStart)
                return false;
            const qsizetype attributeStart = i;
            while (i < html.size() && isNameCharacter(html.at(i)))
                ++i;
            // The "=" must follow the name directly, and there must be one more character for the
            // quote read below.
            if (i == attributeStart || i + 1 >= html.size() || html.at(i) != u'=')
                return false;
            const QChar quote = html.at(i + 1);
            if (quote != u'"' && quote != u'\'')
                return false;
            const qsizetype valueEnd = html.indexOf(quote, i + 2);
            // The value runs to the next quote of the same kind, so the other kind may appear
            // inside it.
            if (valueEnd < 0 || !isSafeText(html.mid(i + 2, valueEnd - i - 2)))
                return false;
            i = valueEnd + 1;
        }
        if (closing) {
            // Only the innermost open element may be closed. Case is ignored, so "<b>" can be
            // closed by "</B>".
            if (open.isEmpty() || open.last().compare(name, Qt::CaseInsensitive) != 0)
                return false;
            open.removeLast();
        } else if (!selfClosing) {
            // Self-closing tags never enter the stack and do not count towards the depth.
            if (open.size() >= maximumDepth)
                return false;
            open.append(name);
        }
    }
    // Elements still open at the end make the label invalid.
    return open.isEmpty();
}

namespace {

// Holds the output and the lookup tables for one graph. It is good for a single write(), because
// the text and the tables are only ever added to.
class Writer
{
public:
    explicit Writer(const LayoutGraph &graph) : m_graph(graph) {}

    QByteArray write()
    {
        // Must come first: the statements below find nodes, child clusters and rank groups through
        // these tables.
        indexGraph();
        m_out += "digraph \"layout\" {\n";
        writeDefaults();
        // Every node is declared first, in the request's order (the engine's starting order),
        // and clusters only name their members.
        for (qsizetype i = 0; i < m_graph.nodes.size(); ++i)
            writeNode(i, 1);
        // Only top-level clusters start here; the others are written inside their parent by
        // writeCluster().
        for (qsizetype i = 0; i < m_graph.clusters.size(); ++i) {
            if (m_graph.clusters[i].parentId.isEmpty())
                writeCluster(i, 1);
        }
        for (qsizetype i = 0; i < m_graph.edges.size(); ++i)
            writeEdge(i);
        for (qsizetype i : m_rankGroupsIn.value(-1))
            writeRankGroup(i, 1);
        m_out += "}\n";
        return m_out;
    }

private:
    void indexGraph()
    {
        // Ids are expected to be unique. If one is repeated, the later index replaces the earlier
        // and edges refer to that node.
        m_nodeIndex.reserve(m_graph.nodes.size());
        for (qsizetype i = 0; i < m_graph.nodes.size(); ++i)
            m_nodeIndex.insert(m_graph.nodes[i].id, i);
        for (qsizetype i = 0; i < m_graph.clusters.size(); ++i) {
            const LayoutCluster &cluster = m_graph.clusters[i];
            m_clusterIndex.insert(cluster.id, i);
        }
        // A second pass, because a cluster may come before its parent in the list and the parent's
        // index has to be known by then.
        for (qsizetype i = 0; i < m_graph.clusters.size(); ++i) {
            const QString &parent = m_graph.clusters[i].parentId;
            if (!parent.isEmpty())
                m_childClusters[m_clusterIndex.value(parent)].append(i);
            for (const QString &member : m_graph.clusters[i].nodeIds)
                m_clusterOfNode.insert(m_nodeIndex.value(member), i);
        }
        // dot ranks the nodes of a cluster within it: a rank group goes into the cluster that
        // holds all its members. Members in other clusters than the rest are left out of it
        // (dot would drop them with a warning, or fail).
        for (qsizetype i = 0; i < m_graph.rankGroups.size(); ++i) {
            // Empty groups are never filed, which is what allows writeRankGroup() to call first()
            // without a check.
            const QStringList &members = m_graph.rankGroups[i].nodeIds;
            if (members.isEmpty())
                continue;
            // The first member decides, with -1 standing for no cluster. If the first two members
            // are in cluster 2 and a third is in none, the group is filed under 2 and
            // writeRankGroup() skips the third.
            const qsizetype cluster = m_clusterOfNode.value(m_nodeIndex.value(members.first()), -1);
            m_rankGroupsIn[cluster].append(i);
        }
    }

    void indent(int depth) { m_out += QByteArray(depth, '\t'); }

    // Has to run before any node or edge is written, because DOT defaults apply only to what is
    // created after them.
    void writeDefaults()
    {
        const LayoutOptions &options = m_graph.options;
        AttributeList graph, node, edge;
        graph.addRaw(options.graphAttributes);
        node.addRaw(options.nodeAttributes);
        edge.addRaw(options.edgeAttributes);
        // Added after the raw attributes so that the typed options win over a raw value of the
        // same name.
        addEngineSettings(options, &graph, &edge);
        if (!graph.isEmpty())
            m_out += "\tgraph" + graph.bracketed() + ";\n";
        if (!node.isEmpty())
            m_out += "\tnode" + node.bracketed() + ";\n";
        if (!edge.isEmpty())
            m_out += "\tedge" + edge.bracketed() + ";\n";
    }

    void writeCluster(qsizetype index, int depth)
    {
        const LayoutCluster &cluster = m_graph.clusters[index];
        indent(depth);
        // The name matters: Graphviz treats a subgraph as a cluster when its name begins with
        // "cluster".
        m_out += "subgraph " + DotGraphWriter::quoted(QString::fromLatin1(DotGraphWriter::clusterName(index))) + " {\n";
        AttributeList attributes;
        attributes.addRaw(cluster.attributes, cluster.htmlValued);
        // A measured label replaces a raw one by coming later. With neither, an empty label is
        // written so that the cluster does not inherit the label of the graph around it.
        if (hasArea(cluster.labelSize))
            attributes.addHtml("label", labelBox(*cluster.labelSize));
        else if (!hasAttribute(cluster.attributes, u"label"))
            attributes.add("label", "");
        indent(depth + 1);
        m_out += "graph" + attributes.bracketed() + ";\n";
        // Children are written within the parent's braces, which is how DOT expresses nesting.
        for (qsizetype child : m_childClusters.value(index))
            writeCluster(child, depth + 1);
        // Naming a node inside the braces makes it a member. Its attributes were set by
        // writeNode() and are not repeated.
        for (const QString &member : cluster.nodeIds) {
            indent(depth + 1);
            m_out += quotedNode(member) + ";\n";
        }
        for (qsizetype group : m_rankGroupsIn.value(index))
            writeRankGroup(group, depth + 1);
        indent(depth);
        m_out += "}\n";
    }

    void writeNode(qsizetype index, int depth)
    {
        const LayoutNode &node = m_graph.nodes[index];
        AttributeList attributes;
        attributes.addRaw(node.attributes, node.htmlValued);
        // The shape is left to the raw attributes only when the engine sizes the node and they
        // name one; otherwise it is written here and overrides them.
        if (!node.sizedByEngine || !hasAttribute(node.attributes, u"shape"))
            attributes.add("shape", shapeName(node.shape));
        // For a node of known size the engine must neither grow it nor fit text into it. The empty
        // label is needed because Graphviz would otherwise use the node's name as its label.
        if (!node.sizedByEngine) {
            attributes.add("width", inches(node.width));
            attributes.add("height", inches(node.height));
            attributes.add("fixedsize", "true");
            attributes.add("label", "");
        }
        // An "xlabel" is placed outside the node, so the label gets room without changing the
        // node's size.
        if (hasArea(node.labelSize))
            attributes.addHtml("xlabel", labelBox(*node.labelSize));
        if (node.position) {
            // Graphviz reads positions in inches with y upwards.
            QByteArray pos = inches(node.position->x()) + ',' + inches(-node.position->y());
            // The "!" asks the engine to keep the node where it is: a pinned node at (72, 144) is
            // written as "1,-2!".
            if (node.pinned)
                pos += '!';
            attributes.add("pos", pos);
        }
        indent(depth);
        appendQuotedName(m_out, "n", index);
        attributes.appendBracketed(m_out);
        m_out += ";\n";
    }

    void writeEdge(qsizetype index)
    {
        const LayoutEdge &edge = m_graph.edges[index];
        AttributeList attributes;
        attributes.addRaw(edge.attributes, edge.htmlValued);
        // Graphviz takes the key as the edge's name, so several edges between the same two nodes
        // remain distinguishable.
        attributes.add("key", DotGraphWriter::edgeName(index));
        // dot keeps whole weights only (and newer versions refuse fractions). Weights and
        // lengths the engines take anyway (1) are left out, where no other value given
        // for the edge would stand instead: a large graph's request is read sooner without them.
        const double weight = m_graph.options.engine == u"dot" ? std::round(edge.weight) : edge.weight;
        // With dot, a weight of 1.4 rounds to 1 and is left out, while 2.5 rounds to 3 and is
        // written. If the edge defaults set a weight of 5, even a 1 is written, or the 5 would
        // apply.
        if (weight != 1.0 || givesOwn(edge, u"weight"))
            attributes.add("weight", number(weight));
        if (edge.minLength != 1 || givesOwn(edge, u"minlen"))
            attributes.add("minlen", QByteArray::number(edge.minLength));
        // An empty port leaves the choice of where the edge attaches to the engine or to a raw
        // attribute.
        if (!edge.tailPort.isEmpty())
            attributes.addQuoted("tailport", DotGraphWriter::quoted(edge.tailPort));
        if (!edge.headPort.isEmpty())
            attributes.addQuoted("headport", DotGraphWriter::quoted(edge.headPort));
        if (hasArea(edge.labelSize))
            attributes.addHtml("label", labelBox(*edge.labelSize));
        m_out += '\t';
        appendQuotedNode(edge.tail);
        m_out += " -> ";
        appendQuotedNode(edge.head);
        attributes.appendBracketed(m_out);
        m_out += ";\n";
    }

    /// Whether the edge defaults or the edge's own attributes name `name`.
    bool givesOwn(const LayoutEdge &edge, QStringView name) const
    {
        // Looks at both places because a value in either would take effect if the writer left its
        // own out.
        return hasAttribute(m_graph.options.edgeAttributes, name) || hasAttribute(edge.attributes, name);
    }

    void writeRankGroup(qsizetype index, int depth)
    {
        const LayoutRankGroup &group = m_graph.rankGroups[index];
        // Repeats the lookup made in indexGraph(), so the members are compared with the same
        // cluster the group was filed under.
        const qsizetype cluster = m_clusterOfNode.value(m_nodeIndex.value(group.nodeIds.first()), -1);
        indent(depth);
        // The "rank_" prefix keeps Graphviz from taking this subgraph for a cluster. Two members
        // give: subgraph "rank_0" { graph ["rank"="same"]; "n0"; "n1"; }
        m_out += "subgraph " + DotGraphWriter::quoted(QStringLiteral("rank_%1").arg(index)) + " { graph [\"rank\"="
            + DotGraphWriter::quoted(QString::fromLatin1(rankName(group.kind))) + "];";
        for (const QString &member : group.nodeIds) {
            if (m_clusterOfNode.value(m_nodeIndex.value(member), -1) == cluster)
                m_out += ' ' + quotedNode(member) + ';';
        }
        m_out += " }\n";
    }

    QByteArray quotedNode(const QString &id) const
    {
        // The id has to belong to a node of the graph: an unknown one looks up as index 0 and
        // would read as the first node.
        QByteArray out;
        appendQuotedName(out, "n", m_nodeIndex.value(id));
        return out;
    }
    void appendQuotedNode(const QString &id) { appendQuotedName(m_out, "n", m_nodeIndex.value(id)); }

    // Only a reference, so the graph must outlive the writer. DotGraphWriter::write() ensures this
    // by using a temporary Writer within one expression.
    const LayoutGraph &m_graph;
    QByteArray m_out;
    QHash<QString, qsizetype> m_nodeIndex;
    QHash<QString, qsizetype> m_clusterIndex;
    // Holds direct children only; deeper levels are reached through writeCluster()'s recursion.
    QHash<qsizetype, QList<qsizetype>> m_childClusters;
    QHash<qsizetype, qsizetype> m_clusterOfNode;          // node index -> innermost cluster
    QHash<qsizetype, QList<qsizetype>> m_rankGroupsIn;    // cluster index (-1: none) -> rank groups
};

} // namespace

QByteArray DotGraphWriter::write(const LayoutGraph &graph)
{
    return Writer(graph).write();
}

QByteArray DotGraphWriter::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Room for the text and its two quotes; escapes can make the result longer, and then the array
    // grows.
    out.reserve(utf8.size() + 2);
    appendQuoted(out, utf8);
    return out;
}

QByteArray DotGraphWriter::nodeName(qsizetype index)
{
    // Has to stay equal to what Writer puts in the text: it passes its own "n" to
    // appendQuotedName() and does not call this method.
    return "n" + QByteArray::number(index);
}

QByteArray DotGraphWriter::edgeName(qsizetype index)
{
    return "e" + QByteArray::number(index);
}

QByteArray DotGraphWriter::clusterName(qsizetype index)
{
    // The prefix must keep beginning with "cluster", or Graphviz would no longer group and frame
    // the members.
    return "cluster_" + QByteArray::number(index);
}
