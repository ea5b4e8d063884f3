/*
 * Reads the formats of a drag and settles two things: the operation it is answered with and the
 * kind of payload it is taken for. Each answer comes from a chain of tests in which the first
 * match wins, so the order of the tests is itself the rule. Picture types and file suffixes both
 * derive from ControlHelpers::allowedImageTypes(), with SVG split off because it counts as a
 * drawing. Apart from static lookup lists nothing is kept between calls.
 */
#include "DropDecision.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QMimeDatabase>

namespace {

bool hasAny(const QMimeData &data, const QStringList &types)
{
    for (const QString &type : types)
        if (data.hasFormat(type))
            return true;
    return false;
}

/// SVG drawings, also compressed: read as drawings, never as pictures.
bool isSVGType(const QString &type)
{
    // Tests only the start, so that longer names such as image/svg+xml-compressed match as well.
    return type.startsWith(QLatin1String("image/svg+xml"));
}

bool isGraphicsType(const QString &type)
{
    return type == PasteboardTypes::GraphicsPasteboardType || type == PasteboardTypes::GraphicUTType
           || type == PasteboardTypes::v7GraphicsPasteboardType || type == PasteboardTypes::PreUTIGraphicType;
}

// Reached when no more specific format has decided, and also for a style dragged over empty
// canvas, which then counts by the picture or text it carries besides.
DropDecision::Operation fallback(const QMimeData &data)
{
    if (hasAny(data, DropDecision::acceptedImageTypes()))
        return DropDecision::Operation::Copy;
    if (data.hasText() || data.hasHtml())
        return DropDecision::Operation::Copy;
    return DropDecision::Operation::None;
}

} // namespace

QStringList DropDecision::acceptedImageTypes()
{
    QStringList types;
    for (const QString &type : ControlHelpers::allowedImageTypes())
        if (!isSVGType(type))
            types.append(type);
    // Drawings, read apart from pictures.
    types << QStringLiteral("image/svg+xml") << PasteboardTypes::PDF;
    return types;
}

bool DropDecision::isPictureType(const QString &type)
{
    // PDF is among acceptedImageTypes(), but passes here only if allowedImageTypes() lists it.
    return !isSVGType(type) && ControlHelpers::allowedImageTypes().contains(type);
}

QString DropDecision::pictureExtension(const QString &type)
{
    // The names pictures have always been kept under, then what the type itself prefers.
    static const std::pair<QString, QString> known[] = {
        {PasteboardTypes::PNG, QStringLiteral("png")},   {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {PasteboardTypes::TIFF, QStringLiteral("tiff")}, {QStringLiteral("image/gif"), QStringLiteral("gif")},
        {QStringLiteral("image/bmp"), QStringLiteral("bmp")}, {QStringLiteral("image/webp"), QStringLiteral("webp")},
    };
    for (const auto &[name, extension] : known)
        if (name == type)
            return extension;
    // A type the MIME database does not know has no preferred suffix, so the part after the slash
    // serves: image/x-foo would give "x-foo".
    const QString preferred = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
    return preferred.isEmpty() ? type.section(u'/', -1) : preferred;
}

const QStringList &DropDecision::acceptedImageExtensions()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Suffixes are stored once each in lower case, the form isAcceptedImageFile()
    // looks them up in.
    static const QStringList extensions = [] {
        QStringList all;
        const QMimeDatabase mimeTypes;
        for (const QString &type : ControlHelpers::allowedImageTypes()) {
            if (isSVGType(type))
                continue;
            for (const QString &suffix : mimeTypes.mimeTypeForName(type).suffixes())
                if (!all.contains(suffix.toLower()))
                    all.append(suffix.toLower());
        }
        return all;
    }();
    return extensions;
}

bool DropDecision::isAcceptedImageFile(const QString &path)
{
    // Goes by the name alone, without opening the file: "Photo.JPG" is looked up as "jpg".
    return acceptedImageExtensions().contains(QFileInfo(path).suffix().toLower());
}

