/*
 * Checks a store of named settings from both ends: through preference objects and a shared
 * wrapper, and through the bytes of the settings file. A test points the store at a file in its
 * own temporary directory, writes through one interface, and compares what another interface or
 * the file then shows. Typed reads are checked against stored text that does and does not parse,
 * with the registered default as the fallback. Later tests attach observers and observable values
 * to a key and record what reaches them as different writers change it.
 */
#include <Vanta/Error.h>
#include <Vanta/ObservablePreference.h>
#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets its own settings file. Preference objects and registered defaults live for the
// process, so every test uses keys of its own.
class PreferenceTest : public ::testing::Test
{
protected:
    // Composes the path but creates no file; that is left to useFile. A failed ASSERT here makes
    // googletest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("settings.ini"));
    }
    // googletest calls TearDown before it destroys the fixture, so the store leaves this test's
    // file while the temporary directory still exists.
    void TearDown() override { VFPreference::setStorageFile({}); }

    // Puts the text on disk first and switches the store to it afterwards. WriteOnly truncates, so
    // a second call within a test starts from its own content and keeps nothing of the first.
    // ASSERT_TRUE returns from the function it stands in, which is why this helper returns void.
    void useFile(const QByteArray &content = {})
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        VFPreference::setStorageFile(m_path);
    }
    // Reads the file with a QFile of its own, so a test sees the stored bytes and not what a
    // preference object reports. A file that cannot be opened gives an empty array.
    QByteArray fileContent()
    {
        VFPreference::setStorageFile(m_path); // syncs what was written so far
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Deletes the directory and the settings file in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// The numbers must agree with those in hudTable(), because the enum-mapping observable converts
// between the two. The stored name need not match the enumerator: WhenClicked is stored as
// whenSelectionIsClicked.
enum class HUDChoice { Never = 0, OnSelection = 1, WhenClicked = 2 };

// The constructor argument is the value that stands in for an unknown name. With 1 here, looking
// up "nope" gives 1, and a preference made with this table defaults to onSelection.
VFEnumNameTable hudTable()
{
    VFEnumNameTable table(1);
    table.setName(QStringLiteral("never"), 0);
    table.setName(QStringLiteral("onSelection"), 1);
    table.setName(QStringLiteral("whenSelectionIsClicked"), 2);
    return table;
}

TEST_F(PreferenceTest, RegisteredDefaultsAreReadButNeverWritten)
{
    useFile();
    VFPreference *snap = VFPreference::preferenceForKey(QStringLiteral("SnapToGrid"), true);
    // Asking again for a key returns the same object, so observers and callers that fetched it
    // separately share it.
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("SnapToGrid")), snap);
    // A second default for the same key does not replace the first.
    VFPreference::preferenceForKey(QStringLiteral("SnapToGrid"), false);
    EXPECT_TRUE(snap->boolValue());
    EXPECT_EQ(snap->defaultObjectValue(), QVariant(true));
    EXPECT_FALSE(snap->hasNonDefaultValue());

    snap->setBoolValue(false);
    EXPECT_FALSE(snap->boolValue());
    EXPECT_TRUE(snap->hasNonDefaultValue());
    // false differs from the default true, so it has to be in the file.
    EXPECT_TRUE(fileContent().contains("SnapToGrid=false"));

    // Restoring removes the stored entry instead of writing true over it, so the key itself is
    // gone from the file and the read falls back to the default.
    snap->restoreDefaultValue();
    EXPECT_TRUE(snap->boolValue());
    EXPECT_FALSE(fileContent().contains("SnapToGrid"));

    // A default registered without asking for a preference object is still visible through the
    // wrapper, and still leaves no trace in the file.
    VFPreference::registerDefaults({{QStringLiteral("RulerUnits"), QStringLiteral("cm")}});
    EXPECT_EQ(VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(QStringLiteral("RulerUnits")), QStringLiteral("cm"));
    EXPECT_FALSE(fileContent().contains("RulerUnits"));
}

