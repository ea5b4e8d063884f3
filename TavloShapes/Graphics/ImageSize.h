#pragma once
// Whether a graphic shows an image with a size of its own that its frame can be fitted to
// (Size to Fit Image): a solid graphic filled with an image whose natural size is not empty.

#include <TavloShapes/TavloShapesExport.h>

class Graphic;

TAVLOSHAPES_EXPORT bool hasImageSize(const Graphic &graphic);
