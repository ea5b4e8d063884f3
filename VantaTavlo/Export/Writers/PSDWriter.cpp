/*
 * Writes a layered 8-bit RGB file with transparency, in the order begin, addLayer for each layer
 * from the top down, then finish. The records that hold the channel lengths come before the
 * channel data in the file, and the layers are wanted bottom first, so addLayer packs each layer
 * into a side file and keeps only its name and lengths in memory. finish writes the header and
 * records from those lengths, copies the side file over in reverse layer order and adds the
 * flattened image. packImage serves both, fetching pixels from the caller's renderer in bands.
 */
#include "PSDWriter.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Channel ids in the order they are packed: transparency, red, green, blue.
constexpr qint16 ChannelIds[4] = {-1, 0, 1, 2};

// The format is big-endian; shifting the bytes out by hand gives that order on any host.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xFFFF));
}

QByteArray pascalName(const QString &name)
{
    // Latin-1 with '?' for the rest, at most 255 bytes, padded to a multiple of 4 with its length byte.
    QByteArray bytes;
    for (const QChar c : name.left(255))
        bytes.append(c.unicode() < 0x100 && c.unicode() >= 0x20 ? char(c.unicode()) : '?');
    QByteArray out;
    out.append(char(bytes.size()));
    out.append(bytes);
    // The length byte counts towards the padding but the padding does not count towards the
    // length: "Layer" stores 5, takes 6 bytes and is filled up to 8.
    while (out.size() % 4 != 0)
        out.append('\0');
    return out;
}

QByteArray unicodeName(const QString &name)
{
    QByteArray data;
    put32(data, quint32(name.size()));
    for (const QChar c : name)
        put16(data, c.unicode());
    // Here the padding is part of the block's stated length: three characters take 4 + 6 = 10
    // bytes, and the block says 12.
    while (data.size() % 4 != 0)
        data.append('\0');
    QByteArray out("8BIMluni");
    put32(out, quint32(data.size()));
    out.append(data);
    return out;
}

} // namespace

PSDWriter::PSDWriter(int width, int height, double pixelsPerInch)
    : m_width(width)
    , m_height(height)
    , m_pixelsPerInch(pixelsPerInch)
{
}

// Removes the side file when finish did not get that far. The path is empty before begin sets it
// and after finish clears it; the file is closed first because Windows does not delete an open
// one.
PSDWriter::~PSDWriter()
{
    m_layerData.close();
    if (!m_layerDataPath.isEmpty())
        QFile::remove(m_layerDataPath);
}

bool PSDWriter::fail(Error *error, const QString &reason)
{
    const QString text = QCoreApplication::translate("PSDWriter", "The Photoshop file could not be written.");
    return setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed, text, reason));
}

