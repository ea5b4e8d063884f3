// One instance per session: a later start hands its files and URLs to the running one over a
// private session bus started by the test; without a bus every start runs on its own.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Shell/SingleInstance.h>
#include <VantaTavlo/Shell/StartupSequence.h>

#include <Vanta/Error.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtDBus/QDBusConnection>

#include <gtest/gtest.h>

namespace {

/// A session bus of the test's own, ended with the test.
class PrivateBus
{
public:
    // Whatever goes wrong here (no daemon found, no start within five seconds, nothing printed in
    // time) leaves m_address empty, so a test needs to look at address() alone to learn whether it
    // has a bus.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // "--nofork" keeps the daemon in the very process m_process started, so the destructor can
        // end it; "--print-address" puts the address on standard output, where the loop below
        // reads it.
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address")});
        if (!m_process.waitForStarted(5000))
            return;
        // A blank line trims to an empty address and the wait goes on; the loop ends with the
        // first line that has text or with a wait that fails.
        while (m_address.isEmpty() && m_process.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps named connections in a table of the whole process, so each name handed out by
        // connect() is given back before the daemon ends.
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    const QString &address() const { return m_address; }
    QDBusConnection connect(const QString &name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_names;
};

TEST(SingleInstanceTest, ALaterStartHandsItsArgumentsToTheRunningOne)
{
    AppTestSupport::ensureApplication();
    // Declared before both instances, so the bus is destroyed after them.
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";

    // Two connections to one bus stand in for two processes: each is a separate client there, so
    // the second finds the name taken by the first.
    SingleInstance running(bus.connect(QStringLiteral("running")));
    ASSERT_TRUE(running.isBusAvailable());
    Error error;
    ASSERT_TRUE(running.registerAsPrimary(&error)) << error.toString().toStdString();
    QList<QStringList> received;
    QObject::connect(&running, &SingleInstance::openRequested,
                     [&](const QStringList &arguments) { received.append(arguments); });

    SingleInstance later(bus.connect(QStringLiteral("later")));
    EXPECT_FALSE(later.registerAsPrimary(&error)) << "the name is taken";
    const QStringList arguments {QStringLiteral("/tmp/plan.tavlo"), QStringLiteral("vantatavlo:///help")};
    ASSERT_TRUE(later.forwardToPrimary(arguments, &error)) << error.toString().toStdString();
    // No events are served between the forwarding and this count: the request must have been
    // emitted by the time forwardToPrimary returns.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], arguments);

    QStringList tooMany;
    // The "<=" makes one argument more than the limit: a maximum of 100 would give 101.
    for (int i = 0; i <= SingleInstance::MaximumArguments; ++i)
        tooMany << QStringLiteral("x");
    EXPECT_FALSE(later.forwardToPrimary(tooMany, &error));
    EXPECT_EQ(received.size(), 1);
}

TEST(SingleInstanceTest, ArgumentsAreResolvedBeforeTheyAreHandedOver)
{
    // The running instance has another working folder: only absolute paths mean the same there.
    const QString here = QStringLiteral("/home/ann/plans");
    // Each row is an argument and what it must become. A colon alone makes no URL ("a:b.tavlo",
    // "C:drawing.tavlo"), a file URL turns into a plain path with "%20" decoded, and the
    // application's own scheme passes unchanged in either case of letters.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("plan.tavlo"), QStringLiteral("/home/ann/plans/plan.tavlo")},
        {QStringLiteral("../old/a:b.tavlo"), QStringLiteral("/home/ann/old/a:b.tavlo")},
        {QStringLiteral("C:drawing.tavlo"), QStringLiteral("/home/ann/plans/C:drawing.tavlo")},
        {QStringLiteral("/tmp/x.tavlo"), QStringLiteral("/tmp/x.tavlo")},
        {QStringLiteral("file:///tmp/y%20z.tavlo"), QStringLiteral("/tmp/y z.tavlo")},
        {QStringLiteral("vantatavlo:///help"), QStringLiteral("vantatavlo:///help")},
        {QStringLiteral("VantaTavlo://link?x=1"), QStringLiteral("VantaTavlo://link?x=1")},
    };
    for (const auto &[argument, expected] : rows) {
        const QStringList resolved = LaunchOptions::resolvedArguments({argument}, here);
        EXPECT_EQ(resolved, QStringList {expected}) << argument.toStdString();
        // The expected text itself tells which rows are URLs: none of the paths in the table
        // contains "vantatavlo".
        EXPECT_EQ(LaunchOptions::isURLArgument(resolved.front()), expected.contains(QLatin1String("vantatavlo"), Qt::CaseInsensitive))
            << argument.toStdString();
    }
}

TEST(SingleInstanceTest, TheDesktopEntrysRequestsReachTheRunningInstance)
{
    const LaunchOptions later = LaunchOptions::parse(
        {QStringLiteral("vantatavlo"), QStringLiteral("--new-document"), QStringLiteral("-odd name.tavlo")});
    EXPECT_TRUE(later.newDocument);
    EXPECT_FALSE(later.error.isEmpty()) << "a file named like an option needs \"--\" before it";

    const LaunchOptions start = LaunchOptions::parse({QStringLiteral("vantatavlo"), QStringLiteral("--open-document"),
                                                      QStringLiteral("--"), QStringLiteral("-odd name.tavlo")});
    ASSERT_TRUE(start.error.isEmpty());
    // A round trip: what the later start would send is parsed as the running instance would parse
    // it, so both the request for the panel and the odd file name have to survive.
    const QStringList forwarded = start.forwardedArguments(QStringLiteral("/home/ann"));
    // parse() takes a list that begins with the program's name, which the forwarded arguments
    // lack.
    const LaunchOptions received = LaunchOptions::parse(QStringList {QStringLiteral("vantatavlo")} + forwarded);
    EXPECT_TRUE(received.error.isEmpty());
    EXPECT_TRUE(received.openPanel);
    EXPECT_FALSE(received.newDocument);
    EXPECT_EQ(received.arguments, QStringList {QStringLiteral("/home/ann/-odd name.tavlo")});
}

TEST(SingleInstanceTest, WithoutABusEveryStartRunsOnItsOwn)
{
    AppTestSupport::ensureApplication();
    // A name that was never connected gives a QDBusConnection that is not connected, so this case
    // needs no daemon.
    SingleInstance alone(QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(alone.isBusAvailable());
    Error error;
    EXPECT_FALSE(alone.registerAsPrimary(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_FALSE(alone.forwardToPrimary({QStringLiteral("/tmp/plan.tavlo")}, &error));
    EXPECT_FALSE(alone.isPrimary());
}

} // namespace
