// The tool palette's settings record: its stored form, its equality and its change notices.

#include "support/ViewModelTestSupport.h"

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/ToolPaletteViewModel.h>
#include <TavloUI/ToolPalette/CustomizePaletteToolsButton.h>
#include <TavloUI/ToolPalette/ToolPaletteMetrics.h>
#include <TavloUI/ToolPalette/ZoomToolPalette.h>
#include <TavloUI/PaletteChrome/StampToolPalette.h>

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QMenu>

#include <cmath>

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

// The list every tool palette shows, and the rule that decides which tools a length holds.
TEST(ToolPaletteViewModelTest, TheToolSequenceSkipsWhatNamesNoToolAndTheOverflowKeepsTheLeadingTools)
{
    using T = ToolType;
    const QList<int> visible = {0, 1, 99, 2, 3, -1, 4};
    EXPECT_EQ(ToolTypes::sequence(visible, {}), (QList<T>{T::Selection, T::Shape, T::Connection, T::Line, T::Text}));
    EXPECT_EQ(ToolTypes::sequence(visible, {T::Shape, T::Line}, true), (QList<T>{T::Text, T::Connection, T::Selection}));
    EXPECT_TRUE(ToolTypes::sequence(static_cast<const WindowControllerInterface *>(nullptr), {}).isEmpty());

    const QList<int> twelve = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13};
    const QList<T> all = ToolTypes::sequence(twelve, {});
    const QList<T> fromSeventh = all.mid(6);
    struct Case
    {
        double length;
        QList<T> hidden;
        std::optional<QList<T>> becomes;
    };
    const Case cases[] = {
        {200, {}, fromSeventh},           // six 32-point buttons fit
        {203, fromSeventh, std::nullopt}, // a few points more: unchanged
        {400, fromSeventh, QList<T>{}},   // twelve fit: none hidden
        {400, {}, std::nullopt},          // nothing to change
        {31, {}, all},                    // not one button
        {std::nan(""), {}, all},
        {-50, {}, all},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolTypes::overflow(twelve, c.hidden, c.length), c.becomes) << c.length;
}

namespace {

/// A window with a few tools, all of them switched off.
class ToolsWindowController : public FakeWindowController
{
public:
    using FakeWindowController::FakeWindowController;
    QList<int> allToolTypes() const override { return types; }
    QList<int> visibleToolTypes() const override { return types; }
    QString labelForTool(int type) const override { return type == 99 ? QString() : QStringLiteral("Tool %1").arg(type); }
    bool isToolEnabled(int) const override { return false; }
    QList<int> types;
};

QStringList toolItems(const CustomizePaletteToolsButton &button)
{
    QStringList titles;
    for (QAction *item : button.toolsMenu()->actions())
        if (item->property("toolType").isValid() && item->isVisible())
            titles << item->text();
    return titles;
}

} // namespace

// The "…" menu lists the window's tools as they are when it opens, also for a button made
// before the window had its controller.
TEST(ToolPaletteViewModelTest, TheToolMenuListsTheWindowsToolsEachTimeItOpens)
{
    WindowFixture window;
    window.viewModel->setTavloWindowController(nullptr);
    CustomizePaletteToolsButton button(window.viewModel.get(), O::vertical);
    button.validateMenu();
    EXPECT_TRUE(toolItems(button).isEmpty());

    ToolsWindowController tools(window.trace);
    tools.types = {1, 99, 4};
    window.viewModel->setTavloWindowController(&tools);
    button.validateMenu();
    EXPECT_EQ(toolItems(button), (QStringList{"Tool 1", "Tool 4"}));
    tools.types = {12};
    button.validateMenu();
    EXPECT_EQ(toolItems(button), QStringList{"Tool 12"});
    EXPECT_TRUE(button.toolsMenu()->actions().value(1)->isSeparator()) << "one separator after the tools";
    EXPECT_EQ(button.toolsMenu()->actions().last()->text(), QStringLiteral("Configure Tool Set"));
    window.viewModel->setTavloWindowController(&window.controller);
}

// A popover may outlive the window whose tool it shows: the zoom and stamp options then do
// nothing and draw an empty stamp.
TEST(ToolPaletteViewModelTest, TheZoomAndStampOptionsOutliveTheirWindowQuietly)
{
    WindowFixture window;
    window.viewModel->setCurrentModel(window.canvases[0]);
    ZoomToolPalette zoom(window.viewModel.get());
    StampToolPalette stamp(window.viewModel.get());
    zoom.resize(300, 200);
    stamp.resize(200, 146);
    ASSERT_TRUE(zoom.button(QStringLiteral("zoomIn")));
    window.viewModel.reset();
    QTest::mouseClick(zoom.button(QStringLiteral("zoomIn")), Qt::LeftButton);
    QTest::mouseClick(zoom.button(QStringLiteral("previous")), Qt::LeftButton);
    stamp.refresh();
    EXPECT_TRUE(stamp.previewImage().isNull());
    EXPECT_FALSE(stamp.grab().isNull());
}
