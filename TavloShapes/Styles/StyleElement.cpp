/*
 * Copies and compares the line ends held by styles, and formats and compares numbers for style
 * descriptions.
 */
#include "StyleElement.h"

#include <TavloShapes/Shapes/LineEnd.h>

#include <cmath>

StyleLineEnd::StyleLineEnd(const std::shared_ptr<const LineEnd> &lineEnd)
    : m_lineEnd(lineEnd ? std::make_shared<const LineEnd>(*lineEnd) : nullptr)
{
}

bool StyleLineEnd::operator==(const StyleLineEnd &other) const
{
    if (!m_lineEnd || !other.m_lineEnd)
        return !m_lineEnd && !other.m_lineEnd;
    return *m_lineEnd == *other.m_lineEnd;
}

namespace StyleDescription {

QString number(double value) { return QString::number(value, 'g', 4); }

bool nearlyEqual(double a, double b)
{
    // Catches two equal infinities, whose difference is NaN and would fail the tolerance test
    // below.
    if (a == b)
        return true;
    return std::abs(a - b) <= 1e-3 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace StyleDescription
