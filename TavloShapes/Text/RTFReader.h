#pragma once
// Reads RTF, as we write it and as word processors write it, into styled text.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class AttributedString;
class Error;

/// Reads the text, character attributes and paragraph attributes of RTF, and the names of the
/// style sheet's paragraph style of its first paragraph and of the styles that one is based on
/// (the named styles the text took). Tables, pictures, objects, headers, footnotes, character
/// styles and unknown destinations are skipped; table cells
/// and rows become paragraph breaks. Input that does not start with "{\rtf" is plain text.
/// Damaged RTF yields as much text as could be read, and false with an error in
/// `TextErrors::Domain` (TextErrors.h).
class TAVLOSHAPES_EXPORT RTFReader
{
public:
    /// Inputs larger than this (in bytes or UTF-16 units) are refused.
    static constexpr qsizetype MaximumInputSize = 64 * 1024 * 1024;
    /// Groups nested deeper than this end the reading.
    static constexpr int MaximumGroupDepth = 256;

    /// Bytes: characters above 0x7F that are not escaped are bytes of the declared code page.
    /// Plain text is read as UTF-8, or Windows-1252 when it is not valid UTF-8.
    static bool read(const QByteArray &data, AttributedString *result, Error *error = nullptr,
                     QStringList *styleNames = nullptr);
    /// A string (as documents store RTF): characters above 0x7F stand for themselves.
    static bool read(const QString &text, AttributedString *result, Error *error = nullptr,
                     QStringList *styleNames = nullptr);

    /// Whether the input starts (after white space) with "{\rtf".
    static bool isRTF(const QByteArray &data);
    static bool isRTF(const QString &text);
};
