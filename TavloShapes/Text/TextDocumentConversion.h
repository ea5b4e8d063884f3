#pragma once
// Converts styled text to and from QTextDocument and the Qt text formats, for editing and drawing.

#include "TextAttributes.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCharFormat>

class AttributedString;
class QTextDocument;

/// Properties that carry model values the Qt formats cannot hold exactly, so that a conversion
/// to a document and back gives the same attributes. Stored family and font names stay as they
/// are in the model while the format's font family is the installed substitute.
namespace TextFormatProperty {
inline constexpr int StoredFontFamily = QTextFormat::UserProperty + 0x5100;
inline constexpr int StoredFontName = StoredFontFamily + 1;
inline constexpr int BaselineOffsetPoints = StoredFontFamily + 2;
inline constexpr int ForcedCaseValue = StoredFontFamily + 3;
inline constexpr int KerningPoints = StoredFontFamily + 4;
inline constexpr int AlignmentValue = StoredFontFamily + 5;
inline constexpr int LineSpacingMultiple = StoredFontFamily + 6;
inline constexpr int OutlineValue = StoredFontFamily + 7;
inline constexpr int TailIndentPoints = StoredFontFamily + 8;
inline constexpr int ExtraLineSpacingPoints = StoredFontFamily + 9;
inline constexpr int DefaultTabIntervalPoints = StoredFontFamily + 10;
inline constexpr int UnderlineStyleValue = StoredFontFamily + 11;
inline constexpr int StrikethroughStyleValue = StoredFontFamily + 12;
inline constexpr int StrikethroughColorValue = StoredFontFamily + 13;
inline constexpr int ShadowColorValue = StoredFontFamily + 14;
inline constexpr int ShadowOffsetPoints = StoredFontFamily + 15;
inline constexpr int ShadowBlurPoints = StoredFontFamily + 16;
inline constexpr int EndsCellBeforeRowEnd = StoredFontFamily + 17;
}

/// Formats for a run and a paragraph; units are points (the document's unit).
TAVLOSHAPES_EXPORT QTextCharFormat textCharFormat(const CharacterAttributes &attributes);
TAVLOSHAPES_EXPORT QTextBlockFormat textBlockFormat(const ParagraphAttributes &attributes);
TAVLOSHAPES_EXPORT CharacterAttributes characterAttributes(const QTextCharFormat &format);
TAVLOSHAPES_EXPORT ParagraphAttributes paragraphAttributes(const QTextBlockFormat &format);

/// Replaces the content of `document` by `text`. Needs a QGuiApplication.
TAVLOSHAPES_EXPORT void setTextDocumentContents(QTextDocument *document, const AttributedString &text);
/// The content of `document`; each block but the last ends with '\n'.
TAVLOSHAPES_EXPORT AttributedString attributedStringFromTextDocument(const QTextDocument &document);
