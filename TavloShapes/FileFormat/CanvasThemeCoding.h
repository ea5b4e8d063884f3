#pragma once
// The themes a document keeps: a canvas's "ThemeScope" (written when not 0) and, for a canvas
// with a theme of its own, "CanvasTheme" (the theme as ThemeCoding writes it); the document's
// shared theme under "SharedCanvasTheme". Reading a theme readies it and then gives it to the
// canvas or document (setTheme / setSharedTheme), which links the graphics to its styles.
// Themes inside themes are not written and not read.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

class PropertyListExportContext;
class PropertyListImportContext;
class VTModel;
class VTPortfolio;

namespace CanvasThemeCoding {
TAVLOSHAPES_EXPORT void encode(const VTModel &canvas, PlistDictionary &plist, PropertyListExportContext &context);
/// Call once the canvas's graphics are read. An unreadable theme is left out with a warning.
TAVLOSHAPES_EXPORT void decode(VTModel &canvas, const PlistDictionary &plist, PropertyListImportContext &context);
TAVLOSHAPES_EXPORT void encodeSharedTheme(const VTPortfolio &portfolio, PlistDictionary &plist,
                                          PropertyListExportContext &context);
/// Call once the document's canvases are read.
TAVLOSHAPES_EXPORT void decodeSharedTheme(VTPortfolio &portfolio, const PlistDictionary &plist,
                                          PropertyListImportContext &context);
} // namespace CanvasThemeCoding