bool PSDWriter::begin(const QString &path, Error *error)
{
    if (m_width < 1 || m_height < 1 || m_width > LargestSide || m_height > LargestSide)
        return fail(error, QCoreApplication::translate("PSDWriter",
                                                       "The image would be %1 × %2 pixels; a Photoshop file holds at most %3 on each side.")
                               .arg(m_width)
                               .arg(m_height)
                               .arg(LargestSide));
    m_path = path;
    m_file.setFileName(path);
    // NewOnly makes the open fail when the path already exists, so an existing file is not
    // overwritten.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, m_file.errorString());
    // Set only once the target is open, so a refused target leaves the destructor nothing to
    // remove.
    m_layerDataPath = path + QStringLiteral(".layers");
    m_layerData.setFileName(m_layerDataPath);
    if (!m_layerData.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return fail(error, m_layerData.errorString());
    return true;
}

QByteArray PSDWriter::packBits(const uchar *data, int length)
{
    // At worst one header byte per 128 literal bytes.
    QByteArray out(length + length / 128 + 2, Qt::Uninitialized);
    char *o = out.data();
    int i = 0;
    while (i < length) {
        // A run of at least two equal bytes, or a literal stretch up to the next such run.
        int run = 1;
        while (i + run < length && run < 128 && data[i + run] == data[i])
            ++run;
        // The header is 1 minus the run length: 7 7 7 becomes FE 07. With runs capped at 128 the
        // lowest header is -127, which keeps clear of -128, the value that means no operation.
        if (run >= 2) {
            *o++ = char(1 - run);
            *o++ = char(data[i]);
            i += run;
            continue;
        }
        int literal = 1;
        while (i + literal < length && literal < 128
               && !(i + literal + 1 < length && data[i + literal] == data[i + literal + 1]))
            ++literal;
        *o++ = char(literal - 1);
        // The header before these bytes is their count minus one, so 1 2 7 7 7 packs to 01 01 02
        // for the literals and FE 07 for the run.
        std::memcpy(o, data + i, size_t(literal));
        o += literal;
        i += literal;
    }
    out.truncate(o - out.data());
    return out;
}

bool PSDWriter::packImage(const BandRenderer &render, Channels &channels, Error *error)
{
    // Rows are read as premultiplied 32-bit words, the renderer's own format, and split into
    // straight-alpha channels here; rows with nothing drawn (most rows of most layers) are
    // packed once.
    std::array<std::vector<uchar>, 4> rows;
    for (std::vector<uchar> &row : rows)
        row.resize(static_cast<size_t>(m_width));
    std::vector<uchar> zeros(static_cast<size_t>(m_width), 0);
    const QByteArray emptyRow = packBits(zeros.data(), m_width);
    for (int first = 0; first < m_height; first += BandRows) {
        // Cancelling is noticed once per band, so a band already being rendered is finished first.
        if (m_cancelled && m_cancelled())
            return fail(error, QStringLiteral("The export was cancelled."));
        const int count = std::min(BandRows, m_height - first);
        QImage band = render(first, count);
        if (band.format() != QImage::Format_ARGB32_Premultiplied)
            band = band.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The renderer may return a null, narrower or shorter band; whatever it leaves out counts
        // as transparent.
        const int width = band.isNull() ? 0 : std::min(m_width, band.width());
        for (int y = 0; y < count; ++y) {
            const uchar *pixels = y < band.height() ? band.constScanLine(y) : nullptr;
            bool blank = true;
            if (pixels) {
                const quint32 *words = reinterpret_cast<const quint32 *>(pixels);
                for (int x = 0; x < width && blank; ++x)
                    blank = words[x] == 0;
            }
            if (blank) {
                for (size_t c = 0; c < 4; ++c) {
                    channels.rowLengths[c].push_back(quint16(emptyRow.size()));
                    channels.data[c].append(emptyRow);
                }
                continue;
            }
            const QRgb *words = reinterpret_cast<const QRgb *>(pixels);
            for (int x = 0; x < m_width; ++x) {
                const QRgb word = x < width ? words[x] : 0;
                const int a = qAlpha(word);
                rows[0][size_t(x)] = uchar(a);
                const int premultiplied[3] = {qRed(word), qGreen(word), qBlue(word)};
                for (int c = 0; c < 3; ++c) {
                    const int v = premultiplied[c];
                    // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 +
                    // 64) / 128 = 128. Alpha 0 is kept out of the division, and the cap holds a
                    // colour larger than its alpha to 255.
                    rows[size_t(c) + 1][size_t(x)] = a == 255 || a == 0 ? uchar(v) : uchar(std::min(255, (v * 255 + a / 2) / a));
                }
            }
            for (size_t c = 0; c < 4; ++c) {
                const QByteArray packed = packBits(rows[c].data(), m_width);
                channels.rowLengths[c].push_back(quint16(packed.size()));
                channels.data[c].append(packed);
            }
        }
    }
    return true;
}

bool PSDWriter::addLayer(const QString &name, const BandRenderer &render, Error *error)
{
    Channels channels;
    if (!packImage(render, channels, error))
        return false;
    LayerRecord record;
    record.name = name;
    for (int c = 0; c < 4; ++c) {
        QByteArray block;
        put16(block, 1); // PackBits
        for (const quint16 length : channels.rowLengths[size_t(c)])
            put16(block, length);
        block.append(channels.data[size_t(c)]);
        // The length covers the whole block, not just the pixels: 2 bytes of compression code, 2
        // for each row's length, then the packed rows. finish relies on it both for the records
        // and for finding the block again.
        record.channelLengths[size_t(c)] = quint32(block.size());
        if (m_layerData.write(block) != block.size())
            return fail(error, m_layerData.errorString());
        channels.data[size_t(c)] = QByteArray();
    }
    // Recorded only after all four blocks are written. finish adds up the recorded lengths to
    // locate each layer, so no layer may follow one whose write failed.
    m_layers.push_back(std::move(record));
    return true;
}

bool PSDWriter::finish(const BandRenderer &composite, Error *error)
{
    QByteArray head("8BPS");
    put16(head, 1);
    head.append(6, '\0');
    put16(head, 4); // red, green, blue and transparency
    put32(head, quint32(m_height));
    put32(head, quint32(m_width));
    put16(head, 8);
    put16(head, 3); // RGB
    put32(head, 0); // no colour mode data

    // Image resources: the resolution.
    QByteArray resolution;
    // 16.16 fixed point: 72 pixels per inch becomes 72 × 65536 = 0x00480000. The clamp keeps the
    // whole part within its 16 bits.
    const quint32 fixed = quint32(std::clamp(m_pixelsPerInch, 1.0, 30000.0) * 65536.0);
    put32(resolution, fixed);
    put16(resolution, 1);
    put16(resolution, 1);
    put32(resolution, fixed);
    put16(resolution, 1);
    put16(resolution, 1);
    QByteArray resources("8BIM");
    put16(resources, 0x03ED);
    put16(resources, 0); // empty name, padded
    put32(resources, quint32(resolution.size()));
    resources.append(resolution);
    put32(head, quint32(resources.size()));
    head.append(resources);

    // Layer records, bottom-most first as the format wants.
    QByteArray records;
    put16(records, quint16(m_layers.size()));
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        // Top, left, bottom, right: each layer spans the full canvas, matching the full-size rows
        // that packImage produces.
        put32(records, 0);
        put32(records, 0);
        put32(records, quint32(m_height));
        put32(records, quint32(m_width));
        put16(records, 4);
        for (int c = 0; c < 4; ++c) {
            // The transparency id -1 goes out as 0xFFFF.
            put16(records, quint16(ChannelIds[c]));
            put32(records, layer->channelLengths[size_t(c)]);
        }
        records.append("8BIMnorm");
        records.append(char(255)); // opacity
        records.append('\0');      // clipping
        records.append('\0');      // flags: visible
        records.append('\0');
        QByteArray extra;
        put32(extra, 0); // no mask
        put32(extra, 0); // no blending ranges
        extra.append(pascalName(layer->name));
        extra.append(unicodeName(layer->name));
        put32(records, quint32(extra.size()));
        records.append(extra);
    }
    // Channel data follows the records in the same (bottom-first) order.
    std::vector<qint64> offsets;
    // Offsets follow the side file's own order, the one the layers were added in. Two layers of
    // 100 and 60 bytes start at 0 and 100, and the copy below takes the 60 first.
    qint64 offset = 0;
    for (const LayerRecord &layer : m_layers) {
        offsets.push_back(offset);
        for (const quint32 length : layer.channelLengths)
            offset += length;
    }
    qint64 layerInfoLength = records.size() + offset;
    // The layer info must have an even length, so 301 bytes are stated as 302 and one zero byte
    // follows the channel data.
    const bool pad = layerInfoLength % 2 != 0;
    if (pad)
        ++layerInfoLength;

    QByteArray section;
    // Counts the 4-byte length field of the layer info, the info itself and the 4-byte empty mask
    // length written in the tail.
    put32(section, quint32(4 + layerInfoLength + 4));
    put32(section, quint32(layerInfoLength));
    if (m_file.write(head) != head.size() || m_file.write(section) != section.size()
        || m_file.write(records) != records.size())
        return fail(error, m_file.errorString());
    for (size_t index = m_layers.size(); index-- > 0;) {
        qint64 length = 0;
        for (const quint32 part : m_layers[index].channelLengths)
            length += part;
        if (!m_layerData.seek(offsets[index]))
            return fail(error, m_layerData.errorString());
        for (qint64 done = 0; done < length;) {
            const QByteArray chunk = m_layerData.read(std::min<qint64>(1 << 20, length - done));
            // An empty read ends the copy with an error; without this check the loop would never
            // advance.
            if (chunk.isEmpty() || m_file.write(chunk) != chunk.size())
                return fail(error, m_file.errorString());
            done += chunk.size();
        }
    }
    QByteArray tail;
    if (pad)
        tail.append('\0');
    put32(tail, 0); // no global layer mask
    if (m_file.write(tail) != tail.size())
        return fail(error, m_file.errorString());
    m_layerData.close();
    QFile::remove(m_layerDataPath);
    // Tells the destructor that the side file is already gone.
    m_layerDataPath.clear();

    // The flattened image: red, green, blue, then transparency.
    Channels merged;
    if (!packImage(composite, merged, error))
        return false;
    QByteArray image;
    put16(image, 1);
    // packImage puts transparency first, as the layers need it; the flattened image wants it last.
    const int order[4] = {1, 2, 3, 0};
    // Unlike a layer, where each channel carries its own table, the flattened image has one
    // compression code and the row lengths of all four channels ahead of any pixel data.
    for (const int c : order)
        for (const quint16 length : merged.rowLengths[size_t(c)])
            put16(image, length);
    for (const int c : order)
        image.append(merged.data[size_t(c)]);
    // The flush brings out write errors that would otherwise stay hidden in the buffer until the
    // file is closed.
    if (m_file.write(image) != image.size() || !m_file.flush())
        return fail(error, m_file.errorString());
    m_file.close();
    return true;
}
