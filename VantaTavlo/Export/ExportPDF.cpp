#include "ExportPDF.h"

#include "DocumentExportProducers.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloUI/Rendering/PDFOutline.h>
#include <TavloUI/Rendering/RenderingView.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cmath>

namespace {

/// Larger pages (in points) are refused rather than drawn.
constexpr double LargestPageSide = 14400.0 * 200;

QPageLayout exactPage(const QSizeF &size)
{
    const QSizeF rounded(std::ceil(size.width()), std::ceil(size.height()));
    return QPageLayout(QPageSize(rounded, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
}

bool fail(Error *error, const QString &reason)
{
    qWarning("The PDF could not be made: %s", qPrintable(reason));
    Error failure = DocumentExportProducers::errorForFailedExportWithType(ExportType::PDF);
    return setError(error, Error(failure.domain(), failure.code(), failure.localizedDescription(), reason));
}

} // namespace

QRectF ExportPDF::pageArea(const ExportImageSpecifier &page, const VTExportSettings &settings)
{
    QRectF area = settings.exportRegion.isEmpty() ? page.clippingBounds : settings.exportRegion;
    if (settings.borderSpace && !area.isNull()) {
        const double margin = settings.borderAmount;
        area.adjust(-margin, -margin, margin, margin);
    }
    return area;
}

ExportPDF::ExportPDF(VTAbstractDocument &document, const VTExportSettings &settings,
                     const std::vector<ExportImageSpecifier> &pages)
    : m_settings(settings)
{
    const RenderPreferences preferences = RenderPreferences::fromUserDefaults();
    for (const ExportImageSpecifier &specifier : pages) {
        if (!specifier.model) {
            m_problem = QStringLiteral("A page has no canvas.");
            continue;
        }
        Page page;
        page.canvas = specifier.model.get();
        page.title = specifier.model->sheetTitle();
        page.area = pageArea(specifier, settings);
        if (!std::isfinite(specifier.scale) || !(specifier.scale > 0)) {
            m_problem = QStringLiteral("The scale %1 is out of range.").arg(double(specifier.scale));
            continue;
        }
        page.scale = double(specifier.scale);
        const QSizeF size = page.area.size() * page.scale;
        if (size.width() <= 0 || size.height() <= 0 || size.width() > LargestPageSide || size.height() > LargestPageSide) {
            m_problem = QStringLiteral("The page of canvas \"%1\" is %2 × %3 points, out of the range a PDF page has.")
                            .arg(page.title)
                            .arg(size.width())
                            .arg(size.height());
            continue;
        }
        page.renderer = std::make_unique<VTGraphic2Image>(
            specifier.graphics.value_or(GraphicList()), specifier.model.get(), true);
        page.renderer->setExportSettings(settings);
        page.renderer->setPreferences(preferences);
        page.renderer->setBounds(page.area);
        page.renderer->setBackgroundGraphic(DocumentExportProducers::detachedCopy(specifier.model->canvasBackgroundGraphic()));
        page.renderer->setDrawBackground(settings.drawTIFFBackground);
        page.renderer->setIgnorePrintableSetting(settings.exportNonPrintingLayers);
        page.renderer->setUseOldGradients(true);
        page.renderer->setClippingGraphic(DocumentExportProducers::detachedCopy(specifier.clippingGraphic));
        page.renderer->setScale(page.scale);
        m_pages.push_back(std::move(page));
    }
    m_info = PDFDocumentInfo::forDocument(&document);
    m_info.title = document.fileURL().isEmpty() ? QString() : document.displayName();
    m_info.producingApplication = QStringLiteral("VantaTavlo %1").arg(QStringLiteral(VT_APP_VERSION));
}

ExportPDF::~ExportPDF() = default;

std::optional<QByteArray> ExportPDF::render(Error *error, const std::function<bool()> &cancelled) const
{
    if (m_problem) {
        fail(error, *m_problem);
        return std::nullopt;
    }
    if (m_pages.empty()) {
        fail(error, QStringLiteral("There is no page to export."));
        return std::nullopt;
    }
    QByteArray pdf;
    std::vector<PDFFixupPage> fixups;
    QStringList titles;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("VantaTavlo"));
        writer.setPageLayout(exactPage(m_pages.front().area.size() * m_pages.front().scale));
        QPainter painter;
        if (!painter.begin(&writer)) {
            fail(error, QStringLiteral("The PDF writer could not start."));
            return std::nullopt;
        }
        for (size_t index = 0; index < m_pages.size(); ++index) {
            if (cancelled && cancelled()) {
                painter.end();
                fail(error, QStringLiteral("The export was cancelled."));
                return std::nullopt;
            }
            const Page &page = m_pages[index];
            const QSizeF pageSize = page.area.size() * page.scale;
            if (index > 0) {
                writer.setPageLayout(exactPage(pageSize));
                writer.newPage();
            }
            const QSizeF written = writer.pageLayout().fullRectPoints().size();
            std::unique_ptr<RenderingView> view = page.renderer->pdfRenderingView();
            painter.save();
            // The page box becomes the exact size later; the drawing keeps to its bottom left.
            painter.translate(0, written.height() - pageSize.height());
            view->render(painter);
            painter.restore();

            PDFFixupPage fixup;
            fixup.model = page.canvas;
            fixup.graphics = page.renderer->graphics();
            fixup.renderingSize = page.area.size();
            fixup.canvasRect = page.area;
            fixup.drawnPageSize = pageSize;
            fixups.push_back(std::move(fixup));
            titles.append(page.title);
        }
        painter.end();
    }

    VTPDFFixup fixup(pdf, std::move(fixups));
    for (const Page &page : m_pages)
        fixup.restrictToGraphics(page.renderer->graphics());
    fixup.setScale(m_pages.front().scale);
    fixup.setExportRegion(QRectF(0, 0, -1, -1));
    fixup.setExportNotes(m_settings.exportNotes);
    fixup.setDocumentInfo(m_info);
    Error problem;
    QByteArray fixed = pdf;
    if (fixup.fixup(&problem) && fixup.fixedPDF())
        fixed = *fixup.fixedPDF();
    else
        qWarning("The links and notes of the PDF could not be added: %s", qPrintable(problem.toString()));
    std::optional<QByteArray> outlined = PDFOutline::withPageOutline(fixed, titles, &problem);
    if (!outlined) {
        fail(error, problem.localizedFailureReason());
        return std::nullopt;
    }
    return outlined;
}
