#pragma once
// The letter case a text style forces, as the text inspector offers it: the text as written,
// all lower case or all capitals. Other forced cases of the model (small capitals, initial
// capitals) have no case here and show as the original.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/TextAttributes.h>

class VSStyle;

enum class VSTextCaseStyle : int { Original = 0, Lowercase = 1, Uppercase = 2 };

/// The case style of a forced case (cases without one: the original).
TAVLOSHAPES_EXPORT VSTextCaseStyle textCaseStyleForForcedCase(ForcedCase forced);
TAVLOSHAPES_EXPORT ForcedCase forcedCaseForTextCaseStyle(VSTextCaseStyle style);

/// The case `style` forces (its "forcedCase" value); the original for other values.
TAVLOSHAPES_EXPORT VSTextCaseStyle textCaseStyleOfStyle(const VSStyle &style);
/// Sets the style's "forcedCase" to the case.
TAVLOSHAPES_EXPORT void setTextCaseStyleOfStyle(VSStyle &style, VSTextCaseStyle caseStyle, bool isExplicitUserAction);
