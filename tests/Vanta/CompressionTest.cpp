/*
 * Runs the same checks over gzip and bzip2 through a table of codecs, so that both formats have to
 * behave alike. Inputs are compressed and restored in memory, exchanged with the command-line
 * tools, joined, damaged, or fed in pieces to a stream decompressor. The tests that change the
 * process-wide output limit use a fixture that resets it, since the limit would otherwise carry
 * over into later tests.
 */
#include <Vanta/VFCompression.h>

#include <Vanta/Error.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Compressor = std::function<std::optional<QByteArray>(const QByteArray &, Error *)>;
using Decompressor = Compressor;

// One row of the table; `kind` is what detection by the leading bytes must answer for data made by
// `compress`.
struct Codec
{
    const char *name;
    VFCompression kind;
    Compressor compress;
    Decompressor decompress;
    const char *program; // the command-line tool that must read and write the same format
};

std::vector<Codec> codecs()
{
    // Gzip compression is also called with a header choice and a level, so its name alone would be
    // ambiguous here; the lambda picks the overload with two parameters.
    return {
        {"gzip", VFCompression::Gzip,
         [](const QByteArray &d, Error *e) { return VFDataCreateCompressedGzipData(d, e); },
         VFDataCreateUncompressedGzipData, "gzip"},
        {"bzip2", VFCompression::Bzip2, VFDataCreateCompressedBzip2Data, VFDataCreateUncompressedBzip2Data, "bzip2"},
    };
}

QByteArray sampleText()
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "<key>Graphic " + QByteArray::number(i) + "</key><string>Shape</string>\n";
    return text;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated. Such data
    // hardly compresses, which exercises the opposite case to the repetitive sample text.
    QRandomGenerator generator(42);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Runs `program args` with `input` on standard input; answers its standard output.
std::optional<QByteArray> runFilter(const QString &program, const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(input);
    // The filter reads until end of input, so without this it would wait for more and run into the
    // timeout.
    process.closeWriteChannel();
    // A timeout of 30 seconds, a crash and a non-zero exit code all give no result, so partial
    // output is not mistaken for success.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Restores the process-wide limit whatever a test sets.
class DecompressionLimit : public ::testing::Test
{
protected:
    // Runs even when a failed ASSERT leaves the test body early.
    void TearDown() override { VFSetDecompressionLimit(0); }
};

} // namespace

TEST(Compression, RoundTripsTextBinaryAndEmptyData)
{
    const std::vector<std::pair<const char *, QByteArray>> inputs = {
        {"empty", QByteArray()},
        {"text", sampleText()},
        {"random", randomBytes(300 * 1024)},
        {"one byte", QByteArray("x")},
    };
    for (const Codec &codec : codecs()) {
        for (const auto &[name, input] : inputs) {
            SCOPED_TRACE(std::string(codec.name) + " / " + name);
            Error error;
            const auto compressed = codec.compress(input, &error);
            ASSERT_TRUE(compressed) << error.toString().toStdString();
            EXPECT_EQ(VFDataCompression(*compressed), codec.kind);
            const auto restored = codec.decompress(*compressed, &error);
            ASSERT_TRUE(restored) << error.toString().toStdString();
            EXPECT_EQ(*restored, input);
            // Starts as the wrong answer, so the check below passes only if the call really
            // reports the format.
            VFCompression found = VFCompression::None;
            const auto viaMagic = VFDataDecompressIfNeeded(*compressed, &error, &found);
            ASSERT_TRUE(viaMagic);
            EXPECT_EQ(*viaMagic, input);
            EXPECT_EQ(found, codec.kind);
        }
    }
}

TEST(Compression, AgreesWithCommandLineTools)
{
    const QByteArray input = sampleText();
    for (const Codec &codec : codecs()) {
        SCOPED_TRACE(codec.name);
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(codec.program));
        if (program.isEmpty()) {
            // Skipping returns from the whole test, so codecs later in the table are not compared
            // either.
            GTEST_SKIP() << codec.program << " is not installed";
        }
        const auto ours = codec.compress(input, nullptr);
        ASSERT_TRUE(ours);
        // The options mean decompress and write to standard output; the tool reads our stream
        // here, and below we read one made by the tool at its highest level.
        const auto readByTool = runFilter(program, {QStringLiteral("-dc")}, *ours);
        ASSERT_TRUE(readByTool) << "the tool rejected our stream";
        EXPECT_EQ(*readByTool, input);

        const auto theirs = runFilter(program, {QStringLiteral("-9c")}, input);
        ASSERT_TRUE(theirs);
        const auto readByUs = codec.decompress(*theirs, nullptr);
        ASSERT_TRUE(readByUs);
        EXPECT_EQ(*readByUs, input);
    }
}

