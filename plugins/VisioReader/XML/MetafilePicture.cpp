/*
 * Converts metafile bytes to SVG text and paints that text into a PNG. `png` builds on `svg`,
 * which checks the size and picks a converter by kind; each converter first puts the header
 * through its own check, because the C libraries act on header fields before they reach the
 * records. A failed step comes back as an empty array, and no state is kept between calls.
 */
#include "MetafilePicture.h"

#include <QtCore/QBuffer>
#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <emf2svg.h>

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MetafilePicture {

namespace {

// Goes from the highest byte down: D7 CD C6 9A gives 0x9AC6CDD7. The cast to quint8 keeps bytes
// above 0x7F from being sign-extended. The caller makes sure that `at + size` lies inside the
// array and that `size` is at most 4.
quint32 littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Writing through the non-const index operator detaches the array, so other holders of the same
// bytes keep theirs unchanged.
void putLittleEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

QByteArray enhancedToSvg(const QByteArray &metafile)
{
    QByteArray contents = boundedEnhancedMetafile(metafile); // the library takes a writable buffer
    if (contents.isEmpty())
        return {};
    generatorOptions options {};
    // The option field is a non-const pointer, hence a local array, which must live until the
    // conversion returns.
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char *out = nullptr;
    size_t length = 0;
    const int done = emf2svg(contents.data(), size_t(contents.size()), &out, &length, &options);
    QByteArray result;
    if (done && out)
        result = QByteArray(out, qsizetype(length));
    // The library allocates the output with malloc. It is freed after a failed conversion too, and
    // freeing null does nothing.
    std::free(out);
    return result;
}

// The library calls depend on their order: the scan finds the bounds, the device is set up with
// them, and only then are the records played into the stream.
QByteArray windowsToSvg(const QByteArray &metafile)
{
    if (!plausibleWindowsHeader(metafile))
        return {};
    wmfAPI *api = nullptr;
    wmfAPI_Options options {};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    // The library wants a writable buffer. This copy detaches from the caller's bytes and has to
    // outlive the playing.
    QByteArray contents = metafile;
    QByteArray result;
    wmfD_Rect bounds {};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(contents.data()), long(contents.size())) == wmf_E_None
        && wmf_scan(api, 0, &bounds) == wmf_E_None) {
        wmf_svg_t *device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = bounds;
        unsigned int width = 0, height = 0;
        // At 72 dots per inch the size comes out in points. A failed call or a zero side gives the
        // default square.
        if (wmf_display_size(api, &width, &height, 72, 72) != wmf_E_None || width == 0 || height == 0)
            width = height = DefaultSide;
        device->width = std::min<unsigned int>(width, MaximumSide);
        device->height = std::min<unsigned int>(height, MaximumSide);
        const bool played = device->out && wmf_play(api, 0, &bounds) == wmf_E_None;
        char *buffer = nullptr;
        unsigned long length = 0;
        // Closing the stream is what hands over the text, and it is done even when playing failed.
        // The text is copied before the API is destroyed.
        if (device->out)
            wmf_stream_destroy(api, device->out, &buffer, &length);
        if (played && buffer)
            result = QByteArray(buffer, qsizetype(length));
        // The memory stream's buffer belongs to the library's allocator, freed with the API.
    }
    wmf_api_destroy(api);
    return result;
}

} // namespace

// With the 22-byte placeable prefix at least 40 bytes are needed, without it 18. The largest
// record is given in 16-bit words, so a 1000-byte file without the prefix may claim at most 500.
// The doubling is done in 64 bits so that it cannot wrap.
bool plausibleWindowsHeader(const QByteArray &metafile)
{
    constexpr quint32 PlaceableKey = 0x9AC6CDD7;
    constexpr qsizetype PlaceableSize = 22, HeaderSize = 18;
    qsizetype start = 0;
    if (metafile.size() >= 4 && littleEndian(metafile, 0, 4) == PlaceableKey)
        start = PlaceableSize;
    if (metafile.size() < start + HeaderSize)
        return false;
    const quint32 type = littleEndian(metafile, start, 2);
    const quint32 headerWords = littleEndian(metafile, start + 2, 2);
    const quint64 largestRecordBytes = quint64(littleEndian(metafile, start + 12, 4)) * 2;
    const quint64 available = quint64(metafile.size() - start);
    return (type == 1 || type == 2) && headerWords == HeaderSize / 2 && largestRecordBytes <= available;
}

