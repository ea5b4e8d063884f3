// Once the nodes are ranked, the dot engine of the matched Graphviz release (see
// EngineOverrides.h) lets go of the edges it made for the ranking, and for each of them walks
// all the graph's edges to clear the others that share it: a walk of the edges for each edge.
// The program's `rank1`, which the engine calls just before that step, runs the engine's own
// and then does the same in two walks, freeing in the same order; the engine's walk then finds
// nothing left to let go of.

#include "EngineOverrides.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

using Rank1Function = void (*)(graph_t *);

/// The engine's own rank1, looked up in the plug-in that calls it: the plug-in is loaded apart
/// from the program, so only its own handle finds it.
Rank1Function engineRank1(const void *caller)
{
    static Rank1Function found = nullptr;
    if (found)
        return found;
    Dl_info info;
    if (dladdr(caller, &info) != 0 && info.dli_fname) {
        if (void *plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
            found = reinterpret_cast<Rank1Function>(dlsym(plugin, "rank1"));
            dlclose(plugin);
        }
    }
    if (!found)
        found = reinterpret_cast<Rank1Function>(dlsym(RTLD_NEXT, "rank1"));
    return found;
}

/// With "aspect" the engine ranks a graph several times over, and its edges stay in use.
bool ranksForAspect(graph_t *graph)
{
    const char *aspect = agget(agroot(graph), const_cast<char *>("aspect"));
    return aspect && *aspect;
}

/// What the engine's cleanup does to the ranking's edges of `graph`: every reference to one
/// from an edge other than the one it stands for is cleared, then each edge's own is freed,
/// in the order of the graph's edges.
void releaseRankingEdges(graph_t *graph)
{
    for (node_t *n = agfstnode(graph); n; n = agnxtnode(graph, n)) {
        for (edge_t *e = agfstout(graph, n); e; e = agnxtout(graph, e)) {
            if (edge_t *made = ED_to_virt(e); made && ED_to_orig(made) != e)
                ED_to_virt(e) = nullptr;
        }
    }
    for (node_t *n = agfstnode(graph); n; n = agnxtnode(graph, n)) {
        for (edge_t *e = agfstout(graph, n); e; e = agnxtout(graph, e)) {
            if (edge_t *made = ED_to_virt(e)) {
                std::free(made->base.data);
                std::free(made);
                ED_to_virt(e) = nullptr;
            }
        }
    }
}

} // namespace

// The engine's entry point, which its calls bind to in this program.
extern "C" __attribute__((visibility("default"))) void rank1(graph_t *graph)
{
    const Rank1Function engine = engineRank1(__builtin_return_address(0));
    if (!engine) {
        agerr(AGERR, "the dot engine's ranking cannot be found\n");
        std::abort(); // the layout cannot go on unranked
    }
    engine(graph);
    if (EngineOverrides::inUse() && !ranksForAspect(graph)) {
        releaseRankingEdges(graph);
        EngineOverrides::noteRun(EngineOverrides::Step::RankingCleanup);
    }
}
