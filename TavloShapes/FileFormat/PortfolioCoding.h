#pragma once
// The property-list form of a document's content: its canvases ("Sheets"), master canvases
// ("MasterSheets"), user data and identifier. The document adds its own keys beside these.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <vector>

class Error;
class PropertyListExportContext;
class PropertyListImportContext;
class VTPortfolio;

namespace PortfolioCoding {

/// The most canvases (and, separately, master canvases) one document may have.
inline constexpr qsizetype maximumCanvases = 10000;

/// Adds the portfolio's keys to `plist`. The image list is written last, from the images
/// the canvases referred to while being written.
TAVLOSHAPES_EXPORT void addPropertyListRepresentation(const VTPortfolio &portfolio, PlistDictionary &plist,
                                                      PropertyListExportContext &context);

/// Fills an empty portfolio from a document's property list. A dictionary without "Sheets"
/// is itself the only canvas. False with `error` set when the content is unusable; lesser
/// problems become warnings of the context. `packageFiles` answers the bytes of a file
/// stored beside the property list (package documents), or nothing.
TAVLOSHAPES_EXPORT bool loadPropertyListRepresentation(VTPortfolio &portfolio, const PlistDictionary &plist,
                                                       PropertyListImportContext &context, Error *error,
                                                       const std::function<QByteArray(const QString &)> &packageFiles = {});

} // namespace PortfolioCoding
