#pragma once
// The texts edited in place now, across the process: a text area's editing counts from the
// moment its editor opens until its editing ends or its graphic goes.

#include <TavloShapes/TavloShapesExport.h>

namespace TextEditingSessions {

/// Whether any text area has an editor open now: when none has, no graphic is being typed in
/// and nobody need look through graphics for one.
TAVLOSHAPES_EXPORT bool anyOpen();

} // namespace TextEditingSessions
