#include "GraphicPictureCache.h"

#include "VTDrawingViewProperties.h"

#include <QtGui/QPainterPath>

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace {

/// What an entry costs besides its picture.
constexpr qint64 EntryOverhead = 160;

bool samePlacement(const QTransform &a, const QTransform &b)
{
    constexpr double tolerance = 1e-6;
    return std::abs(a.m11() - b.m11()) < tolerance && std::abs(a.m12() - b.m12()) < tolerance &&
           std::abs(a.m21() - b.m21()) < tolerance && std::abs(a.m22() - b.m22()) < tolerance &&
           std::abs(a.dx() - b.dx()) < tolerance && std::abs(a.dy() - b.dy()) < tolerance;
}

/// Whether what the painter draws on takes a picture exactly as it would take the drawing:
/// pixels (not vectors), no rotation or shear of the view, plain blending.
bool paintsPixelsPlainly(QPainter &painter, const QTransform &device)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && device.type() <= QTransform::TxScale;
}

/// Keeps only the painted pixels of `picture`, answering where they start (a null picture when
/// none is painted): the bounds measured leave room for corners and overflowing text, and
/// every pixel kept is blended at every repaint.
QPoint keepPaintedPixels(QImage &picture)
{
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        picture = QImage();
        return {};
    }
    const QRect painted(QPoint(left, top), QPoint(right, bottom));
    if (painted != picture.rect())
        picture = picture.copy(painted);
    return painted.topLeft();
}

} // namespace

GraphicPictureCache::GraphicPictureCache(qint64 budgetBytes) : m_budget(budgetBytes) {}

qint64 GraphicPictureCache::entryBytes(const Entry &entry)
{
    return EntryOverhead + entry.picture.sizeInBytes();
}

bool GraphicPictureCache::draw(QPainter &painter, const Graphic &graphic, const VTDrawingViewProperties &properties)
{
    // While pictures are being copied the painter holds the copying transform: the graphic is
    // placed by the one the painter had.
    const QTransform device = m_copying == &painter ? m_device : painter.deviceTransform();
    if (properties.printing || properties.exporting || properties.vector || !graphic.canKeepBodyPicture() ||
        !paintsPixelsPlainly(painter, device))
        return false;
    const QRectF covered = device.mapRect(graphic.drawingBoundsWithoutShadow());
    if (!covered.isValid() || covered.isEmpty())
        return false;
    // A pixel more each side for antialiasing.
    const QRect pixels = covered.adjusted(-1, -1, 1, 1).toAlignedRect();
    if (qint64(pixels.width()) * pixels.height() > MaximumPicturePixels)
        return false;
    const QTransform placement = device * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    const Graphic::ChangeStamp stamp = graphic.changeStamp();
    const bool editing = properties.editingGraphic == &graphic;

    quint32 index = find(graphic);
    bool alike = false;
    if (index != None) {
        const Entry &kept = m_entries[index];
        alike = !kept.owner.expired() && kept.stamp == stamp && kept.size == pixels.size() &&
                kept.thinnestLine == properties.thinnestLine && kept.editing == editing &&
                samePlacement(kept.placement, placement);
    }
    if (!alike) {
        // Seen once like this: remembered, drawn directly. A graphic that changes at every
        // frame (dragged, or drawn through a zoom) keeps its slot.
        if (index == None) {
            index = add(graphic);
        } else {
            dropPicture(m_entries[index]);
            unlink(index);
            pushNewest(index);
        }
        Entry &entry = m_entries[index];
        entry.owner = graphic.weak_from_this();
        entry.stamp = stamp;
        entry.placement = placement;
        entry.size = pixels.size();
        entry.thinnestLine = properties.thinnestLine;
        entry.editing = editing;
        m_bytes += entryBytes(entry);
        keepWithinBudget();
        return false;
    }

    unlink(index);
    pushNewest(index);
    Entry &entry = m_entries[index];
    if (!entry.made) {
        finishCopying(painter);
        make(entry, painter, graphic, properties);
        m_bytes += entry.picture.sizeInBytes();
        ++m_pictures;
    } else {
        ++m_reuses;
    }
    if (!entry.picture.isNull())
        copy(painter, device, QPointF(pixels.topLeft() + entry.offset), entry.picture);
    if (graphic.drawsOverBody(properties)) {
        finishCopying(painter);
        graphic.drawOverBody(painter, properties);
    }
    keepWithinBudget();
    return true;
}

void GraphicPictureCache::copy(QPainter &painter, const QTransform &device, const QPointF &at, const QImage &picture)
{
    // Copied pixel for pixel onto the device pixels it was made for, with a transform under
    // which the painter's coordinates are device pixels (changing the transform for every
    // picture would cost more than the copy).
    if (m_copying != &painter) {
        finishCopying(painter);
        m_copying = &painter;
        m_world = painter.worldTransform();
        m_device = device;
        const QTransform toDevice = m_world.inverted() * device;
        painter.setWorldTransform(toDevice.inverted());
    }
    painter.drawImage(at, picture);
}

