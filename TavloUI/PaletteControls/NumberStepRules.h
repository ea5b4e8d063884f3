#pragma once
// The arrows and value limits of the number fields: steps to the next multiple of `delta`,
// optionally through quarter and half steps near zero, then the field's limits.

#include <TavloUI/TavloUIExport.h>

class NumberFormatter;

struct TAVLOUI_EXPORT NumberStepRules
{
    double delta = 1;
    bool usePartialDecrements = false;
    bool allowNegative = true;
    bool allowZero = true;

    /// The value after one step up or down from `value`.
    double up(double value) const;
    double down(double value) const;
    /// The limits a typed or stepped value goes through: no negatives, no zero, then the
    /// formatter's bounds (when it has any).
    double limited(double value, const NumberFormatter *formatter) const;
};
