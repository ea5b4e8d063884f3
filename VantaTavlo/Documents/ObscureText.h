#pragma once
// Replacing the readable text of a document by placeholder letters, so that a copy can go out
// with a problem report: shapes, layout and structure stay, the words do not. Every letter,
// digit and symbol becomes "x"; white space, newlines and punctuation stay. Variable
// placeholders ("<%...%>") in names and texts are kept as they are.
//
// Obscuring changes the objects and cannot be undone: it is meant for a copy of a document.
// Main thread only.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>

class AttributedString;
class Graphic;
class GraphDocument;
class VTLayer;
class VTModel;
class VTPortfolio;

namespace ObscureText {

/// Whether a character (a code point) is replaced: anything but white space, newlines and
/// punctuation.
VANTATAVLOAPP_EXPORT bool isObscured(char32_t character);

/// The string with every obscured character replaced by one "x" (one per code point, so a
/// character outside the basic plane also becomes a single "x").
VANTATAVLOAPP_EXPORT QString obscuredString(const QString &text);
/// The same, but every "<%" up to the next "%>" (markers included) is copied unchanged. An
/// unclosed "<%" is obscured like the rest.
VANTATAVLOAPP_EXPORT QString obscuredStringKeepingPlaceholders(const QString &text);
/// Styled text obscured with placeholders kept; the character and paragraph styles stay on
/// the characters they were on.
VANTATAVLOAPP_EXPORT AttributedString obscuredAttributedString(const AttributedString &text);

/// User data with every key and value obscured. Lists and dictionaries are obscured element by
/// element; every other value is taken as its text and becomes a string of placeholders:
/// numbers, truth values (as 1 or 0), dates and raw data (as hexadecimal digits) alike, so
/// that nothing of the value is left but the length of its text.
VANTATAVLOAPP_EXPORT PlistDictionary obscuredUserData(const PlistDictionary &userData);
VANTATAVLOAPP_EXPORT Plist obscuredValue(const Plist &value);

/// The portfolio's user data, then the creator and the last modifier.
VANTATAVLOAPP_EXPORT void obscureText(GraphDocument &document);
/// The portfolio's user data.
VANTATAVLOAPP_EXPORT void obscureText(VTPortfolio &portfolio);
/// The canvas's user data and title, then every layer.
VANTATAVLOAPP_EXPORT void obscureText(VTModel &canvas);
/// The layer's name.
VANTATAVLOAPP_EXPORT void obscureText(VTLayer &layer);
/// The graphic's user data, name (placeholders kept), URL or file link and notes; the text of
/// a shape (placeholders kept); every member of a group, hidden or not.
VANTATAVLOAPP_EXPORT void obscureText(Graphic &graphic);

/// The whole document, without undo registration: the document, every canvas and master
/// canvas, and every graphic on them.
VANTATAVLOAPP_EXPORT void obscureAllText(GraphDocument &document);

} // namespace ObscureText
