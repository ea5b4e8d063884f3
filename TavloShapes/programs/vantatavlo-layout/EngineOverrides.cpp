#include "EngineOverrides.h"

#include <cstring>

namespace {

bool overridesInUse = false;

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

} // namespace EngineOverrides
