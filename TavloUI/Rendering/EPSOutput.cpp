/*
 * Turns PDF bytes into PostScript, edits that text and packs it with previews into one binary
 * file. Each function takes bytes and returns new ones, sharing no state, so the caller decides
 * which steps to run. Packing has to come last: addDOSPreview() records the length of the
 * PostScript it is given, and its result no longer starts with a text line that rewriteHeader()
 * could replace. Failed conversion and oversized files fill in an Error, while an unusable preview
 * image just gives no value.
 */
#include "EPSOutput.h"

#include "BitmapEncoder.h"
#include "PDFPages.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include <cmath>
#include <limits>

namespace EPSOutput {

namespace {

Error epsError(const QString &reason)
{
    return Error(BitmapEncoder::ErrorDomain, BitmapEncoder::EncodingFailed, QObject::tr("The EPS file could not be made."),
                 reason);
}

// Stores the lowest byte first whatever the machine's own byte order: 1032 (0x408) becomes 08 04
// 00 00. The four bytes from `offset` on must already exist.
void putLE32(QByteArray &data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xff);
}

bool isBoundingBoxLine(const QByteArray &line)
{
    return line.startsWith("%%BoundingBox:") || line.startsWith("%%HiResBoundingBox:");
}

} // namespace

PreviewKind previewKindFromName(const QString &name)
{
    if (name == QLatin1String("DOS_TIFF"))
        return PreviewKind::DOSTIFF;
    if (name == QLatin1String("DOS_WMF"))
        return PreviewKind::DOSWMF;
    if (name == QLatin1String("EPSI"))
        return PreviewKind::EPSI;
    // Names have to match exactly, case included; an empty or unknown one means no preview.
    return PreviewKind::None;
}

std::optional<QByteArray> postScriptFromPDF(const QByteArray &pdf, Error *error)
{
    QString reason;
    std::optional<QByteArray> converted = PDFPages::postScript(pdf, &reason);
    if (!converted)
        setError(error, epsError(reason));
    return converted;
}

QByteArray rewriteHeader(const QByteArray &postScript, const QSizeF &size)
{
    const qsizetype firstBreak = postScript.indexOf('\n');
    if (firstBreak < 0)
        return postScript;
    const double w = size.width();
    const double h = size.height();
    QByteArray out;
    out.reserve(postScript.size() + 128);
    // Stands in for the converter's first line, which is dropped since copying starts after its
    // line break.
    out += Header + '\n';
    // For a size of 100.2 × 50 this line says 0 0 101 50 and the next one keeps 100.200000
    // 50.000000.
    out += "%%BoundingBox: 0 0 " + QByteArray::number(qint64(std::ceil(w))) + ' ' + QByteArray::number(qint64(std::ceil(h))) + '\n';
    out += "%%HiResBoundingBox: 0.000000 0.000000 " + QByteArray::number(w, 'f', 6) + ' ' + QByteArray::number(h, 'f', 6) + '\n';
    // Copy the rest, leaving out the bounding boxes the converter put among the header comments.
    qsizetype position = firstBreak + 1;
    bool inHeader = true;
    while (position < postScript.size()) {
        qsizetype end = postScript.indexOf('\n', position);
        // A last line without a break runs to the final byte, so nothing is lost and the loop
        // still ends.
        if (end < 0)
            end = postScript.size() - 1;
        const QByteArray line = postScript.mid(position, end - position + 1);
        // Past this line bounding boxes are copied like any other text, as they may belong to EPS
        // embedded in the drawing.
        if (inHeader && line.startsWith("%%EndComments"))
            inHeader = false;
        if (!(inHeader && isBoundingBoxLine(line)))
            out += line;
        position = end + 1;
    }
    return out;
}

