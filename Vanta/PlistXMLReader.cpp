// A pull parser for XML property lists that works on the bytes directly: it knows the few
// elements of the property-list vocabulary and skips the rest of XML (declaration, DOCTYPE,
// comments, processing instructions) without building a tree.

#include "Plist_p.h"
#include "VFReleaseInBackground.h"

#include <QtCore/QDate>
#include <QtCore/QThread>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace detail {
namespace {

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

inline bool isNameEnd(char c)
{
    return isSpace(c) || c == '>' || c == '/';
}

// The line breaks in [begin, end), eight bytes at a time: every byte of the input is counted
// once, as it leaves the window.
qint64 countLineBreaks(const char *begin, const char *end)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7FULL;
    qint64 count = 0;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, 8);
        const std::uint64_t x = word ^ (ones * '\n'); // zero bytes where the breaks are
        // The high bit of each byte of `nonzero` is set exactly where x's byte is not zero.
        const std::uint64_t nonzero = ((x & lows) + lows) | x;
        // One bit per byte that is a break, summed into the top byte by the multiplication.
        const std::uint64_t breaks = (~nonzero & ~lows) >> 7;
        count += qint64((breaks * ones) >> 56);
    }
    return count + std::count(begin, end, '\n');
}

// Keys and short strings repeat throughout large documents; sharing one QString per distinct
// text saves an allocation and a conversion for every repeat.
class StringCache
{
public:
    static constexpr size_t MaximumLength = 24;

    QString get(std::string_view text)
    {
        if (text.size() > MaximumLength)
            return QString::fromUtf8(text.data(), qsizetype(text.size()));
        const size_t hash = std::hash<std::string_view>{}(text);
        Slot &slot = m_slots[hash & (m_slots.size() - 1)];
        if (slot.hash == hash && std::string_view(slot.bytes, slot.length) == text)
            return slot.string;
        slot.hash = hash;
        slot.length = text.size();
        if (!text.empty())
            std::memcpy(slot.bytes, text.data(), text.size());
        slot.string = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return slot.string;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        size_t length = 0;
        char bytes[MaximumLength];
        QString string;
    };
    std::array<Slot, 1024> m_slots{};
};

// Small containers repeat throughout large documents (a style's colours, a whole style used
// by many graphics). Each finished container is looked up among the recent ones with the
// same contents; a match is shared instead of kept twice (values are copied on write, so
// sharing cannot be seen). A direct-mapped table keeps this bounded and cheap.
class ContainerPool
{
public:
    static constexpr qsizetype MaximumEntries = 64;

    /// The value to keep for `value`; `shared` tells whether it is one met before.
    Plist intern(Plist value, size_t hash, qsizetype count, bool *shared)
    {
        *shared = false;
        if (count > MaximumEntries)
            return value;
        Slot &slot = m_slots[(hash ^ (hash >> 29)) & (m_slots.size() - 1)];
        if (slot.hash == hash && plistSameContents(slot.value, value)) {
            *shared = true;
            return slot.value;
        }
        slot.hash = hash;
        slot.value = value;
        return value;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        Plist value;
    };
    std::vector<Slot> m_slots = std::vector<Slot>(size_t(1) << 15);
};

// The text of dictionaries met more than once (a style written out for every graphic that
// has it): when the same bytes come again, the value read before stands for them, and they
// are only compared, not parsed. Same bytes, same value: reading is deterministic.
class RepeatedTexts
{
public:
    static constexpr size_t PrefixLength = 48;
    static constexpr qsizetype MaximumLength = 64 * 1024;
    // Texts that differ only after their first bytes (one style in several colours) share a slot.
    static constexpr size_t Ways = 8;

    struct Entry
    {
        QByteArray text; // from after "<dict>" to after its "</dict>"
        Plist value;
        size_t hash = 0;
        int levels = 0;  // nesting inside the dictionary, for the depth limit
    };

    struct Slot
    {
        std::array<Entry, Ways> entries;
        size_t next = 0; // the entry replaced next
    };

    Slot &slotFor(const char *prefix)
    {
        const size_t hash = std::hash<std::string_view>{}(std::string_view(prefix, PrefixLength));
        return m_slots[(hash ^ (hash >> 31)) & (m_slots.size() - 1)];
    }

private:
    std::vector<Slot> m_slots = std::vector<Slot>(256);
};

inline size_t mixHash(size_t hash, size_t value)
{
    return (hash ^ value) * 0x100000001b3ULL + (hash >> 23);
}

inline size_t textHash(std::string_view text, size_t kind)
{
    return mixHash(std::hash<std::string_view>{}(text), kind);
}

// A run of an array's elements, as a helper read it.
struct ArrayRun
{
    QByteArray text;
    QByteArray window; // the window `text` lies in, when it is not a copy of its own
    PlistArray values;
    std::vector<size_t> hashes; // of each value, for the array's own hash
    qint64 lines = 0;           // line breaks in the text
    int deepest = 0;
    bool whole = false;         // the text is whole elements, each read without fault
    std::exception_ptr exception;
    bool done = false;
};

class ArrayRunReaders;

