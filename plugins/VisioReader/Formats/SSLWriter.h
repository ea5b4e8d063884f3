#pragma once
// Builds a new compound file (version 3, 512-byte sectors) in memory: storages and streams
// are created under a root entry, and the whole file is laid out when it is closed.
// Streams below the mini-stream cutoff (4096 bytes) go into the mini stream.

#include "SSLResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <vector>

class SSLWriter
{
public:
    static constexpr quint32 rootStorage() { return 0; }
    static constexpr int MaximumNameLength = 31;
    /// Streams are refused above this size; the writer keeps everything in memory.
    static constexpr qint64 MaximumStreamSize = 256ll * 1024 * 1024;

    SSLWriter();

    /// A new storage or stream in `parent`. Empty names and names over 31 characters give
    /// InvalidArgument; a name already present (ignoring case) gives AlreadyExists.
    std::optional<quint32> createStorage(quint32 parent, const QString &name, Error *error);
    std::optional<quint32> createStream(quint32 parent, const QString &name, Error *error);
    /// Appends bytes to a stream.
    bool streamWrite(quint32 stream, QByteArrayView bytes, Error *error);

    /// The bytes of the finished file.
    QByteArray closeCompoundFile() const;
    /// Writes the finished file atomically.
    bool writeToFile(const QString &path, Error *error) const;

private:
    struct Entry
    {
        QString name;
        quint8 type = 0;
        quint32 left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
        qint64 creationTime = 0;
        QByteArray data;
        // Filled while laying out.
        mutable quint32 firstSector = 0xFFFFFFFE;
        mutable quint64 size = 0;
    };
    std::optional<quint32> addEntry(quint32 parent, const QString &name, quint8 type, Error *error);

    std::vector<Entry> m_entries;
};
