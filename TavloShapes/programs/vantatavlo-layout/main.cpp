// vantatavlo-layout: reads a DOT graph on stdin, lays it out with one Graphviz engine and
// prints the positions as one JSON document on stdout.
//
// Usage: vantatavlo-layout ENGINE      (ENGINE is "dot", "neato", "circo", "fdp" or "twopi")
//
// Graphviz keeps global state, is not thread-safe and cannot be interrupted, so the
// application runs it here, in a process of its own that it can end at any time; this
// program is also the only code linked to Graphviz.
//
// Answer (all lengths in points, Graphviz's space: origin bottom left, y up):
//   {"bb":[llx,lly,urx,ury],
//    "nodes":[{"name":N,"x":X,"y":Y,"width":W,"height":H,"xlabel":[X,Y]?}...],
//    "edges":[{"name":E,"splines":[{"points":[[X,Y]...],
//              "start":[X,Y]?,"end":[X,Y]?}...],"label":[X,Y]?}...],
//    "clusters":[{"name":C,"parent":C?,"bb":[llx,lly,urx,ury],"label":[X,Y]?}...]}
// Exit status: 0 done, 1 usage, 2 input unreadable or too large, 3 syntax error,
// 4 layout failed. Messages go to stderr.

#ifdef VT_ENGINE_OVERRIDES
#include "EngineOverrides.h"
#endif

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxInputBytes = 256u * 1024u * 1024u;
constexpr int MaxClusterDepth = 256;

enum ExitStatus { Done = 0, Usage = 1, InputFailed = 2, SyntaxFailed = 3, LayoutFailed = 4 };

// Builds the answer in memory; written out in one piece by its owner.
class JsonWriter
{
public:
    explicit JsonWriter(std::string *out) : m_out(*out) {}

    void raw(const char *text) { m_out += text; }

    void string(const char *text)
    {
        m_out += '"';
        for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text ? text : ""); *c; ++c) {
            if (*c == '"' || *c == '\\') {
                m_out += '\\';
                m_out += char(*c);
            } else if (*c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", *c);
                m_out += escape;
            } else {
                m_out += char(*c);
            }
        }
        m_out += '"';
    }

    // "%.6f" as printf writes it in the C locale, made without the formatting machinery: a
    // large graph's answer holds hundreds of thousands of numbers.
    void number(double value)
    {
        char text[400];
        const char *end = std::to_chars(text, text + sizeof text, std::isfinite(value) ? value : 0.0,
                                        std::chars_format::fixed, 6).ptr;
        m_out.append(text, std::size_t(end - text));
    }

    void point(pointf p)
    {
        raw("[");
        number(p.x);
        raw(",");
        number(p.y);
        raw("]");
    }

    void box(boxf b)
    {
        raw("[");
        number(b.LL.x);
        raw(",");
        number(b.LL.y);
        raw(",");
        number(b.UR.x);
        raw(",");
        number(b.UR.y);
        raw("]");
    }

    void key(const char *name, bool first = false)
    {
        if (!first)
            raw(",");
        string(name);
        raw(":");
    }

private:
    std::string &m_out;
};

bool readAll(std::FILE *in, std::string *text)
{
    char buffer[65536];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, in);
        if (count > 0) {
            if (text->size() + count > MaxInputBytes) {
                std::fprintf(stderr, "vantatavlo-layout: the graph is larger than %zu bytes\n", MaxInputBytes);
                return false;
            }
            text->append(buffer, count);
        }
        if (count < sizeof buffer) {
            if (std::ferror(in)) {
                std::fprintf(stderr, "vantatavlo-layout: cannot read the graph: %s\n", std::strerror(errno));
                return false;
            }
            return true;
        }
    }
}

bool hasLayoutRecord(void *object)
{
    return aggetrec(object, const_cast<char *>("Agraphinfo_t"), 0) != nullptr;
}

void writeNodes(JsonWriter &json, Agraph_t *graph)
{
    json.key("nodes");
    json.raw("[");
    bool first = true;
    for (Agnode_t *node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
        json.raw(first ? "{" : ",{");
        first = false;
        json.key("name", true);
        json.string(agnameof(node));
        json.key("x");
        json.number(ND_coord(node).x);
        json.key("y");
        json.number(ND_coord(node).y);
        json.key("width");
        json.number(ND_width(node) * 72.0);
        json.key("height");
        json.number(ND_height(node) * 72.0);
        if (ND_xlabel(node) && ND_xlabel(node)->set) {
            json.key("xlabel");
            json.point(ND_xlabel(node)->pos);
        }
        json.raw("}");
    }
    json.raw("]");
}

void writeSplines(JsonWriter &json, Agedge_t *edge)
{
    json.key("splines");
    json.raw("[");
    const splines *spl = ED_spl(edge);
    for (int i = 0; spl && i < spl->size; ++i) {
        const bezier &curve = spl->list[i];
        json.raw(i == 0 ? "{" : ",{");
        json.key("points", true);
        json.raw("[");
        for (int p = 0; p < curve.size; ++p) {
            if (p > 0)
                json.raw(",");
            json.point(curve.list[p]);
        }
        json.raw("]");
        if (curve.sflag) {
            json.key("start");
            json.point(curve.sp);
        }
        if (curve.eflag) {
            json.key("end");
            json.point(curve.ep);
        }
        json.raw("}");
    }
    json.raw("]");
}

