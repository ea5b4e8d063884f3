#pragma once
// Scripting where a person works: the application's commands Window > Script Console and
// Automation > Open Scripts Folder, the script consoles (one per document, and one for the
// application), kept with their document's window state, and the automation plug-ins made
// runnable in the application's script contexts and listed by the action palette's pickers.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Shell/CommandRouter.h"

#include <QtCore/QPointer>

#include <memory>
#include <vector>

class Error;
class ScriptConsole;
class ScriptContexts;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ScriptingCommands
{
public:
    /// The key of the console's state in a document's window record.
    static inline const QString ConsoleStateKey = QStringLiteral("ScriptConsole");

    ScriptingCommands(ScriptContexts &contexts, CommandRouter &router);
    ~ScriptingCommands();
    ScriptingCommands(const ScriptingCommands &) = delete;
    ScriptingCommands &operator=(const ScriptingCommands &) = delete;

    /// The open console of `document` (the application's for none), or null.
    ScriptConsole *console(const std::shared_ptr<VTAbstractDocument> &document) const;
    /// Shows the console of `document`, made when it has none, in front.
    ScriptConsole *showConsole(const std::shared_ptr<VTAbstractDocument> &document);
    /// Makes the scripts folder when it is missing and opens it in the file manager.
    bool openScriptsFolder(Error *error);

private:
    struct Console
    {
        std::weak_ptr<VTAbstractDocument> document;
        QPointer<ScriptConsole> window;
    };
    /// Closes the console of a document once its last window has gone.
    void followWindowsOf(ScriptConsole &console, const std::shared_ptr<VTAbstractDocument> &document);

    ScriptContexts &m_contexts;
    CommandRouter &m_router;
    CommandContext m_commands;
    std::vector<Console> m_consoles;
    QPointer<ScriptConsole> m_applicationConsole;
};
