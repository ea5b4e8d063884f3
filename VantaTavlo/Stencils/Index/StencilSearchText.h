#pragma once
// The text the stencil index keeps of a stencil graphic, and how search words meet it.
//
// The searchable text of a graphic is its name (or, without one, the word for its kind: "Bézier"
// for a bezier shape, the shape's description for a shape), the plain text of its text, its
// notes and its labels, and the values of its user data, each part on a line of its own so that
// a word never matches across two parts. Both the stored text and the search words are folded
// the same way: canonical decomposition, combining marks dropped, case folded; so "cafe" finds
// "Café".

#include <TavloStencilIndex/TavloStencilIndexExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace StencilSearchText {

/// `text` without diacritics and case: NFD, combining marks removed, case-folded.
TAVLOSTENCILINDEX_EXPORT QString fold(const QString &text);
/// The words of a search: `text` split at blanks and tabs only, empty pieces dropped.
TAVLOSTENCILINDEX_EXPORT QStringList words(const QString &text);
/// Whether every word (folded) occurs in `foldedText`; true for no words.
TAVLOSTENCILINDEX_EXPORT bool matches(const QString &foldedText, const QStringList &words);

/// The searchable text of a graphic's property list; nothing when it would be empty.
TAVLOSTENCILINDEX_EXPORT std::optional<QString> searchText(const PlistDictionary &graphic);
/// The characters of an RTF text; nothing when it is not RTF.
TAVLOSTENCILINDEX_EXPORT std::optional<QString> plainTextFromRTF(const QString &rtf);

/// Whether the graphic, or a graphic inside it, carries a script action (a compiled script, a
/// script's source or an automation action).
TAVLOSTENCILINDEX_EXPORT bool hasScriptAction(const PlistDictionary &graphic);
/// The graphic without its script actions (and those of the graphics inside it).
TAVLOSTENCILINDEX_EXPORT PlistDictionary withoutScriptActions(const PlistDictionary &graphic);
/// A SHA-256 digest of every script action of the stencil file at `path` (its canvases'
/// graphics, groups' members included); empty when it has none or cannot be read.
TAVLOSTENCILINDEX_EXPORT QByteArray scriptActionsDigestOfFile(const QString &path);

} // namespace StencilSearchText
