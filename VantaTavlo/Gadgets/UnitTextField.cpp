#include "UnitTextField.h"


#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

UnitTextField::UnitTextField(QWidget *parent) : VTAbstractTextField(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { updateSteppers(); });
}

UnitFieldRules UnitTextField::rules() const
{
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = m_scale;
    options.fieldPrecision = m_precision;
    options.paperUnits = m_usePaperUnits;
    options.allowNegatives = m_allowNegatives;
    options.allowZero = m_allowZero;
    options.allowPercentages = false; // a percentage is taken as typed, never read as a length
    options.incrementByTinyUnits = m_incrementByTinyUnits;
    options.usePartialDecrements = m_usePartialDecrements;
    return UnitFieldRules(options);
}

void UnitTextField::setScale(const std::shared_ptr<VTScale> &scale)
{
    m_scale = scale;
    updateSteppers();
}

void UnitTextField::setUsePaperUnits(bool paper)
{
    m_usePaperUnits = paper;
    if (paper)
        m_precision = 1.0;
}

void UnitTextField::setStringValue(const QString &text)
{
    m_lastStringValue = text;
    m_hasLastStringValue = true;
    VTAbstractTextField::setStringValue(text);
    setTextColor(PaletteColors::controlText(palette()));
    updateSteppers();
}

void UnitTextField::setDisabledColoredStringValue(const QString &text)
{
    setStringValue(text);
    setTextColor(PaletteColors::disabledControlText(palette()));
}

void UnitTextField::setTextColor(const QColor &color)
{
    QPalette colors = lineEdit()->palette();
    colors.setColor(QPalette::Active, QPalette::Text, color);
    colors.setColor(QPalette::Inactive, QPalette::Text, color);
    lineEdit()->setPalette(colors);
}

double UnitTextField::doubleValueForString(const QString &text) const
{
    // The one parser of the unit fields, without its limits: a value is read as it stands.
    UnitFieldOptions options = rules().options();
    options.allowNegatives = true;
    options.allowZero = true;
    const UnitFieldParse parsed = UnitFieldRules(options).parse(text, std::nullopt);
    return parsed.outcome == UnitFieldParse::Outcome::Write ? parsed.value.value : 0.0;
}

QString UnitTextField::formattedValue(double points) const
{
    if (!m_scale)
        return QString();
    return m_usePaperUnits ? m_scale->paperUnitStringForValue(points, m_precision, true)
                           : m_scale->unitStringForValue(points, true);
}

void UnitTextField::setDoubleValue(double points)
{
    setStringValue(formattedValue(points));
}

void UnitTextField::setDisabledColoredDoubleValue(double points)
{
    setDisabledColoredStringValue(formattedValue(points));
}

int UnitTextField::intValue() const
{
    return int(integerValue());
}

qint64 UnitTextField::integerValue() const
{
    if (!m_scale)
        return qint64(VTTextField::leadingNumber(stringValue()));
    return qint64(std::nearbyint(doubleValue())); // the default rounding: nearest, ties to even
}

float UnitTextField::floatValue() const
{
    return m_scale ? float(doubleValue()) : float(VTTextField::leadingNumber(stringValue()));
}

void UnitTextField::setPlainNumber(double value)
{
    VTAbstractTextField::setStringValue(QString::number(value, 'g', 15));
    updateSteppers();
}

void UnitTextField::setIntValue(int points)
{
    setIntegerValue(points);
}

void UnitTextField::setIntegerValue(qint64 points)
{
    if (m_scale)
        setDoubleValue(double(points));
    else
        setPlainNumber(double(points));
}

void UnitTextField::setFloatValue(float points)
{
    if (m_scale)
        setDoubleValue(double(points));
    else
        setPlainNumber(double(points));
}

