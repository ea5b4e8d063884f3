#include "PaletteSlider.h"

#include "PaletteControlStyle.h"
#include "PaletteLabel.h"

#include <TavloShapes/Scale/VTScale.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSlider>

#include <cmath>

PaletteSlider::PaletteSlider(ControlBinding<double> value, double minimum, double maximum, QWidget *minimumValueLabel,
                             QWidget *maximumValueLabel, const QString &label, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_minimum(minimum), m_maximum(maximum),
      m_slider(new QSlider(Qt::Horizontal, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!label.isNull())
        row->addWidget(new PaletteLabel(label, std::nullopt, this));
    if (minimumValueLabel)
        row->addWidget(minimumValueLabel);
    m_slider->setRange(0, resolution);
    m_slider->setMinimumWidth(40);
    row->addWidget(m_slider, 1);
    if (maximumValueLabel)
        row->addWidget(maximumValueLabel);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (!m_refreshing)
            m_value.setValue(valueAt(position));
    });
    m_token = m_value.observe([this](double) { refresh(); });
    refresh();
}

int PaletteSlider::positionFor(double value) const
{
    if (!(m_maximum > m_minimum) || !std::isfinite(value))
        return 0;
    const double fraction = std::clamp((value - m_minimum) / (m_maximum - m_minimum), 0.0, 1.0);
    return int(std::lround(fraction * resolution));
}

double PaletteSlider::valueAt(int position) const
{
    return m_minimum + (m_maximum - m_minimum) * double(position) / resolution;
}

void PaletteSlider::refresh()
{
    // Showing a value writes nothing, even one outside the range.
    m_refreshing = true;
    m_slider->setValue(positionFor(m_value.value()));
    m_refreshing = false;
}

namespace {

ControlBinding<double> sliderValue(const ControlBinding<MultipleValues<double>> &value, double defaultValue)
{
    return value.map<double>(
        [defaultValue](const MultipleValues<double> &v) { return v.singleValue().value_or(defaultValue); },
        [](double x) { return std::optional(MultipleValues<double>::one(x)); });
}

ControlBinding<double> sliderValue(const ControlBinding<std::optional<double>> &value, double defaultValue)
{
    return value.map<double>([defaultValue](const std::optional<double> &v) { return v.value_or(defaultValue); },
                             [](double x) { return std::optional(std::optional<double>(x)); });
}

NumberFieldSettings numberFieldSettings(std::shared_ptr<NumberFormatter> formatter, double delta,
                                        std::optional<double> minimumTextFieldWidth)
{
    NumberFieldSettings settings;
    if (formatter)
        settings.formatter = std::move(formatter);
    settings.delta = delta;
    settings.minimumTextFieldWidth = minimumTextFieldWidth;
    return settings;
}

} // namespace

PaletteSlider *mixedValueSlider(ControlBinding<MultipleValues<double>> value, double minimum, double maximum,
                                QWidget *minimumValueLabel, QWidget *maximumValueLabel, QWidget *parent)
{
    return new PaletteSlider(sliderValue(value, 0), minimum, maximum, minimumValueLabel, maximumValueLabel, QString(),
                             parent);
}

PaletteSliderRow::PaletteSliderRow(QWidget *parent) : QWidget(parent) {}

void PaletteSliderRow::place(PaletteSlider *slider, QWidget *field, double minimumSliderWidth)
{
    m_slider = slider;
    m_field = field;
    m_minimumSliderWidth = minimumSliderWidth;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(PaletteControlStyle::normalSpacing));
    row->addWidget(slider, 1);
    row->addWidget(field);
    applyHeight();
    m_sizeToken = PaletteControlStyle::currentSize().observe([this](PaletteControlStyle::Size) { applyHeight(); });
}

void PaletteSliderRow::applyHeight()
{
    const int height = int(PaletteControlStyle::sliderHeight(PaletteControlStyle::currentSize().get()));
    m_slider->setFixedHeight(height);
    if (m_minimumSliderWidth > 0)
        m_slider->setMinimumWidth(int(m_minimumSliderWidth));
}

