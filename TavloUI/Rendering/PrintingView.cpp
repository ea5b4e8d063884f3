/*
 * Turns a list of canvas copies into numbered pages and paints them on a paged device.
 * rectForPage() finds the canvas that holds a page and remembers it in m_current; beginPage(),
 * drawPage() and the overrides for graphics and background then answer for that canvas. A page
 * therefore needs rectForPage(), beginPage() and drawPage() in that order, as print() calls them.
 * Page rectangles are in points already multiplied by the canvas's scale.
 */
#include "PrintingView.h"

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QPageRanges>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <limits>
#include <utility>

PrintCanvas PrintCanvas::fromModel(const VTModel &model, int documentOrientation)
{
    PrintCanvas canvas;
    canvas.model = &model;
    // Canvases are white paper until the model carries a canvas colour of its own.
    canvas.canvasColor = QColor(Qt::white);
    canvas.rotated = model.pageOrientation() != documentOrientation;
    canvas.items = RenderSnapshot::take(model.graphics());
    canvas.grid = model.gridInfo() ? model.gridInfo()->copy() : nullptr;
    canvas.horizontalPages = model.horizontalPages();
    canvas.printingPages = model.horizontalPages() * model.verticalPages();
    canvas.finiteCanvasRect = model.finiteCanvasRect();
    // The finite canvas covers all its sheets: 1152 by 1466 points in 2 by 2 pages makes sheets of
    // 576 by 733. A page count of 0 is divided as 1, but leaves printingPages at 0.
    canvas.pageSize = QSizeF(canvas.finiteCanvasRect.width() / std::max(1, model.horizontalPages()),
                             canvas.finiteCanvasRect.height() / std::max(1, model.verticalPages()));
    canvas.hasPrintableLayer = std::any_of(model.layers().begin(), model.layers().end(),
                                           [](const VTLayerPtr &layer) { return layer && layer->isPrintable(); });
    return canvas;
}

PrintCanvas PrintCanvas::fromModel(VTModel &model, int documentOrientation)
{
    // as_const picks the const overload; without it this call would choose the function it stands
    // in and recurse without end.
    PrintCanvas canvas = fromModel(std::as_const(model), documentOrientation);
    if (GraphicPtr background = model.canvasBackgroundGraphic()) {
        GraphicPtr copy = background->copy();
        copy->disallowNotifications();
        canvas.backgroundGraphic = copy;
    }
    return canvas;
}

PrintingView::PrintingView(std::vector<PrintCanvas> canvases, QString title)
    : RenderingView(QRectF(0, 0, 100, 100), {})
    , m_canvases(std::move(canvases))
    , m_title(std::move(title))
{
    setDrawBackground(true);
}

// An empty list is a selection too, and prints nothing. m_current is kept although it indexes the
// list in use, so rectForPage() has to run again before drawing.
void PrintingView::setSelectedCanvases(std::vector<PrintCanvas> canvases)
{
    m_selected = std::move(canvases);
}

const std::vector<PrintCanvas> &PrintingView::canvasList() const
{
    return m_selected ? *m_selected : m_canvases;
}

bool PrintingView::counts(const PrintCanvas &canvas) const
{
    return canvas.hasPrintableLayer || ignorePrintableSetting();
}

const PrintCanvas *PrintingView::current() const
{
    const auto &list = canvasList();
    if (m_current < 0 || size_t(m_current) >= list.size())
        return nullptr;
    return &list[size_t(m_current)];
}

