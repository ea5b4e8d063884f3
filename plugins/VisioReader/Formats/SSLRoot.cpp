/*
 * Opens a compound file held in memory and gives access to its tree of storages and streams.
 * Loading runs in a fixed order: the header sets the sector sizes, the FAT comes next because the
 * directory is found through it, and the directory entries are then gathered into a list of
 * children for each storage. Stream contents are read later, on request, by following a sector
 * chain through the FAT, or through the mini FAT for small streams. The mini stream that holds
 * those small streams is read once and kept.
 */
#include "SSLRoot.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

namespace {
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr int HeaderSize = 76;
// The slots fill the rest of a 512-byte header: 76 + 109 * 4 = 512.
constexpr int HeaderFatSlots = 109;
constexpr int EntrySize = 128;

// These readers make no bounds check, so the caller must know that the bytes exist. For the fixed
// header fields the size test in load() ensures it: the last one, at 72, ends at byte 76.
quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint64 u64(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint64>(b.constData() + at); }

// children() returns a reference, so an index out of range needs an empty list that outlives the
// call.
const std::vector<quint32> NoChildren;
}

int sslCompareNames(const QString &a, const QString &b)
{
    // Length decides before letters: "Zed" sorts before "Able" because 3 < 4. Letters are compared
    // in upper case, so names that differ only in case are equal.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).toUpper().unicode();
        const char16_t y = b.at(i).toUpper().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool sslNamesEqual(const QString &a, const QString &b) { return sslCompareNames(a, b) == 0; }

std::unique_ptr<SSLRoot> SSLRoot::openCompoundFile(const QString &path, Error *error)
{
    if (path.isEmpty()) {
        setCompoundFileError(error, SSLResult::InvalidArgument, QStringLiteral("No file name was given."));
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setCompoundFileError(error, SSLResult::CannotOpen, file.errorString());
        return nullptr;
    }
    // Tested before readAll(), so an oversized file is not pulled into memory. load() repeats the
    // test for bytes that come straight through fromData().
    if (file.size() > MaximumFileSize) {
        setCompoundFileError(error, SSLResult::NotCompoundFile, QStringLiteral("The file is too large."));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        setCompoundFileError(error, SSLResult::InputOutput, file.errorString());
        return nullptr;
    }
    return fromData(bytes, error);
}

std::unique_ptr<SSLRoot> SSLRoot::fromData(const QByteArray &bytes, Error *error)
{
    std::unique_ptr<SSLRoot> root(new SSLRoot);
    root->m_file = bytes;
    // A root that fails to load is destroyed here, so the caller gets a fully loaded tree or null.
    if (!root->load(error))
        return nullptr;
    return root;
}

bool SSLRoot::load(Error *error)
{
    if (m_file.isEmpty())
        return setCompoundFileError(error, SSLResult::EmptyFile, QStringLiteral("The file is empty."));
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (m_file.size() < HeaderSize || !m_file.startsWith(QByteArrayView(signature, 8)))
        return setCompoundFileError(error, SSLResult::NotCompoundFile, QStringLiteral("The compound-file signature is missing."));
    if (m_file.size() > MaximumFileSize)
        return setCompoundFileError(error, SSLResult::NotCompoundFile, QStringLiteral("The file is too large."));
    if (u16(m_file, 28) != 0xFFFE)
        return setCompoundFileError(error, SSLResult::NotCompoundFile, QStringLiteral("The byte-order mark is wrong."));
    m_majorVersion = u16(m_file, 26);
    const quint16 sectorShift = u16(m_file, 30);
    const quint16 miniShift = u16(m_file, 32);
    m_miniCutoff = u32(m_file, 56);
    // Only the two published layouts; anything else would mean absurd or zero-sized sectors.
    const bool layoutOk = ((m_majorVersion == 3 && sectorShift == 9) || (m_majorVersion == 4 && sectorShift == 12))
        && miniShift == 6 && m_miniCutoff == 4096;
    if (!layoutOk)
        return setCompoundFileError(error, SSLResult::NotCompoundFile,
                                    QStringLiteral("Unsupported layout: version %1, sector shift %2, mini shift %3, cutoff %4.")
                                        .arg(m_majorVersion).arg(sectorShift).arg(miniShift).arg(m_miniCutoff));
    // Gives 512 or 4096 bytes for a sector and 64 for a mini sector. The layout check has to come
    // first, since a shift of 32 or more would be undefined.
    m_sectorSize = 1u << sectorShift;
    m_miniSectorSize = 1u << miniShift;
    // The header takes the first sector-sized block, and a partial block at the end counts as a
    // sector: with 512-byte sectors, 1100 bytes give (1100 - 512 + 511) / 512 = 2. A file of one
    // block or less gives 0, which also keeps the unsigned subtraction from wrapping.
    m_sectorCount = m_file.size() > qsizetype(m_sectorSize)
        ? (quint64(m_file.size()) - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;
    return loadFat(error) && loadDirectory(error) && walkTree(error);
}

void SSLRoot::appendSector(quint32 sector, QByteArray *out) const
{
    // Callers checked sector < m_sectorCount; a final sector the file ends inside reads as
    // zeros beyond the end.
    const qsizetype offset = qsizetype((quint64(sector) + 1) * m_sectorSize);
    // In an 1100-byte file with 512-byte sectors, sector 1 starts at 1024, so 76 bytes are copied
    // and 436 zeros added. Callers can thus index a whole sector and append sectors back to back.
    const qsizetype available = std::min<qsizetype>(m_sectorSize, m_file.size() - offset);
    out->append(m_file.constData() + offset, available);
    if (available < qsizetype(m_sectorSize))
        out->append(qsizetype(m_sectorSize) - available, '\0');
}

bool SSLRoot::loadFat(Error *error)
{
    const quint32 fatSectors = u32(m_file, 44);
    // This also bounds the FAT reserved below: it cannot take more room than the file's own
    // sectors.
    if (fatSectors > m_sectorCount)
        return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("The header counts more FAT sectors than the file holds."));
    std::vector<quint32> fatSectorNumbers;
    fatSectorNumbers.reserve(fatSectors);
    for (int i = 0; i < HeaderFatSlots && fatSectorNumbers.size() < fatSectors; ++i) {
        const qsizetype at = HeaderSize + i * 4;
        if (at + 4 > m_file.size())
            break;
        fatSectorNumbers.push_back(u32(m_file, at));
    }
    // Further FAT sector numbers come from the DIFAT chain, at most as many sectors as the
    // header counts, and never the same sector twice.
    const quint32 perDifat = m_sectorSize / 4 - 1;
    quint32 difat = u32(m_file, 68);
    quint32 difatLeft = u32(m_file, 72);
    std::vector<bool> seen(m_sectorCount, false);
    while (fatSectorNumbers.size() < fatSectors) {
        if (difatLeft == 0 || difat >= m_sectorCount || seen[difat])
            return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("The DIFAT chain is broken or loops."));
        seen[difat] = true;
        --difatLeft;
        QByteArray sector;
        appendSector(difat, &sector);
        // The last four bytes of a DIFAT sector name the next one, which leaves 127 numbers in a
        // 512-byte sector. With 130 FAT sectors, the header gives 109 and one DIFAT sector the
        // other 21.
        for (quint32 i = 0; i < perDifat && fatSectorNumbers.size() < fatSectors; ++i)
            fatSectorNumbers.push_back(u32(sector, i * 4));
        difat = u32(sector, perDifat * 4);
    }
    m_fat.reserve(size_t(fatSectors) * (m_sectorSize / 4));
    for (quint32 sectorNumber : fatSectorNumbers) {
        if (sectorNumber >= m_sectorCount)
            return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("A FAT sector lies beyond the end of the file."));
        QByteArray sector;
        appendSector(sectorNumber, &sector);
        for (quint32 i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(u32(sector, i * 4));
    }
    // Dropping the free entries at the end shortens the table, and readChain() takes the table's
    // size as its limit for both sector numbers and chain length.
    while (!m_fat.empty() && m_fat.back() == FreeSector)
        m_fat.pop_back();

    // The mini FAT, when the header names one.
    const quint32 firstMiniFat = u32(m_file, 60);
    const quint32 miniFatSectors = u32(m_file, 64);
    if (miniFatSectors > 0 && firstMiniFat < MaxRegularSector) {
        std::vector<quint32> chain;
        if (!readChain(firstMiniFat, m_fat, m_sectorCount, &chain, error))
            return false;
        // The header's count wins over a longer chain. A shorter chain is accepted; mini sectors
        // it does not cover are refused when a stream uses them.
        if (chain.size() > miniFatSectors)
            chain.resize(miniFatSectors);
        m_miniFat.reserve(chain.size() * (m_sectorSize / 4));
        for (quint32 sectorNumber : chain) {
            QByteArray sector;
            appendSector(sectorNumber, &sector);
            for (quint32 i = 0; i < m_sectorSize / 4; ++i)
                m_miniFat.push_back(u32(sector, i * 4));
        }
    }
    return true;
}

