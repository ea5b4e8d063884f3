/*
 * Draws the grid and the page breaks of one canvas in up to two calls per frame, one behind the
 * graphics and one in front. Each call of draw takes its grid line width from layoutFor and its
 * page breaks from pageBreakLines, and cuts both to the part of the canvas sheet inside the
 * repainted area. Nothing is kept between calls, and the painter gets its state back.
 */
#include "CanvasGridPass.h"

#include <TavloUI/Rendering/GridDrawing.h>

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace CanvasGridPass {

namespace {

QRectF canvasRect(const VTModel &model)
{
    return model.drawingRectWithPageSize(model.pageSize(), model.canvasSizeIsMeasuredInPages());
}

} // namespace

Layout layoutFor(const GridInfo &grid, double devicePixelsPerPoint)
{
    Layout layout;
    // A scale of zero or less counts as 1, so the division below is defined. At scale 2 a line is
    // 0.5 points wide; at 0.5 the cap gives 1 point, not 2.
    const double s = devicePixelsPerPoint > 0 ? devicePixelsPerPoint : 1.0;
    layout.lineWidth = std::min(1.0, 1.0 / s);
    const GridDrawing::Families families = GridDrawing::visibleFamilies(grid, s);
    layout.minor = families.minor;
    layout.major = families.major;
    return layout;
}

std::vector<QLineF> pageBreakLines(const VTModel &model, const QRectF &dirty)
{
    std::vector<QLineF> lines;
    const QSizeF page = model.pageSize();
    const QRectF canvas = canvasRect(model);
    // Written as negated comparisons so that a NaN page size ends here too; a zero step would
    // otherwise divide by zero below.
    if (!(page.width() > 0) || !(page.height() > 0) || canvas.isEmpty())
        return lines;
    const QRectF area = canvas.intersected(dirty);
    if (area.isEmpty())
        return lines;
    // Breaks lie at whole pages from the canvas's top-left, inside the canvas; only those that
    // meet the area are made, so a small repaint of a big canvas makes few.
    const auto breaks = [](double start, double end, double step, double from, double to) {
        std::vector<double> at;
        // With pages 600 wide, a canvas from 0 to 1800 and an area starting at 700, the first k is
        // ceil(700 / 600) = 2, a break at 1200. Starting at 1 or later leaves out the canvas's
        // near edge, and the strict comparison with the end leaves out the far one.
        const double first = std::max(1.0, std::ceil((from - start) / step));
        for (double k = first; start + k * step < end && start + k * step <= to; ++k)
            at.push_back(start + k * step);
        return at;
    };
    for (double x : breaks(canvas.left(), canvas.right(), page.width(), area.left(), area.right()))
        lines.emplace_back(x, area.top(), x, area.bottom());
    for (double y : breaks(canvas.top(), canvas.bottom(), page.height(), area.top(), area.bottom()))
        lines.emplace_back(area.left(), y, area.right(), y);
    return lines;
}

void draw(QPainter &painter, const VTModel &model, bool inFront, const QRectF &dirty, double devicePixelsPerPoint,
          bool presentation)
{
    if (presentation)
        return;
    const auto grid = model.gridInfo();
    // Without a grid set in front, the front pass stops here, before the page breaks as well.
    if (inFront && !(grid && grid->gridInFront()))
        return;
    const double s = devicePixelsPerPoint > 0 ? devicePixelsPerPoint : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (grid && grid->showsGrid()) {
        const Layout layout = layoutFor(*grid, s);
        GridDrawing::drawGrid(painter, *grid, canvasRect(model).intersected(dirty), model.rulerOrigin(), s,
                              layout.lineWidth);
    }
    const VTPortfolio *portfolio = model.portfolio();
    if (portfolio && portfolio->pageBreaksVisible()) {
        const std::vector<QLineF> lines = pageBreakLines(model, dirty);
        if (!lines.empty()) {
            painter.setPen(QPen(QColor(128, 128, 128), 1.0 / s));
            painter.drawLines(lines.data(), int(lines.size()));
        }
    }
    painter.restore();
}

} // namespace CanvasGridPass
