#pragma once
// What a unit length field shows, reads and steps to, apart from any widget: lengths in
// points shown in the canvas's units through its drawing scale, typed lengths with units,
// percentages, and page counts.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/UnitValue.h>

#include <QtCore/QString>

#include <limits>
#include <memory>
#include <optional>

class VTScale;

/// The options of a unit field, in the order the fields take them.
struct UnitFieldOptions
{
    bool includeSteppers = false;
    /// The scale of the canvas being edited; without one the field shows "No Scale Set" and
    /// changes nothing.
    std::shared_ptr<VTScale> currentScale;
    double fieldPrecision = 0.125;
    /// Show, read and step in the scale's paper units, without the drawing scale.
    bool paperUnits = false;
    bool allowNegatives = false;
    bool allowZero = false;
    bool allowPercentages = false;
    bool incrementByTinyUnits = false;
    /// Within one step of zero, step through quarter and half steps.
    bool usePartialDecrements = false;
    /// The value is a count of printer pages.
    bool usePages = false;
};

/// The answer of reading typed text.
struct UnitFieldParse
{
    enum class Outcome {
        Write,   ///< write `value`
        Refuse,  ///< the text is no acceptable value: sound the alert, write nothing
        Ignore,  ///< nothing to do (no scale)
    };
    Outcome outcome = Outcome::Ignore;
    UnitValue value;
};

class TAVLOUI_EXPORT UnitFieldRules
{
public:
    explicit UnitFieldRules(UnitFieldOptions options) : m_options(std::move(options)) {}

    const UnitFieldOptions &options() const { return m_options; }
    /// The scale the rules work with: absent when there is none, or when its drawing scale
    /// is no positive finite number (nothing sensible can be shown through it).
    const VTScale *usableScale() const;

    /// The field's text for `value`; empty for no value or while a placeholder is shown.
    QString text(const std::optional<UnitValue> &value, bool showsPlaceholder) const;
    /// Reads committed text; `current` is the value the field showed.
    UnitFieldParse parse(const QString &text, const std::optional<UnitValue> &current) const;

    /// One step of the arrows in points (ten steps for `tenfold`); 0 without a usable scale.
    double stepSize(bool tenfold) const;
    /// The value an arrow gives, or nothing when it changes nothing.
    std::optional<UnitValue> incremented(const std::optional<UnitValue> &current, bool tenfold) const;
    std::optional<UnitValue> decremented(const std::optional<UnitValue> &current, bool tenfold) const;

    /// The page words, looked up in the user's language.
    static QString pageWord();
    static QString pagesWord();
    static QString noScaleText();

private:
    bool breaksLimits(double value) const;

    UnitFieldOptions m_options;
};
