// Reads "bplist00" binary property lists. Every size, count, offset and reference is checked
// against the input before use; objects shared by several containers are read once.

#include "Plist_p.h"

#include <cstring>
#include <limits>

namespace detail {
namespace {

constexpr qsizetype HeaderSize = 8;
// The last 32 bytes: parseTrailer reads two one-byte sizes at 6 and 7, then three eight-byte
// numbers at 8, 16 and 24.
constexpr qsizetype TrailerSize = 32;

// Does no bounds check, so callers make sure that size bytes are there. The size may be anything
// from 1 to 8, including 3; the bytes 01 02 give 258.
quint64 readBigEndian(const unsigned char *p, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Reads the trailer, then follows references down from the top object. m_states and m_objects are
// indexed by object number, and a failure anywhere unwinds through false returns to parse(). The
// input is borrowed through a raw pointer, so the bytes must outlive the parser.
class BinaryPlistParser
{
public:
    BinaryPlistParser(const QByteArray &bytes, const PlistIO::ReadOptions &options)
        : m_data(reinterpret_cast<const unsigned char *>(bytes.constData())), m_size(quint64(bytes.size())),
          m_maximumDepth(options.maximumDepth)
    {
    }

    Plist parse(Error *error)
    {
        Plist result;
        // The order matters: parseObject indexes m_states and m_objects, which parseTrailer sizes.
        // Objects that the top object does not lead to are not visited.
        if (!parseTrailer() || !parseObject(m_topObject, 0, result))
            return plistReadFailure(error, m_code, m_reason);
        return result;
    }

private:
    // Reading marks a container whose elements are still being read, so meeting it again means a
    // cycle. Scalars go straight from Unread to Read.
    enum class State : unsigned char { Unread, Reading, Read };

    // Keeps the first reason and its code, so a later call cannot replace the original cause. It
    // returns false so that a caller can report and leave in one statement.
    bool fail(const QString &reason, VantaErrors::Code code = VantaErrors::PropertyListMalformed)
    {
        if (m_reason.isEmpty()) {
            m_reason = reason;
            m_code = code;
        }
        return false;
    }

    bool parseTrailer()
    {
        // Requires at least one byte besides header and trailer, 41 in all. This also keeps the
        // unsigned subtraction of TrailerSize below from wrapping.
        if (m_size < quint64(HeaderSize + TrailerSize + 1))
            return fail(QStringLiteral("The binary property list is truncated."));
        if (std::memcmp(m_data, "bplist", 6) != 0)
            return fail(QStringLiteral("Not a binary property list."));
        if (std::memcmp(m_data + 6, "00", 2) != 0)
            return fail(QStringLiteral("Binary property list version %1 is not supported.")
                            .arg(QString::fromLatin1(reinterpret_cast<const char *>(m_data) + 6, 2)),
                        VantaErrors::PropertyListUnsupported);
        const unsigned char *trailer = m_data + m_size - TrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = readBigEndian(trailer + 8, 8);
        m_topObject = readBigEndian(trailer + 16, 8);
        m_offsetTableStart = readBigEndian(trailer + 24, 8);
        const quint64 tableEnd = m_size - TrailerSize;
        // Must come before the divisions by these sizes here and in readRefs, which a zero would
        // break. More than eight bytes would not fit the quint64 that readBigEndian returns.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(QStringLiteral("The trailer gives invalid integer sizes."));
        if (m_objectCount == 0 || m_topObject >= m_objectCount)
            return fail(QStringLiteral("The trailer gives an invalid object count or top object."));
        // Besides placing the table after the header, this keeps the subtraction in the next check
        // from wrapping.
        if (m_offsetTableStart < quint64(HeaderSize) || m_offsetTableStart >= tableEnd)
            return fail(QStringLiteral("The offset table lies outside the file."));
        // Divides rather than multiplying, so a huge count cannot overflow its way past the check.
        // With a table from 90 to 100 and two-byte offsets, at most 5 objects are accepted.
        if (m_objectCount > (tableEnd - m_offsetTableStart) / m_offsetSize)
            return fail(QStringLiteral("The offset table is shorter than the object count."));
        // Bounded by the input size now: at most one entry per byte of the offset table.
        m_states.assign(size_t(m_objectCount), State::Unread);
        m_objects.resize(size_t(m_objectCount));
        return true;
    }

    // The object number must already be below m_objectCount; parseTrailer checks it for the top
    // object and readRefs for the others. An accepted offset lies before the offset table, so the
    // marker byte there can be read.
    bool objectOffset(quint64 object, quint64 &offset)
    {
        offset = readBigEndian(m_data + m_offsetTableStart + object * m_offsetSize, m_offsetSize);
        if (offset < quint64(HeaderSize) || offset >= m_offsetTableStart)
            return fail(QStringLiteral("Object %1 lies outside the object area.").arg(object));
        return true;
    }

    // Bytes from `at` to the start of the offset table.
    quint64 available(quint64 at) const
    {
        // Returns 0 at or beyond the table instead of letting the unsigned subtraction wrap to a
        // huge number.
        return at < m_offsetTableStart ? m_offsetTableStart - at : 0;
    }

    // The length that follows a marker: the low nibble, or an integer object when it is 0xF.
    bool readCount(quint64 &at, unsigned char marker, quint64 &count)
    {
        // Marker 0x53 means a count of 3. For 5F 10 14 the nibble is 0xF, the integer object 10 14
        // gives 20, and at moves on two bytes to the first character.
        count = marker & 0x0F;
        if (count != 0x0F)
            return true;
        if (available(at) < 1)
            return fail(QStringLiteral("Truncated object length."));
        const unsigned char lengthMarker = m_data[at];
        // The length must be an integer object of 1, 2, 4 or 8 bytes, that is, a marker from 0x10
        // to 0x13.
        if ((lengthMarker & 0xF0) != 0x10 || (lengthMarker & 0x0F) > 3)
            return fail(QStringLiteral("Malformed object length."));
        const int size = 1 << (lengthMarker & 0x0F);
        if (available(at + 1) < quint64(size))
            return fail(QStringLiteral("Truncated object length."));
        count = readBigEndian(m_data + at + 1, size);
        at += 1 + quint64(size);
        return true;
    }

    bool readRefs(quint64 at, quint64 count, std::vector<quint64> &refs)
    {
        // Limits the count by the bytes left before anything is allocated, so the vector cannot
        // grow out of proportion to the input.
        if (count > available(at) / m_refSize)
            return fail(QStringLiteral("A container claims more elements than the file holds."));
        refs.resize(size_t(count));
        for (quint64 i = 0; i < count; ++i) {
            refs[size_t(i)] = readBigEndian(m_data + at + i * m_refSize, m_refSize);
            // parseObject uses a reference as an index without checking it, so the range has to be
            // enforced here.
            if (refs[size_t(i)] >= m_objectCount)
                return fail(QStringLiteral("An object reference is out of range."));
        }
        return true;
    }

    // The object number must be in range. The depth is the number of containers around the object:
    // 0 for the top one, with containers handing depth + 1 to their elements. On failure the
    // object is not marked Read.
    bool parseObject(quint64 object, int depth, Plist &out)
    {
        switch (m_states[size_t(object)]) {
        case State::Read:
            out = m_objects[size_t(object)];
            return true;
        case State::Reading:
            return fail(QStringLiteral("Object %1 contains itself.").arg(object));
        case State::Unread:
            break;
        }
        quint64 at;
        if (!objectOffset(object, at))
            return false;
        // From here on, at points to the first byte after the marker.
        const unsigned char marker = m_data[at++];
        const unsigned char kind = marker >> 4;
        quint64 count = 0;
        switch (kind) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out = Plist(marker == 0x09);
                break;
            }
            return fail(QStringLiteral("Unsupported object type 0x%1.").arg(marker, 2, 16, QLatin1Char('0')),
                        VantaErrors::PropertyListUnsupported);
        case 0x1:
            if (!parseInteger(at, marker, out))
                return false;
            break;
        case 0x2: {
            // The low nibble is a power of two: 0x22 is a four-byte real and 0x23 an eight-byte
            // one. Other sizes are refused.
            const int size = 1 << (marker & 0x0F);
            if ((size != 4 && size != 8) || available(at) < quint64(size))
                return fail(QStringLiteral("Malformed or truncated real."));
            const quint64 bits = readBigEndian(m_data + at, size);
            if (size == 4) {
                const quint32 narrow = quint32(bits);
                float value;
                // Copies the bit pattern instead of converting the number. readBigEndian has
                // already put the bytes into the host's order.
                std::memcpy(&value, &narrow, 4);
                out = Plist(double(value));
            } else {
                double value;
                std::memcpy(&value, &bits, 8);
                out = Plist(value);
            }
            break;
        }
        case 0x3: {
            if (marker != 0x33 || available(at) < 8)
                return fail(QStringLiteral("Malformed or truncated date."));
            const quint64 bits = readBigEndian(m_data + at, 8);
            double seconds;
            std::memcpy(&seconds, &bits, 8);
            out = Plist(plistDateFromReferenceSeconds(seconds));
            break;
        }
        case 0x4:
            if (!readCount(at, marker, count))
                return false;
            if (count > available(at))
                return fail(QStringLiteral("Truncated data object."));
            // This constructor copies the bytes, so the result does not depend on the input
            // buffer.
            out = Plist(QByteArray(reinterpret_cast<const char *>(m_data + at), qsizetype(count)));
            break;
        case 0x5:
            if (!readCount(at, marker, count))
                return false;
            if (count > available(at))
                return fail(QStringLiteral("Truncated string object."));
            // Nominally ASCII; other writers put Latin-1 here, which this reads unchanged.
            out = Plist(QString::fromLatin1(reinterpret_cast<const char *>(m_data + at), qsizetype(count)));
            break;
        case 0x6: {
            if (!readCount(at, marker, count))
                return false;
            // The count is in UTF-16 units of two bytes each; halving the available bytes avoids
            // doubling a count that might overflow.
            if (count > available(at) / 2)
                return fail(QStringLiteral("Truncated string object."));
            QString text(qsizetype(count), Qt::Uninitialized);
            char16_t *units = reinterpret_cast<char16_t *>(text.data());
            // Putting each unit together from its two bytes gives the same result whatever the
            // host's byte order. Surrogate pairs simply arrive as two units.
            for (quint64 i = 0; i < count; ++i)
                units[i] = char16_t((m_data[at + 2 * i] << 8) | m_data[at + 2 * i + 1]);
            out = Plist(std::move(text));
            break;
        }
        case 0xA:
        case 0xC: // A set reads as an array.
            if (!readCount(at, marker, count) || !parseArray(object, at, count, depth + 1, out))
                return false;
            break;
        case 0xD:
            if (!readCount(at, marker, count) || !parseDictionary(object, at, count, depth + 1, out))
                return false;
            break;
        default:
            return fail(QStringLiteral("Unsupported object type 0x%1.").arg(marker, 2, 16, QLatin1Char('0')),
                        VantaErrors::PropertyListUnsupported);
        }
        // Reached only on success. For a container this ends the Reading state, so later
        // references to it take the stored value and are not mistaken for a cycle.
        m_states[size_t(object)] = State::Read;
        m_objects[size_t(object)] = out;
        return true;
    }

