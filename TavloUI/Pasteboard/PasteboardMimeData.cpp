#include "PasteboardMimeData.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>

#include <QtCore/QBuffer>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cmath>

namespace {

PasteboardHelper::ImageProvider &imageProvider()
{
    static PasteboardHelper::ImageProvider provider;
    return provider;
}

// The largest bitmap side rendered for the clipboard, in pixels.
constexpr double MaximumBitmapSide = 16384;

QRectF boundsOf(const GraphicList &graphics)
{
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        bounds = bounds.united(graphic->drawingBounds());
    return bounds;
}

void paint(QPainter &painter, const PasteboardImageRequest &request, const QRectF &bounds, double scale)
{
    VTDrawingViewProperties settings;
    settings.scale = scale;
    settings.pixelsPerPoint = scale;
    settings.exporting = true;
    settings.showEditingMarks = false;
    settings.vector = request.type == PasteboardTypes::PDF;
    if (request.backgroundColor.isValid())
        settings.canvasColor = request.backgroundColor;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    if (request.drawBackground)
        painter.fillRect(bounds, request.backgroundColor);
    GraphicsPainter::drawLayerGraphics(painter, request.graphics, settings);
}

} // namespace

void PasteboardHelper::setImageProvider(ImageProvider provider)
{
    imageProvider() = std::move(provider);
}

QByteArray PasteboardHelper::renderImage(const PasteboardImageRequest &request)
{
    const QRectF bounds = boundsOf(request.graphics);
    if (bounds.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (request.type == PasteboardTypes::PDF) {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(QPageSize(bounds.size(), QPageSize::Point));
        QPainter painter(&writer);
        paint(painter, request, bounds, 1.0);
        painter.end();
        return bytes;
    }
    double scale = request.pixelsPerPoint;
    const double side = std::max(bounds.width(), bounds.height()) * scale;
    if (side > MaximumBitmapSide)
        scale *= MaximumBitmapSide / side;
    QImage image(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paint(painter, request, bounds, scale);
    }
    QImageWriter writer(&buffer, request.type == PasteboardTypes::TIFF ? "tiff" : "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

PasteboardMimeData::PasteboardMimeData() = default;
PasteboardMimeData::~PasteboardMimeData() = default;

QByteArray PasteboardMimeData::imageData(const PasteboardImageRequest &request)
{
    const PasteboardHelper::ImageProvider &provider = imageProvider();
    return provider ? provider(request) : PasteboardHelper::renderImage(request);
}

void PasteboardMimeData::addLazyImage(const PasteboardImageRequest &request)
{
    for (Pending &pending : m_pending)
        if (pending.request.type == request.type) {
            pending = Pending {request, {}, false};
            return;
        }
    m_pending.push_back(Pending {request, {}, false});
}

bool PasteboardMimeData::hasFormat(const QString &mimeType) const
{
    for (const Pending &pending : m_pending)
        if (pending.request.type == mimeType)
            return true;
    return QMimeData::hasFormat(mimeType);
}

QStringList PasteboardMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    for (const Pending &pending : m_pending)
        if (!list.contains(pending.request.type))
            list.push_back(pending.request.type);
    return list;
}

QVariant PasteboardMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    for (const Pending &pending : m_pending) {
        if (pending.request.type != mimeType)
            continue;
        if (!pending.rendered) {
            pending.data = imageData(pending.request);
            pending.rendered = true;
            ++m_rendered;
        }
        return pending.data;
    }
    return QMimeData::retrieveData(mimeType, type);
}
