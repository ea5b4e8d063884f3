#pragma once
// One PDF of several export outputs: a page per output in one writing pass, the links and
// notes of each page's graphics, the document information and an outline item per page
// named after its canvas.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloUI/Rendering/RenderPreferences.h>
#include <TavloUI/Rendering/VTPDFFixup.h>

#include <QtCore/QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class VTAbstractDocument;
class VTGraphic2Image;

class VANTATAVLOAPP_EXPORT ExportPDF
{
public:
    /// Takes copies of each page's graphics (call it on the main thread).
    ExportPDF(VTAbstractDocument &document, const VTExportSettings &settings,
              const std::vector<ExportImageSpecifier> &pages);
    ~ExportPDF();
    ExportPDF(const ExportPDF &) = delete;
    ExportPDF &operator=(const ExportPDF &) = delete;

    /// The PDF (on any thread); none with the error when a page cannot be drawn, there is no
    /// page, or the writer fails. `cancelled` is asked between pages.
    std::optional<QByteArray> render(Error *error, const std::function<bool()> &cancelled = {}) const;

    /// The area each page shows (the settings' export region, else its clipping bounds; grown by
    /// the margin), in canvas points.
    static QRectF pageArea(const ExportImageSpecifier &page, const VTExportSettings &settings);

private:
    struct Page
    {
        std::unique_ptr<VTGraphic2Image> renderer;
        QString title;
        const VTModel *canvas = nullptr;
        QRectF area;
        double scale = 1.0;
    };
    std::vector<Page> m_pages;
    VTExportSettings m_settings;
    PDFDocumentInfo m_info;
    std::optional<QString> m_problem;
};
