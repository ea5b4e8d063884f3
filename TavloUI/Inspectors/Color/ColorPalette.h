#pragma once
// The colour palette: one colour of the selection at a time, chosen with the mode picker (fill,
// stroke, text). A row of quick buttons (clear, white, black) and the current colour, whose
// swatch opens the swatch lists; below it the full colour picker, which can hand the editing to
// the shared colour panel. The picker offers the swatch list of the mode. At full size a strip
// of the favourite colours lies below the picker. In the HUD the palette is the swatch lists
// alone, over the colour the selection is about.

#include <TavloUI/ColorPicker/ColorQuickShotButtons.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class ColorPanelListener;
class ColorGrid;
class ColorPicker;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT ColorPalette : public QWidget
{
    Q_OBJECT

public:
    ColorPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    ~ColorPalette() override;

    ColorPicker *picker() const { return m_picker; }
    /// The favourites strip's grid (full size, with favourites only).
    ColorGrid *favoritesGrid() const { return m_favorites; }
    QWidget *currentColorSwatch() const { return m_swatch; }
    /// The colour picker's colour-panel command: the panel shows the colour and edits it.
    void openSystemColorPanel();

    /// Makes it the content of every colour palette.
    static void registerContent();

private:
    void buildHud();
    QWidget *makeFavoritesStrip();
    /// The mode picker's segments show the selection's fill, stroke and text as chits.
    void showModeChits();
    void refresh();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<ColorInspectorViewModel> m_viewModel;
    std::shared_ptr<ColorPanelListener> m_listener;
    ColorPicker *m_picker = nullptr;
    ColorGrid *m_favorites = nullptr;
    QWidget *m_swatch = nullptr;
    QWidget *m_quick = nullptr;
    QWidget *m_modes = nullptr;
    /// The chit each mode segment shows, to leave a segment alone that would show the same.
    std::vector<QImage> m_shownChits;
    QWidget *m_content = nullptr;
    NotificationToken m_refreshToken;
    NotificationToken m_modeToken;
};
