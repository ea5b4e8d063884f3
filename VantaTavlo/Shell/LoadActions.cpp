#include "LoadActions.h"

#include "LinkBackHelper.h"

#include <TavloUI/ColorPicker/ColorPanelWindow.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFVersionNumber.h>

void LoadActionRegistry::add(const char *file, int line, int kind, std::function<void()> block)
{
    m_actions.push_back({QString::fromUtf8(file), line, kind, std::move(block)});
}

int LoadActionRegistry::runAll()
{
    int ran = 0;
    // An action may register further actions; they run in this same pass.
    while (m_next < m_actions.size()) {
        std::function<void()> block = m_actions[m_next++].block;
        if (block)
            block();
        ++ran;
    }
    return ran;
}

namespace ShellLoadActions {

namespace {

/// What the colour panel's load action read: whether the panel offers its pencil swatches.
bool &colorPanelPencils()
{
    static bool included = true;
    return included;
}

} // namespace

bool colorPanelIncludesPencils()
{
    return colorPanelPencils();
}

void writeStartupDefaults()
{
    // Text is anti-aliased down to the smallest sizes.
    VFPreference::preferenceForKey(QStringLiteral("AppleAntiAliasingThreshold"))->setDoubleValue(0.01);
}

void registerAll(LoadActionRegistry &registry)
{
    // Font-smoothing thresholds of another platform's text system mean nothing here; settings
    // carried over from elsewhere are dropped.
    VT_ADD_LOAD_ACTION(registry, 1, [] {
        VFPreference::preferenceForKey(QStringLiteral("AppleSmoothFontsSizeThreshold"))->restoreDefaultValue();
        VFPreference::preferenceForKey(QStringLiteral("AppleScreenAdvanceSizeThreshold"))->restoreDefaultValue();
    });
    // The colour panel offers its pencil swatches unless the user switched them off (or the
    // system is known to crash with them).
    VT_ADD_LOAD_ACTION(registry, 1, [] {
        const QString key = QStringLiteral("ColorPaletteShouldIncludePencils");
        VFPreference::registerDefaults({{key, !VFVersionNumber::isOperatingSystemLikelyToPanicWithCrayonColorPicker()}});
        colorPanelPencils() = VFPreference::preferenceForKey(key)->boolValue();
        ColorPanelWindow::shared().setIncludesPencils(colorPanelPencils());
    });
    LinkBackHelper::registerLoadAction(registry);
}

} // namespace ShellLoadActions
