#pragma once
// The built-in type table, read once by every VFTypeRegistry.

#include "VFTypeRegistry.h"

#include <vector>

namespace detail {
std::vector<VFType> builtInTypes();
}
