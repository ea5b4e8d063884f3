// The light document reader: every stored form, and hostile or broken files.

#include "support/DocumentFixtures.h"

#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

// Holds only strings, arrays and dictionaries, so it can be compared for equality after a trip
// through any of the list formats.
const PlistDictionary sampleDocument{
    {QStringLiteral("Sheets"), PlistArray{PlistDictionary{{QStringLiteral("SheetTitle"), QStringLiteral("One")}}}},
    {QStringLiteral("Creator"), QStringLiteral("Ann")},
};

// Writes the same document in each form and checks that the content comes back equal and that form
// and compression are reported.
TEST(TavloDocumentReader, ReadsEveryForm)
{
    QTemporaryDir folder;
    const struct
    {
        DocumentForm form;
        bool package;
        int compression;
    } cases[] = {
        {DocumentForm::FlatXML, false, 0}, {DocumentForm::FlatGzip, false, 1}, {DocumentForm::FlatBzip2, false, 2},
        {DocumentForm::Package, true, 0},  {DocumentForm::PackageGzip, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(documentFormName(c.form));
        // The form's name serves as the file name, so the cases share one folder without
        // overwriting each other.
        const QString path = folder.filePath(QString::fromLatin1(documentFormName(c.form)));
        writeDocument(path, sampleDocument, c.form);
        // Both outputs start with a value that is wrong for the case, so the checks below fail if
        // the reader does not set them.
        bool isPackage = !c.package;
        int compression = -1;
        Error error;
        const std::optional<PlistDictionary> read =
            readTavloPlistFromPath(QString(), path, &isPackage, &compression, &error);
        ASSERT_TRUE(read) << error.toString().toStdString();
        EXPECT_EQ(*read, sampleDocument);
        EXPECT_EQ(isPackage, c.package);
        EXPECT_EQ(compression, c.compression);
    }
}

TEST(TavloDocumentReader, ReadsBinaryAndOldStyleLists)
{
    // These two formats are recognised from the bytes themselves: the reader is told nothing about
    // them and reports compression 0.
    for (PlistIO::Format format : {PlistIO::Format::Binary, PlistIO::Format::ASCII}) {
        SCOPED_TRACE(int(format));
        PlistIO::WriteOptions options;
        options.typedASCIIValues = true;
        int compression = -1;
        const std::optional<PlistDictionary> read =
            readTavloPlistFromData(PlistIO::write(Plist(sampleDocument), format, options), &compression, nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, sampleDocument);
        EXPECT_EQ(compression, 0);
    }
}

struct BadFileCase
{
    const char *name;
    // Creates the file or package in the folder when its case runs and returns the path to read.
    std::function<QString(const QString &folder)> make;
    int code;
};

TEST(TavloDocumentReader, RefusesBadFiles)
{
    QTemporaryDir folder;
    // Returns a maker for a file with fixed bytes. The inner function captures by value because it
    // runs after this call has ended.
    const auto file = [](const char *name, QByteArray bytes) {
        return [name, bytes](const QString &dir) {
            const QString path = dir + QLatin1Char('/') + QLatin1String(name);
            writeBytes(path, bytes);
            return path;
        };
    };
    // All cases write into one folder, so each needs a name of its own.
    const std::vector<BadFileCase> cases = {
        {"missing", [](const QString &dir) { return dir + QStringLiteral("/none"); }, TavloDocumentReaderErrors::NotFound},
        {"package without data.plist",
         [](const QString &dir) {
             // Creates the package folder along with its QuickLook folder; only the property list
             // is absent.
             QDir(dir).mkpath(QStringLiteral("empty.tavlo/QuickLook"));
             return dir + QStringLiteral("/empty.tavlo");
         },
         TavloDocumentReaderErrors::NotFound},
        {"garbage", file("garbage", "not a property list at all <<<"), TavloDocumentReaderErrors::NotADocument},
        {"empty file", file("empty", QByteArray()), TavloDocumentReaderErrors::NotADocument},
        {"top-level array", file("array", PlistIO::write(Plist(PlistArray{1}), PlistIO::Format::XML)),
         TavloDocumentReaderErrors::NotADocument},
        {"truncated gzip", file("truncated.gz", VFDataCreateCompressedGzipData(QByteArray(5000, 'x'), nullptr)->left(30)),
         TavloDocumentReaderErrors::NotADocument},
        {"bzip2 magic and garbage", file("bad.bz2", "BZh9garbagegarbage"), TavloDocumentReaderErrors::NotADocument},
        {"fifo",
         [](const QString &dir) {
             // Opening a fifo for reading waits until somebody writes to it. The reader has to
             // refuse it by its type, otherwise this test would hang.
             const QString path = dir + QStringLiteral("/fifo");
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         },
         TavloDocumentReaderErrors::Unreadable},
        {"package whose data.plist is a link",
         [](const QString &dir) {
             const QString target = dir + QStringLiteral("/outside.plist");
             // The target is a valid document, so the refusal can only come from data.plist being
             // a link.
             writeBytes(target, PlistIO::write(Plist(sampleDocument), PlistIO::Format::XML));
             QDir(dir).mkpath(QStringLiteral("linked.tavlo"));
             QFile::link(target, dir + QStringLiteral("/linked.tavlo/data.plist"));
             return dir + QStringLiteral("/linked.tavlo");
         },
         TavloDocumentReaderErrors::Unreadable},
        {"file over the size limit",
         [](const QString &dir) {
             const QString path = dir + QStringLiteral("/huge");
             QFile huge(path);
             huge.open(QIODevice::WriteOnly);
             // One byte more than the maximum, the smallest size that must be refused.
             huge.resize(TavloDocumentMaximumFileSize + 1); // sparse: nothing is written
             return path;
         },
         TavloDocumentReaderErrors::TooLarge},
    };
    for (const BadFileCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make(folder.path());
        bool isPackage = true;
        // No compression kind has this value, so finding it again afterwards shows that the failed
        // read wrote nothing there.
        int compression = 7;
        Error error;
        EXPECT_FALSE(readTavloPlistFromPath(QString(), path, &isPackage, &compression, &error));
        // A code has its meaning only within its domain, so the two are checked together.
        EXPECT_EQ(error.domain(), QLatin1String(TavloDocumentReaderErrors::Domain));
        EXPECT_EQ(error.code(), c.code) << error.toString().toStdString();
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        EXPECT_EQ(compression, 7); // untouched on failure
    }
}

// Data that expands past the limit, the application's own, fails as too large and is never
// held: blank space inside an open property list, in concatenated members, read until the
// expanded size passes the limit.
TEST(TavloDocumentReader, RefusesDataExpandingPastTheLimit)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bomb.gz"));
    const qint64 memberSize = qint64(64) << 20;
    // A single member is compressed once and appended repeatedly; gzip members placed one after
    // another expand to their contents joined together.
    const QByteArray spaces =
        *VFDataCreateCompressedGzipData(QByteArray(memberSize, ' '), VFGzipHeader::Include, 9, nullptr);
    // The array is left open so that the blanks which follow are still inside the list and the
    // parser keeps asking for more.
    QByteArray bomb = *VFDataCreateCompressedGzipData("<plist><array>", nullptr);
    // The last member is added while size is still at most the limit, so the expanded data goes
    // past it: a limit of 128 MiB would take three members, 192 MiB.
    for (qint64 size = 0; size <= TavloDocumentMaximumPlistSize; size += memberSize)
        bomb += spaces;
    writeBytes(path, bomb);
    Error error;
    // The outputs for form and compression may be null when a caller does not want them.
    EXPECT_FALSE(readTavloPlistFromPath(QString(), path, nullptr, nullptr, &error));
    EXPECT_EQ(error.domain(), QLatin1String(TavloDocumentReaderErrors::Domain));
    EXPECT_EQ(error.code(), TavloDocumentReaderErrors::TooLarge) << error.toString().toStdString();
}

} // namespace
