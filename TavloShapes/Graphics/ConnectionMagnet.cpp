/*
 * Compares two magnets by edge flag and location, allowing each coordinate to differ by under
 * 1e-6.
 */
#include "ConnectionMagnet.h"

#include <cmath>

bool ConnectionMagnet::operator==(const ConnectionMagnet &other) const
{
    constexpr double tolerance = 1e-6;
    return m_atEdge == other.m_atEdge && std::abs(m_location.x() - other.m_location.x()) < tolerance
        && std::abs(m_location.y() - other.m_location.y()) < tolerance;
}
