/*
 * Finds the archived bitmap with one forward-moving read position shared by all the steps.
 * attemptToReadImage sets it with reset, jumps over each type string with findString, and reads
 * the values behind it with readInt and readShort, so the calls must follow the order of the
 * values in the archive. Values and samples are taken through take, which checks the bounds and
 * records a failure that stays set until the next reset. A header that passes isSound leads to
 * decode, which writes the samples into an image of its own.
 */
#include "VTImageUnarchiver.h"

#include <algorithm>
#include <cstring>

namespace {

// The values read from the archive, unchecked until isSound() has answered true. Nothing may be
// sized or indexed from them before that.
struct BitmapHeader
{
    qint64 width = 0;
    qint64 height = 0;
    bool hasAlpha = false;
    int colorSamples = 0;
    int bitsPerSample = 0;
    qint64 rowLength = 0;

    int samplesPerPixel() const { return colorSamples + (hasAlpha ? 1 : 0); }
    /// Grey with alpha keeps its grey and alpha samples in two planes.
    bool isPlanar() const { return colorSamples <= 2 && hasAlpha; }
    /// The bytes one row of one plane needs.
    qint64 leastRowLength() const
    {
        // Rounds the row up to whole bytes: 10 pixels of three 1-bit samples are 30 bits, and (30
        // + 7) / 8 gives 4 bytes.
        const qint64 samplesPerRow = width * (isPlanar() ? 1 : samplesPerPixel());
        return (samplesPerRow * bitsPerSample + 7) / 8;
    }
    bool isSound() const
    {
        const bool knownDepth = bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4 || bitsPerSample == 8
            || bitsPerSample == 16;
        // The order matters: each side is limited before the two are multiplied, so the product of
        // two 32-bit values cannot overflow. The row limit likewise keeps rowLength * height well
        // within 64 bits.
        return width > 0 && height > 0 && width <= VTImageUnarchiver::MaximumSide
            && height <= VTImageUnarchiver::MaximumSide && width * height <= VTImageUnarchiver::MaximumPixels
            && (colorSamples == 1 || colorSamples == 3) && knownDepth && rowLength >= leastRowLength()
            && rowLength <= 16 * VTImageUnarchiver::MaximumSide * 8;
    }
};

/// Sample `i` of a row of `bits`-bit samples, most significant bits first, scaled to 0...255
/// (16-bit samples keep their first byte).
int sampleAt(const unsigned char *row, qint64 i, int bits)
{
    if (bits == 16)
        return row[i * 2];
    if (bits == 8)
        return row[i];
    // With 2-bit samples, sample 5 starts at bit 10, so it lies in byte 1 with a shift of 8 - 2 -
    // 2 = 4; a value of 2 then scales to 2 * 255 / 3 = 170.
    const qint64 bit = i * bits;
    const int shift = 8 - bits - int(bit % 8);
    const int value = (row[bit / 8] >> shift) & ((1 << bits) - 1);
    return value * 255 / ((1 << bits) - 1);
}

QImage decode(const BitmapHeader &header, const unsigned char *samples, const unsigned char *alphaPlane)
{
    QImage image(int(header.width), int(header.height),
                 header.hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int spp = header.samplesPerPixel();
    for (qint64 y = 0; y < header.height; ++y) {
        // Rows are stepped by the archived row length, which may exceed what the pixels need; the
        // extra bytes are skipped.
        const unsigned char *row = samples + y * header.rowLength;
        const unsigned char *alphaRow = alphaPlane ? alphaPlane + y * header.rowLength : nullptr;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < header.width; ++x) {
            int r, g, b, a = 255;
            if (header.isPlanar()) {
                r = g = b = sampleAt(row, x, header.bitsPerSample);
                a = sampleAt(alphaRow, x, header.bitsPerSample);
            } else {
                const qint64 first = x * spp;
                r = sampleAt(row, first, header.bitsPerSample);
                g = header.colorSamples == 3 ? sampleAt(row, first + 1, header.bitsPerSample) : r;
                b = header.colorSamples == 3 ? sampleAt(row, first + 2, header.bitsPerSample) : r;
                if (header.hasAlpha)
                    a = sampleAt(row, first + header.colorSamples, header.bitsPerSample);
            }
            // The samples are premultiplied; a colour above its alpha is damage, kept in range.
            out[x] = qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
        }
    }
    return image;
}

} // namespace

