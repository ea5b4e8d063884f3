/*
 * Tests the binary property list form from both sides. Values written by PlistIO::write are read
 * back and compared, and their trailer bytes are inspected directly. BinaryBuilder lays out
 * hand-encoded objects without the writer, so it can describe encodings and damage that a round
 * trip would not produce; readBinary then reads the result. A rejected file must give a null Plist
 * together with an Error, and where the cause is known the test also checks the code. The last
 * test derives its damage from a valid file, by cutting it and by inverting single bytes.
 */
#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include "support/PlistSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Assembles a binary property list from encoded objects (one-byte references and offsets
// unless told otherwise); the trailer can be adjusted to describe damaged files.
struct BinaryBuilder
{
    // Each entry is one complete object, marker byte included. Its position in the vector is the
    // number by which containers refer to it.
    std::vector<QByteArray> objects;
    quint64 topObject = 0;
    // Goes into the trailer and nothing else: references inside `objects` are not encoded again,
    // so the bytes given there must already have this width.
    int refSize = 1;
    int offsetSize = 1;
    // Added to the true object count and table offset, so 0 describes the file correctly. With one
    // object, -1 claims that there are none.
    qint64 objectCountAdjust = 0;
    qint64 tableOffsetAdjust = 0;

    QByteArray build() const
    {
        QByteArray out = "bplist00";
        // Offsets count from the start of the file, so the first object, right after the
        // eight-byte header, has offset 8.
        std::vector<quint64> offsets;
        for (const QByteArray &object : objects) {
            offsets.push_back(quint64(out.size()));
            out += object;
        }
        const quint64 table = quint64(out.size());
        for (quint64 offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        // The trailer takes 32 bytes: six of padding, the two sizes, and three eight-byte numbers
        // for object count, top object and table offset.
        out += QByteArray(6, '\0');
        out += char(offsetSize);
        out += char(refSize);
        appendBigEndian(out, quint64(qint64(objects.size()) + objectCountAdjust), 8);
        appendBigEndian(out, topObject, 8);
        appendBigEndian(out, quint64(qint64(table) + tableOffsetAdjust), 8);
        return out;
    }

    static void appendBigEndian(QByteArray &out, quint64 value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            out += char((value >> (8 * i)) & 0xFF);
    }
};

// Takes ints because values above 0x7F, such as 0xE9, would be narrowing errors in a braced list
// of signed chars.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Names the format instead of having it detected; detection is exercised in RoundTripsEveryType.
Plist readBinary(const QByteArray &data, Error *error)
{
    return PlistIO::read(data, PlistIO::Format::Binary, error);
}

} // namespace

TEST(PlistBinary, RoundTripsEveryType)
{
    const Plist sample = everyTypeSample();
    const QByteArray data = PlistIO::write(sample, PlistIO::Format::Binary);
    ASSERT_TRUE(data.startsWith("bplist00"));
    Error error;
    // Starts as the wrong format, so the check below passes only if the read sets it.
    PlistIO::Format detected = PlistIO::Format::XML;
    EXPECT_EQ(PlistIO::read(data, &error, &detected), sample) << error.toString().toStdString();
    EXPECT_EQ(detected, PlistIO::Format::Binary);
    EXPECT_TRUE(PlistIO::looksLikePropertyList(data));
}

TEST(PlistBinary, StoresRepeatedValuesOnceAndGrowsReferenceSize)
{
    PlistArray repeated;
    for (int i = 0; i < 1000; ++i)
        repeated.push_back(Plist(PlistDictionary{{QStringLiteral("name"), Plist(QStringLiteral("same text"))},
                                                 {QStringLiteral("value"), Plist(12345)}}));
    const QByteArray data = PlistIO::write(Plist(repeated), PlistIO::Format::Binary);
    // Objects: the array, 1000 dictionaries, two keys, one string, one integer.
    const auto trailer = reinterpret_cast<const unsigned char *>(data.constData()) + data.size() - 32;
    // Trailer bytes 8 to 15 hold the object count, highest byte first: 1005 is 0x03ED, so byte 14
    // is 3 and byte 15 is 0xED. The equal dictionaries count separately; their keys and values are
    // shared.
    EXPECT_EQ(trailer[15], (1000 + 5) & 0xFF);
    EXPECT_EQ(trailer[14], (1000 + 5) >> 8);
    EXPECT_EQ(trailer[7], 2); // references need two bytes for 1005 objects
    EXPECT_EQ(data.count("same text"), 1);
    Error error;
    EXPECT_EQ(readBinary(data, &error), Plist(repeated));

    const QByteArray small = PlistIO::write(Plist(PlistArray{Plist(1)}), PlistIO::Format::Binary);
    // Byte 7 is the reference size and byte 6 the offset size. Two objects in a file this short
    // need one byte for each.
    EXPECT_EQ(small.at(small.size() - 32 + 7), 1);
    EXPECT_EQ(small.at(small.size() - 32 + 6), 1);
}

