/*
 * Turns the JSON answer of the layout helper into a LayoutResult for the graph it was asked about,
 * or into an Error that says what is wrong. LayoutAnswerReader::read() first has JsonTree parse
 * the bytes into flat arrays linked by index, then gives the tree and the graph to a Reader. The
 * Reader takes the outer box first, because the conversion of points depends on it, then matches
 * nodes, edges and clusters to the graph by their names. Inside, a problem is thrown as Malformed
 * and does not pass read(). Tree values hold views into the answer's bytes, so those bytes must
 * stay unchanged until the Reader is done.
 */
#include "LayoutAnswerReader.h"

#include "LayoutGraph.h"

#include <TavloShapes/ModelErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

namespace {

// Thrown inside the reader only; read() turns it into an Error.
struct Malformed
{
    QString reason;
};

// Throwing lets nested parse and read steps give up without handing a failure back level by level.
// JsonTree::parse() catches what the parser throws, LayoutAnswerReader::read() what the Reader
// throws. Callers rely on this not returning: they use the checked value right after.
[[noreturn]] void fail(const QString &reason)
{
    throw Malformed{reason};
}

// The answer as a tree of JSON values, parsed in one pass over the bytes: strings are views
// into the answer (or into decoded copies when they hold escapes), numbers are read as the
// nearest double. A large graph's answer holds hundreds of thousands of numbers, which a
// general document model makes into as many heap objects.
class JsonTree
{
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    // Values refer to one another by index, not by pointer, because the vectors holding them may
    // move their contents as they grow during the parse.
    struct Value
    {
        Kind kind = Kind::Null;
        double number = 0.0;       ///< Number; not finite when out of a double's range
        std::string_view text;     ///< String
        size_t first = 0;          ///< Array: into items(); Object: into members()
        // Number of entries from `first` on; with 0, `first` may lie past the end and must not be
        // followed.
        size_t count = 0;
    };

    struct Member
    {
        std::string_view key;
        // Index into m_values.
        size_t value;
    };

    /// Parses `text`; false with `reason` set when it is not one JSON value.
    bool parse(std::string_view text, QString *reason)
    {
        // The text is not copied, so it must outlive the tree. root() and the lookups may be used
        // only after this has returned true.
        m_text = text;
        m_at = 0;
        // Room for about as many values as the text can hold at its densest ("[1,2]" is three
        // in five bytes), up to a large graph's answer: growing copies the tree each time.
        constexpr size_t MaxReserved = size_t(1) << 20;
        // A starting size, not a limit: "[1,2]" has 5 bytes and reserves 5 / 4 + 1 = 2 places for
        // its three values, so the vector still grows once.
        m_values.reserve(std::min(text.size() / 4 + 1, MaxReserved));
        m_items.reserve(std::min(text.size() / 4 + 1, MaxReserved));
        try {
            const size_t root = parseValue(0);
            skipSpace();
            // A complete value followed by anything but white space is refused, so "{} {}" fails
            // at offset 3.
            if (m_at != m_text.size())
                syntax("text after the end");
            m_root = root;
            return true;
        } catch (const Malformed &problem) {
            *reason = problem.reason;
            return false;
        }
    }

    const Value &root() const { return m_values[m_root]; }
    const Value &item(const Value &array, size_t i) const { return m_values[m_items[array.first + i]]; }
    /// The value of the last member named `key` (as a general document model keeps it), or null.
    const Value *member(const Value &object, std::string_view key) const
    {
        // Searching backwards makes the last duplicate win: {"x":1,"x":2} gives 2. The test comes
        // before the decrement takes effect, so an empty object ends the loop at once although `i`
        // is unsigned.
        for (size_t i = object.count; i-- > 0;) {
            const Member &m = m_members[object.first + i];
            if (m.key == key)
                return &m_values[m.value];
        }
        return nullptr;
    }

private:
    // Bounds the recursion of parseValue() through parseArray() and parseObject(). Without it an
    // answer of many opening brackets could use up the call stack.
    static constexpr int MaxDepth = 256;

