// The poppler side of PDFPages, loaded when a PDF page is first wanted.
#include "PDFPagesModule.h"

#include <QtCore/QBuffer>

#include <poppler/qt6/poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {

// A non-empty `path` wins over `data`. A null image answers for a document that cannot be read, is
// locked or has no pages, and for a scale the caller declines.
QImage firstPage(const QString &path, const QByteArray &data, const std::function<double(const QSizeF &)> &pixelsPerPoint)
{
    std::unique_ptr<Poppler::Document> document(path.isEmpty() ? Poppler::Document::loadFromData(data)
                                                               : Poppler::Document::load(path));
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    std::unique_ptr<Poppler::Page> page(document->page(0));
    if (!page)
        return {};
    // The caller picks the scale only once the page size in points is known. Written as !(scale >
    // 0), the test turns away NaN as well as zero and negative numbers.
    const double scale = pixelsPerPoint(page->pageSizeF());
    if (!(scale > 0))
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // At 72 dpi one point is one pixel, so a scale of 2 renders at 144 dpi and a page of 612 by
    // 792 points becomes 1224 by 1584 pixels.
    return page->renderToImage(72 * scale, 72 * scale);
}

// `out` is written only on success and `reason` only on failure.
bool postScript(const QByteArray &pdf, QByteArray *out, QString *reason)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked() || document->numPages() < 1) {
        *reason = QStringLiteral("The PDF drawing could not be read.");
        return false;
    }
    std::unique_ptr<Poppler::Page> page = document->page(0);
    const QSizeF size = page ? page->pageSizeF() : QSizeF();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    std::unique_ptr<Poppler::PSConverter> converter = document->psConverter();
    converter->setOutputDevice(&buffer);
    // The converter counts pages from 1, whereas page() above counts from 0: both mean the first
    // page.
    converter->setPageList({1});
    // Rounded up, so that a width of 595.3 points gives 596 and the fraction at the edge is kept.
    converter->setPaperWidth(int(std::ceil(size.width())));
    converter->setPaperHeight(int(std::ceil(size.height())));
    converter->setPSOptions(Poppler::PSConverter::PrintToEPS | Poppler::PSConverter::HideAnnotations);
    if (!converter->convert() || data.isEmpty()) {
        *reason = QStringLiteral("The PostScript converter failed.");
        return false;
    }
    *out = data;
    return true;
}

constexpr PDFPagesModule::Functions Table {PDFPagesModule::Version, &firstPage, &postScript};

} // namespace

// C linkage keeps the name unmangled, so the loader can find it by EntryName.
extern "C" Q_DECL_EXPORT const void *vt_pdf_pages_functions()
{
    return &Table;
}