// Serves both tables: `table` is the FAT or the mini FAT, and `sectorLimit` is how many sectors
// the file or the mini stream really holds. A start of EndOfChain succeeds with an empty chain, so
// callers must check the length against what they need.
bool SSLRoot::readChain(quint32 start, const std::vector<quint32> &table, quint64 sectorLimit,
                        std::vector<quint32> *chain, Error *error) const
{
    chain->clear();
    quint32 sector = start;
    while (sector != EndOfChain) {
        if (sector >= MaxRegularSector)
            return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("A sector chain holds a special sector number."));
        // The table may describe more sectors than exist, or fewer. The first test keeps
        // table[sector] in range, the second keeps the later copying of sectors in range.
        if (sector >= table.size() || sector >= sectorLimit)
            return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("A sector chain points beyond the end of its table."));
        // A chain without repeats cannot be longer than the table. In a table of 4 where 1 leads
        // to 2 and 2 back to 1, the chain becomes 1, 2, 1, 2 and the fifth step fails.
        if (chain->size() >= table.size())
            return setCompoundFileError(error, SSLResult::CorruptFAT, QStringLiteral("A sector chain loops."));
        chain->push_back(sector);
        sector = table[sector];
    }
    return true;
}

bool SSLRoot::loadDirectory(Error *error)
{
    std::vector<quint32> chain;
    if (!readChain(u32(m_file, 48), m_fat, m_sectorCount, &chain, error))
        return false;
    if (chain.empty())
        return setCompoundFileError(error, SSLResult::NotFound, QStringLiteral("The file has no directory."));
    QByteArray directory;
    directory.reserve(qsizetype(chain.size() * m_sectorSize));
    for (quint32 sector : chain)
        appendSector(sector, &directory);
    const quint32 count = quint32(directory.size() / EntrySize);
    m_entries.resize(count);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * EntrySize;
        SSLDirectoryEntry &entry = m_entries[i];
        const quint8 type = quint8(directory.at(at + 66));
        // An unused slot keeps its default entry instead of being left out, because links name
        // entries by position.
        if (type == 0)
            continue;
        if (type != 1 && type != 2 && type != 5)
            return setCompoundFileError(error, SSLResult::CorruptDirectory, QStringLiteral("Directory entry %1 has type %2.").arg(i).arg(type));
        entry.type = SSLEntryType(type);
        const quint16 nameBytes = u16(directory, at + 64);
        // The length is in bytes and includes the terminating zero unit: "Root Entry" has 10
        // letters and 22 bytes, and the loop below reads 22 / 2 - 1 = 10 units. The range tests
        // come first, so the last unit is read from inside the name field.
        if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0 || u16(directory, at + nameBytes - 2) != 0)
            return setCompoundFileError(error, SSLResult::CorruptDirectory, QStringLiteral("Directory entry %1 has a bad name length.").arg(i));
        for (int unit = 0; unit < nameBytes / 2 - 1; ++unit)
            entry.name.append(QChar(u16(directory, at + unit * 2)));
        entry.colour = quint8(directory.at(at + 67));
        entry.left = u32(directory, at + 68);
        entry.right = u32(directory, at + 72);
        entry.child = u32(directory, at + 76);
        // walkTree() uses these links as indices without another range test, so a bad one must be
        // refused here.
        for (quint32 link : {entry.left, entry.right, entry.child})
            if (link != SSLDirectoryEntry::None && link >= count)
                return setCompoundFileError(error, SSLResult::CorruptDirectory, QStringLiteral("Directory entry %1 links outside the directory.").arg(i));
        entry.classId = directory.mid(at + 80, 16);
        entry.stateBits = u32(directory, at + 96);
        entry.creationTime = fileTimeToUnixSeconds(u64(directory, at + 100));
        entry.modificationTime = fileTimeToUnixSeconds(u64(directory, at + 108));
        entry.firstSector = u32(directory, at + 116);
        // Version 3 takes the low half of the eight-byte field, as the upper half may hold
        // leftover bytes there.
        entry.size = m_majorVersion < 4 ? u32(directory, at + 120) : u64(directory, at + 120);
    }
    return true;
}

