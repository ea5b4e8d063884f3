#pragma once
// Number formatters of the palette fields: plain decimal text in the user's locale, with
// optional bounds that the fields clamp to, and the angle formatter that writes whole degrees
// and reads arithmetic ("30+15°").

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <memory>
#include <optional>

class TAVLOUI_EXPORT NumberFormatter
{
public:
    NumberFormatter() = default;
    virtual ~NumberFormatter() = default;

    std::optional<double> minimum() const { return m_minimum; }
    void setMinimum(std::optional<double> minimum) { m_minimum = minimum; }
    std::optional<double> maximum() const { return m_maximum; }
    void setMaximum(std::optional<double> maximum) { m_maximum = maximum; }
    /// Digits after the decimal point: at most `maximum` (rounding), at least `minimum`. A new
    /// formatter shows whole numbers.
    int minimumFractionDigits() const { return m_minimumFractionDigits; }
    void setMinimumFractionDigits(int digits) { m_minimumFractionDigits = qBound(0, digits, 15); }
    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(int digits) { m_maximumFractionDigits = qBound(0, digits, 15); }

    /// The text of `value`; empty for a value that is not a finite number.
    virtual QString stringFromNumber(double value) const;
    /// Reads typed text as a number: the locale's decimal form or the plain C form, without
    /// grouping. Text that is no finite number gives nothing and, when asked, a description.
    virtual std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const;

    /// A new plain formatter, the default of the number and unit fields.
    static std::shared_ptr<NumberFormatter> defaultNumberFormatter();

private:
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 0;
};

/// Angles in degrees: "45°" (whole degrees, not wrapped), and arithmetic with or without the
/// degree sign when typed.
class TAVLOUI_EXPORT AngleFormatter : public NumberFormatter
{
public:
    static QString degreeSymbol();

    QString stringFromNumber(double value) const override;
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;
};
