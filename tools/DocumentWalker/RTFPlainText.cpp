#include "RTFPlainText.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace {

constexpr int DefaultCodePage = 1252;
constexpr int MaximumUnicodeSkip = 16;
constexpr int MaximumControlWordLength = 32;
constexpr int MaximumParameterDigits = 10;

// Destinations whose content is not text of the document.
constexpr const char16_t *skippedDestinations[] = {
    u"fonttbl", u"colortbl", u"stylesheet", u"info", u"pict", u"object", u"header", u"headerl", u"headerr",
    u"headerf", u"footer", u"footerl", u"footerr", u"footerf", u"footnote", u"fldinst", u"listtable",
    u"listoverridetable", u"revtbl", u"rsidtbl", u"generator", u"xmlnstbl", u"themedata", u"colorschememapping",
    u"datastore", u"latentstyles", u"filetbl", u"bkmkstart", u"bkmkend", u"pgdsctbl", u"private", u"xe", u"tc",
    u"txe", u"objdata", u"result",
};

struct SpecialCharacter
{
    const char16_t *word;
    char16_t character;
};

constexpr SpecialCharacter specialCharacters[] = {
    {u"par", u'\n'},      {u"line", u'\n'},      {u"sect", u'\n'},      {u"page", u'\n'},
    {u"row", u'\n'},      {u"tab", u'\t'},       {u"cell", u'\t'},      {u"emdash", 0x2014},
    {u"endash", 0x2013},  {u"emspace", 0x2003},  {u"enspace", 0x2002},  {u"qmspace", 0x2005},
    {u"bullet", 0x2022},  {u"lquote", 0x2018},   {u"rquote", 0x2019},   {u"ldblquote", 0x201C},
    {u"rdblquote", 0x201D}, {u"zwj", 0x200D},    {u"zwnj", 0x200C},     {u"ltrmark", 0x200E},
    {u"rtlmark", 0x200F},
};

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

QByteArray converterName(int codePage)
{
    if (codePage == 65001)
        return "UTF-8";
    if (codePage == 10000)
        return "macintosh";
    return "cp" + QByteArray::number(codePage);
}

class Parser
{
public:
    explicit Parser(QStringView input) : m_in(input) {}

    std::optional<QString> run()
    {
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            if (c == u'{') {
                flushBytes();
                if (int(m_groups.size()) >= RTFPlainText::MaximumGroupDepth)
                    return std::nullopt;
                m_groups.push_back(m_groups.empty() ? Group() : m_groups.back());
                m_skipCount = 0;
                ++m_pos;
            } else if (c == u'}') {
                flushBytes();
                m_skipCount = 0;
                ++m_pos;
                if (!m_groups.empty())
                    m_groups.pop_back();
                if (m_groups.empty())
                    break; // the outer group ends the document
            } else if (c == u'\\') {
                controlSequence();
            } else {
                ++m_pos;
                if (c != u'\r' && c != u'\n')
                    put(c.unicode());
            }
        }
        flushBytes();
        return m_out;
    }