QString UnitTextField::stringForValue(double points) const
{
    if (!m_scale)
        return NoScaleText;
    // The text keeps a quarter step: a partial step rounded away would leave the field stuck.
    const double quarter = rules().stepSize(false) / 4;
    const double smallest = quarter > 0 ? std::min(m_precision, quarter / 10) : m_precision;
    if (m_usePaperUnits)
        return m_scale->paperUnitStringForValue(points, smallest, true);
    const bool inches = VTScale::paperUnitForDisplayUnit(m_scale->displayUnits()) == DistanceUnit::Inches;
    return m_scale->unitStringForValue(points, inches ? 0.28125 : smallest, true);
}

QString UnitTextField::incrementUnitString(const QString &text, bool bigIncrement) const
{
    if (text == MultipleValuesText)
        return text;
    const std::optional<UnitValue> next = rules().incremented(UnitValue::length(doubleValueForString(text)), bigIncrement);
    return next ? stringForValue(next->value) : text;
}

QString UnitTextField::decrementUnitString(const QString &text, bool bigIncrement) const
{
    if (text == MultipleValuesText)
        return text;
    const std::optional<UnitValue> next = rules().decremented(UnitValue::length(doubleValueForString(text)), bigIncrement);
    return next ? stringForValue(next->value) : text;
}

void UnitTextField::revertToPreviousStringValue()
{
    if (m_hasLastStringValue)
        VTAbstractTextField::setStringValue(m_lastStringValue);
}

bool UnitTextField::bigStep(Qt::KeyboardModifiers modifiers) const
{
    return modifiers & (Qt::ShiftModifier | Qt::AltModifier);
}

void UnitTextField::step(bool up, bool big)
{
    if (stringValue() == MultipleValuesText) {
        beep();
        return;
    }
    setStringValue(up ? incrementUnitString(stringValue(), big) : decrementUnitString(stringValue(), big));
    emit action();
}

void UnitTextField::incrementAction(Qt::KeyboardModifiers modifiers)
{
    step(true, bigStep(modifiers));
}

void UnitTextField::decrementAction(Qt::KeyboardModifiers modifiers)
{
    step(false, bigStep(modifiers));
}

bool UnitTextField::doCommand(Command command)
{
    switch (command) {
    case Command::MoveUp:
        incrementAction(Qt::NoModifier);
        return true;
    case Command::MoveUpAndModifySelection:
        incrementAction(Qt::ShiftModifier);
        return true;
    case Command::MoveDown:
        decrementAction(Qt::NoModifier);
        return true;
    case Command::MoveDownAndModifySelection:
        decrementAction(Qt::ShiftModifier);
        return true;
    }
    return false;
}

bool UnitTextField::textShouldEndEditing(const QString &text)
{
    if (!VTAbstractTextField::textShouldEndEditing(text))
        return false;
    if (m_allowPercentages && text.trimmed().endsWith(QLatin1Char('%'))) {
        static const QRegularExpression leading(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
        const QRegularExpressionMatch match = leading.match(text);
        if (match.hasMatch() && match.captured(0).trimmed().toDouble() > 0)
            return true; // taken as typed: the caller reads the percentage itself
    }
    if (rules().parse(text, std::nullopt).outcome == UnitFieldParse::Outcome::Write)
        return true;
    // Refused: the alert, and the text from before the edit; the edit still ends.
    beep();
    revertToPreviousStringValue();
    return true;
}

void UnitTextField::updateSteppers()
{
    const QString text = stringValue();
    if (!m_scale || text == MultipleValuesText) {
        minValueReached(false);
        maxValueReached(false);
        return;
    }
    // A button whose step would leave the value as it is, is greyed.
    const double value = doubleValueForString(text);
    const UnitFieldRules unitRules = rules();
    const std::optional<UnitValue> down = unitRules.decremented(UnitValue::length(value), false);
    const std::optional<UnitValue> up = unitRules.incremented(UnitValue::length(value), false);
    minValueReached(!down || qFuzzyCompare(down->value + 1, value + 1));
    maxValueReached(!up || qFuzzyCompare(up->value + 1, value + 1));
}
