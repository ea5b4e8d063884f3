#pragma once
// The property-list form of a layer's own attributes (its graphics are listed by the canvas).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/Plist.h>

class PropertyListExportContext;
class PropertyListImportContext;

namespace LayerCoding {

TAVLOSHAPES_EXPORT PlistDictionary propertyListRepresentation(const VTLayer &layer, PropertyListExportContext &context);
/// A free-standing layer with the attributes of `plist` and no graphics.
TAVLOSHAPES_EXPORT VTLayerPtr layerWithPropertyList(const PlistDictionary &plist, PropertyListImportContext &context);

} // namespace LayerCoding
