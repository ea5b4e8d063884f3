// `cmake --install` into a temporary prefix puts the programs, plug-ins, the desktop entry,
// the MIME types and the icons where a Linux desktop looks for them, and what it installed
// works from there, looking for libraries in the prefix's library folder and the system's only.
#include "support/AppTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString output;
};

ProgramRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {},
               const QString &workingFolder = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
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

/// What the dynamic section of an object says of its libraries: the libraries it needs and its
/// search paths, each split into its entries.
struct DynamicSection
{
    QStringList needed;
    QStringList runpath;
    QStringList rpath;
};

DynamicSection dynamicSection(const QString &readelf, const QString &object)
{
    DynamicSection section;
    const ProgramRun shown = run(readelf, {QStringLiteral("-d"), QStringLiteral("-W"), object});
    static const QRegularExpression entry(QStringLiteral("\\((NEEDED|RUNPATH|RPATH)\\)[^\\[]*\\[([^\\]]*)\\]"));
    for (auto match = entry.globalMatch(shown.output); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString kind = found.captured(1);
        const QString value = found.captured(2);
        if (kind == u"NEEDED")
            section.needed << value;
        else
            (kind == u"RUNPATH" ? section.runpath : section.rpath) << value.split(u':');
    }
    return section;
}

// Each installed program, library and plug-in looks for the project's libraries by one entry of
// its search path, the way from its own folder to the prefix's library folder: not in the folder
// above the prefix, nor in its own (a program in ~/.local/bin, in the home folder itself; one
// in /usr/bin, in /). An object that needs none of them may have no entry at all.
TEST_F(InstallTest, EachInstalledObjectSearchesTheLibraryFolderAloneForTheProjectsLibraries)
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        GTEST_SKIP() << "readelf is not installed (package binutils)";
    const QString libraries = QFileInfo(path(QStringLiteral(VT_INSTALL_LIBDIR))).canonicalFilePath();
    ASSERT_FALSE(libraries.isEmpty());
    const QStringList ours = QDir(libraries).entryList({QStringLiteral("*.so*")}, QDir::Files);
    QStringList checked;
    for (const char *folder : {"bin", "libexec", VT_INSTALL_LIBDIR}) {
        QDirIterator files(path(QString::fromLatin1(folder)), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString object = files.next();
            QFile file(object);
            if (!file.open(QIODevice::ReadOnly) || file.read(4) != "\x7f" "ELF")
                continue;
            const QString name = QDir(prefix->path()).relativeFilePath(object);
            checked << name;
            const DynamicSection section = dynamicSection(readelf, object);
            EXPECT_TRUE(section.rpath.isEmpty()) << name.toStdString() << ": " << section.rpath.join(u':').toStdString();
            const bool needsOurs = std::any_of(section.needed.begin(), section.needed.end(),
                                               [&](const QString &library) { return ours.contains(library); });
            if (section.runpath.isEmpty()) {
                EXPECT_FALSE(needsOurs) << name.toStdString() << " finds the project's libraries by no search path";
                continue;
            }
            const QString way = section.runpath.join(u':');
            if (section.runpath.size() != 1 || !(way == u"$ORIGIN" || way.startsWith(u"$ORIGIN/"))) {
                ADD_FAILURE() << name.toStdString() << ": " << way.toStdString();
                continue;
            }
            const QString reached = QFileInfo(QFileInfo(object).absolutePath() + way.mid(7)).canonicalFilePath();
            EXPECT_EQ(reached, libraries) << name.toStdString() << ": " << way.toStdString();
        }
    }
    for (const char *expected : {"bin/vantatavlo", "bin/tavlo-file", "libexec/vantatavlo/vantatavlo-layout",
                                 VT_INSTALL_LIBDIR "/libVanta.so", VT_INSTALL_LIBDIR "/libTavloPDFEditing.so",
                                 VT_INSTALL_LIBDIR "/vantatavlo/plugins/DotReader.so",
                                 VT_INSTALL_LIBDIR "/vantatavlo/plugins/DotReader/DotReaderPanel.so"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(expected))) << expected << " was not checked";
}

