#pragma once
// Walks a native document's top-level property list: reports every piece of human-readable
// text to a visitor and counts canvases, layers, top-level graphics and pages.
//
// Keys read (a missing key, or a value of another type than listed, reads as empty):
//   document: "Sheets" (array of canvases; without it the document is its single canvas),
//             "MasterSheets" (array of canvases), "UserInfo" (dictionary)
//   canvas:   "SheetTitle" (string), "GraphicsList" (array of graphics), "Layers" (array of
//             dictionaries with "Name"), "HPages"/"VPages" (numbers), "UserInfo"
//   graphic:  "Name" (string), "Text" (dictionary whose "Text" is RTF), "Notes" (RTF),
//             "Labels" (array of {"Label": {"Text": {"Text": RTF}}}), "UserInfo",
//             "Graphics" (array of child graphics)
// Arrays are walked from their last element to their first. The walk never throws.

#include <TavloDocumentWalker/TavloDocumentWalkerExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <functional>
#include <optional>

/// What the walker counted. The caller zeroes it; the walker only adds to it, except that
/// a document without "Sheets" sets `canvases` to 1.
struct DocumentCounts
{
    quint64 canvases = 0;
    quint64 layers = 0;
    quint64 graphics = 0;   ///< top-level graphics only: a group counts once
    quint64 pages = 0;
};

/// What a report holds.
enum VisitKind : qint32 {
    GraphicText = 0,    ///< a graphic's text or a label's text (plain)
    GraphicInfo = 1,    ///< a graphic's name, its notes (plain), its user-info entries
    CanvasInfo = 2,     ///< a canvas title, a layer name, a canvas's user-info entries
    DocumentInfo = 3,   ///< a document user-info entry, its value as stored
};

/// Receives one report: its kind, the user-info key (only user-info entries have one) and
/// the value. Titles and layer names are reported even when absent, as the null value.
/// Canvas and graphic user-info values arrive as their description string
/// (`plistDescription`), document user-info values as stored.
using DocumentTextVisitor = std::function<void(qint32 kind, const std::optional<QString> &key, const Plist &value)>;

/// Walks the whole document: its canvases (or itself as the one canvas), then its master
/// canvases (which add layers, graphics and pages but not canvases), then its "UserInfo".
TAVLODOCUMENTWALKER_EXPORT void walkDocumentPlist(const PlistDictionary &document, DocumentCounts &counts,
                                                  const DocumentTextVisitor &visitor);
/// Walks one canvas: title, graphics, layer names, pages, then its "UserInfo".
TAVLODOCUMENTWALKER_EXPORT void walkCanvasPlist(const PlistDictionary &canvas, DocumentCounts &counts,
                                                const DocumentTextVisitor &visitor);
/// Walks one graphic: name, text, notes, labels, "UserInfo", then its child graphics.
TAVLODOCUMENTWALKER_EXPORT void walkGraphicPlist(const PlistDictionary &graphic, const DocumentTextVisitor &visitor);
/// Reports the plain text of an RTF string with `kind` and no key. Nothing is reported for
/// a null, non-string or empty value, nor for one that does not parse as RTF.
TAVLODOCUMENTWALKER_EXPORT void reportRTFText(const DocumentTextVisitor &visitor, qint32 kind, const Plist &rtf);

/// Child graphics deeper than this are not walked (the property-list readers already stop
/// at a smaller depth; this guards dictionaries built in memory).
inline constexpr int DocumentWalkerMaximumGraphicDepth = 1000;
