// The archived-bitmap reader of the Diagram2 import: integer decoding, the bitmap layouts the
// old archiver wrote, and headers that must not lead to reading or writing out of bounds.

#include "support/DiagramFixtures.h"

#include <DiagramReader/Format/VTImageUnarchiver.h>

#include <gtest/gtest.h>

using namespace DiagramFixtures;

namespace {

// Byte i holds the low eight bits of i * step, so the content wraps after 255. With step 1 and
// rows of 16 bytes the pixel at x, y has the value y * 16 + x, which lets a test work out a sample
// from its position.
QByteArray ramp(qint64 count, int step = 1)
{
    QByteArray bytes;
    for (qint64 i = 0; i < count; ++i)
        bytes.append(char((i * step) & 0xFF));
    return bytes;
}

} // namespace

TEST(DiagramBitmap, IntegersUseTheTypedStreamEncoding)
{
    struct Case
    {
        QByteArray bytes;
        qint64 intValue;
        qint16 shortValue;
    };
    // A byte such as 7f or 90 stands for itself, and 90 gives 144, not a negative number. After 81
    // come two bytes and after 82 four, lowest first: 00 01 is 256 and 00 00 01 00 is 65536.
    // readInt takes the bits as unsigned; readShort keeps the low 16 as signed, so 65536 becomes 0
    // and 65535 becomes -1.
    const std::vector<Case> cases = {
        {QByteArray::fromHex("7f"), 127, 127},
        {QByteArray::fromHex("810001"), 256, 256},
        {QByteArray::fromHex("8200000100"), 65536, 0},
        {QByteArray::fromHex("82ffffffff"), 4294967295LL, -1},
        {QByteArray::fromHex("81ffff"), 65535, -1},
        {QByteArray::fromHex("90"), 0x90, 0x90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        VTImageUnarchiver reader;
        reader.reset(c.bytes);
        EXPECT_EQ(reader.readInt(), c.intValue);
        // The index must end exactly behind the marker and its bytes, or the next read would start
        // in the middle of a value.
        EXPECT_EQ(reader.index(), c.bytes.size());
        reader.reset(c.bytes);
        EXPECT_EQ(reader.readShort(), c.shortValue);
        EXPECT_FALSE(reader.failed());
    }
    // A value cut off by the end of the data reads as 0 and marks the read failed.
    VTImageUnarchiver reader;
    // The marker 82 asks for four more bytes and just one follows.
    reader.reset(QByteArray::fromHex("8201"));
    EXPECT_EQ(reader.readInt(), 0);
    EXPECT_TRUE(reader.failed());
}

TEST(DiagramBitmap, FindStringMovesPastTheMatchOrStaysPut)
{
    // The search starts at the current index. "is" lies at 2, so the index becomes 4 and a second
    // search for it fails without moving. "ss" at 6 is then still found and leaves the index at 8,
    // the end of the data.
    const QByteArray data("xxisxxss");
    VTImageUnarchiver reader;
    reader.reset(data);
    EXPECT_TRUE(reader.findString("is"));
    EXPECT_EQ(reader.index(), 4);
    EXPECT_FALSE(reader.findString("is"));
    EXPECT_EQ(reader.index(), 4);
    EXPECT_FALSE(reader.findString(""));
    EXPECT_TRUE(reader.findString("ss"));
    EXPECT_EQ(reader.index(), 8);
    EXPECT_FALSE(reader.findString("longer than the data"));
}

TEST(DiagramBitmap, ArchivedLayoutsBecomeImages)
{
    // Grey, 8 bits, no alpha: one byte a pixel, 255 white.
    {
        const QByteArray samples = ramp(256);
        // The values are width, height, alpha, colour samples, bits per sample, row length and the
        // sample bytes.
        const QImage image = VTImageUnarchiver().attemptToReadImage(typedStreamBitmap({16, 16, false, 1, 8, 16, samples}));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qGray(image.pixel(0, 0)), 0);
        // Byte 2 * 16 + 5 = 37 of the ramp; swapped coordinates would give 82.
        EXPECT_EQ(qGray(image.pixel(5, 2)), 37);
        EXPECT_EQ(qAlpha(image.pixel(5, 2)), 255);
    }
    // Grey with alpha: two planes of N bytes with one byte between them.
    {
        // Each plane holds 4 * 2 = 8 bytes. The separator 7f differs from both fill values, and
        // the samples come to 17 bytes in all.
        const QByteArray grey(8, char(0x40)), alpha(8, char(0x80));
        const QImage image =
            VTImageUnarchiver().attemptToReadImage(typedStreamBitmap({4, 2, true, 1, 8, 4, grey + "\x7f" + alpha}));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(4, 2));
        // Conversion to plain ARGB divides the colour by its alpha: 64 * 255 / 128 = 127.5, hence
        // the tolerance of 1.
        const QRgb pixel = image.convertToFormat(QImage::Format_ARGB32).pixel(3, 1);
        EXPECT_EQ(qAlpha(pixel), 0x80);
        EXPECT_NEAR(qRed(pixel), 0x80, 1); // 0x40 premultiplied by half
    }
    // Colour with alpha, meshed: four samples a pixel; rows longer than needed are skipped over.
    {
        QByteArray samples;
        // A row is 2 pixels * 4 samples = 8 bytes plus 3 of padding, the row length of 11. A
        // reader stepping by 8 would take the letters of "pad" for the first pixel of row 1, so
        // the checks below look at that row.
        for (int y = 0; y < 2; ++y) {
            samples += QByteArray::fromHex("ff0000ff00ff00ff");
            samples += "pad";
        }
        const QImage image = VTImageUnarchiver().attemptToReadImage(typedStreamBitmap({2, 2, true, 3, 8, 11, samples}));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
        EXPECT_EQ(image.pixel(1, 1), qRgba(0, 255, 0, 255));
    }
    // Two bits per grey sample: four pixels a byte, most significant first.
    {
        // 1b is 00 01 10 11 in binary, the samples 0 to 3. Scaled by 255 / 3 = 85 they give 0, 85,
        // 170 and 255.
        const QImage image =
            VTImageUnarchiver().attemptToReadImage(typedStreamBitmap({4, 1, false, 1, 2, 1, QByteArray::fromHex("1b")}));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qGray(image.pixel(0, 0)), 0);
        EXPECT_EQ(qGray(image.pixel(1, 0)), 85);
        EXPECT_EQ(qGray(image.pixel(2, 0)), 170);
        EXPECT_EQ(qGray(image.pixel(3, 0)), 255);
    }
}

