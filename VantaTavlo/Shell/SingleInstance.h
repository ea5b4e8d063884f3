#pragma once
// One running application per user session. The first start claims a name on the session
// bus and answers "Open" with the arguments (files and URLs) of later starts; a later start
// hands its arguments over and ends. Without a session bus every start runs on its own.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

class Error;

class VANTATAVLOAPP_EXPORT SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantaworks.vantatavlo.Application")

public:
    static inline const QString ServiceName = QStringLiteral("com.vantaworks.vantatavlo");
    static inline const QString ObjectPath = QStringLiteral("/com/vantaworks/vantatavlo");
    static inline const QString InterfaceName = QStringLiteral("com.vantaworks.vantatavlo.Application");
    /// More arguments than this in one hand-over are refused.
    static constexpr int MaximumArguments = 1000;

    /// Works on `connection` (the session bus unless given).
    explicit SingleInstance(QDBusConnection connection = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Whether a bus is there to talk over.
    bool isBusAvailable() const { return m_connection.isConnected(); }
    /// Claims the name and answers hand-overs from now on; false when another instance has it
    /// (or there is no bus).
    bool registerAsPrimary(Error *error = nullptr);
    bool isPrimary() const { return m_primary; }
    /// The bus connection the name is held on (other services of the instance answer there).
    QDBusConnection connection() const { return m_connection; }
    /// Hands `arguments` to the running instance; false with an error when none answers.
    bool forwardToPrimary(const QStringList &arguments, Error *error = nullptr);

public Q_SLOTS:
    /// Called over the bus by a later start.
    bool Open(const QStringList &arguments);

Q_SIGNALS:
    void openRequested(const QStringList &arguments);

private:
    QDBusConnection m_connection;
    bool m_primary = false;
};
