// Outliner files imported through the plug-in as the application does: every form of the
// file opens to the same kind of diagram, laid out, and the files that cannot be read end in
// a clear error.

#include "support/ImportProbe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VT_SOURCE_DIR) + QStringLiteral("/tests/plugins/fixtures/outline/") + QString::fromLatin1(name);
}

TEST(OutlineImport, EveryFormOfTheFileOpensThroughThePlugin)
{
    const struct
    {
        const char *file;
        const char *type;
        int shapes;
        // The root's column values joined by line breaks. In the nested outline the second value
        // is empty and leaves no line, so five columns give four lines.
        const char *firstText;
    } cases[] = {
        {"nested.xmlvoutline", "com.vantaworks.treelane.xmlvoutline", 3, "Project\n3600\nchecked\nFirst linesecond"},
        {"nested-gzip.tl3", "com.vantaworks.treelane.tl3", 3, "Project\n3600\nchecked\nFirst linesecond"},
        {"nested-zipped.voutline", "com.vantaworks.treelane.voutline", 3, "Project\n3600\nchecked\nFirst linesecond"},
        {"flat.xmlvoutline", "com.vantaworks.treelane.xmlvoutline", 4, "Root"},
        {"package.xmlvoutline", "com.vantaworks.treelane.xmlvoutline-package", 4, "Root"},
    };
    for (const auto &c : cases) {
        const ImportProbe::Result result = ImportProbe::run(fixture(c.file));
        ASSERT_EQ(result.exitCode, 0) << c.file << ": " << result.errorOutput.toStdString();
        EXPECT_EQ(result.document.toDictionary().stringValue(u"Type"), QLatin1String(c.type)) << c.file;
        const PlistArray graphics = ImportProbe::graphics(result.document);
        int shapes = 0;
        int lines = 0;
        QString firstText;
        for (const Plist &graphic : graphics) {
            const QString className = graphic.toDictionary().stringValue(u"Class");
            // The counter is raised just for shapes, since && stops at another class, and the old
            // value 0 picks out the first shape, whose text is kept.
            if (className == u"ShapedGraphic" && shapes++ == 0)
                firstText = graphic.toDictionary().stringValue(u"Text");
            lines += className == u"LineGraphic";
        }
        EXPECT_EQ(shapes, c.shapes) << c.file;
        // One line joins each item to its parent and the single root has none: three shapes have
        // two lines, four have three.
        EXPECT_EQ(lines, c.shapes - 1) << c.file;
        EXPECT_EQ(firstText, QString::fromUtf8(c.firstText)) << c.file;
        // Laid out: the root and its first child no longer share a place.
        ASSERT_GE(graphics.size(), 2u);
        EXPECT_NE(ImportProbe::bounds(graphics[0]).topLeft(), ImportProbe::bounds(graphics[1]).topLeft()) << c.file;
    }
}

TEST(OutlineImport, FilesThatCannotBeReadEndInAnError)
{
    QTemporaryDir folder;
    // Returns the path for the table. The file is closed when `file` goes out of scope, so its
    // bytes are written out before an import starts. EXPECT is used since ASSERT needs a function
    // returning void.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile::copy(fixture("nested-zipped.voutline"), folder.filePath(QStringLiteral("whole.voutline")));
    QFile whole(folder.filePath(QStringLiteral("whole.voutline")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Half of these bytes make the damaged case: a zip archive keeps its directory at the end, so
    // the first half has lost it.
    const QByteArray zipped = whole.readAll();

    const struct
    {
        QString path;
        // A fragment of the error output, not the whole text, so the wording around it can change.
        const char *message;
    } cases[] = {
        {fixture("encrypted.voutline"), "This document is encrypted."},
        {fixture("number-without-formatter.xmlvoutline"), "has no formatter"},
        {write("damaged.voutline", zipped.left(zipped.size() / 2)), "archive"},
        {write("garbage.tl3", QByteArray(64, '\x01')), "does not hold XML"},
        {write("empty.xmlvoutline", QByteArray()), "Could not read the outline"},
        {write("truncated.xmlvoutline", "<outline><root><item>"), "Could not read the outline"},
    };
    for (const auto &c : cases) {
        const ImportProbe::Result result = ImportProbe::run(c.path, 60000);
        EXPECT_FALSE(result.timedOut) << c.path.toStdString();
        // Exactly 1, not just nonzero, so that a crash does not pass for a reported error; a hang
        // is told apart by timedOut.
        EXPECT_EQ(result.exitCode, 1) << c.path.toStdString();
        EXPECT_TRUE(result.errorOutput.contains(QLatin1String(c.message)))
            << c.path.toStdString() << ": " << result.errorOutput.toStdString();
    }
}

} // namespace
