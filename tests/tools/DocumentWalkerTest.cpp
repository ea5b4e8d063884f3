// The walker: what it reports, in which order and kind, and what it counts.

#include "support/DocumentFixtures.h"

#include <DocumentWalker/DocumentWalker.h>
#include <DocumentWalker/PlistDescription.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Dict = PlistDictionary;
using Array = PlistArray;

// One line a report: "kind|key|value", with "-" for no key and "<none>" for no value.
std::vector<std::string> walk(const Dict &document, DocumentCounts *counts = nullptr)
{
    std::vector<std::string> reports;
    DocumentCounts local;
    // Both branches are lvalues, so the walker adds to the caller's own counters when it passes
    // some, and the starting values a caller puts there matter.
    walkDocumentPlist(document, counts ? *counts : local,
                      [&](qint32 kind, const std::optional<QString> &key, const Plist &value) {
                          const QString text = value.isNull() ? QStringLiteral("<none>") : plistDescription(value);
                          // The key and the text are filled in by one call, so a "%3" inside a key
                          // stays as it is instead of being replaced by the text.
                          reports.push_back(QStringLiteral("%1|%2|%3")
                                                .arg(kind)
                                                .arg(key ? *key : QStringLiteral("-"), text)
                                                .toStdString());
                      });
    return reports;
}

Dict graphic(const QString &name, const QString &text = {})
{
    Dict g{{QStringLiteral("Name"), name}};
    // Without a text the key is left out altogether, so such a graphic reports its name and no
    // text line.
    if (!text.isEmpty())
        g.insert(QStringLiteral("Text"), Dict{{QStringLiteral("Text"), rtf(text)}});
    return g;
}

Dict label(const QString &text)
{
    // The walker finds a label's RTF three dictionaries deep, Label, Text, Text; the malformed
    // label case further down drops one level and is skipped.
    return Dict{{QStringLiteral("Label"), Dict{{QStringLiteral("Text"), Dict{{QStringLiteral("Text"), rtf(text)}}}}}};
}

// The canvas is built so that each kind of report occurs next to another one, which pins the order
// between kinds as well as inside each array.
TEST(DocumentWalker, ReportsEverythingInReverseArrayOrder)
{
    Dict group = graphic(QStringLiteral("group"));
    group.insert(QStringLiteral("Graphics"), Array{graphic(QStringLiteral("child 1")), graphic(QStringLiteral("child 2"))});
    Dict line = graphic(QStringLiteral("line"));
    line.insert(QStringLiteral("Notes"), rtf(QStringLiteral("a note")));
    line.insert(QStringLiteral("Labels"), Array{label(QStringLiteral("first label")), label(QStringLiteral("second label"))});
    line.insert(QStringLiteral("UserInfo"), Dict{{QStringLiteral("cost"), 12}});
    const Dict canvas1{
        {QStringLiteral("SheetTitle"), QStringLiteral("Canvas 1")},
        {QStringLiteral("GraphicsList"), Array{graphic(QStringLiteral("box"), QStringLiteral("Hello")), line, group}},
        {QStringLiteral("Layers"), Array{Dict{{QStringLiteral("Name"), QStringLiteral("Back")}}, Dict{}}},
        {QStringLiteral("UserInfo"), Dict{{QStringLiteral("owner"), QStringLiteral("Ann")}}},
    };
    const Dict canvas2{{QStringLiteral("SheetTitle"), QStringLiteral("Canvas 2")}};
    const Dict master{{QStringLiteral("SheetTitle"), QStringLiteral("Master")},
                      {QStringLiteral("Layers"), Array{Dict{{QStringLiteral("Name"), QStringLiteral("M layer")}}}}};
    const Dict document{
        {QStringLiteral("Sheets"), Array{canvas1, canvas2}},
        {QStringLiteral("MasterSheets"), Array{master}},
        {QStringLiteral("UserInfo"), Dict{{QStringLiteral("Authors"), Array{QStringLiteral("Ann")}}}},
    };
    DocumentCounts counts;
    const std::vector<std::string> expected = {
        "2|-|Canvas 2",
        "2|-|Canvas 1",
        "1|-|group", "1|-|child 2", "1|-|child 1",
        "1|-|line", "1|-|a note", "0|-|second label", "0|-|first label", "1|cost|12",
        "1|-|box", "0|-|Hello",
        "2|-|<none>", "2|-|Back",
        "2|owner|Ann",
        "2|-|Master", "2|-|M layer",
        "3|Authors|( Ann )",
    };
    EXPECT_EQ(walk(document, &counts), expected);
    EXPECT_EQ(counts.canvases, 2u);
    // Two layers of canvas 1 and one of the master.
    EXPECT_EQ(counts.layers, 3u);
    EXPECT_EQ(counts.graphics, 3u); // the group's children are walked, not counted
    // No canvas here gives page numbers, so the two canvases and the master count as one page
    // each.
    EXPECT_EQ(counts.pages, 3u);
}

