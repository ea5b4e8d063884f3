#pragma once
// Which palette's popover a compact palette control of a document window is showing ("none"
// when none), so that the window's compact buttons tint themselves from it. One object belongs
// to each window's view model. Every store tells the observers, changed or not.

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ObservableValue.h>

class TAVLOUI_EXPORT PaletteColumnSelection
{
public:
    PaletteType selection() const { return m_selection.get(); }
    void setSelection(PaletteType type) { m_selection.setAlways(type); }
    [[nodiscard]] NotificationToken observeSelection(std::function<void(const PaletteType &)> observer)
    {
        return m_selection.observe(std::move(observer));
    }
    PaletteType hover() const { return m_hover.get(); }
    void setHover(PaletteType type) { m_hover.setAlways(type); }
    [[nodiscard]] NotificationToken observeHover(std::function<void(const PaletteType &)> observer)
    {
        return m_hover.observe(std::move(observer));
    }

private:
    ObservableValue<PaletteType> m_selection{PaletteType::none};
    ObservableValue<PaletteType> m_hover{PaletteType::none};
};
