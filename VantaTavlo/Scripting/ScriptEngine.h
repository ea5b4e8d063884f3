#pragma once
// One JavaScript engine (QJSEngine) and what scripts reach in it: the module "VantaTavlo"
// with its classes, the global `app`, and for a document's context `document` and
// `portfolio`. Nothing else is installed: no files, network or processes, only the objects
// below. Scripts run on the main thread; a watchdog stops one that runs past the time limit
// or is cancelled. No native exception leaves the bridge: each becomes a JavaScript Error
// with a "number".

#include "ScriptClass.h"
#include "ScriptError.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/QJSEngine>
#include <QtQml/QJSValue>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ScriptEngine;
class ScriptHost;
class VTAbstractDocument;

/// What a run answers: the result as JSON text, or the error's number and text.
struct VANTATAVLOAPP_EXPORT ScriptResult
{
    bool ok = false;
    QString json;
    int number = 0;
    QString message;

    /// "error N: text", the form the runner prints.
    QString errorText() const { return QStringLiteral("error %1: %2").arg(number).arg(message); }
};

/// The one way from the engine's wrappers to their objects, reached by the engine's own
/// helpers only: its three entry points check the target (`self`, a wrapper), the arguments
/// and the values, make one undo step of each change and catch every failure.
class VANTATAVLOAPP_EXPORT ScriptBridge : public QObject
{
    Q_OBJECT

public:
    explicit ScriptBridge(ScriptEngine &engine) : m_engine(engine) {}

    Q_INVOKABLE QJSValue get(const QJSValue &self, const QString &name);
    Q_INVOKABLE void set(const QJSValue &self, const QString &name, const QJSValue &value);
    Q_INVOKABLE QJSValue call(const QJSValue &self, const QString &name, const QJSValue &arguments);
    Q_INVOKABLE bool matchesName(const QJSValue &self, const QString &name);
    Q_INVOKABLE bool isWrapper(const QJSValue &value) const;

private:
    /// The object behind `self`; none, with a TypeError thrown, for any other value.
    ScriptObject *target(const QJSValue &self);

    ScriptEngine &m_engine;
};

class VANTATAVLOAPP_EXPORT ScriptEngine : public QObject
{
    Q_OBJECT

public:
    /// A script runs this long at most unless told otherwise.
    static constexpr std::chrono::milliseconds DefaultTimeLimit {30000};
    /// No time limit is longer.
    static constexpr std::chrono::milliseconds MaximumTimeLimit {std::chrono::hours(24)};
    /// The time limit of `seconds` (a positive number), at least a millisecond and at most
    /// MaximumTimeLimit.
    static std::chrono::milliseconds timeLimitOf(double seconds);

    /// Scripts reach the application through `host` (not owned; it outlives the engine). A
    /// document's context gets `document` and `portfolio` as globals.
    explicit ScriptEngine(ScriptHost &host, const std::shared_ptr<VTAbstractDocument> &document = nullptr,
                          QObject *parent = nullptr);
    ~ScriptEngine() override;

    ScriptHost &host() const { return m_host; }
    QJSEngine &js() { return m_js; }
    std::shared_ptr<VTAbstractDocument> document() const { return m_document.lock(); }
    /// Gives an engine made before its document was open that document: its next run has it as
    /// `document` and `portfolio`.
    void adoptDocument(const std::shared_ptr<VTAbstractDocument> &document) { m_document = document; }

    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    /// Whether a script runs in the engine now.
    bool isRunning() const { return m_running; }
    /// Stops the running script (from any thread, or a signal handler).
    void cancel();

    /// Runs `source` with `arguments` as the global `args`; `fileName` names it in errors. It
    /// is stopped after `limit`, or the engine's time limit when none is given.
    ScriptResult run(const QString &source, const QStringList &arguments = {}, const QString &fileName = {},
                     std::optional<std::chrono::milliseconds> limit = std::nullopt);

    /// The engine whose script runs on this thread now, if any.
    static ScriptEngine *running();
    /// Throws error -128 when the script running on this thread was stopped (its time ran out,
    /// or it was cancelled). Native code that walks a list a script gave calls it for each item.
    static void throwIfStopped();

    /// Marks the native part of a command while it runs; see isInCommand().
    class CommandScope
    {
    public:
        explicit CommandScope(ScriptEngine &engine) : m_engine(engine) { ++m_engine.m_commandDepth; }
        ~CommandScope() { --m_engine.m_commandDepth; }
        CommandScope(const CommandScope &) = delete;
        CommandScope &operator=(const CommandScope &) = delete;

    private:
        ScriptEngine &m_engine;
    };
    /// Whether a command's native part runs now: script code it meets may read, not change.
    bool isInCommand() const { return m_commandDepth > 0; }

    // For the scripting classes ---------------------------------------------------------------
    /// The script value of an object (null for none).
    QJSValue wrap(std::unique_ptr<ScriptObject> object);
    /// An element list: an array with byName(name) and byId(id).
    QJSValue elements(std::vector<std::unique_ptr<ScriptObject>> objects);
    /// The object behind a script value, or null when it is no wrapper (or one of another class).
    /// Throws error -1728 for an object that is gone.
    ScriptObject *unwrap(const QJSValue &value) const;
    template<typename T>
    T *unwrapAs(const QJSValue &value) const { return dynamic_cast<T *>(unwrap(value)); }
    /// The object behind a wrapper as it is, gone or not; null for any other value. No code of
    /// the script runs: no property of the value is read.
    ScriptObject *objectOf(const QJSValue &value) const;
    /// Throws `error` into the running script as an Error with its number.
    void raise(const ScriptError &error);
    /// A copy of the arrays and records in `value`, taken before a command converts them, so
    /// that no getter of theirs runs during the command; none when reading them threw (the
    /// error is thrown into the script) or the script was stopped.
    std::optional<QJSValue> settle(const QJSValue &value);
    /// The JSON text of a script value: wrappers as their description, functions as null.
    QString toJSON(const QJSValue &value) const;

    /// Keeps `object` (a document read for a script, not among the open ones) as long as the engine.
    void keepAlive(std::shared_ptr<void> object) { m_kept.push_back(std::move(object)); }

    /// Every scripting class, in the order the documentation lists them.
    static std::vector<const ScriptClass *> allClasses();

    /// The longest script file read.
    static constexpr qint64 MaximumScriptSize = 16 * 1024 * 1024;
    /// The text of the script file at `path`: a regular file of at most MaximumScriptSize bytes.
    /// Throws a ScriptError that names the path when it cannot be read.
    static QString readScriptFile(const QString &path);

private:
    struct JsonBudget;
    class Running;
    void installModule();
    /// `app`, `document` and `portfolio` as new: each run starts from them.
    void installGlobals();
    QJsonValue jsonOf(const QJSValue &value, int depth, JsonBudget &budget) const;

    ScriptHost &m_host;
    std::weak_ptr<VTAbstractDocument> m_document;
    ScriptBridge m_bridge {*this};
    QJSEngine m_js;
    QJSValue m_support;
    QJSValue m_settle;
    QJSValue m_elements;
    int m_commandDepth = 0;
    std::vector<std::pair<const ScriptClass *, QJSValue>> m_prototypes;
    std::chrono::milliseconds m_timeLimit = DefaultTimeLimit;
    std::atomic<bool> m_running {false};
    std::vector<std::shared_ptr<void>> m_kept;
};
