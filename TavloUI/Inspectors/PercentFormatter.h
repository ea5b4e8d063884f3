#pragma once
// Fractions shown as percentages ("150%" for 1.5), read leniently: "150%", "150 %" and "150"
// all give 1.5.

#include <TavloUI/PaletteControls/NumberFormatter.h>

#include <memory>

class TAVLOUI_EXPORT PercentFormatter : public NumberFormatter
{
public:
    QString stringFromNumber(double value) const override;
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;

    /// The one formatter the palettes share (main thread only).
    static const std::shared_ptr<PercentFormatter> &shared();
};