// Works on one buffer given whole, or on a window over input that arrives in pieces: when a
// scan reaches the end of the window, refill() appends the next piece, first moving what is
// still needed (from m_pin, or else from m_p) to the front once what goes is as long. Runs of
// an array's elements read on helpers keep the window they lie in: a window they share is
// left as it is, and what is still needed goes with the next piece into a new one.
// Nothing else points into the window across a refill; text handed out (readText) is used
// before the next read.
class XMLPlistParser
{
public:
    XMLPlistParser(const QByteArray &bytes, const PlistIO::ReadOptions &options, const XMLArrayRuns &runs)
        : m_begin(bytes.constData()), m_p(m_begin), m_end(m_begin + bytes.size()), m_counted(m_begin),
          m_maximumDepth(options.maximumDepth), m_runs(runs)
    {
    }

    XMLPlistParser(QByteArray first, const PlistPieceSource *more, const PlistIO::ReadOptions &options,
                   const XMLArrayRuns &runs)
        : m_window(std::move(first)), m_more(more), m_maximumDepth(options.maximumDepth), m_runs(runs)
    {
        m_begin = m_window.constData();
        m_p = m_begin;
        m_end = m_begin + m_window.size();
        m_counted = m_begin;
    }

    // A helper's reader, for runs of an array's elements (readRun).
    explicit XMLPlistParser(const PlistIO::ReadOptions &options) : m_maximumDepth(options.maximumDepth)
    {
        m_runs.helperThreads = 0;
    }

    Plist parse(Error *error)
    {
        Plist result;
        if (!parseDocument(result))
            return plistReadFailure(error, m_code, QStringLiteral("%1 (line %2)").arg(m_reason).arg(m_failureLine));
        return result;
    }

    // Reads `run`'s text as elements of an array at `depth`, as parseArray reads them.
    void readRun(int depth, ArrayRun &run)
    {
        m_begin = run.text.constData();
        m_p = m_begin;
        m_end = m_begin + run.text.size();
        m_counted = m_begin;
        m_linesBefore = 0;
        m_dropped = 0;
        m_deepest = depth;
        m_reason.clear();
        for (;;) {
            if (!skipMisc())
                break;
            if (m_p >= m_end) {
                run.whole = true;
                break;
            }
            run.values.emplace_back();
            if (!parseValue(run.values.back(), depth))
                break;
            run.hashes.push_back(m_hash);
        }
        if (run.whole) {
            run.lines = countLineBreaks(m_begin, m_end);
            run.deepest = m_deepest;
        } else {
            run.values = {};
            run.hashes = {};
        }
        m_begin = m_p = m_end = m_counted = nullptr;
    }

private:
    struct Tag
    {
        static constexpr size_t Capacity = 16;
        char letters[Capacity];
        size_t length = 0;
        bool selfClosing = false;

        // Names longer than the buffer keep its length: no element of the vocabulary is that long.
        std::string_view name() const { return std::string_view(letters, std::min(length, Capacity)); }
    };

    bool fail(const char *reason, VantaErrors::Code code = VantaErrors::PropertyListMalformed)
    {
        if (m_reason.isEmpty()) {
            m_reason = QString::fromLatin1(reason);
            m_code = code;
            m_failureLine = lineOf(m_p);
        }
        return false;
    }

    qint64 lineOf(const char *position) const
    {
        return m_linesBefore + 1 + countLineBreaks(m_counted, std::max(m_counted, std::min(position, m_end)));
    }

    // Brings in the next piece of input; false at its end (and for input given whole).
    bool refill()
    {
        if (!m_more || m_exhausted)
            return false;
        const char *keep = m_pin ? m_pin : m_p;
        if (m_counted < keep) {
            m_linesBefore += countLineBreaks(m_counted, keep);
            m_counted = keep;
        }
        // What is no longer needed goes once it is as long as what stays: moving a long stretch
        // still needed (a run being gathered) for every piece would copy it over and over. A
        // window that runs still read goes at once, and what stays is copied.
        const bool shared = !m_window.isDetached();
        const qsizetype drop = shared || keep - m_begin >= m_end - keep ? keep - m_begin : 0;
        const qsizetype position = m_p - m_begin - drop;
        const qsizetype counted = m_counted - m_begin - drop;
        const qsizetype pin = m_pin ? m_pin - m_begin - drop : 0;
        m_dropped += drop;
        const qsizetype kept = m_end - keep;
        if (shared) {
            // The next piece is about as long as the longest so far.
            const qsizetype needed = kept + m_longestPiece;
            QByteArray window = spareWindow(needed);
            // Room to spare, so that the window can be filled again with a longer piece.
            if (window.capacity() < needed)
                window.reserve(needed + needed / 2);
            window.append(keep, kept);
            m_windowsInRuns.push_back(std::exchange(m_window, std::move(window)));
        } else if (drop > 0) {
            std::memmove(m_window.data(), keep, size_t(kept));
            m_window.resize(kept);
        }
        // The source appends the piece to the window itself: a decompressor writes into it.
        const qsizetype before = m_window.size();
        bool more = true;
        while (more && m_window.size() == before)
            more = (*m_more)(m_window);
        m_exhausted = !more;
        m_longestPiece = std::max(m_longestPiece, m_window.size() - before);
        m_begin = m_window.constData();
        m_p = m_begin + position;
        m_end = m_begin + m_window.size();
        m_counted = m_begin + counted;
        if (m_pin)
            m_pin = m_begin + pin;
        return more;
    }