TEST(DiagramBitmap, DamagedOrImpossibleHeadersGiveNoImage)
{
    struct Case
    {
        const char *name;
        QByteArray data;
    };
    const ArchivedBitmap grey{16, 16, false, 1, 8, 16, ramp(256)};
    // Changes a copy of the valid bitmap, so a case differs from a readable one just in what its
    // lambda sets.
    auto with = [&](auto change) {
        ArchivedBitmap b = grey;
        change(b);
        return typedStreamBitmap(b);
    };
    QByteArray noClass = typedStreamBitmap(grey);
    // The replacement has the same 16 characters, so the bytes behind it keep their offsets.
    noClass.replace("NXBitmapImageRep", "NXSomethingElse!");
    QByteArray noRowLength = typedStreamBitmap(grey);
    noRowLength.replace(noRowLength.indexOf("is"), 2, "xx");
    // The numbers sit next to the limits: 255 sample bytes where 256 are needed, or rows of 15
    // bytes for 16 pixels with 15 * 16 = 240 samples to match. 0xFFFFFFFF squared is above the
    // largest signed 64-bit number, so a plain product could wrap and pass a size check. 4000 *
    // 4000 asks for 16 million bytes from a buffer of 256.
    const std::vector<Case> cases = {
        {"no bitmap class", noClass},
        {"empty data", QByteArray()},
        {"no row length", noRowLength},
        {"samples cut short", with([](ArchivedBitmap &b) { b.samples.chop(1); })},
        {"array type of another size", with([](ArchivedBitmap &b) { b.declaredBytes = 255; })},
        {"second plane missing", with([](ArchivedBitmap &b) { b.alpha = true; })},
        {"width 0", with([](ArchivedBitmap &b) { b.width = 0; })},
        {"bits per sample 3", with([](ArchivedBitmap &b) { b.bitsPerSample = 3; })},
        {"bits per sample 0", with([](ArchivedBitmap &b) { b.bitsPerSample = 0; })},
        {"two colour samples", with([](ArchivedBitmap &b) { b.colorSamples = 2; })},
        {"row shorter than the pixels", with([](ArchivedBitmap &b) { b.rowLength = 15; b.samples = ramp(240); })},
        {"row length times height overflows",
         with([](ArchivedBitmap &b) { b.width = 4; b.rowLength = 0xFFFFFFFF; b.height = 0xFFFFFFFF; })},
        {"large size with a small buffer", with([](ArchivedBitmap &b) { b.width = b.height = 4000; b.rowLength = 4000; })},
        {"more pixels than allowed", with([](ArchivedBitmap &b) { b.width = b.height = 32768; b.rowLength = 32768; })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VTImageUnarchiver().attemptToReadImage(c.data).isNull());
    }
}