QByteArray boundedEnhancedMetafile(const QByteArray &metafile)
{
    constexpr qsizetype BaseHeaderSize = 88, PixelFormatFieldsEnd = 100;
    constexpr quint32 HeaderType = 1, Signature = 0x464D4520;
    // The size test comes first: the fixed offsets read below, up to byte 67, then lie inside the
    // data.
    if (metafile.size() < BaseHeaderSize || littleEndian(metafile, 0, 4) != HeaderType
        || littleEndian(metafile, 40, 4) != Signature)
        return {};
    const quint64 headerSize = littleEndian(metafile, 4, 4);
    if (headerSize < quint64(BaseHeaderSize) || headerSize > quint64(metafile.size()) || headerSize % 4 != 0)
        return {};
    // A block the header points at must lie inside the header record; the converter reads
    // it without looking, and an empty description it reads up to the first zero it meets.
    const auto inHeader = [headerSize](quint64 offset, quint64 bytes) {
        // With a 108-byte header, offset 100 and 8 bytes are accepted (108), 10 bytes are not
        // (110). The sum of two 32-bit values cannot overflow in 64 bits.
        return offset >= quint64(BaseHeaderSize) && bytes > 0 && offset + bytes <= headerSize;
    };
    QByteArray bounded = metafile;
    constexpr qsizetype DescriptionLength = 60, DescriptionOffset = 64;
    // The description length counts 16-bit characters, hence the factor 2. Length and offset are
    // cleared together.
    if (!inHeader(littleEndian(metafile, DescriptionOffset, 4), 2 * quint64(littleEndian(metafile, DescriptionLength, 4)))) {
        putLittleEndian(bounded, DescriptionLength, 0);
        putLittleEndian(bounded, DescriptionOffset, 0);
    }
    constexpr qsizetype PixelFormatSize = 88, PixelFormatOffset = 92;
    // A header shorter than 100 bytes ends before these fields; what lies there belongs to
    // something else and must be neither read nor overwritten.
    if (headerSize >= quint64(PixelFormatFieldsEnd)
        && !inHeader(littleEndian(metafile, PixelFormatOffset, 4), littleEndian(metafile, PixelFormatSize, 4))) {
        putLittleEndian(bounded, PixelFormatSize, 0);
        putLittleEndian(bounded, PixelFormatOffset, 0);
    }
    return bounded;
}

QByteArray svg(const QByteArray &metafile, Kind kind)
{
    if (metafile.isEmpty() || metafile.size() > MaximumBytes)
        return {};
    return kind == Kind::Enhanced ? enhancedToSvg(metafile) : windowsToSvg(metafile);
}

QByteArray png(const QByteArray &metafile, Kind kind)
{
    const QByteArray drawing = svg(metafile, kind);
    if (drawing.isEmpty())
        return {};
    QSvgRenderer renderer(drawing);
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.defaultSize();
    // The negated comparison also catches NaN. The size falls back from the default size to the
    // view box, then to a square of DefaultSide.
    if (!(size.width() >= 1 && size.height() >= 1))
        size = renderer.viewBoxF().size();
    if (!(size.width() >= 1 && size.height() >= 1) || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        size = QSizeF(DefaultSide, DefaultSide);
    // Only shrinks: 4096 by 1024 gets scale 0.5 and becomes 2048 by 512. The lower bound of 1
    // keeps a very thin drawing from rounding to a side of 0, which would give a null image.
    const double scale = std::min(1.0, MaximumSide / std::max(size.width(), size.height()));
    const QSize pixels(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(pixels)));
    // Painting has to end before the image is encoded.
    painter.end();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return encoded;
}

} // namespace MetafilePicture