    // A window no run reads any more with room for `needed` bytes, emptied, to be filled again:
    // fresh memory for every piece would cost a page fault every few kilobytes.
    QByteArray spareWindow(qsizetype needed)
    {
        const auto spare = std::find_if(m_windowsInRuns.begin(), m_windowsInRuns.end(), [&](const QByteArray &window) {
            return window.isDetached() && window.capacity() >= needed;
        });
        if (spare == m_windowsInRuns.end())
            return {};
        QByteArray window = std::move(*spare);
        m_windowsInRuns.erase(spare);
        window.resize(0);
        return window;
    }

    // Whether `count` bytes from m_p are there (bringing in pieces as needed).
    bool available(size_t count)
    {
        while (size_t(m_end - m_p) < count) {
            if (!refill())
                return false;
        }
        return true;
    }

    bool startsWith(std::string_view text)
    {
        // The texts are a few bytes long, and most tests fail at the first byte.
        if (!available(text.size()))
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (m_p[i] != text[i])
                return false;
        }
        return true;
    }

    void skipSpace()
    {
        for (;;) {
            while (m_p < m_end && isSpace(*m_p))
                ++m_p;
            if (m_p < m_end || !refill())
                return;
        }
    }

    bool skipPast(std::string_view terminator, const char *what)
    {
        for (;;) {
            const std::string_view rest(m_p, size_t(m_end - m_p));
            const size_t at = rest.find(terminator);
            if (at != std::string_view::npos) {
                m_p += at + terminator.size();
                return true;
            }
            // The terminator may start in the last bytes and end in the next piece.
            if (rest.size() >= terminator.size())
                m_p = m_end - (terminator.size() - 1);
            if (!refill()) {
                m_p = m_end;
                return fail(what);
            }
        }
    }

    // Skips white space, comments and processing instructions between elements.
    bool skipMisc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                m_p += 4;
                if (!skipPast("-->", "Unterminated comment."))
                    return false;
            } else if (startsWith("<?")) {
                m_p += 2;
                if (!skipPast("?>", "Unterminated processing instruction."))
                    return false;
            } else {
                return true;
            }
        }
    }

    bool skipDoctype()
    {
        m_p += 9; // "<!DOCTYPE"
        char quote = 0;
        int brackets = 0;
        for (;;) {
            for (; m_p < m_end; ++m_p) {
                const char c = *m_p;
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++brackets;
                } else if (c == ']') {
                    --brackets;
                } else if (c == '>' && brackets <= 0) {
                    ++m_p;
                    return true;
                }
            }
            if (!refill())
                return fail("Unterminated DOCTYPE.");
        }
    }

    bool parseDocument(Plist &result)
    {
        if (startsWith("\xEF\xBB\xBF"))
            m_p += 3;
        for (;;) {
            if (!skipMisc())
                return false;
            if (!startsWith("<!DOCTYPE"))
                break;
            if (!skipDoctype())
                return false;
        }
        if (m_p >= m_end)
            return fail("The document is empty.");
        if (*m_p != '<')
            return fail("Text outside of an element.");
        Tag root;
        if (!readStartTag(root))
            return false;
        if (root.name() == "plist") {
            if (root.selfClosing)
                return fail("The property list holds no value.");
            if (!skipMisc())
                return false;
            if (startsWith("</"))
                return fail("The property list holds no value.");
            if (!parseValue(result, 0) || !skipMisc() || !readEndTag("plist"))
                return false;
        } else if (!parseElement(root, result, 0)) {
            // A bare value without the <plist> wrapper, as some writers produce.
            return false;
        }
        if (!skipMisc())
            return false;
        if (m_p != m_end)
            return fail("Content after the end of the property list.");
        return true;
    }

    bool readStartTag(Tag &tag)
    {
        // At '<'.
        ++m_p;
        tag.length = 0;
        for (;;) {
            while (m_p < m_end && !isNameEnd(*m_p)) {
                if (tag.length < Tag::Capacity)
                    tag.letters[tag.length] = *m_p;
                ++tag.length;
                ++m_p;
            }
            if (m_p < m_end || !refill())
                break;
        }
        if (tag.length == 0)
            return fail("An element has no name.");
        // Attributes are not used by any property-list element; skip them, minding quotes.
        char quote = 0;
        char previous = 0;
        for (;;) {
            for (; m_p < m_end; ++m_p) {
                const char c = *m_p;
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    tag.selfClosing = previous == '/';
                    ++m_p;
                    return true;
                } else if (c == '<') {
                    return fail("Unterminated element tag.");
                }
                previous = c;
            }
            if (!refill())
                return fail("Unterminated element tag.");
        }
    }

    bool readEndTag(std::string_view name)
    {
        if (!startsWith("</") || !available(2 + name.size()) || std::memcmp(m_p + 2, name.data(), name.size()) != 0)
            return fail("Missing or mismatched end tag.");
        m_p += 2 + name.size();
        skipSpace();
        if (m_p >= m_end || *m_p != '>')
            return fail("Missing or mismatched end tag.");
        ++m_p;
        return true;
    }

    // Reads character data up to the end tag of `tag`, decoding entities and CDATA sections.
    // The answer points into the input when no decoding was needed, else into m_scratch; it
    // holds until the next read.
    bool readText(const Tag &tag, std::string_view &text)
    {
        if (tag.selfClosing) {
            text = {};
            return true;
        }
        m_pin = m_p;
        size_t scanned = 0; // bytes from the start known to hold no '<'
        const char *lt;
        for (;;) {
            lt = static_cast<const char *>(std::memchr(m_pin + scanned, '<', size_t(m_end - m_pin) - scanned));
            if (lt && lt + 1 < m_end)
                break;
            scanned = lt ? size_t(lt - m_pin) : size_t(m_end - m_pin);
            m_p = m_pin + scanned;
            if (!refill()) {
                if (lt)
                    break;
                m_pin = nullptr;
                m_p = m_end;
                return fail("Unterminated element.");
            }
        }
        const char *start = m_pin;
        if (lt + 1 < m_end && lt[1] == '/' && !std::memchr(start, '&', size_t(lt - start))) {
            const size_t length = size_t(lt - start);
            m_p = lt;
            const bool ended = readEndTag(tag.name());
            start = m_pin;
            m_pin = nullptr;
            if (!ended)
                return false;
            text = std::string_view(start, length);
            return true;
        }
        m_pin = nullptr;
        m_p = start;
        m_scratch.clear();
        for (;;) {
            while (m_p < m_end) {
                const char c = *m_p;
                if (c == '&') {
                    if (!readEntity())
                        return false;
                } else if (c == '<') {
                    if (startsWith("<![CDATA[")) {
                        m_p += 9;
                        m_pin = m_p;
                        const bool closed = skipPast("]]>", "Unterminated CDATA section.");
                        const char *cdataStart = m_pin;
                        m_pin = nullptr;
                        if (!closed)
                            return false;
                        m_scratch.append(cdataStart, size_t(m_p - 3 - cdataStart));
                    } else if (startsWith("<!--")) {
                        m_p += 4;
                        if (!skipPast("-->", "Unterminated comment."))
                            return false;
                    } else if (startsWith("</")) {
                        if (!readEndTag(tag.name()))
                            return false;
                        text = m_scratch;
                        return true;
                    } else {
                        return fail("An element inside text.");
                    }
                } else {
                    const char *run = m_p;
                    while (m_p < m_end && *m_p != '&' && *m_p != '<')
                        ++m_p;
                    m_scratch.append(run, size_t(m_p - run));
                }
            }
            if (!refill())
                return fail("Unterminated element.");
        }
    }

    void appendCodePoint(char32_t c)
    {
        if (c < 0x80) {
            m_scratch.push_back(char(c));
        } else if (c < 0x800) {
            m_scratch.push_back(char(0xC0 | (c >> 6)));
            m_scratch.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            m_scratch.push_back(char(0xE0 | (c >> 12)));
            m_scratch.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            m_scratch.push_back(char(0x80 | (c & 0x3F)));
        } else {
            m_scratch.push_back(char(0xF0 | (c >> 18)));
            m_scratch.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            m_scratch.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            m_scratch.push_back(char(0x80 | (c & 0x3F)));
        }
    }

    bool readEntity()
    {
        // At '&'.
        available(12);
        const char *semicolon = static_cast<const char *>(std::memchr(m_p, ';', size_t(std::min<ptrdiff_t>(m_end - m_p, 12))));
        if (!semicolon)
            return fail("Unterminated entity reference.");
        const std::string_view name(m_p + 1, size_t(semicolon - m_p - 1));
        m_p = semicolon + 1;
        if (name == "amp")
            m_scratch.push_back('&');
        else if (name == "lt")
            m_scratch.push_back('<');
        else if (name == "gt")
            m_scratch.push_back('>');
        else if (name == "quot")
            m_scratch.push_back('"');
        else if (name == "apos")
            m_scratch.push_back('\'');
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return fail("Malformed character reference.");
            char32_t value = 0;
            for (char d : digits) {
                int digit;
                if (d >= '0' && d <= '9')
                    digit = d - '0';
                else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f')
                    digit = (d | 0x20) - 'a' + 10;
                else
                    return fail("Malformed character reference.");
                value = value * (hex ? 16 : 10) + char32_t(digit);
                if (value > 0x10FFFF)
                    return fail("Character reference out of range.");
            }
            if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
                return fail("Character reference out of range.");
            appendCodePoint(value);
        } else {
            return fail("Unknown entity reference.");
        }
        return true;
    }

    std::string_view trimmed(std::string_view text)
    {
        while (!text.empty() && isSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isSpace(text.back()))
            text.remove_suffix(1);
        return text;
    }

    bool parseValue(Plist &out, int depth)
    {
        // At '<' of a value element (skipMisc has run).
        if (m_p >= m_end || *m_p != '<')
            return fail(m_p >= m_end ? "Truncated property list." : "Text where a value was expected.");
        if (startsWith("</"))
            return fail("A value is missing.");
        Tag tag;
        if (!readStartTag(tag))
            return false;
        return parseElement(tag, out, depth);
    }

    // Reads the value of the element whose start tag was just read; sets m_hash to a hash of
    // the value (equal values mostly hash alike; only equal hashes are compared).
    bool parseElement(const Tag &tag, Plist &out, int depth)
    {
        const std::string_view name = tag.name();
        std::string_view text;
        switch (name.size()) {
        case 4:
            if (name == "dict")
                return parseDictionary(tag, out, depth + 1);
            if (name == "data") {
                if (!readText(tag, text))
                    return false;
                m_hash = textHash(text, 1);
                QByteArray data;
                if (!decodeBase64(text, data))
                    return fail("Malformed base64 data.");
                out = Plist(data);
                return true;
            }
            if (name == "date") {
                if (!readText(tag, text))
                    return false;
                m_hash = textHash(text, 2);
                QDateTime date;
                if (!parseDate(trimmed(text), date))
                    return fail("Malformed date.");
                out = Plist(date);
                return true;
            }
            if (name == "real") {
                double value;
                if (!readText(tag, text))
                    return false;
                text = trimmed(text);
                m_hash = textHash(text, 3);
                if (!parsePlistReal(text.data(), text.data() + text.size(), &value))
                    return fail("Malformed real number.");
                out = Plist(value);
                return true;
            }
            if (name == "true")
                return parseBoolean(tag, out, true);
            break;
        case 5:
            if (name == "array")
                return parseArray(tag, out, depth + 1);
            if (name == "false")
                return parseBoolean(tag, out, false);
            break;
        case 6:
            if (name == "string") {
                if (!readText(tag, text))
                    return false;
                m_hash = textHash(text, 4);
                out = Plist(m_strings.get(text));
                return true;
            }
            break;
        case 7:
            if (name == "integer") {
                if (!readText(tag, text))
                    return false;
                text = trimmed(text);
                m_hash = textHash(text, 5);
                if (!parsePlistInteger(text.data(), text.data() + text.size(), &out))
                    return fail("Malformed or out-of-range integer.");
                return true;
            }
            break;
        default:
            break;
        }
        return fail("Unknown element.", VantaErrors::PropertyListMalformed);
    }

    bool parseBoolean(const Tag &tag, Plist &out, bool value)
    {
        std::string_view text;
        if (!readText(tag, text))
            return false;
        if (!trimmed(text).empty())
            return fail("A boolean element holds text.");
        m_hash = value ? 6 : 7;
        out = Plist(value);
        return true;
    }

    // The scratch list of containers at `depth`; lists deeper down are made as needed (a deque
    // keeps the shallower ones in place meanwhile).
    template<typename List>
    static List &scratchAt(std::deque<List> &lists, int depth)
    {
        while (lists.size() <= size_t(depth))
            lists.emplace_back();
        return lists[size_t(depth)];
    }

    // Where m_p is in the whole input.
    qint64 position() const { return m_dropped + (m_p - m_begin); }

    // A dictionary whose text (after its start tag) repeats one remembered: skips the text.
    bool readRepeatedText(Plist &out, int depth)
    {
        if (!available(RepeatedTexts::PrefixLength))
            return false;
        const RepeatedTexts::Slot &slot = m_texts.slotFor(m_p);
        for (const RepeatedTexts::Entry &entry : slot.entries) {
            const qsizetype length = entry.text.size();
            if (length == 0 || depth + entry.levels > m_maximumDepth || !available(size_t(length))
                || std::memcmp(m_p, entry.text.constData(), size_t(length)) != 0)
                continue;
            m_p += length;
            out = entry.value;
            m_hash = entry.hash;
            m_deepest = std::max(m_deepest, depth + entry.levels);
            return true;
        }
        return false;
    }

    void rememberText(qint64 start, const Plist &value, size_t hash, int levels)
    {
        const qsizetype length = qsizetype(position() - start);
        if (start < m_dropped || length < qsizetype(RepeatedTexts::PrefixLength) || length > RepeatedTexts::MaximumLength)
            return;
        const char *text = m_begin + (start - m_dropped);
        RepeatedTexts::Slot &slot = m_texts.slotFor(text);
        RepeatedTexts::Entry &entry = slot.entries[slot.next];
        slot.next = (slot.next + 1) % RepeatedTexts::Ways;
        entry.text = QByteArray(text, length);
        entry.value = value;
        entry.hash = hash;
        entry.levels = levels;
    }

    // Arrays this shallow may be long (a canvas's graphics): their elements are read in runs
    // on several threads.
    static constexpr int DeepestArrayInRuns = 16;

    // In an array at `depth` whose elements so far take many bytes, just after one: reads
    // elements in runs on the helpers, appending them to `elements` and their hashes to `hash`,
    // and leaves m_p where the rest is to be read as usual.
    void readArrayInRuns(PlistArray &elements, size_t &hash, int depth);

    bool checkDepth(int depth)
    {
        m_deepest = std::max(m_deepest, depth);
        if (depth > m_maximumDepth) {
            fail("", VantaErrors::PropertyListTooDeep);
            m_reason = plistTooDeepReason(m_maximumDepth);
            return false;
        }
        return true;
    }

    bool parseArray(const Tag &tag, Plist &out, int depth)
    {
        if (!checkDepth(depth))
            return false;
        // Elements gather in this depth's scratch list, which keeps its room from container to
        // container, and move to an array of their exact number at the end.
        PlistArray &elements = scratchAt(m_arrayScratch, depth);
        elements.clear();
        size_t hash = 8;
        // Long arrays are read in runs on several threads once their first elements are read.
        const qint64 start = position();
        bool inRuns = m_runs.helperThreads == 0 || depth > DeepestArrayInRuns;
        if (!tag.selfClosing) {
            for (;;) {
                if (!skipMisc())
                    return false;
                if (startsWith("</")) {
                    if (!readEndTag("array"))
                        return false;
                    break;
                }
                elements.emplace_back();
                if (!parseValue(elements.back(), depth))
                    return false;
                hash = mixHash(hash, m_hash);
                if (!inRuns && position() - start >= m_runs.runBytes) {
                    inRuns = true;
                    readArrayInRuns(elements, hash, depth);
                }
            }
        }
        const qsizetype count = qsizetype(elements.size());
        Plist value;
        PlistArray &array = value.array();
        array.reserve(elements.size());
        std::move(elements.begin(), elements.end(), std::back_inserter(array));
        elements.clear();
        bool shared = false;
        out = m_containers.intern(std::move(value), hash, count, &shared);
        m_hash = hash;
        return true;
    }

    bool parseDictionary(const Tag &tag, Plist &out, int depth)
    {
        if (!checkDepth(depth))
            return false;
        if (!tag.selfClosing && readRepeatedText(out, depth))
            return true;
        const qint64 start = position();
        const int deepestOutside = m_deepest;
        m_deepest = depth;
        std::vector<PlistDictionary::Entry> &entries = scratchAt(m_entryScratch, depth);
        entries.clear();
        size_t hash = 9;
        if (!tag.selfClosing) {
            for (;;) {
                if (!skipMisc())
                    return false;
                if (m_p >= m_end)
                    return fail("Truncated property list.");
                if (startsWith("</")) {
                    if (!readEndTag("dict"))
                        return false;
                    break;
                }
                if (*m_p != '<')
                    return fail("Text where a key was expected.");
                Tag keyTag;
                if (!readStartTag(keyTag))
                    return false;
                if (keyTag.name() != "key")
                    return fail("A dictionary entry has no key.");
                std::string_view keyText;
                if (!readText(keyTag, keyText))
                    return false;
                hash = mixHash(hash, textHash(keyText, 10));
                QString key = m_strings.get(keyText);
                if (!skipMisc())
                    return false;
                entries.emplace_back(std::move(key), Plist());
                if (!parseValue(entries.back().second, depth))
                    return false;
                hash = mixHash(hash, m_hash);
            }
        }
        Plist value;
        PlistDictionary &dictionary = value.dictionary();
        dictionary.reserve(qsizetype(entries.size()));
        for (PlistDictionary::Entry &entry : entries)
            dictionary.append(std::move(entry.first), std::move(entry.second));
        entries.clear();
        dictionary.deduplicate();
        const qsizetype count = dictionary.size();
        bool shared = false;
        out = m_containers.intern(std::move(value), hash, count, &shared);
        m_hash = hash;
        const int levels = m_deepest - depth;
        m_deepest = std::max(deepestOutside, m_deepest);
        // A dictionary met again is likely to come many more times.
        if (shared && !tag.selfClosing)
            rememberText(start, out, hash, levels);
        return true;
    }

    static bool decodeBase64(std::string_view text, QByteArray &out)
    {
        static const std::array<signed char, 256> table = [] {
            std::array<signed char, 256> t{};
            t.fill(-1);
            const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            for (int i = 0; i < 64; ++i)
                t[size_t(static_cast<unsigned char>(alphabet[i]))] = static_cast<signed char>(i);
            return t;
        }();
        out.resize(qsizetype(text.size() / 4 * 3 + 3));
        char *o = out.data();
        quint32 accumulator = 0;
        int bits = 0;
        int padding = 0;
        for (char ch : text) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (isSpace(char(c)))
                continue;
            if (c == '=') {
                ++padding;
                continue;
            }
            const int v = table[c];
            if (v < 0 || padding)
                return false;
            accumulator = (accumulator << 6) | quint32(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                *o++ = char((accumulator >> bits) & 0xFF);
            }
        }
        if (padding > 2)
            return false;
        out.resize(o - out.data());
        return true;
    }

    static bool digits(std::string_view text, size_t at, size_t count, int &value)
    {
        if (at + count > text.size())
            return false;
        value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    }

    // "2026-01-02T03:04:05Z", with optional fractional seconds; the zone is always UTC. Years
    // outside 1..9999 (which binary files can hold) have a sign or more digits, as written.
    static bool parseDate(std::string_view text, QDateTime &out)
    {
        size_t yearEnd = text.empty() || text[0] != '-' ? 0 : 1;
        const size_t yearStart = yearEnd;
        while (yearEnd < text.size() && text[yearEnd] >= '0' && text[yearEnd] <= '9' && yearEnd - yearStart < 9)
            ++yearEnd;
        int year, month, day, hour, minute, second;
        if (yearEnd < 4 || yearEnd == yearStart || !digits(text, yearStart, yearEnd - yearStart, year))
            return false;
        if (yearStart == 1)
            year = -year;
        text.remove_prefix(yearEnd - 4); // the rest lines up as after a four-digit year
        if (text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month)
            || text[7] != '-' || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour)
            || text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
            return false;
        size_t at = 19;
        int msec = 0;
        if (at < text.size() && text[at] == '.') {
            ++at;
            int scale = 100;
            const size_t fractionStart = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                msec += (text[at] - '0') * scale;
                scale /= 10;
                ++at;
            }
            if (at == fractionStart)
                return false;
        }
        if (at < text.size() && text[at] == 'Z')
            ++at;
        if (at != text.size())
            return false;
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, msec);
        if (!date.isValid() || !time.isValid())
            return false;
        out = QDateTime(date, time, QTimeZone::utc());
        return true;
    }

    QByteArray m_window;                    // the input in pieces: what is kept of it
    std::vector<QByteArray> m_windowsInRuns; // windows left to runs read on helpers, or spare
    const PlistPieceSource *m_more = nullptr; // the rest of the input in pieces, or none
    qsizetype m_longestPiece = 0;
    bool m_exhausted = false;
    const char *m_begin = nullptr;
    const char *m_p = nullptr;
    const char *m_end = nullptr;
    const char *m_pin = nullptr;            // kept across a refill while set
    const char *m_counted = nullptr;        // where the lines counted in m_linesBefore end
    qint64 m_linesBefore = 0;               // lines of input before m_counted
    qint64 m_dropped = 0;                   // bytes of input no longer in the window
    int m_deepest = 0;                      // the deepest nesting met in the container being read
    int m_maximumDepth;
    size_t m_hash = 0;                      // of the value read last
    QString m_reason;
    VantaErrors::Code m_code = VantaErrors::PropertyListMalformed;
    qint64 m_failureLine = 0;
    std::string m_scratch;
    StringCache m_strings;
    std::deque<PlistArray> m_arrayScratch;
    std::deque<std::vector<PlistDictionary::Entry>> m_entryScratch;
    ContainerPool m_containers;
    RepeatedTexts m_texts;
    XMLArrayRuns m_runs;
    std::unique_ptr<ArrayRunReaders> m_helpers;
};

