#pragma once
// Page views laid side by side for printing, and the printing of any rendering view into a
// PDF file without a dialog: page n of the print is subview n - 1, placed at the paper's
// origin and clipped to the paper.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Rendering/RenderingView.h>

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class VANTATAVLOAPP_EXPORT ExportPaginationView : public RenderingView
{
public:
    ExportPaginationView();

    void addSubview(std::shared_ptr<RenderingView> page);
    const std::vector<std::shared_ptr<RenderingView>> &subviews() const { return m_subviews; }

    /// Places the pages one point apart from the left, their bottoms on one line, and sizes
    /// the view around them (the width rounded up after each page, the height at the end).
    void tile();
    /// The largest page width and the largest page height found by the last `tile`.
    QSizeF largestViewSize() const { return m_largestViewSize; }

    /// The pages: from 1, as many as there are subviews.
    std::pair<int, int> knowsPageRange() const { return {1, int(m_subviews.size())}; }
    /// The frame of page `page` (from 1); the null rectangle outside the pages.
    QRectF rectForPage(int page) const;
    /// Every page is placed at the paper's origin.
    QPointF locationOfPrintRect(const QRectF &) const { return {}; }

    std::optional<QString> jobTitle() const { return m_jobTitle; }
    void setPrintJobTitle(const QString &title) { m_jobTitle = title; }
    /// The title when set, else "Untitled".
    QString printJobTitle() const;

    /// Draws page `page` (from 1) with its frame's top left at the painter's origin.
    void drawPage(QPainter &painter, int page) const;

    void drawRect(QPainter &painter, const QRectF &rect) const override;

private:
    std::vector<std::shared_ptr<RenderingView>> m_subviews;
    QSizeF m_largestViewSize;
    std::optional<QString> m_jobTitle;
};

namespace ExportPrinting {

/// Prints `view` into a PDF at `path` on sheets of `paperSize` points, without margins,
/// centring or a dialog: the pages of a pagination view, else the view on one sheet, each
/// clipped to the sheet. False without a path or when the file cannot be written.
VANTATAVLOAPP_EXPORT bool printViewToFile(const RenderingView &view, const std::optional<QString> &path,
                                          const QSizeF &paperSize);

} // namespace ExportPrinting
