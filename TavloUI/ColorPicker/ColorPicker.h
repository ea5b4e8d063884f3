#pragma once
// The tabbed colour picker shown from a colour well's button and in the shared colour panel. It
// edits a colour of the selection (one colour, a mixed value, or none) and never touches the
// document: every edit writes one(colour) into its binding. A header chooses the tab (grey,
// RGB, CMYK and HSB sliders, the spectrum, the swatch lists) and holds the list preferences
// (on the swatches tab), the options menu, the eyedropper and the colour-panel button; under
// the editor the opacity slider, and at the bottom the spectrum strip when it is switched on.
//
// A colour coming in from elsewhere moves the slider tabs to its space: a CMYK colour to CMYK,
// a grey to the grey slider, an RGB colour away from CMYK.

#include "ComponentPickers.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

enum class ColorFormat;
class ColorPickerViewState;
class QComboBox;

class QToolButton;
class QVBoxLayout;
class QAction;
class TavloViewModel;

class TAVLOUI_EXPORT ColorPicker : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;
    static constexpr const char *ShowColorSpectrumInPaletteKey = "ShowColorSpectrumInPalette";

    /// `fixedHeight` keeps the editor box 110 points high; `systemColorPanelAction` is the
    /// colour-panel button's; `closeContainer` closes the popover holding the picker, if any.
    ///
    /// `editGesture`, when given, opens and closes each drag's undo step instead of the view
    /// model's (the shared panel's picker, whose colours go to whichever window holds it).
    ColorPicker(ColorBinding color, bool fixedHeight, std::function<void()> systemColorPanelAction,
                std::function<void()> closeContainer, TavloViewModel *viewModel, QWidget *parent = nullptr,
                ColorEditGesture editGesture = {});
    ~ColorPicker() override;

    ColorPickerViewState &viewState() const { return *m_viewState; }
    ColorFormat selectedTab() const;
    void selectTab(ColorFormat tab);
    bool showsColorSpectrumInPalette() const { return m_showSpectrum; }
    /// The options menu's toggle: lasts as long as this picker.
    void setShowsColorSpectrumInPalette(bool shows);

    /// Whether the opacity slider shows (the shared panel can switch opacity off).
    void setShowsAlpha(bool shows);

    /// The colour the editors see: one colour, the first of a mixed value's set, nothing for
    /// none, an empty mix or a pattern. Writing a colour makes the value one(colour); writing
    /// nothing changes nothing.
    OptionalColorBinding pickerColor() const;
    /// No colour to edit: none, or a mixed value without colours.
    bool hasNoColor() const;

    /// The eyedropper's result.
    void applySampledColor(const std::optional<VTColor> &color);
    /// The tab chooser's items (text and tab), in order.
    QList<std::pair<QString, ColorFormat>> tabMenuItems() const;

    QComboBox *tabChooser() const { return m_tabChooser; }
    QWidget *editor() const { return m_editor; }
    AlphaPicker *alphaPicker() const { return m_alpha; }
    QWidget *spectrumStrip() const { return m_strip; }
    QToolButton *eyedropperButton() const { return m_eyedropper; }
    QToolButton *colorPanelButton() const { return m_panelButton; }
    QToolButton *listPreferencesButton() const { return m_listPreferences; }
    QToolButton *optionsButton() const { return m_options; }
    /// Opens the colour-list preferences beside their button.
    QFrame *openListPreferences();

private:
    void rebuild();
    void colorChanged(const MultipleValues<VTColor> &now);
    void spectrumPreferenceChanged(bool shows);
    void fillTabChooser();
    ColorEditGesture gesture() const;

    ColorBinding m_color;
    bool m_fixedHeight;
    std::function<void()> m_systemColorPanelAction;
    std::function<void()> m_closeContainer;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    ColorEditGesture m_editGesture;
    std::unique_ptr<ColorPickerViewState> m_viewState;
    bool m_showSpectrum = true;
    bool m_showsAlpha = true;
    MultipleValues<VTColor> m_lastColor;
    QComboBox *m_tabChooser = nullptr;
    QToolButton *m_listPreferences = nullptr;
    QToolButton *m_options = nullptr;
    QList<QAction *> m_inspectorItems;
    QToolButton *m_eyedropper = nullptr;
    QToolButton *m_panelButton = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_editor = nullptr;
    AlphaPicker *m_alpha = nullptr;
    QWidget *m_strip = nullptr;
    QPointer<QFrame> m_listPreferencesPopover;
    NotificationToken m_colorToken;
    NotificationToken m_preferenceToken;
};
