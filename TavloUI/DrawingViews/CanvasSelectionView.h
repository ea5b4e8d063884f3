#pragma once
// A picture of a whole canvas on which the user picks the target of a canvas jump: a graphic
// (the one under the pointer follows it, a click confirms), a point, or a rectangle. The canvas
// is drawn once into a cached picture at the view's zoom; the pick is drawn over it.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/PaletteView.h>

#include <QtGui/QImage>

#include <functional>
#include <memory>

class CanvasSelectionView;

/// Told after every pick; it then reads the pick from the view.
class TAVLOUI_EXPORT CanvasSelectionViewDelegate
{
public:
    virtual ~CanvasSelectionViewDelegate();
    virtual void canvasSelectionDidChange(CanvasSelectionView &view) = 0;
};

class TAVLOUI_EXPORT CanvasSelectionView : public PaletteView
{
    Q_OBJECT

public:
    explicit CanvasSelectionView(QWidget *parent = nullptr);
    ~CanvasSelectionView() override;

    enum class Mode { Graphic, Point, Rectangle };
    Mode mode() const;
    bool inPointMode() const { return m_inPointMode; }
    bool inGraphicMode() const { return m_inGraphicMode; }

    /// Document coordinates; in point mode its origin is the point and its size zero.
    QRectF selectedRect() const { return m_selectedRect; }
    void setSelectedRect(const QRectF &rect);
    QPointF selectedPoint() const { return m_selectedRect.topLeft(); }
    void setSelectedPoint(const QPointF &point);
    /// The picked graphic (held weakly), or null.
    GraphicPtr selectedGraphic() const { return m_selectedGraphic.lock(); }
    void setSelectedGraphic(const GraphicPtr &graphic);
    /// Where the host centres its scroll view.
    QPointF centerPointOfSelection() const;
    /// Fits the view to its canvas at its zoom (its host calls it after resizing it).
    using TavloView::updateSize;

    void setCanvasDelegate(CanvasSelectionViewDelegate *delegate) { m_delegate = delegate; }
    CanvasSelectionViewDelegate *canvasDelegate() const { return m_delegate; }
    const QImage &cachedGraphics() const { return m_cachedGraphics; }

    /// Drops the cached picture and the pick, then shows `model` (graphic mode).
    void setGraphModel(VTModel *model) override;
    QRectF invalidationRectForGraphic(const Graphic &graphic) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    /// The graphic under a document point (padding 5), or null.
    GraphicPtr graphicAt(const QPointF &point) const;
    void followPointer(const QPointF &point);
    void track(const QPointF &point);
    void updateCursor(const QPointF &point);
    void makeCachedGraphics();
    void tellDelegate();

    QRectF m_selectedRect;
    bool m_inPointMode = true;
    bool m_inGraphicMode = true;
    std::weak_ptr<Graphic> m_selectedGraphic;
    CanvasSelectionViewDelegate *m_delegate = nullptr;
    QImage m_cachedGraphics;
    // Tracking state of a press.
    bool m_tracking = false;
    bool m_movingRect = false;
    QPointF m_clickPoint;
    QRectF m_rectAtClick;
};
