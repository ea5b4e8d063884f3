/*
 * Takes script calls from D-Bus on one thread and runs them on another. A slot hands its work to
 * answerLater, which keeps the call's message and connection, queues the work to the main thread
 * and returns at once; the reply is sent from there when the script is done. Calls arrive once
 * registerOn has succeeded, and the destructor takes the object off the bus before it stops the
 * thread.
 */
#include "ScriptService.h"

#include "ScriptContexts.h"
#include "ScriptEngine.h"

#include <QtDBus/QDBusMessage>

ScriptService::ScriptService(ScriptContexts &contexts) : m_contexts(contexts)
{
    m_thread.setObjectName(QStringLiteral("ScriptService"));
}

ScriptService::~ScriptService()
{
    if (m_connection.isConnected())
        m_connection.unregisterObject(ObjectPath);
    m_thread.quit();
    m_thread.wait();
}

bool ScriptService::registerOn(QDBusConnection connection)
{
    if (!connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots))
        return false;
    m_connection = connection;
    m_thread.start();
    // Moves this object but not m_mainThread: that is a member and no child, so work queued to it
    // still runs on the main thread.
    moveToThread(&m_thread);
    return true;
}

template<typename F>
void ScriptService::answerLater(F &&run)
{
    if (!calledFromDBus())
        return;
    setDelayedReply(true);
    // The call's context is valid only while the slot handles it, so copies travel with the queued
    // work.
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    QMetaObject::invokeMethod(&m_mainThread, [call, bus, run = std::forward<F>(run)]() mutable {
        const ScriptResult result = run();
        bus.send(result.ok ? call.createReply(result.json) : call.createErrorReply(ErrorName, result.errorText()));
    }, Qt::QueuedConnection);
}

ScriptResult ScriptService::runScript(const QString &source, const QStringList &args, const QString &origin)
{
    // A script that waits for the user (a dialog it opened) lets the event loop, and so the
    // bus's calls, in: they are refused instead of running inside it, on objects it holds.
    if (m_contexts.isRunning()) {
        ScriptResult refused;
        refused.number = ScriptErrors::CannotHandle;
        refused.message = Scripting::tr("Another script is running.");
        return refused;
    }
    return m_contexts.runInFront(source, args, origin, TimeLimit);
}

QString ScriptService::RunScript(const QString &source, const QStringList &args)
{
    answerLater([this, source, args] { return runScript(source, args, QStringLiteral("script")); });
    return QString();
}

QString ScriptService::RunScriptFile(const QString &path, const QStringList &args)
{
    answerLater([this, path, args] {
        QString source;
        try {
            // Read before runScript looks for a running script, so an unreadable file answers with
            // its own error even then.
            source = ScriptEngine::readScriptFile(path);
        } catch (const ScriptError &error) {
            ScriptResult failed;
            failed.number = error.number();
            failed.message = error.message();
            return failed;
        }
        return runScript(source, args, path);
    });
    return QString();
}
