#pragma once
// Unit length fields: NewUnitTextField over one optional length, NewUnitValuesTextField over
// a length gathered from the selection. Lengths are points; the text is in the canvas's
// units through its scale, which the field watches, so a change of units shows the same
// length anew.

#include "ControlBinding.h"
#include "PaletteNSViewAction.h"
#include "UnitFieldRules.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <limits>
#include <optional>

class PaletteStepper;
class PaletteTextField;

class TAVLOUI_EXPORT NewUnitTextField : public QWidget
{
    Q_OBJECT

public:
    using CommandHandler = std::function<bool(PaletteNSViewAction, PaletteTextField *)>;

    NewUnitTextField(UnitFieldOptions options, ControlBinding<std::optional<UnitValue>> unitValue,
                     std::optional<double> minimumTextFieldWidth = std::nullopt,
                     const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);
    ~NewUnitTextField() override;
    /// Over an optional length in points; percentages are not accepted.
    static NewUnitTextField *forValue(UnitFieldOptions options, ControlBinding<std::optional<double>> value,
                                      std::optional<double> minimumTextFieldWidth = std::nullopt,
                                      const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);

    const UnitFieldRules &rules() const { return m_rules; }
    /// Shows, reads and steps through `scale` from now on (the palettes' fields follow the
    /// canvas shown, each canvas counting in its own units).
    void setCurrentScale(std::shared_ptr<VTScale> scale);
    void setMaximumTextFieldWidth(double width);
    /// Consulted for the commands other than the up and down arrows.
    void setSupplementalCommandHandler(CommandHandler handler) { m_supplemental = std::move(handler); }
    /// Shows the placeholder (and no text) or not.
    void setMultipleValuesPlaceholder(const QString &placeholder);

    PaletteTextField *textField() const { return m_field; }
    PaletteStepper *stepper() const { return m_stepper; }

    /// The text the field shows now, and the reading of committed text.
    QString text() const;
    void setText(const QString &text);
    void increment(bool tenfold);
    void decrement(bool tenfold);
    bool handleCommand(PaletteNSViewAction action, PaletteTextField *editor);

private:
    void refresh();
    void watchScale();
    void unwatchScale();

    UnitFieldRules m_rules;
    ControlBinding<std::optional<UnitValue>> m_unitValue;
    std::optional<double> m_minimumWidth;
    double m_maximumWidth = std::numeric_limits<double>::infinity();
    QString m_placeholder;
    CommandHandler m_supplemental;
    PaletteTextField *m_field = nullptr;
    PaletteStepper *m_stepper = nullptr;
    NotificationToken m_valueToken;
    int m_scaleObserver = -1;
};

class TAVLOUI_EXPORT NewUnitValuesTextField : public NewUnitTextField
{
    Q_OBJECT

public:
    /// Over gathered unit values, used unchanged: a typed percentage reaches the consumer.
    NewUnitValuesTextField(UnitFieldOptions options, ControlBinding<MultipleValues<UnitValue>> value,
                           std::optional<double> minimumTextFieldWidth = std::nullopt,
                           const QString &multipleValuesPlaceholder = QString(), QWidget *parent = nullptr);
    /// Over gathered plain lengths: a typed percentage arrives as its bare fraction.
    static NewUnitValuesTextField *forLengths(UnitFieldOptions options, ControlBinding<MultipleValues<double>> lengths,
                                              std::optional<double> minimumTextFieldWidth = std::nullopt,
                                              const QString &multipleValuesPlaceholder = QString(),
                                              QWidget *parent = nullptr);

private:
    ControlBinding<MultipleValues<UnitValue>> m_values;
    QString m_mixedPlaceholder;
    NotificationToken m_valuesToken;
};
