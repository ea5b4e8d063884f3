#pragma once
// The canvas styles editor: the strip the document window shows above the canvas. Its header
// chooses between the shared canvas styles and the canvas's own, opens the theme picker, offers
// Remove Overrides, Save Theme As and Revert Theme in its gear menu, and closes the editor; below it a
// scrolling strip shows the theme's five base styles, the canvas fill colour and the numbered
// variants as clickable tiles. All that outlives the view lives in the window's theme view
// model; the editor keeps only what its dialogs are showing.

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class AlertWithAccessory;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class RevertThemeCommand;
class ThemeStyleButton;
class ThemeVariantButtons;

/// "Choose Theme…": opens the theme picker for the window's theme view model; absent (hidden)
/// without a window view model or its theme view model.
class TAVLOUI_EXPORT ChooseThemeButtom : public QWidget
{
    Q_OBJECT

public:
    explicit ChooseThemeButtom(TavloViewModel *viewModel, QWidget *parent = nullptr);
    bool isShown() const { return m_button != nullptr; }
    void click();

private:
    TavloViewModel *m_viewModel;
    QWidget *m_button = nullptr;
};

/// The Save Theme As sheet: a name and one of the folders that take themes. Save checks the
/// name, asks before replacing a theme file of that name, and hands the rest to the window
/// controller, which reports a failed write.
class TAVLOUI_EXPORT SaveThemeAsSheet : public QDialog
{
    Q_OBJECT

public:
    SaveThemeAsSheet(std::shared_ptr<ThemeViewModel> model, const QString &prompt,
                     std::optional<std::vector<ThemeSaveFolder>> folders, int selectedFolder, QWidget *parent);

    QLineEdit *nameField() const { return m_name; }
    /// Null without a folder registry.
    QComboBox *locationPicker() const { return m_location; }
    /// What Save does; false (the sheet stays open) when nothing was saved.
    bool save();
    /// The error the sheet shows, empty when none.
    QString error() const;
    /// Answers whether an existing file may be replaced (a question on the sheet by default).
    std::function<bool(const QString &path)> confirmReplace;

private:
    std::shared_ptr<ThemeViewModel> m_model;
    std::optional<std::vector<ThemeSaveFolder>> m_folders;
    QLineEdit *m_name;
    QComboBox *m_location = nullptr;
    QLabel *m_error;
};

/// The Remove Overrides confirmation with its two check boxes, held by the theme view model
/// while it shows. `confirm` is the first button's title before the theme view model retitles it.
TAVLOUI_EXPORT AlertWithAccessory *removeOverridesAlert(QWidget *anchor, const std::shared_ptr<ThemeViewModel> &model,
                                                        const QString &title, const QString &confirm,
                                                        ControlBinding<bool> isPresented);

class TAVLOUI_EXPORT ThemeEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeEditor(std::shared_ptr<ThemeViewModel> model, QWidget *parent = nullptr);
    ~ThemeEditor() override;

    const std::shared_ptr<ThemeViewModel> &model() const { return m_model; }
    /// The save locations, taken when the editor was made; none without a folder registry.
    const std::optional<std::vector<ThemeSaveFolder>> &themeFolders() const { return m_themeFolders; }
    QWidget *scopePicker() const { return m_scopePicker; }
    QMenu *gearMenu() const { return m_gearMenu; }
    QToolButton *closeButton() const { return m_close; }
    ChooseThemeButtom *chooseThemeButton() const { return m_chooseTheme; }
    /// The tiles of the five base styles, in role order, then those of the variants.
    QList<ThemeStyleButton *> styleButtons() const;
    ThemeVariantButtons *variantButtons() const { return m_variants; }
    /// Null without a window view model.
    QWidget *canvasFillWell() const { return m_fillWell; }

    /// "Save Theme As…": the sheet with an empty name, on the last folder chosen.
    SaveThemeAsSheet *showSaveThemeSheet();
    SaveThemeAsSheet *saveThemeSheet() const { return m_sheet; }
    /// "Remove Overrides on Canvas Objects".
    void showRemoveOverridesAlert();
    AlertWithAccessory *removeOverridesAlert() const { return m_alert; }
    bool isRemoveOverridesAlertShown() const { return m_resetCanvasAlert.value(); }
    /// "Revert Theme…".
    RevertThemeCommand *revertThemeCommand() const { return m_revertTheme; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<ThemeViewModel> m_model;
    std::optional<std::vector<ThemeSaveFolder>> m_themeFolders;
    int m_selectedFolder = 0;
    QWidget *m_scopePicker = nullptr;
    QMenu *m_gearMenu = nullptr;
    QToolButton *m_close = nullptr;
    ChooseThemeButtom *m_chooseTheme = nullptr;
    QList<ThemeStyleButton *> m_roleButtons;
    ThemeVariantButtons *m_variants = nullptr;
    QWidget *m_fillWell = nullptr;
    SaveThemeAsSheet *m_sheet = nullptr;
    ControlBinding<bool> m_resetCanvasAlert;
    AlertWithAccessory *m_alert = nullptr;
    NotificationToken m_alertToken;
    RevertThemeCommand *m_revertTheme;
};
