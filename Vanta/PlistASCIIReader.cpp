// Reads the old-style (OpenStep) form: { key = value; }, ( a, b ), <hex data>, quoted and
// unquoted strings, comments, the typed values <*I12> <*R1.5> <*BY> <*D...> some writers add, and
// strings files ("key" = "value"; without the outer braces). Written to tolerate files from many
// tools: UTF-16 input with a byte-order mark is converted, and strings that are not valid UTF-8
// read as Latin-1.

#include "Plist_p.h"

#include <QtCore/QDate>
#include <QtCore/QStringDecoder>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <cstring>
#include <string>

namespace detail {
namespace {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// '/' counts as a token character, so a comment is recognised only where skipSpace() runs: "a//b"
// is one string. Bytes outside ASCII are not accepted here, so text holding them has to be quoted.
inline bool isUnquotedCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || c == '/' || c == ':' || c == '.' || c == '-';
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 folds upper case onto lower case: 'B' (0x42) becomes 'b' (0x62), which
    // gives 11.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// A recursive-descent parser over one cursor, m_p. A parse function starts with the cursor on or
// just inside its construct and, on success, leaves it right after the construct. A false return
// means the failure is already recorded, so callers just pass it up.
class ASCIIPlistParser
{
public:
    ASCIIPlistParser(const QByteArray &bytes, const PlistIO::ReadOptions &options)
        : m_bytes(bytes), m_maximumDepth(options.maximumDepth)
    {
        // The rest of the parser compares single bytes, so UTF-16 text is turned into UTF-8 first
        // and a byte-order mark is dropped; left in place, the mark would be refused as an
        // unexpected character.
        if (m_bytes.startsWith("\xFF\xFE") || m_bytes.startsWith("\xFE\xFF")) {
            QStringDecoder decoder(m_bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            m_bytes = QString(decoder(QByteArrayView(m_bytes).sliced(2))).toUtf8();
        } else if (m_bytes.startsWith("\xEF\xBB\xBF")) {
            m_bytes = m_bytes.mid(3);
        }
        // Set after the conversion above, because that may replace the buffer these pointers refer
        // to.
        m_begin = m_bytes.constData();
        m_p = m_begin;
        m_end = m_begin + m_bytes.size();
    }

    Plist parse(Error *error)
    {
        Plist result;
        // The line number is worked out only on failure, which spares successful reads from
        // counting lines.
        if (!parseDocument(result))
            return plistReadFailure(error, m_code, QStringLiteral("%1 (line %2)").arg(m_reason).arg(lineOf(m_failure)));
        return result;
    }

private:
    bool fail(const char *reason, VantaErrors::Code code = VantaErrors::PropertyListMalformed)
    {
        // The first failure wins: it is closest to the cause, and a later call while unwinding
        // cannot replace it. The position is taken from the cursor, so call this before moving on.
        // The result is false so that callers can write "return fail(...)".
        if (m_reason.isEmpty()) {
            m_reason = QString::fromLatin1(reason);
            m_code = code;
            m_failure = m_p;
        }
        return false;
    }

    int lineOf(const char *position) const
    {
        int line = 1;
        for (const char *q = m_begin; q < position && q < m_end; ++q)
            line += *q == '\n';
        return line;
    }

    // Skips white space and comments; false on an unterminated block comment.
    bool skipSpace()
    {
        // Loops because white space and comments can alternate any number of times before the next
        // token.
        for (;;) {
            while (m_p < m_end && isSpace(*m_p))
                ++m_p;
            if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '/') {
                while (m_p < m_end && *m_p != '\n' && *m_p != '\r')
                    ++m_p;
            } else if (m_end - m_p >= 2 && m_p[0] == '/' && m_p[1] == '*') {
                const char *close = nullptr;
                for (const char *q = m_p + 2; q + 1 < m_end; ++q) {
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                }
                if (!close)
                    return fail("Unterminated comment.");
                m_p = close + 2;
            } else {
                return true;
            }
        }
    }

    bool parseDocument(Plist &result)
    {
        if (!skipSpace())
            return false;
        if (m_p == m_end) {
            // An empty strings file.
            result = Plist(PlistDictionary());
            return true;
        }
        // Remembered because a strings file can be told from a lone string only after its first
        // key has been read. For "a" = "b"; the first pass reads "a", sees '=', then goes back
        // here and reads the text again as entries.
        const char *start = m_p;
        if (!parseValue(result, 0) || !skipSpace())
            return false;
        if (m_p < m_end && (*m_p == '=' || *m_p == ';') && result.isString()) {
            // A strings file: dictionary entries without the outer braces.
            m_p = start;
            PlistDictionary dictionary;
            // Depth 1, as if the braces were there, so nesting limits apply the same way to both
            // spellings of a dictionary.
            if (!parseEntries(dictionary, 1, /*terminator*/ 0))
                return false;
            result = Plist(std::move(dictionary));
            return true;
        }
        if (m_p != m_end)
            return fail("Content after the end of the property list.");
        return true;
    }