void writeEdges(JsonWriter &json, Agraph_t *graph)
{
    json.key("edges");
    json.raw("[");
    bool first = true;
    for (Agnode_t *node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
        for (Agedge_t *edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge)) {
            json.raw(first ? "{" : ",{");
            first = false;
            json.key("name", true);
            json.string(agnameof(edge));
            writeSplines(json, edge);
            if (ED_label(edge) && ED_label(edge)->set) {
                json.key("label");
                json.point(ED_label(edge)->pos);
            }
            json.raw("}");
        }
    }
    json.raw("]");
}

bool isClusterName(const char *name)
{
    return name && std::strncmp(name, "cluster", 7) == 0;
}

// circo and twopi ignore clusters and record no box; the members' extent stands in, kept
// within the layout's bounding box.
boxf memberBox(Agraph_t *cluster)
{
    boxf box = {{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
    for (Agnode_t *node = agfstnode(cluster); node; node = agnxtnode(cluster, node)) {
        const double halfWidth = ND_width(node) * 36.0;
        const double halfHeight = ND_height(node) * 36.0;
        box.LL.x = std::fmin(box.LL.x, ND_coord(node).x - halfWidth);
        box.LL.y = std::fmin(box.LL.y, ND_coord(node).y - halfHeight);
        box.UR.x = std::fmax(box.UR.x, ND_coord(node).x + halfWidth);
        box.UR.y = std::fmax(box.UR.y, ND_coord(node).y + halfHeight);
    }
    if (box.LL.x > box.UR.x)
        box = {{0, 0}, {0, 0}};
    return box;
}

void writeClusters(JsonWriter &json, Agraph_t *graph, const char *parent, int depth, bool *first)
{
    if (depth > MaxClusterDepth)
        return;
    for (Agraph_t *sub = agfstsubg(graph); sub; sub = agnxtsubg(sub)) {
        const char *name = agnameof(sub);
        const char *childParent = parent;
        if (isClusterName(name)) {
            json.raw(*first ? "{" : ",{");
            *first = false;
            json.key("name", true);
            json.string(name);
            if (parent) {
                json.key("parent");
                json.string(parent);
            }
            const bool recorded = hasLayoutRecord(sub) && (GD_bb(sub).UR.x > GD_bb(sub).LL.x || GD_bb(sub).UR.y > GD_bb(sub).LL.y);
            json.key("bb");
            json.box(recorded ? GD_bb(sub) : memberBox(sub));
            if (recorded && GD_label(sub) && GD_label(sub)->set) {
                json.key("label");
                json.point(GD_label(sub)->pos);
            }
            json.raw("}");
            childParent = name;
        }
        writeClusters(json, sub, childParent, depth + 1, first);
    }
}

/// Writes the answer to stdout; false when it could not be written.
bool writeAnswer(Agraph_t *graph)
{
    std::string answer;
    // About what a graph's answer takes per node and per edge, so that it seldom grows.
    answer.reserve(std::size_t(agnnodes(graph)) * 100 + std::size_t(agnedges(graph)) * 250 + 256);
    JsonWriter json(&answer);
    json.raw("{");
    json.key("bb", true);
    json.box(GD_bb(graph));
    writeNodes(json, graph);
    writeEdges(json, graph);
    json.key("clusters");
    json.raw("[");
    bool first = true;
    writeClusters(json, graph, nullptr, 0, &first);
    json.raw("]}\n");
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0;
}

bool isKnownEngine(const char *engine)
{
    static const std::set<std::string> engines = {"dot", "neato", "circo", "fdp", "twopi"};
    return engines.count(engine) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || !isKnownEngine(argv[1])) {
        std::fprintf(stderr, "usage: vantatavlo-layout dot|neato|circo|fdp|twopi < graph.dot\n");
        return Usage;
    }
    // Graphviz is made ready before the graph is read: an application that starts this
    // program ahead of its request has it waiting with its libraries loaded.
    GVC_t *context = gvContext();
#ifdef VT_ENGINE_OVERRIDES
    EngineOverrides::useForGraphviz(gvcVersion(context));
#endif
    std::string text;
    if (!readAll(stdin, &text))
        return InputFailed;

    Agraph_t *graph = agmemread(text.c_str());
    if (!graph) {
        std::fprintf(stderr, "vantatavlo-layout: the graph is not valid DOT\n");
        gvFreeContext(context);
        return SyntaxFailed;
    }
    if (gvLayout(context, graph, argv[1]) != 0) {
        std::fprintf(stderr, "vantatavlo-layout: the %s layout failed\n", argv[1]);
        agclose(graph);
        gvFreeContext(context);
        return LayoutFailed;
    }
    // The process ends here and the application waits for its end: the system takes the
    // layout's memory back at once, far sooner than freeing it piece by piece would.
    return writeAnswer(graph) ? Done : LayoutFailed;
}
