/*
 * Turns a list of canvases into page specifiers and lets ExportPDF render them as one PDF. The
 * caller's flags go into a copy of the document's export settings, and what render() answers,
 * bytes or nothing, is returned unchanged.
 */
#include "DocumentPDF.h"

#include "VTAbstractDocument.h"

#include "Export/ExportPDF.h"

#include <TavloShapes/Model/VTModel.h>

namespace DocumentPDF {

std::optional<QByteArray> pdfRepresentationOfDocument(VTAbstractDocument &document,
                                                      const std::vector<VTModelPtr> &canvases,
                                                      bool ignorePrintableSetting, bool includeBackground,
                                                      bool downscaleImages, bool oldGradients, float scale,
                                                      bool includeNotes, Error *error)
{
    Q_UNUSED(downscaleImages);
    Q_UNUSED(oldGradients);
    // The options go to this PDF only; the document's export settings stay as they are.
    VTExportSettings settings = document.exportSettings();
    settings.drawTIFFBackground = includeBackground;
    settings.borderSpace = false;
    settings.exportNonPrintingLayers = ignorePrintableSetting;
    settings.exportNotes = includeNotes;
    std::vector<ExportImageSpecifier> pages;
    for (const VTModelPtr &canvas : canvases) {
        ExportImageSpecifier page;
        // A null canvas still adds a specifier with only its scale set, so the pages keep the
        // count and order of `canvases`.
        if (canvas) {
            page.filename = canvas->sheetTitle();
            page.model = canvas;
            page.graphics = VTAbstractDocument::shownGraphics(*canvas);
            // The page is clipped to the canvas's finite rectangle, not to the bounds of its
            // graphics, so empty margins stay in the PDF.
            page.clippingBounds = canvas->finiteCanvasRect();
        }
        page.scale = scale;
        pages.push_back(std::move(page));
    }
    return ExportPDF(document, settings, pages).render(error);
}

} // namespace DocumentPDF
