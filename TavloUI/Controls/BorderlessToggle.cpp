#include "BorderlessToggle.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QPainter>

BorderlessToggle::BorderlessToggle(std::function<QIcon(const QColor &)> picture, const QSize &size, QWidget *parent)
    : QAbstractButton(parent), m_picture(std::move(picture)), m_size(size)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

QColor BorderlessToggle::ink() const
{
    return isChecked() ? PaletteColors::controlAccent(palette()) : PaletteColors::secondaryLabel(palette());
}

void BorderlessToggle::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    m_picture(ink()).paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