// The values are compared as Plist and not through walk, because the description text would hide
// whether 7 arrived as a number or as a string.
TEST(DocumentWalker, DocumentUserInfoValuesArriveAsStored)
{
    const QDateTime date(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const Dict document{{QStringLiteral("UserInfo"), Dict{{QStringLiteral("when"), date}, {QStringLiteral("n"), 7}}}};
    std::vector<Plist> values;
    DocumentCounts counts;
    walkDocumentPlist(document, counts, [&](qint32 kind, const std::optional<QString> &, const Plist &value) {
        if (kind == DocumentInfo)
            values.push_back(value);
    });
    // The order of the values follows the order in which the entries were put into the dictionary.
    EXPECT_EQ(values, (std::vector<Plist>{Plist(date), Plist(7)}));
}

struct CountCase
{
    const char *name;
    Dict document;
    // Counters before the walk; values other than zero show which ones the walker adds to and
    // which one it sets.
    DocumentCounts start;
    DocumentCounts expected;
};

TEST(DocumentWalker, Counts)
{
    const Dict pages32{{QStringLiteral("HPages"), 3}, {QStringLiteral("VPages"), 2}};
    const Dict layered{{QStringLiteral("Layers"), Array{Dict{}, Dict{}}}, {QStringLiteral("GraphicsList"), Array{Dict{}}}};
    // The four numbers are canvases, layers, graphics and pages. Without sheets the canvas counter
    // is set, so 5 becomes 1, while two sheets added to 5 give 7. In the masters case the pages
    // are 1 for the sheet, 1 for the first master and 3 * 2 = 6 for the second, 8 in all. A page
    // number that is absent, not numeric, zero or negative makes the canvas one page; 2.9 by 2.0
    // truncates to 2 * 2 = 4.
    const std::vector<CountCase> cases = {
        {"no sheets: one canvas, set not added", Dict{{QStringLiteral("MasterSheets"), Array{layered}}}, {5, 0, 0, 0},
         {1, 2, 1, 2}},
        {"sheets add to the canvas counter", Dict{{QStringLiteral("Sheets"), Array{Dict{}, Dict{}}}}, {5, 1, 1, 1},
         {7, 1, 1, 3}},
        {"empty sheets", Dict{{QStringLiteral("Sheets"), Array{}}}, {}, {0, 0, 0, 0}},
        {"sheets of the wrong type: the document is the canvas",
         Dict{{QStringLiteral("Sheets"), QStringLiteral("x")}, {QStringLiteral("Layers"), Array{Dict{}}}}, {}, {1, 1, 0, 1}},
        {"masters add layers, graphics and pages, not canvases",
         Dict{{QStringLiteral("Sheets"), Array{layered}}, {QStringLiteral("MasterSheets"), Array{layered, pages32}}}, {},
         {1, 4, 2, 8}},
        {"3 by 2 pages", pages32, {}, {1, 0, 0, 6}},
        {"HPages 0", Dict{{QStringLiteral("HPages"), 0}, {QStringLiteral("VPages"), 2}}, {}, {1, 0, 0, 1}},
        {"VPages missing", Dict{{QStringLiteral("HPages"), 4}}, {}, {1, 0, 0, 1}},
        {"reals truncate", Dict{{QStringLiteral("HPages"), 2.9}, {QStringLiteral("VPages"), 2.0}}, {}, {1, 0, 0, 4}},
        {"strings are not numbers", Dict{{QStringLiteral("HPages"), QStringLiteral("3")}, {QStringLiteral("VPages"), 2}},
         {}, {1, 0, 0, 1}},
        {"a negative count is one page", Dict{{QStringLiteral("HPages"), -3}, {QStringLiteral("VPages"), 2}}, {},
         {1, 0, 0, 1}},
        {"counts saturate at 32 bits",
         Dict{{QStringLiteral("HPages"), qint64(1) << 40}, {QStringLiteral("VPages"), 2}}, {},
         {1, 0, 0, quint64(INT_MAX) * 2}},
        {"a group counts once", Dict{{QStringLiteral("GraphicsList"),
                                      Array{Dict{{QStringLiteral("Graphics"), Array{Dict{}, Dict{}, Dict{}}}}}}},
         {}, {1, 0, 1, 1}},
        {"non-dictionary elements still count",
         Dict{{QStringLiteral("GraphicsList"), Array{1, QStringLiteral("x")}}, {QStringLiteral("Layers"), Array{2}}}, {},
         {1, 1, 2, 1}},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The walk changes the counters, so it works on a copy of the case's start values.
        DocumentCounts counts = c.start;
        // Only the counters matter here; the report lines are dropped.
        walk(c.document, &counts);
        EXPECT_EQ(counts.canvases, c.expected.canvases);
        EXPECT_EQ(counts.layers, c.expected.layers);
        EXPECT_EQ(counts.graphics, c.expected.graphics);
        EXPECT_EQ(counts.pages, c.expected.pages);
    }
}

struct ReportCase
{
    const char *name;
    Dict canvas;
    // The lines for the one canvas, beginning with its title line even where it has no title.
    std::vector<std::string> expected;
};

TEST(DocumentWalker, AbsentAndWrongTypedValues)
{
    const auto inList = [](const Dict &g) { return Dict{{QStringLiteral("GraphicsList"), Array{g}}}; };
    const std::vector<ReportCase> cases = {
        {"an untitled canvas without layers still reports its title", Dict{}, {"2|-|<none>"}},
        {"a title of the wrong type is none", Dict{{QStringLiteral("SheetTitle"), 5}}, {"2|-|<none>"}},
        {"layers without names report none",
         Dict{{QStringLiteral("Layers"), Array{Dict{}, Dict{{QStringLiteral("Name"), 3}}, QStringLiteral("x")}}},
         {"2|-|<none>", "2|-|<none>", "2|-|<none>", "2|-|<none>"}},
        {"empty notes are not reported", inList(Dict{{QStringLiteral("Notes"), QString()}}), {"2|-|<none>"}},
        {"notes that are not RTF are not reported", inList(Dict{{QStringLiteral("Notes"), QStringLiteral("plain")}}),
         {"2|-|<none>"}},
        {"RTF without characters reports an empty text",
         inList(Dict{{QStringLiteral("Notes"), QStringLiteral("{\\rtf1}")}}), {"2|-|<none>", "1|-|"}},
        {"wrong-typed graphic values are absent",
         inList(Dict{{QStringLiteral("Name"), 1},
                     {QStringLiteral("Text"), rtf(QStringLiteral("not in a dictionary"))},
                     {QStringLiteral("Notes"), Dict{}},
                     {QStringLiteral("Labels"), Dict{}},
                     {QStringLiteral("UserInfo"), Array{1}},
                     {QStringLiteral("Graphics"), Dict{{QStringLiteral("Name"), QStringLiteral("hidden")}}}}),
         {"2|-|<none>"}},
        {"malformed labels are skipped",
         inList(Dict{{QStringLiteral("Labels"),
                      Array{QStringLiteral("x"), Dict{{QStringLiteral("Label"), QStringLiteral("y")}},
                            Dict{{QStringLiteral("Label"), Dict{{QStringLiteral("Text"), rtf(QStringLiteral("z"))}}}},
                            label(QStringLiteral("kept"))}}}),
         {"2|-|<none>", "0|-|kept"}},
        {"canvas user info as description strings",
         Dict{{QStringLiteral("UserInfo"), Dict{{QStringLiteral("ok"), true}, {QStringLiteral("list"), Array{1, 2}}}}},
         {"2|-|<none>", "2|ok|YES", "2|list|( 1, 2 )"}},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is put under Sheets so that its user info is reported as canvas user info
        // with kind 2; as the top-level dictionary it would also be the document.
        EXPECT_EQ(walk(Dict{{QStringLiteral("Sheets"), Array{c.canvas}}}), c.expected);
    }
}

TEST(DocumentWalker, DeepGroupsBuiltInMemoryDoNotExhaustTheStack)
{
    Dict inner = graphic(QStringLiteral("leaf"));
    // The wrapping groups have no name and report nothing themselves. The leaf does have one, so a
    // walker that followed all 3000 levels would make one report.
    for (int i = 0; i < 3000; ++i)
        inner = Dict{{QStringLiteral("Graphics"), Array{inner}}};
    std::size_t reports = 0;
    walkGraphicPlist(inner, [&](qint32, const std::optional<QString> &, const Plist &) { ++reports; });
    EXPECT_EQ(reports, 0u); // the leaf lies beyond the depth the walker follows
}

TEST(PlistDescription, StableTextForEachType)
{
    const QDateTime date(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The data case shows the grouping by four bytes, 0fbe1234 and then 56. The unsigned case is
    // the largest 64-bit value, which a signed integer could not hold. Strings are quoted inside
    // an array when they contain a space, but not on their own.
    const struct
    {
        const char *name;
        Plist value;
        QString expected;
    } cases[] = {
        {"string", Plist(QStringLiteral("a b")), QStringLiteral("a b")},
        {"integer", Plist(-42), QStringLiteral("-42")},
        {"large unsigned", Plist::fromUnsigned(18446744073709551615ull), QStringLiteral("18446744073709551615")},
        {"real", Plist(1.5), QStringLiteral("1.5")},
        {"whole real", Plist(3.0), QStringLiteral("3")},
        {"boolean", Plist(false), QStringLiteral("NO")},
        {"date", Plist(date), QStringLiteral("2026-01-02T03:04:05Z")},
        {"data", Plist(QByteArray("\x0f\xbe\x12\x34\x56", 5)), QStringLiteral("<0fbe1234 56>")},
        {"array", Plist(Array{QStringLiteral("a b"), 2}), QStringLiteral("( \"a b\", 2 )")},
        {"dictionary", Plist(Dict{{QStringLiteral("k"), QStringLiteral("v")}}), QStringLiteral("{ k = v; }")},
        {"null", Plist::null(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null QString equals an empty one, so the null case asks only for a description without
        // characters.
        EXPECT_EQ(plistDescription(c.value), c.expected);
    }
}

} // namespace