    bool parseInteger(quint64 at, unsigned char marker, Plist &out)
    {
        // The nibble is a power of two, so 0x10 is one byte and 0x14 is sixteen; anything larger
        // is refused.
        const int sizeExponent = marker & 0x0F;
        if (sizeExponent > 4)
            return fail(QStringLiteral("Malformed integer."));
        const int size = 1 << sizeExponent;
        if (available(at) < quint64(size))
            return fail(QStringLiteral("Truncated integer."));
        if (size < 8) {
            // One, two and four bytes are unsigned.
            out = Plist(qint64(readBigEndian(m_data + at, size)));
        } else if (size == 8) {
            // Eight bytes are signed, unlike the shorter forms: eight FF bytes read as -1, a
            // single FF as 255.
            out = Plist(qint64(readBigEndian(m_data + at, 8)));
        } else {
            // Sixteen bytes: a signed 128-bit value; those that fit 64 bits (signed or unsigned) read.
            const quint64 high = readBigEndian(m_data + at, 8);
            const quint64 low = readBigEndian(m_data + at + 8, 8);
            // A zero high half leaves a value from 0 to 2^64 - 1. A high half of all ones is mere
            // sign extension if the low half has its top bit set, and then the value fits qint64.
            // A high half of 1, for example, fits neither.
            if (high == 0)
                out = Plist::fromUnsigned(low);
            else if (high == ~quint64(0) && (low >> 63))
                out = Plist(qint64(low));
            else
                return fail(QStringLiteral("An integer does not fit 64 bits."), VantaErrors::PropertyListUnsupported);
        }
        return true;
    }

