#pragma once
// The formatter of the layout palette's separation factors: one decimal and the n-ary times
// sign behind it ("1.5⨉"); the sign may be typed or left out, anywhere in the text.

#include <TavloUI/PaletteControls/NumberFormatter.h>

class TAVLOUI_EXPORT RelativeScaleFormatter : public NumberFormatter
{
public:
    RelativeScaleFormatter();
    /// U+2A09, not the letter x and not the multiplication sign.
    static QString timesSign();

    /// One decimal, halves rounded to even; empty for no finite number.
    QString stringFromNumber(double value) const override;
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;
};
