#pragma once
// The property-list form of a canvas's page geometry: "PageOrientation", "CustomMargins",
// "LeftMargin", "RightMargin", "TopMargin", "BottomMargin", "AutosizingBehavior",
// "AutosizingMargin" and "SizeInPages" (not written at their defaults), the arrangement:
// "RowAlignment", "ColumnAlignment", "RowSpacing", "ColumnSpacing", and of the canvas's
// appearance settings "PrintOnOnePage" and "DefaultMagnetSet". Absent, wrong-typed or
// out-of-range values keep the canvas's defaults.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class VTModel;

namespace CanvasPageCoding {
TAVLOSHAPES_EXPORT void encode(const VTModel &model, PlistDictionary &plist);
TAVLOSHAPES_EXPORT void decode(VTModel &model, const PlistDictionary &plist);
} // namespace CanvasPageCoding
