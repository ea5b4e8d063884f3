// Colour lists and the picker's remembered state: list files written and read back, the
// registry of shipped and user lists, unreadable files, and the preferences each picker
// restores and writes.

#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorListPreferences.h>
#include <TavloUI/ColorPicker/ColorListServices.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

class ColorListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ColorList::resetRegistryForTesting(user.path(), general.path());
    }
    void TearDown() override
    {
        ColorList::setOffersPencils(true);
        ColorList::resetRegistryForTesting({});
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(user.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QStringList names(const std::vector<ColorListPtr> &lists)
    {
        QStringList result;
        for (const ColorListPtr &list : lists)
            result << list->name();
        return result;
    }

    ScopedPreferences preferences;
    QTemporaryDir user;
    QTemporaryDir general;
};

TEST_F(ColorListTest, AListFileRoundTripsItsColoursInOrder)
{
    auto list = std::make_shared<ColorList>(QStringLiteral("Print"));
    const std::vector<std::pair<QString, VTColor>> colours{
        {QStringLiteral("Ink"), VTColor::cmyk(1, 0.5, 0, 0.2, 0.9)},
        {QStringLiteral("Paper"), VTColor::gray(0.97)},
        {QStringLiteral("Accent"), VTColor::srgb(1, 0.2, 0)},
        {QStringLiteral("Tile"), *VTColor::pattern(3, VTColor::redColor(), VTColor::whiteColor())},
    };
    for (const auto &[key, colour] : colours)
        list->setColor(colour, key);
    list->insertColor(VTColor::blueColor(), QStringLiteral("First"), 0);
    list->setColor(VTColor::gray(0.95), QStringLiteral("Paper")); // replaced in place
    ASSERT_TRUE(list->write());

    ColorList::resetRegistryForTesting(user.path(), general.path());
    const ColorListPtr read = ColorList::named(QStringLiteral("Print"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->allKeys(), QStringList({"First", "Ink", "Paper", "Accent", "Tile"}));
    EXPECT_EQ(read->colorWithKey(QStringLiteral("Ink")), colours[0].second); // still CMYK
    EXPECT_EQ(read->colorWithKey(QStringLiteral("Paper")), VTColor::gray(0.95));
    EXPECT_EQ(read->colorWithKey(QStringLiteral("Tile")), colours[3].second);
    EXPECT_TRUE(read->isEditable());
}

TEST_F(ColorListTest, TheRegistryOffersShippedAndUserListsByNameAndFollowsWritesAndRemovals)
{
    auto shipped = std::make_shared<ColorList>(QStringLiteral("zebra"));
    shipped->setColor(VTColor::blackColor(), QStringLiteral("Black"));
    ASSERT_TRUE(shipped->write(QDir(general.path()).filePath(QStringLiteral("zebra.vtcolors"))));
    auto mine = std::make_shared<ColorList>(QStringLiteral("Apple green"));
    ASSERT_TRUE(mine->write());
    ColorList::resetRegistryForTesting(user.path(), general.path());
    EXPECT_EQ(names(ColorList::sortedAvailableColorLists()), QStringList({"Apple green", "zebra"}));
    EXPECT_FALSE(ColorList::named(QStringLiteral("zebra"))->isEditable());

    // Once the registry exists, a written list joins it and a removed one leaves it.
    auto later = std::make_shared<ColorList>(QStringLiteral("Moss"));
    ASSERT_TRUE(later->write());
    EXPECT_EQ(names(ColorList::sortedAvailableColorLists()), QStringList({"Apple green", "Moss", "zebra"}));
    ColorList::named(QStringLiteral("Moss"))->removeFile();
    EXPECT_FALSE(ColorList::named(QStringLiteral("Moss")));
    EXPECT_FALSE(QFile::exists(ColorList::userFilePath(QStringLiteral("Moss"))));
}

TEST_F(ColorListTest, TheShippedPencilsCanBeLeftOutButAUsersListOfThatNameStays)
{
    ColorList::resetRegistryForTesting(user.path()); // the lists the application ships
    const ColorListPtr pencils = ColorList::named(QString::fromLatin1(ColorList::PencilsListName));
    ASSERT_TRUE(pencils);
    EXPECT_FALSE(pencils->isEditable());
    EXPECT_GE(pencils->allKeys().size(), 12);

    ColorList::setOffersPencils(false);
    EXPECT_FALSE(ColorList::named(QStringLiteral("Pencils")));
    EXPECT_TRUE(ColorList::named(QStringLiteral("Basic")));
    auto mine = std::make_shared<ColorList>(QStringLiteral("Pencils"));
    mine->setColor(VTColor::redColor(), QStringLiteral("Red"));
    ASSERT_TRUE(mine->write());
    ASSERT_TRUE(ColorList::named(QStringLiteral("Pencils")));
    EXPECT_TRUE(ColorList::named(QStringLiteral("Pencils"))->isEditable());
}

TEST_F(ColorListTest, AnUnreadableListFileIsReportedAndStaysOnDisk)
{
    auto good = std::make_shared<ColorList>(QStringLiteral("Good"));
    ASSERT_TRUE(good->write());
    const QByteArray broken = R"({"format": "vantatavlo-colors", "version": 1, "name": "Bad",
                                   "colors": [{"key": "x", "color": {"space": "srgb", "c": ["1"]}}]})";
    writeFile(QStringLiteral("Bad.vtcolors"), broken);
    writeFile(QStringLiteral("Junk.vtcolors"), "not json at all");
    ColorList::resetRegistryForTesting(user.path(), general.path());

    EXPECT_EQ(names(ColorList::availableColorLists()), QStringList({"Good"}));
    const auto problems = ColorList::loadProblems();
    ASSERT_EQ(problems.size(), 2u);
    for (const auto &[path, reason] : problems)
        EXPECT_FALSE(reason.isEmpty()) << path.toStdString();
    QFile kept(QDir(user.path()).filePath(QStringLiteral("Bad.vtcolors")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    kept.close();

    // A new list of the unreadable file's name, or one whose name gives the same file name as
    // another list's, gets a file of its own; nothing is overwritten and both read back.
    auto named = std::make_shared<ColorList>(QStringLiteral("Bad"));
    ASSERT_TRUE(named->write());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken) << "the unreadable file stays as it was";
    EXPECT_NE(named->filePath(), kept.fileName());
    auto slashed = std::make_shared<ColorList>(QStringLiteral("a/b"));
    auto underscored = std::make_shared<ColorList>(QStringLiteral("x"));
    ASSERT_TRUE(slashed->write() && underscored->write());
    ASSERT_TRUE(ColorListServices::rename(underscored, QStringLiteral("a_b")));
    EXPECT_NE(slashed->filePath(), underscored->filePath());
    ColorList::resetRegistryForTesting(user.path(), general.path());
    QStringList read = names(ColorList::availableColorLists());
    read.sort();
    EXPECT_EQ(read, QStringList({"Bad", "Good", "a/b", "a_b"}));
}

TEST_F(ColorListTest, NewListsCountUpAndRenamingRefusesTakenNames)
{
    const ColorListPtr first = ColorListServices::newList();
    const ColorListPtr second = ColorListServices::newList();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), QStringLiteral("Unnamed"));
    EXPECT_EQ(second->name(), QStringLiteral("Unnamed 1"));
    first->setColor(VTColor::redColor(), QStringLiteral("Red"));
    for (const QString &refused : {QString(), QStringLiteral("Unnamed 1"), QStringLiteral("Unnamed")})
        EXPECT_FALSE(ColorListServices::rename(first, refused)) << refused.toStdString();
    EXPECT_EQ(first->name(), QStringLiteral("Unnamed"));

    ASSERT_TRUE(ColorListServices::rename(first, QStringLiteral("Reds")));
    EXPECT_FALSE(ColorList::named(QStringLiteral("Unnamed")));
    EXPECT_FALSE(QFile::exists(ColorList::userFilePath(QStringLiteral("Unnamed")))); // no stale file
    ColorList::resetRegistryForTesting(user.path(), general.path());
    ASSERT_TRUE(ColorList::named(QStringLiteral("Reds")));
    EXPECT_EQ(ColorList::named(QStringLiteral("Reds"))->allKeys(), QStringList({"Red"}));
}