int PrintingView::pageCount() const
{
    // Summed in 64 bits, then cut to what an int holds. This must skip the same canvases as
    // rectForPage(), or the page numbers drift apart.
    qint64 total = 0;
    for (const PrintCanvas &canvas : canvasList())
        if (counts(canvas))
            total += std::max(0, canvas.printingPages);
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

QRectF PrintingView::rectForPage(int page)
{
    const auto &list = canvasList();
    int k = page - 1;
    for (size_t index = 0; index < list.size(); ++index) {
        const PrintCanvas &canvas = list[index];
        if (!counts(canvas))
            continue;
        const int pages = std::max(0, canvas.printingPages);
        // k counts from 0 at the start of the canvas being looked at. With canvases of 2 and 6
        // pages, page 5 starts as k = 4, passes the first canvas and becomes k = 2, the third page
        // of the second.
        if (k >= pages) {
            k -= pages;
            continue;
        }
        m_current = int(index);
        const int across = canvas.horizontalPages;
        const int row = across > 0 ? k / across : 0;
        const int column = across > 0 ? k - row * across : k;
        const double s = canvas.scale;
        const double pw = canvas.pageSize.width();
        const double ph = canvas.pageSize.height();
        if (!canvas.rotated)
            return QRectF(column * pw * s, row * ph * s, pw * s, ph * s);
        // On a turned canvas rows advance along x and columns along y, with the sides swapped: at
        // scale 1 a 576 by 733 sheet in row 0, column 1 gives x 0, y 576, width 733, height 576.
        return QRectF(row * ph * s, column * pw * s, ph * s, pw * s);
    }
    // Past the last page the rectangle is empty and m_current stays as it was.
    return {};
}

void PrintingView::beginPage()
{
    const PrintCanvas *canvas = current();
    if (!canvas)
        return;
    // drawPage() turns by this flag, not by the canvas's own, so beginPage() has to come first.
    m_currentRotated = canvas->rotated;
    const QSizeF size = canvas->finiteCanvasRect.size();
    const QRectF frame = m_currentRotated ? QRectF(0, 0, size.height(), size.width()) : QRectF(QPointF(), size);
    setFrame(frame);
    setBounds(frame);
}

double PrintingView::printingScale(const PrintCanvas &canvas)
{
    const double w = canvas.finiteCanvasRect.width();
    const double h = canvas.finiteCanvasRect.height();
    if (w <= 0.0 || h <= 0.0 || canvas.pageSize.width() <= 0.0 || canvas.pageSize.height() <= 0.0)
        return 1.0;
    return 1.0 / std::max({1.0, w / canvas.pageSize.width(), h / canvas.pageSize.height()});
}

void PrintingView::drawPage(QPainter &painter, const QRectF &rect)
{
    const PrintCanvas *canvas = current();
    if (!canvas)
        return;
    painter.save();
    if (m_currentRotated) {
        // The turn sends a scaled canvas point (cx, cy) to (cy, 2 * y + h - cx), with y and h from
        // `rect`. The caller's shift by -rect.topLeft() completes it: on a first page 576 wide, cx
        // = 0 lands at the bottom, 576, and cx = 576 at the top, 0.
        painter.rotate(-90);
        painter.translate(-(rect.y() + rect.height()), rect.x());
        painter.translate(-rect.y(), -rect.x());
    }
    double s = canvas->scale;
    if (canvas->printOnOnePage)
        s *= printingScale(*canvas);
    if (s != 1.0)
        painter.scale(s, s);
    // Set after the scaling, so the shift is in canvas points. Page rectangles count from the
    // canvas's top left, wherever that lies.
    painter.translate(-canvas->finiteCanvasRect.topLeft());
    setRulerOrigin(canvas->rulerOrigin);
    setGrid(canvas->grid && canvas->grid->printsGrid() ? canvas->grid : nullptr);
    drawRect(painter, canvas->finiteCanvasRect);
    painter.restore();
}

QSizeF PrintSheet::orientedPaperSize() const
{
    return landscape ? paperSize.transposed() : paperSize;
}

QTransform PrintSheet::placement(const QSizeF &pageSize) const
{
    const QSizeF paper = orientedPaperSize();
    const QSizeF room(paper.width() - margins.left() - margins.right(), paper.height() - margins.top() - margins.bottom());
    const QSizeF printed = pageSize * scale;
    // On 612 by 792 paper with margins of 36 the room is 540 by 720, so a 500 by 700 page at scale
    // 1 lands at (56, 46). A page larger than the room starts at the margins.
    const double x = margins.left() + (horizontallyCentered ? std::max(0.0, room.width() - printed.width()) / 2 : 0.0);
    const double y = margins.top() + (verticallyCentered ? std::max(0.0, room.height() - printed.height()) / 2 : 0.0);
    return QTransform::fromTranslate(x, y).scale(scale, scale);
}

namespace {

/// The whole paper is painted on (margins are the page's placement, not the device's).
QPageLayout sheetLayout(const QSizeF &paper, bool landscape)
{
    const QPageSize size(paper, QPageSize::Point, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QPageLayout sheetForPage(const PrintCanvas *canvas, const QRectF &page)
{
    if (canvas && canvas->sheet)
        return sheetLayout(canvas->sheet->paperSize, canvas->sheet->landscape);
    // The rectangle already has its sides swapped for a turned canvas, so it is taken as portrait
    // even when wider than high; landscape would swap them again.
    return sheetLayout(page.size(), false);
}

} // namespace

int PrintingView::print(QPagedPaintDevice &device)
{
    // The pages the user chose (all when the device names none).
    const QPageRanges chosen = device.pageRanges();
    std::vector<int> pages;
    for (int page = 1, total = pageCount(); page <= total; ++page)
        if (chosen.isEmpty() || chosen.contains(page))
            pages.push_back(page);
    if (pages.empty())
        return 0;
    // The sheet of the first page has to be chosen before painting starts; every later one
    // before the page break that starts it.
    const QRectF first = rectForPage(pages.front());
    if (!first.isEmpty())
        device.setPageLayout(sheetForPage(current(), first));
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int printed = 0;
    for (const int page : pages) {
        const QRectF rect = rectForPage(page);
        if (printed > 0) {
            if (!rect.isEmpty())
                device.setPageLayout(sheetForPage(current(), rect));
            device.newPage();
        }
        beginPage();
        painter.save();
        painter.resetTransform();
        // Points become device dots, 600 / 72 = 8.33 for each at 600 dpi. The placement is
        // combined in front of this, so it works in paper points.
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        if (const PrintCanvas *canvas = current(); canvas && canvas->sheet)
            painter.setTransform(canvas->sheet->placement(rect.size()), true);
        // drawPage() paints the whole canvas for each page; the clip, in the page's own points,
        // keeps neighbouring pages off this sheet.
        painter.setClipRect(QRectF(QPointF(), rect.size()));
        painter.translate(-rect.topLeft());
        drawPage(painter, rect);
        painter.restore();
        ++printed;
    }
    painter.end();
    return printed;
}

const RenderItems &PrintingView::graphics() const
{
    // Handed out by reference, so the empty list has to outlive the call.
    static const RenderItems none;
    const PrintCanvas *canvas = current();
    return canvas ? canvas->items : none;
}

std::optional<QColor> PrintingView::backgroundColor() const
{
    const PrintCanvas *canvas = current();
    return canvas ? canvas->canvasColor : std::nullopt;
}

GraphicPtr PrintingView::backgroundGraphic() const
{
    const PrintCanvas *canvas = current();
    return canvas ? canvas->backgroundGraphic : nullptr;
}

VTDrawingViewProperties PrintingView::drawingProperties() const
{
    VTDrawingViewProperties properties = RenderingView::drawingProperties();
    properties.printing = true;
    properties.scale = 1.0;
    return properties;
}
