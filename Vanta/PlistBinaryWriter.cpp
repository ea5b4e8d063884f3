// Writes "bplist00". Equal strings, numbers, dates and data are stored once, as other writers do;
// containers are not shared. References and offsets use the fewest bytes that hold them.

#include "Plist_p.h"

#include <QtCore/QHash>

#include <cstring>
#include <string>

namespace detail {
namespace {

// Gives 1, 2, 4 or 8 and nothing between: 255 needs one byte, 256 two, and 65536 already four.
// appendIntegerObject relies on this.
int bytesFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFULL)
        return 4;
    return 8;
}

// Works in two passes: flatten numbers the objects and collects their references, then write()
// puts them out in that order. Neither the tables nor m_out are cleared, so an instance serves a
// single write() call.
class BinaryPlistWriter
{
public:
    explicit BinaryPlistWriter(const PlistIO::WriteOptions &options) : m_options(options) {}

    QByteArray write(const Plist &value)
    {
        // Has to live through both passes, because the objects that flatten records keep pointers
        // into it.
        const Plist top = value.isNull() ? Plist(PlistDictionary()) : value;
        flatten(top);
        // The number of objects is known only after flattening, and writeObject needs this size
        // for the references in each container.
        m_refSize = bytesFor(m_objects.size());
        m_out.assign("bplist00");
        std::vector<quint64> offsets;
        offsets.reserve(m_objects.size());
        for (const Object &object : m_objects) {
            // Taken before the object is written, and counted from the start of the output
            // including the eight-byte header, so the first offset is 8.
            offsets.push_back(m_out.size());
            writeObject(object);
        }
        const quint64 tableStart = m_out.size();
        // Offsets only grow, so the last one decides the size for all of them.
        const int offsetSize = bytesFor(offsets.empty() ? 0 : offsets.back());
        for (quint64 offset : offsets)
            appendBigEndian(offset, offsetSize);
        char trailer[32] = {};
        trailer[6] = char(offsetSize);
        trailer[7] = char(m_refSize);
        // Six zero bytes and the two sizes make up the first 8 bytes; the three eight-byte numbers
        // after them bring the trailer to 32.
        m_out.append(trailer, 8);
        appendBigEndian(m_objects.size(), 8);
        // The top object is number 0, because flatten adds the root before anything else.
        appendBigEndian(0, 8);
        appendBigEndian(tableStart, 8);
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

private:
    struct Object
    {
        // Not owned. Null means that the object is a string, whose text is in key.
        const Plist *value;
        // For containers: the references of the elements (dictionaries: keys, then values).
        std::vector<quint64> refs;
        // For dictionary keys, which are QStrings rather than Plists.
        QString key;
    };

    // Returns the new object's number. Adding may move the vector's contents, so callers keep this
    // number and not a reference to the element.
    quint64 addObject(const Plist *value)
    {
        m_objects.push_back(Object{value, {}, {}});
        return m_objects.size() - 1;
    }

    // The first value with a given identity gets an object; later ones get that object's number
    // and add nothing.
    template<typename Key>
    quint64 uniqued(QHash<Key, quint64> &table, const Key &identity, const Plist *value)
    {
        auto it = table.constFind(identity);
        if (it != table.cend())
            return it.value();
        const quint64 index = addObject(value);
        table.insert(identity, index);
        return index;
    }

    // Identity by bit pattern keeps 0.0 and -0.0 apart, and lets a NaN match another with the same
    // bits, which comparing with == would not.
    static quint64 bitsOf(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // Dictionary keys and string values share one table, so a key "a" and a value "a" become the
    // same object.
    quint64 keyObject(const QString &key)
    {
        auto it = m_strings.constFind(key);
        if (it != m_strings.cend())
            return it.value();
        m_objects.push_back(Object{nullptr, {}, key});
        const quint64 index = m_objects.size() - 1;
        m_strings.insert(key, index);
        return index;
    }

    quint64 flatten(const Plist &value)
    {
        switch (value.type()) {
        case Plist::Type::Dictionary: {
            // The container takes its number before its contents do, which is what puts the root
            // at 0. Its references are stored at the end through the index, since the recursion
            // may have reallocated m_objects.
            const quint64 index = addObject(&value);
            const auto entries = writableEntries(value.toDictionary(), m_options);
            // Keys fill the first half and values the second. For { a = 1; b = 2; } at the top,
            // the dictionary is 0, the keys 1 and 2, the values 3 and 4, and the references 1 2 3
            // 4.
            std::vector<quint64> refs(entries.size() * 2);
            for (size_t i = 0; i < entries.size(); ++i)
                refs[i] = keyObject(entries[i]->first);
            for (size_t i = 0; i < entries.size(); ++i)
                refs[entries.size() + i] = flatten(entries[i]->second);
            m_objects[index].refs = std::move(refs);
            return index;
        }
        case Plist::Type::Array: {
            const quint64 index = addObject(&value);
            std::vector<quint64> refs;
            refs.reserve(value.toArray().size());
            for (const Plist &element : value.toArray()) {
                // Nulls are left out, so the count written later comes from refs and not from the
                // array's own size.
                if (!element.isNull())
                    refs.push_back(flatten(element));
            }
            m_objects[index].refs = std::move(refs);
            return index;
        }
        case Plist::Type::String:
            return keyObject(value.toString());
        case Plist::Type::Data:
            return uniqued(m_data, value.toData(), &value);
        case Plist::Type::Date:
            // Dates have a table apart from reals: both are looked up by the bits of a double, and
            // a shared table would merge a date with a real of the same number.
            return uniqued(m_dates, bitsOf(plistSecondsSinceReferenceDate(value.toDate())), &value);
        case Plist::Type::Integer:
            // The largest unsigned value and -1 have the same 64 bits, so one table for both kinds
            // would store them as one object.
            if (value.isUnsignedBeyondInt64())
                return uniqued(m_largeUnsigned, value.toUnsigned(), &value);
            return uniqued(m_integers, quint64(value.toInteger()), &value);
        case Plist::Type::Real:
            return uniqued(m_reals, bitsOf(value.toReal()), &value);
        case Plist::Type::Boolean: {
            // The bool picks the slot, and -1 means that this value has no object yet.
            qint64 &slot = m_booleans[value.toBool()];
            if (slot < 0)
                slot = qint64(addObject(&value));
            return quint64(slot);
        }
        case Plist::Type::Null:
            break;
        }
        return addObject(&value);
    }

    // The highest byte goes first: 258 in two bytes is 01 02.
    void appendBigEndian(quint64 value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            m_out.push_back(char((value >> (8 * i)) & 0xFF));
    }

    void appendMarker(unsigned char kind, quint64 count)
    {
        // A nibble of 15 announces a separate length, so a count of 15 itself already needs one: a
        // 15-character ASCII string starts 5F 10 0F.
        if (count < 15) {
            m_out.push_back(char((kind << 4) | count));
            return;
        }
        m_out.push_back(char((kind << 4) | 0x0F));
        appendIntegerObject(count);
    }

    void appendIntegerObject(quint64 value)
    {
        const int size = bytesFor(value);
        // Indexed by byte count: 1, 2, 4 and 8 map to the exponents 0 to 3, and the other entries
        // are fillers that bytesFor does not reach. The number 300 is written as 11 01 2C.
        static constexpr unsigned char exponents[] = {0, 0, 1, 0, 2, 0, 0, 0, 3};
        m_out.push_back(char(0x10 | exponents[size]));
        appendBigEndian(value, size);
    }

    void appendDouble(unsigned char marker, double value)
    {
        m_out.push_back(char(marker));
        appendBigEndian(bitsOf(value), 8);
    }

    void writeString(const QString &text)
    {
        const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype n = text.size();
        bool ascii = true;
        // One unit outside ASCII switches the whole string to two bytes per unit.
        for (qsizetype i = 0; i < n && ascii; ++i)
            ascii = units[i] < 0x80;
        if (ascii) {
            appendMarker(0x5, quint64(n));
            for (qsizetype i = 0; i < n; ++i)
                m_out.push_back(char(units[i]));
        } else {
            // The count is in UTF-16 units, not bytes, so a surrogate pair counts as two.
            appendMarker(0x6, quint64(n));
            for (qsizetype i = 0; i < n; ++i) {
                m_out.push_back(char(units[i] >> 8));
                m_out.push_back(char(units[i] & 0xFF));
            }
        }
    }

    void writeObject(const Object &object)
    {
        if (!object.value) {
            writeString(object.key);
            return;
        }
        const Plist &value = *object.value;
        switch (value.type()) {
        case Plist::Type::Null:
            break;
        case Plist::Type::Dictionary:
            // The references hold keys and values together, while the marker counts pairs.
            appendMarker(0xD, object.refs.size() / 2);
            for (quint64 ref : object.refs)
                appendBigEndian(ref, m_refSize);
            break;
        case Plist::Type::Array:
            appendMarker(0xA, object.refs.size());
            for (quint64 ref : object.refs)
                appendBigEndian(ref, m_refSize);
            break;
        case Plist::Type::String:
            writeString(value.toString());
            break;
        case Plist::Type::Data: {
            const QByteArray data = value.toData();
            appendMarker(0x4, quint64(data.size()));
            m_out.append(data.constData(), size_t(data.size()));
            break;
        }
        case Plist::Type::Date:
            appendDouble(0x33, plistSecondsSinceReferenceDate(value.toDate()));
            break;
        case Plist::Type::Integer:
            if (value.isUnsignedBeyondInt64()) {
                // Sixteen bytes, as values above INT64_MAX need.
                m_out.push_back(char(0x14));
                // The zero high half keeps the number positive; in eight bytes its top bit would
                // make it read as negative.
                appendBigEndian(0, 8);
                appendBigEndian(value.toUnsigned(), 8);
            } else if (value.toInteger() < 0) {
                // Negative numbers take the full eight bytes because shorter integers are read as
                // unsigned: -1 in one byte would come back as 255.
                m_out.push_back(char(0x13));
                appendBigEndian(quint64(value.toInteger()), 8);
            } else {
                appendIntegerObject(quint64(value.toInteger()));
            }
            break;
        case Plist::Type::Real:
            appendDouble(0x23, value.toReal());
            break;
        case Plist::Type::Boolean:
            m_out.push_back(value.toBool() ? char(0x09) : char(0x08));
            break;
        }
    }

    // Held by reference: the options must outlive the writer.
    const PlistIO::WriteOptions &m_options;
    std::vector<Object> m_objects;
    QHash<QString, quint64> m_strings;
    QHash<QByteArray, quint64> m_data;
    QHash<quint64, quint64> m_integers;
    QHash<quint64, quint64> m_largeUnsigned;
    QHash<quint64, quint64> m_reals;
    QHash<quint64, quint64> m_dates;
    qint64 m_booleans[2] = {-1, -1};
    int m_refSize = 1;
    std::string m_out;
};

} // namespace

QByteArray writeBinaryPlist(const Plist &value, const PlistIO::WriteOptions &options)
{
    return BinaryPlistWriter(options).write(value);
}

} // namespace detail
