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
    /// Writes bytes at the stream's position and moves it past them: over the stream's own
    /// bytes, or beyond its end after zeros up to the position.
    bool streamWrite(quint32 stream, QByteArrayView bytes, Error *error);
    /// Moves the stream's position. A stream ends at its position when the file is closed, so
    /// seeking back before closing cuts it there.
    bool streamSeek(quint32 stream, qint64 position, Error *error);
    qint64 streamPosition(quint32 stream) const;
    /// Little-endian values at the position.
    bool streamWriteInt16(quint32 stream, qint16 value, Error *error);
    bool streamWriteUInt16(quint32 stream, quint16 value, Error *error);
    bool streamWriteUInt32(quint32 stream, quint32 value, Error *error);
    bool streamWriteFloat(quint32 stream, float value, Error *error);
    bool streamWriteDouble(quint32 stream, double value, Error *error);
    /// Writes `count` UTF-16 units of `text` (0: all of it and a terminating 0) and answers how
    /// many were written.
    qsizetype streamWriteWideString(quint32 stream, QStringView text, qsizetype count, Error *error);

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
        qint64 position = 0; // where the next write goes; the stream ends here when closed
        // Filled while laying out.
        mutable quint32 firstSector = 0xFFFFFFFE;
        mutable quint64 size = 0;
    };
    std::optional<quint32> addEntry(quint32 parent, const QString &name, quint8 type, Error *error);
    Entry *streamEntry(quint32 stream, Error *error);

    std::vector<Entry> m_entries;
};
