#pragma once
// Single- and multi-byte code pages of RTF: Windows-1252 built in, the rest through Qt's
// converters, Latin-1 where neither knows the page.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringDecoder>

#include <memory>

namespace detail {

inline constexpr int Windows1252 = 1252;
/// The symbol character set: bytes are taken as Latin-1.
inline constexpr int SymbolCodePage = 42;

/// The Windows-1252 byte for `c`, or -1 when the page has none.
int windows1252Byte(char16_t c);
/// The character of a Windows-1252 byte (the five unassigned bytes map to themselves).
char16_t windows1252Character(uchar byte);

/// The code page of an RTF \fcharset value; `documentCodePage` for the default set and
/// values we do not know.
int codePageForCharset(int charset, int documentCodePage);

/// Decodes bytes in code pages, keeping one converter per page.
class CodePageDecoder
{
public:
    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder *decoderFor(int codePage);
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

} // namespace detail
