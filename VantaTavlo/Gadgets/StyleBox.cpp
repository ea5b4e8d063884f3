/*
 * Paints a rounded, bordered background behind a widget that around() places inside it with an
 * even margin.
 */
#include "StyleBox.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

VTStyleBox::VTStyleBox(QWidget *parent) : QWidget(parent) {}

VTStyleBox *VTStyleBox::around(QWidget *content, int margin, QWidget *parent)
{
    auto *box = new VTStyleBox(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(content);
    return box;
}

void VTStyleBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PaletteColors::named("styleTrayBorder"), 1));
    painter.setBrush(PaletteColors::named("styleTrayBackground"));
    // Half a point inward keeps the one-point border wholly inside the widget; on the full
    // rectangle its outer half would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}
