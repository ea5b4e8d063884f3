/*
 * Collects storages and streams in memory and lays them out as one compound file. Entries sit in a
 * vector whose indexes are both the handles given to callers and the record numbers in the file's
 * directory, so entries are appended and not moved. Writes go into an entry's own buffer at its
 * own position. Closing places stream data, mini stream, directory, mini FAT, FAT and DIFAT in
 * that order, because later parts record where earlier ones landed. It refills just the layout
 * fields, so writing can go on and the file can be built again.
 */
#include "SSLWriter.h"

#include "SSLRoot.h"
#include "SSLStream.h"

#include <QtCore/QDateTime>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint32 SectorSize = 512;
constexpr quint32 MiniSectorSize = 64;
constexpr quint32 MiniCutoff = 4096;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 FatSectorMark = 0xFFFFFFFD;
constexpr quint32 DifatSectorMark = 0xFFFFFFFC;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr quint32 HeaderFatSlots = 109;

void putU16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void putU32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void putU64(QByteArray &b, qsizetype at, quint64 v) { qToLittleEndian(v, b.data() + at); }

// Rounds up to whole sectors: 513 bytes in 512-byte sectors need 2, and 0 bytes need none.
quint32 sectorsFor(quint64 bytes, quint32 size) { return quint32((bytes + size - 1) / size); }

/// Appends a chain of `count` consecutive sectors starting at `first` to a FAT.
void chainSectors(std::vector<quint32> &fat, quint32 first, quint32 count)
{
    if (fat.size() < size_t(first) + count)
        fat.resize(size_t(first) + count, FreeSector);
    // Each slot holds the number of the next sector. With first 3 and count 3, slot 3 holds 4,
    // slot 4 holds 5 and slot 5 ends the chain.
    for (quint32 i = 0; i < count; ++i)
        fat[first + i] = i + 1 < count ? first + i + 1 : EndOfChain;
}

void padTo(QByteArray &bytes, quint32 size, char fill = '\0')
{
    // Bytes that already fill whole units stay as they are; 700 bytes padded to 512 become 1024.
    if (bytes.size() % size)
        bytes.append(size - bytes.size() % size, fill);
}
}

SSLWriter::SSLWriter()
{
    // The root must be entry 0, the index rootStorage() answers. It is pushed directly because
    // addEntry needs an existing parent.
    Entry root;
    root.name = QStringLiteral("Root Entry");
    root.type = quint8(SSLEntryType::Root);
    m_entries.push_back(root);
}

std::optional<quint32> SSLWriter::addEntry(quint32 parent, const QString &name, quint8 type, Error *error)
{
    if (parent >= m_entries.size() || m_entries[parent].type == quint8(SSLEntryType::Stream)) {
        setCompoundFileError(error, SSLResult::InvalidArgument, QStringLiteral("The parent is not a storage."));
        return std::nullopt;
    }
    // With its terminator, a name of 31 characters takes 64 bytes, exactly the name field of a
    // directory record. The layout copies names without checking again, so this limit keeps them
    // out of the fields that follow.
    if (name.isEmpty() || name.size() > MaximumNameLength) {
        setCompoundFileError(error, SSLResult::InvalidArgument, QStringLiteral("An entry name must have 1 to 31 characters."));
        return std::nullopt;
    }
    // Insert as a leaf of the parent's sibling tree. Every entry is black: with no two red
    // entries in a row the tree meets the format's colouring rule without rebalancing.
    quint32 *link = &m_entries[parent].child;
    while (*link != NoEntry) {
        // The walk visits just this parent's tree, so the same name may exist in different
        // storages. The order must match the one readers use to search the tree, hence the shared
        // comparison.
        const int order = sslCompareNames(name, m_entries[*link].name);
        if (order == 0) {
            setCompoundFileError(error, SSLResult::AlreadyExists, QStringLiteral("\"%1\" already exists.").arg(name));
            return std::nullopt;
        }
        link = order < 0 ? &m_entries[*link].left : &m_entries[*link].right;
    }
    const quint32 index = quint32(m_entries.size());
    Entry entry;
    entry.name = name;
    entry.type = type;
    entry.creationTime = QDateTime::currentSecsSinceEpoch();
    m_entries.push_back(entry);
    // `link` may dangle after push_back; find it again.
    link = &m_entries[parent].child;
    // The first walk ruled out an equal name, so a two-way choice is enough to reach the same
    // empty link.
    while (*link != NoEntry)
        link = sslCompareNames(name, m_entries[*link].name) < 0 ? &m_entries[*link].left : &m_entries[*link].right;
    *link = index;
    return index;
}

