// The layout program's own steps of the dot engine against the library's: each graph is laid
// out with the library's steps and with the program's, and every number of the two layouts
// compared. Each layout runs in a process of its own forked from the same state, as the
// program lays out one graph per run: the library's layout of a graph is not the same twice
// in one process (it orders clusters by where their names were stored).

#include "EngineOverrides.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using EngineOverrides::Step;

constexpr unsigned ChildSeconds = 60;

struct Layout
{
    std::vector<double> values;
    int solverRuns = 0;  // of the program's own steps
    int cleanupRuns = 0;
};

void addBox(std::vector<double> *values, const boxf &box)
{
    values->insert(values->end(), {box.LL.x, box.LL.y, box.UR.x, box.UR.y});
}

void addPoint(std::vector<double> *values, const pointf &point)
{
    values->insert(values->end(), {point.x, point.y});
}

void addClusters(std::vector<double> *values, Agraph_t *graph)
{
    for (int c = 1; c <= GD_n_cluster(graph); ++c) {
        addBox(values, GD_bb(GD_clust(graph)[c]));
        addClusters(values, GD_clust(graph)[c]);
    }
}

// Every number of the layout: the graph's box; each node's place, size and rank; each edge's
// routes, their ends and its label's place; each cluster's box. Empty when the graph cannot
// be laid out.
std::vector<double> layoutOf(const std::string &dot)
{
    std::vector<double> values;
    GVC_t *context = gvContext();
    Agraph_t *graph = agmemread(dot.c_str());
    if (!graph || gvLayout(context, graph, "dot") != 0)
        return values;
    addBox(&values, GD_bb(graph));
    for (Agnode_t *node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
        addPoint(&values, ND_coord(node));
        values.insert(values.end(), {ND_width(node), ND_height(node), double(ND_rank(node))});
        for (Agedge_t *edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge)) {
            const splines *routes = ED_spl(edge);
            values.push_back(routes ? routes->size : -1);
            for (int i = 0; routes && i < routes->size; ++i) {
                const bezier &curve = routes->list[i];
                for (int p = 0; p < curve.size; ++p)
                    addPoint(&values, curve.list[p]);
                values.insert(values.end(), {double(curve.sflag), double(curve.eflag)});
                addPoint(&values, curve.sp);
                addPoint(&values, curve.ep);
            }
            if (ED_label(edge))
                addPoint(&values, ED_label(edge)->pos);
        }
    }
    addClusters(&values, graph);
    return values;
}

bool readAll(int from, void *data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t count = ::read(from, static_cast<char *>(data) + done, size - done);
        if (count <= 0)
            return false;
        done += size_t(count);
    }
    return true;
}

/// Lays `dot` out in a child process, with the program's own steps or the library's.
Layout layoutInChild(const std::string &dot, bool ownSteps)
{
    Layout layout;
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return layout;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(ChildSeconds); // a layout that never ends fails
        EngineOverrides::setInUse(ownSteps);
        const std::vector<double> values = layoutOf(dot);
        const int header[3] = {int(values.size()), EngineOverrides::runsOf(Step::NetworkSimplex),
                               EngineOverrides::runsOf(Step::RankingCleanup)};
        const bool written = ::write(ends[1], header, sizeof header) == ssize_t(sizeof header)
            && ::write(ends[1], values.data(), values.size() * sizeof(double)) == ssize_t(values.size() * sizeof(double));
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    int header[3] = {0, 0, 0};
    if (child > 0 && readAll(ends[0], header, sizeof header)) {
        layout.values.resize(size_t(header[0]));
        if (!readAll(ends[0], layout.values.data(), layout.values.size() * sizeof(double)))
            layout.values.clear();
        layout.solverRuns = header[1];
        layout.cleanupRuns = header[2];
    }
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    EXPECT_TRUE(child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the layout's process failed";
    return layout;
}

// `count` nodes, each with one to three edges to one of the next 40, from a fixed seed: the
// kind of graph whose placement takes thousands of pivots.
std::string randomDag(int count, unsigned seed)
{
    std::string dot = "digraph dag {\n";
    unsigned state = seed;
    const auto next = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int i = 0; i < count - 1; ++i) {
        for (unsigned k = 0, edges = 1 + next(3); k < edges; ++k) {
            const int j = i + 1 + int(next(unsigned(std::min(40, count - 1 - i))));
            dot += "  n" + std::to_string(i) + " -> n" + std::to_string(j) + ";\n";
        }
    }
    return dot + "}\n";
}

