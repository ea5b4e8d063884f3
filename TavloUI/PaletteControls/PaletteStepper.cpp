/*
 * Draws a button split into an upper and a lower half and turns a left press into one step at
 * once, followed by timed steps while the button stays down. The pressed half is the shared state:
 * a press sets it, step() reads it to choose the callback, painting highlights it, and release or
 * disabling clears it and stops the timer.
 */
#include "PaletteStepper.h"

#include "PaletteColors.h"
#include "PaletteControlStyle.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
constexpr int firstRepeatDelay = 400;
constexpr int repeatInterval = 80;
}

PaletteStepper::PaletteStepper(QWidget *parent) : QWidget(parent), m_repeat(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_repeat, &QTimer::timeout, this, [this] {
        // The timer starts with the long first delay and changes to the short one at its first
        // tick. Held for 600 ms, the button steps at 0, 400, 480 and 560 ms.
        m_repeat->setInterval(repeatInterval);
        step();
    });
}

QSize PaletteStepper::sizeHint() const
{
    return PaletteControlStyle::isSmall(PaletteControlStyle::currentSize().get()) ? QSize(11, 18) : QSize(13, 22);
}

void PaletteStepper::step()
{
    if (!isEnabled())
        return;
    if (m_pressed == Half::Up && m_increment)
        m_increment();
    else if (m_pressed == Half::Down && m_decrement)
        m_decrement();
}

void PaletteStepper::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_pressed = event->position().y() < height() / 2.0 ? Half::Up : Half::Down;
    update();
    // step() picks its callback from m_pressed, so the half has to be set before this call.
    step();
    m_repeat->start(firstRepeatDelay);
}

void PaletteStepper::mouseReleaseEvent(QMouseEvent *)
{
    m_repeat->stop();
    m_pressed = Half::None;
    update();
}

void PaletteStepper::changeEvent(QEvent *event)
{
    // Qt delivers no release to a disabled widget, so a stepper disabled while held has to end the
    // press here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_repeat->stop();
        m_pressed = Half::None;
    }
    QWidget::changeEvent(event);
}

void PaletteStepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette &pal = palette();
    painter.setPen(PaletteColors::separator(pal));
    painter.setBrush(isEnabled() ? PaletteColors::control(pal) : PaletteColors::controlBackgroundDisabled(pal));
    painter.drawRoundedRect(bounds, 3, 3);
    const double midY = bounds.center().y();
    if (m_pressed != Half::None) {
        const QRectF half = m_pressed == Half::Up ? QRectF(bounds.left(), bounds.top(), bounds.width(), midY - bounds.top())
                                                  : QRectF(bounds.left(), midY, bounds.width(), bounds.bottom() - midY);
        // The inset keeps the highlight off the outline.
        painter.fillRect(half.adjusted(1, 1, -1, -1), PaletteColors::pressedControl(pal));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? PaletteColors::controlText(pal) : PaletteColors::disabledControlText(pal));
    const double cx = bounds.center().x();
    // At 13 by 22 the outline is 12 wide, so arm is 3 and rise 2.4; with midY at 11 the upper
    // arrow runs from 8 up to 5.6.
    const double arm = bounds.width() * 0.25;
    const double rise = arm * 0.8;
    QPainterPath up;
    up.moveTo(cx - arm, midY - 3);
    up.lineTo(cx + arm, midY - 3);
    up.lineTo(cx, midY - 3 - rise);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(cx - arm, midY + 3);
    down.lineTo(cx + arm, midY + 3);
    down.lineTo(cx, midY + 3 + rise);
    down.closeSubpath();
    painter.drawPath(up);
    painter.drawPath(down);
}
