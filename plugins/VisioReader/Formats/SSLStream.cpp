/*
 * Decodes values from a byte array held in memory, moving one shared position past whatever is
 * consumed, and converts between FILETIME ticks and Unix seconds. The integer, float and double
 * readers go through one template that checks the bytes left before decoding, so a value that does
 * not fit leaves the position where it was. Wide strings are built from repeated 16-bit reads and
 * so can consume part of the data before it runs out.
 */
#include "SSLStream.h"

#include <QtCore/QtEndian>

#include <cstring>

SSLResult SSLStream::seek(qint64 offset, SSLSeekOrigin origin)
{
    qint64 base = 0;
    switch (origin) {
    case SSLSeekOrigin::Start:
        base = 0;
        break;
    case SSLSeekOrigin::Current:
        base = qint64(m_position);
        break;
    case SSLSeekOrigin::End:
        base = qint64(size());
        break;
    default:
        return SSLResult::InvalidArgument;
    }
    qint64 target = 0;
    // The checked addition catches a sum that would wrap qint64. In a stream of 100 bytes, -30
    // from the end gives 70, while -101 gives -1 and is refused with the position unchanged.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return SSLResult::InvalidArgument;
    m_position = quint64(target);
    return SSLResult::Success;
}

SSLResult SSLStream::read(char *buffer, qint64 *count)
{
    if (!count || *count < 0 || (*count > 0 && !buffer))
        return SSLResult::InvalidArgument;
    if (*count == 0)
        return SSLResult::Success;
    if (m_position >= size()) {
        *count = 0;
        return SSLResult::EndOfStream;
    }
    // A short read still succeeds: with 10 bytes left and 16 asked for, 10 are copied, and the
    // next read reports EndOfStream.
    const qint64 n = qint64(std::min<quint64>(quint64(*count), bytesAvailable()));
    std::memcpy(buffer, m_data.constData() + m_position, size_t(n));
    m_position += quint64(n);
    *count = n;
    return SSLResult::Success;
}

SSLResult SSLStream::readBytes(qint64 count, QByteArray *out)
{
    if (count < 0 || !out)
        return SSLResult::InvalidArgument;
    if (quint64(count) > bytesAvailable())
        return SSLResult::EndOfStream;
    *out = m_data.mid(qsizetype(m_position), qsizetype(count));
    m_position += quint64(count);
    return SSLResult::Success;
}

template<typename T> SSLResult SSLStream::readLittleEndian(T *value)
{
    if (!value)
        return SSLResult::InvalidArgument;
    if (bytesAvailable() < sizeof(T))
        return SSLResult::EndOfStream;
    *value = qFromLittleEndian<T>(m_data.constData() + m_position);
    m_position += sizeof(T);
    return SSLResult::Success;
}

SSLResult SSLStream::readInt16(qint16 *value) { return readLittleEndian(value); }
SSLResult SSLStream::readUInt16(quint16 *value) { return readLittleEndian(value); }
SSLResult SSLStream::readUInt32(quint32 *value) { return readLittleEndian(value); }

SSLResult SSLStream::readFloat(float *value)
{
    // The byte order is settled on the integer; memcpy then moves the bit pattern into the float
    // without converting its value.
    quint32 bits = 0;
    const SSLResult result = readLittleEndian(&bits);
    if (result == SSLResult::Success)
        std::memcpy(value, &bits, sizeof bits);
    return result;
}

SSLResult SSLStream::readDouble(double *value)
{
    quint64 bits = 0;
    const SSLResult result = readLittleEndian(&bits);
    if (result == SSLResult::Success)
        std::memcpy(value, &bits, sizeof bits);
    return result;
}

SSLResult SSLStream::readWideString(qsizetype maxUnits, QString *out)
{
    if (!out || maxUnits < 0)
        return SSLResult::InvalidArgument;
    out->clear();
    for (qsizetype i = 0; i < maxUnits; ++i) {
        quint16 unit = 0;
        const SSLResult result = readUInt16(&unit);
        // Data that ends after at least one unit still gives a string; running out on the first
        // unit is an error.
        if (result != SSLResult::Success)
            return i == 0 ? result : SSLResult::Success;
        if (unit == 0)
            break;
        out->append(QChar(unit));
    }
    return SSLResult::Success;
}

namespace {
constexpr quint64 UnixEpochInFileTime = 116444736000000000ull;
constexpr quint64 TicksPerSecond = 10000000ull;
}

qint64 fileTimeToUnixSeconds(quint64 ticks)
{
    if (ticks == 0)
        return 0;
    if (ticks >= UnixEpochInFileTime)
        return qint64((ticks - UnixEpochInFileTime) / TicksPerSecond);
    // Times before 1970 round down, as later ones do: one tick before the epoch gives (1 +
    // 9999999) / 10000000 = 1, so -1.
    const quint64 before = UnixEpochInFileTime - ticks;
    return -qint64((before + TicksPerSecond - 1) / TicksPerSecond);
}

quint64 unixSecondsToFileTime(qint64 seconds)
{
    if (seconds == 0)
        return 0;
    // The product can exceed 64 bits, so it is formed in 128 and then clamped to the range of
    // quint64.
    const __int128 ticks = __int128(seconds) * TicksPerSecond + UnixEpochInFileTime;
    if (ticks < 0)
        return 0;
    if (ticks > __int128(~quint64(0)))
        return ~quint64(0);
    return quint64(ticks);
}
