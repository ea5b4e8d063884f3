#include "DocumentPDF.h"

#include "VTAbstractDocument.h"

#include <TavloUI/Rendering/RenderingView.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/Rendering/VTPDFFixup.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cmath>
#include <memory>

namespace {

constexpr double LargestPageSide = 14400.0 * 200;

bool fail(Error *error, const QString &reason)
{
    qWarning("The PDF of the document could not be made: %s", qPrintable(reason));
    return setError(error, Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed,
                                 QCoreApplication::translate("DocumentPDF", "The PDF could not be made."), reason));
}

QPageLayout exactPage(const QSizeF &size)
{
    const QSizeF rounded(std::ceil(size.width()), std::ceil(size.height()));
    return QPageLayout(QPageSize(rounded, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

namespace DocumentPDF {

std::optional<QByteArray> pdfRepresentationOfDocument(VTAbstractDocument &document,
                                                      const std::vector<VTModelPtr> &canvases,
                                                      bool ignorePrintableSetting, bool includeBackground,
                                                      bool downscaleImages, bool oldGradients, float scale,
                                                      bool includeNotes, Error *error)
{
    if (canvases.empty()) {
        fail(error, QStringLiteral("The document has no canvas."));
        return std::nullopt;
    }
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        fail(error, QStringLiteral("The scale %1 is out of range.").arg(double(scale)));
        return std::nullopt;
    }

    // Every page's renderer first: the copies of the graphics are taken here, on this thread.
    std::vector<std::unique_ptr<VTGraphic2Image>> renderers;
    for (const VTModelPtr &canvas : canvases) {
        if (!canvas) {
            fail(error, QStringLiteral("A canvas is missing."));
            return std::nullopt;
        }
        auto renderer = std::make_unique<VTGraphic2Image>(VTAbstractDocument::shownGraphics(*canvas), canvas.get(), true);
        renderer->setBounds(QRectF(QPointF(), canvas->canvasSize()));
        renderer->setBackgroundGraphic(canvas->canvasBackgroundGraphic());
        renderer->setDrawBackground(includeBackground);
        renderer->setIgnorePrintableSetting(ignorePrintableSetting);
        renderer->setUseDownscaledImages(downscaleImages);
        renderer->setUseOldGradients(oldGradients);
        renderer->setScale(double(scale));
        renderer->setExportSettings(document.exportSettings());
        const QSizeF page = renderer->bounds().size() * double(scale);
        if (page.width() <= 0.0 || page.height() <= 0.0 || page.width() > LargestPageSide
            || page.height() > LargestPageSide) {
            fail(error, QStringLiteral("The page of canvas \"%1\" is out of range.").arg(canvas->sheetTitle()));
            return std::nullopt;
        }
        renderers.push_back(std::move(renderer));
    }

    QByteArray pdf;
    std::vector<PDFFixupPage> pages;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("VantaTavlo"));
        writer.setPageLayout(exactPage(renderers.front()->bounds().size() * double(scale)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            fail(error, QStringLiteral("The PDF writer could not start."));
            return std::nullopt;
        }
        for (size_t index = 0; index < renderers.size(); ++index) {
            const VTGraphic2Image &renderer = *renderers[index];
            const QSizeF pageSize = renderer.bounds().size() * double(scale);
            if (index > 0) {
                writer.setPageLayout(exactPage(pageSize));
                writer.newPage();
            }
            const QSizeF written = writer.pageLayout().fullRectPoints().size();
            std::unique_ptr<RenderingView> view = renderer.pdfRenderingView();
            painter.save();
            // The page box becomes the exact size later; keep the drawing at its bottom left.
            painter.translate(0, written.height() - pageSize.height());
            view->render(painter);
            painter.restore();

            PDFFixupPage page;
            page.model = canvases[index].get();
            page.graphics = renderer.graphics();
            page.renderingSize = renderer.bounds().size();
            page.canvasRect = renderer.bounds();
            page.drawnPageSize = pageSize;
            pages.push_back(std::move(page));
        }
        painter.end();
    }

    PDFDocumentInfo info = PDFDocumentInfo::forDocument(&document);
    info.producingApplication = QStringLiteral("VantaTavlo %1").arg(QStringLiteral(VT_APP_VERSION));

    VTPDFFixup fixup(pdf, std::move(pages));
    for (const auto &renderer : renderers)
        fixup.restrictToGraphics(renderer->graphics());
    fixup.setScale(double(scale));
    fixup.setExportRegion(QRectF(0, 0, -1, -1));
    fixup.setExportNotes(includeNotes);
    fixup.setDocumentInfo(info);
    Error problem;
    if (fixup.fixup(&problem) && fixup.fixedPDF())
        return fixup.fixedPDF();
    qWarning("The links and notes of the document's PDF could not be added: %s", qPrintable(problem.toString()));
    return pdf;
}

} // namespace DocumentPDF
