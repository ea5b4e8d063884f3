#pragma once
// The background of a palette card in the rounded sidebars: a 1-point rounded outline and a soft
// shadow outside it, the inside left transparent. A card that sits at one of the window's lower
// corners rounds that corner with the window's larger radius, so the card follows the window's
// shape. The view holds the card's content in its own layout.

#include <TavloUI/TavloUIExport.h>

#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PaletteRoundedCornersView : public QWidget
{
    Q_OBJECT

public:
    /// The window corner a card may touch (none, lower left, lower right).
    enum class WindowCorner { none, lowerLeft, lowerRight };

    static constexpr double cardCornerRadius = 10;
    static constexpr double windowCornerRadius = 20;
    /// How close to the window's bottom and side edges a card counts as touching a corner.
    static constexpr double proximity = 20;

    explicit PaletteRoundedCornersView(QWidget *parent = nullptr);

    WindowCorner windowRectCorner() const { return m_corner; }
    /// Works out the corner again from where the view sits in its window.
    void updateWindowRectCorners();

    /// The corner for a card at `rect` (in the window's content coordinates, y downwards) of a
    /// content area `content`: the lower left one first, then the lower right one; near the
    /// bottom but away from both sides the card keeps `previous`.
    static WindowCorner cornerFor(const QRectF &rect, const QRectF &content, WindowCorner previous);
    /// The card's outline: radius 10 everywhere except the window corner, which gets 20.
    static QPainterPath paletteCardPath(const QRectF &rect, WindowCorner corner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    WindowCorner m_corner = WindowCorner::none;
    QWidget *m_watchedWindow = nullptr;
};
