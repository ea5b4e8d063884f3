/*
 * Holds one gradient stop and tells its observers when it changes. Construction and the setters
 * pass numbers through the same clamping, so location and midpoint stay within 0 to 1. The setters
 * compare the clamped value first, then store it, then notify, which lets observers read the new
 * state from the stop. The stored form carries the plain colour and the two numbers, and reading
 * it back builds a fresh stop without observers.
 */
#include "ColorStop.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// NaN is tested first because std::clamp would hand it through. Infinities clamp to the nearer
// end.
double position(double value, double fallback)
{
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

ColorStop::ColorStop(const VTColorStorage &colorStorage, double location, double midpoint)
    : m_colorStorage(colorStorage), m_location(position(location, 0)), m_midpoint(position(midpoint, DefaultMidpoint))
{
}

std::shared_ptr<ColorStop> ColorStop::create(const VTColorStorage &colorStorage, double location, double midpoint)
{
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<ColorStop>(new ColorStop(colorStorage, location, midpoint));
}

std::shared_ptr<ColorStop> ColorStop::copy() const
{
    return create(m_colorStorage, m_location, m_midpoint);
}

void ColorStop::setColorStorage(const VTColorStorage &colorStorage)
{
    if (colorStorage == m_colorStorage)
        return;
    m_colorStorage = colorStorage;
    changed();
}

void ColorStop::setLocation(double location)
{
    // The clamped value is compared, so setting 1.4 on a stop at 1 notifies nobody. NaN needs its
    // own test, or position() would turn it into 0 and move the stop.
    if (std::isnan(location) || position(location, 0) == m_location)
        return;
    m_location = position(location, 0);
    changed();
}

void ColorStop::setMidpoint(double midpoint)
{
    if (std::isnan(midpoint) || position(midpoint, DefaultMidpoint) == m_midpoint)
        return;
    m_midpoint = position(midpoint, DefaultMidpoint);
    changed();
}

bool ColorStop::isSimilarToStop(const ColorStop &other) const
{
    // Locations 0.2 and 0.2005 are similar, 0.2 and 0.202 are not. The colours come last because
    // measuring them costs the most.
    return std::fabs(m_location - other.m_location) < SimilarPosition
           && std::fabs(m_midpoint - other.m_midpoint) < SimilarPosition && color().isSimilarToColor(other.color());
}

bool ColorStop::isSimilar(const std::vector<std::shared_ptr<ColorStop>> &stops,
                          const std::vector<std::shared_ptr<ColorStop>> &others)
{
    if (stops.size() != others.size())
        return false;
    for (size_t i = 0; i < stops.size(); ++i) {
        // An empty entry matches only another empty entry; the pointers differ exactly when one of
        // the two is set.
        if (!stops[i] || !others[i]) {
            if (stops[i] != others[i])
                return false;
            continue;
        }
        if (!stops[i]->isSimilarToStop(*others[i]))
            return false;
    }
    return true;
}

QVariantMap ColorStop::toVariantMap() const
{
    return {
        {QStringLiteral("color"), color().toVariantMap()},
        {QStringLiteral("location"), m_location},
        {QStringLiteral("midpoint"), m_midpoint},
    };
}

std::shared_ptr<ColorStop> ColorStop::fromVariantMap(const QVariantMap &map, Error *error)
{
    auto fail = [&](const QString &reason) -> std::shared_ptr<ColorStop> {
        setError(error, Error(QString::fromLatin1(VTColorErrors::Domain), VTColorErrors::InvalidPropertyList,
                              QCoreApplication::translate("TavloColor", "The stored gradient stop cannot be read."),
                              reason));
        return nullptr;
    };
    const QVariant colorValue = map.value(QStringLiteral("color"));
    if (colorValue.typeId() != QMetaType::QVariantMap)
        return fail(QCoreApplication::translate("TavloColor", "The stop has no colour."));
    const std::optional<VTColor> color = VTColor::fromVariantMap(colorValue.toMap(), error);
    // VTColor has received the error pointer already, so its more exact reason is not replaced.
    if (!color)
        return nullptr;
    auto number = [&](const QString &key, double fallback) -> std::optional<double> {
        if (!map.contains(key))
            return fallback;
        const QVariant value = map.value(key);
        bool ok = false;
        const double result = value.toDouble(&ok);
        // QVariant would convert "0.5" and true to numbers, so text and booleans are refused by
        // type. An absent key takes the fallback, but a present value that is no number fails the
        // whole stop.
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool
            || !std::isfinite(result))
            return std::nullopt;
        return result;
    };
    const std::optional<double> location = number(QStringLiteral("location"), 0);
    const std::optional<double> midpoint = number(QStringLiteral("midpoint"), DefaultMidpoint);
    if (!location || !midpoint)
        return fail(QCoreApplication::translate("TavloColor", "The stop's location or midpoint is not a number."));
    // Numbers outside the range are not errors here: a stored location of 1.5 becomes 1.
    return create(VTColorStorage(*color), *location, *midpoint);
}

int ColorStop::addChangeObserver(ChangeObserver observer)
{
    return m_observers.add(std::move(observer));
}

void ColorStop::removeChangeObserver(int id)
{
    m_observers.remove(id);
}

void ColorStop::changed()
{
    m_observers.notify(*this);
}
