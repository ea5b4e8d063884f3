#include "ScriptPlugIns.h"

#include "ScriptContexts.h"
#include "ScriptHost.h"
#include "ScriptWindow.h"

#include "Documents/ResourceFolders.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Inspectors/Action/ActionViewModel.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(plugInLog, "vantatavlo.scripting.plugins", QtWarningMsg)

const QString ErrorDomain = QStringLiteral("com.vantaworks.vantatavlo.script");
/// Hands the action's selection to the run; the run takes it away before the plug-in's code runs.
const QString SelectionGlobal = QStringLiteral("vantaTavloPlugInSelection");

QString tr(const char *text)
{
    return QCoreApplication::translate("ScriptPlugIns", text);
}

/// A plug-in's file evaluated as a script of the context: its last expression is the plug-in
/// record, its top-level declarations are the context's.
const QString EvaluatePlugIn = QStringLiteral("(0, eval)(source)");

/// Reads the record of the file in args[0]: its name and the names of its actions.
const QString LoadSource = QStringLiteral(R"js((function (source) {
    var plugIn = %1;
    var actions = plugIn !== null && typeof plugIn === "object" ? plugIn.actions : undefined;
    var names = actions !== null && typeof actions === "object"
        ? Object.keys(actions).filter(function (name) { return typeof actions[name] === "function"; }) : [];
    if (names.length === 0) {
        var error = new Error("The script must end with its record: ({name: \"…\", actions: {\"Name\": function (selection) {…}}})");
        error.number = 6;
        throw error;
    }
    return {name: typeof plugIn.name === "string" ? plugIn.name : "", actions: names};
})(args[0]))js").arg(EvaluatePlugIn);

/// Runs the action args[1] of the file in args[0] with the selection handed over.
const QString RunSource = QStringLiteral(R"js((function (source, action, selection, global) {
    delete global.%2;
    var plugIn = %1;
    var perform = plugIn !== null && typeof plugIn === "object" && plugIn.actions ? plugIn.actions[action] : undefined;
    if (typeof perform !== "function") {
        var error = new Error("The plug-in has no action \"" + action + "\".");
        error.number = 3;
        throw error;
    }
    perform.call(plugIn, selection);
})(args[0], args[1], this.%2, this))js")
                                .arg(EvaluatePlugIn, SelectionGlobal);

/// What a plug-in's own code reaches while its file is read: the application, without documents.
class NoDocumentsHost : public ScriptHost
{
public:
    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override { return {}; }
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &, Error *error) override { return refuse(error); }
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &, Error *error) override { return refuse(error); }
    bool openURL(const QUrl &, Error *error) override { return refuse(error) != nullptr; }

private:
    static std::shared_ptr<VTAbstractDocument> refuse(Error *error)
    {
        if (error)
            *error = Error(ErrorDomain, ScriptErrors::CannotHandle,
                           tr("A plug-in opens nothing while its file is read; its actions may."));
        return nullptr;
    }
};

Error failure(const QString &action, int number, const QString &message)
{
    return Error(ErrorDomain, number, tr("The automation action \u201C%1\u201D failed.").arg(action),
                 ScriptResult {false, {}, number, message}.errorText());
}

} // namespace

ScriptPlugIns &ScriptPlugIns::shared()
{
    static ScriptPlugIns plugIns = [] {
        ScriptPlugIns loaded;
        loaded.reload();
        return loaded;
    }();
    return plugIns;
}

QString ScriptPlugIns::folder()
{
    return ResourceFolders::scriptsURL();
}

QString ScriptPlugIns::makeFolder(Error *error)
{
    const QString path = folder();
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return path;
    if (error)
        *error = Error(ErrorDomain, ScriptErrors::WrongType, tr("The scripts folder could not be made."),
                       tr("%1 is not a folder that can be written.").arg(QDir::toNativeSeparators(path)));
    return {};
}

QString ScriptPlugIns::installedFileName(const QString &name, Error *error)
{
    const QString trimmed = name.trimmed();
    const bool plain = !trimmed.isEmpty() && trimmed.size() <= MaximumNameLength && !trimmed.startsWith(u'.') &&
                       std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) {
                           return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
                       });
    if (!plain) {
        if (error)
            *error = Error(ErrorDomain, ScriptErrors::WrongType,
                           tr("The script cannot be installed: \u201c%1\u201d is not a name for a file of the scripts "
                              "folder.").arg(name));
        return {};
    }
    return QFileInfo(trimmed).suffix() == Extension ? trimmed : trimmed + u'.' + Extension;
}

QString ScriptPlugIns::install(const QString &fileName, const QString &source, Error *error)
{
    const QString checked = installedFileName(fileName, error);
    if (checked.isEmpty())
        return {};
    const QString scripts = makeFolder(error);
    if (scripts.isEmpty())
        return {};
    const QString path = QDir(scripts).filePath(checked);
    const QFileInfo existing(path);
    // A link or folder of that name could lead the write out of the folder: it stays as it is.
    if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
        if (error)
            *error = Error(ErrorDomain, ScriptErrors::WrongType, tr("The script cannot be installed."),
                           tr("%1 is not a plain file; it was left as it is.").arg(QDir::toNativeSeparators(path)));
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = Error(ErrorDomain, ScriptErrors::WrongType, tr("The script cannot be installed."),
                           tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return {};
    }
    return path;
}

