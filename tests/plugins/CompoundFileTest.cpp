// The compound-file reader and writer: round trips, the writer's rules, real drawings,
// a peer reading our files, and a table of damaged files that must fail with an Error.
#include "support/VisioTestSupport.h"

#include <Formats/SSLRoot.h>
#include <Formats/SSLWriter.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace VisioTest;

namespace {

// Byte i is seed + 7i + i/251, cut to eight bits. The last term matters: 7i alone repeats every
// 256 bytes, so all 512-byte sectors would look alike and a reader that mixed them up would pass.
// With seed 0, byte 0 is 0 but byte 512 is 2.
QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

/// Root with storage "S" holding a 120000-byte stream "Big" and a 100-byte stream "Small".
QByteArray sampleFile()
{
    // The order of the create calls fixes the entry numbers that the damage cases patch by
    // position, so a new entry goes after these or the constants below must change too.
    SSLWriter writer;
    const quint32 storage = *writer.createStorage(SSLWriter::rootStorage(), QStringLiteral("S"), nullptr);
    const quint32 big = *writer.createStream(storage, QStringLiteral("Big"), nullptr);
    const quint32 small = *writer.createStream(storage, QStringLiteral("Small"), nullptr);
    // 120000 bytes take 235 sectors of 512, long enough for the chain to pass through FAT entry
    // 200, which several damage cases overwrite. The 100 bytes of "Small" stay under the 4096-byte
    // limit and go to the mini stream instead.
    writer.streamWrite(big, QByteArray(120000, '\0'), nullptr);
    writer.streamWrite(small, pattern(100, 3), nullptr);
    return writer.closeCompoundFile();
}

// The header fills the first 512 bytes, so sector 0 starts at 512 and sector 5 at 3072.
qsizetype sectorOffset(quint32 sector) { return qsizetype(sector + 1) * 512; }
// Header offset 48 holds the first directory sector, and an entry takes 128 bytes. The chain is
// not followed, so this holds for entries 0 to 3 only, which is all that sampleFile() has.
qsizetype entryOffset(const QByteArray &file, quint32 entry) { return sectorOffset(readU32(file, 48)) + 128 * entry; }
// The header lists FAT sectors from offset 76, and each maps 128 sectors. Index 200 is found
// through the second slot, at 80, and lies 4 * 72 = 288 bytes into that FAT sector. It works only
// for FAT sectors listed in the header itself.
qsizetype fatEntryOffset(const QByteArray &file, quint32 index)
{
    return sectorOffset(readU32(file, 76 + 4 * (index / 128))) + 4 * (index % 128);
}
// Entries of sampleFile(): 0 root, 1 "S", 2 "Big", 3 "Small" (right of "Big").
constexpr quint32 BigEntry = 2, SmallEntry = 3;

} // namespace

TEST(CompoundFile, WrittenFilesReadBack)
{
    SSLWriter writer;
    const quint32 storage = *writer.createStorage(SSLWriter::rootStorage(), QStringLiteral("Pages"), nullptr);
    const quint32 nested = *writer.createStorage(storage, QStringLiteral("Inner"), nullptr);
    // The sizes sit on both sides of the 4096-byte limit. "Ten" takes one mini sector and
    // "Mini4095" takes 64 of them, while "Empty" takes none, which gives the root size of 64 +
    // 4096 expected below.
    const std::vector<std::pair<QString, qsizetype>> streams {
        {QStringLiteral("Empty"), 0}, {QStringLiteral("Ten"), 10}, {QStringLiteral("Mini4095"), 4095},
        {QStringLiteral("Regular4096"), 4096}, {QStringLiteral("Large"), 300000}};
    // The seed is the length of the name, so the reading loop can work out the expected bytes
    // again without keeping them.
    for (const auto &[name, size] : streams) {
        const quint32 stream = *writer.createStream(nested, name, nullptr);
        ASSERT_TRUE(writer.streamWrite(stream, pattern(size, char(name.size())), nullptr));
    }
    const QByteArray file = writer.closeCompoundFile();

    Error error;
    const std::unique_ptr<SSLRoot> root = SSLRoot::fromData(file, &error);
    ASSERT_TRUE(root) << error.toString().toStdString();
    // The path is spelled in another case than the names written, because lookup must ignore case.
    const std::optional<quint32> inner = root->entryByPath(QStringLiteral("pages/INNER"), &error);
    ASSERT_TRUE(inner) << error.toString().toStdString();
    EXPECT_EQ(root->children(*inner).size(), streams.size());
    // Streams below 4096 bytes live in the mini stream (64-byte sectors), the rest do not.
    EXPECT_EQ(root->entries()[SSLRoot::rootStorage()].size, 64u + 4096u);
    for (const auto &[name, size] : streams) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<SSLStream> stream = root->openStream(*inner, name, &error);
        ASSERT_TRUE(stream) << error.toString().toStdString();
        EXPECT_EQ(stream->data(), pattern(size, char(name.size())));
    }
}