// Keeps a pointer into `data` without holding the array, so the caller must keep the bytes alive
// and unchanged while the scanning steps are used.
void VTImageUnarchiver::reset(const QByteArray &data)
{
    m_bytes = reinterpret_cast<const unsigned char *>(data.constData());
    m_dataLength = data.size();
    m_index = 0;
    m_failed = false;
}

bool VTImageUnarchiver::findString(const char *text)
{
    const qint64 length = qint64(std::strlen(text));
    if (length == 0 || length > m_dataLength || m_index < 0)
        return false;
    const auto *begin = m_bytes + m_index;
    const auto *end = m_bytes + m_dataLength;
    const auto *found = std::search(begin, end, text, text + length,
                                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
    if (found == end)
        return false;
    // The position lands just behind the match, where the value described by the type string
    // begins.
    m_index = (found - m_bytes) + length;
    return true;
}

bool VTImageUnarchiver::take(qint64 count, const unsigned char **bytes)
{
    // Comparing with the bytes that remain, rather than adding count to the position, avoids
    // overflow for a huge count. A failed take leaves the position where it was.
    if (m_index < 0 || count > m_dataLength - m_index) {
        m_failed = true;
        return false;
    }
    *bytes = m_bytes + m_index;
    m_index += count;
    return true;
}

qint64 VTImageUnarchiver::readInt()
{
    const unsigned char *p = nullptr;
    if (!take(1, &p))
        return 0;
    const unsigned char first = *p;
    // The bytes 81 2C 01 give 0x2C + 0x01 * 256 = 300.
    if (first == 0x81) {
        if (!take(2, &p))
            return 0;
        return qint64(p[0]) | (qint64(p[1]) << 8);
    }
    if (first == 0x82) {
        if (!take(4, &p))
            return 0;
        // Each byte is widened before it is shifted, so a top byte of 0x80 or more gives a large
        // positive number, not a negative one.
        return qint64(p[0]) | (qint64(p[1]) << 8) | (qint64(p[2]) << 16) | (qint64(p[3]) << 24);
    }
    return first;
}

qint16 VTImageUnarchiver::readShort()
{
    return static_cast<qint16>(static_cast<quint16>(readInt() & 0xFFFF));
}

quint8 VTImageUnarchiver::readChar()
{
    const unsigned char *p = nullptr;
    return take(1, &p) ? *p : 0;
}

QImage VTImageUnarchiver::attemptToReadImage(const QByteArray &data)
{
    reset(data);
    if (!findString("NXBitmapImageRep") || !findString("iisssss"))
        return {};
    BitmapHeader header;
    header.width = readInt();
    header.height = readInt();
    header.hasAlpha = readShort() != 0;
    header.colorSamples = readShort();
    header.bitsPerSample = readShort();
    // Three of the five shorts were read; this search passes over the other two.
    if (!findString("is"))
        return {};
    header.rowLength = readInt();
    // One check of m_failed covers all the reads above, because the flag stays set and failed
    // reads merely answer 0.
    if (!findString("ss") || m_failed || !header.isSound())
        return {};
    const qint64 sampleBytes = header.rowLength * header.height;
    // The sample bytes are announced by their count: rows of 4 bytes and a height of 2 look for
    // "[8c]".
    const QByteArray arrayType = "[" + QByteArray::number(sampleBytes) + "c]";
    if (!findString(arrayType.constData()))
        return {};
    const unsigned char *samples = nullptr;
    const unsigned char *alpha = nullptr;
    // For a sound header two samples per pixel can only be grey with alpha, the same case as
    // isPlanar(), so decode has an alpha plane whenever it reads one.
    if (header.samplesPerPixel() == 2) {
        // Two planes: the grey samples, one byte between, then the alpha samples.
        const unsigned char *gap = nullptr;
        if (!take(sampleBytes, &samples) || !take(1, &gap) || !take(sampleBytes, &alpha))
            return {};
    } else if (!take(sampleBytes, &samples)) {
        return {};
    }
    return decode(header, samples, alpha);
}
