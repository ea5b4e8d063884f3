#pragma once
// One stop of a gradient: a colour at a location along the gradient, and the midpoint
// between this stop and the next where their colours mix half and half. Stops are shared
// objects compared by identity: the gradient editor changes them in place and the views that
// draw them follow through the change observers.

#include "VTColor.h"

#include "TavloShapes/Scale/ChangeObserverList.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class Error;

class TAVLOSHAPES_EXPORT ColorStop
{
public:
    using ChangeObserver = ChangeObserverList<ColorStop>::Observer;
    /// Where the colours of neighbouring stops mix evenly when nothing else is said.
    static constexpr double DefaultMidpoint = 0.5;
    /// Locations and midpoints closer than this count as the same.
    static constexpr double SimilarPosition = 0.001;

    /// Location and midpoint are clamped to 0...1; a NaN reads as 0 (location) or the default.
    static std::shared_ptr<ColorStop> create(const VTColorStorage &colorStorage, double location,
                                             double midpoint = DefaultMidpoint);
    ColorStop(const ColorStop &) = delete;
    ColorStop &operator=(const ColorStop &) = delete;

    /// A new stop with the same values and no observers.
    std::shared_ptr<ColorStop> copy() const;

    const VTColorStorage &colorStorage() const { return m_colorStorage; }
    const VTColor &color() const { return m_colorStorage.color(); }
    double location() const { return m_location; }
    double midpoint() const { return m_midpoint; }

    // Each setter tells the observers once when the value changes (NaN is ignored).
    void setColorStorage(const VTColorStorage &colorStorage);
    void setLocation(double location);
    void setMidpoint(double midpoint);

    /// Similar colours (VTColor::isSimilarToColor) and locations and midpoints within
    /// SimilarPosition.
    bool isSimilarToStop(const ColorStop &other) const;
    /// Equal counts and each pair of stops, in order, similar.
    static bool isSimilar(const std::vector<std::shared_ptr<ColorStop>> &stops,
                          const std::vector<std::shared_ptr<ColorStop>> &others);

    /// Stored form: {"color": stored colour, "location", "midpoint"}.
    QVariantMap toVariantMap() const;
    static std::shared_ptr<ColorStop> fromVariantMap(const QVariantMap &map, Error *error = nullptr);

    int addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(int id);

private:
    ColorStop(const VTColorStorage &colorStorage, double location, double midpoint);
    void changed();

    VTColorStorage m_colorStorage;
    double m_location = 0;
    double m_midpoint = DefaultMidpoint;
    ChangeObserverList<ColorStop> m_observers;
};
