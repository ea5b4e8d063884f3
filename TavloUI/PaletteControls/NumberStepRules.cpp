#include "NumberStepRules.h"

#include "NumberFormatter.h"

#include <cmath>

namespace {
constexpr double epsilon = 0.0001;
}

double NumberStepRules::up(double v) const
{
    const double d = delta;
    const double q = d * 0.25;
    const double h = d * 0.5;
    if (usePartialDecrements && ((v >= 0 && v < d && std::abs(v - d) > epsilon) || (v < 0 && std::abs(v) <= d))) {
        if (v < 0)
            return std::abs(v) <= q ? 0 : std::abs(v) <= h ? -q : -h;
        if (q > v && std::abs(v - q) > epsilon)
            return q;
        if (h > v && std::abs(v - h) > epsilon)
            return h;
        return d;
    }
    const double n = d * std::ceil(v / d);
    return std::abs(n - v) < epsilon ? n + d : n;
}

double NumberStepRules::down(double v) const
{
    const double d = delta;
    const double q = d * 0.25;
    const double h = d * 0.5;
    double result;
    if (usePartialDecrements && std::abs(v) <= d) {
        const double magnitude = std::abs(v);
        if (v > 0)
            result = q >= v ? 0 : h >= v ? q : h;
        else if (v == 0)
            result = -q;
        else if (magnitude < q)
            result = -q;
        else if (magnitude < h)
            result = -h;
        else if (magnitude < d)
            result = -d;
        else
            result = v - d;
    } else {
        const double n = d * std::floor(v / d);
        result = std::abs(n - v) < epsilon ? n - d : n;
    }
    if (!allowNegative && result < 0)
        result = 0;
    if (!allowZero && result == 0)
        result = usePartialDecrements ? q : d;
    return result;
}

double NumberStepRules::limited(double x, const NumberFormatter *formatter) const
{
    if (!allowNegative && x < 0)
        x = 0;
    if (!allowZero && x == 0)
        x = delta;
    if (formatter) {
        if (formatter->minimum() && x < *formatter->minimum())
            return *formatter->minimum();
        if (formatter->maximum())
            x = std::min(x, *formatter->maximum());
    }
    return x;
}
