#pragma once
// Post-processing of PDF drawn from canvases, one page per canvas: page boxes, link
// annotations for the actions of graphics (web and file links, jumps to canvases and
// graphics), note annotations and the document information (author, dates, creator, title,
// and the subject, copyright, version and description kept in the document's user data).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class DocumentJump;
class VTModel;

/// What the fix-up knows of the canvas drawn on one page.
struct PDFFixupPage
{
    /// The canvas, compared by identity for jumps; never dereferenced.
    const VTModel *model = nullptr;
    /// The graphics that may get annotations, front-most first (groups are opened up).
    GraphicList graphics;
    /// The canvas size the page was drawn at (before the scale).
    QSizeF renderingSize;
    /// The canvas's whole area (its origin and finite size).
    QRectF canvasRect;
    /// The exact page size the drawing was made for, when the writer had to round the page up.
    std::optional<QSizeF> drawnPageSize;
};

/// The document information written into the PDF.
class GraphDocument;

struct TAVLOUI_EXPORT PDFDocumentInfo
{
    QString creator;
    QString lastModifier;
    QDateTime creationDate;
    QDateTime modificationDate;
    /// Set only for saved documents.
    QString title;
    /// "Name Version" of the application.
    QString producingApplication;
    /// What the document data palette keeps; empty ones are left out of the PDF.
    QString subject;
    QString copyright;
    QString version;
    QString description;

    /// The information of `document` (creator, modifier, dates, the title of a saved one, the
    /// descriptive values of its user data) and the running application; only the
    /// application's without a document.
    static PDFDocumentInfo forDocument(const GraphDocument *document);
};

class TAVLOUI_EXPORT VTPDFFixup
{
public:
    VTPDFFixup(const QByteArray &pdf, std::vector<PDFFixupPage> pages);
    ~VTPDFFixup();
    VTPDFFixup(const VTPDFFixup &) = delete;
    VTPDFFixup &operator=(const VTPDFFixup &) = delete;

    /// The first call makes the set; later calls add to it.
    void restrictToGraphics(const GraphicList &graphics);
    /// The canvas area shown on every page; a negative width means each page's canvas area.
    void setExportRegion(const QRectF &region) { m_exportRegion = region; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    /// Whether notes become note annotations: the caller's export choice.
    void setExportNotes(bool exportNotes) { m_exportNotes = exportNotes; }
    void setDocumentInfo(const std::optional<PDFDocumentInfo> &info) { m_info = info; }

    /// Runs every step; false (with the error) when the PDF cannot be read or changed.
    bool fixup(Error *error = nullptr);
    /// The changed PDF, or none before a successful fixup.
    std::optional<QByteArray> fixedPDF() const { return m_fixed; }

    // Steps, public for the tests ------------------------------------------------------------
    QRectF exportBoundsForPageIndex(size_t index) const;
    /// Page coordinates (PDF, y up) of a canvas rectangle on a page showing `area`.
    QRectF pageRectForCanvasRect(const QRectF &rect, const QRectF &area) const;
    /// The page index a jump from `fromPage` leads to, or none.
    std::optional<size_t> targetPageForJump(const DocumentJump &jump, std::optional<size_t> fromPage) const;
    /// The point on the target page a jump shows, in page coordinates.
    std::optional<QPointF> destinationPointForJump(const DocumentJump &jump, size_t targetPage, const QRectF &mediaBox) const;
    static QTransform pageTransform(const QRectF &mediaBox, const QRectF &canvasRect, const std::optional<QTransform> &scale);
    /// "D:YYYYMMDDHHmmSS+HH'mm'".
    static QString pdfDateString(const QDateTime &date);
    /// Creator and modifier combined as the document's author, or none.
    static std::optional<QString> authorFor(const QString &creator, const QString &modifier);

private:
    std::vector<PDFFixupPage> m_pages;
    std::optional<std::unordered_set<const Graphic *>> m_only;
    std::vector<GraphicPtr> m_restrictionKeepAlive;
    QRectF m_exportRegion {-1, -1, -1, -1};
    double m_scale = 1.0;
    bool m_exportNotes = false;
    std::optional<PDFDocumentInfo> m_info;
    QByteArray m_source;
    std::optional<QByteArray> m_fixed;
};
