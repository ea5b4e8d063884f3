#include "PNGWriter.h"

#include "HelperThreads.h"

#include <QtGui/QImage>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace PNGWriter {

namespace {

// Drawings are mostly flat colour and antialiased edges: rows without a filter, deflated at
// level 3, come out smaller than the adaptive filters at the default level, several times
// faster.
constexpr int CompressionLevel = 3;
constexpr int WindowBits = 15;
constexpr qsizetype DictionaryBytes = qsizetype(1) << WindowBits;

void appendWord(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char (&type)[5], const QByteArray &data)
{
    appendWord(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto *bytes = reinterpret_cast<const Bytef *>(out.constData() + start);
    appendWord(out, quint32(crc32_z(crc32_z(0, nullptr, 0), bytes, size_t(out.size() - start))));
}

/// The image's rows as PNG takes them: a filter byte (none), then R, G, B and, with alpha,
/// A with straight alpha. Rows in other formats than 32-bit words are converted one at a
/// time: converting the whole image is split over a thread pool, whose wake-ups cost more
/// than the conversion, and needs a second full-size image.
class Scanlines
{
public:
    Scanlines(const QImage &image, bool alpha)
        : m_image(image)
        , m_format(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
        , m_channels(alpha ? 4 : 3)
    {
    }

    qsizetype rowBytes() const { return 1 + qsizetype(m_image.width()) * m_channels; }

    /// Writes row `y` into `out`, which holds rowBytes().
    void write(int y, uchar *out) const
    {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        QImage converted;
        if (m_image.format() != m_format) {
            const QImage line(m_image.constScanLine(y), m_image.width(), 1, m_image.bytesPerLine(), m_image.format());
            converted = line.convertToFormat(m_format);
            pixels = reinterpret_cast<const QRgb *>(converted.constScanLine(0));
        }
        *out++ = 0;
        const int width = m_image.width();
        if (m_channels == 4) {
            for (int x = 0; x < width; ++x, out += 4) {
                out[0] = uchar(qRed(pixels[x]));
                out[1] = uchar(qGreen(pixels[x]));
                out[2] = uchar(qBlue(pixels[x]));
                out[3] = uchar(qAlpha(pixels[x]));
            }
        } else {
            for (int x = 0; x < width; ++x, out += 3) {
                out[0] = uchar(qRed(pixels[x]));
                out[1] = uchar(qGreen(pixels[x]));
                out[2] = uchar(qBlue(pixels[x]));
            }
        }
    }

private:
    QImage m_image;
    QImage::Format m_format;
    int m_channels;
};

/// Rows [first, end) deflated as a raw stream that the next band's stream continues.
struct Band
{
    int first = 0;
    int end = 0;
    QByteArray deflated;
    uLong adler = 0;
    bool ok = false;
};

class BandDeflater
{
public:
    explicit BandDeflater(const Scanlines &rows) : m_rows(rows), m_row(size_t(rows.rowBytes())) {}

    void deflateBand(Band &band, bool last)
    {
        z_stream stream {};
        if (deflateInit2(&stream, CompressionLevel, Z_DEFLATED, -WindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return;
        if (band.first > 0)
            setDictionary(stream, band.first);
        const qsizetype rowBytes = m_rows.rowBytes();
        band.deflated.resize(qsizetype(deflateBound(&stream, uLong(rowBytes) * uLong(band.end - band.first))) + 16);
        band.adler = adler32(0, nullptr, 0);
        bool ok = true;
        for (int y = band.first; ok && y < band.end; ++y) {
            m_rows.write(y, m_row.data());
            band.adler = adler32_z(band.adler, m_row.data(), size_t(rowBytes));
            stream.next_in = m_row.data();
            stream.avail_in = uInt(rowBytes);
            const int flush = y + 1 < band.end ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
            for (;;) {
                if (qsizetype(stream.total_out) == band.deflated.size())
                    band.deflated.resize(band.deflated.size() * 2);
                stream.next_out = reinterpret_cast<Bytef *>(band.deflated.data()) + stream.total_out;
                stream.avail_out = uInt(std::min<qsizetype>(band.deflated.size() - qsizetype(stream.total_out), 1 << 30));
                const int status = deflate(&stream, flush);
                const bool done = flush == Z_FINISH ? status == Z_STREAM_END
                                                    : status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
                if (done)
                    break;
                if (status != Z_OK && status != Z_BUF_ERROR) {
                    ok = false;
                    break;
                }
            }
        }
        band.deflated.resize(qsizetype(stream.total_out));
        band.ok = ok;
        deflateEnd(&stream);
    }

private:
    // The band goes on from where the rows before it leave off: it may refer back to them.
    void setDictionary(z_stream &stream, int first)
    {
        const qsizetype rowBytes = m_rows.rowBytes();
        const int rows = int(std::min<qsizetype>(first, (DictionaryBytes + rowBytes - 1) / rowBytes));
        std::vector<uchar> before(size_t(rows * rowBytes));
        for (int i = 0; i < rows; ++i)
            m_rows.write(first - rows + i, before.data() + i * rowBytes);
        const qsizetype kept = std::min<qsizetype>(DictionaryBytes, qsizetype(before.size()));
        deflateSetDictionary(&stream, before.data() + before.size() - size_t(kept), uInt(kept));
    }

    const Scanlines &m_rows;
    std::vector<uchar> m_row;
};

std::vector<Band> bandsFor(const QImage &image)
{
    const int rowsPerBand = int(std::clamp<qint64>(BandPixels / std::max(1, image.width()), 1, image.height()));
    std::vector<Band> bands;
    for (int first = 0; first < image.height(); first += rowsPerBand) {
        Band band;
        band.first = first;
        band.end = std::min(image.height(), first + rowsPerBand);
        bands.push_back(std::move(band));
    }
    return bands;
}

void deflateBands(const Scanlines &rows, std::vector<Band> &bands)
{
    std::atomic<size_t> next {0};
    const auto work = [&] {
        BandDeflater deflater(rows);
        for (size_t i = next++; i < bands.size(); i = next++)
            deflater.deflateBand(bands[i], i + 1 == bands.size());
    };
    HelperThreads::run(HelperThreads::threadsFor(bands.size()), work);
}

} // namespace

bool write(const QImage &image, bool alpha, int dotsPerMetre, QByteArray *out, QString *problem)
{
    if (image.isNull()) {
        *problem = QStringLiteral("There is no image.");
        return false;
    }
    const Scanlines rows(image, alpha);
    std::vector<Band> bands = bandsFor(image);
    deflateBands(rows, bands);

    QByteArray stream;
    qsizetype size = 6;
    for (const Band &band : bands) {
        if (!band.ok) {
            *problem = QStringLiteral("The image could not be compressed.");
            return false;
        }
        size += band.deflated.size();
    }
    stream.reserve(size);
    // zlib's header: deflate with a 32 KB window, compression level 2 to 5.
    const int header = (0x78 << 8) | (1 << 6);
    stream.append(char(header >> 8));
    stream.append(char((header | (31 - header % 31) % 31) & 0xff));
    uLong adler = adler32(0, nullptr, 0);
    for (const Band &band : bands) {
        stream.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(rows.rowBytes()) * (band.end - band.first));
    }
    appendWord(stream, quint32(adler));

    QByteArray imageHeader;
    appendWord(imageHeader, quint32(image.width()));
    appendWord(imageHeader, quint32(image.height()));
    imageHeader.append(char(8));                // bits per channel
    imageHeader.append(char(alpha ? 6 : 2));    // RGBA or RGB
    imageHeader.append(3, char(0));             // deflate, no filters, no interlacing
    out->clear();
    out->reserve(stream.size() + 64);
    out->append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(*out, "IHDR", imageHeader);
    if (dotsPerMetre > 0) {
        QByteArray resolution;
        appendWord(resolution, quint32(dotsPerMetre));
        appendWord(resolution, quint32(dotsPerMetre));
        resolution.append(char(1)); // per metre
        appendChunk(*out, "pHYs", resolution);
    }
    appendChunk(*out, "IDAT", stream);
    appendChunk(*out, "IEND", QByteArray());
    return true;
}

} // namespace PNGWriter
