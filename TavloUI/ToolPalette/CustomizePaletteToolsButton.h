#pragma once
// The small "…" button at one end of every tool list. Its menu offers the window's tools that
// the palette does not show, turning the palette on the canvas, the three places of the tool
// palette, and the tools page of the preferences. Each time the menu opens its tool items are
// made from the window's tools and every item is brought up to date (shown, enabled, ticked).

#include <TavloUI/Palettes/ToolPaletteViewModel.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QToolButton>

#include <memory>

class QMenu;
class TavloViewModel;

/// Where the placement items put the tool palette.
enum class PaletteToolViewSetting { unknown = 0, sidebar = 1, floating = 2, canvas = 3 };

class TAVLOUI_EXPORT CustomizePaletteToolsButton : public QToolButton
{
    Q_OBJECT

public:
    CustomizePaletteToolsButton(TavloViewModel *viewModel, ToolPaletteViewModel::Orientation orientation,
                                QWidget *parent = nullptr);

    /// The button's menu, made with the button.
    QMenu *toolsMenu() const { return m_menu; }
    /// Makes the tool items and brings every item up to date, as before the menu opens.
    void validateMenu();
    /// Opens the menu below the button's top-left corner.
    void presentMenu();

    /// What a placement item carrying `unknown` writes.
    static inline const char *UnknownSettingMessage = "Palette Tool view setting error: unknown type";

private:
    void buildMenu(ToolPaletteViewModel::Orientation orientation);
    void rebuildToolItems();
    void setActiveTool(int type);
    void setPaletteToolViewSetting(PaletteToolViewSetting setting);
    TavloViewModel *liveViewModel() const;

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QMenu *m_menu = nullptr;
};