    [[noreturn]] void syntax(const char *what) const
    {
        fail(QStringLiteral("%1 at offset %2").arg(QLatin1String(what)).arg(m_at));
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }

    // Moves on only when the character matches. The end of the text counts as no match, so callers
    // need no bounds check of their own.
    bool take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void expectWord(std::string_view word)
    {
        // Only the word itself is compared: in "nullx" the "null" is taken, and the "x" is refused
        // by whoever expects a comma, a bracket or the end.
        if (m_text.substr(m_at, word.size()) != word)
            syntax("an unknown word");
        m_at += word.size();
    }

    size_t add(const Value &value)
    {
        m_values.push_back(value);
        return m_values.size() - 1;
    }

    size_t parseValue(int depth)
    {
        // The root has depth 0, and a container passes depth + 1 to its children, so a value at
        // depth 256 is still read and one at 257 is refused.
        if (depth > MaxDepth)
            syntax("nesting too deep");
        skipSpace();
        if (m_at >= m_text.size())
            syntax("an unexpected end");
        Value value;
        switch (m_text[m_at]) {
        case '{': return parseObject(depth);
        case '[': return parseArray(depth);
        case '"':
            value.kind = Kind::String;
            value.text = parseString();
            return add(value);
        // Only the kind is kept; true and false cannot be told apart afterwards.
        case 't': expectWord("true"); value.kind = Kind::Boolean; return add(value);
        case 'f': expectWord("false"); value.kind = Kind::Boolean; return add(value);
        case 'n': expectWord("null"); return add(value);
        // Whatever starts none of the other values is tried as a number, so a stray character, or
        // the "]" after the comma in "[1,]", fails in parseNumber().
        default:
            value.kind = Kind::Number;
            value.number = parseNumber();
            return add(value);
        }
    }

    size_t parseArray(int depth)
    {
        ++m_at; // [
        // The items wait on a stack shared by the enclosing arrays until this one ends.
        const size_t base = m_pendingItems.size();
        skipSpace();
        if (!take(']')) {
            do {
                const size_t item = parseValue(depth + 1);
                m_pendingItems.push_back(item);
                skipSpace();
            } while (take(','));
            if (!take(']'))
                syntax("an array not closed");
        }
        Value value;
        value.kind = Kind::Array;
        value.first = m_items.size();
        value.count = m_pendingItems.size() - base;
        // Nested arrays finish first, so their items must not land between those of the outer one.
        // For [7,[8,9]] the values 7, 8, 9 get indexes 0, 1, 2; the inner array starts at base 1
        // and moves 1, 2 out, becoming value 3. The outer array then moves 0, 3, leaving m_items
        // as 1, 2, 0, 3 with the outer array at first 2, count 2.
        m_items.insert(m_items.end(), m_pendingItems.begin() + qptrdiff(base), m_pendingItems.end());
        m_pendingItems.resize(base);
        return add(value);
    }

    size_t parseObject(int depth)
    {
        ++m_at; // {
        const size_t base = m_pendingMembers.size();
        skipSpace();
        if (!take('}')) {
            do {
                skipSpace();
                // Checked after a comma too, so a trailing comma as in {"a":1,} is refused.
                if (m_at >= m_text.size() || m_text[m_at] != '"')
                    syntax("a member without a name");
                const std::string_view key = parseString();
                skipSpace();
                if (!take(':'))
                    syntax("a member without a value");
                const size_t member = parseValue(depth + 1);
                m_pendingMembers.push_back({key, member});
                skipSpace();
            } while (take(','));
            if (!take('}'))
                syntax("an object not closed");
        }
        Value value;
        value.kind = Kind::Object;
        value.first = m_members.size();
        value.count = m_pendingMembers.size() - base;
        // Members are moved out in one block, as in parseArray(), so that member() can walk them
        // from `first` without gaps.
        m_members.insert(m_members.end(), m_pendingMembers.begin() + qptrdiff(base), m_pendingMembers.end());
        m_pendingMembers.resize(base);
        return add(value);
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    unsigned hexUnit()
    {
        // Checked once for all four digits, so the loop below can index without looking at the end
        // again.
        if (m_text.size() - m_at < 4)
            syntax("a short escape");
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_text[m_at++]);
            if (digit < 0)
                syntax("a bad escape");
            unit = unit * 16 + unsigned(digit);
        }
        return unit;
    }

