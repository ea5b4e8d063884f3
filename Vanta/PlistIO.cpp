// Entry points of property-list reading and writing, and the helpers the forms share.

#include <Vanta/Plist.h>

#include "Plist_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>

namespace detail {

namespace {
// 2001-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 ReferenceDateMSecs = 978307200000LL;
} // namespace

// Sets `error` and returns a default-constructed Plist, so a reader can fail in one return
// statement. The result alone carries no reason; that is only in `error`.
Plist plistReadFailure(Error *error, VantaErrors::Code code, const QString &reason)
{
    setError(error, Error(QString::fromLatin1(VantaErrors::Domain), code,
                          QCoreApplication::translate("PlistIO", "The property list could not be read."), reason));
    return {};
}

QString plistTooDeepReason(int maximumDepth)
{
    return QStringLiteral("Containers are nested deeper than %1 levels.").arg(maximumDepth);
}

// The subtraction is done on whole milliseconds and only the result becomes a double, so
// 2001-01-01T00:00:01.500Z gives 1.5. Earlier dates give negative seconds.
double plistSecondsSinceReferenceDate(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - ReferenceDateMSecs) / 1000.0;
}

// The inverse of plistSecondsSinceReferenceDate, rounded to the nearest millisecond: 1.5 becomes
// 978307201500 ms since 1970, in UTC.
QDateTime plistDateFromReferenceSeconds(double seconds)
{
    // QDateTime holds milliseconds; clamp to a range it represents (years -292e6..292e6 are far
    // beyond anything a property list means) so absurd values cannot overflow.
    constexpr double limit = 9.0e15 / 1000.0;
    // A NaN would pass through the clamp unchanged, since its comparisons are all false, and has
    // no meaningful rounding. It is read as the reference date itself.
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, -limit, limit);
    return QDateTime::fromMSecsSinceEpoch(ReferenceDateMSecs + qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

// Appends to what `out` already holds. Unpaired surrogates are replaced, so the bytes added are
// well-formed UTF-8 whatever the UTF-16 input.
void appendUtf8(std::string &out, QStringView text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.data());
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // The low half is consumed only when it completes a pair: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = U+1F600. Otherwise only the lone unit becomes U+FFFD and the next
            // unit is examined on its own.
            if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            else
                c = 0xFFFD;
        }
        // The upper bits go in the lead byte and six bits in each byte after it: U+00E9 becomes C3
        // A9.
        if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

void appendReal(std::string &out, double value)
{
    // The special values are spelled out here so that their text is the same on every platform;
    // the sign of a NaN is dropped.
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the conversion cannot run out of room.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendInteger(std::string &out, qint64 value)
{
    // The lowest qint64 takes 20 characters with its sign, so 24 are enough. The text is not
    // null-terminated; its length comes from `result.ptr`.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendUnsigned(std::string &out, quint64 value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Accepts an optional sign, then decimal or 0x-prefixed hexadecimal digits, from -2^63 to 2^64 -
// 1. The whole range must be digits, so callers trim white space first. `*out` is written only on
// success.
bool parsePlistInteger(const char *begin, const char *end, Plist *out)
{
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+')) {
        negative = *begin == '-';
        ++begin;
    }
    int base = 10;
    // from_chars does not take the prefix itself, so it is removed here. A bare "0x" is too short
    // to match, stays decimal and fails at the 'x'.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    if (begin == end)
        return false;
    quint64 magnitude = 0;
    auto result = std::from_chars(begin, end, magnitude, base);
    // Catches values beyond 64 bits, trailing characters, and a second sign as in "--5", which an
    // unsigned conversion does not accept.
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    if (!negative) {
        *out = Plist::fromUnsigned(magnitude);
        return true;
    }
    // A negative number may reach 2^63, one more than the largest qint64. The negation below is
    // done in unsigned arithmetic, so that -9223372036854775808 is produced without signed
    // overflow.
    if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
        return false;
    *out = Plist(magnitude == 0 ? qint64(0) : qint64(0 - magnitude));
    return true;
}

// Accepts an optional sign, then a decimal number or, in either case, "nan", "inf" or "infinity".
// Nothing may follow, not even white space, and `*out` is written only on success.
bool parsePlistReal(const char *begin, const char *end, double *out)
{
    const char *p = begin;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    auto matches = [&](const char *word) {
        const size_t n = std::strlen(word);
        if (size_t(end - p) != n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            // Setting bit 0x20 turns an ASCII capital into its small letter, so the words passed
            // in must be lower case.
            if ((p[i] | 0x20) != word[i])
                return false;
        }
        return true;
    };
    if (matches("nan")) {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (matches("inf") || matches("infinity")) {
        *out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // from_chars rejects a leading '+'; it has been skipped above, the sign is applied here.
    if (p == end || *p == '-' || *p == '+')
        return false;
    double value = 0;
    auto result = std::from_chars(p, end, value);
    // Tested before the error code because an out-of-range number still reports where its text
    // ends: "1e999x" is refused here, while "1e999" goes on to become infinity.
    if (result.ptr != end)
        return false;
    // from_chars leaves `value` untouched in this case. strtod needs terminated text, hence the
    // string copy.
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero (or a denormal), overflow as infinity, as strtod decides.
        value = std::strtod(std::string(p, end).c_str(), nullptr);
    } else if (result.ec != std::errc()) {
        return false;
    }
    *out = negative ? -value : value;
    return true;
}

// Strict check: refuses truncated sequences, overlong forms, surrogates and anything above
// U+10FFFF. Empty input is valid, and so are zero bytes.
bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead byte before it, or a byte from 0xF8 up, cannot
            // start a sequence.
            return false;
        }
        // The sequence needs `extra` bytes after this one, so the reads below stay in bounds: a
        // three-byte lead with two bytes left fails, as 2 <= 2.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Indexed by `extra`, the smallest code point that needs that many extra bytes. C0 80
        // decodes to 0, below 0x80, and is refused as overlong.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Never fails, as Latin-1 gives every byte a character. The choice is made for the whole text: one
// bad byte makes every valid multi-byte sequence in it read as separate Latin-1 characters too.
QString decodeTextTolerantly(const char *data, qsizetype size)
{
    if (isValidUtf8(data, size))
        return QString::fromUtf8(data, size);
    return QString::fromLatin1(data, size);
}

} // namespace detail

