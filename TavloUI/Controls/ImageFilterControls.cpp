#include "ImageFilterControls.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Frames are laid out with y measured up from the row's bottom edge; Qt measures down.
QRect rowRect(const QWidget *row, double x, double y, double width, double height)
{
    return QRect(int(x), int(row->height() - y - height), int(width), int(height));
}

QFont smallLabelFont()
{
    QFont font = QApplication::font("QLabel");
    font.setPointSizeF(std::max(1.0, font.pointSizeF() - 2.0));
    return font;
}

QLabel *makeCaption(QWidget *row)
{
    auto *label = new QLabel(row);
    label->setGeometry(rowRect(row, 0, 0, 50, 19));
    label->setFont(smallLabelFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *makeSmallField(QWidget *row)
{
    auto *field = new QLineEdit(row);
    field->setFont(smallLabelFont());
    return field;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// --- VTPositionControl ----------------------------------------------------------------------

VTPositionControl::VTPositionControl(QWidget *parent) : QWidget(parent) {}

QPointF VTPositionControl::position() const
{
    std::lock_guard lock(m_mutex);
    return m_position;
}

void VTPositionControl::setPosition(const QPointF &position)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_position == position)
            return;
        m_position = position;
    }
    update();
    emit positionChanged(position);
}

void VTPositionControl::setX(double x)
{
    setPosition(QPointF(x, position().y()));
}

void VTPositionControl::setY(double y)
{
    setPosition(QPointF(position().x(), y));
}

QPointF VTPositionControl::positionForPoint(const QPointF &point) const
{
    const QRectF bounds = rect();
    const double w = std::max(1.0, bounds.width());
    const double h = std::max(1.0, bounds.height());
    const double x = std::clamp(point.x(), bounds.left(), bounds.left() + w);
    const double y = std::clamp(point.y(), bounds.top(), bounds.top() + h);
    return QPointF((x - bounds.left()) / w, (bounds.top() + h - y) / h);
}

QPointF VTPositionControl::markerPoint() const
{
    const QRectF bounds = rect();
    const QPointF p = position();
    return QPointF(bounds.left() + p.x() * bounds.width(), bounds.top() + (1.0 - p.y()) * bounds.height());
}

void VTPositionControl::track(const QPointF &point)
{
    update();
    const QPointF clamped(std::clamp(point.x(), 0.0, double(width())), std::clamp(point.y(), 0.0, double(height())));
    if (clamped == m_lastPoint)
        return;
    m_lastPoint = clamped;
    setPosition(positionForPoint(clamped));
}

void VTPositionControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (QWidget *focus = window()->focusWidget())
        focus->clearFocus();
    m_lastPoint = QPointF(-1, -1);
    track(event->position());
}

void VTPositionControl::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        track(event->position());
}

void VTPositionControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, palette().color(QPalette::Mid));
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    auto cross = [&](const QPointF &p, const QColor &color) {
        painter.fillRect(QRectF(p.x() - 4, p.y(), 9, 1), color);
        painter.fillRect(QRectF(p.x(), p.y() - 4, 1, 9), color);
    };
    cross(markerPoint(), Qt::gray);
    cross(bounds.center(), Qt::black);
}

// --- VTIImageFiltersPositionControl ----------------------------------------------------------

