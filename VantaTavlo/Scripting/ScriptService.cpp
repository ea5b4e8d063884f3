#include "ScriptService.h"

#include "ScriptContexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtDBus/QDBusMessage>

namespace {

constexpr qint64 MaximumScriptSize = 16 * 1024 * 1024;

} // namespace

bool ScriptService::registerOn(QDBusConnection connection)
{
    return connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots);
}

QString ScriptService::answer(const QString &source, const QStringList &args, const QString &origin)
{
    const ScriptResult result = m_contexts.runInFront(source, args, origin);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumScriptSize) {
        if (calledFromDBus())
            sendErrorReply(ErrorName, QStringLiteral("error %1: %2: %3")
                                          .arg(int(ScriptErrors::CannotEvaluate))
                                          .arg(path, file.isOpen() ? QCoreApplication::translate("Scripting", "the script is larger than 16 MB")
                                                                   : file.errorString()));
        return QString();
    }
    return answer(QString::fromUtf8(file.readAll()), args, path);
}
