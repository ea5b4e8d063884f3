#pragma once
// A canvas's drawing scale and units: which unit lengths are shown in, and how many display
// units one paper unit stands for ("1 in = 12 ft", "1:100"). Canvas geometry is always in
// points on paper; a length in points becomes a display length by multiplying with the
// representative fraction (display length / paper length) and dividing by the display unit's
// points per unit.
//
// A scale is a shared, observable object (canvases hold it, fields and rulers watch it).
// Every setter that changes a value calls the change observers once, synchronously, on the
// calling (main) thread; `UnitChangeNotification` is the name the notification centre posts
// the same change under, with the scale as object and `UnitsKey` -> the display units.

#include "ChangeObserverList.h"
#include "DistanceUnit.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class QScreen;

/// Posted with the changed scale as object whenever a scale setter changes something.
inline constexpr const char *UnitChangeNotification = "UnitChangeNotification";
/// User-info key of that notification (the display units' raw value), and the preference key
/// that holds the name of the default units ("Inches", "Centimeters").
inline constexpr const char *UnitsKey = "Units";

class TAVLOSHAPES_EXPORT VTScale
{
public:
    using ChangeObserver = ChangeObserverList<VTScale>::Observer;

    /// A fresh scale: 1:1 in the default units, scale not enabled.
    VTScale();
    VTScale(const VTScale &) = delete;
    VTScale &operator=(const VTScale &) = delete;

    static std::shared_ptr<VTScale> create();
    /// An independent scale with the same values and no observers.
    std::shared_ptr<VTScale> clone() const;
    /// Copies the values of `other` (observers are told once when anything changed).
    void setValuesFromScale(const VTScale &other);

    // Class-wide scales and settings (main thread only).
    /// Points shown as points, 1:1; shared, not to be changed by its users.
    static std::shared_ptr<VTScale> unitPointScale();
    /// The scale that stands for "no scale" (scaleString "No Scale", lengths in points).
    static std::shared_ptr<VTScale> disabled();
    static DistanceUnit defaultUnits();
    static void setDefaultUnits(DistanceUnit unit);
    /// Applies the units preference value: "Inches" or "Centimeters"; other text is ignored.
    static bool setDefaultUnitsFromPreference(const QString &value);

    /// Whether objects keep their size on the ruler when the scale changes ("Rescale
    /// Automatically") rather than their apparent size. Setting a scale text leaves it alone.
    bool scaleEnabled() const { return m_scaleEnabled; }
    void setScaleEnabled(bool enabled);

    /// True for a "No Scale" scale: lengths are shown 1:1 and scaleString() is "No Scale".
    bool isDisabled() const { return m_values.disabled; }

    /// The scale as text: "No Scale"; "1:100" for a ratio; "1 in = 12 ft" (paper = display).
    QString scaleString() const;
    /// The scale text of an actual scale; absent (null) for a "No Scale" scale.
    QString enabledScaleString() const;
    /// Reads a scale text; see validateScaleString(). `localized` also accepts the translated
    /// "No Scale". Bad text leaves the scale unchanged, answers false and sets `error`.
    bool setScaleString(const QString &text, bool localized = false, Error *error = nullptr);
    /// Whether `text` reads as a scale: "No Scale"; "P:D" (both in the display units); or
    /// "P [unit] = D [unit]" with lengths as VTDistanceParse reads them ("1 in = 12 ft",
    /// "1/4\" = 1'", "1pt=1pt", "1 cm = 1 m"; a side without a unit takes the other's, and
    /// both without take the display units). Numbers must be positive and the ratio within
    /// 1e-6 .. 1e9; text over 200 characters is refused.
    static bool validateScaleString(const QString &text, Error *error = nullptr);

    /// Display length / paper length, both in points (144 for "1 in = 12 ft", 100 for "1:100").
    double representativeFraction() const;

    DistanceUnit displayUnits() const { return m_values.displayUnits; }
    DistanceUnit paperUnits() const { return m_values.paperUnits; }
    double displayNumber() const { return m_values.displayNumber; }
    double paperNumber() const { return m_values.paperNumber; }
    static DistanceUnit paperUnitForDisplayUnit(DistanceUnit unit)
    {
        return DistanceUnits::paperUnitForDisplayUnit(unit);
    }