    // Has to run before a container's elements are read, because the Reading mark is what stops a
    // cycle. A top-level container is at depth 1, so a maximum of 1 allows scalars inside it but
    // no further container.
    bool enter(quint64 object, int depth)
    {
        if (depth > m_maximumDepth)
            return fail(plistTooDeepReason(m_maximumDepth), VantaErrors::PropertyListTooDeep);
        m_states[size_t(object)] = State::Reading;
        return true;
    }

    bool parseArray(quint64 object, quint64 at, quint64 count, int depth, Plist &out)
    {
        std::vector<quint64> refs;
        if (!enter(object, depth) || !readRefs(at, count, refs))
            return false;
        PlistArray array;
        array.reserve(refs.size());
        for (quint64 ref : refs) {
            Plist element;
            if (!parseObject(ref, depth, element))
                return false;
            array.push_back(std::move(element));
        }
        out = Plist(std::move(array));
        return true;
    }

    bool parseDictionary(quint64 object, quint64 at, quint64 count, int depth, Plist &out)
    {
        std::vector<quint64> refs;
        // Keeps count * 2 from wrapping. A count of 2^63 would double to 0, and readRefs would
        // accept that as an empty list.
        if (count > std::numeric_limits<quint64>::max() / 2)
            return fail(QStringLiteral("A container claims more elements than the file holds."));
        if (!enter(object, depth) || !readRefs(at, count * 2, refs))
            return false;
        PlistDictionary dictionary;
        dictionary.reserve(qsizetype(count));
        // All the keys come first, then all the values: for two entries the references are key 0,
        // key 1, value 0, value 1. Hence value i is found at count + i.
        for (quint64 i = 0; i < count; ++i) {
            Plist key, value;
            if (!parseObject(refs[size_t(i)], depth, key))
                return false;
            // A key can refer to any kind of object, so its type is checked once it has been read.
            if (!key.isString())
                return fail(QStringLiteral("A dictionary key is not a string."));
            if (!parseObject(refs[size_t(count + i)], depth, value))
                return false;
            dictionary.append(key.toString(), std::move(value));
        }
        dictionary.deduplicate();
        out = Plist(std::move(dictionary));
        return true;
    }

    const unsigned char *m_data;
    quint64 m_size;
    int m_maximumDepth;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    // Also the end of the object area: objectOffset and available() measure against it, so no
    // object may reach into the table.
    quint64 m_offsetTableStart = 0;
    std::vector<State> m_states;
    // An entry holds a usable value only once its state is Read.
    std::vector<Plist> m_objects;
    QString m_reason;
    VantaErrors::Code m_code = VantaErrors::PropertyListMalformed;
};

} // namespace

Plist readBinaryPlist(const QByteArray &bytes, const PlistIO::ReadOptions &options, Error *error)
{
    return BinaryPlistParser(bytes, options).parse(error);
}

} // namespace detail
