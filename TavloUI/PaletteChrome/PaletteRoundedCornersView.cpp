#include "PaletteRoundedCornersView.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtCore/QEvent>
#include <QtGui/QPainter>

PaletteRoundedCornersView::PaletteRoundedCornersView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteRoundedCorners"));
    setAttribute(Qt::WA_TranslucentBackground);
}

PaletteRoundedCornersView::WindowCorner PaletteRoundedCornersView::cornerFor(const QRectF &rect, const QRectF &content,
                                                                             WindowCorner previous)
{
    if (rect.bottom() <= content.bottom() - proximity)
        return WindowCorner::none;
    if (rect.left() < content.left() + proximity)
        return WindowCorner::lowerLeft;
    if (rect.right() > content.right() - proximity)
        return WindowCorner::lowerRight;
    return previous;
}

QPainterPath PaletteRoundedCornersView::paletteCardPath(const QRectF &r, WindowCorner corner)
{
    const double c = cardCornerRadius;
    const double a = corner == WindowCorner::lowerLeft ? windowCornerRadius : c;
    const double b = corner == WindowCorner::lowerRight ? windowCornerRadius : c;
    // Screen coordinates: the window's lower corners are at the bottom (largest y).
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() - a);
    path.quadTo(r.left(), r.bottom(), r.left() + a, r.bottom());
    path.lineTo(r.right() - b, r.bottom());
    path.quadTo(r.right(), r.bottom(), r.right(), r.bottom() - b);
    path.lineTo(r.right(), r.top() + c);
    path.quadTo(r.right(), r.top(), r.right() - c, r.top());
    path.lineTo(r.left() + c, r.top());
    path.quadTo(r.left(), r.top(), r.left(), r.top() + c);
    path.closeSubpath();
    return path;
}

void PaletteRoundedCornersView::updateWindowRectCorners()
{
    QWidget *top = window();
    if (!top || top == this)
        return;
    const QRectF inWindow(mapTo(top, QPoint(0, 0)), QSizeF(size()));
    const WindowCorner corner = cornerFor(inWindow, QRectF(top->rect()), m_corner);
    if (corner == m_corner)
        return;
    m_corner = corner;
    update();
}

void PaletteRoundedCornersView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The corner follows the window as it is resized.
    if (QWidget *top = window(); top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top != this ? top : nullptr;
        if (m_watchedWindow)
            m_watchedWindow->installEventFilter(this);
    }
    updateWindowRectCorners();
}

bool PaletteRoundedCornersView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateWindowRectCorners();
    return QWidget::eventFilter(watched, event);
}

void PaletteRoundedCornersView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 0.5, -1, -1.5);
    const QPainterPath card = paletteCardPath(r, m_corner);
    // The shadow falls outside the card only: the card itself is cut out of the clip.
    QPainterPath outside;
    outside.addRect(r.adjusted(-5, -5, 5, 5));
    outside.addPath(card);
    outside.setFillRule(Qt::OddEvenFill);
    painter.save();
    painter.setClipPath(outside);
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    QColor shadow = dark ? QColor::fromRgbF(0.1, 0.1, 0.1) : QColor::fromRgbF(0.9, 0.9, 0.9);
    painter.fillPath(card.translated(0, 1), shadow);
    shadow.setAlphaF(0.5);
    painter.fillPath(paletteCardPath(r.adjusted(-0.5, 0.5, 0.5, 1.5), m_corner), shadow);
    painter.restore();
    painter.setPen(QPen(PaletteColors::separatorColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
}
