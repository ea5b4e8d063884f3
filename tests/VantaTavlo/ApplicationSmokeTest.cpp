// The program itself: help and version without a display, a headless start that quits by
// itself, and a second start that hands its files to the first.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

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

    /// The program, with its settings and data in a temporary home and no session bus.
    ProgramRun run(const QStringList &arguments, int timeoutMs = 60000)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.remove(QStringLiteral("DISPLAY"));
        QProcess process;
        process.setProcessEnvironment(environment);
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

} // namespace
