// What the window tells its tool palettes about its tools and where the palette shows.

#include "TavloWindowController.h"

#include "FloatingPalettes.h"
#include "PaletteSidebars.h"
#include "WindowToolServices.h"

#include "Tools/EditingTools.h"

#include "Preferences/PreferenceClient.h"
#include "Preferences/PreferencesController.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

// Tool services may be missing; this and the other queries that need them then answer an empty
// list or 0, and the switches do nothing.
QList<int> TavloWindowController::allToolTypes() const
{
    const WindowToolServices *services = toolServices();
    return services ? services->allToolTypes() : QList<int>();
}

QList<int> TavloWindowController::visibleToolTypes() const
{
    const WindowToolServices *services = toolServices();
    return services ? services->visibleToolTypes() : QList<int>();
}

// Labels, pictures and tool tips depend on the type alone, so they are answered even while the
// window has no tool services.
QString TavloWindowController::labelForTool(int type) const
{
    return WindowToolServices::localizedLabelFor(type);
}

QIcon TavloWindowController::imageForTool(int type) const
{
    return WindowToolServices::imageFor(type);
}

QString TavloWindowController::toolTipForTool(int type) const
{
    return WindowToolServices::toolTipFor(type);
}

QString TavloWindowController::unlocalizedLabelForTool(int type) const
{
    return WindowToolServices::labelFor(type);
}

QString TavloWindowController::longLabelForTool(int type) const
{
    return WindowToolServices::localizedLongLabelFor(type);
}

// 0 is the answer without services, so a caller cannot tell it from a tool type of 0.
int TavloWindowController::snapBackToolType() const
{
    const WindowToolServices *services = toolServices();
    return services ? services->snapBackToolType() : 0;
}

bool TavloWindowController::isTemporaryTool(int type) const
{
    return WindowToolServices::isTemporaryTool(type);
}

GraphicPtr TavloWindowController::prototypeForTool(int type, VTModel *canvas) const
{
    return WindowToolServices::prototypeFor(type, canvas);
}

bool TavloWindowController::sampleModeForTool(int type) const
{
    return WindowToolServices::sampleModeFor(type);
}

// Setting goes through the window's services and is dropped without them, whereas
// sampleModeForTool() reads without needing them.
void TavloWindowController::setSampleModeForTool(int type, bool enabled)
{
    if (WindowToolServices *services = toolServices())
        services->setSampleModeFor(type, enabled);
}

bool TavloWindowController::isToolEnabled(int type) const
{
    return WindowToolServices::isToolEnabled(type);
}

void TavloWindowController::switchToolTo(int type, bool overrideSticky)
{
    if (WindowToolServices *services = toolServices())
        services->switchToolTo(type, overrideSticky);
}

bool TavloWindowController::sidebarTools() const
{
    // Only while the layout places them there and their column shows.
    return m_paletteSidebars && m_paletteSidebars->paletteModel().toolSetting() == PaletteToolSetting::sidebar
           && m_paletteSidebars->sidebarTools();
}

// Showing the tools here takes them off the canvas first, so that they are not in both places.
// Hiding them only clears the sidebar and does not bring the canvas tools back.
void TavloWindowController::setSidebarTools(bool shown)
{
    if (!m_paletteSidebars)
        return;
    // In the sidebar, the tools are on the canvas no more.
    if (shown && canvasTools())
        setCanvasTools(false);
    m_paletteSidebars->setSidebarTools(shown);
}

// The tool window is asked for without naming a document window; this controller only adds that it
// must have sidebars.
bool TavloWindowController::floatingTools() const
{
    return m_paletteSidebars && FloatingPalettes::toolWindowShown();
}

// Showing clears the other two places before the tool window opens. Hiding skips that and passes
// straight to the last call, leaving canvas and sidebar as they are.
void TavloWindowController::setFloatingTools(bool shown)
{
    if (!m_paletteSidebars)
        return;
    // Floating, the tools leave the canvas and the sidebar.
    if (shown) {
        if (canvasTools())
            setCanvasTools(false);
        // Asks the sidebars directly instead of this class's sidebarTools(), which also requires
        // the layout setting to be sidebar. A tool column showing under another setting is thus
        // put away too.
        if (m_paletteSidebars->sidebarTools())
            m_paletteSidebars->setSidebarTools(false);
    }
    FloatingPalettes::setToolWindowShown(m_paletteSidebars->paletteModel(), m_viewModel.get(), shown);
}

void TavloWindowController::showToolPreferences()
{
    PreferencesController &preferences = PreferencesController::sharedPreferenceController();
    // The tools' page is made current before the panel is shown, so that the panel opens on it.
    preferences.setCurrentClientRecord(
        PreferenceClient::identifierForClassName(QStringLiteral("VTModePreferences")));
    preferences.showPreferencesPanel();
}

// The window's style brush and rubber stamp services live with its other tool services.

qint64 TavloWindowController::styleToolAllowedStyles() const
{
    // These calls hand over nothing of the window, so they work without its tool services and the
    // allowed styles are not kept in this controller.
    return WindowToolServices::styleToolAllowedStyles();
}

void TavloWindowController::styleToolToggleStyle(qint64 bit)
{
    WindowToolServices::styleToolToggleStyle(bit);
}

void TavloWindowController::styleToolSelectAllStyles()
{
    WindowToolServices::styleToolSelectAllStyles();
}

void TavloWindowController::styleToolSelectNoStyles()
{
    WindowToolServices::styleToolSelectNoStyles();
}

void TavloWindowController::clearToolContents(int type)
{
    WindowToolServices::clearToolContents(type);
}
