#include "DocumentPictures.h"

#include <TavloUI/Rendering/CanvasThumbnail.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Document/VTQLDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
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

void setNotReadable(Error *error, const QString &path, const Error &readError)
{
    Error wrapped = pictureError(NotADocument, tr("The file \"%1\" is not a readable document.")
                                                   .arg(QFileInfo(path).fileName()),
                                 readError.localizedDescription());
    wrapped.setUnderlyingError(readError);
    setError(error, std::move(wrapped));
}

std::unique_ptr<VTQLDocument> openDocument(const QString &path, Error *error)
{
    Error readError;
    std::unique_ptr<VTQLDocument> document = VTQLDocument::initWithURL(path, &readError);
    if (!document)
        setNotReadable(error, path, readError);
    return document;
}

/// The whole document behind `light`, or none with `error` set.
GraphDocument *builtDocument(VTQLDocument &light, Error *error)
{
    Error readError;
    GraphDocument *document = light.document(&readError);
    if (!document)
        setNotReadable(error, light.path(), readError);
    return document;
}

/// The stored thumbnail, when it decodes within the size caps and needs no enlarging;
/// `exact` tells whether it already has the size asked (its longer edge is `size`).
std::optional<QImage> usableStoredThumbnail(const QByteArray &png, int size, bool *exact = nullptr)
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
    if (exact)
        *exact = std::max(image.width(), image.height()) == size;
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
    if (!hasDrawableSize(canvas.canvasSize())) {
        setError(error, pictureError(RenderingFailed, tr("The first canvas has no area to draw.")));
        return std::nullopt;
    }
    QImage image = CanvasThumbnail::canvasThumbnail(canvas, size);
    if (image.isNull()) {
        setError(error, pictureError(RenderingFailed, tr("The first canvas could not be drawn.")));
        return std::nullopt;
    }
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

namespace {

/// The thumbnail and, when the stored one has the size asked, its PNG as stored.
std::optional<QImage> thumbnailOfDocument(const QString &path, int size, QByteArray *storedPNG, Error *error)
{
    if (size < 1 || size > maximumThumbnailSize) {
        setError(error, pictureError(SizeOutOfRange, tr("The thumbnail size %1 is not between 1 and %2.")
                                                         .arg(size)
                                                         .arg(maximumThumbnailSize)));
        return std::nullopt;
    }
    // A stored thumbnail spares building the model at all.
    std::unique_ptr<VTQLDocument> light = openDocument(path, error);
    if (!light)
        return std::nullopt;
    bool exact = false;
    if (std::optional<QImage> stored = usableStoredThumbnail(light->thumbnailPNG(), size, &exact)) {
        if (exact && storedPNG)
            *storedPNG = light->thumbnailPNG();
        return stored;
    }
    GraphDocument *document = builtDocument(*light, error);
    if (!document)
        return std::nullopt;
    const std::vector<VTModelPtr> &canvases = document->portfolio()->models();
    if (canvases.empty()) {
        setError(error, pictureError(NoCanvas, tr("The document has no canvas.")));
        return std::nullopt;
    }
    return renderedThumbnail(*canvases.front(), size, error);
}

} // namespace

std::optional<QImage> thumbnailOfDocument(const QString &path, int size, Error *error)
{
    return thumbnailOfDocument(path, size, nullptr, error);
}

std::optional<QByteArray> storedThumbnailPNGOfDocument(const QString &path, int size)
{
    if (size < 1 || size > maximumThumbnailSize)
        return std::nullopt;
    const QByteArray png = VTQLDocument::storedThumbnailAtURL(path);
    bool exact = false;
    const std::optional<QImage> image = usableStoredThumbnail(png, size, &exact);
    if (!image)
        return std::nullopt;
    if (exact)
        return png;
    return CanvasThumbnail::encodedThumbnail(*image);
}

std::optional<QByteArray> thumbnailPNGOfDocument(const QString &path, int size, Error *error)
{
    QByteArray stored;
    const std::optional<QImage> thumbnail = thumbnailOfDocument(path, size, &stored, error);
    if (!thumbnail)
        return std::nullopt;
    if (!stored.isEmpty())
        return stored; // it decoded, at the size asked: nothing to redo
    std::optional<QByteArray> png = CanvasThumbnail::encodedThumbnail(*thumbnail);
    if (!png)
        setError(error, pictureError(RenderingFailed, tr("The PNG could not be encoded.")));
    return png;
}

std::optional<QByteArray> previewPDFOfDocument(const QString &path, Error *error)
{
    std::unique_ptr<VTQLDocument> light = openDocument(path, error);
    if (!light)
        return std::nullopt;
    GraphDocument *document = builtDocument(*light, error);
    if (!document)
        return std::nullopt;
    std::vector<QByteArray> pages;
    Error lastProblem;
    for (const VTModelPtr &canvas : document->portfolio()->models()) {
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