std::optional<quint32> SSLWriter::createStorage(quint32 parent, const QString &name, Error *error)
{
    return addEntry(parent, name, quint8(SSLEntryType::Storage), error);
}

std::optional<quint32> SSLWriter::createStream(quint32 parent, const QString &name, Error *error)
{
    return addEntry(parent, name, quint8(SSLEntryType::Stream), error);
}

// The pointer goes into the entry vector and holds only until the next entry is added.
SSLWriter::Entry *SSLWriter::streamEntry(quint32 stream, Error *error)
{
    if (stream >= m_entries.size() || m_entries[stream].type != quint8(SSLEntryType::Stream)) {
        setCompoundFileError(error, SSLResult::InvalidArgument, QStringLiteral("Not a stream."));
        return nullptr;
    }
    return &m_entries[stream];
}

bool SSLWriter::streamWrite(quint32 stream, QByteArrayView bytes, Error *error)
{
    Entry *entry = streamEntry(stream, error);
    if (!entry)
        return false;
    // The limit is tested before anything changes, so a refused write leaves both the data and the
    // position as they were.
    if (entry->position + bytes.size() > MaximumStreamSize)
        return setCompoundFileError(error, SSLResult::OutOfMemory, QStringLiteral("The stream would grow too large."));
    // Beyond the end the stream grows with zeros first; inside it the bytes replace its own.
    const qint64 end = entry->position + bytes.size();
    // Writing 3 bytes at position 10 of a 4-byte stream grows it to 13 bytes, with zeros in bytes
    // 4 to 9.
    if (end > entry->data.size())
        entry->data.resize(end, '\0');
    std::copy(bytes.begin(), bytes.end(), entry->data.begin() + entry->position);
    entry->position = end;
    return true;
}

bool SSLWriter::streamSeek(quint32 stream, qint64 position, Error *error)
{
    Entry *entry = streamEntry(stream, error);
    if (!entry)
        return false;
    // Seeking past the end is allowed and leaves the buffer alone; the gap is filled by the next
    // write or on closing.
    if (position < 0 || position > MaximumStreamSize)
        return setCompoundFileError(error, SSLResult::InvalidArgument, QStringLiteral("The position lies outside a stream."));
    entry->position = position;
    return true;
}

qint64 SSLWriter::streamPosition(quint32 stream) const
{
    // An unknown index answers 0, which looks the same as a stream at its start.
    return stream < m_entries.size() ? m_entries[stream].position : 0;
}

bool SSLWriter::streamWriteInt16(quint32 stream, qint16 value, Error *error)
{
    return streamWriteUInt16(stream, quint16(value), error);
}

bool SSLWriter::streamWriteUInt16(quint32 stream, quint16 value, Error *error)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    return streamWrite(stream, QByteArrayView(bytes, 2), error);
}

bool SSLWriter::streamWriteUInt32(quint32 stream, quint32 value, Error *error)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return streamWrite(stream, QByteArrayView(bytes, 4), error);
}

bool SSLWriter::streamWriteFloat(quint32 stream, float value, Error *error)
{
    quint32 bits = 0;
    // The bit pattern travels as an integer so that the byte order is handled in one place.
    std::memcpy(&bits, &value, sizeof bits);
    return streamWriteUInt32(stream, bits, error);
}

bool SSLWriter::streamWriteDouble(quint32 stream, double value, Error *error)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    return streamWrite(stream, QByteArrayView(bytes, 8), error);
}

// The terminator counts as a unit: for "abc", a count of 0 or 10 writes 4 units, while a count of
// 2 writes "ab" with no terminator. A failed write answers 0.
qsizetype SSLWriter::streamWriteWideString(quint32 stream, QStringView text, qsizetype count, Error *error)
{
    // Count 0 writes the whole text and its terminator; each character is one UTF-16 unit.
    const qsizetype units = count == 0 ? text.size() + 1 : std::min(count, text.size() + 1);
    QByteArray bytes;
    bytes.reserve(units * 2);
    for (qsizetype i = 0; i < units; ++i) {
        const quint16 unit = i < text.size() ? text.at(i).unicode() : 0;
        bytes.append(char(unit & 0xff)).append(char(unit >> 8));
    }
    return streamWrite(stream, bytes, error) ? units : 0;
}

