#pragma once
// How many graphics a thread has made as copies of others: what a change that should copy none
// made, for the tests and for profiling.

#include <TavloShapes/TavloShapesExport.h>

#include <cstdint>

namespace GraphicCopies {

/// The copies made on the calling thread since it started.
TAVLOSHAPES_EXPORT std::uint64_t madeOnThisThread();

} // namespace GraphicCopies