bool SSLRoot::walkTree(Error *error)
{
    if (m_entries.empty() || m_entries[0].type != SSLEntryType::Root)
        return setCompoundFileError(error, SSLResult::NotStorage, QStringLiteral("The first directory entry is not the root."));
    m_children.assign(m_entries.size(), {});
    std::vector<bool> reached(m_entries.size(), false);
    reached[0] = true;
    // Iterative, so long sibling chains cannot exhaust the stack; every entry may be reached
    // once only, so loops and shared subtrees are refused.
    std::vector<quint32> storages {0};
    while (!storages.empty()) {
        const quint32 storage = storages.back();
        storages.pop_back();
        // Siblings form a binary tree, and `pending` holds the nodes still to visit for this one
        // storage. Right is pushed before left, so children are listed as node, left subtree,
        // right subtree, which is not name order.
        std::vector<quint32> pending;
        if (m_entries[storage].child != SSLDirectoryEntry::None)
            pending.push_back(m_entries[storage].child);
        while (!pending.empty()) {
            const quint32 index = pending.back();
            pending.pop_back();
            if (reached[index] || m_entries[index].type == SSLEntryType::Unallocated || m_entries[index].type == SSLEntryType::Root)
                return setCompoundFileError(error, SSLResult::CorruptDirectory, QStringLiteral("The directory tree revisits entry %1.").arg(index));
            reached[index] = true;
            SSLDirectoryEntry &entry = m_entries[index];
            entry.parentStorage = storage;
            m_children[storage].push_back(index);
            if (entry.right != SSLDirectoryEntry::None)
                pending.push_back(entry.right);
            if (entry.left != SSLDirectoryEntry::None)
                pending.push_back(entry.left);
            // Left and right links stay within the current list, while a child link opens the next
            // level. A storage is queued so that its own children are listed in a later round.
            if (entry.type == SSLEntryType::Storage)
                storages.push_back(index);
            else if (entry.child != SSLDirectoryEntry::None)
                return setCompoundFileError(error, SSLResult::CorruptDirectory, QStringLiteral("Stream entry %1 has children.").arg(index));
        }
    }
    return true;
}