QByteArray SSLWriter::closeCompoundFile() const
{
    QByteArray body; // every sector after the header, in order
    std::vector<quint32> fat;
    // Sector 0 is the first one after the header, so a sector number is the offset in the body
    // divided by 512. That holds only while the body is a whole number of sectors, so every part
    // must be padded before the next one asks for its number.
    const auto nextSector = [&body] { return quint32(body.size() / SectorSize); };

    // Large streams in regular sectors, small ones in the mini stream.
    QByteArray mini;
    std::vector<quint32> miniFat;
    // The root is left out here because its content is the mini stream, which is complete only
    // after this loop.
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        // A stream ends at its position: cut there, or grown with zeros up to it.
        QByteArray data = entry.data;
        if (entry.type == quint8(SSLEntryType::Stream))
            data.resize(entry.position, '\0');
        entry.size = quint64(data.size());
        entry.firstSector = EndOfChain;
        // Storages and empty streams take no sectors and keep the end-of-chain mark as their
        // start.
        if (entry.type != quint8(SSLEntryType::Stream) || data.isEmpty())
            continue;
        // A stream of exactly 4096 bytes takes 8 regular sectors; one of 4095 bytes takes 64 mini
        // sectors.
        if (entry.size >= MiniCutoff) {
            entry.firstSector = nextSector();
            chainSectors(fat, entry.firstSector, sectorsFor(entry.size, SectorSize));
            body.append(data);
            padTo(body, SectorSize);
        } else {
            // Mini sector numbers count 64-byte units inside the mini stream, not sectors of the
            // body, and have their own table.
            entry.firstSector = quint32(mini.size() / MiniSectorSize);
            chainSectors(miniFat, entry.firstSector, sectorsFor(entry.size, MiniSectorSize));
            mini.append(data);
            padTo(mini, MiniSectorSize);
        }
    }
    const Entry &root = m_entries[0];
    // The root entry describes the mini stream, which is stored as an ordinary chain of regular
    // sectors whatever its size.
    root.size = quint64(mini.size());
    root.firstSector = EndOfChain;
    if (!mini.isEmpty()) {
        root.firstSector = nextSector();
        chainSectors(fat, root.firstSector, sectorsFor(root.size, SectorSize));
        body.append(mini);
        padTo(body, SectorSize);
    }

    // The directory.
    QByteArray directory(qsizetype(m_entries.size()) * 128, '\0');
    // Records are written in vector order, so the left, right and child indexes are valid in the
    // file as they stand.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        const qsizetype at = qsizetype(i) * 128;
        for (qsizetype c = 0; c < entry.name.size(); ++c)
            putU16(directory, at + c * 2, entry.name.at(c).unicode());
        // The length is in bytes and includes the terminator, which the zero fill supplies: "abc"
        // gives 8.
        putU16(directory, at + 64, quint16((entry.name.size() + 1) * 2));
        directory[at + 66] = char(entry.type);
        directory[at + 67] = 1; // black
        putU32(directory, at + 68, entry.left);
        putU32(directory, at + 72, entry.right);
        putU32(directory, at + 76, entry.child);
        if (entry.type == quint8(SSLEntryType::Storage))
            putU64(directory, at + 100, unixSecondsToFileTime(entry.creationTime));
        putU32(directory, at + 116, entry.type == quint8(SSLEntryType::Storage) ? 0 : entry.firstSector);
        putU64(directory, at + 120, entry.type == quint8(SSLEntryType::Storage) ? 0 : entry.size);
    }
    // A sector holds four records, so 6 entries get 2 blank ones. Their links must be set to no
    // entry, since a zero would point to the root.
    while (directory.size() % SectorSize) {
        const qsizetype at = directory.size();
        directory.append(128, '\0');
        putU32(directory, at + 68, NoEntry);
        putU32(directory, at + 72, NoEntry);
        putU32(directory, at + 76, NoEntry);
    }
    const quint32 firstDirectorySector = nextSector();
    chainSectors(fat, firstDirectorySector, sectorsFor(quint64(directory.size()), SectorSize));
    body.append(directory);

    // The mini FAT.
    quint32 firstMiniFatSector = EndOfChain;
    quint32 miniFatSectors = 0;
    if (!miniFat.empty()) {
        QByteArray table(qsizetype(miniFat.size()) * 4, '\0');
        for (size_t i = 0; i < miniFat.size(); ++i)
            putU32(table, qsizetype(i) * 4, miniFat[i]);
        // Filling with 0xFF makes each unused slot read as a free sector.
        padTo(table, SectorSize, char(0xFF));
        firstMiniFatSector = nextSector();
        miniFatSectors = sectorsFor(quint64(table.size()), SectorSize);
        chainSectors(fat, firstMiniFatSector, miniFatSectors);
        body.append(table);
    }

    // The FAT must also cover its own sectors and the DIFAT sectors.
    const quint32 perSector = SectorSize / 4;
    // The last slot of a DIFAT sector links to the next one, leaving 127 of 128 for FAT sector
    // numbers.
    const quint32 perDifat = perSector - 1;
    const quint32 used = nextSector();
    quint32 fatSectors = 1, difatSectors = 0;
    // Every added FAT sector needs a slot itself and may call for another DIFAT sector, so the
    // count rises until all fit. With 127 sectors used, one FAT sector covers 128 exactly; with
    // 128 used, two are needed. The 110th FAT sector brings the first DIFAT sector.
    for (;;) {
        difatSectors = fatSectors > HeaderFatSlots ? (fatSectors - HeaderFatSlots + perDifat - 1) / perDifat : 0;
        if (quint64(fatSectors) * perSector >= quint64(used) + fatSectors + difatSectors)
            break;
        ++fatSectors;
    }
    const quint32 firstFatSector = used;
    const quint32 firstDifatSector = used + fatSectors;
    // The table is extended to whole sectors, and slots past the end of the file stay free. FAT
    // and DIFAT sectors carry marks instead of chain links.
    fat.resize(size_t(fatSectors) * perSector, FreeSector);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFatSector + i] = FatSectorMark;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifatSector + i] = DifatSectorMark;
    QByteArray fatBytes(qsizetype(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        putU32(fatBytes, qsizetype(i) * 4, fat[i]);
    body.append(fatBytes);
    for (quint32 d = 0; d < difatSectors; ++d) {
        QByteArray sector(SectorSize, char(0xFF));
        for (quint32 i = 0; i < perDifat; ++i) {
            // The header lists FAT sectors 0 to 108, so the first DIFAT sector starts at 109 and
            // the second at 236.
            const quint32 fatIndex = HeaderFatSlots + d * perDifat + i;
            if (fatIndex < fatSectors)
                putU32(sector, qsizetype(i) * 4, firstFatSector + fatIndex);
        }
        putU32(sector, qsizetype(perDifat) * 4, d + 1 < difatSectors ? firstDifatSector + d + 1 : EndOfChain);
        body.append(sector);
    }

    // The 0xFF fill leaves unused FAT slots, from offset 76 on, marked free; the fixed fields
    // before them start from zero.
    QByteArray header(SectorSize, char(0xFF));
    header.replace(0, 76, QByteArray(76, '\0'));
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    putU16(header, 24, 0x003E);
    putU16(header, 26, 3);
    putU16(header, 28, 0xFFFE);
    // Sector sizes are stored as powers of two: 2^9 is 512 and 2^6 is 64. They must agree with the
    // constants used for the layout.
    putU16(header, 30, 9);
    putU16(header, 32, 6);
    putU32(header, 44, fatSectors);
    putU32(header, 48, firstDirectorySector);
    putU32(header, 56, MiniCutoff);
    putU32(header, 60, firstMiniFatSector);
    putU32(header, 64, miniFatSectors);
    putU32(header, 68, difatSectors ? firstDifatSector : FreeSector);
    putU32(header, 72, difatSectors);
    for (quint32 i = 0; i < std::min(fatSectors, HeaderFatSlots); ++i)
        putU32(header, 76 + qsizetype(i) * 4, firstFatSector + i);
    return header + body;
}

bool SSLWriter::writeToFile(const QString &path, Error *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return setCompoundFileError(error, SSLResult::InputOutput, file.errorString());
    const QByteArray bytes = closeCompoundFile();
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves an
    // existing file untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return setCompoundFileError(error, SSLResult::InputOutput, file.errorString());
    return true;
}