TEST(PlistBinary, ReadsOtherWritersEncodings)
{
    BinaryBuilder b;
    // An array of: UTF-16 string, float, one-byte unsigned, 16-byte negative, set, Latin-1 string.
    b.objects = {bytes({0xA6, 1, 2, 3, 4, 5, 6}),
                 bytes({0x63, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00}),
                 bytes({0x22, 0x3F, 0xC0, 0x00, 0x00}),
                 bytes({0x10, 0xFF}),
                 bytes({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                        0xFE}),
                 bytes({0xC1, 3}),
                 bytes({0x51, 0xE9})};
    Error error;
    const Plist p = readBinary(b.build(), &error);
    ASSERT_TRUE(p.isArray()) << error.toString().toStdString();
    // The marker 0x63 counts three UTF-16 units, not characters: 00E9, then the surrogate pair
    // D83D DE00, which is U+1F600.
    EXPECT_EQ(p.at(0).toString(), QStringLiteral("\u00E9\U0001F600"));
    EXPECT_EQ(p.at(1).toReal(), 1.5);
    // A one-byte integer is unsigned, so 0xFF is 255 and not -1. The 16-byte form is signed two's
    // complement, so all ones down to a last byte of 0xFE is -2.
    EXPECT_EQ(p.at(2).toInteger(), 255);
    EXPECT_EQ(p.at(3).toInteger(), -2);
    // A set is read as an array. Its member is object 3, which the outer array also refers to
    // directly, so one object may be reached by two paths.
    EXPECT_EQ(p.at(4), Plist(PlistArray{Plist(255)}));
    EXPECT_EQ(p.at(5).toString(), QStringLiteral("\u00E9"));
}

