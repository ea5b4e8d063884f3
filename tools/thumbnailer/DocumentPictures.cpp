#include "DocumentPictures.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/TavloPlistReader.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace DocumentPictures {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentPictures", text);
}

Error pictureError(Code code, const QString &description, const QString &reason = {})
{
    return Error(QString::fromLatin1(ErrorDomain), int(code), description, reason);
}

/// A document read for pictures, with the thumbnail it stores (when it has one).
struct ReadDocument
{
    std::unique_ptr<GraphDocument> document;
    QByteArray storedThumbnail;
};

QByteArray storedPackageThumbnail(const QString &packagePath)
{
    const QString path =
        QDir(packagePath).filePath(PlistKeys::PackageQuickLookFolder + QStringLiteral("/Thumbnail.png"));
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return {};
    return TavloPlistReader::readFile(path, maximumStoredImageBytes, nullptr).value_or(QByteArray());
}

std::optional<ReadDocument> readDocument(const QString &path, Error *error)
{
    ReadDocument result;
    result.document = std::make_unique<GraphDocument>();
    Error readError;
    bool read = false;
    if (QFileInfo(path).isDir()) {
        result.storedThumbnail = storedPackageThumbnail(path);
        read = result.document->readFromURL(path, QString(), &readError);
    } else {
        bool package = false;
        VFCompression compression = VFCompression::None;
        const std::optional<PlistDictionary> plist =
            readTavloPlistFromPath(QString(), path, &package, &compression, &readError);
        if (plist) {
            result.storedThumbnail = plist->value(PlistKeys::QuickLookThumbnail).toData();
            read = result.document->readFromPropertyList(*plist, compression, &readError);
        }
    }
    if (!read) {
        Error wrapped = pictureError(NotADocument, tr("The file \"%1\" is not a readable document.")
                                                       .arg(QFileInfo(path).fileName()),
                                     readError.localizedDescription());
        wrapped.setUnderlyingError(readError);
        setError(error, std::move(wrapped));
        return std::nullopt;
    }
    return result;
}

/// The stored thumbnail, when it decodes within the size caps and needs no enlarging.
std::optional<QImage> usableStoredThumbnail(const QByteArray &png, int size)
{
    if (png.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() > maximumStoredImageEdge || stored.height() > maximumStoredImageEdge)
        return std::nullopt;
    if (stored.width() < size && stored.height() < size)
        return std::nullopt; // rendering is sharper than enlarging
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool hasDrawableSize(const QSizeF &size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

/// A renderer for the whole of `canvas` with its background, as exported.
std::unique_ptr<VTGraphic2Image> canvasRenderer(VTModel &canvas)
{
    auto renderer = std::make_unique<VTGraphic2Image>(canvas.graphics(), &canvas, true);
    renderer->setBounds(QRectF(QPointF(), canvas.canvasSize()));
    renderer->setBackgroundGraphic(canvas.canvasBackgroundGraphic());
    return renderer;
}

std::optional<QImage> renderedThumbnail(VTModel &canvas, int size, Error *error)
{
    const QSizeF canvasSize = canvas.canvasSize();
    if (!hasDrawableSize(canvasSize)) {
        setError(error, pictureError(RenderingFailed, tr("The first canvas has no area to draw.")));
        return std::nullopt;
    }
    std::unique_ptr<VTGraphic2Image> renderer = canvasRenderer(canvas);
    renderer->setScale(std::min(size / canvasSize.width(), size / canvasSize.height()));
    QImage image = renderer->newImage();
    if (image.isNull()) {
        setError(error, pictureError(RenderingFailed, tr("The first canvas could not be drawn.")));
        return std::nullopt;
    }
    if (image.width() > size || image.height() > size) // rounding never makes it larger, but be sure
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

/// The pages of `pages` (one-page PDFs) as one PDF, in order.
std::optional<QByteArray> mergedPDF(const std::vector<QByteArray> &pages, Error *error)
{
    try {
        QPDF merged;
        merged.emptyPDF();
        QPDFPageDocumentHelper mergedPages(merged);
        std::vector<std::unique_ptr<QPDF>> sources; // pages copy from them until the write
        for (const QByteArray &page : pages) {
            auto source = std::make_unique<QPDF>();
            source->processMemoryFile("canvas", page.constData(), size_t(page.size()));
            for (QPDFPageObjectHelper &sourcePage : QPDFPageDocumentHelper(*source).getAllPages())
                mergedPages.addPage(sourcePage, false);
            sources.push_back(std::move(source));
        }
        QPDFWriter writer(merged);
        writer.setOutputMemory();
        writer.setStaticID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &exception) {
        setError(error, pictureError(RenderingFailed, tr("The preview pages could not be put together."),
                                     QString::fromLocal8Bit(exception.what())));
        return std::nullopt;
    }
}

} // namespace

std::optional<QImage> thumbnailOfDocument(const QString &path, int size, Error *error)
{
    if (size < 1 || size > maximumThumbnailSize) {
        setError(error, pictureError(SizeOutOfRange, tr("The thumbnail size %1 is not between 1 and %2.")
                                                         .arg(size)
                                                         .arg(maximumThumbnailSize)));
        return std::nullopt;
    }
    std::optional<ReadDocument> read = readDocument(path, error);
    if (!read)
        return std::nullopt;
    if (std::optional<QImage> stored = usableStoredThumbnail(read->storedThumbnail, size))
        return stored;
    const std::vector<VTModelPtr> &canvases = read->document->portfolio()->models();
    if (canvases.empty()) {
        setError(error, pictureError(NoCanvas, tr("The document has no canvas.")));
        return std::nullopt;
    }
    return renderedThumbnail(*canvases.front(), size, error);
}

std::optional<QByteArray> previewPDFOfDocument(const QString &path, Error *error)
{
    std::optional<ReadDocument> read = readDocument(path, error);
    if (!read)
        return std::nullopt;
    std::vector<QByteArray> pages;
    Error lastProblem;
    for (const VTModelPtr &canvas : read->document->portfolio()->models()) {
        if (!hasDrawableSize(canvas->canvasSize()))
            continue; // a canvas with no area gives no page
        if (std::optional<QByteArray> page = canvasRenderer(*canvas)->pdfRepresentation(&lastProblem))
            pages.push_back(std::move(*page));
    }
    if (pages.empty()) {
        Error none = pictureError(NoCanvas, tr("The document has no canvas to show."));
        if (!lastProblem.isNull())
            none.setUnderlyingError(lastProblem);
        setError(error, std::move(none));
        return std::nullopt;
    }
    return mergedPDF(pages, error);
}

} // namespace DocumentPictures
