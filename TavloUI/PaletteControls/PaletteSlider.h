#pragma once
// Sliders of the palettes over numbers in a closed range, writing every change of a drag at
// once, with optional views at both ends; and the slider rows that pair one with a number or
// unit length field.

#include "ControlBinding.h"
#include "TextFieldWithSteppers.h"
#include "UnitTextField.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtWidgets/QWidget>

#include <optional>

class QSlider;

class TAVLOUI_EXPORT PaletteSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr int resolution = 1000;

    PaletteSlider(ControlBinding<double> value, double minimum, double maximum, QWidget *minimumValueLabel = nullptr,
                  QWidget *maximumValueLabel = nullptr, const QString &label = QString(), QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    /// Moves the slider to the position that stands for `value` (clamped into the range).
    int positionFor(double value) const;
    double valueAt(int position) const;

private:
    void refresh();

    ControlBinding<double> m_value;
    double m_minimum;
    double m_maximum;
    QSlider *m_slider;
    bool m_refreshing = false;
    NotificationToken m_token;
};

/// A bare slider over a mixed value: it stands at 0 unless the value is single, and each
/// change writes `one` of the new value.
TAVLOUI_EXPORT PaletteSlider *mixedValueSlider(ControlBinding<MultipleValues<double>> value, double minimum,
                                               double maximum, QWidget *minimumValueLabel = nullptr,
                                               QWidget *maximumValueLabel = nullptr, QWidget *parent = nullptr);

/// The common shape of the slider rows: the slider, then the field.
class TAVLOUI_EXPORT PaletteSliderRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr double SliderTextFieldMaxWidth = 80.0;

    struct Range
    {
        double minimum = 0;
        double maximum = 1;
    };

    PaletteSlider *slider() const { return m_slider; }
    QWidget *field() const { return m_field; }

protected:
    explicit PaletteSliderRow(QWidget *parent);
    void place(PaletteSlider *slider, QWidget *field, double minimumSliderWidth = 0);

private:
    void applyHeight();

    PaletteSlider *m_slider = nullptr;
    QWidget *m_field = nullptr;
    double m_minimumSliderWidth = 0;
    NotificationToken m_sizeToken;
};

struct SliderRowLabels
{
    QString label;
    QWidget *minimumValueLabel = nullptr;
    QWidget *maximumValueLabel = nullptr;
};

/// Over a mixed value, with a number field.
class TAVLOUI_EXPORT SliderWithValuesTextField : public PaletteSliderRow
{
    Q_OBJECT

public:
    SliderWithValuesTextField(SliderRowLabels labels, ControlBinding<MultipleValues<double>> value,
                              double defaultValue = 0, Range range = {},
                              std::shared_ptr<NumberFormatter> formatter = nullptr, double delta = 0.01,
                              std::optional<double> minimumTextFieldWidth = std::nullopt,
                              const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);
};

/// Over an optional number, with a number field.
class TAVLOUI_EXPORT SliderWithTextField : public PaletteSliderRow
{
    Q_OBJECT

public:
    SliderWithTextField(SliderRowLabels labels, ControlBinding<std::optional<double>> value, double defaultValue = 0,
                        Range range = {}, std::shared_ptr<NumberFormatter> formatter = nullptr, double delta = 0.01,
                        std::optional<double> minimumTextFieldWidth = std::nullopt,
                        std::optional<double> maximumTextFieldWidth = std::nullopt, QWidget *parent = nullptr);
    /// Over a plain number: emptying the field writes nothing.
    static SliderWithTextField *forPlainValue(SliderRowLabels labels, ControlBinding<double> value, Range range = {},
                                              std::shared_ptr<NumberFormatter> formatter = nullptr,
                                              double delta = 0.01,
                                              std::optional<double> minimumTextFieldWidth = std::nullopt,
                                              std::optional<double> maximumTextFieldWidth = std::nullopt,
                                              QWidget *parent = nullptr);
};

/// Over a mixed length, with a unit field in points.
class TAVLOUI_EXPORT SliderWithUnitValuesTextField : public PaletteSliderRow
{
    Q_OBJECT

public:
    SliderWithUnitValuesTextField(SliderRowLabels labels, ControlBinding<MultipleValues<double>> value,
                                  double defaultValue = 0, Range range = {},
                                  std::optional<double> minimumTextFieldWidth = std::nullopt,
                                  const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);
    /// The options of the row's unit field for a slider range.
    static UnitFieldOptions unitFieldOptions(Range range);
};

/// Over an optional length, with a unit field in points.
class TAVLOUI_EXPORT SliderWithUnitTextField : public PaletteSliderRow
{
    Q_OBJECT

public:
    SliderWithUnitTextField(SliderRowLabels labels, ControlBinding<std::optional<double>> value,
                            double defaultValue = 0, Range range = {},
                            std::optional<double> minimumTextFieldWidth = std::nullopt, QWidget *parent = nullptr);
};
