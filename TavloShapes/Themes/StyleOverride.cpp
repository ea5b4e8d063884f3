/*
 * Turns override kinds and masks into forms that can be shown or looped over: a name for one kind,
 * a list for a whole mask. A number outside the enumeration gets an empty name.
 */
#include "StyleOverride.h"

namespace StyleOverrides {

QString name(StyleOverride kind)
{
    switch (kind) {
    case StyleOverride::Fill: return QStringLiteral("fill");
    case StyleOverride::Stroke: return QStringLiteral("stroke");
    case StyleOverride::Shadow: return QStringLiteral("shadow");
    case StyleOverride::TextStyle: return QStringLiteral("text style");
    case StyleOverride::Image: return QStringLiteral("image");
    case StyleOverride::Shape: return QStringLiteral("shape");
    case StyleOverride::Line: return QStringLiteral("line");
    // Both bits of the line style share one name, so naming each entry of customStyles() can give
    // "line" twice.
    case StyleOverride::LineSecondary: return QStringLiteral("line");
    case StyleOverride::TextPosition: return QStringLiteral("text position");
    case StyleOverride::Magnets: return QStringLiteral("magnets");
    case StyleOverride::TextContents: return QStringLiteral("text contents");
    case StyleOverride::Retained: return QStringLiteral("retained");
    case StyleOverride::Rotation: return QStringLiteral("rotation");
    }
    return {};
}

std::vector<StyleOverride> customStyles(StyleOverrideMask mask)
{
    std::vector<StyleOverride> kinds;
    // Tests bits 0 to 12 and ignores higher ones. For example, mask 193 (1 + 64 + 128) gives Fill,
    // Line and LineSecondary.
    for (int i = 0; i < caseCount; ++i)
        if (mask & (StyleOverrideMask(1) << i))
            kinds.push_back(StyleOverride(i));
    return kinds;
}

} // namespace StyleOverrides
