#pragma once
// Number fields with stepper arrows: TextFieldWithSteppers over one optional number, and
// ValuesTextFieldWithSteppers over a value gathered from the selection, which shows its mixed
// placeholder while the selection disagrees. Text is read and written through a number
// formatter whose bounds the field keeps to; typing commits when editing ends, the arrows
// and the up and down keys write at once.

#include "ControlBinding.h"
#include "NumberFormatter.h"
#include "NumberStepRules.h"
#include "PaletteNSViewAction.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class PaletteStepper;
class PaletteTextField;
class QToolButton;

struct NumberFieldSettings
{
    std::shared_ptr<NumberFormatter> formatter = NumberFormatter::defaultNumberFormatter();
    double delta = 1;
    bool showSteppers = true;
    std::optional<double> minimumTextFieldWidth;
    double maximumTextFieldWidth = std::numeric_limits<double>::infinity();
    QString placeholder;
    /// Always show the empty field with its placeholder.
    bool forcePlaceholderUse = false;
    /// The placeholder of a mixed selection ("mixed"), shown in preference to `placeholder`.
    QString multipleValuesPlaceholder;
    bool allowNegative = true;
    bool allowZero = true;
    Qt::Alignment textAlignment = Qt::AlignLeft;
    /// When set, a reset button sits inside the field's right edge and calls it.
    std::function<void()> reset;
    /// Keep the arrows enabled while there is no value (stepping then starts from 0).
    bool stepsWithoutValue = false;
    bool usePartialDecrements = false;

    NumberStepRules stepRules() const { return {delta, usePartialDecrements, allowNegative, allowZero}; }
};

class TAVLOUI_EXPORT TextFieldWithSteppers : public QWidget
{
    Q_OBJECT

public:
    TextFieldWithSteppers(ControlBinding<std::optional<double>> value, NumberFieldSettings settings,
                          QWidget *parent = nullptr);
    ~TextFieldWithSteppers() override;
    /// A field over a plain number: emptying the field writes nothing. Whole steps, no
    /// limits, no placeholders.
    static TextFieldWithSteppers *forPlainValue(ControlBinding<double> value, std::shared_ptr<NumberFormatter> formatter,
                                                bool showSteppers, Qt::Alignment alignment, double delta,
                                                QWidget *parent = nullptr);

    const NumberFieldSettings &settings() const { return m_settings; }
    void setMaximumTextFieldWidth(double width);
    /// Shows the mixed placeholder or not (the values field follows its selection).
    void setShowsMultipleValuesPlaceholder(bool shows);
    /// Shows the empty field with its placeholder while `forces`, whatever the value; the arrows
    /// still step from the value.
    void setForcesPlaceholder(bool forces);

    PaletteTextField *textField() const { return m_field; }
    PaletteStepper *stepper() const { return m_stepper; }
    QToolButton *resetButton() const { return m_resetButton; }

    void increment();
    void decrement();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(bool up);
    QString text() const;
    void setText(const QString &text);
    bool handleCommand(PaletteNSViewAction action, PaletteTextField *editor);
    void refresh();
    void applyWidths();

    ControlBinding<std::optional<double>> m_value;
    NumberFieldSettings m_settings;
    bool m_showsMultiplePlaceholder = true;
    PaletteTextField *m_field = nullptr;
    PaletteStepper *m_stepper = nullptr;
    QToolButton *m_resetButton = nullptr;
    NotificationToken m_valueToken;
};

/// The number field of inspectors: bound to a value gathered over the selection.
class TAVLOUI_EXPORT ValuesTextFieldWithSteppers : public TextFieldWithSteppers
{
    Q_OBJECT

public:
    using Values = MultipleValues<std::optional<double>>;

    ValuesTextFieldWithSteppers(ControlBinding<Values> value, NumberFieldSettings settings, QWidget *parent = nullptr);

    /// Over plain numbers: only `one` of a number is written.
    static ValuesTextFieldWithSteppers *forValues(ControlBinding<MultipleValues<double>> values,
                                                  NumberFieldSettings settings, QWidget *parent = nullptr);
    /// Over integers: typed numbers are truncated toward zero; numbers outside the integer
    /// range are not written.
    static ValuesTextFieldWithSteppers *forIntegerValues(ControlBinding<MultipleValues<qint64>> values,
                                                         NumberFieldSettings settings, QWidget *parent = nullptr);
    /// The angle field: whole degrees with the degree sign, steps of 1, "mixed" for a mixed
    /// selection.
    static ValuesTextFieldWithSteppers *forAngle(ControlBinding<MultipleValues<double>> angle, bool showSteppers,
                                                 QWidget *parent = nullptr);

    /// The optional number a field shows for a gathered value.
    static std::optional<double> shownNumber(const Values &value);

private:
    ControlBinding<Values> m_values;
    NotificationToken m_valuesToken;
};

/// Mixed values of plain numbers as mixed values of optional numbers; `one` of an absent
/// number, `multiple` and `none` are not written back.
TAVLOUI_EXPORT ControlBinding<MultipleValues<std::optional<double>>>
optionalNumberValues(const ControlBinding<MultipleValues<double>> &values);