TEST_F(PreferenceTest, TypedReadsOfStoredTextFallBackToTheDefaultOnWrongTypes)
{
    useFile("[General]\n"
            "TypedFlag=true\nTypedFlagBad=maybe\nTypedCount=12\nTypedCountBad=twelve\n"
            "TypedRatio=0.25\nTypedColor=0.1 0.2 0.3 1\nTypedColorBad=red\n");
    // These defaults differ from what a type gives with no default at all: true instead of false,
    // 7 instead of 0. A read that ignored the default after failing to parse would therefore show.
    VFPreference::registerDefaults({{QStringLiteral("TypedFlagBad"), true},
                                    {QStringLiteral("TypedCountBad"), 7},
                                    {QStringLiteral("TypedColorBad"), QStringLiteral("1 1 1 0.5")}});
    const auto pref = [](const char *key) { return VFPreference::preferenceForKey(QString::fromLatin1(key)); };
    EXPECT_TRUE(pref("TypedFlag")->boolValue());
    EXPECT_TRUE(pref("TypedFlagBad")->boolValue());
    EXPECT_EQ(pref("TypedCount")->integerValue(), 12);
    EXPECT_EQ(pref("TypedCountBad")->integerValue(), 7);
    EXPECT_DOUBLE_EQ(pref("TypedRatio")->doubleValue(), 0.25);
    EXPECT_EQ(pref("TypedColor")->colorValue(), (VFColorValue{0.1, 0.2, 0.3, 1}));
    EXPECT_EQ(pref("TypedColorBad")->colorValue(), (VFColorValue{1, 1, 1, 0.5}));
    // With neither a stored value nor a default, a typed read gives zero while the untyped read
    // gives an invalid QVariant, which is how a caller can tell missing from zero.
    EXPECT_EQ(pref("TypedMissing")->integerValue(), 0);
    EXPECT_FALSE(pref("TypedMissing")->objectValue().isValid());

    auto &wrapper = VFPreferenceWrapper::sharedPreferenceWrapper();
    EXPECT_EQ(wrapper.integerForKey(QStringLiteral("TypedCount")), 12);
    EXPECT_TRUE(wrapper.boolForKey(QStringLiteral("TypedFlag")));
}

TEST_F(PreferenceTest, EnumeratedPreferenceStoresNamesAndReadsUnknownNamesAsDefault)
{
    struct Case
    {
        const char *row;
        QByteArray storedLine; // empty: nothing stored
        int expected;
    };
    // Only a name from the table counts as stored text. The last row holds 2, a valid enum value,
    // but "2" is not a name, so the read gives the default 1.
    const std::vector<Case> cases = {
        {"nothing stored", {}, 1},
        {"known name", "HUDChoiceKey=never\n", 0},
        {"other known name", "HUDChoiceKey=whenSelectionIsClicked\n", 2},
        {"empty name", "HUDChoiceKey=\n", 1},
        {"unknown name", "HUDChoiceKey=sometimes\n", 1},
        {"number instead of name", "HUDChoiceKey=2\n", 1},
    };
    // Fetched once, before the loop changes the file beneath it. The reads must follow the current
    // file, so a value kept from an earlier row would fail the next one.
    VFPreference *hud = VFPreference::preferenceForKey(QStringLiteral("HUDChoiceKey"), hudTable());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        useFile("[General]\n" + c.storedLine);
        EXPECT_EQ(hud->enumeratedValue(), c.expected);
    }

    useFile();
    EXPECT_EQ(hud->defaultObjectValue(), QVariant(QStringLiteral("onSelection")));
    EXPECT_TRUE(hud->setEnumeratedValue(0));
    EXPECT_EQ(hud->objectValue(), QVariant(QStringLiteral("never")));
    EXPECT_TRUE(fileContent().contains("HUDChoiceKey=never"));

    Error error;
    // The table has no name for 3, so there is nothing that could be stored. The setter refuses,
    // fills in the error and leaves the earlier "never" in place, which is why the value is still
    // 0.
    EXPECT_FALSE(hud->setEnumeratedValue(3, &error));
    EXPECT_EQ(error.code(), VFPreferenceErrors::EnumValueUnknown);
    EXPECT_EQ(hud->enumeratedValue(), 0);
}