bool GraphicPictureCache::drawStroke(QPainter &painter, const QPainterPath &outline, const QPen &pen)
{
    const QTransform device = m_copying == &painter ? m_device : painter.deviceTransform();
    if (!paintsPixelsPlainly(painter, device))
        return false;
    const QPainterPath mapped = device.map(outline);
    // Half the pen each side, its diagonal at square ends, and a pixel for antialiasing.
    const double reach = pen.widthF() * std::max(std::abs(device.m11()), std::abs(device.m22())) * 0.75 + 1;
    const QRect pixels = mapped.controlPointRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > MaximumPicturePixels)
        return false;
    std::vector<qint32> key;
    key.reserve(std::size_t(mapped.elementCount()) * 3);
    std::size_t hash = qHash(pixels.width()) ^ (qHash(pixels.height()) << 1);
    for (int i = 0; i < mapped.elementCount(); ++i) {
        const QPainterPath::Element &element = mapped.elementAt(i);
        for (qint32 value : {qint32(element.type), qint32(std::lround((element.x - pixels.x()) * 1024)),
                             qint32(std::lround((element.y - pixels.y()) * 1024))}) {
            key.push_back(value);
            hash = hash * 1000003u ^ std::size_t(quint32(value));
        }
    }
    auto [first, last] = m_strokes.equal_range(hash);
    auto kept = std::find_if(first, last, [&](const auto &entry) {
        const Stroke &stroke = entry.second;
        return stroke.size == pixels.size() && stroke.scaleX == device.m11() && stroke.scaleY == device.m22()
               && stroke.pen == pen && stroke.outline == key;
    });
    if (kept == last) {
        // Seen once: remembered, stroked directly.
        if (m_strokeBytes > StrokeBudgetBytes) {
            m_strokes.clear();
            m_strokeBytes = 0;
            m_strokePictures = 0;
        }
        m_strokeBytes += EntryOverhead + qint64(key.size() * sizeof(qint32));
        m_strokes.emplace(hash, Stroke {std::move(key), device.m11(), device.m22(), pen, pixels.size(), false, {}, {}});
        return false;
    }
    Stroke &stroke = kept->second;
    if (!stroke.made) {
        // Stroked as the painter would, with the picture's top left at the origin.
        finishCopying(painter);
        QImage picture(stroke.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter stroking(&picture);
            stroking.setRenderHints(painter.renderHints() | QPainter::Antialiasing);
            stroking.setTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
            stroking.strokePath(outline, pen);
        }
        stroke.offset = keepPaintedPixels(picture);
        stroke.picture = std::move(picture);
        stroke.made = true;
        m_strokeBytes += stroke.picture.sizeInBytes();
        ++m_strokePictures;
    }
    if (!stroke.picture.isNull())
        copy(painter, device, QPointF(pixels.topLeft() + stroke.offset), stroke.picture);
    return true;
}

void GraphicPictureCache::finishCopying(QPainter &painter)
{
    if (m_copying != &painter)
        return;
    painter.setWorldTransform(m_world);
    m_copying = nullptr;
}

void GraphicPictureCache::make(Entry &entry, QPainter &painter, const Graphic &graphic,
                               const VTDrawingViewProperties &properties)
{
    QImage picture(entry.size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter body(&picture);
        body.setRenderHints(painter.renderHints());
        body.setTransform(entry.placement);
        graphic.drawBody(body, properties);
    }
    entry.made = true;
    entry.offset = keepPaintedPixels(picture);
    entry.picture = std::move(picture);
}

quint32 GraphicPictureCache::find(const Graphic &graphic) const
{
    Graphic::KeptPictureSlot &slot = graphic.keptPictureSlot();
    if (slot.keeper == this && slot.index < m_entries.size() && m_entries[slot.index].graphic == &graphic)
        return slot.index;
    const auto it = m_index.find(&graphic);
    if (it == m_index.end())
        return None;
    slot.keeper = this;
    slot.index = it->second;
    return it->second;
}

quint32 GraphicPictureCache::add(const Graphic &graphic)
{
    quint32 index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = quint32(m_entries.size());
        m_entries.emplace_back();
    }
    m_entries[index].graphic = &graphic;
    m_index[&graphic] = index;
    graphic.keptPictureSlot().keeper = this;
    graphic.keptPictureSlot().index = index;
    pushNewest(index);
    return index;
}

void GraphicPictureCache::unlink(quint32 index)
{
    Entry &entry = m_entries[index];
    (entry.newer == None ? m_newest : m_entries[entry.newer].older) = entry.older;
    (entry.older == None ? m_oldest : m_entries[entry.older].newer) = entry.newer;
    entry.newer = entry.older = None;
}

void GraphicPictureCache::pushNewest(quint32 index)
{
    Entry &entry = m_entries[index];
    entry.newer = None;
    entry.older = m_newest;
    if (m_newest != None)
        m_entries[m_newest].newer = index;
    m_newest = index;
    if (m_oldest == None)
        m_oldest = index;
}

void GraphicPictureCache::dropPicture(Entry &entry)
{
    m_bytes -= entryBytes(entry);
    if (entry.made)
        --m_pictures;
    entry.made = false;
    entry.picture = QImage();
    entry.offset = QPoint();
}

void GraphicPictureCache::forget(quint32 index)
{
    Entry &entry = m_entries[index];
    dropPicture(entry);
    unlink(index);
    m_index.erase(entry.graphic);
    // The graphic may be gone: its slot is not touched, find() checks it against the entry.
    entry = Entry();
    m_free.push_back(index);
}

void GraphicPictureCache::keepWithinBudget()
{
    // The entry just shown stays, whatever it costs.
    while (m_bytes > m_budget && m_oldest != None && m_oldest != m_newest)
        forget(m_oldest);
}

void GraphicPictureCache::clear()
{
    m_strokes.clear();
    m_strokeBytes = 0;
    m_strokePictures = 0;
    m_entries.clear();
    m_free.clear();
    m_index.clear();
    m_newest = m_oldest = None;
    m_bytes = 0;
    m_pictures = 0;
}
