// The palettes' two size preferences, the one place they are made: a value stored by an
// earlier version is rewritten in today's words before anyone reads it. Kept apart from the
// rest of the window's view model so that the palette layout's readers can use it alone.
#include "TavloViewModel.h"

#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <initializer_list>

namespace {

/// Earlier versions stored other words, or their numbers, for these sizes: a stored value is
/// rewritten in today's words, meaning what it meant then, before anyone reads it.
void migrateStoredSize(const QString &key, std::initializer_list<const char *> earlierNames)
{
    VFPreferenceWrapper &defaults = VFPreferenceWrapper::sharedPreferenceWrapper();
    const QVariant stored = defaults.objectForKey(key);
    if (!stored.isValid())
        return;
    const QString text = stored.toString();
    const VFEnumNameTable &names = paletteControlSizeNames();
    if (names.hasName(text))
        return; // written by this version
    QString meant = text;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 0 && size_t(number) < earlierNames.size())
        meant = QString::fromLatin1(earlierNames.begin()[number]);
    if (meant == QLatin1String("medium"))
        meant = names.nameForEnum(int(VTPaletteControlSize::Regular));
    if (names.hasName(meant))
        defaults.setObject(meant, key);
    else
        defaults.removeObjectForKey(key);
}

} // namespace

VFPreference *TavloViewModel::paletteControlSizePreference()
{
    migrateStoredSize(PaletteControlSizeKey, {"regular", "small", "mini"});
    return VFPreference::preferenceForKey(PaletteControlSizeKey, paletteControlSizeNames());
}

VFPreference *TavloViewModel::stencilPaletteImageSizePreference()
{
    migrateStoredSize(StencilPaletteImageSizeKey, {"small", "medium", "large"});
    return VFPreference::preferenceForKey(StencilPaletteImageSizeKey, paletteControlSizeNames());
}
