#include "PNGWriter.h"

#include "HelperThreads.h"

#include <QtGui/QImage>

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace PNGWriter {

namespace {

// Drawings are mostly flat colour and antialiased edges: rows without a filter, deflated by
// ISA-L at its level 1, come out as small as zlib's level 3 makes them, ten times faster.
constexpr int CompressionLevel = 1;
/// Rows are converted and deflated this many bytes at a time.
constexpr qsizetype SliceBytes = 256 * 1024;

/// Rows [first, end) of an image deflated as a raw stream of their own, which the next
/// band's stream continues: it ends on a byte boundary (a sync flush), or with the final block.
struct DeflatedRows
{
    int first = 0;
    int end = 0;
    QByteArray deflated;
    quint32 adler = 1;
    bool ok = false;
};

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
/// than the conversion, and needs a second full-size image. Opaque rows of premultiplied
/// pixels are their straight colours as they are.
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
        const int width = m_image.width();
        const QRgb *pixels = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        QImage converted;
        if (m_image.format() != m_format && !(m_image.format() == QImage::Format_ARGB32_Premultiplied && opaque(pixels, width))) {
            const QImage line(m_image.constScanLine(y), width, 1, m_image.bytesPerLine(), m_image.format());
            converted = line.convertToFormat(m_format);
            pixels = reinterpret_cast<const QRgb *>(converted.constScanLine(0));
        }
        *out++ = 0;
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
    static bool opaque(const QRgb *pixels, int width)
    {
        QRgb all = 0xff000000u;
        for (int x = 0; x < width; ++x)
            all &= pixels[x];
        return qAlpha(all) == 255;
    }

    QImage m_image;
    QImage::Format m_format;
    int m_channels;
};

class BandDeflater
{
public:
    BandDeflater() : m_levelBuffer(ISAL_DEF_LVL1_DEFAULT) {}

    /// Deflates the rows of `band`.
    void deflateBand(const Scanlines &rows, DeflatedRows &band, bool last)
    {
        isal_zstream stream;
        isal_deflate_init(&stream);
        stream.gzip_flag = IGZIP_DEFLATE;
        stream.level = CompressionLevel;
        stream.level_buf = m_levelBuffer.data();
        stream.level_buf_size = uint32_t(m_levelBuffer.size());
        const qsizetype rowBytes = rows.rowBytes();
        const int sliceRows = int(std::max<qsizetype>(1, SliceBytes / rowBytes));
        m_slice.resize(size_t(rowBytes * sliceRows));
        const qsizetype raw = rowBytes * (band.end - band.first);
        band.deflated.resize(raw + raw / 8 + 1024);
        band.adler = 1;
        band.ok = false;
        for (int y = band.first; y < band.end;) {
            const int count = std::min(sliceRows, band.end - y);
            for (int i = 0; i < count; ++i)
                rows.write(y + i, m_slice.data() + i * rowBytes);
            y += count;
            const bool final = y == band.end;
            const uint32_t length = uint32_t(rowBytes * count);
            band.adler = isal_adler32(band.adler, m_slice.data(), length);
            stream.next_in = m_slice.data();
            stream.avail_in = length;
            stream.end_of_stream = final && last;
            stream.flush = final && !last ? SYNC_FLUSH : NO_FLUSH;
            for (;;) {
                if (qsizetype(stream.total_out) == band.deflated.size())
                    band.deflated.resize(band.deflated.size() * 2);
                stream.next_out = reinterpret_cast<uint8_t *>(band.deflated.data()) + stream.total_out;
                stream.avail_out = uint32_t(std::min<qsizetype>(band.deflated.size() - qsizetype(stream.total_out), 1 << 30));
                if (isal_deflate(&stream) != COMP_OK)
                    return;
                // Room left over once the input is taken: what it gave is all written.
                if (stream.avail_in == 0 && stream.avail_out > 0
                    && (!stream.end_of_stream || stream.internal_state.state == ZSTATE_END))
                    break;
            }
        }
        band.deflated.resize(qsizetype(stream.total_out));
        band.ok = true;
    }

private:
    std::vector<uint8_t> m_levelBuffer;
    std::vector<uint8_t> m_slice;
};

std::vector<DeflatedRows> bandsOf(QSize size, qint64 bandPixels)
{
    const int rowsPerBand = int(std::clamp<qint64>(bandPixels / std::max(1, size.width()), 1, std::max(1, size.height())));
    std::vector<DeflatedRows> bands;
    for (int first = 0; first < size.height(); first += rowsPerBand) {
        DeflatedRows band;
        band.first = first;
        band.end = std::min(size.height(), first + rowsPerBand);
        bands.push_back(std::move(band));
    }
    return bands;
}

/// The PNG file of the deflated bands of an image of `size`. The bands go straight into the
/// image data chunk: a copy of a large picture's compressed data costs as much again.
bool assemble(const std::vector<DeflatedRows> &bands, QSize size, bool alpha, int dotsPerMetre, QByteArray *out, QString *problem)
{
    const qsizetype rowBytes = 1 + qsizetype(size.width()) * (alpha ? 4 : 3);
    qsizetype total = 6; // zlib's header and its checksum about the bands
    for (const DeflatedRows &band : bands) {
        if (!band.ok) {
            *problem = QStringLiteral("The image could not be compressed.");
            return false;
        }
        total += band.deflated.size();
    }

    QByteArray imageHeader;
    appendWord(imageHeader, quint32(size.width()));
    appendWord(imageHeader, quint32(size.height()));
    imageHeader.append(char(8));                // bits per channel
    imageHeader.append(char(alpha ? 6 : 2));    // RGBA or RGB
    imageHeader.append(3, char(0));             // deflate, no filters, no interlacing
    out->clear();
    out->reserve(total + 64);
    out->append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(*out, "IHDR", imageHeader);
    if (dotsPerMetre > 0) {
        QByteArray resolution;
        appendWord(resolution, quint32(dotsPerMetre));
        appendWord(resolution, quint32(dotsPerMetre));
        resolution.append(char(1)); // per metre
        appendChunk(*out, "pHYs", resolution);
    }
    // The image data chunk, as appendChunk() writes one.
    appendWord(*out, quint32(total));
    const qsizetype start = out->size();
    out->append("IDAT", 4);
    // zlib's header: deflate with a 32 KB window, the fastest compression.
    const int header = 0x78 << 8;
    out->append(char(header >> 8));
    out->append(char((header | (31 - header % 31) % 31) & 0xff));
    uLong adler = adler32(0, nullptr, 0);
    for (const DeflatedRows &band : bands) {
        out->append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(rowBytes) * (band.end - band.first));
    }
    appendWord(*out, quint32(adler));
    const auto *bytes = reinterpret_cast<const Bytef *>(out->constData() + start);
    appendWord(*out, quint32(crc32_z(crc32_z(0, nullptr, 0), bytes, size_t(out->size() - start))));
    appendChunk(*out, "IEND", QByteArray());
    return true;
}

} // namespace

bool write(const QImage &image, bool alpha, int dotsPerMetre, QByteArray *out, QString *problem)
{
    if (image.isNull()) {
        *problem = QStringLiteral("There is no image.");
        return false;
    }
    const Scanlines rows(image, alpha);
    std::vector<DeflatedRows> bands = bandsOf(image.size(), BandPixels);
    std::atomic<size_t> next {0};
    HelperThreads::run(HelperThreads::threadsFor(bands.size()), [&] {
        BandDeflater deflater;
        for (size_t i = next++; i < bands.size(); i = next++)
            deflater.deflateBand(rows, bands[i], i + 1 == bands.size());
    });
    return assemble(bands, image.size(), alpha, dotsPerMetre, out, problem);
}

} // namespace PNGWriter