// Threads that read runs of an array's elements, each with a reader of its own (so strings and
// containers are shared within a thread, as one reader shares them). Runs are handed over and
// taken back in order, by one thread; at most a few wait at a time, so the text held stays
// small. A run handed over wakes one helper, and a helper wakes only that thread: waking every
// thread at each step would have most of them wake for nothing, hundreds of times a document.
class ArrayRunReaders
{
public:
    ArrayRunReaders(int threads, const PlistIO::ReadOptions &options) : m_options(options)
    {
        try {
            for (int i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // No more threads to be had: those started share the runs.
        }
    }

    ~ArrayRunReaders()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        m_threads.clear(); // joins them
    }

    bool running() const { return !m_threads.empty(); }

    /// Hands over `text` to be read as elements of an array at `depth`; `window`, when not
    /// null, holds the bytes of `text`, which is then only a view of them.
    void add(QByteArray text, QByteArray window, int depth)
    {
        std::unique_lock lock(m_mutex);
        // Read runs wait to be taken in order: a slow one holds up taking, not reading.
        m_progress.wait(lock, [&] {
            return m_waiting.size() < 2 * m_threads.size()
                   && (m_runs.size() < 4 * m_threads.size() || m_runs.front().done);
        });
        m_runs.emplace_back();
        m_runs.back().text = std::move(text);
        m_runs.back().window = std::move(window);
        m_waiting.push_back({depth, &m_runs.back()});
        m_work.notify_one();
    }