    // Encodes one code point in one to four bytes: 0xE9 becomes 0xC3 0xA9. The caller has replaced
    // lone surrogates already, and a joined pair gives at most 0x10FFFF, so four bytes are enough.
    static void appendUtf8(std::string *out, unsigned code)
    {
        if (code < 0x80) {
            *out += char(code);
        } else if (code < 0x800) {
            *out += char(0xC0 | (code >> 6));
            *out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += char(0xE0 | (code >> 12));
            *out += char(0x80 | ((code >> 6) & 0x3F));
            *out += char(0x80 | (code & 0x3F));
        } else {
            *out += char(0xF0 | (code >> 18));
            *out += char(0x80 | ((code >> 12) & 0x3F));
            *out += char(0x80 | ((code >> 6) & 0x3F));
            *out += char(0x80 | (code & 0x3F));
        }
    }

    std::string_view parseString()
    {
        ++m_at; // "
        const size_t start = m_at;
        // Most of the work for a plain string: it is scanned in place and nothing is copied unless
        // a backslash turns up.
        while (m_at < m_text.size() && m_text[m_at] != '"' && m_text[m_at] != '\\') {
            if (static_cast<unsigned char>(m_text[m_at]) < 0x20)
                syntax("a control character in a string");
            ++m_at;
        }
        if (m_at >= m_text.size())
            syntax("a string not closed");
        // The length is taken before m_at steps over the closing quote: for "ab" at offset 0,
        // start is 1 and m_at is 3, which gives length 2 and leaves m_at at 4.
        if (m_text[m_at] == '"')
            return m_text.substr(start, m_at++ - start);
        // Escapes: the decoded text is kept beside the answer.
        std::string &decoded = m_decoded.emplace_back(m_text.substr(start, m_at - start));
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            if (static_cast<unsigned char>(c) < 0x20)
                syntax("a control character in a string");
            if (c != '\\') {
                decoded += c;
                continue;
            }
            // A backslash as the very last byte leaves the loop, and the missing quote is then
            // reported below.
            if (m_at >= m_text.size())
                break;
            switch (const char e = m_text[m_at++]) {
            case '"': case '\\': case '/': decoded += e; break;
            case 'b': decoded += '\b'; break;
            case 'f': decoded += '\f'; break;
            case 'n': decoded += '\n'; break;
            case 'r': decoded += '\r'; break;
            case 't': decoded += '\t'; break;
            case 'u': {
                unsigned code = hexUnit();
                if (code >= 0xD800 && code < 0xDC00 && m_text.substr(m_at, 2) == "\\u") {
                    const size_t back = m_at;
                    m_at += 2;
                    const unsigned low = hexUnit();
                    if (low >= 0xDC00 && low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                        m_at = back;
                }
                if (code >= 0xD800 && code < 0xE000)
                    code = 0xFFFD; // a lone surrogate
                appendUtf8(&decoded, code);
                break;
            }
            default: syntax("a bad escape");
            }
        }
        if (!take('"'))
            syntax("a string not closed");
        // The view points into m_decoded, which keeps the string for as long as the tree lives.
        return decoded;
    }

    // JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    double parseNumber()
    {
        const size_t start = m_at;
        const auto digits = [this] {
            const size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                ++m_at;
            return m_at - from;
        };
        take('-');
        // After a leading zero no further digits are taken: in "012" the number ends after "0",
        // and the "1" is refused by the caller.
        if (take('0')) {
        } else if (digits() == 0) {
            syntax("an unexpected character");
        }
        if (take('.') && digits() == 0)
            syntax("a number without decimals");
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (digits() == 0)
                syntax("a number without its exponent");
        }
        double value = 0.0;
        // The grammar is checked before the conversion because from_chars alone would also accept
        // forms JSON lacks, such as "inf" or "1.". It does not depend on the locale, so the
        // decimal point is a dot everywhere.
        const auto [end, problem] = std::from_chars(m_text.data() + start, m_text.data() + m_at, value);
        // A number such as 1e999 does not fail the parse, so it does no harm in a member the
        // Reader does not ask for.
        if (problem == std::errc::result_out_of_range)
            return HUGE_VAL; // not finite: refused where a number is read
        if (problem != std::errc() || end != m_text.data() + m_at)
            syntax("a bad number");
        return value;
    }

    std::string_view m_text;
    // Offset of the next byte to read; it does not pass m_text.size(), which the substr() calls
    // and the subtraction in hexUnit() depend on.
    size_t m_at = 0;
    size_t m_root = 0;
    // Children are added before the container that holds them, so the root is the last value.
    std::vector<Value> m_values;
    std::vector<size_t> m_items;
    std::vector<Member> m_members;
    std::vector<size_t> m_pendingItems;
    std::vector<Member> m_pendingMembers;
    // A deque because adding at its end leaves the earlier strings where they are. In a vector,
    // growth would move them and leave the views to short strings dangling.
    std::deque<std::string> m_decoded;
};

using JsonValue = JsonTree::Value;

// A null `value` is what member() gives for an absent name, so a missing number and one of the
// wrong kind fail alike. array() and object() below treat null the same way.
double finite(const JsonValue *value, const char *what)
{
    if (!value || value->kind != JsonTree::Kind::Number || !std::isfinite(value->number))
        fail(QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)));
    return value->number;
}

// A negative `size` accepts any length, an empty array included.
const JsonValue &array(const JsonValue *value, const char *what, qsizetype size = -1)
{
    if (!value || value->kind != JsonTree::Kind::Array || (size >= 0 && value->count != size_t(size)))
        fail(QStringLiteral("%1 is not an array of the expected length").arg(QLatin1String(what)));
    return *value;
}

const JsonValue &object(const JsonValue *value, const char *what)
{
    if (!value || value->kind != JsonTree::Kind::Object)
        fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
    return *value;
}

// Index of a writer's name such as "n12" with the given prefix, checked against `count`.
qsizetype indexOf(const JsonValue *name, std::string_view prefix, qsizetype count)
{
    const std::string_view text = name && name->kind == JsonTree::Kind::String ? name->text : std::string_view();
    qsizetype index = -1;
    bool ok = false;
    // With prefix "n", "n12" gives 12 and "n0" gives 0, while "n", "n012" and "n+1" are refused.
    // The size test also ensures that `digits` has a first character.
    if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix) {
        const std::string_view digits = text.substr(prefix.size());
        // The writer's own form only: no sign, no leading zero.
        if (digits[0] >= '0' && digits[0] <= '9' && (digits[0] != '0' || digits.size() == 1)) {
            // A number too big for the index type is reported as a problem, and trailing
            // characters as in "n12x" leave `end` short of the text; both count as an unknown
            // name.
            const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            ok = problem == std::errc() && end == digits.data() + digits.size();
        }
    }
    // The message is cut to 256 bytes before decoding and to 64 characters after it, so a huge
    // name does not end up in the error.
    if (!ok || index < 0 || index >= count)
        fail(QStringLiteral("unknown name \"%1\"").arg(QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), 256))).left(64)));
    return index;
}

class Reader
{
public:
    // Only references are kept, so the tree and the graph must outlive the Reader.
    Reader(const JsonTree &json, const LayoutGraph &graph) : m_json(json), m_root(json.root()), m_graph(graph) {}

