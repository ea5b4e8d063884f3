#pragma once
// A compound file (structured storage) opened for reading: header, FAT, DIFAT, mini FAT
// and directory are read and checked when it is opened; streams are read whole on demand.
// Every count and size read from the file is checked against the file's own size before
// anything is allocated, so a hostile file fails with an Error instead of crashing.

#include "SSLResult.h"
#include "SSLStream.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

enum class SSLEntryType : quint8 { Unallocated = 0, Storage = 1, Stream = 2, Root = 5 };

struct SSLDirectoryEntry
{
    static constexpr quint32 None = 0xFFFFFFFF;

    QString name;
    SSLEntryType type = SSLEntryType::Unallocated;
    quint8 colour = 0;
    quint32 left = None;
    quint32 right = None;
    quint32 child = None;
    QByteArray classId;     // 16 bytes
    quint32 stateBits = 0;
    qint64 creationTime = 0;     // seconds since 1970
    qint64 modificationTime = 0; // seconds since 1970
    quint32 firstSector = None;
    quint64 size = 0;
    quint32 parentStorage = None; // the storage it belongs to; None for the root and unreached entries
};

class SSLRoot
{
public:
    /// Files above this size are refused (they are not drawings).
    static constexpr qint64 MaximumFileSize = 1024ll * 1024 * 1024;

    static std::unique_ptr<SSLRoot> openCompoundFile(const QString &path, Error *error);
    static std::unique_ptr<SSLRoot> fromData(const QByteArray &bytes, Error *error);

    quint32 sectorSize() const { return m_sectorSize; }
    quint16 majorVersion() const { return m_majorVersion; }
    const std::vector<SSLDirectoryEntry> &entries() const { return m_entries; }
    static constexpr quint32 rootStorage() { return 0; }

    /// The entries directly inside a storage, in tree order (each entry, then its left
    /// subtree, then its right subtree).
    const std::vector<quint32> &children(quint32 storage) const;

    /// The child of `storage` with that name, compared without regard to case.
    std::optional<quint32> findChild(quint32 storage, const QString &name, Error *error) const;
    /// An entry by a "/"-separated path from the root storage ("" is the root).
    std::optional<quint32> entryByPath(const QString &path, Error *error) const;

    /// Opens a stream (or the root's mini stream) by name in a storage; reads it whole.
    std::unique_ptr<SSLStream> openStream(quint32 storage, const QString &name, Error *error) const;
    /// The whole content of a stream entry. Fails when its chain is shorter than its size.
    bool readStreamData(quint32 entry, QByteArray *out, Error *error) const;

private:
    SSLRoot() = default;
    bool load(Error *error);
    bool loadFat(Error *error);
    bool loadDirectory(Error *error);
    bool walkTree(Error *error);
    bool readChain(quint32 start, const std::vector<quint32> &table, quint64 sectorLimit,
                   std::vector<quint32> *chain, Error *error) const;
    void appendSector(quint32 sector, QByteArray *out) const;
    bool miniStream(const QByteArray **out, Error *error) const;

    QByteArray m_file;
    quint16 m_majorVersion = 0;
    quint32 m_sectorSize = 512;
    quint32 m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    quint64 m_sectorCount = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    std::vector<SSLDirectoryEntry> m_entries;
    std::vector<std::vector<quint32>> m_children;
    mutable std::optional<QByteArray> m_miniStream;
};

/// Whether two entry names are equal, ignoring case.
bool sslNamesEqual(const QString &a, const QString &b);
/// The sibling-tree order of entry names: length first, then the upper-cased characters.
int sslCompareNames(const QString &a, const QString &b);
