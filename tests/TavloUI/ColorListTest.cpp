// Colour lists and the picker's remembered state: list files written and read back, the
// registry of shipped and user lists, unreadable files, and the preferences each picker
// restores and writes.

#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorListPreferences.h>
#include <TavloUI/ColorPicker/ColorListServices.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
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
        ColorInspectorViewModel::forgetFavoritesForTesting();
    }
    void TearDown() override
    {
        ColorList::setOffersPencils(true);
        ColorList::resetRegistryForTesting({});
        ColorInspectorViewModel::forgetFavoritesForTesting();
    }
    QByteArray favoritesFile() const
    {
        QFile file(ColorList::favoritesFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    // Lists are sorted as the person's language sorts words, not by character codes, which
    // would put "Moss" before "apple green".
    struct ScopedLocale
    {
        QLocale original;
        ScopedLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        ~ScopedLocale() { QLocale::setDefault(original); }
    } english;
    auto shipped = std::make_shared<ColorList>(QStringLiteral("zebra"));
    shipped->setColor(VTColor::blackColor(), QStringLiteral("Black"));
    ASSERT_TRUE(shipped->write(QDir(general.path()).filePath(QStringLiteral("zebra.vtcolors"))));
    auto mine = std::make_shared<ColorList>(QStringLiteral("apple green"));
    ASSERT_TRUE(mine->write());
    ColorList::resetRegistryForTesting(user.path(), general.path());
    EXPECT_EQ(names(ColorList::sortedAvailableColorLists()), QStringList({"apple green", "zebra"}));
    EXPECT_FALSE(ColorList::named(QStringLiteral("zebra"))->isEditable());

    // Once the registry exists, a written list joins it and a removed one leaves it.
    auto later = std::make_shared<ColorList>(QStringLiteral("Moss"));
    ASSERT_TRUE(later->write());
    EXPECT_EQ(names(ColorList::sortedAvailableColorLists()), QStringList({"apple green", "Moss", "zebra"}));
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

TEST_F(ColorListTest, TheFavouritesAreMadeOnceInTheirOwnFileAndEachChangeIsSaved)
{
    ColorInspectorViewModel colors(nullptr, nullptr);
    const ColorListPtr favorites = colors.favoritesColorList();
    ASSERT_TRUE(favorites);
    EXPECT_EQ(favorites->name(), QStringLiteral("Favorites"));
    EXPECT_EQ(favorites->count(), 0);
    EXPECT_TRUE(QFile::exists(ColorList::favoritesFilePath()));
    EXPECT_EQ(colors.favoritesColorList(), favorites) << "one list for the process";
    EXPECT_TRUE(names(ColorList::availableColorLists()).isEmpty()) << "not one of the offered lists";

    // A colour without a name of its own is "Color", then "Color 1"; one like a listed colour
    // takes that colour's name.
    const VTColor odd = VTColor::srgb(0.123, 0.456, 0.789);
    ASSERT_TRUE(colors.addToFavorites(odd));
    ASSERT_TRUE(colors.addToFavorites(odd));
    auto shipped = std::make_shared<ColorList>(QStringLiteral("Shipped"));
    shipped->setColor(VTColor::srgb(1, 0.5, 0), QStringLiteral("Tangerine"));
    ASSERT_TRUE(shipped->write());
    ASSERT_TRUE(colors.addToFavorites(VTColor::srgb(1, 0.5, 0)));
    EXPECT_EQ(favorites->allKeys(), QStringList({"Color", "Color 1", "Tangerine"}));
    EXPECT_TRUE(colors.favoritesContain(VTColor::srgb(1, 0.5, 0.001))) << "a colour like it counts";

    // Each change is in the file; removing a colour that is no favourite writes nothing.
    ColorInspectorViewModel::forgetFavoritesForTesting();
    EXPECT_EQ(colors.favoritesColorList()->allKeys(), QStringList({"Color", "Color 1", "Tangerine"}));
    ASSERT_TRUE(colors.removeFromFavorites(VTColor::srgb(1, 0.5, 0)));
    const QByteArray saved = favoritesFile();
    EXPECT_FALSE(saved.contains("Tangerine"));
    QFile::remove(ColorList::favoritesFilePath());
    EXPECT_TRUE(colors.removeFromFavorites(VTColor::srgb(0, 1, 0)));
    EXPECT_FALSE(QFile::exists(ColorList::favoritesFilePath()));
}

TEST_F(ColorListTest, AnUnreadableFavouritesFileIsKeptAndReported)
{
    QDir().mkpath(QFileInfo(ColorList::favoritesFilePath()).absolutePath());
    QFile file(ColorList::favoritesFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ half a list");
    file.close();
    ColorInspectorViewModel colors(nullptr, nullptr);
    EXPECT_FALSE(colors.favoritesColorList());
    EXPECT_FALSE(colors.addToFavorites(VTColor::srgb(1, 0, 0)));
    EXPECT_EQ(favoritesFile(), QByteArray("{ half a list"));
    const auto problems = ColorList::loadProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front().first, ColorList::favoritesFilePath());

    // A folder that cannot be written: the favourites are used all the same, and a failed
    // save says so.
    QTemporaryDir blocked;
    QFile plain(QDir(blocked.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ColorList::resetRegistryForTesting(QDir(blocked.path()).filePath(QStringLiteral("file/Colors")), general.path());
    ColorInspectorViewModel::forgetFavoritesForTesting();
    ASSERT_TRUE(colors.favoritesColorList());
    Error error;
    EXPECT_FALSE(colors.addToFavorites(VTColor::srgb(1, 0, 0), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    auto list = std::make_shared<ColorList>(QStringLiteral("Mine"));
    EXPECT_FALSE(colors.write(list, &error));
}

TEST_F(ColorListTest, ColoursGoInWhereTheyAreToldAndEachPurposeHasItsList)
{
    ColorInspectorViewModel colors(nullptr, nullptr);
    auto list = std::make_shared<ColorList>(QStringLiteral("Mine"));
    const VTColor red = VTColor::srgb(1, 0, 0), green = VTColor::srgb(0, 1, 0), blue = VTColor::srgb(0, 0, 1);
    ASSERT_TRUE(colors.insert(red, QStringLiteral("R"), 5, list));
    ASSERT_TRUE(colors.insert(green, QStringLiteral("G"), 99, list)); // past the end: appended
    ASSERT_TRUE(colors.insert(blue, QStringLiteral("B"), 0, list));
    EXPECT_EQ(list->allKeys(), QStringList({"B", "R", "G"}));
    ASSERT_TRUE(colors.insert(green, QStringLiteral("R"), -1, list)); // negative: set in place
    EXPECT_EQ(list->allKeys(), QStringList({"B", "R", "G"}));
    EXPECT_EQ(list->colorWithKey(QStringLiteral("R")), green);
    // Moving a colour on within its list: it lands in front of the colour at the index.
    ASSERT_TRUE(colors.insert(blue, QStringLiteral("B"), 2, list));
    EXPECT_EQ(list->allKeys(), QStringList({"R", "B", "G"}));
    ASSERT_TRUE(colors.insert(red, QStringLiteral("B"), 3, list));
    EXPECT_EQ(list->allKeys(), QStringList({"R", "G", "B"}));
    ASSERT_TRUE(colors.insert(VTColor::srgb(0.5, 0.5, 0.5), QStringLiteral("G"), list));
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->allKeys().indexOf(QStringLiteral("G")), 2);
    ColorList::resetRegistryForTesting(user.path(), general.path());
    ASSERT_TRUE(ColorList::named(QStringLiteral("Mine")));
    EXPECT_EQ(ColorList::named(QStringLiteral("Mine"))->count(), 4) << "each change saved";

    const struct
    {
        StyleTypeMask purpose;
        const char *list;
        const char *suffix;
    } purposes[] = {{1, "Fill", "Fill"}, {2, "Stroke", "Stroke"}, {4, "Shadow", "Shadow"}, {8, "Font", "Font"},
                    {19, "Canvas", "CanvasBackground"}, {66, "Grid", "Grid"}, {3, nullptr, ""}};
    for (const auto &p : purposes) {
        SCOPED_TRACE(p.purpose);
        const ColorListPtr own = colors.list(p.purpose);
        EXPECT_EQ(own ? own->name() : QString(), QString::fromLatin1(p.list));
        EXPECT_EQ(ColorInspectorViewModel::selectedColorListPreferenceSuffix(p.purpose), QString::fromLatin1(p.suffix));
        if (own) {
            EXPECT_GT(own->count(), 0);
            EXPECT_FALSE(own->isEditable());
            EXPECT_FALSE(ColorList::named(own->name())) << "not among the general lists";
        }
    }
    EXPECT_EQ(colors.fillColorList(), colors.fillColorList()) << "found once, kept";
}
