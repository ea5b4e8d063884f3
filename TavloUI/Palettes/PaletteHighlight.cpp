#include "PaletteHighlight.h"

#include "PaletteModel.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

PaletteHighlight *PaletteHighlight::install(QWidget *view, const QList<PaletteType> &palettes, PaletteModel *model,
                                            Shape shape)
{
    if (!view || !model)
        return nullptr;
    return new PaletteHighlight(view, palettes, *model, shape);
}

PaletteHighlight::PaletteHighlight(QWidget *view, const QList<PaletteType> &palettes, PaletteModel &model, Shape shape)
    : QWidget(view), m_palettes(palettes), m_shape(shape), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("paletteHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Forth and back over 0.75 seconds each way, for as long as the tint is on.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(750);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::currentLoopChanged, this, [this](int loop) {
        m_animation->setDirection(loop % 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    });
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    view->installEventFilter(this);
    setGeometry(view->rect());
    raise();
    m_token = model.highlightedPalette.observe([this](const PaletteType &type) { highlightedPaletteChanged(type); });
}

void PaletteHighlight::highlightedPaletteChanged(PaletteType type)
{
    if (m_palettes.contains(type)) {
        m_backgroundHighlight = !m_backgroundHighlight;
        if (m_backgroundHighlight)
            m_animation->start();
        else
            m_animation->stop();
    } else if (m_backgroundHighlight) {
        m_backgroundHighlight = false;
        m_animation->stop();
    }
    update();
}

double PaletteHighlight::tintOpacity() const
{
    if (!m_backgroundHighlight)
        return 0;
    // Pulses between the clear colour and half the selected-control colour.
    const double phase = m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toDouble() : 1.0;
    return 0.5 * phase;
}

bool PaletteHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteHighlight::paintEvent(QPaintEvent *)
{
    const double opacity = tintOpacity();
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(opacity);
    QPainterPath shape;
    if (m_shape == Shape::bar)
        shape.addRoundedRect(QRectF(rect()), BarCornerRadius, BarCornerRadius);
    else
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -8), 10, 10);
    painter.fillPath(shape, tint);
}
