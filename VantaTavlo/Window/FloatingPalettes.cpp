#include "FloatingPalettes.h"

#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcFloatingPalettes, "vantatavlo.window.palettes", QtWarningMsg)

namespace FloatingPalettes {

namespace {

bool holdsTools(const PaletteWindow &window)
{
    return window.group() && window.group()->containsToolPalette();
}

} // namespace

void setPalettesShown(PaletteModel &model, TavloViewModelInterface *viewModel, bool shown)
{
    if (!viewModel) {
        qCWarning(lcFloatingPalettes).noquote() << QStringLiteral("warning: view model nil during update palette collapsed state");
        return;
    }
    if (shown) {
        model.makeAndOpenAllWindows(viewModel);
        return;
    }
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        window->hideWindow();
}

bool toolWindowShown()
{
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        if (holdsTools(*window) && window->isVisible())
            return true;
    return false;
}

void setToolWindowShown(PaletteModel &model, TavloViewModelInterface *viewModel, bool shown)
{
    if (!viewModel) {
        qCWarning(lcFloatingPalettes).noquote() << QStringLiteral("warning: view model nil while updating tool state");
        return;
    }
    if (shown) {
        model.setToolSetting(PaletteToolSetting::floating);
        model.makeAndOpenToolWindow(viewModel);
        return;
    }
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        if (holdsTools(*window))
            window->close();
}

} // namespace FloatingPalettes
