#include "ScriptService.h"

#include "ScriptContexts.h"
#include "ScriptEngine.h"

#include <QtDBus/QDBusMessage>

bool ScriptService::registerOn(QDBusConnection connection)
{
    return connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots);
}

QString ScriptService::answer(const QString &source, const QStringList &args, const QString &origin)
{
    const ScriptResult result = m_contexts.runInFront(source, args, origin, TimeLimit);
    if (!result.ok) {
        if (calledFromDBus())
            sendErrorReply(ErrorName, result.errorText());
        return QString();
    }
    return result.json;
}

QString ScriptService::RunScript(const QString &source, const QStringList &args)
{
    return answer(source, args, QStringLiteral("script"));
}

QString ScriptService::RunScriptFile(const QString &path, const QStringList &args)
{
    QString source;
    try {
        source = ScriptEngine::readScriptFile(path);
    } catch (const ScriptError &error) {
        if (calledFromDBus())
            sendErrorReply(ErrorName, QStringLiteral("error %1: %2").arg(error.number()).arg(error.message()));
        return QString();
    }
    return answer(source, args, path);
}
