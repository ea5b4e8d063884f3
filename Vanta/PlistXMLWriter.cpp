// Writes the XML form: the standard property-list DTD, tab indentation, shortest round-trip reals.

#include "Plist_p.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <string>
#include <vector>

namespace detail {
namespace {

class XMLPlistWriter
{
public:
    explicit XMLPlistWriter(const PlistIO::WriteOptions &options, const PlistIO::PlistWriteSink *sink = nullptr,
                            const PlistIO::DeferredXMLArrays *deferred = nullptr)
        : m_options(options), m_sink(sink), m_deferred(deferred)
    {
    }

    QByteArray write(const Plist &value)
    {
        m_out.reserve(m_sink ? FlushSize + 65536 : 4096);
        m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n";
        if (value.isNull())
            m_out += "<dict/>\n";
        else
            writeValue(value, 0);
        m_out += "</plist>\n";
        if (m_sink) {
            flush(true);
            return {};
        }
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

    bool failed() const { return m_failed; }

    // The elements as they are written at `depth`, appended to `out`.
    void appendElements(std::string &out, const PlistArray &elements, int depth)
    {
        m_out.swap(out);
        for (const Plist &element : elements)
            if (!element.isNull())
                writeValue(element, depth);
        m_out.swap(out);
    }

private:
    static constexpr size_t FlushSize = size_t(1) << 20;
    static constexpr qsizetype MaximumRememberedEntries = 64;

    // A container met again at the same depth (one shared by many values, as the reader and
    // the style writers share them) is written once and its text copied after that.
    struct Remembered
    {
        const void *container = nullptr;
        int depth = -1;
        std::string text;
    };

    // Hands the text on in whole pieces of FlushSize (the rest at the end), so that the same
    // value always reaches the sink in the same pieces: a compressor's output depends on them.
    void flush(bool last = false)
    {
        if (m_failed) {
            m_out.clear();
            return;
        }
        const size_t ready = last ? m_out.size() : m_out.size() / FlushSize * FlushSize;
        for (size_t at = 0; at < ready; at += FlushSize)
            (*m_sink)(m_out.data() + at, qsizetype(std::min(FlushSize, ready - at)));
        m_out.erase(0, ready);
    }

    template<typename Write>
    void writeContainer(const void *container, qsizetype count, int depth, Write write)
    {
        if (count == 0 || count > MaximumRememberedEntries) {
            write();
            return;
        }
        const size_t hash = (reinterpret_cast<quintptr>(container) >> 4) ^ size_t(depth) * 0x9E3779B9u;
        Remembered &slot = m_remembered[hash & (m_remembered.size() - 1)];
        if (slot.container == container && slot.depth == depth) {
            if (!slot.text.empty()) {
                m_out += slot.text;
                return;
            }
            // Met a second time: keep the text for the times after. A container inside may
            // have taken the slot meanwhile (its address hashes alike): the text is then this
            // container's, not that one's, and is not kept.
            const size_t start = m_out.size();
            ++m_capturing;
            write();
            --m_capturing;
            if (slot.container == container && slot.depth == depth)
                slot.text.assign(m_out, start, std::string::npos);
            return;
        }
        slot.container = container;
        slot.depth = depth;
        slot.text.clear();
        write();
    }

    void indent(int depth)
    {
        if (m_options.indent)
            m_out.append(size_t(depth), '\t');
    }

    void newline()
    {
        m_out.push_back('\n');
    }

    void writeEscaped(QStringView text)
    {
        const size_t start = m_out.size();
        appendUtf8(m_out, text);
        // Escape in place only when needed; most text has nothing to escape.
        if (std::none_of(m_out.begin() + ptrdiff_t(start), m_out.end(),
                         [](char c) { return c == '&' || c == '<' || c == '>' || c == '\r'; }))
            return;
        const std::string raw = m_out.substr(start);
        m_out.resize(start);
        for (char c : raw) {
            switch (c) {
            case '&':
                m_out += "&amp;";
                break;
            case '<':
                m_out += "&lt;";
                break;
            case '>':
                m_out += "&gt;";
                break;
            case '\r':
                // A literal CR would be turned into LF by any conforming reader.
                m_out += "&#13;";
                break;
            default:
                m_out.push_back(c);
            }
        }
    }

    void writeBase64(const QByteArray &data)
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
        const qsizetype n = data.size();
        qsizetype i = 0;
        for (; i + 3 <= n; i += 3) {
            const quint32 v = (quint32(p[i]) << 16) | (quint32(p[i + 1]) << 8) | p[i + 2];
            const char group[4] = {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
            m_out.append(group, 4);
        }
        if (i < n) {
            const quint32 v = (quint32(p[i]) << 16) | (i + 1 < n ? quint32(p[i + 1]) << 8 : 0);
            m_out.push_back(alphabet[v >> 18]);
            m_out.push_back(alphabet[(v >> 12) & 63]);
            m_out.push_back(i + 1 < n ? alphabet[(v >> 6) & 63] : '=');
            m_out.push_back('=');
        }
    }

    void writeDate(const QDateTime &date)
    {
        const QDateTime utc = date.toUTC();
        const QDate d = utc.date();
        const QTime t = utc.time();
        char buffer[40];
        const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                                    t.hour(), t.minute(), t.second());
        m_out.append(buffer, size_t(std::max(n, 0)));
    }