// Writes go to the stream's position: over its bytes, past its end after zeros; a stream ends
// at its position when the file is closed. Typed writes are little-endian.
TEST(CompoundFile, StreamWritesSeekOverwriteAndCut)
{
    SSLWriter writer;
    const auto stream = [&](const char *name) { return *writer.createStream(SSLWriter::rootStorage(), QString::fromLatin1(name), nullptr); };
    const quint32 cut = stream("Cut"), patched = stream("Patched"), gap = stream("Gap"), typed = stream("Typed");
    ASSERT_TRUE(writer.streamWrite(cut, pattern(100, 1), nullptr));
    // Leaves the position at 10 of 100 bytes, so closing the file cuts the stream to its first
    // ten.
    ASSERT_TRUE(writer.streamSeek(cut, 10, nullptr));

    ASSERT_TRUE(writer.streamWrite(patched, QByteArray("abcdef"), nullptr));
    ASSERT_TRUE(writer.streamSeek(patched, 2, nullptr));
    ASSERT_TRUE(writer.streamWrite(patched, QByteArray("XY"), nullptr));
    // Without this seek the position would stay at 4, after "XY", and closing would cut the stream
    // to "abXY".
    ASSERT_TRUE(writer.streamSeek(patched, 6, nullptr));

    // The stream is still empty here, so the seek goes past its end, and the write after it must
    // fill bytes 0 to 2 with zeros.
    ASSERT_TRUE(writer.streamSeek(gap, 3, nullptr));
    ASSERT_TRUE(writer.streamWrite(gap, QByteArray("z"), nullptr));

    ASSERT_TRUE(writer.streamWriteInt16(typed, -2, nullptr));
    ASSERT_TRUE(writer.streamWriteUInt32(typed, 0x01020304, nullptr));
    ASSERT_TRUE(writer.streamWriteFloat(typed, 1.5f, nullptr));
    ASSERT_TRUE(writer.streamWriteDouble(typed, -2.0, nullptr));
    // A count of 0 writes the whole string and its terminator, three units here. The count of 1 in
    // the next call writes just "c", with no terminator.
    EXPECT_EQ(writer.streamWriteWideString(typed, u"ab", 0, nullptr), 3) << "with its terminator";
    EXPECT_EQ(writer.streamWriteWideString(typed, u"cd", 1, nullptr), 1);
    // The refused seek must also leave the position alone: a change would alter the length of
    // "Typed" checked at the end.
    EXPECT_FALSE(writer.streamSeek(typed, -1, nullptr));
    EXPECT_FALSE(writer.streamWrite(SSLWriter::rootStorage(), QByteArray("x"), nullptr)) << "not a stream";

    Error error;
    const std::unique_ptr<SSLRoot> root = SSLRoot::fromData(writer.closeCompoundFile(), &error);
    ASSERT_TRUE(root) << error.toString().toStdString();
    // A stream that can't be opened reads as "missing", so the comparison fails with a readable
    // value instead of the test crashing on a null pointer.
    const auto read = [&](const char *name) {
        const std::unique_ptr<SSLStream> opened = root->openStream(SSLRoot::rootStorage(), QString::fromLatin1(name), nullptr);
        return opened ? opened->data() : QByteArray("missing");
    };
    EXPECT_EQ(read("Cut"), pattern(10, 1));
    EXPECT_EQ(read("Patched"), QByteArray("abXYef"));
    // The length is given because the text starts with zero bytes, where a plain C string would
    // end.
    EXPECT_EQ(read("Gap"), QByteArray("\0\0\0z", 4));
    // The groups follow the writes in order: -2, 0x01020304, 1.5f, -2.0, "ab" with its terminator,
    // then "c" alone; 26 bytes in all.
    EXPECT_EQ(read("Typed").toHex(), QByteArray("feff" "04030201" "0000c03f" "00000000000000c0" "610062000000" "6300"));
}

