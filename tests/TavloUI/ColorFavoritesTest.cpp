// The favourite colour folders and their stored form.

#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorFavorites.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace {

VFPreference *preference(const char *key)
{
    return VFPreference::preferenceForKey(QString::fromLatin1(key));
}

class ColorFavoritesTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureApplication(); }
    ScopedPreferences preferences;
};

TEST_F(ColorFavoritesTest, AFreshUserSeesTheDefaultsAndNothingIsWrittenUntilAChange)
{
    ColorFavorites favorites;
    EXPECT_EQ(favorites.general().name, QStringLiteral("general"));
    EXPECT_EQ(favorites.general().colors,
              (std::vector<VTColor>{VTColor::redColor(), VTColor::blueColor(), VTColor::yellowColor(),
                                    VTColor::greenColor(), VTColor::cyanColor()}));
    ASSERT_EQ(favorites.folders().size(), 3u);
    EXPECT_EQ(favorites.folders()[2].name, QStringLiteral("folder 3"));
    EXPECT_FALSE(preference(ColorFavorites::GeneralKey)->hasNonDefaultValue());
    EXPECT_FALSE(preference(ColorFavorites::FoldersKey)->hasNonDefaultValue());

    // An equal colour is not added twice; another folder takes it; a stale folder value is refused.
    const ColorFolder first = favorites.folders()[0];
    favorites.addColor(VTColor::grayColor(), first);
    EXPECT_FALSE(preference(ColorFavorites::FoldersKey)->hasNonDefaultValue());
    favorites.addColor(VTColor::redColor(), first);
    EXPECT_EQ(favorites.folders()[0].colors.back(), VTColor::redColor());
    favorites.addColor(VTColor::blackColor(), first); // `first` no longer matches the stored folder
    EXPECT_EQ(favorites.folders()[0].colors.size(), 4u);

    // What was saved reads back in a new store, CMYK and all.
    favorites.addGeneralColor(VTColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5));
    ColorFavorites again;
    EXPECT_EQ(again.folders()[0].colors.back(), VTColor::redColor());
    EXPECT_EQ(again.folders()[0].id, favorites.folders()[0].id);
    EXPECT_EQ(again.general().colors.back(), VTColor::cmyk(0.1, 0.2, 0.3, 0.4, 0.5));
}

TEST_F(ColorFavoritesTest, FoldersAddAndRemoveByTheirWholeValue)
{
    ColorFavorites favorites;
    const ColorFolder mine{QUuid::createUuid(), QStringLiteral("mine"), {}};
    favorites.addFolder(mine);
    favorites.addFolder(mine);
    EXPECT_EQ(favorites.folders().size(), 5u);
    favorites.removeFolder(mine);
    ASSERT_EQ(favorites.folders().size(), 4u);
    EXPECT_EQ(favorites.folders().back(), mine);
    favorites.removeFolder(ColorFolder{QUuid::createUuid(), QStringLiteral("never stored"), {}});
    EXPECT_EQ(favorites.folders().size(), 4u);
    // An empty folder is written with an empty colour array and reads back empty.
    const QJsonObject object = QJsonDocument::fromJson(*ColorFolderCoding::encode(mine)).object();
    EXPECT_TRUE(object.value(QStringLiteral("colors")).toArray().isEmpty());
    EXPECT_EQ(object.value(QStringLiteral("id")).toString(), mine.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(ColorFolderCoding::decodeFolder(*ColorFolderCoding::encode(mine)), mine);
}

TEST_F(ColorFavoritesTest, AnUnreadableStoredValueIsKeptAndTheStoreStartsEmpty)
{
    ColorFavorites().addFolder(ColorFolder{QUuid::createUuid(), QStringLiteral("precious"), {VTColor::redColor()}});
    // Spoil one colour: the whole list becomes unreadable.
    QJsonArray folders = QJsonDocument::fromJson(preference(ColorFavorites::FoldersKey)->objectValue().toByteArray()).array();
    QJsonObject last = folders.last().toObject();
    last[QStringLiteral("colors")] = QJsonArray{QJsonObject{{QStringLiteral("colorData"), QStringLiteral("%%%")}}};
    folders.replace(folders.size() - 1, last);
    const QByteArray spoiled = QJsonDocument(folders).toJson(QJsonDocument::Compact);
    preference(ColorFavorites::FoldersKey)->setObjectValue(spoiled);

    ColorFavorites favorites;
    EXPECT_TRUE(favorites.folders().empty());
    favorites.addFolder(ColorFolder{QUuid::createUuid(), QStringLiteral("new"), {}});
    EXPECT_EQ(QJsonDocument::fromJson(preference(ColorFavorites::FoldersKey)->objectValue().toByteArray()).array().size(), 1);
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("FavoriteColorFoldersUnreadable"))->objectValue().toByteArray(),
              spoiled);
    // Members in another order, and extra ones, read the same.
    const QByteArray reordered = R"({"colors": [], "extra": 1, "name": "n", "id": "0F8FAD5B-D9CB-469F-A165-70867728950E"})";
    EXPECT_EQ(ColorFolderCoding::decodeFolder(reordered)->name, QStringLiteral("n"));
}

} // namespace