    void writeValue(const Plist &value, int depth)
    {
        if (value.isDictionary()) {
            const PlistDictionary &dictionary = value.toDictionary();
            writeContainer(&dictionary, dictionary.size(), depth, [&] {
                indent(depth);
                writeDictionary(dictionary, depth);
                newline();
            });
        } else if (value.isArray()) {
            const PlistArray &array = value.toArray();
            const auto deferred = m_deferred ? m_deferred->find(&array) : PlistIO::DeferredXMLArrays::const_iterator();
            if (m_deferred && deferred != m_deferred->end())
                writeDeferred(deferred->second, depth);
            else
                writeContainer(&array, qsizetype(array.size()), depth, [&] { writeLeafOrArray(value, depth); });
        } else {
            writeLeafOrArray(value, depth);
        }
        if (m_sink && m_capturing == 0 && m_out.size() >= FlushSize)
            flush();
    }

    // An array whose elements' writer hands their text over: straight on to the sink, after
    // what came before, unless the text is being kept for a container met again.
    void writeDeferred(const PlistIO::XMLElementsWriter &elements, int depth)
    {
        indent(depth);
        m_out += "<array>";
        newline();
        if (!m_failed) {
            const bool direct = m_sink && m_capturing == 0;
            if (direct)
                flush(true);
            const PlistIO::PlistWriteSink keep = [this](const char *bytes, qsizetype length) {
                m_out.append(bytes, size_t(length));
            };
            m_failed = !elements(depth + 1, direct ? *m_sink : keep);
        }
        indent(depth);
        m_out += "</array>";
        newline();
    }

    void writeLeafOrArray(const Plist &value, int depth)
    {
        indent(depth);
        switch (value.type()) {
        case Plist::Type::Null:
        case Plist::Type::Dictionary:
            break;
        case Plist::Type::Array: {
            const PlistArray &array = value.toArray();
            if (std::all_of(array.begin(), array.end(), [](const Plist &element) { return element.isNull(); })) {
                m_out += "<array/>";
                break;
            }
            m_out += "<array>";
            newline();
            for (const Plist &element : array) {
                if (!element.isNull())
                    writeValue(element, depth + 1);
            }
            indent(depth);
            m_out += "</array>";
            break;
        }
        case Plist::Type::String:
            m_out += "<string>";
            writeEscaped(value.toString());
            m_out += "</string>";
            break;
        case Plist::Type::Data:
            m_out += "<data>";
            writeBase64(value.toData());
            m_out += "</data>";
            break;
        case Plist::Type::Date:
            m_out += "<date>";
            writeDate(value.toDate());
            m_out += "</date>";
            break;
        case Plist::Type::Integer:
            m_out += "<integer>";
            if (value.isUnsignedBeyondInt64())
                appendUnsigned(m_out, value.toUnsigned());
            else
                appendInteger(m_out, value.toInteger());
            m_out += "</integer>";
            break;
        case Plist::Type::Real:
            m_out += "<real>";
            appendReal(m_out, value.toReal());
            m_out += "</real>";
            break;
        case Plist::Type::Boolean:
            m_out += value.toBool() ? "<true/>" : "<false/>";
            break;
        }
        newline();
    }

    void writeDictionary(const PlistDictionary &dictionary, int depth)
    {
        const auto writable = [](const PlistDictionary::Entry &entry) { return !entry.second.isNull(); };
        if (std::none_of(dictionary.begin(), dictionary.end(), writable)) {
            m_out += "<dict/>";
            return;
        }
        m_out += "<dict>";
        newline();
        // Keys in their own order need no list of the entries made for each dictionary.
        if (m_options.sortKeys) {
            for (const PlistDictionary::Entry *entry : writableEntries(dictionary, m_options))
                writeEntry(*entry, depth + 1);
        } else {
            for (const PlistDictionary::Entry &entry : dictionary)
                if (writable(entry))
                    writeEntry(entry, depth + 1);
        }
        indent(depth);
        m_out += "</dict>";
    }

    void writeEntry(const PlistDictionary::Entry &entry, int depth)
    {
        indent(depth);
        m_out += "<key>";
        writeEscaped(entry.first);
        m_out += "</key>";
        newline();
        writeValue(entry.second, depth);
    }

    const PlistIO::WriteOptions &m_options;
    const PlistIO::PlistWriteSink *m_sink;
    const PlistIO::DeferredXMLArrays *m_deferred;
    std::string m_out;
    std::vector<Remembered> m_remembered = std::vector<Remembered>(4096);
    int m_capturing = 0;
    bool m_failed = false;
};

} // namespace

QByteArray writeXMLPlist(const Plist &value, const PlistIO::WriteOptions &options)
{
    return XMLPlistWriter(options).write(value);
}

bool writeXMLPlist(const Plist &value, const PlistIO::WriteOptions &options, const PlistIO::PlistWriteSink &sink,
                   const PlistIO::DeferredXMLArrays *deferred)
{
    XMLPlistWriter writer(options, &sink, deferred);
    writer.write(value);
    return !writer.failed();
}

void appendXMLPlistElements(std::string &out, const PlistArray &elements, int depth, const PlistIO::WriteOptions &options)
{
    XMLPlistWriter(options).appendElements(out, elements, depth);
}

} // namespace detail