const std::vector<quint32> &SSLRoot::children(quint32 storage) const
{
    return storage < m_children.size() ? m_children[storage] : NoChildren;
}

std::optional<quint32> SSLRoot::findChild(quint32 storage, const QString &name, Error *error) const
{
    if (storage >= m_entries.size() || (m_entries[storage].type != SSLEntryType::Storage && m_entries[storage].type != SSLEntryType::Root)) {
        setCompoundFileError(error, SSLResult::NotStorage, QStringLiteral("\"%1\" is not looked up in a storage.").arg(name));
        return std::nullopt;
    }
    // The sibling tree is not trusted to be sorted; the children list is complete and short.
    for (quint32 child : children(storage))
        if (sslNamesEqual(m_entries[child].name, name))
            return child;
    setCompoundFileError(error, SSLResult::NotFound, QStringLiteral("There is no entry \"%1\".").arg(name));
    return std::nullopt;
}

std::optional<quint32> SSLRoot::entryByPath(const QString &path, Error *error) const
{
    // An empty path yields the root, and leading or doubled slashes are ignored. A stream in the
    // middle of a path makes the next findChild() fail with NotStorage.
    quint32 entry = rootStorage();
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::optional<quint32> next = findChild(entry, part, error);
        if (!next)
            return std::nullopt;
        entry = *next;
    }
    return entry;
}

