/*
 * Clipboard contents come in two kinds here: formats set outright, which the base class stores,
 * and pending images, kept as a type plus a shared source and drawn when first read. Queries for
 * formats and data look at the pending list first or merge it with the base class's answer, so a
 * reader sees one set. Reading is const, so the drawn bytes and the count sit in mutable fields.
 */
#include "PasteboardMimeData.h"

#include <TavloUI/Rendering/LazyImageData.h>

PasteboardMimeData::PasteboardMimeData() = default;
PasteboardMimeData::~PasteboardMimeData() = default;

void PasteboardMimeData::addLazyImage(const QString &type, std::shared_ptr<const LazyImageData> images)
{
    for (Pending &pending : m_pending)
        if (pending.type == type) {
            // Replacing the whole entry also drops bytes already drawn, so the next read draws
            // from the new source.
            pending = Pending {type, std::move(images), {}, false};
            return;
        }
    m_pending.push_back(Pending {type, std::move(images), {}, false});
}

PasteboardMimeData *PasteboardMimeData::keepingContentsOf(const QMimeData &other)
{
    auto *copy = new PasteboardMimeData;
    const auto *own = qobject_cast<const PasteboardMimeData *>(&other);
    if (own)
        copy->m_pending = own->m_pending;
    // The formats set outright (own ones only: the pending ones came over above).
    const QStringList formats = own ? own->QMimeData::formats() : other.formats();
    for (const QString &format : formats) {
        // Pending types count here too, so copying never draws an image or hides a pending one
        // behind fixed bytes.
        if (copy->hasFormat(format))
            continue;
        // An image Qt holds decoded is offered again the same way.
        if (format == u"application/x-qt-image")
            copy->setImageData(other.imageData());
        else
            copy->setData(format, other.data(format));
    }
    return copy;
}

bool PasteboardMimeData::hasFormat(const QString &mimeType) const
{
    for (const Pending &pending : m_pending)
        if (pending.type == mimeType)
            return true;
    return QMimeData::hasFormat(mimeType);
}

QStringList PasteboardMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    for (const Pending &pending : m_pending)
        if (!list.contains(pending.type))
            list.push_back(pending.type);
    return list;
}

QVariant PasteboardMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    for (const Pending &pending : m_pending) {
        if (pending.type != mimeType)
            continue;
        if (!pending.rendered) {
            // A source that yields nothing leaves empty bytes, which are kept and counted like a
            // drawn image, so it is not asked again.
            pending.data = pending.images->dataForType(mimeType).value_or(QByteArray());
            pending.rendered = true;
            ++m_rendered;
        }
        return pending.data;
    }
    return QMimeData::retrieveData(mimeType, type);
}
