#pragma once
// An image as the document stores it, shared by every graphic that shows it (through the
// portfolio's image list). The original bytes and their file extension are kept exactly as
// they came, so saving never re-encodes an image; the decoded QImage is made on first use.
// A linked image keeps the file's path (relative to the document and absolute) instead.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <memory>
#include <mutex>

class Error;

class TAVLOSHAPES_EXPORT ImageReference
{
public:
    /// Image data larger than this, or images with more pixels, are refused.
    static constexpr qsizetype MaximumDataSize = 256 * 1024 * 1024;
    static constexpr qint64 MaximumPixelCount = qint64(16384) * 16384;

    /// An embedded image; null with `error` set when no image reader understands the data or
    /// the image is too large. `extension` is the file extension without the dot.
    static std::shared_ptr<ImageReference> imageWithData(const QByteArray &data, const QString &extension, Error *error);
    /// A linked image: the file is read when the image is first needed (absolute path first,
    /// then the relative path resolved against `baseDirectory`).
    static std::shared_ptr<ImageReference> linkedImage(const QString &relativePath, const QString &absolutePath);

    const QByteArray &originalData() const { return m_data; }
    const QString &originalExtension() const { return m_extension; }
    /// Pixel size of the image as its data declares it (without decoding it).
    QSize originalSize() const { return m_pixelSize; }
    /// The size in points the image shows at natural size: one point per pixel, or the size
    /// set with setStoredSize().
    QSizeF naturalSize() const;
    void setStoredSize(const QSizeF &size) { m_storedSize = size; }

    bool isAlias() const { return m_isAlias; }
    const QString &relativePath() const { return m_relativePath; }
    const QString &absolutePath() const { return m_absolutePath; }
    void setBaseDirectory(const QString &directory) { m_baseDirectory = directory; }

    /// The decoded image, made on first call (on any thread); a null image when the data or
    /// file cannot be read.
    const QImage &image() const;
    /// The image halved as often as it stays at least `pixels` in both directions: the image
    /// itself when it is no larger. The last reduction is kept (shared by all threads).
    QImage reducedImage(const QSizeF &pixels) const;
    /// An embedded image of a linked image's file as it is now; null when the file cannot be
    /// read as an image (or the image is not linked).
    std::shared_ptr<ImageReference> embeddedCopy() const;
    /// A hash of the data (embedded) or the absolute path (linked); equal images share it.
    const QByteArray &contentHash() const { return m_hash; }
    /// Same kind, same bytes (or same paths) and same extension.
    bool isEqual(const ImageReference &other) const;

private:
    ImageReference() = default;
    QStringList linkedFileCandidates() const;

    QByteArray m_data;
    QString m_extension;
    QSize m_pixelSize;
    QSizeF m_storedSize;
    bool m_isAlias = false;
    QString m_relativePath;
    QString m_absolutePath;
    QString m_baseDirectory;
    QByteArray m_hash;
    mutable QImage m_image;
    mutable std::once_flag m_decodeOnce;
    mutable std::mutex m_reducedMutex;
    mutable QImage m_reduced;
};

using ImageReferencePtr = std::shared_ptr<ImageReference>;