    /// `displayNumber` display units stand for `paperNumber` paper units. Numbers that are not
    /// positive and finite are refused (answer false, nothing changes).
    bool setDisplay(double displayNumber, DistanceUnit displayUnits, double paperNumber, DistanceUnit paperUnits);
    /// Changes the display units, the paper units following them; the representative fraction
    /// (and so every drawing) stays; a ratio stays a ratio.
    void setRepresentativeFractionUnits(DistanceUnit unit);

    /// The name of the display units for rulers ("Inches", "Centimeters"...) and the ruler's
    /// canvas points per display unit.
    QString rulerUnits() const { return nameForUnits(m_values.displayUnits); }
    double rulerPointsPerUnit() const;
    static QString nameForUnits(DistanceUnit unit) { return DistanceUnits::name(unit); }

    /// A length in canvas points as text in the display units, at the scale ("1.5 in",
    /// "3 cm", "12' 6\"", "1 1/2 in"). `forEditing` leaves out grouping separators so the
    /// text reads back with VTDistanceParse. Rounded to `smallestPossible` (canvas points;
    /// the default keeps three decimals, 1/64 inch for fractions). A length that is not a
    /// finite number gives a null string; every other length gives text, also for "No Scale".
    QString unitStringForValue(double points, bool forEditing) const;
    QString unitStringForValue(double points, double smallestPossible, bool forEditing) const;
    /// The same in the paper units, without the scale.
    QString paperUnitStringForValue(double points, bool forEditing) const;
    QString paperUnitStringForValue(double points, double smallestPossible, bool forEditing) const;
    /// Reads a typed length (VTDistanceParse, display units by default) into canvas points.
    bool pointsForUnitString(const QString &text, double *points, Error *error = nullptr) const;

    /// A step for fields, in display (or paper) lengths in points, before the scale: one
    /// unit, or a small part of it ("tiny units": 1/8 inch, 1 inch for feet, 1 mm for cm...).
    double stepperIncrementIncrementingByTinyUnits(bool tinyUnits) const;
    double paperStepperIncrementIncrementingByTinyUnits(bool tinyUnits) const;
    /// The smallest canvas distance worth showing at `pixelsPerPoint` device pixels per canvas
    /// point: one device pixel, rounded up to a round step of the display unit (1, 2 or 5
    /// times a power of ten; powers of two of an inch for the inch and foot kinds).
    double smallestInterestingDistance(double pixelsPerPoint) const;

    /// Points per unit.
    static double scaleFactorForUnits(DistanceUnit unit) { return DistanceUnits::pointsPerUnit(unit); }
    /// The next larger unit, or nothing (the "0 = none" of the unit menus).
    static std::optional<DistanceUnit> largerUnitsForUnits(DistanceUnit unit) { return DistanceUnits::largerUnit(unit); }
    /// Physical dots per inch of `screen` (the primary screen when null), 0 when unknown.
    static double screenDPI(const QScreen *screen);

    /// Stored form: {"DisplayUnits", "PaperUnits" (raw values), "DisplayNumber", "PaperNumber",
    /// "Ratio" (bool), "NoScale" (bool), "ScaleEnabled" (bool)}.
    QVariantMap toVariantMap() const;
    /// Reads the stored form; wrong types, unknown units and bad numbers fail with an error.
    static std::shared_ptr<VTScale> fromVariantMap(const QVariantMap &map, Error *error = nullptr);

    /// Same values (observers are not compared).
    bool isEqualToScale(const VTScale &other) const;

    int addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(int id);

private:
    struct Values
    {
        double displayNumber = 1;
        DistanceUnit displayUnits = DistanceUnit::Inches;
        double paperNumber = 1;
        DistanceUnit paperUnits = DistanceUnit::Inches;
        bool ratio = true;     ///< the numbers are a plain ratio "paper:display"
        bool disabled = false; ///< "No Scale"
        bool operator==(const Values &) const = default;
    };
    static double fractionOf(const Values &values);
    void applyValues(const Values &values, bool scaleEnabled);
    static std::optional<Values> parseScaleString(const QString &text, DistanceUnit displayUnits, bool localized,
                                                  Error *error);
    QString formatLength(double points, DistanceUnit unit, double pointsPerCanvasPoint, double smallestPossible,
                         bool forEditing) const;
    void changed();

    Values m_values;
    bool m_scaleEnabled = false;
    ChangeObserverList<VTScale> m_observers;
};
