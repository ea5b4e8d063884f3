#pragma once
// The colour palette: one colour of the selection at a time, chosen with the mode picker (fill,
// stroke, text). A row of quick buttons (clear, white, black) and the current colour, whose
// swatch opens the swatch lists; below it the full colour picker, which can hand the editing to
// the shared colour panel. The picker offers the swatch list of the mode. In the HUD the palette
// is the swatch lists alone, over the colour the selection is about.

#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ColorPanelListener;
class ColorPicker;
class QToolButton;
class TavloViewModel;

/// The clear, white and black buttons over one colour. Clear runs the clear action of the
/// palette around it and is left out for text colours.
class TAVLOUI_EXPORT ColorQuickShotButtons : public QWidget
{
    Q_OBJECT

public:
    using OptionalColor = ControlBinding<std::optional<VTColor>>;
    ColorQuickShotButtons(OptionalColor color, bool offersClear, QWidget *parent = nullptr);

    QToolButton *clearButton() const { return m_clear; }
    QToolButton *whiteButton() const { return m_white; }
    QToolButton *blackButton() const { return m_black; }

private:
    OptionalColor m_color;
    QToolButton *m_clear = nullptr;
    QToolButton *m_white = nullptr;
    QToolButton *m_black = nullptr;
};

class TAVLOUI_EXPORT ColorPalette : public QWidget
{
    Q_OBJECT

public:
    ColorPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    ~ColorPalette() override;

    ColorPicker *picker() const { return m_picker; }
    QWidget *currentColorSwatch() const { return m_swatch; }
    /// The colour picker's colour-panel command: the panel shows the colour and edits it.
    void openSystemColorPanel();

    /// Makes it the content of every colour palette.
    static void registerContent();

private:
    void buildHud();
    void refresh();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<ColorInspectorViewModel> m_viewModel;
    std::shared_ptr<ColorPanelListener> m_listener;
    ColorPicker *m_picker = nullptr;
    QWidget *m_swatch = nullptr;
    QWidget *m_quick = nullptr;
    QWidget *m_content = nullptr;
    NotificationToken m_refreshToken;
    NotificationToken m_modeToken;
};
