// The tool palette's settings record: its stored form, its equality and its change notices.

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/ToolPaletteViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace {

using O = ToolPaletteViewModel::Orientation;
using L = ToolPaletteViewModel::Location;

QJsonObject defaultStoredForm()
{
    return QJsonDocument::fromJson(R"({"orientation":{"vertical":{}},"display":"full","inverted":false,
                                      "onCanvas":false,"location":{"northWest":{}}})")
        .object();
}

/// Answers the decode error's message, or an empty string when `json` decodes.
QString decodeError(const QJsonObject &json)
{
    try {
        ToolPaletteViewModel::fromJson(json);
        return {};
    } catch (const PaletteDecodeError &error) {
        return error.message.isEmpty() ? QStringLiteral("error") : error.message;
    }
}

} // namespace

TEST(ToolPaletteViewModelTest, ANewRecordStoresTheDefaultFormAndReadsBackEqual)
{
    ToolPaletteViewModel record;
    const QJsonObject stored = QJsonDocument::fromJson(record.toJson()).object();
    EXPECT_EQ(stored, defaultStoredForm());
    EXPECT_EQ(*ToolPaletteViewModel::fromJson(stored), record);

    ToolPaletteViewModel changed;
    changed.setOrientation(O::horizontal);
    changed.setDisplay(DisplayMode::hud);
    changed.setInverted(true);
    changed.onCanvas = true;
    changed.location = L::southEast;
    changed.setHiddenTools({ToolType::Zoom, ToolType::Hand});
    const auto back = ToolPaletteViewModel::fromJson(QJsonDocument::fromJson(changed.toJson()).object());
    EXPECT_EQ(*back, changed);
    // What did not fit when it was stored says nothing about where it is shown next.
    EXPECT_TRUE(back->hiddenTools().isEmpty());
}

TEST(ToolPaletteViewModelTest, TheCornerAndOrientationDecideWhetherTheStripRunsFromItsFarEnd)
{
    struct Row { L location; bool horizontal; bool vertical; };
    for (const Row &row : {Row{L::northWest, false, false}, Row{L::southWest, false, true},
                           Row{L::southEast, true, true}, Row{L::northEast, true, false}}) {
        EXPECT_EQ(ToolPaletteViewModel::inverted(row.location, O::horizontal), row.horizontal) << int(row.location);
        EXPECT_EQ(ToolPaletteViewModel::inverted(row.location, O::vertical), row.vertical) << int(row.location);
    }
}

TEST(ToolPaletteViewModelTest, StoredRecordsThatBreakTheFormFailToDecode)
{
    const auto with = [](const char *key, const QJsonValue &value) {
        QJsonObject json = defaultStoredForm();
        json.insert(QLatin1String(key), value);
        return json;
    };
    for (const char *key : {"orientation", "display", "inverted", "onCanvas", "location"}) {
        QJsonObject json = defaultStoredForm();
        json.remove(QLatin1String(key));
        EXPECT_FALSE(decodeError(json).isEmpty()) << key;
        EXPECT_FALSE(decodeError(with(key, QJsonValue::Null)).isEmpty()) << key;
    }
    const QString wrongKeys = QStringLiteral("Invalid number of keys found, expected one.");
    EXPECT_EQ(decodeError(with("orientation", QJsonObject{{"horizontal", QJsonObject{}}, {"vertical", QJsonObject{}}})),
              wrongKeys);
    EXPECT_EQ(decodeError(with("orientation", QJsonObject{{"sideways", QJsonObject{}}})), wrongKeys);
    EXPECT_EQ(decodeError(with("location", QJsonObject{})), wrongKeys);
    EXPECT_FALSE(decodeError(with("orientation", QJsonObject{{"vertical", 1}})).isEmpty());
    EXPECT_FALSE(decodeError(with("display", QStringLiteral("tiny"))).isEmpty());
    EXPECT_FALSE(decodeError(with("inverted", QStringLiteral("yes"))).isEmpty());

    // Names it does not know are passed over.
    EXPECT_TRUE(decodeError(with("extra", 3)).isEmpty());
    const auto sideways = with("orientation", QJsonObject{{"vertical", QJsonObject{{"x", 1}}}, {"sideways", 2}});
    ASSERT_TRUE(decodeError(sideways).isEmpty());
    EXPECT_EQ(ToolPaletteViewModel::fromJson(sideways)->orientation(), O::vertical);
}

TEST(ToolPaletteViewModelTest, EqualityLeavesTheHiddenToolsOut)
{
    ToolPaletteViewModel a;
    ToolPaletteViewModel b;
    b.setHiddenTools({ToolType::Magnet});
    EXPECT_EQ(a, b);
    b.location = L::northEast;
    EXPECT_FALSE(a == b);
    b.location = L::northWest;
    b.onCanvas = true;
    EXPECT_FALSE(a == b);
}

TEST(ToolPaletteViewModelTest, ObserversHearEveryPublishedAssignmentAndToolPreferenceChange)
{
    ToolPaletteViewModel record;
    int notices = 0;
    O orientationSeen = O::horizontal;
    const NotificationToken token = record.observeWillChange([&] {
        ++notices;
        orientationSeen = record.orientation();
    });
    // Told before the value is stored, also when it stays the same.
    record.setOrientation(O::horizontal);
    EXPECT_EQ(orientationSeen, O::vertical);
    record.setOrientation(O::horizontal);
    record.setDisplay(DisplayMode::full);
    record.setInverted(false);
    record.setHiddenTools({});
    EXPECT_EQ(notices, 5);
    record.onCanvas = true;
    record.location = L::southWest;
    EXPECT_EQ(notices, 5);

    NotificationCenter::defaultCenter().post(QStringLiteral("ActiveToolPreferencesChanged"), &notices);
    EXPECT_EQ(notices, 6);
    EXPECT_EQ(record.orientation(), O::horizontal);

    // A notice after the record went does nothing.
    auto gone = std::make_unique<ToolPaletteViewModel>();
    int goneNotices = 0;
    NotificationToken goneToken = gone->observeWillChange([&] { ++goneNotices; });
    gone.reset();
    NotificationCenter::defaultCenter().post(QStringLiteral("ActiveToolPreferencesChanged"));
    EXPECT_EQ(goneNotices, 0);
}
