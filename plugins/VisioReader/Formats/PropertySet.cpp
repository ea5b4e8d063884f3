/*
 * Pulls single properties, such as a title or an author, out of the property-set streams of an
 * open compound file. A reader opens the stream of a set on the first request, parses the section
 * with the matching format ID into a slot and answers later requests from that slot. Parsing keeps
 * text as raw bytes and lookup decodes it, because the code page is itself a property and may be
 * stored after the texts. The summary record is filled through one such reader, so both of its
 * sets are parsed once.
 */
#include "PropertySet.h"

#include "SSLRoot.h"
#include "SSLStream.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>
#include <QtCore/QtEndian>

#include <cstring>

namespace {
constexpr quint16 TypeEmpty = 0, TypeInt16 = 2, TypeInt32 = 3, TypeDouble = 5, TypeErrorCode = 10, TypeBoolean = 11,
                  TypeInteger = 22, TypeText = 30, TypeFileTime = 64, TypeBlob = 65;

// The user-defined set shares the stream of the document summary and is told apart by its format
// ID. The name begins with the control character U+0005; without it the lookup would not match the
// stored name.
QString streamNameFor(PropertyStreamType set)
{
    return QChar(5) + (set == PropertyStreamType::SummaryInformation ? QStringLiteral("SummaryInformation")
                                                                      : QStringLiteral("DocumentSummaryInformation"));
}

/// Reads a counted byte string that must fit inside the section and the stream.
bool readCounted(SSLStream &stream, quint32 sectionSize, QByteArray *out)
{
    quint32 count = 0;
    // A count larger than its section fails before that many bytes are asked for. Zero fails too,
    // so an empty text is later reported as a missing property.
    if (stream.readUInt32(&count) != SSLResult::Success || count == 0 || count > sectionSize)
        return false;
    return stream.readBytes(count, out) == SSLResult::Success;
}
}

QByteArray propertySetFormatId(PropertyStreamType set)
{
    const char *text = set == PropertyStreamType::SummaryInformation ? "{F29F85E0-4FF9-1068-AB91-08002B27B3D9}"
        : set == PropertyStreamType::DocumentSummaryInformation      ? "{D5CDD502-2E9C-101B-9397-08002B2CF9AE}"
                                                                      : "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";
    const QUuid uuid = QUuid::fromString(QLatin1String(text));
    QByteArray bytes(16, '\0');
    // The first three fields are stored low byte first and the last eight bytes in written order:
    // the summary ID starts E0 85 9F F2 and ends AB 91 08 00 2B 27 B3 D9. parse() compares all 16
    // bytes, so any other order would match no section.
    qToLittleEndian(uuid.data1, bytes.data());
    qToLittleEndian(uuid.data2, bytes.data() + 4);
    qToLittleEndian(uuid.data3, bytes.data() + 6);
    std::memcpy(bytes.data() + 8, uuid.data4, 8);
    return bytes;
}

