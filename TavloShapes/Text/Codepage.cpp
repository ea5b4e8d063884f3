/*
 * Turns bytes in a numbered code page into text, and maps charset numbers to those code pages.
 * Windows-1252 goes through a local table in both directions, while other pages use a
 * QStringDecoder made on first use and kept by the decoder object. The symbol page, and pages with
 * no usable converter, are read as Latin-1, so every byte still yields a character.
 */
#include "Codepage_p.h"

namespace detail {

namespace {
// Indexed by byte minus 0x80; entries such as 0x0081 map to themselves, so all 32 bytes survive a
// round trip.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage == 874)
        return "windows-874";
    if (codePage >= 437 && codePage <= 869)
        return "IBM" + QByteArray::number(codePage);
    // The name may match no converter; decoderFor() then yields null.
    return "cp" + QByteArray::number(codePage);
}
} // namespace

int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // 0x20AC sits at index 0 and gives 0x80; 0x0178 at index 31 gives 0x9F. A character found
    // nowhere gives -1.
    for (int i = 0; i < 32; ++i)
        if (windows1252High[i] == c)
            return 0x80 + i;
    return -1;
}

char16_t windows1252Character(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : char16_t(byte);
}

int codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return Windows1252;
    case 2: return SymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

QString CodePageDecoder::decode(const QByteArray &bytes, int codePage)
{
    if (codePage == Windows1252) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(windows1252Character(uchar(bytes[i])));
        return text;
    }
    QStringDecoder *decoder = codePage == SymbolCodePage ? nullptr : decoderFor(codePage);
    if (!decoder)
        return QString::fromLatin1(bytes);
    // The decoder is shared between calls, so a multibyte character cut off at the end of one
    // input would otherwise run into the next.
    decoder->resetState();
    QString text = decoder->decode(bytes);
    return text;
}

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        auto decoder = std::make_shared<QStringDecoder>(converterName(codePage).constData());
        // A null entry is stored too, so an unsupported page is looked up only once.
        if (!decoder->isValid())
            decoder.reset();
        it = m_decoders.insert(codePage, decoder);
    }
    // The map keeps ownership; callers must not delete the pointer.
    return it->get();
}

} // namespace detail
