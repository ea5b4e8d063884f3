#pragma once
// A stencil canvas as square tiles that wrap into as many columns as the palette is wide
// (each column wide enough for a thumbnail, the gap and the insertion mark after it; the
// tiles share the leftover width). A selected tile is filled with the selection colour, the
// others with the stencil's background colour.

#include "StencilCollectionView.h"

#include <QtGui/QImage>

#include <vector>

class VANTATAVLOAPP_EXPORT StencilGridView : public StencilCollectionView
{
    Q_OBJECT

public:
    /// Space between columns.
    static constexpr int ColumnSpacing = 8;

    StencilGridView(GraphicCollectionViewModel &collection, StencilCollectionHost &host, QWidget *parent = nullptr);

    /// How many columns a grid `width` wide shows for thumbnails `side` points wide.
    static int columnsForWidth(int width, double side);
    int columnCount() const { return m_columns; }
    QRect cellRect(int displayIndex) const override;

protected:
    int layoutCells(int width) override;
    void paintCell(QPainter &painter, int displayIndex, const QRect &rect, bool selected) override;
    QRect dropStripRect(int displayIndex) const override;
    void paintDropMark(QPainter &painter, int displayIndex) override;

private:
    /// The tile of `size` filled with `fill` (its rounded frame included), drawn once for each size,
    /// colour and scale: stroking the rounded corners of every tile at every paint held the main
    /// thread while search results came in.
    const QImage &tileImage(const QSize &size, const QColor &fill, qreal scale);

    struct Tile
    {
        QSize size;
        QRgb fill;
        qreal scale;
        QImage image;
    };
    std::vector<Tile> m_tiles; // a few: one a colour (plain, selected) at the size shown
    int m_columns = 1;
    int m_tileWidth = 0;
    int m_side = 0;
};