    bool empty() const { return m_runs.empty(); }

    /// The first run handed over and not yet taken, once read (waiting for it with `wait`).
    std::optional<ArrayRun> take(bool wait)
    {
        std::unique_lock lock(m_mutex);
        if (wait)
            m_progress.wait(lock, [&] { return m_runs.empty() || m_runs.front().done; });
        if (m_runs.empty() || !m_runs.front().done)
            return std::nullopt;
        ArrayRun run = std::move(m_runs.front());
        m_runs.pop_front();
        return run;
    }

private:
    struct Job
    {
        int depth;
        ArrayRun *run;
    };

    void work()
    {
        // Room is made in this thread's heap ahead of what it reads (see VFThreadHeapRoom),
        // about as much as it has read so far: the values take about half their text. Its
        // pages are ordinary ones, cleared as the values fill them: the first run read waits
        // for the room, and the reading of the whole array for the slowest of these threads.
        std::vector<std::unique_ptr<VFThreadHeapRoom>> rooms;
        size_t room = 0;
        size_t read = 0;
        std::unique_ptr<XMLPlistParser> reader;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            const Job job = m_waiting.front();
            m_waiting.pop_front();
            m_progress.notify_one();
            lock.unlock();
            try {
                read += size_t(job.run->text.size());
                if (read / 2 > room) {
                    const size_t more = std::max(room, size_t(8) << 20);
                    rooms.push_back(std::make_unique<VFThreadHeapRoom>(more, VFHeapPages::Ordinary));
                    room += more;
                }
                if (!reader)
                    reader = std::make_unique<XMLPlistParser>(m_options);
                reader->readRun(job.depth, *job.run);
            } catch (...) {
                job.run->exception = std::current_exception();
            }
            lock.lock();
            job.run->done = true;
            m_progress.notify_one();
        }
    }

    const PlistIO::ReadOptions m_options;
    std::mutex m_mutex;
    std::condition_variable m_work;     // the helpers wait for runs to read, or for the end
    std::condition_variable m_progress; // the thread handing runs over waits for room, or a run read
    std::deque<Job> m_waiting;
    std::deque<ArrayRun> m_runs; // a deque: adding keeps the places the helpers write to
    bool m_stopping = false;
    std::vector<std::jthread> m_threads;
};

