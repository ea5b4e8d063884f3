/*
 * Shows one angle binding both as a dial and as a number field. The dial counts in integer tenths
 * of a degree: turning it writes the angle through the binding, and a change of the bound value
 * comes back through the observer into refresh(). RotationControls hands the same binding to both
 * controls, so neither refers to the other.
 */
#include "RotationControls.h"

#include "PaletteControlStyle.h"
#include "TextFieldWithSteppers.h"

#include <QtWidgets/QHBoxLayout>

#include <cmath>

namespace {
/// Dial positions per degree.
constexpr int stepsPerDegree = 10;
} // namespace

RotationSlider::RotationSlider(ControlBinding<MultipleValues<double>> value, QWidget *parent)
    : QDial(parent), m_value(std::move(value))
{
    setRange(0, 360 * stepsPerDegree);
    setWrapping(true);
    setNotchesVisible(false);
    setValue(0);
    connect(this, &QDial::valueChanged, this, [this] {
        if (!m_refreshing)
            m_value.setValue(MultipleValues<double>::one(angle()));
    });
    m_token = m_value.observe([this](const MultipleValues<double> &) { refresh(); });
    refresh();
}

double RotationSlider::angle() const { return double(value()) / stepsPerDegree; }

void RotationSlider::refresh()
{
    const std::optional<double> single = m_value.value().singleValue();
    if (!single || !std::isfinite(*single))
        return;
    // setValue() emits valueChanged at once; the flag keeps the lambda from writing the rounded
    // dial angle back, which would turn a bound 12.34 into 12.3.
    m_refreshing = true;
    // The dial keeps within its range; angles outside 0 to 360 show where they point.
    const double wrapped = std::fmod(std::fmod(*single, 360) + 360, 360);
    // An angle of -90 wraps to 270 and lands on position 2700.
    setValue(int(std::lround(wrapped * stepsPerDegree)));
    m_refreshing = false;
}

RotationControls::RotationControls(ControlBinding<MultipleValues<double>> value, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(PaletteControlStyle::smallSpacing));
    m_slider = new RotationSlider(value, this);
    m_field = ValuesTextFieldWithSteppers::forAngle(value, true, this);
    m_field->setMaximumWidth(60);
    row->addWidget(m_slider);
    row->addWidget(m_field);
}