    LayoutResult read()
    {
        // The box is left, bottom, right, top with y growing upwards. From [10,20,110,220] come
        // m_left 10, m_top 220 and a box of 100 by 200 at the origin. This must precede the other
        // reads, since flipped() uses m_left and m_top.
        const JsonValue &bb = array(m_json.member(m_root, "bb"), "bb", 4);
        m_left = finite(&item(bb, 0), "bb");
        m_top = finite(&item(bb, 3), "bb");
        m_result.boundingBox = QRectF(0.0, 0.0, finite(&item(bb, 2), "bb") - m_left, m_top - finite(&item(bb, 1), "bb"));
        readNodes();
        readEdges();
        readClusters();
        m_result.index();
        alignPinnedNode();
        // The result is moved out, so read() can be called once per Reader.
        return std::move(m_result);
    }

private:
    const JsonValue &item(const JsonValue &array, size_t i) const { return m_json.item(array, i); }

    QPointF point(const JsonValue *value, const char *what) const
    {
        const JsonValue &xy = array(value, what, 2);
        return flipped(finite(&item(xy, 0), what), finite(&item(xy, 1), what));
    }

    std::optional<QPointF> optionalPoint(const JsonValue &owner, std::string_view key) const
    {
        const JsonValue *value = m_json.member(owner, key);
        // Only an absent member means "no position"; one that is present but no pair of finite
        // numbers, null included, fails the whole answer.
        if (!value)
            return std::nullopt;
        return point(value, "a label or arrow position");
    }

    // Moves the origin to the box's top left corner and turns y downwards: with m_left 10 and
    // m_top 220, (60, 120) becomes (50, 100).
    QPointF flipped(double x, double y) const { return QPointF(x - m_left, m_top - y); }

    void readNodes()
    {
        const JsonValue &nodes = array(m_json.member(m_root, "nodes"), "nodes");
        m_result.nodes.resize(m_graph.nodes.size());
        // The answer may list nodes in any order; the result keeps the graph's order. With
        // duplicates refused here and gaps refused after the loop, each graph node has exactly one
        // placement.
        std::vector<bool> seen(m_graph.nodes.size(), false);
        for (size_t i = 0; i < nodes.count; ++i) {
            const JsonValue &node = object(&item(nodes, i), "a node");
            const qsizetype index = indexOf(m_json.member(node, "name"), "n", m_graph.nodes.size());
            if (seen[index])
                fail(QStringLiteral("a node is answered twice"));
            seen[index] = true;
            LayoutNodePlacement &placement = m_result.nodes[index];
            placement.id = m_graph.nodes[index].id;
            placement.center = flipped(finite(m_json.member(node, "x"), "x"), finite(m_json.member(node, "y"), "y"));
            placement.size = QSizeF(finite(m_json.member(node, "width"), "width"), finite(m_json.member(node, "height"), "height"));
            placement.labelCenter = optionalPoint(node, "xlabel");
        }
        if (std::find(seen.begin(), seen.end(), false) != seen.end())
            fail(QStringLiteral("a node of the graph is missing from the answer"));
    }

    LayoutSpline spline(const JsonValue &value) const
    {
        // The local variable hides the function of the same name, hence the "::".
        const JsonValue &object = ::object(&value, "a spline");
        LayoutSpline spline;
        const JsonValue &points = array(m_json.member(object, "points"), "spline points");
        spline.points.reserve(qsizetype(points.count));
        for (size_t i = 0; i < points.count; ++i)
            spline.points.append(point(&item(points, i), "a spline point"));
        spline.tailArrowTip = optionalPoint(object, "start");
        spline.headArrowTip = optionalPoint(object, "end");
        return spline;
    }

    void readEdges()
    {
        const JsonValue &edges = array(m_json.member(m_root, "edges"), "edges");
        m_result.edges.resize(m_graph.edges.size());
        std::vector<bool> seen(m_graph.edges.size(), false);
        for (size_t i = 0; i < edges.count; ++i) {
            const JsonValue &edge = object(&item(edges, i), "an edge");
            const qsizetype index = indexOf(m_json.member(edge, "name"), "e", m_graph.edges.size());
            if (seen[index])
                fail(QStringLiteral("an edge is answered twice"));
            seen[index] = true;
            LayoutEdgeRoute &route = m_result.edges[index];
            route.id = m_graph.edges[index].id;
            // The array must be there but may be empty, which leaves the route without splines.
            const JsonValue &splines = array(m_json.member(edge, "splines"), "splines");
            for (size_t s = 0; s < splines.count; ++s)
                route.splines.append(spline(item(splines, s)));
            route.labelCenter = optionalPoint(edge, "label");
        }
        if (std::find(seen.begin(), seen.end(), false) != seen.end())
            fail(QStringLiteral("an edge of the graph is missing from the answer"));
    }