// Clusters in clusters, each ranked on its own, with edges between them.
std::string clusteredGraph()
{
    std::string dot = "digraph clustered {\n";
    for (int c = 0; c < 5; ++c) {
        dot += " subgraph cluster_" + std::to_string(c) + " { label=\"group " + std::to_string(c) + "\";\n";
        for (int i = 0; i < 12; ++i)
            dot += "  c" + std::to_string(c) + "_" + std::to_string(i) + " -> c" + std::to_string(c) + "_"
                + std::to_string((i * 7 + 3) % 12 > i ? (i * 7 + 3) % 12 : i + 1) + ";\n";
        if (c % 2 == 0)
            dot += "  subgraph cluster_inner" + std::to_string(c) + " { c" + std::to_string(c) + "_0; c" + std::to_string(c)
                + "_1; }\n";
        dot += " }\n";
    }
    for (int c = 0; c < 4; ++c)
        dot += " c" + std::to_string(c) + "_" + std::to_string(c + 2) + " -> c" + std::to_string(c + 1) + "_" + std::to_string(5 - c)
            + ";\n";
    return dot + "}\n";
}

// Ranks held together, weights, lengths, edges that do not constrain, labels, parallel edges,
// a loop, a part apart from the rest, across the ranks.
const char *MixedGraph = R"(digraph mixed {
  rankdir=LR; nodesep=0.3;
  a -> b -> c -> d -> e; a -> c [weight=5]; b -> e [minlen=3]; e -> a [constraint=false];
  c -> f [label="long label"]; f -> g; g -> d; d -> d; a -> f; a -> f; b -> g [weight=0];
  { rank=same; f; c; } { rank=min; a; } { rank=max; e; z; }
  h [shape=record, label="{<p> left | <q> right}"]; h:p -> i; h:q -> j; i -> k; j -> k;
  x -> y -> w; x -> w [dir=back];
})";

// Few pivots allowed and a short search for them.
const char *LimitedGraph = R"(digraph limited {
  nslimit=0.5; nslimit1=2; searchsize=4;
  a -> {b c d e}; b -> {f g}; c -> {g h}; d -> {h i}; e -> {i f}; f -> j; g -> j; h -> k; i -> k; j -> l; k -> l;
})";

} // namespace

TEST(EngineOverrides, LayoutsAreTheLibrarysOwnNumberForNumber)
{
    GVC_t *context = gvContext();
    const bool matched = std::strcmp(gvcVersion(context), EngineOverrides::MatchedGraphvizVersion) == 0;
    gvFreeContext(context);
    if (!matched)
        GTEST_SKIP() << "the overrides match another Graphviz release";
    const struct
    {
        const char *name;
        std::string dot;
    } cases[] = {{"random DAG", randomDag(400, 7)},
                 {"clusters", clusteredGraph()},
                 {"mixed", MixedGraph},
                 {"limited", LimitedGraph}};
    for (const auto &graph : cases) {
        SCOPED_TRACE(graph.name);
        const Layout library = layoutInChild(graph.dot, false);
        EXPECT_EQ(library.solverRuns, 0);
        EXPECT_EQ(library.cleanupRuns, 0);
        const Layout own = layoutInChild(graph.dot, true);
        // Ranking and placement at least; the ranking's edges let go of once per graph ranked.
        EXPECT_GE(own.solverRuns, 2);
        EXPECT_GE(own.cleanupRuns, 1);
        ASSERT_FALSE(library.values.empty());
        ASSERT_EQ(own.values.size(), library.values.size());
        for (size_t i = 0; i < own.values.size(); ++i) {
            if (own.values[i] != library.values[i]) {
                ADD_FAILURE() << "number " << i << " of " << own.values.size() << ": " << own.values[i] << ", the library's "
                              << library.values[i];
                break;
            }
        }
    }
}