/// Every library the loader looked for in the logs of `logs` (LD_DEBUG=libs, a file a process)
/// that lies neither in `libraries` (or a folder of its own inside) nor where the loader looks on
/// its own (its cache and its system search path); how many it looked for in `libraries`.
QStringList strayLooks(const QDir &logs, const QString &libraries, int *inLibraries)
{
    static const QRegularExpression searched(QStringLiteral("^\\s*\\d+:\\s+search (cache|path)=\\S*\\s*(?:\\((.*)\\))?"));
    static const QRegularExpression tried(QStringLiteral("^\\s*\\d+:\\s+trying file=(.*)$"));
    QStringList stray;
    for (const QString &name : logs.entryList(QDir::Files)) {
        QFile log(logs.filePath(name));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool loadersOwn = false;
        for (const QString &line : QString::fromLocal8Bit(log.readAll()).split(u'\n')) {
            if (const QRegularExpressionMatch search = searched.match(line); search.hasMatch()) {
                loadersOwn = search.captured(1) == u"cache" || search.captured(2) == u"system search path";
                continue;
            }
            const QRegularExpressionMatch look = tried.match(line);
            if (!look.hasMatch())
                continue;
            const QString file = look.captured(1).trimmed();
            const QString folder = QDir::cleanPath(QFileInfo(file).path());
            if (QFileInfo(file).isAbsolute() && (folder == libraries || folder.startsWith(libraries + u'/'))) {
                ++*inLibraries;
                continue;
            }
            if (!loadersOwn || QFileInfo(file).isRelative())
                stray << file;
        }
    }
    return stray;
}

// Run from the prefix in a folder of the person's, the application (headless, importing a graph
// through its plug-in and the layout helper, exporting a PDF through the module that finishes
// it) and a companion tool (which runs the thumbnailer) look for libraries in the prefix's
// library folder and where the loader looks by itself, nowhere else.
TEST_F(InstallTest, InstalledProgramsLookForLibrariesInTheLibraryFolderAndTheSystemsOnly)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir folder(home.path());
    QDir().mkpath(folder.filePath(QStringLiteral("logs")));
    QProcessEnvironment environment = AppTestSupport::programEnvironment(home.path());
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), folder.filePath(QStringLiteral("logs/loader")));
    QFile graph(folder.filePath(QStringLiteral("graph.dot")));
    ASSERT_TRUE(graph.open(QIODevice::WriteOnly));
    graph.write("digraph { a -> b; b -> c; }\n");
    graph.close();
    QFile script(folder.filePath(QStringLiteral("import.js")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("var made = document.import(args[0]);\n"
                 "if (made[0].shapes.length !== 3) throw new Error(\"the graph was not laid out\");\n"
                 "document.export(args[1], \"com.adobe.pdf\");\n");
    script.close();
    const QString saved = folder.filePath(QStringLiteral("graph.tavlo"));
    const QString pdf = folder.filePath(QStringLiteral("graph.pdf"));

    const ProgramRun application = run(path(QStringLiteral("bin/vantatavlo")),
                                       {QStringLiteral("--headless"), QStringLiteral("--run"), script.fileName(), QStringLiteral("--save"),
                                        saved, QStringLiteral("--"), graph.fileName(), pdf},
                                       environment, home.path());
    ASSERT_EQ(application.exitCode, 0) << application.output.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const ProgramRun tool = run(path(QStringLiteral("bin/tavlo-file")), {QStringLiteral("--quicklook"), saved}, environment, home.path());
    EXPECT_EQ(tool.exitCode, 0) << tool.output.toStdString();

    const QDir logs(folder.filePath(QStringLiteral("logs")));
    if (logs.isEmpty())
        GTEST_SKIP() << "the loader tells nothing of its search here";
    EXPECT_GE(logs.entryList(QDir::Files).size(), 4) << "the application, the layout helper, the tool and the thumbnailer";
    int inLibraries = 0;
    const QStringList stray = strayLooks(logs, QFileInfo(path(QStringLiteral(VT_INSTALL_LIBDIR))).canonicalFilePath(), &inLibraries);
    EXPECT_GT(inLibraries, 0) << "the project's libraries were found in the prefix";
    EXPECT_TRUE(stray.isEmpty()) << stray.size() << " looked for elsewhere, the first "
                                 << stray.first(std::min<qsizetype>(stray.size(), 5)).join(u", ").toStdString();
}

} // namespace
