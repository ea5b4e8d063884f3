/*
 * Lays page views out in a row and draws them, together on one canvas or one to a sheet of a PDF.
 * Pages are added first and tiled next, because page lookup and drawing read the frames that
 * tiling assigns; printing does not tile by itself. A view that is not a pagination view prints as
 * a single page.
 */
#include "ExportPaginationView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <cmath>

ExportPaginationView::ExportPaginationView()
    : RenderingView(QRectF(), {})
{
}

void ExportPaginationView::addSubview(std::shared_ptr<RenderingView> page)
{
    if (page)
        m_subviews.push_back(std::move(page));
}

void ExportPaginationView::tile()
{
    m_largestViewSize = QSizeF(0, 0);
    double x = 0;
    for (const std::shared_ptr<RenderingView> &page : m_subviews) {
        QRectF frame = page->frame();
        frame.moveLeft(x);
        page->setFrame(frame);
        // Rounding up starts each page on a whole coordinate: widths 100.5 and 200 put the second
        // page at 102 and leave x at 303, so the view's width includes the gap after the last
        // page.
        x = std::ceil(frame.x() + frame.width()) + 1;
        m_largestViewSize = m_largestViewSize.expandedTo(frame.size());
    }
    const double height = std::ceil(m_largestViewSize.height());
    // Bottoms on one line: the view's y runs downwards.
    for (const std::shared_ptr<RenderingView> &page : m_subviews) {
        QRectF frame = page->frame();
        frame.moveTop(height - frame.height());
        page->setFrame(frame);
    }
    setFrame(QRectF(0, 0, x, height));
    setBounds(frame());
}

QRectF ExportPaginationView::rectForPage(int page) const
{
    if (page < 1 || page > int(m_subviews.size()))
        return {};
    return m_subviews[size_t(page - 1)]->frame();
}

QString ExportPaginationView::printJobTitle() const
{
    return m_jobTitle.value_or(QCoreApplication::translate("ExportPaginationView", "Untitled"));
}

void ExportPaginationView::drawPage(QPainter &painter, int page) const
{
    const QRectF rect = rectForPage(page);
    if (rect.isNull())
        return;
    painter.save();
    // Undoes the page's place in the row, since a subview renders at its frame's position.
    painter.translate(-rect.topLeft());
    m_subviews[size_t(page - 1)]->render(painter);
    painter.restore();
}

void ExportPaginationView::drawRect(QPainter &painter, const QRectF &rect) const
{
    for (const std::shared_ptr<RenderingView> &page : m_subviews)
        if (page->frame().intersects(rect))
            page->render(painter);
}

bool ExportPrinting::printViewToFile(const RenderingView &view, const std::optional<QString> &path,
                                     const QSizeF &paperSize)
{
    // The negated comparisons also turn away NaN sides, which a test for <= 0 would let through.
    if (!path || path->isEmpty() || !(paperSize.width() > 0) || !(paperSize.height() > 0))
        return false;
    const auto *pages = dynamic_cast<const ExportPaginationView *>(&view);
    const int count = pages ? pages->knowsPageRange().second : 1;
    if (count < 1)
        return false;
    QPdfWriter writer(*path);
    // At 72 dots per inch one painter unit is one point, the unit of the paper size.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("VantaTavlo"));
    if (pages)
        writer.setTitle(pages->printJobTitle());
    writer.setPageLayout(QPageLayout(QPageSize(paperSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRectF sheet(QPointF(0, 0), paperSize);
    for (int page = 1; page <= count; ++page) {
        // Beginning the painter already opens the first page, so a new one is asked for only from
        // the second on.
        if (page > 1 && !writer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        // Set before any translation, so the clip lies on the sheet itself; the restore below
        // drops it before the next page.
        painter.setClipRect(sheet);
        if (pages) {
            pages->drawPage(painter, page);
        } else {
            painter.translate(-view.frame().topLeft());
            view.render(painter);
        }
        painter.restore();
    }
    return painter.end();
}
