#pragma once
// The application's start-up, in order: the command line (help and version need no display),
// the hand-over to an instance that runs already, the load actions, the application
// controller's launch steps, the files and URLs of the command line, and the main loop.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

struct VANTATAVLOAPP_EXPORT LaunchOptions
{
    bool help = false;
    bool version = false;
    bool quitAfterLaunch = false;
    bool newInstance = false; ///< do not hand over to a running instance
    bool newDocument = false; ///< make a new document (the desktop entry's "New")
    bool openPanel = false;   ///< ask for documents to open (the desktop entry's "Open…")
    QStringList arguments;    ///< files, folders and URLs to open (a script's arguments when headless)
    bool headless = false;    ///< run a script without windows (--headless --run FILE.js)
    QString runScript;        ///< the script --run names
    QString scriptDocument;   ///< --doc: the document the script works on
    QString scriptSave;       ///< --save: where the document is saved after the script
    bool trustScripts = false; ///< --trust: agree to scripts the script would run
    double scriptTimeLimit = 30; ///< --time-limit: seconds a script may run
    QString error;            ///< an unknown option

    static LaunchOptions parse(const QStringList &arguments);
    /// Whether an argument is a URL rather than a file name: only the application's own
    /// schemes and "file:" count, so a relative name such as "a:b.tavlo" stays a file.
    static bool isURLArgument(const QString &argument);
    /// The arguments as another process must read them: files as absolute paths resolved
    /// against `workingDirectory`, "file:" URLs as paths, other URLs unchanged.
    static QStringList resolvedArguments(const QStringList &arguments, const QString &workingDirectory);
    static QString helpText();
    /// What a later start hands to the running instance: the resolved files and URLs, and
    /// the requests of the options above; the running one reads them with parse().
    QStringList forwardedArguments(const QString &workingDirectory) const;
    static QString versionText();
};

class TavloAppDelegate;

namespace StartupSequence {
/// Runs the application; answers the process's exit code.
VANTATAVLOAPP_EXPORT int run(int argc, char **argv);
/// Carries out the launch's request once the launch steps are done; a launch that asks for
/// nothing opens the documents open at the last quit (SessionDocuments), or else shows the Open
/// panel. At a first launch that may
/// greet (`greet`: there is a display to ask on) the welcome pages come first: the Open panel
/// and the message of the day wait until the user has gone through them.
VANTATAVLOAPP_EXPORT void handleLaunch(TavloAppDelegate &delegate, const LaunchOptions &options, bool greet);
}