    // The caller must have skipped white space. `depth` is the number of containers already open
    // around this value; opening one more is checked against the limit first, which also bounds
    // the recursion. With a limit of 512, a container at depth 511 is accepted and one at depth
    // 512 fails.
    bool parseValue(Plist &out, int depth)
    {
        if (m_p >= m_end)
            return fail("Truncated property list.");
        switch (*m_p) {
        case '{': {
            if (depth + 1 > m_maximumDepth)
                return failTooDeep();
            ++m_p;
            PlistDictionary dictionary;
            if (!parseEntries(dictionary, depth + 1, '}'))
                return false;
            out = Plist(std::move(dictionary));
            return true;
        }
        case '(':
            if (depth + 1 > m_maximumDepth)
                return failTooDeep();
            ++m_p;
            return parseArray(out, depth + 1);
        case '<':
            ++m_p;
            // The '*' must follow '<' directly; with a space between them the text is read as
            // hexadecimal data and fails on the '*'.
            if (m_p < m_end && *m_p == '*')
                return parseTypedValue(out);
            return parseData(out);
        case '"':
        case '\'': {
            QString text;
            if (!parseQuotedString(text))
                return false;
            out = Plist(std::move(text));
            return true;
        }
        default:
            // An unquoted token is a string even when it looks like a number: 12 reads as "12",
            // and integers come only from the typed form. Latin-1 decoding is exact because the
            // accepted characters are all ASCII.
            if (isUnquotedCharacter(*m_p)) {
                const char *start = m_p;
                while (m_p < m_end && isUnquotedCharacter(*m_p))
                    ++m_p;
                out = Plist(QString::fromLatin1(start, m_p - start));
                return true;
            }
            return fail("Unexpected character.");
        }
    }

    bool failTooDeep()
    {
        // Keeps the first failure, as fail() does, but with a reason that depends on the limit and
        // its own error code.
        if (m_reason.isEmpty()) {
            m_reason = plistTooDeepReason(m_maximumDepth);
            m_code = VantaErrors::PropertyListTooDeep;
            m_failure = m_p;
        }
        return false;
    }

    // Entries "key = value;" up to `terminator` (0: the end of the input).
    bool parseEntries(PlistDictionary &dictionary, int depth, char terminator)
    {
        for (;;) {
            if (!skipSpace())
                return false;
            if (m_p >= m_end) {
                if (terminator == 0)
                    break;
                return fail("Truncated dictionary.");
            }
            if (*m_p == terminator) {
                ++m_p;
                break;
            }
            Plist key;
            // With these three ruled out, parseValue() can only produce a string on success, so
            // key.toString() below never falls back to an empty key.
            if (*m_p == '{' || *m_p == '(' || *m_p == '<')
                return fail("A dictionary key is not a string.");
            if (!parseValue(key, depth) || !skipSpace())
                return false;
            // Accepted only without braces: "OK"; gives the entry OK = OK, while { OK; } fails for
            // want of '='.
            if (m_p < m_end && *m_p == ';' && terminator == 0) {
                // Strings files allow a bare key, meaning the key is its own value.
                ++m_p;
                dictionary.append(key.toString(), key);
                continue;
            }
            if (m_p >= m_end || *m_p != '=')
                return fail("Expected '=' after a dictionary key.");
            ++m_p;
            if (!skipSpace())
                return false;
            Plist value;
            if (!parseValue(value, depth) || !skipSpace())
                return false;
            // append() does not look for an earlier entry with the same key; repeats are settled
            // once, after the loop.
            dictionary.append(key.toString(), std::move(value));
            // When ';' is missing before the closing brace, the brace is left for the next turn of
            // the loop to consume. A strings file has no closing brace to excuse it, so its last
            // entry needs the ';'.
            if (m_p < m_end && *m_p == ';') {
                ++m_p;
            } else if (!(m_p < m_end && *m_p == terminator)) {
                // Tolerated: a missing ';' before the closing brace; anything else is an error.
                return fail(m_p >= m_end ? "Truncated dictionary." : "Expected ';' after a dictionary entry.");
            }
        }
        // The last value wins in the first position: { a = 1; b = 2; a = 3; } becomes a = 3, b =
        // 2.
        dictionary.deduplicate();
        return true;
    }