TEST_F(ColorListTest, ViewStateRestoresAndWritesEachKey)
{
    auto listA = std::make_shared<ColorList>(QStringLiteral("Alpha"));
    ASSERT_TRUE(listA->write());
    {
        // Nothing stored: RGB, nothing hidden or expanded, the first list; a given empty name
        // wins over the first list.
        ColorPickerViewState fresh;
        EXPECT_EQ(fresh.selectedTab(), ColorFormat::Rgb);
        EXPECT_TRUE(fresh.hiddenColorLists().isEmpty());
        EXPECT_EQ(fresh.selectedPopoverColorList(), QStringLiteral("Alpha"));
        EXPECT_EQ(ColorPickerViewState(QString(), QStringLiteral("Fill")).selectedPopoverColorList(), QString());
    }
    struct TabCase
    {
        QString stored;
        ColorFormat restored;
    };
    for (const TabCase &c : {TabCase{"Cmyk", ColorFormat::Cmyk}, TabCase{"cmyk", ColorFormat::Rgb},
                             TabCase{"Swatches", ColorFormat::Swatches}, TabCase{"Spectrum ", ColorFormat::Rgb}}) {
        VFPreference::preferenceForKey(QStringLiteral("ColorPickerSelectedTab"))->setStringValue(c.stored);
        EXPECT_EQ(ColorPickerViewState().selectedTab(), c.restored) << c.stored.toStdString();
    }

    // Each purpose keeps its own list; the tab and hidden lists are shared.
    ColorPickerViewState fill(std::nullopt, QStringLiteral("Fill"));
    ColorPickerViewState stroke(std::nullopt, QStringLiteral("Stroke"));
    int notices = 0;
    QStringList hiddenWhenTold;
    auto token = fill.observeWillChange([&] {
        ++notices;
        hiddenWhenTold << fill.hiddenColorLists().join(QLatin1Char(','));
    });
    fill.setSelectedPopoverColorList(QStringLiteral("Web"));
    stroke.setSelectedPopoverColorList(QStringLiteral("Grays"));
    fill.setHiddenColorLists({QStringLiteral("Basic")});
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(hiddenWhenTold, QStringList({"", ""})); // told before the change
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("SelectedPopoverColorListFill"))->stringValue(), "Web");
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("SelectedPopoverColorListStroke"))->stringValue(), "Grays");
    EXPECT_EQ(ColorPickerViewState(std::nullopt, QStringLiteral("Stroke")).hiddenColorLists(), QStringList({"Basic"}));
    // A stored name wins over the given one.
    EXPECT_EQ(ColorPickerViewState(QStringLiteral("Alpha"), QStringLiteral("Fill")).selectedPopoverColorList(), "Web");
    // Writing the same tab again still notifies and rewrites.
    fill.setSelectedTab(ColorFormat::Hsb);
    VFPreference::preferenceForKey(QStringLiteral("ColorPickerSelectedTab"))->setStringValue(QStringLiteral("Rgb"));
    fill.setSelectedTab(ColorFormat::Hsb);
    EXPECT_EQ(notices, 4);
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("ColorPickerSelectedTab"))->stringValue(), "Hsb");
}

