#include "EngineOverrides.h"

#include <cstring>

namespace {

bool overridesInUse = false;
int runs[2] = {0, 0};

} // namespace

namespace EngineOverrides {

void useForGraphviz(const char *graphvizVersion)
{
    overridesInUse = graphvizVersion && std::strcmp(graphvizVersion, MatchedGraphvizVersion) == 0;
}

bool inUse()
{
    return overridesInUse;
}

void setInUse(bool inUse)
{
    overridesInUse = inUse;
}

int runsOf(Step step)
{
    return runs[int(step)];
}

void noteRun(Step step)
{
    ++runs[int(step)];
}

} // namespace EngineOverrides