    bool parseArray(Plist &out, int depth)
    {
        PlistArray array;
        for (;;) {
            if (!skipSpace())
                return false;
            if (m_p >= m_end)
                return fail("Truncated array.");
            // Checked before each element, so both "()" and a trailing comma as in "(a, )" are
            // accepted. "(,)" still fails, since a comma cannot start a value.
            if (*m_p == ')') {
                ++m_p;
                break;
            }
            Plist element;
            if (!parseValue(element, depth) || !skipSpace())
                return false;
            array.push_back(std::move(element));
            if (m_p < m_end && *m_p == ',')
                ++m_p;
            else if (!(m_p < m_end && *m_p == ')'))
                return fail(m_p >= m_end ? "Truncated array." : "Expected ',' between array elements.");
        }
        out = Plist(std::move(array));
        return true;
    }

    bool parseData(Plist &out)
    {
        QByteArray data;
        // Holds the first digit of a pair, or -1 between pairs. White space is skipped without
        // touching it, so a pair may be split: "<4 8 69>" gives the bytes 0x48 and 0x69, and "<>"
        // gives empty data.
        int high = -1;
        while (m_p < m_end && *m_p != '>') {
            const char c = *m_p++;
            if (isSpace(c))
                continue;
            const int v = hexValue(c);
            if (v < 0)
                return fail("Malformed hexadecimal data.");
            if (high < 0) {
                high = v;
            } else {
                data.append(char((high << 4) | v));
                high = -1;
            }
        }
        if (m_p >= m_end)
            return fail("Unterminated data.");
        // A digit still waiting for its partner is refused rather than padded, since either
        // padding would invent data.
        if (high >= 0)
            return fail("Hexadecimal data has an odd number of digits.");
        ++m_p;
        out = Plist(data);
        return true;
    }

    bool parseTypedValue(Plist &out)
    {
        // At '*' of "<*Tvalue>".
        ++m_p;
        if (m_p >= m_end)
            return fail("Truncated typed value.");
        const char type = *m_p++;
        const char *start = m_p;
        while (m_p < m_end && *m_p != '>')
            ++m_p;
        if (m_p >= m_end)
            return fail("Unterminated typed value.");
        // Copied so that it can be trimmed and, for dates, handed to sscanf as a terminated
        // string. "<*I 12 >" leaves "12".
        std::string text(start, size_t(m_p - start));
        ++m_p;
        while (!text.empty() && isSpace(text.back()))
            text.pop_back();
        while (!text.empty() && isSpace(text.front()))
            text.erase(text.begin());
        // Taken after trimming, which changes the length and shifts the characters.
        const char *b = text.data();
        const char *e = b + text.size();
        switch (type) {
        case 'I':
            if (!parsePlistInteger(b, e, &out))
                return fail("Malformed typed integer.");
            return true;
        case 'R': {
            double value;
            if (!parsePlistReal(b, e, &value))
                return fail("Malformed typed real.");
            out = Plist(value);
            return true;
        }
        case 'B':
            if (text == "Y" || text == "YES") {
                out = Plist(true);
                return true;
            }
            if (text == "N" || text == "NO") {
                out = Plist(false);
                return true;
            }
            return fail("Malformed typed boolean.");
        case 'D': {
            QDateTime date;
            if (!parseDate(text, date))
                return fail("Malformed typed date.");
            out = Plist(date);
            return true;
        }
        default:
            return fail("Unknown typed value.");
        }
    }

    // "2026-01-02 03:04:05 +0000"
    static bool parseDate(const std::string &text, QDateTime &out)
    {
        int year, month, day, hour, minute, second, sign = 1, zoneHours = 0, zoneMinutes = 0;
        char zoneSign = '+';
        int consumed = 0;
        // %n is not counted in the result, so a full match is 9. That test comes first because a
        // shorter match leaves some fields unset. Comparing `consumed` with the length then
        // refuses trailing text. The two %2d at the end split a zone such as 0530 into 5 and 30.
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%2d%2d%n", &year, &month, &day, &hour, &minute,
                        &second, &zoneSign, &zoneHours, &zoneMinutes, &consumed)
                != 9
            || size_t(consumed) != text.size() || (zoneSign != '+' && zoneSign != '-'))
            return false;
        sign = zoneSign == '-' ? -1 : 1;
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        // sscanf checks only the shape; this refuses values such as 30 February or hour 24.
        if (!date.isValid() || !time.isValid() || zoneHours > 23 || zoneMinutes > 59)
            return false;
        // The offset is subtracted to reach UTC: 03:04:05 +0530 moves back 19800 seconds, to
        // 21:34:05 on the previous day.
        out = QDateTime(date, time, QTimeZone::utc()).addSecs(-sign * (zoneHours * 3600 + zoneMinutes * 60));
        return true;
    }