TEST(CompoundFile, WriterNamesAndHeader)
{
    SSLWriter writer;
    Error error;
    // An entry's name field has 64 bytes, room for 32 UTF-16 units with the terminator, so 31
    // characters is the longest name and 32 must be refused.
    EXPECT_TRUE(writer.createStream(0, QString(31, QLatin1Char('x')), &error));
    EXPECT_FALSE(writer.createStream(0, QString(32, QLatin1Char('x')), &error));
    EXPECT_EQ(error.code(), int(SSLResult::InvalidArgument));
    EXPECT_FALSE(writer.createStream(0, QString(), &error));
    EXPECT_EQ(error.code(), int(SSLResult::InvalidArgument));
    EXPECT_TRUE(writer.createStorage(0, QStringLiteral("Document"), &error));
    // Storages and streams in one parent share their names, and case does not count, so this
    // stream clashes with the storage "Document".
    EXPECT_FALSE(writer.createStream(0, QStringLiteral("dOCUMENT"), &error));
    EXPECT_EQ(error.code(), int(SSLResult::AlreadyExists));

    SSLWriter small;
    const quint32 storage = *small.createStorage(0, QStringLiteral("S"), nullptr);
    small.streamWrite(*small.createStream(storage, QStringLiteral("T"), nullptr), pattern(10, 1), nullptr);
    const QByteArray file = small.closeCompoundFile();
    // The one FAT sector is listed in the header, so there is no DIFAT chain: its count is 0 and
    // its start holds the marker for no sector.
    EXPECT_EQ(readU32(file, 44), 1u) << "FAT sectors";
    EXPECT_EQ(readU32(file, 72), 0u) << "DIFAT sectors";
    EXPECT_EQ(readU32(file, 68), 0xFFFFFFFFu) << "first DIFAT sector";
    // The three entries are the root, "S" and "T". Byte 67 of an entry is its colour in the
    // directory tree, where 1 means black.
    for (quint32 entry = 0; entry < 3; ++entry)
        EXPECT_EQ(file.at(entryOffset(file, entry) + 67), 1) << "entry " << entry << " is black";
}

TEST(CompoundFile, FilesNeedingDifatSectors)
{
    // More than 109 FAT sectors (each maps 64 KiB) need the DIFAT chain.
    SSLWriter writer;
    const quint32 stream = *writer.createStream(0, QStringLiteral("Huge"), nullptr);
    // 8 MiB is 16384 sectors, which need 128 FAT sectors for the data alone. The header lists 109,
    // and a single DIFAT sector has room for 127 more, hence the count of exactly 1 below.
    const QByteArray data = pattern(8 * 1024 * 1024, 5);
    writer.streamWrite(stream, data, nullptr);
    const QByteArray file = writer.closeCompoundFile();
    EXPECT_GT(readU32(file, 44), 109u);
    EXPECT_EQ(readU32(file, 72), 1u);
    Error error;
    const std::unique_ptr<SSLRoot> root = SSLRoot::fromData(file, &error);
    ASSERT_TRUE(root) << error.toString().toStdString();
    const std::unique_ptr<SSLStream> read = root->openStream(0, QStringLiteral("HUGE"), &error);
    ASSERT_TRUE(read) << error.toString().toStdString();
    EXPECT_EQ(read->data(), data);
}