// The runs are cut where the text looks like the start of an element: a line break and the
// indentation that came before the element just read, then '<'. A guess: a run is taken only
// when its text reads as whole elements and each one without fault, and the one before it was
// taken; elements read from there on are then those a single reader reads, since each run
// starts where one element ends. From the first run not taken, the text is read here, as if
// no run had been made, so whatever is wrong in it reads as it always does.
void XMLPlistParser::readArrayInRuns(PlistArray &elements, size_t &hash, int depth)
{
    // Just after an element: what comes before the next one shows how elements are indented.
    m_pin = m_p;
    size_t space = 0;
    const auto stop = [&] {
        m_p = m_pin;
        m_pin = nullptr;
    };
    for (;;) {
        while (m_pin + space < m_end && isSpace(m_pin[space]))
            ++space;
        if (size_t(m_end - m_pin) > space + 1)
            break;
        m_p = m_pin;
        if (!refill())
            return stop();
    }
    const std::string_view before(m_pin, space);
    const size_t lineStart = before.rfind('\n');
    if (m_pin[space] != '<' || m_pin[space + 1] == '/' || lineStart == std::string_view::npos
        || space - lineStart > 64)
        return stop();
    const std::string pattern = std::string(before.substr(lineStart)) + '<';
    if (!m_helpers) {
        const int threads = m_runs.helperThreads >= 0 ? m_runs.helperThreads
                                                      : std::clamp(QThread::idealThreadCount() - 1, 1, 7);
        m_helpers = std::make_unique<ArrayRunReaders>(threads, PlistIO::ReadOptions{m_maximumDepth});
    }
    if (!m_helpers->running())
        return stop();
    const size_t runBytes = size_t(std::max<qsizetype>(m_runs.runBytes, 1));
    // No element starts this far on: the array has ended, or its elements are long.
    const size_t farthest = 8 * runBytes + pattern.size();
    if (m_counted < m_pin)
        m_linesBefore += countLineBreaks(m_counted, m_pin);
    m_counted = m_pin;
    bool failed = false;
    const auto takeRun = [&](ArrayRun &run) {
        if (run.exception)
            std::rethrow_exception(run.exception);
        if (failed || !run.whole) {
            failed = true;
            return false;
        }
        m_linesBefore += run.lines;
        m_deepest = std::max(m_deepest, run.deepest);
        if (m_runs.taken)
            ++*m_runs.taken;
        for (size_t i = 0; i < run.values.size(); ++i) {
            elements.push_back(std::move(run.values[i]));
            hash = mixHash(hash, run.hashes[i]);
        }
        return true;
    };
    // Runs not taken, whose text is read here again.
    std::vector<QByteArray> untaken;
    const auto takeBack = [&](ArrayRun &run) {
        // A run's view of a window is copied: the window goes with the run.
        if (!takeRun(run))
            untaken.push_back(run.window.isNull() ? std::move(run.text)
                                                  : QByteArray(run.text.constData(), run.text.size()));
    };
    while (!failed) {
        // The next cut: the start of an element after at least runBytes.
        size_t at = runBytes;
        size_t cut = std::string_view::npos;
        for (;;) {
            // The pattern and the byte after it, which opens an element (not an end tag).
            const size_t have = std::min(size_t(m_end - m_pin), farthest);
            if (have > at + pattern.size()) {
                const size_t found = std::string_view(m_pin + at, have - at - 1).find(pattern);
                if (found != std::string_view::npos && m_pin[at + found + pattern.size()] != '/') {
                    cut = at + found;
                    break;
                }
                at = found != std::string_view::npos ? at + found + 1 : have - pattern.size();
                continue;
            }
            m_p = m_pin;
            if (size_t(m_end - m_pin) >= farthest || !refill())
                break;
        }
        if (cut == std::string_view::npos)
            break;
        // Input given whole outlives the reading; a window over pieces is kept by the runs in it.
        m_helpers->add(QByteArray::fromRawData(m_pin, qsizetype(cut)), m_more ? m_window : QByteArray(), depth);
        m_pin += cut;
        m_counted = m_pin; // the lines of the run are counted by its reader
        while (std::optional<ArrayRun> run = m_helpers->take(false))
            takeBack(*run);
    }
    while (!m_helpers->empty()) {
        std::optional<ArrayRun> run = m_helpers->take(true);
        takeBack(*run);
    }
    m_p = m_pin;
    m_pin = nullptr;
    if (untaken.empty())
        return;
    // Read again from the first run not taken: its text and the later ones go before the rest.
    qint64 length = 0;
    for (const QByteArray &text : untaken)
        length += text.size();
    if (!m_more) {
        m_p -= length; // they lie just before it in the input
    } else {
        QByteArray window;
        window.reserve(qsizetype(length + (m_end - m_p)));
        for (const QByteArray &text : untaken)
            window.append(text);
        window.append(m_p, m_end - m_p);
        m_dropped += (m_p - m_begin) - length;
        m_window = std::move(window);
        m_begin = m_window.constData();
        m_p = m_begin;
        m_end = m_begin + m_window.size();
    }
    m_counted = m_p;
}

} // namespace

Plist readXMLPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error, const XMLArrayRuns &runs)
{
    auto parser = std::make_unique<XMLPlistParser>(bytes, options, runs);
    return parser->parse(error);
}

Plist readXMLPlist(QByteArray first, const PlistPieceSource *more, const PlistIO::ReadOptions &options, Error *error,
                   const XMLArrayRuns &runs)
{
    auto parser = std::make_unique<XMLPlistParser>(std::move(first), more, options, runs);
    return parser->parse(error);
}

} // namespace detail
