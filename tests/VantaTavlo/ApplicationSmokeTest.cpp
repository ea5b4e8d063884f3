// The program itself: help and version without a display, a headless start that quits by
// itself, and a second start that hands its files to the first.
#include "support/AppTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <VantaTavlo/Shell/SingleInstance.h>

#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

class ApplicationSmokeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QProcessEnvironment environment(const QString &busAddress = QStringLiteral("unix:path=/nonexistent")) const
    {
        return AppTestSupport::programEnvironment(home.path(), busAddress);
    }

    /// The program, with its settings and data in a temporary home and no session bus.
    ProgramRun run(const QStringList &arguments, int timeoutMs = 60000,
                   const QString &busAddress = QStringLiteral("unix:path=/nonexistent"))
    {
        QProcess process;
        process.setProcessEnvironment(environment(busAddress));
        process.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"), arguments);
        ProgramRun result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.output = QString::fromUtf8(process.readAllStandardOutput());
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir home;
};

TEST_F(ApplicationSmokeTest, HelpVersionAndBadOptions)
{
    struct Row
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        const char *expected;
    };
    const std::vector<Row> rows {
        {"help", {QStringLiteral("--help")}, 0, "Usage: vantatavlo"},
        {"version", {QStringLiteral("--version")}, 0, "VantaTavlo 0."},
        {"unknown-option", {QStringLiteral("--frobnicate")}, 2, "unknown option --frobnicate"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ProgramRun result = run(row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.errors.toStdString();
        EXPECT_TRUE((result.output + result.errors).contains(QLatin1String(row.expected)))
            << (result.output + result.errors).toStdString();
    }
}

TEST_F(ApplicationSmokeTest, StartsHeadlessAndQuitsCleanly)
{
    const ProgramRun result = run({QStringLiteral("--quit-after-launch"), home.filePath(QStringLiteral("missing.tavlo"))});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(QLatin1String("missing.tavlo"))) << "the failed open is reported";
}

TEST_F(ApplicationSmokeTest, ASecondStartHandsItsFilesToTheFirst)
{
    AppTestSupport::ensureApplication();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    QProcess first;
    first.setProcessEnvironment(environment(address));
    first.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    {
        QDBusConnection watcher = QDBusConnection::connectToBus(address, QStringLiteral("watcher"));
        for (int i = 0; i < 200 && !watcher.interface()->isServiceRegistered(SingleInstance::ServiceName); ++i)
            QThread::msleep(50);
        EXPECT_TRUE(watcher.interface()->isServiceRegistered(SingleInstance::ServiceName));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));

    const ProgramRun second = run({home.filePath(QStringLiteral("handed-over.tavlo"))}, 30000, address);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();

    // The first instance tried to open the file it was handed (which does not exist).
    QString firstErrors;
    for (int i = 0; i < 100 && !firstErrors.contains(QLatin1String("handed-over.tavlo")); ++i) {
        first.waitForReadyRead(100);
        firstErrors += QString::fromUtf8(first.readAllStandardError());
    }
    EXPECT_TRUE(firstErrors.contains(QLatin1String("handed-over.tavlo"))) << firstErrors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
    bus.terminate();
    bus.waitForFinished(5000);
}

} // namespace
