// The generated .desktop entry and shared-mime-info package, checked with the desktop's own
// tools and mapped back to the type registry.

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

// Adjacent literals are joined at compile time, so VT_BINARY_DIR must be a string literal naming
// the build tree that holds the generated files.
const QString MimeInfoPath = QStringLiteral(VT_BINARY_DIR "/share/mime/packages/vantatavlo.xml");
const QString DesktopPath = QStringLiteral(VT_BINARY_DIR "/share/applications/vantatavlo.desktop");

// The defaults describe a tool that never ran; an exit code of -1 cannot be mistaken for success.
struct ToolResult
{
    bool ran = false;
    int exitCode = -1;
    QString output;
};

// Looks the program up on the PATH and waits for it to end. A missing tool returns the default
// result, so callers can skip a check where the desktop tools are absent.
ToolResult runTool(const QString &program, const QStringList &arguments)
{
    ToolResult result;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return result;
    QProcess process;
    // Error text joins normal output, so a failed expectation can print everything the tool said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    // False after 60 seconds or if the process could not start, which callers treat like a missing
    // tool.
    result.ran = process.waitForFinished(60000);
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// mime type -> glob extensions, as the package declares them.
std::map<QString, QStringList> readGlobs(const QString &path)
{
    // Filled only when a glob is met, so a MIME type without globs has no entry. Extensions keep
    // document order, which a later comparison relies on.
    std::map<QString, QStringList> globs;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        // A glob sits inside its mime-type element, so the last type seen is the owner. Cutting
        // two characters turns "*.tavlo" into "tavlo".
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            current = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            globs[current].append(xml.attributes().value(QLatin1String("pattern")).toString().mid(2));
    }
    // The loop also ends on a syntax error, so without this check a truncated file would pass as a
    // short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return globs;
}

} // namespace

TEST(VFDesktopFiles, DesktopEntryIsValidAndListsTheOpenedTypes)
{
    QFile file(DesktopPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QString mimeLine;
    // "MimeType=" is nine characters long, hence mid(9). If no line matches, the list stays empty
    // and the expected types below are reported as missing.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("MimeType=")))
            mimeLine = line.mid(9);
    // The list ends with a semicolon by convention, which would otherwise yield an empty entry.
    QStringList listed = mimeLine.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const char *expected : {"application/x-vantatavlo", "application/x-vantatavlo-package", "application/pdf",
                                 "text/vnd.graphviz", "application/vnd.visio", "x-scheme-handler/vantatavlo",
                                 "x-scheme-handler/com.vantaworks.vantatavlo"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(expected))) << expected;
    // Export-only types are not claimed.
    EXPECT_FALSE(listed.contains(QStringLiteral("image/png")));
    EXPECT_FALSE(listed.contains(QStringLiteral("text/html")));
    // Returns how many entries it removed, so 0 means there were no repeats. It changes the list,
    // so it comes after the lookups.
    EXPECT_EQ(listed.removeDuplicates(), 0);

    const ToolResult validation = runTool(QStringLiteral("desktop-file-validate"), {DesktopPath});
    // Skipping comes last, so the checks above still run on machines without the validator.
    if (!validation.ran)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_FALSE(validation.output.contains(QLatin1String("error"))) << validation.output.toStdString();
}

// Compares package and registry in both directions, then lets the real database compiler judge the
// result. One direction alone would miss either a stray glob or a forgotten extension.
TEST(VFDesktopFiles, MimePackageMapsEveryExtensionBackToItsType)
{
    const VFTypeRegistry &registry = VFTypeRegistry::shared();
    const std::map<QString, QStringList> globs = readGlobs(MimeInfoPath);
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(globs.empty());
    for (const auto &[mime, extensions] : globs) {
        for (const QString &extension : extensions) {
            SCOPED_TRACE((mime + QLatin1Char(' ') + extension).toStdString());
            const VFType *type = registry.typeForExtension(extension);
            ASSERT_NE(type, nullptr);
            EXPECT_TRUE(type->mimeTypes.contains(mime));
        }
    }
    // Every extension of a flat type whose MIME type is ours is described.
    for (const VFType *type : registry.allTypes()) {
        // Leaves out package types and types that do not declare a MIME type of their own.
        if (!type->declaresMimeType || type->isPackage)
            continue;
        SCOPED_TRACE(type->identifier.toStdString());
        const auto found = globs.find(type->preferredMimeType());
        ASSERT_NE(found, globs.end());
        // Compares whole lists, so the order of the extensions must match too.
        EXPECT_EQ(found->second, type->extensions);
    }

    const ToolResult lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), MimeInfoPath});
    // No skip here, because the checks further down do not depend on xmllint.
    if (lint.ran) {
        EXPECT_EQ(lint.exitCode, 0) << lint.output.toStdString();
    }

    // The desktop's database compiler accepts the package and files each glob under our type.
    QTemporaryDir database;
    // update-mime-database reads the packages folder below the directory it is given and writes
    // globs2 into that directory. A temporary one keeps the user's own database out of the test.
    ASSERT_TRUE(QDir().mkpath(database.filePath(QStringLiteral("packages"))));
    ASSERT_TRUE(QFile::copy(MimeInfoPath, database.filePath(QStringLiteral("packages/vantatavlo.xml"))));
    const ToolResult update = runTool(QStringLiteral("update-mime-database"), {database.path()});
    if (!update.ran)
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
    QFile compiled(database.filePath(QStringLiteral("globs2")));
    ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
    std::map<QString, QString> mimeForPattern;
    for (const QByteArray &line : compiled.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        // A line has the form weight:type:pattern, so "50:text/plain:*.txt" maps "*.txt" to
        // text/plain. Comments and the empty piece after the last newline are dropped.
        if (fields.size() >= 3 && !line.startsWith('#'))
            mimeForPattern[QString::fromUtf8(fields[2])] = QString::fromUtf8(fields[1]);
    }
    for (const auto &[mime, extensions] : globs)
        for (const QString &extension : extensions)
            EXPECT_EQ(mimeForPattern[QStringLiteral("*.") + extension], mime) << extension.toStdString();
    // Names one extension outright, since the loop above covers only what the package itself
    // declares.
    EXPECT_EQ(mimeForPattern.count(QStringLiteral("*.tavlo")), 1u);
}
