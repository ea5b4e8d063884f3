/*
 * Uses ownership of a session bus name to decide which start is the primary instance. The primary
 * publishes this object, and a later start calls its Open slot with the arguments. Failures come
 * back as false with a numbered error, which lets the caller choose to run on its own.
 */
#include "SingleInstance.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>

namespace {

const QString Domain = QStringLiteral("com.vantaworks.vantatavlo.instance");

} // namespace

SingleInstance::SingleInstance(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(std::move(connection))
{
}

SingleInstance::~SingleInstance()
{
    // Only the primary gives the name up; any other instance never held it.
    if (m_primary) {
        m_connection.unregisterObject(ObjectPath);
        m_connection.unregisterService(ServiceName);
    }
}

bool SingleInstance::registerAsPrimary(Error *error)
{
    if (!isBusAvailable())
        return setError(error, Error(Domain, 1, tr("No session bus is available.")));
    QDBusConnectionInterface *bus = m_connection.interface();
    if (!bus)
        return setError(error, Error(Domain, 1, tr("No session bus is available.")));
    // Without queueing, a later start is refused at once and does not become owner when the first
    // one quits. Replacement is ruled out too.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus->registerService(ServiceName, QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return setError(error, Error(Domain, 2, tr("VantaTavlo is running already.")));
    if (!m_connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots |
                                                           QDBusConnection::ExportAllSlots)) {
        // The name is released again, or later starts would find an owner that has no object to
        // answer them.
        m_connection.unregisterService(ServiceName);
        return setError(error, Error(Domain, 3, tr("The application could not be published on the session bus.")));
    }
    m_primary = true;
    return true;
}

bool SingleInstance::forwardToPrimary(const QStringList &arguments, Error *error)
{
    if (!isBusAvailable())
        return setError(error, Error(Domain, 1, tr("No session bus is available.")));
    // "Open" must match the slot's name, and InterfaceName the class's D-Bus Interface entry. The
    // wait ends after 10000 ms.
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, QStringLiteral("Open"));
    call << arguments;
    // The event loop keeps running while waiting, so an instance in this same process can answer.
    const QDBusReply<bool> reply = m_connection.call(call, QDBus::BlockWithGui, 10000);
    if (!reply.isValid())
        return setError(error, Error(Domain, 4, tr("The running VantaTavlo did not answer."), reply.error().message()));
    if (!reply.value())
        return setError(error, Error(Domain, 5, tr("The running VantaTavlo refused the request.")));
    return true;
}

bool SingleInstance::Open(const QStringList &arguments)
{
    // 1000 arguments pass, 1001 are refused whole. True says that the request was emitted, not
    // that its files opened.
    if (arguments.size() > MaximumArguments)
        return false;
    Q_EMIT openRequested(arguments);
    return true;
}