TEST_F(ColorListTest, ListPreferencesHideRenameAndRemoveOnlyAfterAsking)
{
    auto shipped = std::make_shared<ColorList>(QStringLiteral("Shipped"));
    ASSERT_TRUE(shipped->write(QDir(general.path()).filePath(QStringLiteral("Shipped.vtcolors"))));
    auto mine = std::make_shared<ColorList>(QStringLiteral("Mine"));
    mine->setColor(VTColor::redColor(), QStringLiteral("Red"));
    ASSERT_TRUE(mine->write());
    ColorList::resetRegistryForTesting(user.path(), general.path());
    ColorPickerViewState state;
    ColorListPreferences preferences(state);
    ASSERT_EQ(preferences.list()->count(), 2);

    // Switching lists off and on: the names in the order they went off.
    preferences.list()->item(1)->setCheckState(Qt::Unchecked); // "Shipped"
    preferences.setShown(QStringLiteral("Mine"), false);
    EXPECT_EQ(ColorPickerViewState().hiddenColorLists(), QStringList({"Shipped", "Mine"}));
    preferences.setShown(QStringLiteral("Shipped"), true);
    EXPECT_EQ(state.hiddenColorLists(), QStringList({"Mine"}));

    // A shipped list cannot be renamed or removed.
    preferences.select(QStringLiteral("Shipped"));
    EXPECT_FALSE(preferences.removeButton()->isEnabled());
    preferences.editSelected();
    EXPECT_FALSE(preferences.list()->item(1)->flags() & Qt::ItemIsEditable);

    // Renaming to a taken name is refused and ends editing.
    preferences.select(QStringLiteral("Mine"));
    preferences.editSelected();
    preferences.commitName(QStringLiteral("Shipped"));
    EXPECT_TRUE(ColorList::named(QStringLiteral("Mine")));
    preferences.editSelected();
    preferences.commitName(QStringLiteral("Ours"));
    EXPECT_EQ(preferences.selectedListName(), QStringLiteral("Ours"));
    EXPECT_EQ(ColorList::named(QStringLiteral("Ours"))->allKeys(), QStringList({"Red"}));

    // Removing asks first: declined, the list and its file stay.
    QString asked;
    preferences.removeSelected([&](const QString &name) {
        asked = name;
        return false;
    });
    EXPECT_EQ(asked, QStringLiteral("Ours"));
    EXPECT_TRUE(QFile::exists(ColorList::userFilePath(QStringLiteral("Ours"))));
    preferences.removeSelected([](const QString &) { return true; });
    EXPECT_FALSE(ColorList::named(QStringLiteral("Ours")));
    EXPECT_FALSE(QFile::exists(ColorList::userFilePath(QStringLiteral("Ours"))));
    EXPECT_FALSE(preferences.removeButton()->isEnabled()); // the stale selection

    // Adding twice: "Unnamed", then "Unnamed 1", each selected.
    preferences.addList();
    preferences.addList();
    EXPECT_EQ(preferences.selectedListName(), QStringLiteral("Unnamed 1"));
    EXPECT_TRUE(ColorList::named(QStringLiteral("Unnamed")));
}

} // namespace
