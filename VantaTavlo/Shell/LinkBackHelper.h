#pragma once
// The server side of live links, through which another application embeds a drawing made here
// and sends it back for editing. No application on this system speaks that protocol, so there
// is nothing to publish: the helper keeps the names and the life cycle (made when launching
// has finished, gone at termination) and does nothing else. The live-link data this
// application writes for its own drawings is the ordinary graphics property list.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class LoadActionRegistry;

class VANTATAVLOAPP_EXPORT LinkBackHelper
{
public:
    static inline const QString ServerName = QStringLiteral("VantaTavlo");

    /// The identifiers under which this application and its earlier versions and editions
    /// answered live links, this application's first; set by the load action.
    static const QStringList &bundleIdentifiers();

    /// Registers the load action: sets the identifiers and follows launching and termination.
    static void registerLoadAction(LoadActionRegistry &registry);

    /// Launching finished: makes the helper (replacing an earlier one). Publishes no server.
    static void controllerStartRunning();
    /// Termination: drops the helper.
    static void controllerWillEnd();
    /// The helper made when launching finished, or null.
    static LinkBackHelper *shared();
    /// Always false: there is no live-link system to publish servers to.
    static bool hasPublishedServers() { return false; }

private:
    static std::unique_ptr<LinkBackHelper> &instance();
};
