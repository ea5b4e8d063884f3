// A compressed property-list file is decompressed a few pieces ahead of the parser, on a thread
// of its own. What the reading finds must be what reading in step finds: the same value, and
// the parser's own failure before one that the file has further on.
#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFPropertyListFile.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Failure = VFPropertyListFileResult::Failure;

// Several megabytes of text: more than the reading ahead holds at a time.
Plist largeValue()
{
    PlistArray graphics;
    for (int i = 0; i < 60000; ++i)
        graphics.push_back(PlistDictionary {{QStringLiteral("ID"), i},
                                            {QStringLiteral("Bounds"), QStringLiteral("{{%1, 3}, {14, 14}}").arg(i)},
                                            {QStringLiteral("Text"), QStringLiteral("Label %1").arg(i * 7919 % 10007)}});
    return PlistDictionary {{QStringLiteral("GraphicsList"), graphics}};
}

QByteArray gzipped(const QByteArray &text)
{
    return *VFDataCreateCompressedGzipData(text, nullptr);
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    Failure failure;
};

std::vector<FileCase> fileCases()
{
    const QByteArray text = PlistIO::write(largeValue(), PlistIO::Format::XML);
    EXPECT_GT(text.size(), 8 << 20);
    const QByteArray good = gzipped(text);
    // Wrong near the start: the parser stops long before the damaged end.
    QByteArray wrongEarly = text;
    wrongEarly.replace(wrongEarly.indexOf("<key>ID</key>"), 13, "<key>ID</key><bogus/>");
    const QByteArray wrongEarlyGzip = gzipped(wrongEarly);
    // ... and a short text, whose whole damaged end the first piece reaches.
    QByteArray shortWrongEarly = PlistIO::write(PlistArray(2000, Plist(PlistDictionary {{QStringLiteral("ID"), 1}})), PlistIO::Format::XML);
    shortWrongEarly.replace(shortWrongEarly.indexOf("<key>ID</key>"), 13, "<key>ID</key><bogus/>");
    const QByteArray shortWrongEarlyGzip = gzipped(shortWrongEarly);
    QByteArray badCheck = good;
    badCheck[badCheck.size() - 6] = char(badCheck[badCheck.size() - 6] ^ 0x55); // the trailer's checksum
    return {
        {"whole", good, Failure::None},
        {"cut short", good.left(good.size() * 2 / 3), Failure::Decompress},
        {"a wrong checksum", badCheck, Failure::Decompress},
        {"wrong early, cut short", wrongEarlyGzip.left(wrongEarlyGzip.size() * 2 / 3), Failure::Parse},
        {"wrong early, whole", wrongEarlyGzip, Failure::Parse},
        {"short, wrong early, cut short", shortWrongEarlyGzip.left(shortWrongEarlyGzip.size() - 12), Failure::Parse},
        {"wrong at the end", gzipped(text.left(text.size() - 20)), Failure::Parse},
    };
}

// From a file and from memory alike; a failure is the same as reading the text in step with
// the parser would give, and a value the same as the text read whole.
TEST(PropertyListFile, ACompressedFileReadsAsTheTextReadWhole)
{
    const Plist expected = largeValue();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const FileCase &c : fileCases()) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(QStringLiteral("document.gz")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer memory;
        memory.setData(c.bytes);
        ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
        for (QIODevice *device : {static_cast<QIODevice *>(&file), static_cast<QIODevice *>(&memory)}) {
            const VFPropertyListFileResult read = VFReadPropertyListFile(*device);
            EXPECT_EQ(read.compression, VFCompression::Gzip);
            EXPECT_EQ(read.failure, c.failure) << qPrintable(read.error.localizedFailureReason());
            EXPECT_FALSE(read.blank);
            if (c.failure == Failure::None)
                EXPECT_EQ(read.value, expected);
            else
                EXPECT_TRUE(read.value.isNull());
        }
    }
}

// A limit met far into the decompressed text is told once the parser gets there, and a file
// of nothing but white space reads as blank.
TEST(PropertyListFile, TheLimitAndBlanknessAreThoseOfTheWholeText)
{
    const QByteArray text = PlistIO::write(largeValue(), PlistIO::Format::XML);
    QBuffer limited;
    limited.setData(gzipped(text));
    ASSERT_TRUE(limited.open(QIODevice::ReadOnly));
    VFPropertyListFileLimits limits;
    limits.expandedBytes = text.size() - 1000;
    const VFPropertyListFileResult tooLong = VFReadPropertyListFile(limited, limits);
    EXPECT_EQ(tooLong.failure, Failure::Decompress);
    EXPECT_EQ(tooLong.error.code(), VantaErrors::DecompressionLimitExceeded);

    for (const bool withText : {false, true}) {
        SCOPED_TRACE(withText ? "white space, then text" : "white space alone");
        QBuffer blank;
        blank.setData(gzipped(QByteArray(5 << 20, ' ') + (withText ? "<plist>" : "")));
        ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
        EXPECT_EQ(VFReadPropertyListFile(blank).blank, !withText);
    }
}

} // namespace
