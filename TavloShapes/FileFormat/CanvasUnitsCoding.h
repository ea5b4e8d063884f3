#pragma once
// The property-list form of a canvas's units and view settings: "DisplayScale" (a dictionary
// of VTScale's stored form), "RulerOrigin" (point string, only when moved), "KeepToScale",
// "ZoomWYSIWYG", "CanvasScale", "CanvasOrigin" (point string) and "Prototypes" (tool kind ->
// graphic). Values at their defaults are not written; absent, wrong-typed or out-of-range
// values keep the canvas's defaults.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class PropertyListExportContext;
class PropertyListImportContext;
class VTModel;

namespace CanvasUnitsCoding {
TAVLOSHAPES_EXPORT void encode(const VTModel &model, PlistDictionary &plist, PropertyListExportContext &context);
TAVLOSHAPES_EXPORT void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context);
} // namespace CanvasUnitsCoding