SliderWithValuesTextField::SliderWithValuesTextField(SliderRowLabels labels, ControlBinding<MultipleValues<double>> value,
                                                     double defaultValue, Range range,
                                                     std::shared_ptr<NumberFormatter> formatter, double delta,
                                                     std::optional<double> minimumTextFieldWidth,
                                                     const QString &multipleValuesPlaceholder, QWidget *parent)
    : PaletteSliderRow(parent)
{
    NumberFieldSettings settings = numberFieldSettings(std::move(formatter), delta, minimumTextFieldWidth);
    settings.multipleValuesPlaceholder = multipleValuesPlaceholder;
    auto *field = ValuesTextFieldWithSteppers::forValues(value, std::move(settings), this);
    field->setMaximumTextFieldWidth(SliderTextFieldMaxWidth);
    place(new PaletteSlider(sliderValue(value, defaultValue), range.minimum, range.maximum, labels.minimumValueLabel,
                            labels.maximumValueLabel, labels.label, this),
          field);
}

SliderWithTextField::SliderWithTextField(SliderRowLabels labels, ControlBinding<std::optional<double>> value,
                                         double defaultValue, Range range, std::shared_ptr<NumberFormatter> formatter,
                                         double delta, std::optional<double> minimumTextFieldWidth,
                                         std::optional<double> maximumTextFieldWidth, QWidget *parent)
    : PaletteSliderRow(parent)
{
    auto *field = new TextFieldWithSteppers(value, numberFieldSettings(std::move(formatter), delta, minimumTextFieldWidth),
                                            this);
    field->setMaximumTextFieldWidth(maximumTextFieldWidth.value_or(SliderTextFieldMaxWidth));
    place(new PaletteSlider(sliderValue(value, defaultValue), range.minimum, range.maximum, labels.minimumValueLabel,
                            labels.maximumValueLabel, labels.label, this),
          field, 85);
}

SliderWithTextField *SliderWithTextField::forPlainValue(SliderRowLabels labels, ControlBinding<double> value,
                                                        Range range, std::shared_ptr<NumberFormatter> formatter,
                                                        double delta, std::optional<double> minimumTextFieldWidth,
                                                        std::optional<double> maximumTextFieldWidth, QWidget *parent)
{
    auto optional = value.map<std::optional<double>>([](double v) { return std::optional<double>(v); },
                                                     [](const std::optional<double> &v) { return v; });
    return new SliderWithTextField(std::move(labels), std::move(optional), 0, range, std::move(formatter), delta,
                                   minimumTextFieldWidth, maximumTextFieldWidth, parent);
}

UnitFieldOptions SliderWithUnitValuesTextField::unitFieldOptions(Range range)
{
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = VTScale::unitPointScale();
    options.allowNegatives = range.minimum < 0;
    options.allowZero = range.minimum <= 0;
    options.incrementByTinyUnits = true;
    return options;
}

SliderWithUnitValuesTextField::SliderWithUnitValuesTextField(SliderRowLabels labels,
                                                             ControlBinding<MultipleValues<double>> value,
                                                             double defaultValue, Range range,
                                                             std::optional<double> minimumTextFieldWidth,
                                                             const QString &multipleValuesPlaceholder, QWidget *parent)
    : PaletteSliderRow(parent)
{
    auto *field = NewUnitValuesTextField::forLengths(unitFieldOptions(range), value, minimumTextFieldWidth,
                                                     multipleValuesPlaceholder, this);
    field->setMaximumWidth(int(SliderTextFieldMaxWidth));
    place(new PaletteSlider(sliderValue(value, defaultValue), range.minimum, range.maximum, labels.minimumValueLabel,
                            labels.maximumValueLabel, labels.label, this),
          field);
}

SliderWithUnitTextField::SliderWithUnitTextField(SliderRowLabels labels, ControlBinding<std::optional<double>> value,
                                                 double defaultValue, Range range,
                                                 std::optional<double> minimumTextFieldWidth, QWidget *parent)
    : PaletteSliderRow(parent)
{
    auto *field = NewUnitTextField::forValue(SliderWithUnitValuesTextField::unitFieldOptions(range), value,
                                             minimumTextFieldWidth, QString(), this);
    field->setMaximumTextFieldWidth(SliderTextFieldMaxWidth);
    place(new PaletteSlider(sliderValue(value, defaultValue), range.minimum, range.maximum, labels.minimumValueLabel,
                            labels.maximumValueLabel, labels.label, this),
          field);
}