TEST(Compression, JoinsConcatenatedMembersAndAcceptsZeroPadding)
{
    for (const Codec &codec : codecs()) {
        SCOPED_TRACE(codec.name);
        // The empty middle member adds a header and trailer but no output, so the decoder must go
        // on past it to reach the third.
        const QByteArray joined = *codec.compress("first part, ", nullptr) + *codec.compress("", nullptr)
                                  + *codec.compress("second part", nullptr);
        const auto restored = codec.decompress(joined, nullptr);
        ASSERT_TRUE(restored);
        EXPECT_EQ(*restored, "first part, second part");

        // Zero bytes after the last member count as padding, unlike the other trailing bytes that
        // the damage test expects to be rejected.
        const auto padded = codec.decompress(joined + QByteArray(512, '\0'), nullptr);
        ASSERT_TRUE(padded);
        EXPECT_EQ(*padded, "first part, second part");

        // The same stream fed one byte at a time gives the same result.
        VFStreamDecompressor stream(codec.kind);
        QByteArray output;
        Error error;
        // Single bytes split headers, trailers and member boundaries across calls, so the stream
        // has to keep its state between writes.
        for (char c : joined)
            ASSERT_TRUE(stream.write(&c, 1, &output, &error)) << error.toString().toStdString();
        // Only the end of input can show whether the last member was complete, so success is
        // settled here and not by the writes.
        ASSERT_TRUE(stream.finish(&output, &error));
        EXPECT_EQ(output, "first part, second part");
        EXPECT_EQ(stream.totalOutput(), output.size());
    }
}

TEST(Compression, RejectsTruncatedCorruptAndTrailingData)
{
    struct Damage
    {
        const char *name;
        std::function<QByteArray(const QByteArray &)> apply;
    };
    // The cuts end the stream at different stages, from nothing at all to one byte short. The last
    // two entries leave the first stream whole and spoil what follows: bytes that start no member,
    // and two bytes of a second member that never continues.
    const std::vector<Damage> damages = {
        {"no data", [](const QByteArray &) { return QByteArray(); }},
        {"first byte only", [](const QByteArray &c) { return c.left(1); }},
        {"header only", [](const QByteArray &c) { return c.left(10); }},
        {"half", [](const QByteArray &c) { return c.left(c.size() / 2); }},
        {"last byte missing", [](const QByteArray &c) { return c.chopped(1); }},
        {"flipped middle byte",
         [](const QByteArray &c) {
             QByteArray d = c;
             // An exclusive or with a non-zero value always changes the byte, whatever it held.
             d[d.size() / 2] = char(d[d.size() / 2] ^ 0x55);
             return d;
         }},
        {"damaged check value",
         [](const QByteArray &c) {
             QByteArray d = c;
             // A gzip member ends with four bytes of CRC and four of length, so the sixth byte
             // from the end lies within the CRC.
             d[d.size() - 6] = char(d[d.size() - 6] ^ 0x01);
             return d;
         }},
        {"garbage after the stream", [](const QByteArray &c) { return c + "garbage"; }},
        {"partial second member", [](const QByteArray &c) { return c + c.left(2); }},
    };
    for (const Codec &codec : codecs()) {
        const QByteArray good = *codec.compress(sampleText(), nullptr);
        for (const Damage &damage : damages) {
            SCOPED_TRACE(std::string(codec.name) + " / " + damage.name);
            // Made anew for each kind of damage, so an error left from the previous one cannot
            // satisfy the checks.
            Error error;
            EXPECT_FALSE(codec.decompress(damage.apply(good), &error));
            EXPECT_EQ(error.domain(), QString::fromLatin1(VantaErrors::Domain));
            EXPECT_EQ(error.code(), VantaErrors::DecompressionFailed);
            EXPECT_FALSE(error.localizedDescription().isEmpty());
        }
    }
}

