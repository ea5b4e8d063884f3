#pragma once
// The running instance's scripting on the session bus: RunScript(source, args) and
// RunScriptFile(path, args) run in the front document's context and answer the result as
// JSON; a failure is a D-Bus error "com.vantaworks.vantatavlo.ScriptError" whose message is
// "error N: text". A script runs 20 seconds at most here, and a call that comes while a
// script runs (one waiting in a dialog) is refused with error 4. The bus is the user's own
// session: same user, same trust.
//
// The service answers the bus from a thread of its own, so that the bus (introspection
// included) is answered while a script runs; the scripts themselves run on the main thread,
// one after the other, and each call gets its answer when its script ends.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>

#include <chrono>

class ScriptContexts;
struct ScriptResult;

class VANTATAVLOAPP_EXPORT ScriptService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantaworks.vantatavlo.Scripting")

public:
    static inline const QString ObjectPath = QStringLiteral("/com/vantaworks/vantatavlo/Scripting");
    static inline const QString InterfaceName = QStringLiteral("com.vantaworks.vantatavlo.Scripting");
    static inline const QString ErrorName = QStringLiteral("com.vantaworks.vantatavlo.ScriptError");
    /// A script sent over the bus runs this long at most: less than the 25 seconds a caller
    /// waits for an answer unless told otherwise, so that it gets the error back.
    static constexpr std::chrono::milliseconds TimeLimit {20000};

    /// Made on the main thread, where `contexts` lives.
    explicit ScriptService(ScriptContexts &contexts);
    ~ScriptService() override;
    /// Answers on `connection` from now on; false when the path is taken.
    bool registerOn(QDBusConnection connection);

public Q_SLOTS:
    QString RunScript(const QString &source, const QStringList &args);
    QString RunScriptFile(const QString &path, const QStringList &args);

private:
    /// Runs `run` on the main thread and answers the call being handled with its result.
    template<typename F>
    void answerLater(F &&run);
    /// Runs a script that came over the bus (on the main thread), or refuses it.
    ScriptResult runScript(const QString &source, const QStringList &args, const QString &origin);

    ScriptContexts &m_contexts;
    /// Lives on the main thread: the scripts run through it.
    QObject m_mainThread;
    QThread m_thread;
    QDBusConnection m_connection {QString()};
};
