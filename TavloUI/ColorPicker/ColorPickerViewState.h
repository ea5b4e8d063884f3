#pragma once
// What a colour picker remembers between uses: the tab shown, the colour lists the user hid,
// the lists expanded in the swatch lists, and the list a swatches popover shows. The first
// three are shared by every picker; the popover's list is kept per purpose (key suffix). Each
// object reads the preferences once, when made, and writes every change at once; observers
// hear of a change before it is made.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

/// The tabs of the colour picker, in their order.
enum class ColorFormat { Rgb, Cmyk, Hsb, Grayscale, Spectrum, Swatches, Pattern };

namespace ColorFormats {
inline constexpr std::array<ColorFormat, 7> allCases{ColorFormat::Rgb,       ColorFormat::Cmyk,     ColorFormat::Hsb,
                                                     ColorFormat::Grayscale, ColorFormat::Spectrum, ColorFormat::Swatches,
                                                     ColorFormat::Pattern};
TAVLOUI_EXPORT QString rawValue(ColorFormat format);
/// Exact, case-sensitive match of a case name.
TAVLOUI_EXPORT std::optional<ColorFormat> fromRawValue(const QString &raw);
} // namespace ColorFormats

class TAVLOUI_EXPORT ColorPickerViewState
{
public:
    static constexpr const char *SelectedTabKey = "ColorPickerSelectedTab";
    static constexpr const char *HiddenColorListsKey = "HiddenColorLists";
    static constexpr const char *SelectedPopoverColorListKey = "SelectedPopoverColorList";
    static constexpr const char *ExpandedColorListsKey = "ExpandedColorLists";

    /// Restores the state from the preferences; `selectedPopoverColorList` is the list to show
    /// when none is stored for `keySuffix` (absent: the first available list).
    explicit ColorPickerViewState(const std::optional<QString> &selectedPopoverColorList = std::nullopt,
                                  const QString &keySuffix = QString());

    ColorFormat selectedTab() const { return m_selectedTab; }
    void setSelectedTab(ColorFormat tab);
    QStringList hiddenColorLists() const { return m_hiddenColorLists; }
    void setHiddenColorLists(const QStringList &names);
    QString selectedPopoverColorList() const { return m_selectedPopoverColorList; }
    void setSelectedPopoverColorList(const QString &name);
    QStringList expandedColorLists() const { return m_expandedColorLists; }
    void setExpandedColorLists(const QStringList &names);
    QString selectedSwatchListKeySuffix() const { return m_keySuffix; }

    /// Calls `observer` before every change until the token goes away.
    [[nodiscard]] NotificationToken observeWillChange(std::function<void()> observer)
    {
        return m_willChange.add(std::move(observer));
    }

private:
    ColorFormat m_selectedTab = ColorFormat::Rgb;
    QStringList m_hiddenColorLists;
    QString m_selectedPopoverColorList;
    QStringList m_expandedColorLists;
    QString m_keySuffix;
    CallbackList<> m_willChange;
};
