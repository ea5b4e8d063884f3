#pragma once
// A length typed or shown in a unit field: points, or a fraction the consumer applies to each
// object's own length (typed as a percentage into a field that showed no single value).

#include <QtCore/QHashFunctions>

#include <cstddef>
#include <functional>

struct UnitValue
{
    /// Points, or with `isPercentage` a fraction (0.5 for 50 %).
    double value = 0;
    bool isPercentage = false;

    static UnitValue length(double points) { return {points, false}; }
    static UnitValue percentage(double fraction) { return {fraction, true}; }

    bool operator==(const UnitValue &) const = default;
};

inline std::size_t qHash(const UnitValue &unitValue, std::size_t seed = 0)
{
    return qHashMulti(seed, unitValue.value, unitValue.isPercentage);
}

template<>
struct std::hash<UnitValue>
{
    std::size_t operator()(const UnitValue &unitValue) const noexcept { return qHash(unitValue); }
};
