#include "PercentFormatter.h"

#include <QtCore/QLocale>

#include <cmath>

QString PercentFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return {};
    return QLocale().toString(std::round(value * 100.0)) + QLocale().percent();
}

std::optional<double> PercentFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    QString number = text.trimmed();
    if (number.endsWith(QLocale().percent()) || number.endsWith(QLatin1Char('%')))
        number.chop(1);
    const std::optional<double> percent = NumberFormatter::numberFromString(number.trimmed(), errorDescription);
    if (!percent)
        return std::nullopt;
    return *percent / 100.0;
}

const std::shared_ptr<PercentFormatter> &PercentFormatter::shared()
{
    static const std::shared_ptr<PercentFormatter> formatter = std::make_shared<PercentFormatter>();
    return formatter;
}
