/*
 * Checks SVG text and decodes pictures that come from outside the program. The SVG check streams
 * through the XML once and stops at the first thing it does not accept; the picture path tests the
 * data size, then the size in the header, then the decoded result. Failures come back as false or
 * a null image, with a translated reason if the caller asked for one.
 */
#include "OutsideContent.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImageReader>

namespace OutsideContent {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("OutsideContent", text); }

// Callers that only need the outcome pass null.
void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// Only references inside the document (#id) and embedded data may be followed.
bool isLocalReference(QStringView value)
{
    // An empty reference counts as local, since it names nothing outside.
    const QStringView trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u"data:", Qt::CaseInsensitive);
}

bool hasOutsideURL(QStringView style)
{
    // url(...) in style text: allowed only for fragment references.
    qsizetype from = 0;
    // Checks each url( in turn, as one value can hold several: in "fill:url(#a);mask:url(b.svg)"
    // the first passes and the second makes the answer true. Stepping past the match keeps the
    // search moving forward.
    while ((from = style.indexOf(u"url(", from, Qt::CaseInsensitive)) >= 0) {
        from += 4;
        // Without a closing bracket, the rest of the text is taken as the reference.
        const qsizetype end = style.indexOf(u')', from);
        QStringView inside = style.mid(from, end < 0 ? -1 : end - from).trimmed();
        if (inside.startsWith(u'"') || inside.startsWith(u'\''))
            inside = inside.mid(1, inside.size() - 2);
        if (!isLocalReference(inside))
            return true;
    }
    return false;
}

} // namespace

// A cheap byte search with no parsing, so a match does not mean the text is well formed. A root
// closed in its own tag, with no separate end tag, is not recognised.
bool looksLikeSVG(const QByteArray &text)
{
    return text.contains("<svg") && text.contains("</svg>");
}

bool isAcceptableSVG(const QByteArray &data, QString *reason)
{
    if (data.size() > MaximumSVGSize) {
        setReason(reason, tr("The SVG document is too large."));
        return false;
    }
    QXmlStreamReader reader(data);
    int depth = 0;
    bool sawRoot = false;
    // The loop also ends on a parse error, so leaving it is not yet success; the test after it
    // tells the two apart.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            setReason(reason, tr("The SVG document declares a document type, which is not accepted."));
            return false;
        case QXmlStreamReader::EntityReference:
            setReason(reason, tr("The SVG document uses entities, which are not accepted."));
            return false;
        case QXmlStreamReader::StartElement: {
            // The root is depth 1, so elements at exactly MaximumSVGDepth still pass.
            if (++depth > MaximumSVGDepth) {
                setReason(reason, tr("The SVG document is nested too deeply."));
                return false;
            }
            if (depth == 1) {
                if (reader.name() != u"svg") {
                    setReason(reason, tr("The data is not an SVG document."));
                    return false;
                }
                sawRoot = true;
            }
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                // This is the name without its prefix, so xlink:href is caught as well as href.
                const QStringView name = attribute.name();
                if ((name == u"href" || name == u"src") && !isLocalReference(attribute.value())) {
                    setReason(reason, tr("The SVG document refers to files or addresses outside it."));
                    return false;
                }
                // Applies to all attributes, because fill, mask, filter and others can carry
                // url(...) as well as style.
                if (hasOutsideURL(attribute.value())) {
                    setReason(reason, tr("The SVG document refers to files or addresses outside it."));
                    return false;
                }
            }
            if (reader.name() == u"script" || reader.name() == u"foreignObject") {
                setReason(reason, tr("The SVG document holds scripts or foreign content, which are not accepted."));
                return false;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Covers the text of any element, not just style sheets. Text outside the root is
            // skipped.
            if (depth > 0 && hasOutsideURL(reader.text())) {
                setReason(reason, tr("The SVG document refers to files or addresses outside it."));
                return false;
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !sawRoot) {
        setReason(reason, tr("The SVG document is not well formed."));
        return false;
    }
    return true;
}

QImage decodeImage(const QByteArray &data, const QByteArray &format, QString *reason)
{
    if (data.isEmpty()) {
        setReason(reason, tr("The picture is empty."));
        return {};
    }
    if (data.size() > MaximumImageDataSize) {
        setReason(reason, tr("The picture is too large."));
        return {};
    }
    QBuffer buffer;
    // The data has to be set before opening, as QBuffer does not accept new data while open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The content picks the decoder, so a picture labelled with the wrong format can still be
    // read.
    reader.setDecideFormatFromContent(true);
    // The header's size is checked before a pixel is decoded.
    const QSize size = reader.size();
    // An invalid size means the format's reader could not tell it in advance; such pictures go on
    // to be decoded.
    if (size.isValid() && (size.width() > MaximumImageSide || size.height() > MaximumImageSide)) {
        setReason(reason, tr("The picture is too large."));
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        setReason(reason, tr("The picture could not be read."));
        return {};
    }
    // Catches pictures whose size was unknown before decoding or differs from what the header
    // gave.
    if (image.width() > MaximumImageSide || image.height() > MaximumImageSide) {
        setReason(reason, tr("The picture is too large."));
        return {};
    }
    return image;
}

} // namespace OutsideContent
