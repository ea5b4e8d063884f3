// Writes the old-style (OpenStep) form. The classic form knows only strings, dictionaries,
// arrays and data: numbers, booleans and dates become strings unless typed values are asked for.

#include "Plist_p.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <string>

namespace detail {
namespace {

// Empty text is refused because, written bare, it would leave nothing between the separators.
// Otherwise one character outside ASCII letters, digits and _ $ / : . - is enough to force quotes,
// so 12:30 stays bare while "a b" is quoted. A single slash passes, as in a/b, but a//b does not.
bool canStayUnquoted(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '$' || u == '/' || u == ':' || u == '.' || u == '-';
        if (!plain)
            return false;
    }
    // "//" and "/*" would start a comment when read back.
    return !text.contains(u"//") && !text.contains(u"/*");
}

// Builds the whole text in m_out, with writeValue recursing through the containers. Nothing clears
// m_out, so an instance serves a single write() call.
class ASCIIPlistWriter
{
public:
    explicit ASCIIPlistWriter(const PlistIO::WriteOptions &options) : m_options(options) {}

    QByteArray write(const Plist &value)
    {
        // A null value would produce no text at all, so at the top level it is replaced by an
        // empty dictionary.
        writeValue(value.isNull() ? Plist(PlistDictionary()) : value, 0);
        m_out.push_back('\n');
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

private:
    // Even without indenting, a space stands where the line break would be, so a one-entry
    // dictionary comes out as { a = 1; } on a single line.
    void newline(int depth)
    {
        if (m_options.indent) {
            m_out.push_back('\n');
            m_out.append(size_t(depth), '\t');
        } else {
            m_out.push_back(' ');
        }
    }

    void writeString(QStringView text)
    {
        if (canStayUnquoted(text)) {
            appendUtf8(m_out, text);
            return;
        }
        m_out.push_back('"');
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            switch (u) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\n': m_out += "\\n"; break;
            case '\t': m_out += "\\t"; break;
            case '\r': m_out += "\\r"; break;
            default:
                // The remaining control characters become a backslash and exactly three octal
                // digits. The fixed width keeps a following digit out of the escape: U+0001
                // followed by 2 is written \0012. With its terminating zero the escape takes five
                // of the buffer's eight bytes.
                if (u < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\%03o", unsigned(u));
                    m_out += buffer;
                } else {
                    // Keep a surrogate pair together so it encodes as one character.
                    const bool pair = QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
                    appendUtf8(m_out, text.mid(i, pair ? 2 : 1));
                    // The bool counts as 0 or 1, so this steps over the low surrogate that was
                    // just written with its high half.
                    i += pair;
                }
            }
        }
        m_out.push_back('"');
    }

    static QString dateText(const QDateTime &date)
    {
        // The suffix below is a fixed +0000, so the time has to be in UTC first: 14:00 at two
        // hours ahead is written as 12:00:00 +0000. The format has no field for fractions of a
        // second, so they are dropped.
        const QDateTime utc = date.toUTC();
        return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    }

    // An integer 42 becomes <*I42>. The text is neither quoted nor escaped, so callers must pass
    // text that contains no closing angle bracket.
    void writeTyped(char type, const std::string &text)
    {
        m_out += "<*";
        m_out.push_back(type);
        m_out += text;
        m_out.push_back('>');
    }

    // The depth is that of the value itself: a container puts its elements at depth + 1 and its
    // closing bracket back at depth.
    void writeValue(const Plist &value, int depth)
    {
        std::string text;
        switch (value.type()) {
        case Plist::Type::Null:
            break;
        case Plist::Type::Dictionary: {
            const auto entries = writableEntries(value.toDictionary(), m_options);
            m_out.push_back('{');
            for (const PlistDictionary::Entry *entry : entries) {
                newline(depth + 1);
                writeString(entry->first);
                m_out += " = ";
                writeValue(entry->second, depth + 1);
                m_out.push_back(';');
            }
            if (!entries.empty())
                newline(depth);
            m_out.push_back('}');
            break;
        }
        case Plist::Type::Array: {
            m_out.push_back('(');
            bool first = true;
            for (const Plist &element : value.toArray()) {
                // Nulls are skipped before the comma is considered, so null, a, null, b gives a
                // single comma between a and b.
                if (element.isNull())
                    continue;
                if (!first)
                    m_out.push_back(',');
                first = false;
                newline(depth + 1);
                writeValue(element, depth + 1);
            }
            // If first is still set, nothing was written, and an empty or all-null array closes
            // directly as ().
            if (!first)
                newline(depth);
            m_out.push_back(')');
            break;
        }
        case Plist::Type::String:
            writeString(value.toString());
            break;
        case Plist::Type::Data: {
            static const char hex[] = "0123456789abcdef";
            const QByteArray data = value.toData();
            m_out.push_back('<');
            for (qsizetype i = 0; i < data.size(); ++i) {
                // A space goes before every fourth byte except at the start: the bytes 1 to 5 give
                // <01020304 05>.
                if (i > 0 && i % 4 == 0)
                    m_out.push_back(' ');
                // Without the unsigned cast, a byte of 0x80 or more could be negative and index
                // outside the hex table.
                const auto b = static_cast<unsigned char>(data[i]);
                m_out.push_back(hex[b >> 4]);
                m_out.push_back(hex[b & 15]);
            }
            m_out.push_back('>');
            break;
        }
        case Plist::Type::Date:
            // The plain form goes through writeString, where its spaces and plus sign cause it to
            // be quoted.
            if (m_options.typedASCIIValues)
                writeTyped('D', dateText(value.toDate()).toStdString());
            else
                writeString(dateText(value.toDate()));
            break;
        case Plist::Type::Integer:
            // Values above INT64_MAX do not fit the signed accessor, so they take the unsigned
            // path.
            if (value.isUnsignedBeyondInt64())
                appendUnsigned(text, value.toUnsigned());
            else
                appendInteger(text, value.toInteger());
            if (m_options.typedASCIIValues)
                writeTyped('I', text);
            else
                writeString(QString::fromLatin1(text));
            break;
        case Plist::Type::Real:
            appendReal(text, value.toReal());
            if (m_options.typedASCIIValues)
                writeTyped('R', text);
            else
                writeString(QString::fromLatin1(text));
            break;
        case Plist::Type::Boolean:
            if (m_options.typedASCIIValues)
                writeTyped('B', value.toBool() ? "Y" : "N");
            else
                writeString(value.toBool() ? u"YES" : u"NO");
            break;
        }
    }

    // Held by reference: the options must outlive the writer.
    const PlistIO::WriteOptions &m_options;
    std::string m_out;
};

} // namespace

QByteArray writeASCIIPlist(const Plist &value, const PlistIO::WriteOptions &options)
{
    return ASCIIPlistWriter(options).write(value);
}

} // namespace detail
