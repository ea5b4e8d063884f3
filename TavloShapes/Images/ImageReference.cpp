#include "ImageReference.h"

#include <TavloShapes/Shapes/ShapeErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImageReference", text);
}

Error imageError(int code, const QString &reason)
{
    return Error(QString::fromLatin1(ShapeErrors::Domain), code, tr("The image cannot be used."), reason);
}

bool sizeAcceptable(const QSize &size)
{
    return size.isValid() && qint64(size.width()) * size.height() <= ImageReference::MaximumPixelCount;
}

/// Decodes with the pixel limit checked before any pixel memory is allocated.
QImage decode(QIODevice *device, const QByteArray &format)
{
    QImageReader reader(device, format);
    reader.setDecideFormatFromContent(true);
    if (!sizeAcceptable(reader.size()))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

std::shared_ptr<ImageReference> ImageReference::imageWithData(const QByteArray &data, const QString &extension, Error *error)
{
    if (data.size() > MaximumDataSize) {
        setError(error, imageError(ShapeErrors::ImageTooLarge, tr("The image data is larger than %1 bytes.").arg(MaximumDataSize)));
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        setError(error, imageError(ShapeErrors::ImageUnreadable, reader.errorString()));
        return nullptr;
    }
    const QSize size = reader.size();
    if (size.isValid() && !sizeAcceptable(size)) {
        setError(error, imageError(ShapeErrors::ImageTooLarge,
                                   tr("The image has %1 by %2 pixels.").arg(size.width()).arg(size.height())));
        return nullptr;
    }
    auto reference = std::shared_ptr<ImageReference>(new ImageReference);
    reference->m_data = data;
    reference->m_extension = extension;
    reference->m_pixelSize = size;
    reference->m_hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    return reference;
}

std::shared_ptr<ImageReference> ImageReference::linkedImage(const QString &relativePath, const QString &absolutePath)
{
    auto reference = std::shared_ptr<ImageReference>(new ImageReference);
    reference->m_isAlias = true;
    reference->m_relativePath = relativePath;
    reference->m_absolutePath = absolutePath;
    reference->m_extension = QFileInfo(absolutePath.isEmpty() ? relativePath : absolutePath).suffix();
    reference->m_hash = QCryptographicHash::hash((absolutePath + u'\n' + relativePath).toUtf8(), QCryptographicHash::Sha256);
    QImageReader reader(absolutePath);
    if (reader.canRead())
        reference->m_pixelSize = reader.size();
    return reference;
}

QSizeF ImageReference::naturalSize() const
{
    if (m_storedSize.isValid() && !m_storedSize.isEmpty())
        return m_storedSize;
    // One point per pixel: decoders report a screen resolution for images that declare none,
    // so the declared resolution cannot be told from a guess.
    if (m_pixelSize.isValid())
        return QSizeF(m_pixelSize);
    return QSizeF(image().size());
}

QStringList ImageReference::linkedFileCandidates() const
{
    QStringList candidates;
    if (!m_absolutePath.isEmpty())
        candidates << m_absolutePath;
    if (!m_relativePath.isEmpty() && !m_baseDirectory.isEmpty())
        candidates << QDir(m_baseDirectory).filePath(m_relativePath);
    return candidates;
}

const QImage &ImageReference::image() const
{
    // Renderings on other threads share the reference with the document: the first of them
    // decodes, the others wait for it.
    std::call_once(m_decodeOnce, [this] {
        if (!m_isAlias) {
            QBuffer buffer;
            buffer.setData(m_data);
            buffer.open(QIODevice::ReadOnly);
            m_image = decode(&buffer, {});
            return;
        }
        for (const QString &path : linkedFileCandidates()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumDataSize)
                continue;
            m_image = decode(&file, {});
            if (!m_image.isNull())
                break;
        }
    });
    return m_image;
}

QImage ImageReference::reducedImage(const QSizeF &pixels) const
{
    const QImage &full = image();
    QSize size = full.size();
    while (size.width() / 2 >= pixels.width() && size.height() / 2 >= pixels.height() && size.width() > 1 &&
           size.height() > 1)
        size = QSize(size.width() / 2, size.height() / 2);
    if (size == full.size())
        return full;
    std::lock_guard lock(m_reducedMutex);
    if (m_reduced.size() != size)
        m_reduced = full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_reduced;
}

std::shared_ptr<ImageReference> ImageReference::embeddedCopy() const
{
    if (!m_isAlias)
        return nullptr;
    for (const QString &path : linkedFileCandidates()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumDataSize)
            continue;
        Error error;
        if (std::shared_ptr<ImageReference> embedded = imageWithData(file.readAll(), QFileInfo(path).suffix(), &error)) {
            embedded->m_storedSize = m_storedSize;
            return embedded;
        }
    }
    return nullptr;
}

bool ImageReference::isEqual(const ImageReference &other) const
{
    if (m_isAlias != other.m_isAlias || m_extension != other.m_extension || m_hash != other.m_hash)
        return false;
    return m_isAlias ? (m_absolutePath == other.m_absolutePath && m_relativePath == other.m_relativePath)
                     : m_data == other.m_data;
}
