#pragma once
// The plain characters of an RTF string, without Qt Gui: what a text index or a metadata
// extractor needs, not the formatting.
//
// Groups, control words and control symbols are honoured; the font, colour and style
// tables, document information, pictures, objects, headers, footers, field instructions
// and every "\*" destination are skipped. "\par", "\line", "\sect", "\page" and "\row"
// become "\n"; "\tab" and "\cell" become "\t". "\uN" gives its UTF-16 unit and skips the
// "\ucN" fallback characters that follow; "\'hh" bytes are decoded in the code page that
// "\ansicpg" declares (Windows-1252 by default, Latin-1 for pages nobody knows). Other
// characters stand for themselves, so text that was never converted to bytes keeps its
// characters. A string ending before its groups close gives the text read so far.

#include <TavloDocumentWalker/TavloDocumentWalkerExport.h>

#include <QtCore/QString>

#include <optional>

class TAVLODOCUMENTWALKER_EXPORT RTFPlainText
{
public:
    /// Longer strings are not parsed.
    static constexpr qsizetype MaximumInputLength = qsizetype(64) << 20;
    /// Groups nested deeper than this make the string fail.
    static constexpr int MaximumGroupDepth = 1000;

    /// The plain text of `rtf`; nothing when it does not start with "{\rtf", is longer
    /// than MaximumInputLength or nests groups deeper than MaximumGroupDepth.
    static std::optional<QString> extract(QStringView rtf);
};