// A failed read in the header or in either list returns its error, while a bad offset just ends
// the property list and a bad value costs that one property. What was collected until then stays
// in `out`.
SSLResult PropertySet::parse(const QByteArray &bytes, const QByteArray &formatId, PropertySet *out)
{
    *out = PropertySet();
    SSLStream stream(QString(), bytes);
    quint16 byteOrder = 0, version = 0;
    quint32 systemId = 0, sectionCount = 0;
    QByteArray classId;
    SSLResult result = SSLResult::Success;
    if ((result = stream.readUInt16(&byteOrder)) != SSLResult::Success || (result = stream.readUInt16(&version)) != SSLResult::Success
        || (result = stream.readUInt32(&systemId)) != SSLResult::Success || (result = stream.readBytes(16, &classId)) != SSLResult::Success
        || (result = stream.readUInt32(&sectionCount)) != SSLResult::Success)
        return result;
    quint32 sectionOffset = 0;
    bool found = false;
    // At least one entry is read, even when the count is zero. The loop stops at the match, which
    // leaves that section's offset in sectionOffset.
    for (quint32 i = 0; i < std::max<quint32>(sectionCount, 1) && !found; ++i) {
        QByteArray id;
        if ((result = stream.readBytes(16, &id)) != SSLResult::Success || (result = stream.readUInt32(&sectionOffset)) != SSLResult::Success)
            return result;
        found = id == formatId;
    }
    if (!found)
        return SSLResult::Success;
    quint32 sectionSize = 0, propertyCount = 0;
    if ((result = stream.seek(sectionOffset, SSLSeekOrigin::Start)) != SSLResult::Success
        || (result = stream.readUInt32(&sectionSize)) != SSLResult::Success || (result = stream.readUInt32(&propertyCount)) != SSLResult::Success)
        return result;
    if (propertyCount > quint32(MaximumProperties))
        return SSLResult::UnreadableProperty;
    for (quint32 i = 0; i < propertyCount; ++i) {
        quint32 id = 0, offset = 0;
        if ((result = stream.readUInt32(&id)) != SSLResult::Success || (result = stream.readUInt32(&offset)) != SSLResult::Success)
            return result;
        // Values lie outside the list, so reading one moves the stream away. This position is
        // restored at the end of each round; otherwise the next ID would be read from value bytes.
        const quint64 listPosition = stream.position();
        // Offsets count from the start of the section: with the section at 48 and an offset of 64,
        // the type tag is read at 112.
        if (offset >= sectionSize || stream.seek(qint64(sectionOffset) + offset, SSLSeekOrigin::Start) != SSLResult::Success)
            break;
        if (id == 0) {
            // The dictionary: names of the user-defined properties. Surplus entries beyond
            // what is kept are ignored; a bad entry drops the whole dictionary.
            quint32 entries = 0;
            bool ok = stream.readUInt32(&entries) == SSLResult::Success;
            std::vector<std::pair<quint32, QByteArray>> dictionary;
            for (quint32 e = 0; ok && e < entries && e < quint32(MaximumDictionaryEntries); ++e) {
                quint32 propertyId = 0, length = 0;
                QByteArray name;
                ok = stream.readUInt32(&propertyId) == SSLResult::Success && stream.readUInt32(&length) == SSLResult::Success
                    && length < sectionSize && stream.readBytes(length, &name) == SSLResult::Success;
                if (ok)
                    dictionary.emplace_back(propertyId, name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
            }
            if (ok)
                out->m_rawDictionary = std::move(dictionary);
        } else {
            Property property;
            property.id = id;
            quint32 typeTag = 0;
            if (stream.readUInt32(&typeTag) == SSLResult::Success) {
                const quint16 type = quint16(typeTag);
                bool ok = false;
                switch (type) {
                case TypeInt16:
                case TypeBoolean: {
                    qint16 v = 0;
                    ok = stream.readInt16(&v) == SSLResult::Success;
                    property.value = type == TypeBoolean ? QVariant(v != 0) : QVariant::fromValue(v);
                    break;
                }
                // Read unsigned and reinterpreted, so 0xFFFFFFFF becomes -1. property() hands out
                // the first type and answers UnreadableProperty for the second.
                case TypeInt32:
                case TypeInteger: {
                    quint32 v = 0;
                    ok = stream.readUInt32(&v) == SSLResult::Success;
                    property.value = QVariant::fromValue(qint32(v));
                    break;
                }
                case TypeDouble: {
                    double v = 0;
                    ok = stream.readDouble(&v) == SSLResult::Success;
                    property.value = v;
                    break;
                }
                case TypeText:
                case TypeBlob: {
                    QByteArray v;
                    ok = readCounted(stream, sectionSize, &v);
                    property.value = v;
                    break;
                }
                case TypeFileTime: {
                    quint32 low = 0, high = 0;
                    ok = stream.readUInt32(&low) == SSLResult::Success && stream.readUInt32(&high) == SSLResult::Success;
                    // The low half is stored first. The high half is widened before the shift,
                    // because shifting a 32-bit value by 32 is undefined.
                    property.value = QVariant::fromValue(fileTimeToUnixSeconds((quint64(high) << 32) | low));
                    break;
                }
                default:
                    break;
                }
                // The type is set after a complete read. A failed read, or a tag outside the
                // switch, leaves type 0, which property() reports as missing.
                if (ok)
                    property.type = type;
            }
            // The code page is stored signed but used unsigned: 65001 (UTF-8) is read as -535, and
            // the cast turns it back into 65001.
            if (property.type == TypeInt16 && id == 1)
                out->m_codePage = quint16(property.value.value<qint16>());
            out->m_properties.push_back(std::move(property));
        }
        if (stream.seek(qint64(listPosition), SSLSeekOrigin::Start) != SSLResult::Success)
            break;
    }
    // Names are decoded after the loop, since the dictionary may precede the code page in the
    // list.
    for (const auto &[id, raw] : out->m_rawDictionary)
        out->m_dictionary.emplace_back(id, out->decodeText(raw));
    return SSLResult::Success;
}

QString PropertySet::decodeText(const QByteArray &bytes) const
{
    // UTF-16 has zero bytes inside ordinary characters, so the text ends at a zero pair on an even
    // offset: 41 00 00 00 is tested at 0 and 2 and cut to 41 00. An odd last byte is dropped
    // first, as it cannot form a unit.
    if (m_codePage == 1200) {
        QByteArray units = bytes.left(bytes.size() & ~qsizetype(1));
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            if (units.at(i) == 0 && units.at(i + 1) == 0) {
                units.truncate(i);
                break;
            }
        return QStringDecoder(QStringDecoder::Utf16LE).decode(units);
    }
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    if (m_codePage == 65001)
        return QStringDecoder(QStringDecoder::Utf8).decode(text);
    // Qt may have no decoder for a code page, so names are tried in turn, ending with the built-in
    // Latin-1, which accepts any byte. Text in an unknown code page may then show wrong letters,
    // but it is not lost.
    QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(m_codePage)).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QByteArray("cp" + QByteArray::number(m_codePage)).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return decoder.decode(text);
}

