#pragma once
// Work that runs once at start-up, before launch finishes: subsystems register their actions
// (with the place that registered them) and the start-up sequence runs them in the order they
// were registered. Called explicitly from main(), never through static initialisers.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <functional>
#include <vector>

class VANTATAVLOAPP_EXPORT LoadActionRegistry
{
public:
    struct Action
    {
        QString file;
        int line = 0;
        int kind = 1;
        std::function<void()> block;
    };

    void add(const char *file, int line, int kind, std::function<void()> block);
    /// Runs every action not run yet, in registration order; answers how many ran.
    int runAll();
    const std::vector<Action> &actions() const { return m_actions; }

private:
    std::vector<Action> m_actions;
    size_t m_next = 0;
};

#define VT_ADD_LOAD_ACTION(registry, kind, block) (registry).add(__FILE__, __LINE__, (kind), (block))

namespace ShellLoadActions {
/// The shell's own actions: clearing obsolete font-rendering settings and registering the
/// colour panel's pencil swatches ("ColorPaletteShouldIncludePencils").
VANTATAVLOAPP_EXPORT void registerAll(LoadActionRegistry &registry);
/// Whether the colour panel offers its pencil swatches, as "ColorPaletteShouldIncludePencils"
/// said when the load actions ran (on until then).
VANTATAVLOAPP_EXPORT bool colorPanelIncludesPencils();
/// Written on every start, before the load actions: "AppleAntiAliasingThreshold" = 0.01.
VANTATAVLOAPP_EXPORT void writeStartupDefaults();
} // namespace ShellLoadActions
