#pragma once
// The property-list form of a canvas's background graphic, "CanvasBackground": the graphic
// painting the canvas under everything (its fill, image fill, stroke and shadow, whether its
// styles take the look of the graphic they follow, its notes and data). Written only when it
// differs from a new canvas's background; a theme keeps its background among its graphics and
// writes none. An absent or unreadable entry keeps the canvas's default background.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class PropertyListExportContext;
class PropertyListImportContext;
class VTModel;

namespace CanvasBackgroundCoding {
TAVLOSHAPES_EXPORT void encode(const VTModel &model, PlistDictionary &plist, PropertyListExportContext &context);
TAVLOSHAPES_EXPORT void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context);
} // namespace CanvasBackgroundCoding