private:
    struct Group
    {
        bool skip = false;
        int unicodeSkip = 1;
    };

    Group &group() { return m_groups.back(); }

    // Whether the next character is swallowed: in a skipped destination, or as the
    // fallback of a preceding \uN.
    bool swallow()
    {
        if (m_groups.empty() || group().skip)
            return true;
        if (m_skipCount > 0) {
            --m_skipCount;
            return true;
        }
        return false;
    }

    void put(char16_t character)
    {
        if (swallow())
            return;
        flushBytes();
        m_out.append(QChar(character));
    }

    void putByte(char byte)
    {
        if (!swallow())
            m_bytes.append(byte);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        auto found = m_decoders.find(m_codePage);
        if (found == m_decoders.end())
            found = m_decoders.emplace(m_codePage, QStringDecoder(converterName(m_codePage).constData(),
                                                                  QStringConverter::Flag::Stateless)).first;
        if (found->second.isValid())
            m_out.append(found->second.decode(m_bytes));
        else
            m_out.append(QString::fromLatin1(m_bytes));
        m_bytes.clear();
    }

    void controlSequence()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in[m_pos];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case u'\'': {
            const int high = m_pos < m_in.size() ? hexValue(m_in[m_pos]) : -1;
            const int low = m_pos + 1 < m_in.size() ? hexValue(m_in[m_pos + 1]) : -1;
            if (high >= 0 && low >= 0) {
                m_pos += 2;
                putByte(char(high * 16 + low));
            }
            break;
        }
        case u'\\':
        case u'{':
        case u'}': put(c.unicode()); break;
        case u'~': put(0x00A0); break;
        case u'_': put(0x2011); break;
        case u'\n':
        case u'\r': put(u'\n'); break;
        case u'*':
            if (!m_groups.empty())
                group().skip = true;
            break;
        default: swallow(); break; // \- \| \: and unknown symbols carry no text
        }
    }

    void controlWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const QStringView word = m_in.sliced(start, m_pos - start);
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == u'-') {
            negative = true;
            ++m_pos;
        }
        qint64 parameter = 0;
        int digits = 0;
        while (m_pos < m_in.size() && m_in[m_pos].isDigit() && m_in[m_pos].unicode() < 0x80) {
            if (digits < MaximumParameterDigits)
                parameter = parameter * 10 + (m_in[m_pos].unicode() - u'0');
            ++digits;
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        const bool hasParameter = digits > 0;
        const int value = int(std::clamp<qint64>(parameter, INT_MIN, INT_MAX));
        if (m_pos < m_in.size() && m_in[m_pos] == u' ')
            ++m_pos; // the delimiter belongs to the word
        if (word.size() > MaximumControlWordLength)
            return;
        handleWord(word, hasParameter, value);
    }

    void handleWord(QStringView word, bool hasParameter, int value)
    {
        if (word == u"bin") {
            // Binary data: skipped whole, whatever the state.
            const qsizetype length = hasParameter ? std::max(0, value) : 0;
            m_pos += std::min(length, m_in.size() - m_pos);
            return;
        }
        if (m_groups.empty() || group().skip)
            return;
        for (const char16_t *destination : skippedDestinations) {
            if (word == destination) {
                group().skip = true;
                return;
            }
        }
        if (word == u"uc") {
            group().unicodeSkip = std::clamp(value, 0, MaximumUnicodeSkip);
            return;
        }
        if (word == u"ansicpg") {
            if (value > 0)
                setCodePage(value);
            return;
        }
        if (word == u"ansi" || word == u"mac" || word == u"pc" || word == u"pca") {
            setCodePage(word == u"ansi" ? DefaultCodePage : word == u"mac" ? 10000 : word == u"pc" ? 437 : 850);
            return;
        }
        if (word == u"u") {
            if (!hasParameter || value < -32768 || value > 65535)
                return;
            if (m_skipCount > 0) {
                --m_skipCount;
                return;
            }
            put(char16_t(value < 0 ? value + 65536 : value));
            m_skipCount = group().unicodeSkip;
            return;
        }
        for (const SpecialCharacter &special : specialCharacters) {
            if (word == special.word) {
                put(special.character);
                return;
            }
        }
        swallow(); // formatting words carry no text, but count as one fallback character
    }

    void setCodePage(int codePage)
    {
        flushBytes();
        m_codePage = codePage;
    }

    QStringView m_in;
    qsizetype m_pos = 0;
    std::vector<Group> m_groups;
    int m_skipCount = 0;
    int m_codePage = DefaultCodePage;
    QByteArray m_bytes;
    std::map<int, QStringDecoder> m_decoders;
    QString m_out;
};

} // namespace

std::optional<QString> RTFPlainText::extract(QStringView rtf)
{
    if (rtf.size() > MaximumInputLength || !rtf.startsWith(u"{\\rtf"))
        return std::nullopt;
    return Parser(rtf).run();
}
