#include "ImageFiles.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/ShapeErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

Error fileError(int code, const QString &path, const QString &reason)
{
    return Error(QString::fromLatin1(ShapeErrors::Domain), code,
                 tr("The image \u201c%1\u201d cannot be used.").arg(QFileInfo(path).fileName()), reason);
}

/// The image decoded whole: a header that reads but pixels that do not (a cut-off file) fail here.
bool decodes(const ImageReference &image, const QString &path, Error *error)
{
    if (!image.image().isNull())
        return true;
    return setError(error, fileError(ShapeErrors::ImageUnreadable, path, tr("The picture in the file could not be read.")));
}

} // namespace

namespace ImageFiles {

ImageReferencePtr addImageFile(VTPortfolio &portfolio, const QString &path, bool link, Error *error)
{
    const QFileInfo info(path);
    QFile file(info.absoluteFilePath());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, fileError(ShapeErrors::ImageUnreadable, path, tr("The file cannot be opened.")));
        return nullptr;
    }
    if (file.size() > ImageReference::MaximumDataSize) {
        setError(error, fileError(ShapeErrors::ImageTooLarge, path,
                                  tr("The file is larger than %1 bytes.").arg(ImageReference::MaximumDataSize)));
        return nullptr;
    }
    Error refusal;
    const ImageReferencePtr embedded = ImageReference::imageWithData(file.readAll(), info.suffix().toLower(), &refusal);
    if (!embedded) {
        setError(error, fileError(refusal.code(), path, refusal.localizedFailureReason()));
        return nullptr;
    }
    if (!decodes(*embedded, path, error))
        return nullptr;
    if (!link)
        return portfolio.addImageFromReference(embedded);

    const ImageReferencePtr linked = linkTo(portfolio, path);
    if (!decodes(*linked, path, error))
        return nullptr;
    return portfolio.addImageFromReference(linked);
}

ImageReferencePtr linkTo(const VTPortfolio &portfolio, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString relative = absolute;
    if (GraphDocument *document = portfolio.document(); document && !document->fileURL().isEmpty())
        relative = QFileInfo(document->fileURL()).absoluteDir().relativeFilePath(absolute);
    return ImageReference::linkedImage(relative, absolute);
}

} // namespace ImageFiles
