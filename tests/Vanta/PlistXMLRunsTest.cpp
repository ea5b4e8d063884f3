// Long arrays are read in runs on helper threads, cut where the text looks like the start of an
// element. Whatever the text holds, the value and the failure must be those of one reader.
#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/Plist_p.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Small runs, so that short texts are cut many times.
constexpr qsizetype RunBytes = 300;

// Elements differ in shape as well as number: i % 4 points, so element 4 has an empty array and
// element 7 three entries. The text holds & and <, which have to be escaped, and the nested
// containers put start tags inside an element that must not be taken for the next one.
PlistDictionary element(int i)
{
    PlistArray points;
    for (int k = 0; k < i % 4; ++k)
        points.push_back(PlistArray {k, k * 0.5, QStringLiteral("p%1").arg(k)});
    return PlistDictionary {{QStringLiteral("ID"), i},
                            {QStringLiteral("Points"), points},
                            {QStringLiteral("Empty"), PlistDictionary()},
                            {QStringLiteral("Nothing"), PlistArray()},
                            {QStringLiteral("Style"), PlistDictionary {{QStringLiteral("fill"), i % 3 == 0}}},
                            {QStringLiteral("Text"), QStringLiteral("Step %1 & <more>").arg(i)}};
}

PlistArray elements(int count)
{
    PlistArray list;
    for (int i = 0; i < count; ++i)
        list.push_back(element(i));
    return list;
}

// Indentation matters to the tests: the text written without it is the case in which no runs are
// read.
QByteArray written(const Plist &value, bool indent = true)
{
    PlistIO::WriteOptions options;
    options.indent = indent;
    return PlistIO::write(value, PlistIO::Format::XML, options);
}

// The text with the `n`th occurrence of `what` replaced by `with`.
QByteArray replaced(QByteArray text, const QByteArray &what, const QByteArray &with, int n)
{
    // `n` counts from 0, so 80 picks the 81st occurrence. Each search starts one byte past the
    // last match, and -1 makes the first one start at 0.
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = text.indexOf(what, at + 1);
    EXPECT_GE(at, 0) << what.constData();
    // A missing text fails the test in the line above, and the input is then returned unchanged.
    return at < 0 ? text : text.replace(at, what.size(), with);
}

struct Reading
{
    Plist value;
    Error error;
    // Filled in through the pointer given to XMLArrayRuns; stays 0 when the text is read without
    // runs.
    qsizetype taken = 0;
};

// With no helpers a single reader does all the work, which gives the result to compare with. A
// `pieceSize` of 0 hands over the whole text at once; any other size feeds it bit by bit.
Reading read(const QByteArray &bytes, int helpers, qsizetype pieceSize, const PlistIO::ReadOptions &options)
{
    Reading reading;
    // Keeps the address of `reading.taken`, so `reading` has to outlive the call that uses it.
    const detail::XMLArrayRuns runs {RunBytes, helpers, &reading.taken};
    if (pieceSize == 0) {
        reading.value = detail::readXMLPlist(bytes, options, &reading.error, runs);
        return reading;
    }
    // Shared by all calls of `more`: the first piece is fetched here and the reader goes on from
    // where it ended. mid() shortens the last piece, and false tells that nothing is left.
    qsizetype offset = 0;
    const detail::PlistPieceSource more = [&](QByteArray &piece) {
        if (offset >= bytes.size())
            return false;
        piece.append(bytes.mid(offset, pieceSize));
        offset += pieceSize;
        return true;
    };
    QByteArray first;
    more(first);
    reading.value = detail::readXMLPlist(first, &more, options, &reading.error, runs);
    return reading;
}

struct RunsCase
{
    const char *name;
    QByteArray bytes;
    bool cut = true; // whether runs are read at all
    PlistIO::ReadOptions options = {};
};