    // Appends the escaped character as UTF-8, to match the raw bytes around it, because
    // parseQuotedString() decodes the whole string in one go.
    bool appendEscape(std::string &bytes)
    {
        // At the character after '\'.
        if (m_p >= m_end)
            return fail("Unterminated string.");
        const char c = *m_p++;
        switch (c) {
        case 'a': bytes.push_back('\a'); return true;
        case 'b': bytes.push_back('\b'); return true;
        case 'f': bytes.push_back('\f'); return true;
        case 'n': bytes.push_back('\n'); return true;
        case 'r': bytes.push_back('\r'); return true;
        case 't': bytes.push_back('\t'); return true;
        case 'v': bytes.push_back('\v'); return true;
        case 'U':
        case 'u': {
            char32_t value = 0;
            int count = 0;
            // One to four digits are taken, so \U41 followed by a space is 'A'. A fifth digit is
            // ordinary text.
            while (count < 4 && m_p < m_end && hexValue(*m_p) >= 0) {
                value = (value << 4) | char32_t(hexValue(*m_p++));
                ++count;
            }
            if (count == 0)
                return fail("Malformed \\U escape.");
            // A surrogate pair arrives as two escapes.
            if (value >= 0xD800 && value <= 0xDBFF && m_end - m_p >= 6 && m_p[0] == '\\'
                && (m_p[1] == 'U' || m_p[1] == 'u')) {
                char32_t low = 0;
                bool ok = true;
                // Looks ahead without moving the cursor: if the second escape is not a low
                // surrogate, it stays in the input and is read as an escape of its own.
                for (int i = 2; i < 6 && ok; ++i) {
                    ok = hexValue(m_p[i]) >= 0;
                    low = (low << 4) | char32_t(ok ? hexValue(m_p[i]) : 0);
                }
                if (ok && low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half carries ten bits. \UD83D\UDE00 gives 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
                    m_p += 6;
                }
            }
            // A surrogate left without its partner is no character and has no valid UTF-8 form, so
            // the replacement character takes its place.
            if (value >= 0xD800 && value <= 0xDFFF)
                value = 0xFFFD;
            appendCodePoint(bytes, value);
            return true;
        }
        default:
            if (c >= '0' && c <= '7') {
                // Up to three octal digits: a byte of the legacy 8-bit encoding, read as Latin-1.
                int value = c - '0';
                for (int i = 0; i < 2 && m_p < m_end && *m_p >= '0' && *m_p <= '7'; ++i)
                    value = value * 8 + (*m_p++ - '0');
                // \351 is 3*64 + 5*8 + 1 = 233, or U+00E9, stored as two UTF-8 bytes; pushing the
                // bare byte would make the string invalid UTF-8. The mask keeps three-digit values
                // above \377 within a byte.
                appendCodePoint(bytes, char32_t(value & 0xFF));
                return true;
            }
            // \" \' \\ and any other character stand for themselves.
            bytes.push_back(c);
            return true;
        }
    }

    static void appendCodePoint(std::string &bytes, char32_t c)
    {
        QString s = QString::fromUcs4(&c, 1);
        bytes += s.toStdString();
    }

    bool parseQuotedString(QString &out)
    {
        // Only the quote that opened the string closes it, so "it's" needs no escape.
        const char quote = *m_p++;
        std::string bytes;
        for (;;) {
            const char *run = m_p;
            while (m_p < m_end && *m_p != quote && *m_p != '\\')
                ++m_p;
            bytes.append(run, size_t(m_p - run));
            if (m_p >= m_end)
                return fail("Unterminated string.");
            if (*m_p == quote) {
                ++m_p;
                break;
            }
            // Steps over the backslash, so the character after it goes to appendEscape() and an
            // escaped quote does not end the string.
            ++m_p;
            if (!appendEscape(bytes))
                return false;
        }
        // Decoded once at the end, so the choice of encoding is made for the string as a whole and
        // not per run between escapes.
        out = decodeTextTolerantly(bytes.data(), qsizetype(bytes.size()));
        return true;
    }

    // Owns the text that the pointers below refer to; it must not change once the constructor has
    // set them.
    QByteArray m_bytes;
    const char *m_begin = nullptr;
    const char *m_p = nullptr;
    const char *m_end = nullptr;
    int m_maximumDepth;
    // Empty until something fails; fail() and failTooDeep() use that to tell whether a failure is
    // already recorded.
    QString m_reason;
    VantaErrors::Code m_code = VantaErrors::PropertyListMalformed;
    const char *m_failure = nullptr;
};

} // namespace

Plist readASCIIPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error)
{
    // Each call builds its own parser, since the cursor and the recorded failure are not reset
    // between documents.
    return ASCIIPlistParser(bytes, options).parse(error);
}

} // namespace detail