TEST(PlistBinary, RejectsDamagedFiles)
{
    struct Case
    {
        const char *name;
        BinaryBuilder builder;
        // Malformed stands for data that breaks the format; Unsupported for well-formed data that
        // Plist does not hold, such as a UID or the 16-byte integer 2^64, one more than quint64
        // can store.
        int code;
    };
    auto with = [](std::vector<QByteArray> objects, auto adjust) {
        BinaryBuilder b;
        b.objects = std::move(objects);
        adjust(b);
        return b;
    };
    // Leaves the trailer truthful, so that the damage lies in the objects. Other rows distort the
    // trailer instead: the single object 0x09 puts the table at offset 9, and an adjustment of -6
    // moves it to 3, inside the header.
    auto none = [](BinaryBuilder &) {};
    // A low nibble of F means that the count follows as an integer. In "absurdArrayCount" 0x13
    // announces 2^3 = 8 bytes holding 2^63 - 1, which overflows a signed offset as soon as
    // anything is added. In "indirectCycle" array 0 holds dictionary 1, whose key is object 2 and
    // whose value is array 0 again.
    const std::vector<Case> cases = {
        {"selfContainingArray", with({bytes({0xA1, 0})}, none), VantaErrors::PropertyListMalformed},
        {"indirectCycle", with({bytes({0xA1, 1}), bytes({0xD1, 2, 0}), bytes({0x51, 'k'})}, none),
         VantaErrors::PropertyListMalformed},
        {"refOutOfRange", with({bytes({0xA1, 7})}, none), VantaErrors::PropertyListMalformed},
        {"absurdArrayCount", with({bytes({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}, none),
         VantaErrors::PropertyListMalformed},
        {"absurdDictCount", with({bytes({0xDF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}, none),
         VantaErrors::PropertyListMalformed},
        {"absurdStringCount", with({bytes({0x6F, 0x12, 0x7F, 0xFF, 0xFF, 0xFF})}, none),
         VantaErrors::PropertyListMalformed},
        {"truncatedData", with({bytes({0x45, 1, 2})}, none), VantaErrors::PropertyListMalformed},
        {"truncatedInteger", with({bytes({0x13, 1, 2})}, none), VantaErrors::PropertyListMalformed},
        {"badIntegerSize", with({bytes({0x17, 1})}, none), VantaErrors::PropertyListMalformed},
        {"badRealSize", with({bytes({0x21, 1, 2})}, none), VantaErrors::PropertyListMalformed},
        {"nonStringKey", with({bytes({0xD1, 1, 1}), bytes({0x10, 1})}, none), VantaErrors::PropertyListMalformed},
        {"int128TooBig", with({bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})}, none),
         VantaErrors::PropertyListUnsupported},
        {"uidUnsupported", with({bytes({0x80, 1})}, none), VantaErrors::PropertyListUnsupported},
        {"objectCountTooLarge", with({bytes({0x09})}, [](BinaryBuilder &b) { b.objectCountAdjust = 1000; }),
         VantaErrors::PropertyListMalformed},
        {"objectCountZero", with({bytes({0x09})}, [](BinaryBuilder &b) { b.objectCountAdjust = -1; }),
         VantaErrors::PropertyListMalformed},
        {"topObjectOutOfRange", with({bytes({0x09})}, [](BinaryBuilder &b) { b.topObject = 1; }),
         VantaErrors::PropertyListMalformed},
        {"tableOffsetPastEnd", with({bytes({0x09})}, [](BinaryBuilder &b) { b.tableOffsetAdjust = 1000; }),
         VantaErrors::PropertyListMalformed},
        {"tableOffsetInHeader", with({bytes({0x09})}, [](BinaryBuilder &b) { b.tableOffsetAdjust = -6; }),
         VantaErrors::PropertyListMalformed},
        {"zeroRefSize", with({bytes({0x09})}, [](BinaryBuilder &b) { b.refSize = 0; }),
         VantaErrors::PropertyListMalformed},
        {"hugeOffsetSize", with({bytes({0x09})}, [](BinaryBuilder &b) { b.offsetSize = 9; }),
         VantaErrors::PropertyListMalformed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new Error for each row, so a code left by the row before cannot satisfy the check.
        Error error;
        EXPECT_TRUE(readBinary(c.builder.build(), &error).isNull());
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    }

    Error error;
    // The header alone, with no room for the 32-byte trailer.
    EXPECT_TRUE(readBinary("bplist00", &error).isNull());
    EXPECT_EQ(error.code(), VantaErrors::PropertyListMalformed);
    // Long enough to hold a trailer, so the unknown version has to be reported ahead of the zeros
    // found there.
    EXPECT_TRUE(readBinary(QByteArray("bplist15") + QByteArray(40, '\0'), &error).isNull());
    EXPECT_EQ(error.code(), VantaErrors::PropertyListUnsupported);
}

TEST(PlistBinary, DeepAndSharedStructuresStayBounded)
{
    // Each array holds the previous one twice: 2^60 elements if expanded, a few bytes if shared.
    BinaryBuilder shared;
    // Object 0 is the value true, and object i refers twice to i - 1. The last object starts at 8
    // + 1 + 59 * 3 = 186, so one-byte offsets still suffice.
    shared.objects.push_back(bytes({0x09}));
    for (int i = 1; i <= 60; ++i)
        shared.objects.push_back(bytes({0xA2, i - 1, i - 1}));
    shared.topObject = 60;
    Error error;
    // Checks the type alone, because a full walk through the value would visit 2^60 elements.
    EXPECT_TRUE(readBinary(shared.build(), &error).isArray()) << error.toString().toStdString();

    PlistIO::ReadOptions options;
    // The 60 nested arrays pass this limit, and the failure has its own code, distinct from
    // Malformed.
    options.maximumDepth = 10;
    EXPECT_TRUE(PlistIO::read(shared.build(), PlistIO::Format::Binary, &error, options).isNull());
    EXPECT_EQ(error.code(), VantaErrors::PropertyListTooDeep);
}

TEST(PlistBinary, EveryTruncationAndByteFlipFailsCleanly)
{
    const QByteArray data = PlistIO::write(everyTypeSample(), PlistIO::Format::Binary);
    // Runs from empty input up to one byte short of the whole file. The trailer is found from the
    // end, so any cut makes other bytes stand in its place.
    for (qsizetype n = 0; n < data.size(); ++n) {
        Error error;
        ASSERT_TRUE(readBinary(data.left(n), &error).isNull()) << n;
        ASSERT_FALSE(error.isNull()) << n;
    }
    // A damaged byte must never crash; it may still read (a changed character, say).
    for (qsizetype i = 8; i < data.size(); ++i) {
        QByteArray damaged = data;
        // Inverts all eight bits. The loop starts at 8 to leave the header intact, so the damage
        // reaches the objects, the offset table and the trailer.
        damaged[i] = char(damaged[i] ^ 0xFF);
        Error error;
        const Plist p = readBinary(damaged, &error);
        // Holds in both directions: no null value without an error, and no error beside a value.
        EXPECT_EQ(p.isNull(), !error.isNull()) << i;
    }
}
