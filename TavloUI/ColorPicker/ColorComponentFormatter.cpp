#include "ColorComponentFormatter.h"

#include <cmath>

ColorComponentFormatter::ColorComponentFormatter(double multiplier, bool percent)
    : m_multiplier(percent ? 100.0 : multiplier), m_percent(percent)
{
}

QString ColorComponentFormatter::stringFromNumber(double value) const
{
    const QString number = NumberFormatter::stringFromNumber(value * m_multiplier);
    return m_percent && !number.isEmpty() ? number + QLatin1Char('%') : number;
}

std::optional<double> ColorComponentFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    QString typed = text.trimmed();
    if (m_percent && typed.endsWith(QLatin1Char('%')))
        typed.chop(1);
    const std::optional<double> number = NumberFormatter::numberFromString(typed.trimmed(), errorDescription);
    if (!number)
        return std::nullopt;
    return *number / m_multiplier;
}

std::shared_ptr<ColorComponentFormatter> ColorComponentFormatter::rgb()
{
    static const auto shared = [] {
        auto f = std::make_shared<ColorComponentFormatter>(255.0, false);
        f->setMinimum(0);
        f->setMaximum(1);
        return f;
    }();
    return shared;
}

std::shared_ptr<ColorComponentFormatter> ColorComponentFormatter::percentage()
{
    static const auto shared = [] {
        auto f = std::make_shared<ColorComponentFormatter>(100.0, true);
        f->setMinimum(0);
        f->setMaximum(1);
        return f;
    }();
    return shared;
}

std::shared_ptr<ColorComponentFormatter> ColorComponentFormatter::hue()
{
    static const auto shared = std::make_shared<ColorComponentFormatter>(360.0, false);
    return shared;
}
