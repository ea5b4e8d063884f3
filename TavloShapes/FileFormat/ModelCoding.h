#pragma once
// The property-list form of a canvas: title, identifiers, size, pages, user data, layers and
// the top-level graphics in "GraphicsList", each with the index of its layer.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

class Error;
class PropertyListExportContext;
class PropertyListImportContext;

namespace ModelCoding {

/// The most layers one canvas may have.
inline constexpr qsizetype maximumLayers = 10000;

TAVLOSHAPES_EXPORT PlistDictionary propertyListRepresentation(const VTModel &model, PropertyListExportContext &context);

/// Fills `model`, a new canvas with no layers (already given its portfolio, not yet inserted),
/// from `plist`. Problems that lose part of the canvas become warnings of the context; the
/// answer is false with `error` set only when nothing usable could be read.
TAVLOSHAPES_EXPORT bool loadPropertyListRepresentation(VTModel &model, const PlistDictionary &plist,
                                                       PropertyListImportContext &context, Error *error);

} // namespace ModelCoding
