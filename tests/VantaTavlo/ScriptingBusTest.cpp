// The running instance answers scripts on the session bus: RunScript and RunScriptFile run in
// the front document and answer JSON; a failing script is a bus error with its number.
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
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    instance.terminate();
    if (!instance.waitForFinished(10000)) {
        instance.kill();
        instance.waitForFinished();
    }
    bus.terminate();
    bus.waitForFinished(5000);
}
