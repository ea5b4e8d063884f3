#pragma once
// A copy that replaces a graphic (a graphic moved to another canvas of its document is a copy
// put there and the original taken away) takes over the original's links between symbols.

#include <TavloShapes/TavloShapesExport.h>

class Graphic;

/// Gives `copy` `original`'s place in the links between symbols: the instances of `original`
/// follow `copy` instead, and `copy` follows what `original` follows, overriding what it
/// overrides. The members of two groups take over from the members at the same place. W
TAVLOSHAPES_EXPORT void transferReferenceInformation(Graphic &copy, Graphic &original);
