/*
 * Reads a colour picker's remembered settings in the constructor and writes each one back in its
 * setter. The setters keep one order: notify, change the member, store it. An observer that reads
 * the object during the notification therefore still gets the old value.
 */
#include "ColorPickerViewState.h"

#include "ColorList.h"

#include <Vanta/VFPreference.h>

namespace {

VFPreference *preference(const QString &key)
{
    return VFPreference::preferenceForKey(key);
}

std::optional<QStringList> storedList(const char *key)
{
    // A missing value, or one that is no string list, gives nullopt, and the constructor then
    // leaves its member as it was.
    const QVariant value = preference(QString::fromLatin1(key))->objectValue();
    if (!value.isValid() || !value.canConvert<QStringList>())
        return std::nullopt;
    return value.toStringList();
}

// Indexed by the enum's value, so order and length must match ColorFormat: Cmyk is 1 and finds the
// second entry. These names are also what is stored, so renaming one makes a saved tab unreadable.
constexpr std::array<const char *, 7> rawValues{"Rgb", "Cmyk", "Hsb", "Grayscale", "Spectrum", "Swatches", "Pattern"};

} // namespace

QString ColorFormats::rawValue(ColorFormat format)
{
    return QString::fromLatin1(rawValues[size_t(format)]);
}

std::optional<ColorFormat> ColorFormats::fromRawValue(const QString &raw)
{
    for (ColorFormat format : allCases)
        if (raw == QLatin1String(rawValues[size_t(format)]))
            return format;
    return std::nullopt;
}

ColorPickerViewState::ColorPickerViewState(const std::optional<QString> &selectedPopoverColorList, const QString &keySuffix)
    : m_keySuffix(keySuffix)
{
    const QVariant tab = preference(QString::fromLatin1(SelectedTabKey))->objectValue();
    // A stored tab that is missing, not a string or not a known name leaves the default, Rgb.
    if (tab.typeId() == QMetaType::QString)
        if (const auto format = ColorFormats::fromRawValue(tab.toString()))
            m_selectedTab = *format;
    if (const auto hidden = storedList(HiddenColorListsKey))
        m_hiddenColorLists = *hidden;
    // The suffix is appended to the key, so "Text" reads "SelectedPopoverColorListText";
    // setSelectedPopoverColorList() must build the same key.
    const QVariant list = preference(QString::fromLatin1(SelectedPopoverColorListKey) + keySuffix)->objectValue();
    if (list.typeId() == QMetaType::QString) {
        m_selectedPopoverColorList = list.toString();
    } else if (selectedPopoverColorList) {
        m_selectedPopoverColorList = *selectedPopoverColorList;
    } else {
        // The available lists are asked for only when neither the preferences nor the caller name
        // one; if there are none, the name stays empty.
        const std::vector<ColorListPtr> lists = ColorList::sortedAvailableColorLists();
        if (!lists.empty())
            m_selectedPopoverColorList = lists.front()->name();
    }
    if (const auto expanded = storedList(ExpandedColorListsKey))
        m_expandedColorLists = *expanded;
}

void ColorPickerViewState::setSelectedTab(ColorFormat tab)
{
    m_willChange.notify();
    m_selectedTab = tab;
    preference(QString::fromLatin1(SelectedTabKey))->setStringValue(ColorFormats::rawValue(tab));
}

void ColorPickerViewState::setHiddenColorLists(const QStringList &names)
{
    m_willChange.notify();
    m_hiddenColorLists = names;
    preference(QString::fromLatin1(HiddenColorListsKey))->setObjectValue(names);
}

void ColorPickerViewState::setSelectedPopoverColorList(const QString &name)
{
    m_willChange.notify();
    m_selectedPopoverColorList = name;
    preference(QString::fromLatin1(SelectedPopoverColorListKey) + m_keySuffix)->setStringValue(name);
}

void ColorPickerViewState::setExpandedColorLists(const QStringList &names)
{
    m_willChange.notify();
    m_expandedColorLists = names;
    preference(QString::fromLatin1(ExpandedColorListsKey))->setObjectValue(names);
}
