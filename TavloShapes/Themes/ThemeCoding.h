#pragma once
// The property-list form of a theme: a canvas (ModelCoding) whose style graphics carry their
// roles in their user data. Reading readies the canvas as a theme: it is marked as one and
// its variants are linked to the shape style again.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

class Error;
class PropertyListExportContext;
class PropertyListImportContext;

namespace ThemeCoding {

TAVLOSHAPES_EXPORT PlistDictionary propertyListRepresentation(const VTModel &theme, PropertyListExportContext &context);
/// A theme read from `plist`, or null with `error` set. `portfolio` is the document the theme
/// belongs to (null for a free-standing theme).
TAVLOSHAPES_EXPORT VTModelPtr themeWithPropertyListRepresentation(const PlistDictionary &plist,
                                                                  PropertyListImportContext &context,
                                                                  VTPortfolio *portfolio, Error *error);

} // namespace ThemeCoding
