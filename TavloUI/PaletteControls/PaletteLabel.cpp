#include "PaletteLabel.h"

#include "PaletteColors.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

PaletteLabel::PaletteLabel(const QString &text, std::optional<QColor> enabledColor, QWidget *parent)
    : QLabel(text, parent), m_enabledColor(enabledColor)
{
    applyColor();
}

QColor PaletteLabel::shownColor() const
{
    const QPalette &p = palette();
    if (isEnabled())
        return m_enabledColor.value_or(PaletteColors::label(p));
    return PaletteColors::withSystemEffect(PaletteColors::label(p), PaletteColors::SystemEffect::Disabled, p);
}

void PaletteLabel::applyColor()
{
    QPalette p = palette();
    const QColor color = shownColor();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    p.setColor(QPalette::Disabled, QPalette::WindowText, color);
    setPalette(p);
}

void PaletteLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyColor();
}

PaletteToggle::PaletteToggle(const QString &label, ControlBinding<MultipleValues<bool>> state, QWidget *parent)
    : QAbstractButton(parent), m_state(std::move(state))
{
    setAccessibleName(label);
    setFixedSize(15, 15);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        const MultipleValues<bool> value = m_state.value();
        m_state.setValue(MultipleValues<bool>::one(value.isOne() ? !*value.singleValue() : true));
    });
    m_token = m_state.observe([this](const MultipleValues<bool> &) { update(); });
}

QColor PaletteToggle::symbolColor() const
{
    const QPalette &p = palette();
    if (!isEnabled())
        return PaletteColors::withSystemEffect(PaletteColors::label(p), PaletteColors::SystemEffect::Disabled, p);
    const QColor base = m_state.value() == MultipleValues<bool>::one(true) ? PaletteColors::controlAccent(p)
                                                                           : PaletteColors::label(p);
    return m_hover ? PaletteColors::withSystemEffect(base, PaletteColors::SystemEffect::Rollover, p) : base;
}

void PaletteToggle::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaletteToggle::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PaletteToggle::paintEvent(QPaintEvent *)
{
    // Two chain links at an angle; heavier while the pointer is over an enabled button.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double weight = m_hover && isEnabled() ? 2.2 : 1.5;
    painter.setPen(QPen(symbolColor(), weight));
    painter.setBrush(Qt::NoBrush);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(-45);
    const QRectF link(-3, -5.5, 6, 6.5);
    painter.drawRoundedRect(link.translated(0, -1.2), 3, 3);
    painter.drawRoundedRect(link.translated(0, 4.2), 3, 3);
}
