/*
 * Passes page drawing and PostScript conversion on to a module loaded on first use, and works out
 * drawing scales itself. Both calls fetch the table through module() and have an answer ready for
 * when there is none: a null image, or nothing with a reason.
 */
#include "PDFPages.h"

#include "RuntimeModule.h"

#include <TavloUI/PDFPages/PDFPagesModule.h>

#include <Vanta/VFRuntimeModule.h>

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPDFPages, "vanta.pdfpages", QtWarningMsg)

namespace PDFPages {

namespace {

/// The module's table, loaded once; none when it is missing or of another version.
const PDFPagesModule::Functions *module()
{
    static const auto *const loaded = static_cast<const PDFPagesModule::Functions *>(
        VFRuntimeModule::table(PDFPagesModule::FileName, PDFPagesModule::EntryName, PDFPagesModule::Version, lcPDFPages(),
                             "PDF pages cannot be read"));
    return loaded;
}

} // namespace

QImage firstPage(const Source &source, const std::function<double(const QSizeF &points)> &pixelsPerPoint)
{
    const PDFPagesModule::Functions *functions = module();
    return functions ? functions->firstPage(source.path, source.data, pixelsPerPoint) : QImage();
}

double scaleToFit(const QSizeF &points, double side, double largest)
{
    const double width = points.width();
    const double height = points.height();
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        return 0;
    // The tighter side decides: 612 by 792 points within 256 pixels gives 256 / 792 = 0.323,
    // unless `largest` is smaller.
    return std::min({side / width, side / height, largest});
}

std::optional<QByteArray> postScript(const QByteArray &pdf, QString *reason)
{
    const PDFPagesModule::Functions *functions = module();
    if (!functions) {
        *reason = RuntimeModule::pdfSupportMissing(PDFPagesModule::FileName);
        return std::nullopt;
    }
    QByteArray converted;
    // When the module fails it has been given `reason` to fill, and whatever is in `converted` is
    // dropped.
    if (!functions->postScript(pdf, &converted, reason))
        return std::nullopt;
    return converted;
}

} // namespace PDFPages
