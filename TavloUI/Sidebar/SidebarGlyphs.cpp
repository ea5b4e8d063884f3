/*
 * Paints a named glyph into a transparent pixmap and wraps it in an icon. The name must be in a
 * fixed list; a chain of tests then picks the drawing, by prefix for the eye, lock and layer
 * families. The helpers draw with the pen that icon() sets and take their fill from its colour,
 * restoring the painter afterwards so that later shapes stay outlines.
 */
#include "SidebarGlyphs.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

void drawEye(QPainter &p, const QRectF &r, bool slashed)
{
    QPainterPath lid;
    lid.moveTo(r.left(), r.center().y());
    // The control points lie outside `r`, but a quadratic curve only gets halfway to its control
    // point. For `r` from 1 to 15 the control is at -3.9 and the centre at 8, so the lid peaks at
    // 2.05, inside the glyph.
    lid.quadTo(r.center().x(), r.top() - r.height() * 0.35, r.right(), r.center().y());
    lid.quadTo(r.center().x(), r.bottom() + r.height() * 0.35, r.left(), r.center().y());
    p.drawPath(lid);
    const qreal pupil = r.height() * 0.32;
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(r.center(), pupil, pupil);
    p.restore();
    if (slashed)
        p.drawLine(QPointF(r.left() + 1, r.bottom()), QPointF(r.right() - 1, r.top()));
}

void drawLock(QPainter &p, const QRectF &r, bool closed)
{
    const QRectF body(r.left() + r.width() * 0.15, r.top() + r.height() * 0.45, r.width() * 0.7, r.height() * 0.55);
    const qreal w = body.width() * 0.6;
    QRectF shackle(body.center().x() - w / 2, r.top(), w, r.height() * 0.8);
    // Moves the open shackle right and up. In a 14 by 14 `r` that is about 3.2 and 1.4, which
    // leaves its right end hanging clear of the body.
    if (!closed)
        shackle.translate(w * 0.55, -r.height() * 0.1);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. The legs
    // start at its centre height.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    if (closed)
        p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
    p.save();
    p.setBrush(p.pen().color());
    p.drawRoundedRect(body, 1, 1);
    p.restore();
}

void drawLayer(QPainter &p, const QRectF &r, bool shared, bool artboard)
{
    const QRectF sheet = r.adjusted(r.width() * 0.1, r.height() * 0.2, -r.width() * 0.1, -r.height() * 0.2);
    // The back sheet goes first, so that the filled front sheet of a shared layer covers the
    // overlap.
    if (shared)
        p.drawRoundedRect(sheet.translated(-2, -2), 1.5, 1.5);
    if (artboard) {
        p.drawRect(sheet);
        // Two short ticks cross at the corner and tell an artboard from a plain layer.
        p.drawLine(sheet.topLeft() + QPointF(0, -2), sheet.topLeft() + QPointF(0, 2));
        p.drawLine(sheet.topLeft() + QPointF(-2, 0), sheet.topLeft() + QPointF(2, 0));
    } else {
        p.save();
        if (shared)
            p.setBrush(p.pen().color().lighter(150));
        p.drawRoundedRect(sheet, 1.5, 1.5);
        p.restore();
    }
}

} // namespace

namespace SidebarGlyphs {

QIcon icon(const QString &name, const QPalette &palette, const QSize &size)
{
    static const QStringList known = {QStringLiteral("eye"),
                                      QStringLiteral("eye.slash.fill"),
                                      QStringLiteral("lock.fill"),
                                      QStringLiteral("lock.open"),
                                      QStringLiteral("layer.single"),
                                      QStringLiteral("layer.shared"),
                                      QStringLiteral("layer.artboard"),
                                      QStringLiteral("layer.artboard.shared"),
                                      QStringLiteral("Canvas"),
                                      QStringLiteral("rectangle.3.group"),
                                      QStringLiteral("squareshape.controlhandles.on.squareshape.controlhandles"),
                                      QStringLiteral("reference.object.parent"),
                                      QStringLiteral("graphic")};
    // The tests below rely on this check: without it any name starting with "eye" would draw an
    // eye, and an unknown one would end in the last branch. An empty size has no pixels to paint
    // on.
    if (!known.contains(name) || size.isEmpty())
        return QIcon();
    // A size of 16 by 16 gives 32 by 32 pixels, while the device pixel ratio keeps the drawing
    // coordinates at 0 to 16.
    const qreal scale = 2;
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.color(QPalette::WindowText), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The inset of 1 leaves room for the 1.2 wide pen at the edges.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    if (name.startsWith(QLatin1String("eye"))) {
        drawEye(p, r, name != QLatin1String("eye"));
    } else if (name.startsWith(QLatin1String("lock"))) {
        drawLock(p, r, name == QLatin1String("lock.fill"));
    } else if (name.startsWith(QLatin1String("layer"))) {
        drawLayer(p, r, name.endsWith(QLatin1String("shared")), name.contains(QLatin1String("artboard")));
    } else if (name == QLatin1String("Canvas")) {
        p.drawRoundedRect(r.adjusted(r.width() * 0.1, 0, -r.width() * 0.1, 0), 1.5, 1.5);
        p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3),
                   QPointF(r.right() - r.width() * 0.3, r.top() + r.height() * 0.3));
    } else if (name == QLatin1String("rectangle.3.group")) {
        // Two cells of 42% leave a gap of 16% between them; the third sits centred below.
        const QSizeF cell(r.width() * 0.42, r.height() * 0.42);
        p.drawRect(QRectF(r.topLeft(), cell));
        p.drawRect(QRectF(QPointF(r.right() - cell.width(), r.top()), cell));
        p.drawRect(QRectF(QPointF(r.center().x() - cell.width() / 2, r.bottom() - cell.height()), cell));
    } else if (name == QLatin1String("reference.object.parent")) {
        p.drawRoundedRect(r, 2, 2);
        p.drawEllipse(r.center(), r.width() * 0.22, r.height() * 0.22);
    } else {
        // Shared by "graphic" and the control-handles name: two 60% squares in opposite corners,
        // overlapping by 20% of each side.
        const QSizeF cell(r.width() * 0.6, r.height() * 0.6);
        p.drawRect(QRectF(r.topLeft(), cell));
        p.drawRect(QRectF(r.bottomRight() - QPointF(cell.width(), cell.height()), cell));
    }
    // Painting must end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace SidebarGlyphs
