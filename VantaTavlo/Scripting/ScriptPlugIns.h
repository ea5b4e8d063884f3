#pragma once
// The automation plug-ins: the JavaScript files at the top level of the user's scripts folder
// ("Scripts" in the application's data folder). A plug-in's file ends with the record of its
// name and actions:
//
//     ({
//         name: "Tidy",
//         actions: {
//             "Align Left": function (selection) { ... }
//         }
//     })
//
// The files are read once per launch, each in a context of its own that sees no documents; a file that fails, or names no action, is listed with its error and the others
// load. An action runs in a document's context with the ActionSelection it is given. The files
// sit in the user's own folder, so they run as the user's own code, without asking.

#include "ScriptEngine.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <memory>
#include <vector>

class Error;
class ScriptContexts;
class TavloWindowController;
class VTAbstractDocument;
struct AutomationPlugIn;

struct VANTATAVLOAPP_EXPORT ScriptPlugIn
{
    /// The file's name ("Tidy.js"): what an automation link names.
    QString identifier;
    /// The record's name, or the file's name without its extension.
    QString displayName;
    QString path;
    /// The action names in code-point order.
    QStringList actions;
    /// The file's text as it was read.
    QString source;
    /// Why the file did not load ("error N: text"); empty for a plug-in that loaded.
    QString error;

    bool isLoaded() const { return error.isEmpty(); }
};

class VANTATAVLOAPP_EXPORT ScriptPlugIns
{
public:
    static inline const QString Extension = QStringLiteral("js");
    /// How long a file's own code may run while it is read.
    static constexpr std::chrono::milliseconds LoadTimeLimit {5000};
    /// The longest name of an installed script.
    static constexpr int MaximumNameLength = 200;

    /// The plug-ins of the user's scripts folder, read on first use.
    static ScriptPlugIns &shared();
    /// The user's scripts folder.
    static QString folder();
    /// The scripts folder, made when it is missing; empty with `error` when it cannot be made.
    static QString makeFolder(Error *error);

    /// The file name a script installed as `name` gets in the scripts folder ("Tidy" and
    /// "Tidy.js" give "Tidy.js"); empty with `error` for a name that is no plain file name there
    /// (one with a folder part, a hidden name such as "..", control characters).
    static QString installedFileName(const QString &name, Error *error);
    /// Writes `source` as the file `fileName` (from installedFileName) of the scripts folder,
    /// in one step over a file of that name; the file's path, or empty with `error`. The file is
    /// read, as every plug-in, at the next start.
    static QString install(const QString &fileName, const QString &source, Error *error);

    /// Reads the folder anew (the application reads it once, as it starts).
    void reload();
    /// Every plug-in file in the folder's name order, those that failed too.
    const std::vector<ScriptPlugIn> &plugIns() const { return m_plugIns; }
    /// The loaded plug-in with `identifier`, or null.
    const ScriptPlugIn *find(const QString &identifier) const;
    /// The loaded plug-ins as the action palette's pickers list them.
    std::vector<AutomationPlugIn> automationPlugIns() const;

    /// Where actions run (the application's script contexts); none: actions cannot run.
    void setContexts(ScriptContexts *contexts) { m_contexts = contexts; }
    bool canRun() const { return m_contexts != nullptr; }
    /// Runs `action` of the plug-in `identifier` in `document`'s context (the application's for
    /// none), with an ActionSelection of `graphics` in `window` as its argument. False with
    /// `error` when the plug-in or action is unknown or the action failed.
    bool perform(const QString &identifier, const QString &action, const std::shared_ptr<VTAbstractDocument> &document,
                 TavloWindowController *window, const GraphicList &graphics, Error *error);
    /// Runs the action for the front document's front window and what it has selected.
    bool performInFront(const QString &identifier, const QString &action, Error *error);

private:
    static ScriptPlugIn load(const QString &path);

    std::vector<ScriptPlugIn> m_plugIns;
    ScriptContexts *m_contexts = nullptr;
};