QByteArray removeFontSubsetTags(const QByteArray &postScript)
{
    static const QByteArray markers[] = {QByteArrayLiteral("%RBIBeginFontSubset: "), QByteArrayLiteral("%%BeginResource: font ")};
    QByteArray text = postScript;
    for (const QByteArray &marker : markers) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype found = text.indexOf(marker, from);
            if (found < 0)
                break;
            const qsizetype nameStart = found + marker.size();
            const qsizetype lineEnd = text.indexOf('\n', nameStart);
            if (lineEnd < 0)
                break;
            const QByteArray name = text.mid(nameStart, lineEnd - nameStart).trimmed();
            const qsizetype plus = name.indexOf('+');
            // A name with nothing after the plus is kept, or the replacement would erase it.
            // "ABCDEF+Times" becomes "Times" in the whole text, not just on the marker line, so
            // that definition and uses still agree.
            if (plus >= 0 && plus + 1 < name.size())
                text.replace(name, name.mid(plus + 1));
            // Continuing behind the marker keeps the search from finding the same one forever.
            from = nameStart;
        }
    }
    return text;
}

std::optional<QByteArray> previewTIFFFromTIFFData(const QByteArray &tiff)
{
    if (tiff.isEmpty())
        return std::nullopt;
    QImage source = QImage::fromData(tiff);
    if (source.isNull())
        return std::nullopt;
    // One fixed layout of four bytes in the order R, G, B, A lets the loop below read any source
    // format. Premultiplied colours make fully transparent pixels black.
    source = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    for (int y = 0; y < height; ++y) {
        const uchar *s = source.constScanLine(y);
        uchar *g = grey.scanLine(y);
        // Shifting before adding keeps the sum within a byte: white gives 63 + 127 + 63 = 253.
        for (int x = 0; x < width; ++x, s += 4)
            g[x] = uchar((s[0] >> 2) + (s[1] >> 1) + (s[2] >> 2));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(0);
    if (!writer.write(grey))
        return std::nullopt;
    return data;
}

std::optional<QByteArray> addDOSPreview(const QByteArray &eps, const QByteArray &wmf, const QByteArray &tiff, Error *error)
{
    constexpr quint64 Limit = std::numeric_limits<quint32>::max();
    constexpr int HeaderSize = 32;
    // Summed in 64 bits so that it cannot wrap; once it passes the limit test, the 32-bit lengths
    // and offsets below are exact.
    const quint64 total = HeaderSize + quint64(eps.size()) + quint64(wmf.size()) + quint64(tiff.size());
    if (total > Limit) {
        setError(error, epsError(QStringLiteral("A DOS EPS file cannot hold more than 4 GiB.")));
        return std::nullopt;
    }
    QByteArray out(HeaderSize, '\0');
    out[0] = char(0xC5);
    out[1] = char(0xD0);
    out[2] = char(0xD3);
    out[3] = char(0xC6);
    const quint32 psLength = quint32(eps.size());
    const quint32 wmfLength = quint32(wmf.size());
    const quint32 tiffLength = quint32(tiff.size());
    putLE32(out, 4, HeaderSize);
    putLE32(out, 8, psLength);
    // A missing section has offset 0 as well as length 0. With 1000 bytes of PostScript, no WMF
    // and 500 bytes of TIFF, the PostScript starts at 32 and the TIFF at 1032.
    putLE32(out, 12, wmf.isEmpty() ? 0 : HeaderSize + psLength);
    putLE32(out, 16, wmfLength);
    putLE32(out, 20, tiff.isEmpty() ? 0 : HeaderSize + psLength + wmfLength);
    putLE32(out, 24, tiffLength);
    // The checksum is the XOR of the 14 little-endian words before it, so it must be computed
    // after every field above is written. The last two header bytes stay zero.
    quint16 checksum = 0;
    for (int i = 0; i < 28; i += 2)
        checksum ^= quint16(uchar(out[i]) | (uchar(out[i + 1]) << 8));
    out[28] = char(checksum & 0xff);
    out[29] = char(checksum >> 8);
    out.reserve(qsizetype(total));
    out += eps;
    out += wmf;
    out += tiff;
    return out;
}

} // namespace EPSOutput