namespace PlistIO {

namespace {

// Skips one byte-order mark, and only at the very start, then white space. The answer may equal
// `end`, so callers check before reading from it.
const char *skipByteOrderMarkAndSpace(const char *p, const char *end)
{
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    return p;
}

bool startsWith(const char *p, const char *end, const char *prefix)
{
    const size_t n = std::strlen(prefix);
    return size_t(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

} // namespace

// Always gives an answer: whatever is neither binary nor XML, empty input included, counts as
// ASCII, and it is left to that reader to accept or refuse it.
Format formatOf(const QByteArray &bytes)
{
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (startsWith(begin, end, "bplist"))
        return Format::Binary;
    const char *p = skipByteOrderMarkAndSpace(begin, end);
    // Old-style data ("<0fbd>", "<*I1>") also starts with '<'; XML continues with a name or '?', '!'.
    if (p < end && *p == '<' && !(end - p > 1 && (isHexDigit(p[1]) || p[1] == '*' || p[1] == '>' || p[1] == ' ')))
        return Format::XML;
    return Format::ASCII;
}

Plist read(const QByteArray &bytes, Error *error, Format *detected, const ReadOptions &options)
{
    const Format format = formatOf(bytes);
    // Set before the reading starts, so the caller learns the form even when the read fails.
    if (detected)
        *detected = format;
    return read(bytes, format, error, options);
}

Plist read(const QByteArray &bytes, Format format, Error *error, const ReadOptions &options)
{
    switch (format) {
    case Format::XML:
        return detail::readXMLPlist(bytes, options, error);
    case Format::Binary:
        return detail::readBinaryPlist(bytes, options, error);
    case Format::ASCII:
        return detail::readASCIIPlist(bytes, options, error);
    }
    // Reached only when `format` holds a value that none of the cases names.
    return detail::plistReadFailure(error, VantaErrors::PropertyListUnsupported, QStringLiteral("Unknown format."));
}

Plist read(const std::function<bool(QByteArray &piece)> &next, Error *error, Format *detected,
           const ReadOptions &options)
{
    // Enough of the start to tell the form (after a byte-order mark and white space).
    constexpr qsizetype SniffedBytes = 4096;
    QByteArray head;
    bool ended = false;
    // `next` appends, so `head` grows across calls and may end well past the limit when pieces are
    // large. An empty piece just leads to another call.
    while (head.size() < SniffedBytes && !ended)
        ended = !next(head);
    const Format format = formatOf(head);
    if (detected)
        *detected = format;
    // Only XML goes on in pieces. A null source tells the reader that `head` is already
    // everything, so `next` is not called again after it has answered false.
    if (format == Format::XML)
        return detail::readXMLPlist(std::move(head), ended ? nullptr : &next, options, error);
    // The other forms need all the bytes at once, so the rest is gathered behind the head.
    while (!ended)
        ended = !next(head);
    return read(head, format, error, options);
}

QByteArray write(const Plist &value, Format format, const WriteOptions &options)
{
    switch (format) {
    case Format::XML:
        return detail::writeXMLPlist(value, options);
    case Format::Binary:
        return detail::writeBinaryPlist(value, options);
    case Format::ASCII:
        return detail::writeASCIIPlist(value, options);
    }
    return {};
}

void writeXML(const Plist &value, const PlistWriteSink &sink, const WriteOptions &options)
{
    detail::writeXMLPlist(value, options, sink);
}

bool writeXML(const Plist &value, const PlistWriteSink &sink, const DeferredXMLArrays &deferred,
              const WriteOptions &options)
{
    // An empty map is passed as null, the same as having no deferred arrays. Arrays are keyed by
    // address, so those of `value` must stay where they were when the map was filled.
    return detail::writeXMLPlist(value, options, sink, deferred.empty() ? nullptr : &deferred);
}

void appendXMLElements(std::string &out, const PlistArray &elements, int depth, const WriteOptions &options)
{
    detail::appendXMLPlistElements(out, elements, depth, options);
}

// A quick guess that parses nothing, and narrower than formatOf, which puts any bytes in some
// form. True does not promise that read() will succeed.
bool looksLikePropertyList(const QByteArray &bytes)
{
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (startsWith(begin, end, "bplist0"))
        return true;
    const char *p = skipByteOrderMarkAndSpace(begin, end);
    if (p == end)
        return false;
    // The 1024 bytes are counted from this '<', and `head` is only a view of `bytes`, not a copy.
    if (*p == '<') {
        // An XML property list names its root (or its DTD) near the start.
        const QByteArray head = QByteArray::fromRawData(p, qMin<qsizetype>(end - p, 1024));
        return head.contains("<plist") || head.contains("<!DOCTYPE plist");
    }
    // Old-style text is recognised only by a dictionary or array at its root; a bare string or
    // number answers false.
    return *p == '{' || *p == '(';
}

} // namespace PlistIO