SSLResult PropertySet::property(quint32 id, PropertyValue *out) const
{
    // The first entry with the ID decides; a later duplicate is not looked at.
    for (const Property &property : m_properties) {
        if (property.id != id)
            continue;
        switch (property.type) {
        case TypeEmpty:
        case TypeErrorCode:
            return SSLResult::PropertyMissing;
        case TypeInt16: *out = {PropertyValueKind::Int16, property.value}; return SSLResult::Success;
        case TypeInt32: *out = {PropertyValueKind::Int32, property.value}; return SSLResult::Success;
        case TypeText: *out = {PropertyValueKind::Text, decodeText(property.value.toByteArray())}; return SSLResult::Success;
        case TypeFileTime: *out = {PropertyValueKind::FileTime, property.value}; return SSLResult::Success;
        case TypeBoolean: *out = {PropertyValueKind::Boolean, property.value}; return SSLResult::Success;
        case TypeBlob: *out = {PropertyValueKind::Blob, property.value}; return SSLResult::Success;
        case TypeDouble: *out = {PropertyValueKind::Double, property.value}; return SSLResult::Success;
        default: return SSLResult::UnreadableProperty;
        }
    }
    return SSLResult::PropertyMissing;
}

SSLResult DocumentPropertyReader::readDocumentProperty(PropertyStreamType set, quint32 id, PropertyValue *out)
{
    const int slot = int(set) - 1;
    if (!out || slot < 0 || slot > 2)
        return SSLResult::InvalidArgument;
    if (!m_sets[slot]) {
        // The slot is filled before the stream is opened. If there is no stream, an empty set
        // stays behind and later requests answer PropertyMissing without another search.
        m_sets[slot].emplace();
        const std::unique_ptr<SSLStream> stream = m_root.openStream(SSLRoot::rootStorage(), streamNameFor(set), nullptr);
        if (!stream)
            return SSLResult::PropertyMissing;
        const SSLResult result = PropertySet::parse(stream->data(), propertySetFormatId(set), &*m_sets[slot]);
        // A stream that ends early is accepted: the properties stored before the end are in the
        // slot and can still be looked up.
        if (result != SSLResult::Success && result != SSLResult::EndOfStream)
            return result;
    }
    if (id == 0xFFFFFFFF)
        return SSLResult::PropertyMissing;
    return m_sets[slot]->property(id, out);
}

SummaryProperties extractSummaryProperties(const SSLRoot &root)
{
    DocumentPropertyReader reader(root);
    SummaryProperties record;
    // The kind is tested because toString() would also turn a number into text; a value of another
    // kind leaves the field empty.
    const auto copy = [&reader](PropertyStreamType set, quint32 id, QString *slot) {
        PropertyValue value;
        if (reader.readDocumentProperty(set, id, &value) == SSLResult::Success && value.kind == PropertyValueKind::Text)
            *slot = value.value.toString();
    };
    using enum PropertyStreamType;
    // An ID has a meaning only within its set: 2 is the title here and the category below.
    copy(SummaryInformation, 2, &record.title);
    copy(SummaryInformation, 3, &record.subject);
    copy(SummaryInformation, 4, &record.author);
    copy(SummaryInformation, 5, &record.keywords);
    copy(SummaryInformation, 6, &record.comments);
    copy(SummaryInformation, 7, &record.templateName);
    copy(SummaryInformation, 8, &record.lastAuthor);
    copy(SummaryInformation, 18, &record.applicationName);
    copy(DocumentSummaryInformation, 2, &record.category);
    copy(DocumentSummaryInformation, 14, &record.manager);
    copy(DocumentSummaryInformation, 15, &record.company);
    return record;
}
