#pragma once
// The property-list form of what a canvas owns besides its layers: the grid ("GridInfo"),
// the guides ("Guides", a list of guides each with "Vertical" and "Position") and the
// automatic-layout settings ("LayoutInfo"). Absent keys leave the canvas without them.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class PropertyListImportContext;
class VTModel;

namespace CanvasSettingsCoding {

TAVLOSHAPES_EXPORT void encode(const VTModel &model, PlistDictionary &plist);
/// Reads the settings into `model` (without undo when the caller switched it off); bad
/// entries are skipped with a warning of the context.
TAVLOSHAPES_EXPORT void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context);

inline constexpr qsizetype MaximumGuides = 10000;

} // namespace CanvasSettingsCoding
