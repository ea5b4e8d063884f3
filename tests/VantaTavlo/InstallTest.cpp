// `cmake --install` into a temporary prefix puts the programs, plug-ins, the desktop entry,
// the MIME types and the icons where a Linux desktop looks for them, and what it installed
// works from there.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString output;
};

ProgramRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(180000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        const ProgramRun install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(VT_BINARY_DIR),
                                                          QStringLiteral("--prefix"), prefix->path()});
        installOutput = new QString(install.output);
        installed = install.exitCode == 0;
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        delete installOutput;
    }
    void SetUp() override { ASSERT_TRUE(installed) << installOutput->toStdString(); }

    static QString path(const QString &relative) { return QDir(prefix->path()).filePath(relative); }

    static inline QTemporaryDir *prefix = nullptr;
    static inline QString *installOutput = nullptr;
    static inline bool installed = false;
};

TEST_F(InstallTest, FilesLandWhereTheDesktopLooks)
{
    const char *const files[] = {
        "bin/vantatavlo",
        "libexec/vantatavlo/vantatavlo-layout",
        "share/applications/vantatavlo.desktop",
        "share/mime/packages/vantatavlo.xml",
        "share/icons/hicolor/scalable/apps/vantatavlo.svg",
        "share/vantatavlo/samples/Sample.tavlo",
        "share/vantatavlo/Help/index.html",
        // The modules of poppler, qpdf and libcrypto, which the libraries load from their own folder.
        "lib/libTavloPDFPages.so",
        "lib/libTavloPDFEditing.so",
        "lib/libVantaDecryption.so",
    };
    for (const char *file : files)
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(file))).isFile()) << file;
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("bin/vantatavlo"))).isExecutable());
    // Every import plug-in built is installed beside the application's libraries.
    const QStringList built = QDir(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"))
                                  .entryList({QStringLiteral("*.so")}, QDir::Files);
    ASSERT_FALSE(built.isEmpty());
    const QStringList plugins = QDir(path(QStringLiteral("lib/vantatavlo/plugins"))).entryList({QStringLiteral("*.so")}, QDir::Files);
    EXPECT_EQ(plugins, built);
    // The help pages the program finds beside it, as in the build tree.
    const QStringList pages = QDir(QStringLiteral(VT_BINARY_DIR "/share/vantatavlo/Help"))
                                  .entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(QDir(path(QStringLiteral("share/vantatavlo/Help"))).entryList({QStringLiteral("*.html")}, QDir::Files), pages);
}

TEST_F(InstallTest, DesktopEntryValidatesAndNamesInstalledIconAndTypes)
{
    const QString entry = path(QStringLiteral("share/applications/vantatavlo.desktop"));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const ProgramRun validation = run(validator, {entry});
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_TRUE(validation.output.trimmed().isEmpty()) << validation.output.toStdString();

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("vantatavlo"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("bin/") + desktop.value(QStringLiteral("TryExec")).toString())).isFile());
    // The types the entry opens are all declared by the installed MIME package.
    QFile mime(path(QStringLiteral("share/mime/packages/vantatavlo.xml")));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString declared = QString::fromUtf8(mime.readAll());
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch types =
        QRegularExpression(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(entryFile.readAll()));
    ASSERT_TRUE(types.hasMatch());
    const QStringList names = types.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_FALSE(names.isEmpty());
    int ownTypes = 0;
    for (const QString &name : names) {
        // The application's own file types; foreign ones and URL schemes the desktop knows.
        if (name.startsWith(QLatin1String("application/")) && name.contains(QLatin1String("vantatavlo"))) {
            ++ownTypes;
            EXPECT_TRUE(declared.contains(QStringLiteral("type=\"%1\"").arg(name))) << name.toStdString();
        }
    }
    EXPECT_GE(ownTypes, 2);
}

TEST_F(InstallTest, IconsAreRealImagesOfTheirSize)
{
    int argc = 1;
    char name[] = "InstallTest";
    char *argv[] = {name, nullptr};
    QGuiApplication application(argc, argv); // image plug-ins (SVG) need the application
    const QDir hicolor(path(QStringLiteral("share/icons/hicolor")));
    for (const QString &folder : hicolor.entryList({QStringLiteral("*x*")}, QDir::Dirs)) {
        const QImage icon(hicolor.filePath(folder + QStringLiteral("/apps/vantatavlo.png")));
        ASSERT_FALSE(icon.isNull()) << folder.toStdString();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), folder);
    }
    const QImage scalable(hicolor.filePath(QStringLiteral("scalable/apps/vantatavlo.svg")));
    EXPECT_FALSE(scalable.isNull());
}

TEST_F(InstallTest, InstalledProgramsRunFromThePrefix)
{
    // The installed program finds the installed libraries, not those of the build tree.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const ProgramRun version = run(path(QStringLiteral("bin/vantatavlo")), {QStringLiteral("--version")}, environment);
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.startsWith(QStringLiteral("VantaTavlo "))) << version.output.toStdString();
    const ProgramRun libraries = run(QStringLiteral("ldd"), {path(QStringLiteral("bin/vantatavlo"))}, environment);
    ASSERT_EQ(libraries.exitCode, 0);
    for (const QString &line : libraries.output.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("libVanta")) || line.contains(QLatin1String("libTavlo"))) {
            EXPECT_TRUE(line.contains(prefix->path())) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1String("not found"))) << line.toStdString();
        }
    }
    for (const char *module : {"lib/vantatavlo/plugins/DotReader.so", "lib/vantatavlo/plugins/DotReader/DotReaderPanel.so"}) {
        const ProgramRun plugin = run(QStringLiteral("ldd"), {path(QString::fromLatin1(module))}, environment);
        EXPECT_EQ(plugin.exitCode, 0) << module;
        EXPECT_FALSE(plugin.output.contains(QLatin1String("not found"))) << plugin.output.toStdString();
    }
}

} // namespace
