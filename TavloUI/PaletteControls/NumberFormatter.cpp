#include "NumberFormatter.h"

#include <TavloShapes/Scale/VTDistanceParse.h>
#include <Vanta/VFLocalization.h>

#include <QtCore/QLocale>

#include <cmath>

namespace {

/// Longest text a field reads; anything longer is no number a person typed.
constexpr qsizetype maximumTextLength = 1000;

QLocale withoutGrouping(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QLocale fieldLocale() { return withoutGrouping(QLocale()); }

} // namespace

QString NumberFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return QString();
    const QLocale locale = fieldLocale();
    QString text = locale.toString(value, 'f', m_maximumFractionDigits);
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.indexOf(point);
    if (pointAt >= 0) {
        const qsizetype keep = pointAt + point.size() + m_minimumFractionDigits;
        while (text.size() > keep && text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // Rounding may leave "-0".
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

std::optional<double> NumberFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = 0;
    if (!trimmed.isEmpty() && trimmed.size() <= maximumTextLength) {
        value = fieldLocale().toDouble(trimmed, &ok);
        if (!ok)
            value = withoutGrouping(QLocale::c()).toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value)) {
        if (errorDescription)
            *errorDescription = VFLocalizedString("Localizable", "Invalid number");
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<NumberFormatter> NumberFormatter::defaultNumberFormatter() { return std::make_shared<NumberFormatter>(); }

QString AngleFormatter::degreeSymbol() { return QStringLiteral("\u00B0"); }

QString AngleFormatter::stringFromNumber(double value) const
{
    NumberFormatter whole;
    const QString number = whole.stringFromNumber(value);
    return number.isEmpty() ? number : number + degreeSymbol();
}

std::optional<double> AngleFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    QString expression = text;
    expression.remove(degreeSymbol());
    double result = 0;
    if (expression.size() <= maximumTextLength && VTExpressionParse(&result, expression))
        expression = QString::number(result, 'g', QLocale::FloatingPointShortest);
    return NumberFormatter().numberFromString(expression, errorDescription);
}
