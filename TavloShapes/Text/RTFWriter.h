#pragma once
// Writes styled text as compact RTF 1.x: a font table, a colour table and one group per run.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class AttributedString;

/// What RTF keeps: every attribute of `CharacterAttributes` and `ParagraphAttributes` except the
/// alpha of colours, weights between normal and bold (a run is bold or not) and the lower-case
/// and capitalised forced cases (RTF has no words for them). Sizes are rounded to half points,
/// indents, spacings and kerning to twips, line spacing to 1/240.
class TAVLOSHAPES_EXPORT RTFWriter
{
public:
    /// The RTF as 7-bit ASCII bytes (other characters are escaped). With `styleNames` (the
    /// named styles the text's style cascades on, first first) it has a style sheet: one
    /// paragraph style per name, each based on the next, and every paragraph in the first.
    static QByteArray write(const AttributedString &text, const QStringList &styleNames = {});
    /// The same, as a string (the form stored in documents).
    static QString writeString(const AttributedString &text, const QStringList &styleNames = {});
};
