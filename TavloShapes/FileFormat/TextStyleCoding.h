#pragma once
// The text styles in documents: the document's named styles under "TextStyles" (beside
// "Sheets"), and a graphic's own text style under "TextStyle" in its "Text" dictionary. Both
// are left out when they hold nothing, so documents without text styles are written as before.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <functional>

class Error;
class SolidGraphic;
class VSStyleContext;
class VTPortfolio;

namespace TextStyleCoding {

inline const QString DocumentKey = QStringLiteral("TextStyles");
inline const QString GraphicKey = QStringLiteral("TextStyle");

TAVLOSHAPES_EXPORT void encodeDocumentTextStyles(const VTPortfolio &portfolio, PlistDictionary &plist);
/// Reads the named styles before the canvases (their graphics cascade on them). False with
/// `error` set when the styles are unusable (a loop, too deep, too many).
TAVLOSHAPES_EXPORT bool decodeDocumentTextStyles(VTPortfolio &portfolio, const PlistDictionary &plist, Error *error,
                                                 const std::function<void(const QString &)> &addWarning = {});

/// Empty when the graphic's text style sets nothing and cascades on nothing.
TAVLOSHAPES_EXPORT PlistDictionary encodeGraphicTextStyle(const SolidGraphic &graphic);
/// Gives the graphic its text style without changing its text; the cascade is bound to
/// `context` when there is one, else once the graphic is configured with one.
TAVLOSHAPES_EXPORT void decodeGraphicTextStyle(SolidGraphic &graphic, const PlistDictionary &plist,
                                               const VSStyleContext *context,
                                               const std::function<void(const QString &)> &addWarning = {});

} // namespace TextStyleCoding
