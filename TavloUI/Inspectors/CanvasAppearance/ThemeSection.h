#pragma once
// The canvas styles section, the first group of the canvas appearance palette: a picture of the
// inspected canvases' canvas styles (the theme), and the canvas styles commands: choosing other
// canvas styles, showing or hiding the canvas styles editor above the canvas, saving the canvas
// styles as a named theme, removing the style overrides graphics carry, and reverting them to
// their original state. Everything it shows comes from the window's theme view model; the
// editor is toggled through the window controller.

#include <TavloUI/TavloUIExport.h>

#include <TavloUI/PaletteControls/ControlBinding.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class AlertWithAccessory;
class ChooseThemeButtom;
class QLabel;
class QMenu;
class QPushButton;
class RevertThemeCommand;
class SaveThemeAsSheet;
class TavloViewModel;
class ThemeViewModel;

class TAVLOUI_EXPORT ThemeSection : public QWidget
{
    Q_OBJECT

public:
    ThemeSection(TavloViewModel *dataSource, std::shared_ptr<ThemeViewModel> themeViewModel, QWidget *parent = nullptr);
    ~ThemeSection() override;

    /// The action menu, filled as it opens (fillMenu() fills it now).
    QMenu *actionMenu() const { return m_menu; }
    void fillMenu();
    QPushButton *editorButton() const { return m_editorButton; }
    ChooseThemeButtom *chooseThemeButton() const { return m_chooseTheme; }
    /// The "mixed selection" note over the preview.
    QLabel *mixedLabel() const { return m_mixed; }
    QWidget *preview() const { return m_preview; }

    /// "Save As Theme…": the save sheet with an empty name.
    SaveThemeAsSheet *showSaveThemeSheet();
    /// "Remove Overrides on Canvas Objects".
    void showRemoveOverridesAlert();
    AlertWithAccessory *removeOverridesAlert() const { return m_alert; }
    /// "Revert Theme…".
    RevertThemeCommand *revertThemeCommand() const { return m_revertTheme; }
    /// Shows or hides the canvas styles editor.
    void toggleEditor();

private:
    void refresh();

    TavloViewModel *m_dataSource;
    std::shared_ptr<ThemeViewModel> m_themeViewModel;
    QMenu *m_menu = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_mixed = nullptr;
    QPushButton *m_editorButton = nullptr;
    ChooseThemeButtom *m_chooseTheme = nullptr;
    ControlBinding<bool> m_showingResetInheritanceAlert;
    AlertWithAccessory *m_alert = nullptr;
    RevertThemeCommand *m_revertTheme = nullptr;
    NotificationToken m_alertToken;
    NotificationToken m_refreshToken;
    NotificationToken m_editorToken;
};
