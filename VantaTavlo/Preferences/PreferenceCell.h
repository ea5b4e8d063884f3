#pragma once
// A preference image drawn from a model graphic: the graphic at its own size, centred in the
// cell on a half-point grid, shadow first. The cell's own background is not drawn.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class Graphic;
class QPainter;

class VANTATAVLOAPP_EXPORT PreferenceCell : public QWidget
{
    Q_OBJECT

public:
    explicit PreferenceCell(QWidget *parent = nullptr);

    std::shared_ptr<Graphic> graphic() const { return m_graphic; }
    /// Keeps the graphic; graphics() becomes the list of it alone.
    void setGraphic(std::shared_ptr<Graphic> graphic);
    const std::vector<std::shared_ptr<Graphic>> &graphics() const { return m_graphics; }
    bool isOpaque() const { return true; }

    /// The translation that centres `graphicBounds` in `cellFrame`.
    static QPointF centringOffset(const QRectF &cellFrame, const QRectF &graphicBounds);
    /// Draws the graphic (only graphic(), whatever graphics() holds) centred in `cellFrame`.
    void drawInterior(QPainter &painter, const QRectF &cellFrame) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<Graphic> m_graphic;
    std::vector<std::shared_ptr<Graphic>> m_graphics;
};