std::unique_ptr<SSLStream> SSLRoot::openStream(quint32 storage, const QString &name, Error *error) const
{
    const std::optional<quint32> entry = findChild(storage, name, error);
    if (!entry)
        return nullptr;
    QByteArray data;
    if (!readStreamData(*entry, &data, error))
        return nullptr;
    return std::make_unique<SSLStream>(m_entries[*entry].name, std::move(data));
}

bool SSLRoot::miniStream(const QByteArray **out, Error *error) const
{
    // The mini stream is the data of the root entry, read at first need. A failed read stores
    // nothing, so the next call tries again. The caller gets a pointer into this object, not a
    // copy, and must not use it after the object is gone.
    if (!m_miniStream) {
        QByteArray data;
        if (!readStreamData(rootStorage(), &data, error))
            return false;
        m_miniStream = std::move(data);
    }
    *out = &*m_miniStream;
    return true;
}

bool SSLRoot::readStreamData(quint32 index, QByteArray *out, Error *error) const
{
    if (index >= m_entries.size())
        return setCompoundFileError(error, SSLResult::NotFound, QStringLiteral("No such entry."));
    const SSLDirectoryEntry &entry = m_entries[index];
    if (entry.type != SSLEntryType::Stream && entry.type != SSLEntryType::Root)
        return setCompoundFileError(error, SSLResult::NotStream, QStringLiteral("\"%1\" is not a stream.").arg(entry.name));
    out->clear();
    // An empty stream returns before its first sector number is looked at, so that field may hold
    // anything.
    if (entry.size == 0)
        return true;
    // A stream of 4095 bytes lies in the mini stream, one of 4096 in sectors of its own. The root
    // is excluded because its data is the mini stream: otherwise a root below the cutoff would
    // make miniStream() and this method call each other without end.
    const bool inMiniStream = entry.type != SSLEntryType::Root && entry.size < m_miniCutoff;
    if (!inMiniStream) {
        // The size is checked against what the chain holds, and the chain against the file,
        // before anything is allocated.
        std::vector<quint32> chain;
        if (!readChain(entry.firstSector, m_fat, m_sectorCount, &chain, error))
            return false;
        if (entry.size > quint64(chain.size()) * m_sectorSize)
            return setCompoundFileError(error, SSLResult::EndOfStream, QStringLiteral("Stream \"%1\" is shorter than its size.").arg(entry.name));
        out->reserve(qsizetype(chain.size() * m_sectorSize));
        for (quint32 sector : chain)
            appendSector(sector, out);
        // Sectors are copied whole, so the surplus is cut: 5000 bytes take ten 512-byte sectors,
        // and 120 of the 5120 bytes go.
        out->truncate(qsizetype(entry.size));
        return true;
    }
    const QByteArray *mini = nullptr;
    if (!miniStream(&mini, error))
        return false;
    std::vector<quint32> chain;
    // The division rounds down, so a partial mini sector at the end is out of reach and the
    // fixed-length copies below stay inside the mini stream.
    if (!readChain(entry.firstSector, m_miniFat, quint64(mini->size()) / m_miniSectorSize, &chain, error))
        return false;
    if (entry.size > quint64(chain.size()) * m_miniSectorSize)
        return setCompoundFileError(error, SSLResult::EndOfStream, QStringLiteral("Stream \"%1\" is shorter than its size.").arg(entry.name));
    out->reserve(qsizetype(entry.size));
    for (quint32 sector : chain)
        out->append(mini->constData() + qsizetype(sector) * m_miniSectorSize, m_miniSectorSize);
    out->truncate(qsizetype(entry.size));
    return true;
}
