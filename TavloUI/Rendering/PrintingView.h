#pragma once
// The pages of a print: how many pages the canvases make, which rectangle of which canvas
// each page shows, and the drawing of a page (the whole canvas turned, scaled and shifted
// onto the paper, with the rendering view's layer rules). Works on copies of the canvases,
// so printing leaves nothing in the document, not even undo actions.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderingView.h>

#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>
#include <QtGui/QTransform>
#include <QtCore/QString>

#include <vector>

class QPagedPaintDevice;
class VTModel;

/// The paper a canvas prints on, as the document's page setup gives it: the page rectangles
/// land inside the margins at the page setup's scale.
struct TAVLOUI_EXPORT PrintSheet
{
    /// The paper as fed (portrait), in points.
    QSizeF paperSize {612, 792};
    bool landscape = false;
    /// Margins on the paper as oriented, in points.
    QMarginsF margins;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    /// Paper points per canvas point.
    double scale = 1.0;

    /// The paper as oriented.
    QSizeF orientedPaperSize() const;
    /// Where a page of `pageSize` (in paper-scaled canvas points from its top left) lands on
    /// the paper, in paper points.
    QTransform placement(const QSizeF &pageSize) const;
};

/// What printing needs of one canvas.
struct TAVLOUI_EXPORT PrintCanvas
{
    const VTModel *model = nullptr;
    RenderItems items;
    std::optional<QColor> canvasColor;
    GraphicPtr backgroundGraphic;
    std::shared_ptr<GridInfo> grid;
    QPointF rulerOrigin;
    /// The printable size of one sheet, in points.
    QSizeF pageSize {576, 733};
    int horizontalPages = 1;
    int printingPages = 1;
    /// The canvas is printed turned a quarter.
    bool rotated = false;
    double scale = 1.0;
    bool printOnOnePage = false;
    QRectF finiteCanvasRect;
    bool hasPrintableLayer = true;
    /// The page setup's paper; without one every page gets a sheet of its own size.
    std::optional<PrintSheet> sheet;

    /// A copy of the canvas's graphics and layout; call it on the thread that owns the canvas.
    /// The canvas is turned when its orientation (0 portrait, 1 landscape) differs from the
    /// document's paper.
    static PrintCanvas fromModel(const VTModel &model, int documentOrientation = 0);
    /// The same with a copy of the canvas's background graphic (made on first use).
    static PrintCanvas fromModel(VTModel &model, int documentOrientation = 0);
};

class TAVLOUI_EXPORT PrintingView : public RenderingView
{
public:
    explicit PrintingView(std::vector<PrintCanvas> canvases, QString title = {});

    /// Prints only these canvases, in this order.
    void setSelectedCanvases(std::vector<PrintCanvas> canvases);
    const std::vector<PrintCanvas> &canvasList() const;

    /// The total number of pages (pages run from 1).
    int pageCount() const;
    /// The page's rectangle on its canvas's paper; makes its canvas the current one.
    QRectF rectForPage(int page);
    /// Sizes the view to the current canvas.
    void beginPage();
    /// The factor that fits a canvas on one page (never above 1).
    static double printingScale(const PrintCanvas &canvas);
    /// Draws the current canvas for the rectangle the print system asks for.
    void drawPage(QPainter &painter, const QRectF &rect);
    QString printJobTitle() const { return m_title; }
    /// Prints the pages in order onto `device` (a printer or a PDF writer): each page on its
    /// canvas's paper inside its margins, or without a page setup on a sheet the size of its
    /// page rectangle without margins; all pages, or those of the device's page ranges when
    /// it has any. Answers the number of pages printed; 0 when there are none or
    /// the device cannot be painted on.
    int print(QPagedPaintDevice &device);

    int currentCanvasIndex() const { return m_current; }
    bool currentCanvasRotated() const { return m_currentRotated; }

    const RenderItems &graphics() const override;
    std::optional<QColor> backgroundColor() const override;
    GraphicPtr backgroundGraphic() const override;
    VTDrawingViewProperties drawingProperties() const override;

private:
    bool counts(const PrintCanvas &canvas) const;
    const PrintCanvas *current() const;

    std::vector<PrintCanvas> m_canvases;
    std::optional<std::vector<PrintCanvas>> m_selected;
    QString m_title;
    int m_current = -1;
    bool m_currentRotated = false;
};
