// The inheritance keys of graphics: the kinds a graphic overrides, whether it follows the
// theme, its theme variant and its theme role. The reference itself is not stored: a canvas
// links its graphics to the theme's style graphics when the theme is applied.
#include "GraphicCoding.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <limits>

namespace {

const QString StyleOverridesKey = QStringLiteral("StyleOverrides");
const QString FollowThemeKey = QStringLiteral("FollowTheme");
const QString ThemeVariantIndexKey = QStringLiteral("ThemeVariantIndex");
const QString ThemeRoleKey = QStringLiteral("ThemeGraphicRole");

void encodeInheritance(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &)
{
    if (graphic.hasStyleOverrides())
        plist.insert(StyleOverridesKey, qint64(graphic.styleOverrides()));
    if (!graphic.followTheme())
        plist.insert(FollowThemeKey, false);
    if (graphic.themeVariantIndex() >= 0)
        plist.insert(ThemeVariantIndexKey, qint64(graphic.themeVariantIndex()));
    if (graphic.hasExplicitRole())
        plist.insert(ThemeRoleKey, qint64(graphic.role()));
}

// Values of the wrong type, and numbers out of range, count as absent.
void decodeInheritance(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &)
{
    const Plist &overrides = plist.value(StyleOverridesKey);
    if (overrides.isInteger() && overrides.toInteger() > 0)
        graphic.setStyleOverrides(StyleOverrideMask(quint64(overrides.toInteger()) & StyleOverrides::allCasesSet));
    const Plist &follow = plist.value(FollowThemeKey);
    if (follow.isBoolean())
        graphic.setFollowTheme(follow.toBool());
    const Plist &variant = plist.value(ThemeVariantIndexKey);
    if (variant.isInteger() && variant.toInteger() >= 0 && variant.toInteger() < std::numeric_limits<int>::max())
        graphic.setThemeVariantIndex(int(variant.toInteger()));
    const Plist &role = plist.value(ThemeRoleKey);
    if (role.isInteger() && role.toInteger() >= 0 && role.toInteger() < graphicRoleCount)
        graphic.setRole(GraphicRole(role.toInteger()));
}

[[maybe_unused]] const bool registered = GraphicCoding::registerAttributeCoder({StyleOverridesKey, encodeInheritance, decodeInheritance});

} // namespace
