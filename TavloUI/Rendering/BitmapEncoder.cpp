/*
 * Turns an image into the bytes of a bitmap file, held in memory. encode() picks one of three
 * paths: GIF goes to encodeGIF() and giflib, PNG to PNGWriter, and JPEG, BMP and TIFF through
 * prepared() to QImageWriter. keepsAlpha() and dotsPerMetre() decide alpha and resolution for both
 * the PNG and the QImageWriter path, so those formats agree. A failure gives no value and fills
 * the caller's error.
 */
#include "BitmapEncoder.h"

#include "PNGWriter.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageWriter>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>

namespace BitmapEncoder {

namespace {

constexpr double MetresPerInch = 0.0254;

Error encodingError(const QString &reason)
{
    return Error(ErrorDomain, EncodingFailed, QObject::tr("The image could not be encoded."), reason);
}

QImage prepared(const QImage &image, ExportType type, const BitmapEncodeOptions &options)
{
    // The conversion comes first and makes the result's own pixel format; the resolution is then
    // set on that result, and the caller's image keeps its own.
    QImage out = image.convertToFormat(keepsAlpha(type, options) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.setDotsPerMeterX(dotsPerMetre(options));
    out.setDotsPerMeterY(dotsPerMetre(options));
    return out;
}

const char *formatName(ExportType type)
{
    switch (type) {
    case ExportType::PNG: return "png";
    case ExportType::JPEG: return "jpeg";
    case ExportType::BMP: return "bmp";
    case ExportType::TIFF: return "tiff";
    // GIF has no name here, which is why encode() must branch to encodeGIF() before it asks for
    // one.
    default: return nullptr;
    }
}

int gifWrite(GifFileType *file, const GifByteType *bytes, int length)
{
    // UserData is the byte array given to EGifOpen(). Returning the full length tells giflib that
    // the write succeeded; another count would be taken as a failure.
    auto *data = static_cast<QByteArray *>(file->UserData);
    data->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

int cubeLevel(int value)
{
    // Rounds 0 to 255 to the nearest of the levels 0 to 5, which stand 51 apart. For example, 127
    // gives 762 / 255 = 2 and 128 gives 767 / 255 = 3.
    return (value * 5 + 127) / 255;
}

} // namespace

int dotsPerMetre(const BitmapEncodeOptions &options)
{
    // File formats count dots per metre in whole numbers: 72 dpi is 72 / 0.0254 = 2834.6 and
    // becomes 2835.
    return int(std::lround(options.dpi / MetresPerInch));
}

bool keepsAlpha(ExportType type, const BitmapEncodeOptions &options)
{
    return !options.opaque && type != ExportType::JPEG && type != ExportType::BMP;
}

bool isBitmapType(ExportType type)
{
    switch (type) {
    case ExportType::PNG:
    case ExportType::JPEG:
    case ExportType::BMP:
    case ExportType::GIF:
    case ExportType::TIFF:
        return true;
    default:
        return false;
    }
}

std::optional<QByteArray> encode(const QImage &image, ExportType type, const BitmapEncodeOptions &options, Error *error)
{
    if (image.isNull()) {
        setError(error, encodingError(QStringLiteral("There is no image.")));
        return std::nullopt;
    }
    if (type == ExportType::GIF)
        return encodeGIF(image, options, error);
    const char *format = formatName(type);
    if (!format) {
        setError(error, Error(ErrorDomain, UnsupportedType, QObject::tr("The image could not be encoded."),
                              QStringLiteral("Export type %1 is no bitmap type.").arg(int(type))));
        return std::nullopt;
    }
    QByteArray data;
    if (type == ExportType::PNG) {
        QString problem;
        if (!PNGWriter::write(image, keepsAlpha(type, options), dotsPerMetre(options), &data, &problem)) {
            setError(error, encodingError(problem));
            return std::nullopt;
        }
        return data;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (type == ExportType::JPEG) {
        // A quality that is not finite becomes 0.9 before the clamp, since NaN would pass through
        // it and has no defined rounding. The writer takes 0 to 100, so 0.9 becomes 90.
        const double quality = std::clamp(std::isfinite(options.quality) ? options.quality : 0.9, 0.0, 1.0);
        writer.setQuality(int(std::lround(quality * 100.0)));
    }
    if (type == ExportType::TIFF)
        writer.setCompression(1); // LZW
    if (!writer.write(prepared(image, type, options))) {
        setError(error, encodingError(writer.errorString()));
        return std::nullopt;
    }
    return data;
}

std::optional<QByteArray> encodeGIF(const QImage &image, const BitmapEncodeOptions &options, Error *error)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    // The format stores width and height in 16 bits each, so a larger side could not be written.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        setError(error, Error(ErrorDomain, ImageTooLarge, QObject::tr("The image could not be encoded."),
                              QStringLiteral("GIF images are at most 65535 pixels on a side.")));
        return std::nullopt;
    }
    // A 6 x 6 x 6 colour cube; entry 216 is transparent.
    constexpr int TransparentIndex = 216;
    // All 256 entries are allocated because giflib accepts only a power of two as the size of a
    // colour map. Those past the cube stay black.
    GifColorType colours[256] = {};
    for (int i = 0; i < 216; ++i) {
        // Red changes slowest and blue fastest. Entry 100 has the levels 2, 4 and 4, so it is the
        // colour 102, 204, 204; the pixel loop finds it again as 2 * 36 + 4 * 6 + 4.
        colours[i].Red = GifByteType((i / 36) * 51);
        colours[i].Green = GifByteType(((i / 6) % 6) * 51);
        colours[i].Blue = GifByteType((i % 6) * 51);
    }
    const bool transparency = !options.opaque;

    QByteArray data;
    int status = 0;
    GifFileType *file = EGifOpen(&data, gifWrite, &status);
    if (!file) {
        setError(error, encodingError(QString::fromUtf8(GifErrorString(status))));
        return std::nullopt;
    }
    ColorMapObject *map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(file, width, height, 8, 0, map) == GIF_OK;
    // The control extension must come before the image descriptor, because it applies to the image
    // that follows it.
    if (ok && transparency) {
        GraphicsControlBlock control = {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = TransparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifByteType> line(size_t(width), 0);
    for (int y = 0; ok && y < height; ++y) {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            // GIF has no partial alpha: below 128 a pixel becomes fully transparent, and from 128
            // up it is written as a solid colour.
            if (transparency && qAlpha(pixel) < 128) {
                line[size_t(x)] = TransparentIndex;
                continue;
            }
            // An opaque pixel comes through this unchanged. With the opaque option a pixel of
            // alpha 0 also gets here and comes out black, entry 0.
            const QRgb colour = qUnpremultiply(qPremultiply(pixel));
            line[size_t(x)] = GifByteType(cubeLevel(qRed(colour)) * 36 + cubeLevel(qGreen(colour)) * 6 + cubeLevel(qBlue(colour)));
        }
        ok = EGifPutLine(file, line.data(), width) == GIF_OK;
    }
    int closeStatus = 0;
    // Closing runs after a failure too, since it releases the encoder. It also writes the end of
    // the file, so the data is complete only after it succeeds.
    if (EGifCloseFile(file, &closeStatus) != GIF_OK)
        ok = false;
    // giflib took its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    if (map)
        GifFreeMapObject(map);
    if (!ok) {
        setError(error, encodingError(QStringLiteral("giflib could not write the image.")));
        return std::nullopt;
    }
    return data;
}

} // namespace BitmapEncoder
