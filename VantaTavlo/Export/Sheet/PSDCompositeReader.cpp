/*
 * Decodes the flattened picture of a Photoshop file without touching its layers. pixelSize vets
 * the fixed 26-byte header first, and compositeImage relies on that check when it reads the same
 * fields again through a Cursor. From there it steps over three length-prefixed sections to the
 * stored planes and writes them into the image one channel and one row at a time. The two
 * functions that take a path read the bytes and hand them on; failure gives an empty optional or a
 * null image.
 */
#include "PSDCompositeReader.h"

#include <QtCore/QFile>

#include <vector>

namespace {

constexpr int HeaderLength = 26;
/// Larger sides are beyond what a preview decodes.
constexpr qint64 LargestSide = 300000;
// Both sides can pass their own limit and still be too much together; this product, 268,435,456
// pixels, comes to 1 GiB at four bytes a pixel.
constexpr qint64 LargestPixelCount = qint64(16384) * 16384;

// Walks big-endian data. read() does no bounds check, so a caller must already know that the bytes
// are there; skip() and skipSection() check for themselves. The array is held by reference and
// must outlive the cursor.
class Cursor
{
public:
    explicit Cursor(const QByteArray &data) : m_data(data) {}

    bool has(qint64 count) const { return count >= 0 && m_at + count <= m_data.size(); }
    quint32 read(int bytes)
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | quint8(m_data[m_at + i]);
        m_at += bytes;
        return value;
    }
    bool skip(qint64 count)
    {
        if (!has(count))
            return false;
        m_at += count;
        return true;
    }
    /// Skips a section that starts with its 32-bit length.
    bool skipSection()
    {
        if (!has(4))
            return false;
        return skip(qint64(read(4)));
    }
    qint64 at() const { return m_at; }
    const char *bytes() const { return m_data.constData() + m_at; }

private:
    const QByteArray &m_data;
    qint64 m_at = 0;
};

/// Unpacks one PackBits row into `out`; false when the row is damaged.
bool unpackRow(const char *in, qint64 length, quint8 *out, int width)
{
    qint64 i = 0;
    int x = 0;
    while (i < length && x < width) {
        // The signed header byte picks the case: 0 to 127 copies n + 1 literal bytes, -1 to -127
        // repeats the next byte 1 - n times, and -128 does nothing. FE 07 gives n = -2 and so
        // three bytes of 7.
        const int n = qint8(in[i++]);
        if (n >= 0) {
            const int count = n + 1;
            if (i + count > length || x + count > width)
                return false;
            for (int k = 0; k < count; ++k)
                out[x++] = quint8(in[i++]);
        } else if (n != -128) {
            const int count = 1 - n;
            if (i >= length || x + count > width)
                return false;
            const quint8 value = quint8(in[i++]);
            for (int k = 0; k < count; ++k)
                out[x++] = value;
        }
    }
    return x == width;
}

} // namespace

namespace PSDCompositeReader {

std::optional<QSize> pixelSize(const QByteArray &header)
{
    if (header.size() < HeaderLength || !header.startsWith("8BPS"))
        return std::nullopt;
    Cursor cursor(header);
    cursor.skip(4);
    const quint32 version = cursor.read(2);
    cursor.skip(6 + 2);
    const qint64 height = cursor.read(4);
    const qint64 width = cursor.read(4);
    // The sides are held in 64 bits, so a stored value above the int range stays positive and
    // fails the limit before the narrowing below.
    if ((version != 1 && version != 2) || width <= 0 || height <= 0 || width > LargestSide || height > LargestSide)
        return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> pixelSizeOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return pixelSize(file.read(HeaderLength));
}

QImage compositeImage(const QByteArray &data)
{
    const std::optional<QSize> size = pixelSize(data);
    if (!size || qint64(size->width()) * size->height() > LargestPixelCount)
        return {};
    Cursor cursor(data);
    cursor.skip(4);
    // Large-document files (version 2) use longer section lengths; the exporter never writes them.
    const quint32 version = cursor.read(2);
    cursor.skip(6);
    const int channels = int(cursor.read(2));
    cursor.skip(8);
    const int depth = int(cursor.read(2));
    const int mode = int(cursor.read(2));
    if (depth != 8 || mode != 3 || channels < 3 || channels > 56 || version != 1)
        return {};
    if (!cursor.skipSection() || !cursor.skipSection() || !cursor.skipSection() || !cursor.has(2))
        return {};
    const int compression = int(cursor.read(2));
    const int width = size->width();
    const int height = size->height();
    const int used = std::min(channels, 4);
    QImage image(width, height, used == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // put() replaces one channel and keeps the other three, so the pixels need a starting value;
    // alpha 255 stays in place when there are only three channels.
    image.fill(0xff000000);
    std::vector<quint8> row(size_t(width), 0);
    const auto put = [&](int channel, int y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int v = row[size_t(x)];
            switch (channel) {
            case 0: line[x] = qRgba(v, qGreen(p), qBlue(p), qAlpha(p)); break;
            case 1: line[x] = qRgba(qRed(p), v, qBlue(p), qAlpha(p)); break;
            case 2: line[x] = qRgba(qRed(p), qGreen(p), v, qAlpha(p)); break;
            default: line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), v); break;
            }
        }
    };
    if (compression == 0) {
        for (int c = 0; c < used; ++c)
            for (int y = 0; y < height; ++y) {
                if (!cursor.has(width))
                    return {};
                std::copy_n(reinterpret_cast<const quint8 *>(cursor.bytes()), width, row.begin());
                cursor.skip(width);
                put(c, y);
            }
        return image;
    }
    // The length table covers the channels beyond the fourth as well. Checking its size against
    // the data first also bounds the allocation that follows.
    if (compression != 1 || !cursor.has(qint64(channels) * height * 2))
        return {};
    std::vector<quint16> lengths(size_t(channels) * size_t(height));
    for (quint16 &length : lengths)
        length = quint16(cursor.read(2));
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < height; ++y) {
            const qint64 length = lengths[size_t(c) * size_t(height) + size_t(y)];
            if (!cursor.has(length))
                return {};
            if (c < used && !unpackRow(cursor.bytes(), length, row.data(), width))
                return {};
            // unpackRow does not move the cursor; stepping by the table's length finds the next
            // row even when this one left bytes over.
            cursor.skip(length);
            if (c < used)
                put(c, y);
        }
    return image;
}

QImage compositeImageOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(1) << 31))
        return {};
    return compositeImage(file.readAll());
}

} // namespace PSDCompositeReader