TEST(Compression, DecompressIfNeededPassesPlainDataThrough)
{
    // Near misses matter most here: one byte of the two-byte gzip magic, and a bzip2 signature
    // followed by a letter where a digit from 1 to 9 belongs.
    const std::vector<std::pair<const char *, QByteArray>> plain = {
        {"empty", QByteArray()},
        {"xml", QByteArray("<?xml version=\"1.0\"?><plist/>")},
        {"lone gzip magic byte", QByteArray("\x1f", 1)},
        {"BZ without block size", QByteArray("BZhx")},
    };
    for (const auto &[name, data] : plain) {
        SCOPED_TRACE(name);
        // Starts as Gzip to show that None is written even when nothing is decompressed.
        VFCompression found = VFCompression::Gzip;
        const auto result = VFDataDecompressIfNeeded(data, nullptr, &found);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, data);
        EXPECT_EQ(found, VFCompression::None);
    }
}

TEST(Compression, RawDeflateAndLevels)
{
    const QByteArray input = sampleText();
    // For zlib, -1 selects the default level, 0 stores without compressing, and 1 and 9 are the
    // fastest and the strongest.
    for (int level : {-1, 0, 1, 9}) {
        SCOPED_TRACE(level);
        const auto raw = VFDataCreateCompressedGzipData(input, VFGzipHeader::Omit, level, nullptr);
        ASSERT_TRUE(raw);
        // Without the header there is no magic to detect, so the caller must know the format and
        // use the raw deflate function.
        EXPECT_FALSE(VFDataIsGzipCompressed(*raw));
        const auto restored = VFDataCreateUncompressedDeflateData(*raw, nullptr);
        ASSERT_TRUE(restored);
        EXPECT_EQ(*restored, input);
    }
    Error error;
    // One above the highest level; it must be refused with an error rather than clamped.
    EXPECT_FALSE(VFDataCreateCompressedGzipData(input, VFGzipHeader::Include, 10, &error));
    EXPECT_EQ(error.code(), VantaErrors::CompressionFailed);
}

TEST_F(DecompressionLimit, StopsABombEarly)
{
    // 128 members of 16 MiB of zeros: 2 GiB of output from about 2 MiB of input.
    constexpr qsizetype memberSize = 16 * 1024 * 1024;
    const QByteArray zeros(memberSize, '\0');
    for (const Codec &codec : codecs()) {
        SCOPED_TRACE(codec.name);
        const QByteArray member = *codec.compress(zeros, nullptr);
        QByteArray bomb;
        for (int i = 0; i < 128; ++i)
            bomb += member;
        ASSERT_LT(bomb.size(), 3 * 1024 * 1024);

        // Half of one member's 16 MiB, so the limit is already passed inside the first of the 128
        // members.
        VFSetDecompressionLimit(8 * 1024 * 1024);
        EXPECT_EQ(VFDecompressionLimit(), 8 * 1024 * 1024);
        QElapsedTimer timer;
        timer.start();
        Error error;
        EXPECT_FALSE(VFDataDecompressIfNeeded(bomb, &error));
        EXPECT_EQ(error.code(), VantaErrors::DecompressionLimitExceeded);
        // A generous bound: it is there to catch a decoder that expands everything before it
        // compares the size with the limit.
        EXPECT_LT(timer.elapsed(), 5000);

        // Output of exactly the limit is still fine; one byte more is not.
        VFSetDecompressionLimit(memberSize);
        EXPECT_TRUE(codec.decompress(member, nullptr));
        VFSetDecompressionLimit(memberSize - 1);
        EXPECT_FALSE(codec.decompress(member, &error));
        EXPECT_EQ(error.code(), VantaErrors::DecompressionLimitExceeded);
    }
    // A negative value selects the default limit instead of being stored.
    VFSetDecompressionLimit(-5);
    EXPECT_EQ(VFDecompressionLimit(), VFDefaultDecompressionLimit);
}

TEST_F(DecompressionLimit, StreamLimitCountsAllOutput)
{
    const QByteArray member = *VFDataCreateCompressedGzipData(QByteArray(1000, 'a'), nullptr);
    // Each member yields 1000 bytes: two make 2000 and fit, while the third would make 3000 and
    // has to fail. The limit therefore applies to the running total, not to one write or member.
    VFStreamDecompressor stream(VFCompression::Gzip, 2500);
    QByteArray output;
    Error error;
    EXPECT_TRUE(stream.write(member, &output, &error));
    EXPECT_TRUE(stream.write(member, &output, &error));
    EXPECT_FALSE(stream.write(member, &output, &error));
    EXPECT_EQ(error.code(), VantaErrors::DecompressionLimitExceeded);
    // The failing write may have appended part of its output, but not beyond the limit.
    EXPECT_LE(output.size(), 2500);
    // A stream that has failed cannot be finished successfully afterwards.
    EXPECT_FALSE(stream.finish(&output, &error));
}
