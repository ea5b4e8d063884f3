#include "FullScreenToolbar.h"

#include "Preferences/GeneralPreferences.h"

#include <Vanta/VFPreference.h>

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

namespace {
/// Set on a toolbar that full screen put away.
constexpr const char *HiddenForFullScreen = "hiddenForFullScreen";
} // namespace

namespace FullScreenToolbar {

void windowDidChangeFullScreen(const QMainWindow &window, QToolBar *toolbar)
{
    if (!toolbar)
        return;
    if (window.isFullScreen()) {
        const bool keep =
            VFPreference::preferenceForKey(GeneralPreferences::ShowToolbarsInFullScreenKey, true)->boolValue();
        if (!keep && toolbar->isVisible()) {
            toolbar->hide();
            toolbar->setProperty(HiddenForFullScreen, true);
        } else if (keep && toolbar->property(HiddenForFullScreen).toBool()) {
            toolbar->setProperty(HiddenForFullScreen, QVariant());
            toolbar->show();
        }
    } else if (toolbar->property(HiddenForFullScreen).toBool()) {
        toolbar->setProperty(HiddenForFullScreen, QVariant());
        toolbar->show();
    }
}

} // namespace FullScreenToolbar
