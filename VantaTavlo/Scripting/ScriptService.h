#pragma once
// The running instance's scripting on the session bus: RunScript(source, args) and
// RunScriptFile(path, args) run in the front document's context and answer the result as
// JSON; a failure is a D-Bus error "com.vantaworks.vantatavlo.ScriptError" whose message is
// "error N: text". The bus is the user's own session: same user, same trust.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>

#include <chrono>

class ScriptContexts;

class VANTATAVLOAPP_EXPORT ScriptService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantaworks.vantatavlo.Scripting")

public:
    static inline const QString ObjectPath = QStringLiteral("/com/vantaworks/vantatavlo/Scripting");
    static inline const QString InterfaceName = QStringLiteral("com.vantaworks.vantatavlo.Scripting");
    static inline const QString ErrorName = QStringLiteral("com.vantaworks.vantatavlo.ScriptError");
    /// A script sent over the bus runs this long at most: less than a client waits for an
    /// answer by default (25 s), so that it hears of the stop.
    static constexpr std::chrono::milliseconds TimeLimit {20000};

    explicit ScriptService(ScriptContexts &contexts, QObject *parent = nullptr) : QObject(parent), m_contexts(contexts) {}
    /// Answers on `connection` from now on; false when the path is taken.
    bool registerOn(QDBusConnection connection);

public Q_SLOTS:
    QString RunScript(const QString &source, const QStringList &args);
    QString RunScriptFile(const QString &path, const QStringList &args);

private:
    QString answer(const QString &source, const QStringList &args, const QString &origin);

    ScriptContexts &m_contexts;
};
