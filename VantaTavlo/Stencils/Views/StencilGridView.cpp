#include "StencilGridView.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Gap = int(PaletteConstants::GraphicCollectionGridRowViewItemGap);
constexpr int Strip = int(PaletteConstants::GraphicCollectionGridRowDropViewSize);
/// How far into the tile a drop after it is still taken.
constexpr int StripReach = 8;

} // namespace

StencilGridView::StencilGridView(GraphicCollectionViewModel &collection, StencilCollectionHost &host, QWidget *parent)
    : StencilCollectionView(collection, host, parent)
{
    setObjectName(QStringLiteral("stencilGrid"));
    relayout();
}

int StencilGridView::columnsForWidth(int width, double side)
{
    const double item = side + Gap + Strip;
    return std::max(1, int(std::floor((width + ColumnSpacing) / (item + ColumnSpacing))));
}

int StencilGridView::layoutCells(int width)
{
    m_side = int(std::ceil(PaletteConstants::shared().stencilImageSize().width()));
    m_columns = columnsForWidth(width, m_side);
    m_tileWidth = std::max(m_side + Gap + Strip, (width - (m_columns - 1) * ColumnSpacing) / m_columns);
    const int count = int(displayedGraphics().size());
    if (count == 0)
        return int(PaletteConstants::GraphicCollectionGridRowViewItemSize);
    const int rows = (count + m_columns - 1) / m_columns;
    return rows * m_side + (rows - 1) * Gap;
}

QRect StencilGridView::cellRect(int displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= int(displayedGraphics().size()))
        return {};
    const int row = displayIndex / m_columns;
    const int column = displayIndex % m_columns;
    return {column * (m_tileWidth + ColumnSpacing), row * (m_side + Gap), m_tileWidth, m_side};
}

QRect StencilGridView::dropStripRect(int displayIndex) const
{
    const QRect cell = cellRect(displayIndex);
    if (cell.isEmpty())
        return {};
    return {cell.right() + 1 - Strip - StripReach, cell.top(), Strip + StripReach + ColumnSpacing / 2, cell.height()};
}

void StencilGridView::paintCell(QPainter &painter, int displayIndex, const QRect &rect, bool selected)
{
    const GraphicPtr &graphic = displayedGraphics()[std::size_t(displayIndex)];
    const QImage image = thumbnail(graphic);
    const QRectF background(rect.left() + 0.5, rect.top() + 0.5, rect.width() - Gap - Strip - 1, rect.height() - 1);
    painter.drawImage(rect.topLeft(), tileImage(QSize(rect.width() - Gap - Strip, rect.height()),
                                                selected ? selectionColor() : collection().stencilBackgroundColor(),
                                                painter.device()->devicePixelRatioF()));
    const QSizeF size = image.deviceIndependentSize();
    painter.drawImage(QPointF(background.center().x() - size.width() / 2, background.center().y() - size.height() / 2), image);
}

const QImage &StencilGridView::tileImage(const QSize &size, const QColor &fill, qreal scale)
{
    const auto found = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const Tile &tile) {
        return tile.size == size && tile.fill == fill.rgba() && tile.scale == scale;
    });
    if (found != m_tiles.end())
        return found->image;
    // Another size (the palette was resized) or colours of another appearance: the old tiles go.
    std::erase_if(m_tiles, [&](const Tile &tile) { return tile.size != size || tile.scale != scale; });
    if (m_tiles.size() >= 4)
        m_tiles.clear();
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
        painter.fillPath(tile, fill);
        painter.strokePath(tile, QPen(QColor(0x8e, 0x8e, 0x93), 1));
    }
    m_tiles.push_back({size, fill.rgba(), scale, std::move(image)});
    return m_tiles.back().image;
}

void StencilGridView::paintDropMark(QPainter &painter, int displayIndex)
{
    const QRect cell = cellRect(displayIndex);
    const QColor accent = PaletteColors::controlAccent(palette());
    const double x = cell.right() + 1 - Strip / 2.0;
    painter.setPen(QPen(accent, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(x, cell.top() + 4), 4, 4);
    painter.fillRect(QRectF(x - Strip / 2.0, cell.top() + 8, Strip, cell.height() - 8), accent);
}