void ScriptPlugIns::reload()
{
    m_plugIns.clear();
    const QFileInfoList files = QDir(folder()).entryInfoList({QStringLiteral("*.") + Extension},
                                                             QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        // The extension is exactly the lower-case one; the listing may match it in another case.
        if (file.suffix() != Extension)
            continue;
        m_plugIns.push_back(load(file.absoluteFilePath()));
        if (!m_plugIns.back().isLoaded())
            qCWarning(plugInLog).noquote() << "The plug-in" << file.absoluteFilePath()
                                           << "did not load:" << m_plugIns.back().error;
    }
}

ScriptPlugIn ScriptPlugIns::load(const QString &path)
{
    ScriptPlugIn plugIn;
    const QFileInfo file(path);
    plugIn.identifier = file.fileName();
    plugIn.displayName = file.completeBaseName();
    plugIn.path = path;
    try {
        plugIn.source = ScriptEngine::readScriptFile(path);
    } catch (const ScriptError &error) {
        plugIn.error = ScriptResult {false, {}, error.number(), error.message()}.errorText();
        return plugIn;
    }
    NoDocumentsHost host;
    ScriptEngine engine(host);
    const ScriptResult read = engine.run(LoadSource, {plugIn.source}, path, LoadTimeLimit);
    if (!read.ok) {
        plugIn.error = read.errorText();
        return plugIn;
    }
    const QJsonObject record = QJsonDocument::fromJson(read.json.toUtf8()).object();
    if (const QString name = record.value(QStringLiteral("name")).toString().trimmed(); !name.isEmpty())
        plugIn.displayName = name;
    for (const QJsonValue &action : record.value(QStringLiteral("actions")).toArray())
        plugIn.actions << action.toString();
    // Plain code-point order, as the pickers and menus list them.
    std::sort(plugIn.actions.begin(), plugIn.actions.end());
    return plugIn;
}

const ScriptPlugIn *ScriptPlugIns::find(const QString &identifier) const
{
    const auto found = std::find_if(m_plugIns.begin(), m_plugIns.end(), [&](const ScriptPlugIn &plugIn) {
        return plugIn.isLoaded() && plugIn.identifier == identifier;
    });
    return found == m_plugIns.end() ? nullptr : &*found;
}

std::vector<AutomationPlugIn> ScriptPlugIns::automationPlugIns() const
{
    std::vector<AutomationPlugIn> listed;
    for (const ScriptPlugIn &plugIn : m_plugIns) {
        if (!plugIn.isLoaded())
            continue;
        AutomationPlugIn entry {plugIn.identifier, plugIn.displayName, {}};
        for (const QString &action : plugIn.actions)
            entry.actionNameToReference.emplace(action, action);
        listed.push_back(std::move(entry));
    }
    return listed;
}

bool ScriptPlugIns::perform(const QString &identifier, const QString &action,
                            const std::shared_ptr<VTAbstractDocument> &document, TavloWindowController *window,
                            const GraphicList &graphics, Error *error)
{
    const auto fail = [&](int number, const QString &message) {
        if (error)
            *error = failure(action, number, message);
        return false;
    };
    const ScriptPlugIn *plugIn = find(identifier);
    if (!plugIn)
        return fail(ScriptErrors::CannotEvaluate,
                    tr("There is no automation plug-in \u201C%1\u201D in the scripts folder.").arg(identifier));
    if (!plugIn->actions.contains(action))
        return fail(ScriptErrors::CannotEvaluate,
                    tr("The plug-in \u201C%1\u201D has no action \u201C%2\u201D.").arg(plugIn->displayName, action));
    if (!m_contexts)
        return fail(ScriptErrors::CannotHandle, tr("Automation actions do not run here."));
    if (m_contexts->isRunning())
        return fail(ScriptErrors::CannotHandle, tr("Another script is running."));
    ScriptEngine &engine = m_contexts->contextFor(document);
    QJSValue selection(QJSValue::NullValue);
    if (document)
        selection = engine.wrap(std::make_unique<ScriptActionSelection>(document, window, graphics));
    engine.js().globalObject().setProperty(SelectionGlobal, selection);
    const ScriptResult result = m_contexts->runIn(document, RunSource, {plugIn->source, action}, plugIn->path);
    engine.js().globalObject().deleteProperty(SelectionGlobal);
    if (!result.ok)
        return fail(result.number, result.message);
    return true;
}

bool ScriptPlugIns::performInFront(const QString &identifier, const QString &action, Error *error)
{
    const std::shared_ptr<VTAbstractDocument> document = m_contexts ? m_contexts->frontDocument() : nullptr;
    TavloWindowController *window = nullptr;
    GraphicList graphics;
    if (document) {
        const QList<TavloWindowController *> windows = m_contexts->host().windows(*document);
        window = windows.isEmpty() ? nullptr : windows.front();
        if (window)
            graphics = window->selectedGraphics();
    }
    return perform(identifier, action, document, window, graphics, error);
}
