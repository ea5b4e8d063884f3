#pragma once
// The document model's version, written into every document it saves.

#include <TavloShapes/TavloShapesExport.h>

namespace TavloShapes {
/// Version of the native property-list form (docs/file-format.md).
inline constexpr int FileFormatVersion = 1;
}
