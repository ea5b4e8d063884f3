#pragma once
// The texts typing on the canvas can go into: visible solid graphics whose text may change,
// with the members of groups and tables taken in their order. Moving the typing from one
// graphic to another (Tab, a copy beside the graphic typed in) counts texts in this order.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

/// Appends the texts of `graphic` to `texts`.
VANTATAVLOAPP_EXPORT void appendTypableTexts(const GraphicPtr &graphic, GraphicList &texts);
/// The texts of `graphic` alone.
VANTATAVLOAPP_EXPORT GraphicList typableTextsOf(const GraphicPtr &graphic);
