#pragma once
// A stream of a compound file, held whole in memory, with a read position.

#include "SSLResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

enum class SSLSeekOrigin { Start = 0, Current = 1, End = 2 };

class SSLStream
{
public:
    SSLStream(QString name, QByteArray data) : m_name(std::move(name)), m_data(std::move(data)) {}

    const QString &streamName() const { return m_name; }
    const QByteArray &data() const { return m_data; }
    quint64 size() const { return quint64(m_data.size()); }
    quint64 position() const { return m_position; }
    /// Bytes between the position and the end; 0 when the position lies beyond the end.
    quint64 bytesAvailable() const { return m_position < size() ? size() - m_position : 0; }

    /// Moves the position; a result before the start gives InvalidArgument. A position
    /// beyond the end is allowed (reading there gives EndOfStream).
    SSLResult seek(qint64 offset, SSLSeekOrigin origin);

    /// Reads up to *count bytes; *count becomes the number read. A read at or beyond the
    /// end gives EndOfStream with *count 0; a zero count reads nothing.
    SSLResult read(char *buffer, qint64 *count);
    /// Reads exactly `count` bytes into `out`, or fails with EndOfStream and reads nothing.
    SSLResult readBytes(qint64 count, QByteArray *out);

    // Little-endian values; the value is valid only when the result is Success.
    SSLResult readInt16(qint16 *value);
    SSLResult readUInt16(quint16 *value);
    SSLResult readUInt32(quint32 *value);
    SSLResult readFloat(float *value);
    SSLResult readDouble(double *value);

    /// Reads UTF-16 units until a zero unit (consumed) or `maxUnits`, whichever comes first.
    SSLResult readWideString(qsizetype maxUnits, QString *out);

private:
    template<typename T> SSLResult readLittleEndian(T *value);

    QString m_name;
    QByteArray m_data;
    quint64 m_position = 0;
};

/// Seconds since 1970 of a FILETIME (100-nanosecond ticks since 1601); 0 stays 0.
qint64 fileTimeToUnixSeconds(quint64 ticks);
/// The FILETIME of seconds since 1970; 0 stays 0.
quint64 unixSecondsToFileTime(qint64 seconds);