VTIImageFiltersPositionControl::VTIImageFiltersPositionControl(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_label = makeCaption(this);
    m_label->setGeometry(rowRect(this, 0, 6, 50, 19));
    m_positionView = new VTPositionControl(this);
    m_positionView->setGeometry(rowRect(this, m_label->geometry().right() + 1 + 6, 0, 35, 35));
    m_xField = makeSmallField(this);
    m_xField->setGeometry(rowRect(this, m_positionView->geometry().right() + 1 + 6, 8, 40, 19));
    m_yField = makeSmallField(this);
    m_yField->setGeometry(rowRect(this, m_xField->geometry().right() + 1 + 6, 8, 40, 19));

    auto bindField = [this](QLineEdit *field, void (VTIImageFiltersPositionControl::*setter)(double)) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, setter] {
            bool ok = false;
            const double value = field->text().toDouble(&ok);
            if (ok && std::isfinite(value))
                (this->*setter)(value);
            else
                positionDidChange(); // shows the coordinate again
        });
    };
    bindField(m_xField, &VTIImageFiltersPositionControl::setPositionX);
    bindField(m_yField, &VTIImageFiltersPositionControl::setPositionY);
    connect(m_positionView, &VTPositionControl::positionChanged, this, &VTIImageFiltersPositionControl::positionDidChange);
    m_xField->setText(numberText(positionX()));
    m_yField->setText(numberText(positionY()));
}

double VTIImageFiltersPositionControl::positionX() const { return m_positionView->position().x(); }
double VTIImageFiltersPositionControl::positionY() const { return m_positionView->position().y(); }
void VTIImageFiltersPositionControl::setPositionX(double x) { m_positionView->setX(x); }
void VTIImageFiltersPositionControl::setPositionY(double y) { m_positionView->setY(y); }

void VTIImageFiltersPositionControl::positionDidChange()
{
    m_xField->setText(numberText(positionX()));
    m_yField->setText(numberText(positionY()));
    const QVariant value = QVariant::fromValue(m_positionView->position());
    {
        std::lock_guard lock(m_mutex);
        if (m_filterValue == value)
            return;
        m_filterValue = value;
    }
    emit filterValueChanged(value);
}

QVariant VTIImageFiltersPositionControl::filterValue() const
{
    std::lock_guard lock(m_mutex);
    return m_filterValue;
}

void VTIImageFiltersPositionControl::setFilterValue(const QVariant &value)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_filterValue == value)
            return;
        m_filterValue = value;
    }
    if (value.canConvert<QPointF>())
        m_positionView->setPosition(value.toPointF());
    emit filterValueChanged(value);
}

// --- VTIImageFiltersSliderControl ------------------------------------------------------------

VTIImageFiltersSliderControl::VTIImageFiltersSliderControl(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    m_label = makeCaption(this);
    m_input = makeSmallField(this);
    m_input->setGeometry(rowRect(this, w - 35, 0, 35, 19));
    const int sliderX = m_label->geometry().right() + 1 + 6;
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setGeometry(rowRect(this, sliderX, 0, m_input->geometry().x() - 6 - sliderX, 19));
    m_slider->setRange(0, sliderSteps);

    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (m_showing)
            return;
        setFilterValue(m_min + (m_max - m_min) * double(step) / sliderSteps);
    });
    connect(m_input, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const double value = m_input->text().toDouble(&ok);
        if (ok && std::isfinite(value))
            setFilterValue(value);
        else
            showValue();
    });
}

void VTIImageFiltersSliderControl::setSliderMin(double minimum)
{
    m_min = minimum;
    showValue();
}

void VTIImageFiltersSliderControl::setSliderMax(double maximum)
{
    m_max = maximum;
    showValue();
}

QVariant VTIImageFiltersSliderControl::filterValue() const
{
    std::lock_guard lock(m_mutex);
    return m_filterValue;
}

void VTIImageFiltersSliderControl::setFilterValue(const QVariant &value)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_filterValue == value)
            return;
        m_filterValue = value;
    }
    showValue();
    emit filterValueChanged(value);
}

void VTIImageFiltersSliderControl::showValue()
{
    const QVariant value = filterValue();
    m_showing = true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && std::isfinite(number)) {
        const double span = m_max - m_min;
        const double fraction = span != 0.0 ? std::clamp((number - m_min) / span, 0.0, 1.0) : 0.0;
        m_slider->setValue(int(std::lround(fraction * sliderSteps)));
        m_input->setText(numberText(number));
    } else {
        m_input->clear();
    }
    m_showing = false;
}