TEST(CompoundFile, PeerReadsWrittenFiles)
{
    // Debian's python3-olefile belongs to the system interpreter, which may not be first on PATH.
    QString python;
    // Each candidate is tried by importing olefile, and the first that exits with 0 is used. The
    // system interpreter comes before the one on PATH.
    for (const QString &candidate : {QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        // Set afresh for each candidate, so that an interpreter that was not found, and so never
        // run, does not count as a success.
        int code = -1;
        if (!candidate.isEmpty())
            runProgram(candidate, {QStringLiteral("-c"), QStringLiteral("import olefile")}, &code);
        if (code == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3-olefile is not installed";
    int code = -1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.cfb"));
    SSLWriter writer;
    const quint32 storage = *writer.createStorage(0, QStringLiteral("Store"), nullptr);
    writer.streamWrite(*writer.createStream(storage, QStringLiteral("Small"), nullptr), pattern(100, 1), nullptr);
    writer.streamWrite(*writer.createStream(0, QStringLiteral("Large"), nullptr), pattern(70000, 2), nullptr);
    ASSERT_TRUE(writer.writeToFile(path, nullptr));
    // Prints one line for each stream, sorted by path: the path, the size and the sum of its
    // bytes. "Large" therefore comes before "Store/Small", although it was written second.
    const QString script = QStringLiteral(
        "import olefile,sys\n"
        "f=olefile.OleFileIO(sys.argv[1])\n"
        "for p in sorted(f.listdir()): print('/'.join(p), f.get_size('/'.join(p)), sum(f.openstream('/'.join(p)).read()))\n");
    const QByteArray output = runProgram(python, {QStringLiteral("-c"), script, path}, &code);
    ASSERT_EQ(code, 0) << output.toStdString();
    // Python adds bytes as 0 to 255, while char may be signed, so each byte goes through quint8
    // before it is added.
    long long smallSum = 0, largeSum = 0;
    for (char c : pattern(100, 1))
        smallSum += quint8(c);
    for (char c : pattern(70000, 2))
        largeSum += quint8(c);
    EXPECT_EQ(output, QStringLiteral("Large 70000 %1\nStore/Small 100 %2\n").arg(largeSum).arg(smallSum).toUtf8());
}

TEST(CompoundFile, RealDrawingsOpen)
{
    const QStringList files = testFiles({QStringLiteral("vsd")});
    // Without this check an empty data folder would let the loop below run zero times and the test
    // pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        Error error;
        const std::unique_ptr<SSLRoot> root = SSLRoot::openCompoundFile(testDataDir() + QLatin1Char('/') + name, &error);
        ASSERT_TRUE(root) << error.toString().toStdString();
        const std::unique_ptr<SSLStream> stream = root->openStream(0, QStringLiteral("visiodocument"), &error);
        ASSERT_TRUE(stream) << error.toString().toStdString();
        EXPECT_TRUE(stream->data().startsWith("Visio (TM) Drawing"));
    }
}

TEST(CompoundFile, StreamPositions)
{
    SSLStream stream(QStringLiteral("s"), pattern(20, 0));
    char buffer[10];
    // The count goes in as the bytes wanted and comes back as the bytes read, so it has to be set
    // again before each read.
    qint64 count = 10;
    // Four before the end of 20 bytes is position 16. Asking for ten there gives the four that are
    // left and still counts as success; only a read that finds nothing reports the end of the
    // stream.
    ASSERT_EQ(stream.seek(-4, SSLSeekOrigin::End), SSLResult::Success);
    EXPECT_EQ(stream.read(buffer, &count), SSLResult::Success);
    EXPECT_EQ(count, 4);
    count = 10;
    EXPECT_EQ(stream.read(buffer, &count), SSLResult::EndOfStream);
    EXPECT_EQ(count, 0);
    // 20 - 21 would be position -1, which is refused. A seek past the end, as to 30 in the next
    // call, is allowed, and it is the read there that reports the end.
    EXPECT_EQ(stream.seek(-21, SSLSeekOrigin::End), SSLResult::InvalidArgument);
    EXPECT_EQ(stream.seek(10, SSLSeekOrigin::End), SSLResult::Success);
    count = 1;
    EXPECT_EQ(stream.read(buffer, &count), SSLResult::EndOfStream);
    EXPECT_EQ(stream.seek(-1, SSLSeekOrigin::Start), SSLResult::InvalidArgument);
}

TEST(CompoundFile, DamagedFilesFailWithAnError)
{
    // The step at which the damage must show. For Open, reading the file fails as a whole; for the
    // other two the file opens and "S" is found, but opening the named stream fails.
    enum Stage { Open, ReadBig, ReadSmall };
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        SSLResult expected;
        Stage stage;
    };
    // Each case patches raw fields. In the header these are the byte order (28), sector shifts
    // (30, 32), FAT count (44), directory start (48), mini cutoff (56), and DIFAT start and count
    // (68, 72). In an entry they are the name length (64), type (66), left, right and child links
    // (68, 72, 76), first sector (116) and size (120). With four entries, link 4 is the first out
    // of range. "Big" has a name length of 8 with its terminator, so 4 ends the name at "i".
    const std::vector<Case> cases {
        {"empty file", [](QByteArray &f) { f.clear(); }, SSLResult::EmptyFile, Open},
        {"75 bytes", [](QByteArray &f) { f.truncate(75); }, SSLResult::NotCompoundFile, Open},
        {"bad signature", [](QByteArray &f) { f[3] = 'x'; }, SSLResult::NotCompoundFile, Open},
        {"byte order FFFF", [](QByteArray &f) { writeU16(f, 28, 0xFFFF); }, SSLResult::NotCompoundFile, Open},
        {"sector shift 0", [](QByteArray &f) { writeU16(f, 30, 0); }, SSLResult::NotCompoundFile, Open},
        {"sector shift 7", [](QByteArray &f) { writeU16(f, 30, 7); }, SSLResult::NotCompoundFile, Open},
        {"sector shift 13", [](QByteArray &f) { writeU16(f, 30, 13); }, SSLResult::NotCompoundFile, Open},
        {"sector shift 31", [](QByteArray &f) { writeU16(f, 30, 31); }, SSLResult::NotCompoundFile, Open},
        {"mini shift 0", [](QByteArray &f) { writeU16(f, 32, 0); }, SSLResult::NotCompoundFile, Open},
        {"mini cutoff 0", [](QByteArray &f) { writeU32(f, 56, 0); }, SSLResult::NotCompoundFile, Open},
        {"FAT count FFFFFFFF", [](QByteArray &f) { writeU32(f, 44, 0xFFFFFFFF); }, SSLResult::CorruptFAT, Open},
        {"FAT sector beyond the file", [](QByteArray &f) { writeU32(f, 76, 100000); }, SSLResult::CorruptFAT, Open},
        {"DIFAT loops on itself",
         [](QByteArray &f) {
             // 111 FAT sectors are two more than the header lists, so the reader has to follow the
             // DIFAT chain. That starts at sector 5, whose last four bytes, at 508, name sector 5
             // again as the next.
             writeU32(f, 44, 111);
             writeU32(f, 68, 5);
             writeU32(f, 72, 2);
             writeU32(f, sectorOffset(5) + 508, 5);
         },
         SSLResult::CorruptFAT, Open},
        {"directory chain beyond the file", [](QByteArray &f) { writeU32(f, 48, 0x00FFFFFF); }, SSLResult::CorruptFAT, Open},
        {"FAT chain loops", [](QByteArray &f) { writeU32(f, fatEntryOffset(f, 200), 100); }, SSLResult::CorruptFAT, ReadBig},
        {"FAT chain ends beyond the file", [](QByteArray &f) { writeU32(f, fatEntryOffset(f, 200), 90000); }, SSLResult::CorruptFAT, ReadBig},
        {"free sector inside a chain", [](QByteArray &f) { writeU32(f, fatEntryOffset(f, 200), 0xFFFFFFFF); }, SSLResult::CorruptFAT, ReadBig},
        {"stream larger than its chain", [](QByteArray &f) { writeU32(f, entryOffset(f, BigEntry) + 120, 200000); }, SSLResult::EndOfStream, ReadBig},
        {"stream size 2^32-1", [](QByteArray &f) { writeU32(f, entryOffset(f, BigEntry) + 120, 0xFFFFFFFF); }, SSLResult::EndOfStream, ReadBig},
        {"stream size 2^64-1 (version 3 reads 32 bits)",
         [](QByteArray &f) {
             // The size has a low half at 120 and a high half at 124. The high half must be
             // ignored, so the outcome is the same as in the case before.
             writeU32(f, entryOffset(f, BigEntry) + 120, 0xFFFFFFFF);
             writeU32(f, entryOffset(f, BigEntry) + 124, 0xFFFFFFFF);
         },
         SSLResult::EndOfStream, ReadBig},
        {"mini stream sector beyond the root", [](QByteArray &f) { writeU32(f, entryOffset(f, SmallEntry) + 116, 1000); }, SSLResult::CorruptFAT, ReadSmall},
        {"right sibling equals the entry count", [](QByteArray &f) { writeU32(f, entryOffset(f, BigEntry) + 72, 4); }, SSLResult::CorruptDirectory, Open},
        {"shared child (DAG)", [](QByteArray &f) { writeU32(f, entryOffset(f, BigEntry) + 68, SmallEntry); }, SSLResult::CorruptDirectory, Open},
        {"tree loops to its parent", [](QByteArray &f) { writeU32(f, entryOffset(f, SmallEntry) + 68, BigEntry); }, SSLResult::CorruptDirectory, Open},
        {"tree reaches the root", [](QByteArray &f) { writeU32(f, entryOffset(f, SmallEntry) + 76, 0); }, SSLResult::CorruptDirectory, Open},
        {"name length 0", [](QByteArray &f) { writeU16(f, entryOffset(f, BigEntry) + 64, 0); }, SSLResult::CorruptDirectory, Open},
        {"name length 65", [](QByteArray &f) { writeU16(f, entryOffset(f, BigEntry) + 64, 65); }, SSLResult::CorruptDirectory, Open},
        {"name length odd", [](QByteArray &f) { writeU16(f, entryOffset(f, BigEntry) + 64, 7); }, SSLResult::CorruptDirectory, Open},
        {"name without terminator", [](QByteArray &f) { writeU16(f, entryOffset(f, BigEntry) + 64, 4); }, SSLResult::CorruptDirectory, Open},
        {"entry type 3", [](QByteArray &f) { f[entryOffset(f, BigEntry) + 66] = 3; }, SSLResult::CorruptDirectory, Open},
        {"root entry is a stream", [](QByteArray &f) { f[entryOffset(f, 0) + 66] = 2; }, SSLResult::NotStorage, Open},
    };
    const QByteArray pristine = sampleFile();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from its own copy, so damage from one does not carry over to the next.
        QByteArray file = pristine;
        c.damage(file);
        // The clock covers both opening and reading. Looping chains and huge sizes have to be
        // refused promptly, not followed or read through until something gives out.
        QElapsedTimer timer;
        timer.start();
        Error error;
        std::unique_ptr<SSLRoot> root = SSLRoot::fromData(file, &error);
        if (c.stage != Open) {
            // Damage to a stream's chain or size must not stop the rest of the file from opening,
            // so a failure here means it was reported too early.
            ASSERT_TRUE(root) << error.toString().toStdString();
            const std::optional<quint32> storage = root->entryByPath(QStringLiteral("S"), &error);
            ASSERT_TRUE(storage);
            // No read call is needed: opening a stream already has to walk its chain and report
            // what is wrong with it.
            EXPECT_FALSE(root->openStream(*storage, QLatin1String(c.stage == ReadBig ? "Big" : "Small"), &error));
        } else {
            EXPECT_FALSE(root);
        }
        // The error is new for each case and shared by both stages, so these checks hold whichever
        // step failed.
        EXPECT_EQ(error.domain(), QLatin1String(CompoundFileErrors::Domain));
        EXPECT_EQ(error.code(), int(c.expected)) << error.toString().toStdString();
        EXPECT_LT(timer.elapsed(), 1000);
    }
}