    // A cluster the engine dropped (one without members) keeps an empty rectangle.
    void readClusters()
    {
        // Ids are filled in for all clusters beforehand, because one missing from the answer is
        // accepted here, unlike a node or an edge.
        m_result.clusters.resize(m_graph.clusters.size());
        for (qsizetype i = 0; i < m_graph.clusters.size(); ++i)
            m_result.clusters[i].id = m_graph.clusters[i].id;
        const JsonValue &clusters = array(m_json.member(m_root, "clusters"), "clusters");
        for (size_t i = 0; i < clusters.count; ++i) {
            const JsonValue &cluster = object(&item(clusters, i), "a cluster");
            const qsizetype index = indexOf(m_json.member(cluster, "name"), "cluster_", m_graph.clusters.size());
            const JsonValue &bb = array(m_json.member(cluster, "bb"), "a cluster's bb", 4);
            // As y is flipped, the top edge comes from entry 3 and the bottom edge from entry 1.
            // In the outer box above, [30,40,70,90] gives the corners (20, 130) and (60, 180).
            const QPointF topLeft = flipped(finite(&item(bb, 0), "bb"), finite(&item(bb, 3), "bb"));
            const QPointF bottomRight = flipped(finite(&item(bb, 2), "bb"), finite(&item(bb, 1), "bb"));
            m_result.clusters[index].rect = QRectF(topLeft, bottomRight).normalized();
            m_result.clusters[index].labelCenter = optionalPoint(cluster, "label");
        }
    }

    void alignPinnedNode()
    {
        for (qsizetype i = 0; i < m_graph.nodes.size(); ++i) {
            const LayoutNode &node = m_graph.nodes[i];
            // The first pinned node with a position decides the shift for the whole result:
            // centred at (50, 100) and wanted at (300, 300), it gives (250, 200). Further pinned
            // nodes are not looked at, and with none the origin stays at the box's corner.
            if (node.pinned && node.position) {
                m_result.translate(*node.position - m_result.nodes[i].center);
                return;
            }
        }
    }

    const JsonTree &m_json;
    const JsonValue &m_root;
    const LayoutGraph &m_graph;
    LayoutResult m_result;
    double m_left = 0.0;
    double m_top = 0.0;
};

} // namespace

std::optional<LayoutResult> LayoutAnswerReader::read(const QByteArray &answer, const LayoutGraph &graph, Error *error)
{
    // The user sees the same general text whatever went wrong; the detail goes into the reason.
    auto malformed = [error](const QString &reason) {
        setError(error, Error(TavloShapesErrors::Domain, TavloShapesErrors::LayoutAnswerMalformed,
                              QCoreApplication::translate("Layout", "The diagram cannot be laid out."), reason));
        return std::nullopt;
    };
    JsonTree json;
    QString reason;
    if (!json.parse(std::string_view(answer.constData(), size_t(answer.size())), &reason))
        return malformed(QStringLiteral("the layout answer is not a JSON object: %1").arg(reason));
    // The parser accepts any JSON value as root, but member() would follow an array's `first` into
    // the wrong list, so this check must come before the Reader is made.
    if (json.root().kind != JsonTree::Kind::Object)
        return malformed(QStringLiteral("the layout answer is not a JSON object"));
    try {
        return Reader(json, graph).read();
    } catch (const Malformed &problem) {
        return malformed(QStringLiteral("the layout answer is malformed: %1").arg(problem.reason));
    }
}
