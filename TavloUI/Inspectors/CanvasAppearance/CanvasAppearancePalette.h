#pragma once
// The canvas appearance palette: for the canvases selected in the window, top to bottom, the
// canvas styles, the canvas fill (with a button giving back the canvas styles' fill when it
// differs), the default connections, the default lines, the default magnets with the commands
// applying them to shapes, and continuous automatic layout. The same six groups, parted by
// dividers, in every display mode; only the fill follows the mode.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasAppearanceViewModel;
class QMenu;
class QMessageBox;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT CanvasAppearancePalette : public QWidget
{
    Q_OBJECT

public:
    CanvasAppearancePalette(const PaletteEnvironment &environment, DisplayMode displaySize, QWidget *parent = nullptr);
    static void registerContent();

    /// The default magnets' commands, as the gear menu shows them.
    void fillMagnetsMenu(QMenu &menu);
    /// The confirmation of giving every shape of the selected canvases the default magnets,
    /// while it is up.
    QMessageBox *applyMagnetsAlert() const;

private:
    QWidget *fillGroup(DisplayMode displaySize);
    QWidget *magnetsGroup();
    QWidget *layoutGroup();
    void showApplyMagnetsAlert();
    void refresh();

    TavloViewModel *m_window = nullptr;
    PaletteEnvironment m_environment;
    std::shared_ptr<CanvasAppearanceViewModel> m_viewModel;
    QToolButton *m_resetFill = nullptr;
    QPointer<QMessageBox> m_applyMagnetsAlert;
    std::vector<NotificationToken> m_tokens;
};