QList<QUrl> DropDecision::fileURLs(const QMimeData &data)
{
    QList<QUrl> files;
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

QList<QUrl> DropDecision::remoteURLs(const QMimeData &data)
{
    QList<QUrl> urls;
    // Invalid addresses are dropped, so they appear in neither this list nor that of fileURLs().
    for (const QUrl &url : data.urls())
        if (!url.isLocalFile() && url.isValid())
            urls.append(url);
    return urls;
}

QString DropDecision::linkTitle(const QMimeData &data)
{
    const QByteArray bytes = data.data(QStringLiteral("text/x-moz-url"));
    // Data above 64 KiB is treated like a drag without a title.
    if (bytes.isEmpty() || bytes.size() > 64 * 1024)
        return {};
    // Browsers write it as UTF-16; an even length with zero bytes tells it from UTF-8.
    const bool wide = bytes.size() % 2 == 0 && bytes.contains('\0');
    // The length is halved because fromUtf16() counts 16-bit units, not bytes.
    const QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
                              : QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    // An address without a second line gives an empty title. Trimming also takes off a carriage
    // return left by the split at line feeds.
    return lines.size() > 1 ? lines.at(1).trimmed().remove(QChar(0)) : QString();
}

DropDecision::Operation DropDecision::operation(const QMimeData &data, const Context &context)
{
    if (context.readOnly)
        return Operation::None;
    // The first of these the drag carries decides.
    const QList<QUrl> files = fileURLs(data);
    const bool hasRemote = !remoteURLs(data).isEmpty();
    if (data.hasFormat(VTStyleMatrix::GraphicStyleType)) {
        // A style needs a graphic to land on; without one, the other formats of the drag are
        // weighed.
        if (context.graphicUnderPoint)
            return Operation::Copy;
        return fallback(data);
    }
    for (const QString &type : data.formats()) {
        if (!isGraphicsType(type))
            continue;
        // While reference objects are edited, graphics are taken only if the focus is exactly one
        // unlocked group.
        if (context.editingReferenceObjects)
            return context.focusIsOneUnlockedGroup ? Operation::Copy : Operation::None;
        return Operation::Copy;
    }
    if (data.hasFormat(DropFormats::Color))
        return context.graphicUnderPoint ? Operation::Copy : Operation::None;
    if (!files.isEmpty()) {
        // The first file speaks for the whole drag, however many follow it.
        const QString suffix = QFileInfo(files.first().toLocalFile()).suffix().toLower();
        // Tested ahead of the picture suffixes, so EPS is refused even if the image types include
        // it.
        if (suffix == u"eps")
            return Operation::None;
        if (suffix == u"svg" || suffix == u"ai")
            return Operation::Copy;
        // Control turns a copied picture into a linked one; the drawings above are copied with or
        // without it. A file of another kind, such as "notes.txt", can only be linked to a graphic
        // under the pointer.
        if (isAcceptedImageFile(files.first().toLocalFile()))
            return context.controlHeld ? Operation::Link : Operation::Copy;
        return context.graphicUnderPoint ? Operation::Link : Operation::None;
    }
    if (hasRemote)
        return context.graphicUnderPoint ? Operation::Link : Operation::Copy;
    return fallback(data);
}

DropDecision::Payload DropDecision::payload(const QMimeData &data)
{
    if (data.hasFormat(VTStyleMatrix::GraphicStyleType))
        return Payload::Style;
    for (const QString &type : data.formats())
        if (isGraphicsType(type))
            return Payload::Graphics;
    if (data.hasFormat(DropFormats::Color))
        return Payload::Color;
    if (!fileURLs(data).isEmpty())
        return Payload::Files;
    // These three go before web addresses and the remaining image types after them. A drag with a
    // web address and image/png is therefore an Image, while one with the address and only
    // image/gif is a Link.
    if (hasAny(data, {PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF}))
        return Payload::Image;
    if (!remoteURLs(data).isEmpty())
        return Payload::Link;
    if (hasAny(data, acceptedImageTypes()))
        return Payload::Image;
    // Comes last because drags of pictures or addresses often carry a text form too.
    if (data.hasText() || data.hasHtml())
        return Payload::Text;
    return Payload::Nothing;
}