std::vector<RunsCase> runsCases()
{
    const QByteArray list = written(elements(120));
    // Works on a copy, because replace changes the array it is called on and `list` is still
    // needed below.
    const QByteArray withEmptyForms = QByteArray(list).replace("<dict/>", "<dict></dict>").replace("<array/>", "<array>\n</array>");
    PlistArray scalars;
    // i % 5 chooses string, real, data, date or boolean. The data is i % 7 bytes long, so it is
    // empty at i = 7, and 1 + i % 28 remains a valid day of January.
    for (int i = 0; i < 400; ++i)
        scalars.push_back(i % 5 == 0   ? Plist(QStringLiteral("s%1").arg(i))
                          : i % 5 == 1 ? Plist(i * 1.25)
                          : i % 5 == 2 ? Plist(QByteArray(i % 7, 'd'))
                          : i % 5 == 3 ? Plist(QDateTime(QDate(2026, 1, 1 + i % 28), QTime(1, 2, 3), QTimeZone::utc()))
                                       : Plist(i % 2 == 0));
    PlistArray deep = elements(60);
    // Ordinary elements nest four containers, from the list down to a single point; this one goes
    // further and is what meets the limit of 5 set below.
    deep[40] = PlistArray {PlistArray {PlistArray {PlistArray {PlistArray {1}}}}};
    PlistArray withLongElement = elements(80);
    // One string takes 31 bytes with its tags, so this element is over 12,400 bytes long, more
    // than 40 runs of 300.
    withLongElement[50] = PlistArray(400, Plist(QStringLiteral("a long element")));
    PlistIO::ReadOptions shallow;
    shallow.maximumDepth = 5;
    // The elements of "b" look just like those of "a", so a cut that belongs to the first array
    // must not reach into the second.
    const QByteArray sideBySide
        = written(PlistDictionary {{QStringLiteral("a"), elements(70)}, {QStringLiteral("b"), elements(70)}});
    // Most of the damage sits around the middle of the 120 elements, so that several runs have
    // been read before it is met.
    return {
        {"dictionaries holding arrays and empty containers", list},
        {"empty containers written open and closed", withEmptyForms},
        {"values of every kind", written(scalars)},
        {"two long arrays, elements indented alike", sideBySide},
        {"an unknown element in the middle", replaced(list, "<key>Style</key>", "<key>Style</key><bogus/>", 80)},
        {"an unclosed dictionary in the middle", replaced(list, "</dict>\n\t<dict>", "\n\t<dict>", 70)},
        {"a stray end tag in the middle", replaced(list, "</array>", "</array></array>", 90)},
        {"a bad entity in the middle", replaced(list, "&amp;", "&bogus;", 100)},
        {"a comment that looks like elements", replaced(list, "\n\t<dict>", "\n\t<!--\n\t<dict>\n\t-->\n\t<dict>", 60)},
        {"an unterminated comment in the middle", replaced(list, "\n\t<dict>", "\n\t<!--\n\t<dict>", 60)},
        {"character data that looks like elements",
         replaced(list, "<string>Step 50", "<string><![CDATA[\n\t<dict>\n\t</dict>]]>Step 50", 0)},
        {"nested too deep in the middle", written(deep), true, shallow},
        {"an element longer than many runs in the middle", written(withLongElement)},
        {"truncated in the middle", list.left(list.size() * 3 / 5)},
        {"not indented", written(elements(120), false), false},
    };
}

// Read in runs, whole and in pieces, each text reads as one reader reads it: the same value, or
// the same failure on the same line; and the runs were cut before what is wrong.
TEST(PlistXMLRuns, ReadAsOneReaderReads)
{
    for (const RunsCase &c : runsCases()) {
        // Read whole and without helpers, once per case; every piece size is compared with this
        // result.
        const Reading alone = read(c.bytes, 0, 0, c.options);
        EXPECT_EQ(alone.taken, 0);
        // Pieces shorter than a run, a few runs long, and holding many runs.
        for (qsizetype pieceSize : {qsizetype(0), qsizetype(7), qsizetype(1000), qsizetype(20000)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            const Reading inRuns = read(c.bytes, 3, pieceSize, c.options);
            EXPECT_EQ(inRuns.value, alone.value);
            EXPECT_EQ(inRuns.error.code(), alone.error.code());
            // The reason ends with the line number, so equal texts also mean that the failure was
            // found on the same line.
            EXPECT_EQ(inRuns.error.localizedFailureReason(), alone.error.localizedFailureReason());
            // More than one run shows that the text really was divided; otherwise the comparison
            // would merely set one reader against another.
            if (c.cut)
                EXPECT_GT(inRuns.taken, 1);
            else
                EXPECT_EQ(inRuns.taken, 0);
        }
    }
}

// The elements read in runs come in their order, and a failure past many runs names its line.
TEST(PlistXMLRuns, KeepOrderAndCountLinesAcrossRuns)
{
    const Plist list = elements(300);
    const QByteArray text = written(list);
    const Reading reading = read(text, 4, 0, {});
    // Compares the whole list in order. Each element carries its own number as "ID", so two
    // exchanged runs would show.
    ASSERT_EQ(reading.value, list);
    EXPECT_GT(reading.taken, 10);

    // "ID" occurs once in each element, so this damages element 250 of 300, far beyond the first
    // ten runs.
    const QByteArray bad = replaced(text, "<key>ID</key>", "<key>ID</key><bogus/>", 250);
    const qsizetype at = bad.indexOf("<bogus/>");
    // Lines count from 1, so the number is that of the newlines before the bad element, plus one.
    const qint64 line = bad.left(at).count('\n') + 1;
    // Pieces of 13 bytes split tags and lines at arbitrary places, and the line count has to carry
    // on across them.
    for (qsizetype pieceSize : {qsizetype(0), qsizetype(13)}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
        const Reading failed = read(bad, 4, pieceSize, {});
        EXPECT_TRUE(failed.value.isNull());
        EXPECT_GT(failed.taken, 10);
        EXPECT_TRUE(failed.error.localizedFailureReason().endsWith(QStringLiteral("(line %1)").arg(line)))
            << qPrintable(failed.error.localizedFailureReason());
    }
}

} // namespace
