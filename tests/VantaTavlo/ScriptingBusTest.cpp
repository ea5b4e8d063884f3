// The running instance answers scripts on the session bus: RunScript and RunScriptFile run in
// the front document and answer JSON; a failing script is a bus error with its number, one
// that runs too long is stopped before a caller stops waiting, and the bus is answered while
// a script runs.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Scripting/ScriptService.h>
#include <VantaTavlo/Shell/SingleInstance.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusReply>

#include <gtest/gtest.h>

TEST(ScriptingBusTest, TheRunningInstanceRunsScriptsSentOverTheBus)
{
    int argc = 1;
    char name[] = "ScriptingBusTest";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    const QString document = home.filePath(QStringLiteral("Sample.tavlo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), document));
    QProcess instance;
    instance.setProcessEnvironment(AppTestSupport::programEnvironment(home.path(), address));
    instance.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"), {document});
    ASSERT_TRUE(instance.waitForStarted(5000));

    {
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("caller"));
        for (int i = 0; i < 300 && !connection.interface()->isServiceRegistered(SingleInstance::ServiceName); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(connection.interface()->isServiceRegistered(SingleInstance::ServiceName));
        QDBusInterface scripting(SingleInstance::ServiceName, ScriptService::ObjectPath, ScriptService::InterfaceName, connection);
        scripting.setTimeout(30000);
        // The document opens just after the name is claimed.
        QDBusReply<QString> count;
        for (int i = 0; i < 100; ++i) {
            count = scripting.call(QStringLiteral("RunScript"), QStringLiteral("app.documents.length"), QStringList());
            if (count.isValid() && count.value() == QLatin1String("1"))
                break;
            QThread::msleep(100);
        }
        ASSERT_TRUE(count.isValid()) << count.error().message().toStdString();
        EXPECT_EQ(count.value(), QStringLiteral("1"));

        const QDBusReply<QString> withArguments = scripting.call(
            QStringLiteral("RunScript"), QStringLiteral("[args.length, args[0], document.name]"),
            QStringList {QStringLiteral("one"), QStringLiteral("two")});
        ASSERT_TRUE(withArguments.isValid()) << withArguments.error().message().toStdString();
        EXPECT_EQ(withArguments.value(), QStringLiteral("[2,\"one\",\"Sample\"]"));

        const QDBusReply<QString> failing = scripting.call(QStringLiteral("RunScript"), QStringLiteral("document.template = 'x'"),
                                                           QStringList());
        EXPECT_FALSE(failing.isValid());
        EXPECT_EQ(failing.error().name(), ScriptService::ErrorName);
        EXPECT_TRUE(failing.error().message().startsWith(QLatin1String("error 4: "))) << failing.error().message().toStdString();

        const QString file = home.filePath(QStringLiteral("count.js"));
        QFile script(file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("document.canvases.length > 0");
        script.close();
        const QDBusReply<QString> fromFile = scripting.call(QStringLiteral("RunScriptFile"), file, QStringList());
        ASSERT_TRUE(fromFile.isValid()) << fromFile.error().message().toStdString();
        EXPECT_EQ(fromFile.value(), QStringLiteral("true"));

        const QDBusReply<QString> missing = scripting.call(QStringLiteral("RunScriptFile"), home.filePath(QStringLiteral("none.js")),
                                                           QStringList());
        EXPECT_FALSE(missing.isValid());
        EXPECT_TRUE(missing.error().message().startsWith(QLatin1String("error 3: "))) << missing.error().message().toStdString();

        // What would never end is refused, and the instance answers the next call.
        const QDBusReply<QString> device = scripting.call(QStringLiteral("RunScriptFile"), QStringLiteral("/dev/zero"), QStringList());
        EXPECT_FALSE(device.isValid());
        EXPECT_TRUE(device.error().message().startsWith(QLatin1String("error 6: "))) << device.error().message().toStdString();
        const QDBusReply<QString> huge = scripting.call(
            QStringLiteral("RunScript"), QStringLiteral("var b = []; for (var i = 0; i < 40; ++i) b = [b, b]; b"), QStringList());
        EXPECT_FALSE(huge.isValid());
        EXPECT_TRUE(huge.error().message().startsWith(QLatin1String("error 6: "))) << huge.error().message().toStdString();
        const QDBusReply<QString> next = scripting.call(QStringLiteral("RunScript"), QStringLiteral("1 + 1"), QStringList());
        ASSERT_TRUE(next.isValid()) << next.error().message().toStdString();
        EXPECT_EQ(next.value(), QStringLiteral("2"));

        // The bridge to the application's objects is out of reach: a script that tries to
        // destroy it leaves the document's context working for the next one.
        const QDBusReply<QString> hidden = scripting.call(
            QStringLiteral("RunScript"),
            QStringLiteral("var d = 0; try { document.__n.destroy(); } catch (e) { d = 1; } [typeof document.__n, d, Object.getOwnPropertyNames(document).length]"),
            QStringList());
        ASSERT_TRUE(hidden.isValid()) << hidden.error().message().toStdString();
        EXPECT_EQ(hidden.value(), QStringLiteral("[\"undefined\",1,0]"));
        const QDBusReply<QString> after = scripting.call(QStringLiteral("RunScript"), QStringLiteral("document.name"), QStringList());
        ASSERT_TRUE(after.isValid()) << after.error().message().toStdString();
        EXPECT_EQ(after.value(), QStringLiteral("\"Sample\""));

        // A caller that waits the bus's usual 25 seconds gets the error of a script that runs
        // into its limit; meanwhile the instance still answers the bus, and a second caller's
        // script runs once the first ends.
        QDBusInterface waiting(SingleInstance::ServiceName, ScriptService::ObjectPath, ScriptService::InterfaceName, connection);
        const QDBusPendingCall endless = waiting.asyncCall(QStringLiteral("RunScript"), QStringLiteral("while (true) {}"), QStringList());
        QThread::msleep(1000);
        QDBusConnection second = QDBusConnection::connectToBus(address, QStringLiteral("second"));
        QDBusMessage introspect = QDBusMessage::createMethodCall(SingleInstance::ServiceName, ScriptService::ObjectPath,
                                                                 QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                                 QStringLiteral("Introspect"));
        const QDBusMessage described = second.call(introspect, QDBus::Block, 3000);
        EXPECT_EQ(described.type(), QDBusMessage::ReplyMessage) << described.errorMessage().toStdString();
        EXPECT_TRUE(described.arguments().value(0).toString().contains(QLatin1String("RunScript")));
        QDBusInterface other(SingleInstance::ServiceName, ScriptService::ObjectPath, ScriptService::InterfaceName, second);
        const QDBusPendingCall queued = other.asyncCall(QStringLiteral("RunScript"), QStringLiteral("'second'"), QStringList());
        QDBusPendingCall(endless).waitForFinished();
        const QDBusPendingReply<QString> stopped = endless;
        EXPECT_TRUE(stopped.isError());
        EXPECT_EQ(stopped.error().name(), ScriptService::ErrorName);
        EXPECT_TRUE(stopped.error().message().startsWith(QLatin1String("error -128: The script ran longer than 20 seconds")))
            << stopped.error().message().toStdString();
        QDBusPendingCall(queued).waitForFinished();
        const QDBusPendingReply<QString> secondReply = queued;
        ASSERT_FALSE(secondReply.isError()) << secondReply.error().message().toStdString();
        EXPECT_EQ(secondReply.value(), QStringLiteral("\"second\""));

        // A script that waits for the user (here the question whether to save the changed
        // document) lets no other script run inside it.
        const QDBusPendingCall asking = scripting.asyncCall(
            QStringLiteral("RunScript"),
            QStringLiteral("document.canvases[0].graphics[0].name = 'changed'; app.closeAllMainWindows(); 'closed'"), QStringList());
        QThread::msleep(2000);
        const QDBusReply<QString> refused = other.call(QStringLiteral("RunScript"), QStringLiteral("2 + 2"), QStringList());
        EXPECT_FALSE(refused.isValid());
        EXPECT_EQ(refused.error().message(), QStringLiteral("error 4: Another script is running."));
        EXPECT_FALSE(QDBusPendingCall(asking).isFinished()) << "the first script still waits for its answer";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    instance.terminate();
    if (!instance.waitForFinished(10000)) {
        instance.kill();
        instance.waitForFinished();
    }
    bus.terminate();
    bus.waitForFinished(5000);
}