TEST(VFEnumNameTable, KeepsOrderAndRefusesConflictingNames)
{
    VFEnumNameTable table = hudTable();
    EXPECT_EQ(table.enumValues(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(table.nameForEnum(2), QStringLiteral("whenSelectionIsClicked"));
    EXPECT_EQ(table.nameForEnum(5), QString());
    EXPECT_EQ(table.enumForName(QStringLiteral("nope")), 1);

    EXPECT_TRUE(table.setName(QStringLiteral("never"), 0)); // the same pair again
    Error error;
    // Names and values pair one to one. "never" already means 0 and cannot also mean 4; below, 0
    // already has a name and cannot take "nie" as a second one. The refused calls leave the count
    // at 3.
    EXPECT_FALSE(table.setName(QStringLiteral("never"), 4, &error));
    EXPECT_EQ(error.code(), VFPreferenceErrors::EnumNameConflict);
    EXPECT_FALSE(table.setName(QStringLiteral("nie"), 0));
    EXPECT_FALSE(table.setName(QString(), 9));
    EXPECT_EQ(table.count(), 3);
}

TEST(VFColorValue, WritesTheShortestExactFormAndRejectsMalformedText)
{
    const VFColorValue colour{0.1, 0.2, 0.3, 1};
    EXPECT_EQ(colour.toString(), QStringLiteral("0.1 0.2 0.3 1"));
    EXPECT_EQ(VFColorValue::fromString(colour.toString()), colour);
    // Tabs, repeated blanks and blanks at the ends are accepted as separators, and with three
    // components the fourth becomes 1.
    EXPECT_EQ(VFColorValue::fromString(QStringLiteral(" 1\t0  0 ")), (VFColorValue{1, 0, 0, 1}));

    // Text needs three or four finite numbers from 0 to 1. Parsing refuses 1.5 outright, whereas
    // setColorValue, in the last test here, brings 2.0 down to 1.
    const std::vector<std::pair<const char *, QString>> bad = {
        {"empty", QString()},
        {"two components", QStringLiteral("0.5 0.5")},
        {"five components", QStringLiteral("0 0 0 0 0")},
        {"not a number", QStringLiteral("0 x 0")},
        {"out of range", QStringLiteral("0 1.5 0")},
        {"negative", QStringLiteral("-0.1 0 0")},
        {"not finite", QStringLiteral("nan 0 0")},
        {"very long", QString(100000, QLatin1Char('1'))},
    };
    for (const auto &[row, text] : bad) {
        SCOPED_TRACE(row);
        Error error;
        EXPECT_FALSE(VFColorValue::fromString(text, &error));
        EXPECT_EQ(error.code(), VFPreferenceErrors::ColorValueMalformed);
    }
}

TEST_F(PreferenceTest, ObserversHearOfEveryWriteOfTheirKeyOnce)
{
    useFile();
    VFPreference *grid = VFPreference::preferenceForKey(QStringLiteral("GridSpacing"), 10);
    int calls = 0;
    int otherCalls = 0;
    auto token = VFPreference::addObserverForPreference(grid, [&](VFPreference *changed) {
        EXPECT_EQ(changed, grid);
        ++calls;
    });
    auto other = VFPreference::addObserverForPreference(VFPreference::preferenceForKey(QStringLiteral("GridColor")),
                                                        [&](VFPreference *) { ++otherCalls; });
    // expectedCalls is the running total after the step, not the calls the step adds. A step that
    // must stay silent repeats the number before it.
    struct Step
    {
        const char *row;
        std::function<void()> write;
        int expectedCalls;
        qint64 expectedValue;
    };
    auto &wrapper = VFPreferenceWrapper::sharedPreferenceWrapper();
    // The steps build on each other and their order matters. Restoring goes from 16 back to 10 and
    // notifies; removing the key again changes nothing and does not. The last step moves the
    // effective value from 10 to 8 without a write, because registerDefaults replaces the default
    // given when the preference was fetched.
    const std::vector<Step> steps = {
        {"typed setter", [&] { grid->setIntegerValue(12); }, 1, 12},
        {"object setter", [&] { grid->setObjectValue(14); }, 2, 14},
        {"wrapper", [&] { wrapper.setObject(16, QStringLiteral("GridSpacing")); }, 3, 16},
        {"restore default", [&] { grid->restoreDefaultValue(); }, 4, 10},
        {"restore with nothing stored", [&] { wrapper.removeObjectForKey(QStringLiteral("GridSpacing")); }, 4, 10},
        {"another key", [&] { wrapper.setObject(QStringLiteral("0 0 0 1"), QStringLiteral("GridColor")); }, 4, 10},
        {"new default while nothing stored", [&] { VFPreference::registerDefaults({{QStringLiteral("GridSpacing"), 8}}); }, 5, 8},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.row);
        step.write();
        EXPECT_EQ(calls, step.expectedCalls);
        EXPECT_EQ(grid->integerValue(), step.expectedValue);
    }
    EXPECT_EQ(otherCalls, 1);

    // The write after removal still takes place, but the count stays at 5.
    token.remove();
    grid->setIntegerValue(1);
    EXPECT_EQ(calls, 5);
}

TEST_F(PreferenceTest, ObservablePreferencesOfOneKeyFollowEveryWriter)
{
    useFile();
    auto first = ObservablePreference<bool>::observable(QStringLiteral("ShowRulers"), true);
    // Built from the first one's preference, so both stand on the same key with no link between
    // them but the store.
    auto second = ObservablePreference<bool>::observable(first->preference());
    std::vector<bool> firstSeen;
    std::vector<bool> secondSeen;
    auto t1 = first->observe([&](const bool &v) { firstSeen.push_back(v); });
    auto t2 = second->observe([&](const bool &v) { secondSeen.push_back(v); });
    EXPECT_TRUE(first->value());

    first->setValue(false);
    EXPECT_FALSE(second->value());
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(true, QStringLiteral("ShowRulers"));
    first->setValue(true); // the same value again: no notice
    // Removes the stored true, and the default true takes its place. The value seen from outside
    // stays the same, so the lists end at false, true.
    VFPreference::preferenceForKey(QStringLiteral("ShowRulers"))->restoreDefaultValue(); // default is true too
    EXPECT_EQ(firstSeen, (std::vector<bool>{false, true}));
    EXPECT_EQ(secondSeen, firstSeen);

    // A write through the binding has to pass through the second observable to the store, where
    // the wrapper reads it.
    ValueBinding<bool> toggle = bindingForObservableValue<bool>(*second);
    toggle.set(false);
    EXPECT_FALSE(VFPreferenceWrapper::sharedPreferenceWrapper().boolForKey(QStringLiteral("ShowRulers")));
    EXPECT_FALSE(toggle.get());
}

TEST_F(PreferenceTest, EnumMappingObservableReadsAndWritesNames)
{
    useFile();
    VFPreference *hud = VFPreference::preferenceForKey(QStringLiteral("HUDMappingKey"), hudTable());
    auto choice = EnumMappingObservablePreference<HUDChoice>::observable(hud);
    EXPECT_EQ(choice->value(), HUDChoice::OnSelection);
    std::vector<HUDChoice> seen;
    auto token = choice->observe([&](const HUDChoice &v) { seen.push_back(v); });

    choice->setValue(HUDChoice::Never);
    EXPECT_EQ(hud->stringValue(), QStringLiteral("never"));
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QStringLiteral("whenSelectionIsClicked"),
                                                             QStringLiteral("HUDMappingKey"));
    // An unknown name reads as the table's default, OnSelection. That differs from the WhenClicked
    // before it, so observers are told a third time.
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QStringLiteral("garbage"), QStringLiteral("HUDMappingKey"));
    EXPECT_EQ(seen, (std::vector<HUDChoice>{HUDChoice::Never, HUDChoice::WhenClicked, HUDChoice::OnSelection}));
}

TEST_F(PreferenceTest, ColourPreferenceStoresItsTextForm)
{
    useFile();
    VFPreference *colour = VFPreference::preferenceForKey(QStringLiteral("GuideColor"), QStringLiteral("0 0 1 1"));
    EXPECT_EQ(colour->colorValue(), (VFColorValue{0, 0, 1, 1}));
    // Components above 1 are clamped before they are stored, so 2.0 is written as 1.
    colour->setColorValue({0.5, 0.25, 2.0, 1});
    EXPECT_EQ(colour->stringValue(), QStringLiteral("0.5 0.25 1 1"));
    EXPECT_TRUE(fileContent().contains("GuideColor=0.5 0.25 1 1"));
}

} // namespace
