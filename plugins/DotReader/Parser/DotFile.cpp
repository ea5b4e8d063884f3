/*
 * Picks a text encoding from the bytes themselves and passes the decoded text to the parser.
 */
#include "DotFile.h"

#include <QtCore/QStringDecoder>

QString DotFile::decode(const QByteArray &bytes)
{
    // Checked first because neither 0xFF nor 0xFE can occur in valid UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The error flag is meaningful once decoding has run; a lone 0xE9, for instance, sets it and
    // leads to Latin-1.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return QString::fromLatin1(bytes);
}

bool DotFile::read(const QByteArray &bytes, DotGraph *graph, Error *error, const DotParserLimits &limits)
{
    return DotParser::parse(decode(bytes), graph, error, limits);
}
