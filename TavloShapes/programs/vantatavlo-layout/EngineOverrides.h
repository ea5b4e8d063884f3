#pragma once

// Two steps of the dot engine take most of a large graph's layout in the Graphviz release
// this program is built and checked against, and the program does them itself, faster and
// with the same results:
// - network simplex, which ranks the nodes and then places them along their ranks
//   (NetworkSimplex*.cpp): the engine's calls of the library's `rank2` bind to the program's
//   own, which takes the same pivots in the same order but renumbers after each pivot only
//   the part of the spanning tree that changed;
// - letting go of the edges the ranking made (RankingCleanup.cpp): the engine walks all the
//   graph's edges once for each of them; the program lets go of them first, in two walks, so
//   that the engine's walk finds none left.
// Both take effect only with that release; with any other the library's own steps run.

namespace EngineOverrides {

/// The Graphviz release the overrides match (as gvcVersion() gives it), set by the build.
constexpr const char *MatchedGraphvizVersion = VT_OVERRIDDEN_GRAPHVIZ_VERSION;

/// Puts the overrides in use when `graphvizVersion` is the matched release; until then, and
/// with any other release, the library's own steps run.
void useForGraphviz(const char *graphvizVersion);

/// Whether the overrides are in use; false: the engine's calls go to the library's own steps.
bool inUse();
void setInUse(bool inUse);

enum class Step { NetworkSimplex, RankingCleanup };

/// How many times the program's own `step` has run in place of the library's: the engine's
/// calls do reach it.
int runsOf(Step step);
void noteRun(Step step);

} // namespace EngineOverrides
