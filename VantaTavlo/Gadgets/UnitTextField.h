#pragma once
// A length field with steppers: it shows a length given in points as text in the units of a
// drawing scale, reads typed text back into points through the unit fields' one parser
// (UnitFieldRules), refuses text that is no acceptable length (an alert, and the previous text
// shown again), and steps with its buttons and the Up and Down arrows in the scale's increments,
// in quarter and half steps near zero. A stepper button is greyed while a step would change
// nothing. "--" stands for several different values, and cannot be stepped.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Preferences/VTTextField.h"

#include <TavloUI/PaletteControls/UnitFieldRules.h>

#include <memory>

class VTScale;

class VANTATAVLOAPP_EXPORT UnitTextField : public VTAbstractTextField
{
    Q_OBJECT

public:
    static inline const QString MultipleValuesText = QStringLiteral("--");
    static inline const QString NoScaleText = QStringLiteral("NO SCALE SET");

    explicit UnitTextField(QWidget *parent = nullptr);

    const std::shared_ptr<VTScale> &currentScale() const { return m_scale; }
    void setScale(const std::shared_ptr<VTScale> &scale);
    void allowNegativeNumbers(bool allow) { m_allowNegatives = allow; }
    void allowZero(bool allow) { m_allowZero = allow; }
    void allowPercentages(bool allow) { m_allowPercentages = allow; }
    /// Paper units also set the precision to 1 point (switching them off keeps it).
    void setUsePaperUnits(bool paper);
    bool usePaperUnits() const { return m_usePaperUnits; }
    double precision() const { return m_precision; }
    void setPrecision(double points) { m_precision = points; }
    bool incrementByTinyUnits() const { return m_incrementByTinyUnits; }
    void setIncrementByTinyUnits(bool tiny) { m_incrementByTinyUnits = tiny; }
    bool usePartialDecrements() const { return m_usePartialDecrements; }
    void setUsePartialDecrements(bool partial) { m_usePartialDecrements = partial; }

    /// Shows `text` in the control text colour and keeps it as the text a refused entry brings
    /// back; the disabled-coloured twin shows it greyed.
    void setStringValue(const QString &text);
    void setDisabledColoredStringValue(const QString &text);
    /// The length of the text in points; 0 for text that does not read.
    double doubleValue() const { return doubleValueForString(stringValue()); }
    double doubleValueForString(const QString &text) const;
    /// Shows the length (empty without a scale), in the control text colour or greyed.
    void setDoubleValue(double points);
    void setDisabledColoredDoubleValue(double points);
    /// With a scale, the length in points rounded to the nearest whole point (ties to even) or
    /// narrowed to single precision; without one, the text's leading number as a plain field
    /// reads it.
    int intValue() const;
    qint64 integerValue() const;
    float floatValue() const;
    /// With a scale, the length in points shown as setDoubleValue() shows it; without one, the
    /// number as a plain field shows it.
    void setIntValue(int points);
    void setIntegerValue(qint64 points);
    void setFloatValue(float points);
    /// The text a step shows for `points`.
    QString stringForValue(double points) const;
    QString incrementUnitString(const QString &text, bool bigIncrement) const;
    QString decrementUnitString(const QString &text, bool bigIncrement) const;
    void revertToPreviousStringValue();

    void incrementAction(Qt::KeyboardModifiers modifiers) override;
    void decrementAction(Qt::KeyboardModifiers modifiers) override;
    bool doCommand(Command command) override;
    bool textShouldEndEditing(const QString &text) override;

private:
    UnitFieldRules rules() const;
    bool bigStep(Qt::KeyboardModifiers modifiers) const;
    void step(bool up, bool big);
    void updateSteppers();
    /// The text setDoubleValue() shows for `points`.
    QString formattedValue(double points) const;
    void setTextColor(const QColor &color);
    /// Shows a number without a scale, as a plain field does (not kept for a refused entry).
    void setPlainNumber(double value);

    std::shared_ptr<VTScale> m_scale;
    double m_precision = 0.125;
    bool m_usePaperUnits = false;
    bool m_allowNegatives = true;
    bool m_allowZero = true;
    bool m_allowPercentages = false;
    bool m_incrementByTinyUnits = true;
    bool m_usePartialDecrements = true;
    QString m_lastStringValue;
    bool m_hasLastStringValue = false;
};
