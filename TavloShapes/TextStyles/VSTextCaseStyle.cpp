/*
 * Translates between the forced case kept in a style and the three choices of VSTextCaseStyle.
 * Reading takes the style's value, checks it and maps it to a choice; writing maps the choice back
 * and stores its number. The mapping loses detail: small capitals and initial capitals read as
 * Original, and writing Original stores None, which drops them.
 */
#include "VSTextCaseStyle.h"

#include "VSStyle.h"
#include "VSStyleAttribute.h"

VSTextCaseStyle textCaseStyleForForcedCase(ForcedCase forced)
{
    switch (forced) {
    case ForcedCase::Lowercase: return VSTextCaseStyle::Lowercase;
    case ForcedCase::Uppercase: return VSTextCaseStyle::Uppercase;
    case ForcedCase::None:
    case ForcedCase::SmallCaps:
    case ForcedCase::Capitalized: break;
    }
    return VSTextCaseStyle::Original;
}

ForcedCase forcedCaseForTextCaseStyle(VSTextCaseStyle style)
{
    switch (style) {
    case VSTextCaseStyle::Lowercase: return ForcedCase::Lowercase;
    case VSTextCaseStyle::Uppercase: return ForcedCase::Uppercase;
    case VSTextCaseStyle::Original: break;
    }
    return ForcedCase::None;
}

VSTextCaseStyle textCaseStyleOfStyle(const VSStyle &style)
{
    const VSStyleAttribute *attribute = VSStyleAttribute::forcedCase();
    const QVariant value = style.valueForAttribute(attribute);
    // The style holds the enumeration's number; a name of its table reads as well.
    std::optional<int> forced;
    if (value.typeId() == QMetaType::QString)
        forced = attribute->enumForName(value.toString());
    else if (value.isValid())
        forced = value.toInt();
    // The range is tested before the cast, so a number outside None to Capitalized never becomes a
    // ForcedCase. Such a number reads as Original, as does a style without a value.
    if (!forced || *forced < int(ForcedCase::None) || *forced > int(ForcedCase::Capitalized))
        return VSTextCaseStyle::Original;
    return textCaseStyleForForcedCase(ForcedCase(*forced));
}

void setTextCaseStyleOfStyle(VSStyle &style, VSTextCaseStyle caseStyle, bool isExplicitUserAction)
{
    style.setValue(int(forcedCaseForTextCaseStyle(caseStyle)), VSStyleAttribute::forcedCase(), isExplicitUserAction);
}
