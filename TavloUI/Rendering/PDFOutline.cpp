/*
 * Adds page bookmarks to a PDF held in memory and turns each way this can fail, a missing module
 * or an exception, into an Error.
 */
#include "PDFOutline.h"

#include "BitmapEncoder.h"
#include "PDFEditing.h"

#include <exception>

namespace PDFOutline {

namespace {

Error outlineError(const QString &reason)
{
    return Error(BitmapEncoder::ErrorDomain, BitmapEncoder::EncodingFailed, QObject::tr("The PDF outline could not be written."),
                 reason);
}

} // namespace

std::optional<QByteArray> withPageOutline(const QByteArray &pdf, const QStringList &titles, Error *error)
{
    try {
        QString missing;
        const std::unique_ptr<PDFEditingModule::Editor> document = PDFEditing::open(pdf, "export", false, &missing);
        if (!document) {
            setError(error, outlineError(missing));
            return std::nullopt;
        }
        // No pages or no titles leave nothing to add, so the same bytes come back without being
        // rewritten.
        if (std::min(document->pageCount(), size_t(titles.size())) == 0)
            return pdf;
        document->addPageOutline(titles);
        // Reading, adding and writing share one try block, so a PDF that fails halfway gives no
        // partial result.
        return document->write();
    } catch (const std::exception &exception) {
        setError(error, outlineError(QString::fromUtf8(exception.what())));
        return std::nullopt;
    }
}

} // namespace PDFOutline
