/*
 * Draws colour swatches and control borders with plain functions that keep no state.
 * ColorSwatchControl::paint settles pattern and mixed values itself and hands a single colour or
 * none to ColorSwatch::paint, which it also uses for the white ground of the mixed look.
 * ControlBorder::paint strokes around the edge of the rectangle with no fill, so content drawn
 * earlier stays visible.
 */
#include "ColorSwatch.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Drawing/PatternTiles.h>

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>

QLineF ColorSwatch::slash(const QRectF &r)
{
    return QLineF(r.bottomLeft(), r.topRight());
}

void ColorSwatch::paint(QPainter &painter, const QRectF &r, const std::optional<VTColor> &color)
{
    painter.save();
    if (!color) {
        painter.fillRect(r, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::red, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(slash(r));
        painter.restore();
        return;
    }
    const double alpha = color->alphaComponent();
    // Both triangles lie under the translucent fill, so half-transparent red shows as about 128,
    // 0, 0 over the black and 255, 128, 128 over the white.
    if (alpha >= 0 && alpha < 1) {
        QPainterPath upper(r.topLeft());
        upper.lineTo(r.topRight());
        upper.lineTo(r.bottomLeft());
        upper.closeSubpath();
        QPainterPath lower(r.topRight());
        lower.lineTo(r.bottomRight());
        lower.lineTo(r.bottomLeft());
        lower.closeSubpath();
        painter.fillPath(upper, Qt::black);
        painter.fillPath(lower, Qt::white);
    }
    painter.fillRect(r, color->toQColor());
    painter.restore();
}

void ColorSwatchControl::paint(QPainter &painter, const QRectF &r, const MultipleValues<VTColor> &color)
{
    if (const auto &single = color.singleValue(); single && single->space() == VTColor::Space::Pattern) {
        const QImage tile = PatternTiles::tile(single->patternIndex(), single->patternForeground().toQColor(),
                                               single->patternBackground().toQColor());
        if (!tile.isNull())
            painter.fillRect(r, QBrush(tile));
        return;
    }
    // Tested before the last call, which draws the no-colour slash when there is no single value.
    if (color.isMultiple()) {
        ColorSwatch::paint(painter, r, VTColor::whiteColor());
        painter.save();
        QFont font = painter.font();
        // This size also sets the lift below: a quarter of 24 raises the rectangle's top by 6 and
        // so its centre by 3.
        font.setPixelSize(24);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
        // The ellipsis glyph sits on the baseline; lift it to the swatch's middle.
        painter.drawText(r.adjusted(0, -font.pixelSize() / 4.0, 0, 0), Qt::AlignCenter, QStringLiteral("\u2026"));
        painter.restore();
        return;
    }
    ColorSwatch::paint(painter, r, color.singleValue());
}

// cornerRadius and enabled matter only in the dark appearance, for the fading hairline.
void ControlBorder::paint(QPainter &painter, const QRectF &r, double cornerRadius, bool enabled, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto soft = [&](const QColor &color, const QPointF &offset) {
        QColor faint = color;
        faint.setAlphaF(faint.alphaF() * 0.5f);
        painter.setPen(QPen(faint, 1.0));
        // A pen 1 wide on a rectangle grown by 0.5 covers the strip just outside r: with r
        // starting at 10, the line fills 9 to 10.
        painter.drawRect(r.translated(offset).adjusted(-0.5, -0.5, 0.5, 0.5));
    };
    if (!PaletteColors::isDark(palette)) {
        const QColor shadow = PaletteColors::separator(palette).darker(110);
        soft(shadow, {0, 0});
        // Drawn at full strength over the soft outline's lower edge, which makes the bottom the
        // strongest side.
        painter.setPen(QPen(shadow, 1.0));
        painter.drawLine(QLineF(r.left(), r.bottom() + 0.5, r.right(), r.bottom() + 0.5));
    } else {
        soft(palette.color(QPalette::Mid), {0, 0});
        if (enabled) {
            QLinearGradient fade(r.topLeft(), r.bottomLeft());
            fade.setColorAt(0, PaletteColors::tertiaryLabel(palette));
            fade.setColorAt(1, Qt::transparent);
            QPen pen(QBrush(fade), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.drawRoundedRect(r, cornerRadius, cornerRadius);
        }
    }
    painter.restore();
}
