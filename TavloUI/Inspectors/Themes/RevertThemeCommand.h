#pragma once
// "Revert Theme…", offered by the canvas styles editor and the canvas styles section: a sheet
// over the window asks whether the inspected canvases' themes go back to their original state
// (title and message from the theme view model, which count the canvases a revert reaches);
// Revert gives them that state as one undo step, Cancel changes nothing.

#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QObject>

#include <memory>

class AlertWithAccessory;
class QAction;
class QMenu;
class QMessageBox;
class QWidget;
class ThemeViewModel;

class TAVLOUI_EXPORT RevertThemeCommand : public QObject
{
    Q_OBJECT

public:
    /// The sheet shows over `anchor`'s window; the command goes with `anchor`.
    RevertThemeCommand(QWidget *anchor, std::shared_ptr<ThemeViewModel> model);

    /// Adds the item to `menu`, enabled while there is a theme to revert.
    QAction *addTo(QMenu &menu);
    /// Shows the confirmation (nothing when there is no theme to revert).
    void showAlert();
    /// The confirmation on screen, or null.
    QMessageBox *alert() const;

private:
    std::weak_ptr<ThemeViewModel> m_model;
    ControlBinding<bool> m_presented;
    AlertWithAccessory *m_alert;
};
