#include "DropDecision.h"

#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>

namespace {

bool hasAny(const QMimeData &data, const QStringList &types)
{
    for (const QString &type : types)
        if (data.hasFormat(type))
            return true;
    return false;
}

bool isGraphicsType(const QString &type)
{
    return type == PasteboardTypes::GraphicsPasteboardType || type == PasteboardTypes::GraphicUTType
           || type == PasteboardTypes::v7GraphicsPasteboardType || type == PasteboardTypes::PreUTIGraphicType;
}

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
    return {PasteboardTypes::PNG,          QStringLiteral("image/jpeg"), PasteboardTypes::TIFF,
            QStringLiteral("image/gif"),   QStringLiteral("image/bmp"),  QStringLiteral("image/webp"),
            QStringLiteral("image/svg+xml"), PasteboardTypes::PDF};
}

const QStringList &DropDecision::acceptedImageExtensions()
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                           QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"),
                                           QStringLiteral("bmp"), QStringLiteral("webp")};
    return extensions;
}

bool DropDecision::isAcceptedImageFile(const QString &path)
{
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
    for (const QUrl &url : data.urls())
        if (!url.isLocalFile() && url.isValid())
            urls.append(url);
    return urls;
}

QString DropDecision::linkTitle(const QMimeData &data)
{
    const QByteArray bytes = data.data(QStringLiteral("text/x-moz-url"));
    if (bytes.isEmpty() || bytes.size() > 64 * 1024)
        return {};
    // Browsers write it as UTF-16; an even length with zero bytes tells it from UTF-8.
    const bool wide = bytes.size() % 2 == 0 && bytes.contains('\0');
    const QString text = wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
                              : QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    return lines.size() > 1 ? lines.at(1).trimmed().remove(QChar(0)) : QString();
}

DropDecision::Operation DropDecision::operation(const QMimeData &data, const Context &context)
{
    if (context.readOnly)
        return Operation::None;
    // The first of these the drag carries decides.
    const QList<QUrl> files = fileURLs(data);
    const bool hasRemote = !remoteURLs(data).isEmpty();
    if (data.hasFormat(DropFormats::GraphicStyleType)) {
        if (context.graphicUnderPoint)
            return Operation::Copy;
        return fallback(data);
    }
    for (const QString &type : data.formats()) {
        if (!isGraphicsType(type))
            continue;
        if (context.editingReferenceObjects)
            return context.focusIsOneUnlockedGroup ? Operation::Copy : Operation::None;
        return Operation::Copy;
    }
    if (data.hasFormat(DropFormats::Color))
        return context.graphicUnderPoint ? Operation::Copy : Operation::None;
    if (!files.isEmpty()) {
        const QString suffix = QFileInfo(files.first().toLocalFile()).suffix().toLower();
        if (suffix == u"eps")
            return Operation::None;
        if (suffix == u"svg" || suffix == u"ai")
            return Operation::Copy;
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
    if (data.hasFormat(DropFormats::GraphicStyleType))
        return Payload::Style;
    for (const QString &type : data.formats())
        if (isGraphicsType(type))
            return Payload::Graphics;
    if (data.hasFormat(DropFormats::Color))
        return Payload::Color;
    if (!fileURLs(data).isEmpty())
        return Payload::Files;
    if (hasAny(data, {PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF}))
        return Payload::Image;
    if (!remoteURLs(data).isEmpty())
        return Payload::Link;
    if (hasAny(data, acceptedImageTypes()))
        return Payload::Image;
    if (data.hasText() || data.hasHtml())
        return Payload::Text;
    return Payload::Nothing;
}
