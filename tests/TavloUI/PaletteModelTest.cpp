// The window's palette model: its defaults, the stored layout shared by every window, the layout
// operations and the floating window records.

#include "support/ViewTestSupport.h"

#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QJsonDocument>

#include <Vanta/NotificationToken.h>

#include <gtest/gtest.h>

namespace {

using T = PaletteType;

// Counts the callbacks so that a test can demand an exact number of them. Assigning a fresh value,
// as in "delegate = {}", sets both counts back to zero while the address the model holds stays the
// same. In the tests the delegate is a local declared after the model and so dies first, which is
// why they end with setDelegate(nullptr).
struct CountingDelegate : PaletteModelChange
{
    int containersChanged = 0;
    int toolPaletteChanged = 0;
    void paletteContainersChanged(PaletteModel &) override { ++containersChanged; }
    void onCanvasToolPaletteChanged(PaletteModel &) override { ++toolPaletteChanged; }
};

// Stands in for the real window presenter: it keeps the requests in the order they arrive and
// opens nothing, so the tests can pass a null view model.
struct RecordingPresenter : PaletteWindowPresenter
{
    QList<PaletteWindowData> opened;
    QList<QUuid> closed;
    void openWindow(const PaletteWindowData &record, PaletteModel &, TavloViewModelInterface *,
                    std::optional<QPointF>) override
    {
        opened.append(record);
    }
    // A close request names the id of the record's container group, whereas records are looked up
    // by their autosaveID.
    void closeWindowShowing(const QUuid &groupId) override { closed.append(groupId); }
};

struct PaletteModelTest : ::testing::Test
{
    // Declared first, so it is constructed before the preferences below are looked up and
    // destroyed after every other member.
    ScopedPreferences preferences;
    // Keys of this test's own, so registered defaults of other tests do not reach it.
    VFPreference *palettes = VFPreference::preferenceForKey(QStringLiteral("Palettes.") + testName());
    // The layout and the window records live under separate keys. LayoutOperations, for example,
    // works on "Palettes.LayoutOperations" and "Palettes-Windows.LayoutOperations".
    VFPreference *windows = VFPreference::preferenceForKey(QStringLiteral("Palettes-Windows.") + testName());
    RecordingPresenter presenter;

    // Runs from the member initialisers above. That works because GoogleTest sets the current test
    // info before it constructs the fixture.
    static QString testName()
    {
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The window list, the created flag and the presenter are shared by the whole process, so they
    // would carry over from one test to the next. With the flag left at true, makeWindows would
    // open nothing.
    void SetUp() override
    {
        PaletteWindowDataManager::shared().setWindows({});
        PaletteModel::PaletteWindowsCreated = false;
        PaletteModel::setWindowPresenter(&presenter);
    }
    // The presenter is a member of this fixture, so the static pointer has to be cleared before
    // the fixture is destroyed.
    void TearDown() override
    {
        PaletteModel::setWindowPresenter(nullptr);
        PaletteWindowDataManager::shared().setWindows({});
    }
    // Models made here within one test share both preferences, which is how the tests play two
    // windows of one application.
    std::unique_ptr<PaletteModel> makeModel() { return std::make_unique<PaletteModel>(palettes, windows); }
    // An unset value gives an empty map, so storeEntry also works when nothing has been stored
    // yet.
    QVariantMap stored() const { return palettes->objectValue().toMap(); }
    // Replaces one entry and writes the whole dictionary back, so the other entries survive.
    // Callers check the model straight afterwards without running an event loop, so they rely on
    // the change reaching living models during setObjectValue.
    void storeEntry(const char *key, const QByteArray &data)
    {
        QVariantMap map = stored();
        map.insert(QString::fromLatin1(key), data);
        palettes->setObjectValue(map);
    }
};

TEST_F(PaletteModelTest, ANewModelWithoutStoredLayoutShowsTheDefaults)
{
    auto model = makeModel();
    ASSERT_TRUE(model->rightSidebar() && model->leftSidebar() && model->rulerBar());
    EXPECT_EQ(model->rightSidebar()->containers().size(), 2);
    EXPECT_TRUE(model->rightSidebar()->containers()[0]->compact());
    EXPECT_EQ(model->leftSidebar()->containers()[0]->autosaveName(),
              QStringLiteral("com.vantaworks.vantatavlo.leftsidebar.default"));
    EXPECT_TRUE(model->leftSidebar()->containers()[1]->isToolPalette());
    EXPECT_TRUE(model->autoCollapsePalettes());
    EXPECT_EQ(model->toolSetting(), PaletteToolSetting::sidebar);
    EXPECT_EQ(model->enabledSmartPaletteTypes().size(), 10);
    // With nothing stored the defaults come from construction alone. The place has no delegate yet
    // either; it gets one when it is assigned or taken over from storage.
    EXPECT_FALSE(model->hasReadPaletteStorage());
    EXPECT_FALSE(model->rightSidebar()->delegate());

    // The ruler bar shows align and line; its other six palettes are there, hidden.
    const PaletteGroupPtr ruler = model->rulerBar()->containers().first()->paletteGroups().first();
    QStringList shown;
    for (const PalettePtr &p : ruler->visiblePalettes())
        shown << PaletteTypes::rawValue(p->type());
    EXPECT_EQ(shown, QStringList({"align", "line"}));
    EXPECT_EQ(ruler->palettes().size(), 8);
    // Index 0 of the full list may be a hidden palette, so the ruler display mode is checked here
    // independently of visibility.
    EXPECT_EQ(ruler->palettes().first()->userDisplayMode(), DisplayMode::ruler);

    // Every read of a default builds new objects.
    EXPECT_NE(PaletteModel::rightSidebarDefault()->id(), PaletteModel::rightSidebarDefault()->id());
    // The old default differs from the current one in its first column, which is not compact.
    // Later tests store the old one so that a layout taken from storage can be told from the
    // built-in default.
    EXPECT_FALSE(PaletteModel::rightSidebarOldDefault()->containers().first()->compact());

    // Assigning a place makes the model its delegate.
    model->setRulerBar(PaletteModel::minibarDefault());
    EXPECT_TRUE(model->rulerBar()->delegate());
}

TEST_F(PaletteModelTest, AWorkspaceCanReplaceTheSidebarDefaults)
{
    const PaletteContainerGroupPtr workspace = PaletteModel::rightSidebarOldDefault();
    PaletteModel::setDefaultWorkspace(QVariantMap{{QStringLiteral("RightSidebar"), workspace->toJson()},
                                                  {QStringLiteral("LeftSidebar"), QByteArray("not a group")}});
    // Both defaults have to be fetched while the workspace is set. The right one comes from the
    // workspace's JSON, and the left one falls back to the built-in layout because its bytes
    // cannot be read as a group.
    const PaletteContainerGroupPtr right = PaletteModel::rightSidebarDefault();
    const PaletteContainerGroupPtr left = PaletteModel::leftSidebarDefault();
    // Clears the process-wide workspace before the comparisons, so that the last one measures the
    // fallback against the true built-in default and not against another fallback. It also keeps
    // the workspace from reaching other tests.
    PaletteModel::setDefaultWorkspace(std::nullopt);
    EXPECT_TRUE(PaletteContainerGroup::similar(*right, *workspace));
    // The copy has the workspace's shape but an identity of its own; similar() does not look at
    // the group's id.
    EXPECT_NE(right->id(), workspace->id());
    EXPECT_TRUE(PaletteContainerGroup::similar(*left, *PaletteModel::leftSidebarDefault()));
}

TEST_F(PaletteModelTest, SavingStoresTheWholeLayoutAndReReadingItChangesNothing)
{
    auto model = makeModel();
    CountingDelegate delegate;
    model->setDelegate(&delegate);
    model->writeAppropriateStorage();
    // QVariantMap keeps its keys sorted, so this list is alphabetical and says nothing about the
    // order of writing.
    EXPECT_EQ(stored().keys(), QStringList({"AutoCollapsePalettes", "CanvasToolPalette", "EnabledSmartPalettes",
                                            "LeftSidebar", "RightSidebar", "Rulerbar", "ToolSetting"}));
    // A setting is stored as an object whose single key is the name of the case, with an empty
    // object as its value.
    EXPECT_EQ(stored().value("ToolSetting").toByteArray(), "{\"sidebar\":{}}");
    EXPECT_EQ(stored().value("AutoCollapsePalettes").toByteArray(), "true");
    // The model's own write is no news to its delegate: the stored layout equals the one it
    // already has.
    EXPECT_EQ(delegate.containersChanged, 0);

    // A second window's first read takes the stored columns over but keeps its own identities.
    auto second = makeModel();
    EXPECT_TRUE(second->hasReadPaletteStorage());
    // Only the place gets a new id here. The column below it keeps the stored id, so both windows
    // know that column by the same identity.
    EXPECT_NE(second->rightSidebar()->id(), model->rightSidebar()->id());
    EXPECT_EQ(second->rightSidebar()->containers().first()->id(), model->rightSidebar()->containers().first()->id());
    // A place taken over from storage has its delegate connected, unlike the untouched default of
    // a model that read nothing.
    EXPECT_TRUE(second->rightSidebar()->delegate());
    model->setDelegate(nullptr);
}

TEST_F(PaletteModelTest, WindowsFollowAStructuralChangeOfAnotherWindow)
{
    auto first = makeModel();
    // Written before the second model exists, so that its constructor reads this layout and both
    // start with the same column ids.
    first->writeAppropriateStorage();
    auto second = makeModel();
    CountingDelegate firstDelegate, secondDelegate;
    first->setDelegate(&firstDelegate);
    second->setDelegate(&secondDelegate);

    // The first window moves its alignment palette into a column of its own.
    const PaletteContainerPtr column = first->rightSidebar()->containers()[1];
    const PaletteGroupPtr align = column->paletteGroups().first();
    // The place goes from two columns to three, and the new one lands at index 2. This single call
    // also saves the layout, and the save is what carries the change to the second model.
    first->addContainer(first->rightSidebar(), PaletteGroup::make({align->palettes().first()}));
    EXPECT_EQ(firstDelegate.containersChanged, 1);
    EXPECT_EQ(secondDelegate.containersChanged, 1);
    EXPECT_EQ(second->rightSidebar()->containers().size(), 3);
    EXPECT_EQ(second->rightSidebar()->containers()[2]->type(), PaletteContainerGroupType::rightSidebar);

    // A new display mode keeps the layout similar: the second window keeps its columns.
    const PaletteContainerPtr firstColumn = first->rightSidebar()->containers()[0];
    // Kept as a pointer, so the comparison after the change proves that the column object itself
    // survived and not just an equal one.
    const PaletteContainerPtr secondColumnBefore = second->rightSidebar()->containers()[0];
    firstColumn->setPaletteDisplayMode(*firstColumn->paletteGroups()[3]->palettes().first(), DisplayMode::medium);
    EXPECT_EQ(second->rightSidebar()->containers()[0], secondColumnBefore);

    // A hidden palette changes the shape: the second window follows, without rebuilding its sidebars.
    const PaletteGroupPtr font = firstColumn->paletteGroups()[3];
    // A palette is addressed by its tab group's id and its column's id together. The second
    // model's palette becomes hidden as well, yet its delegate still counts the one call from the
    // added column.
    first->hide({font->palettes().first()}, font->id(), firstColumn->id());
    EXPECT_EQ(secondDelegate.containersChanged, 1);
    EXPECT_TRUE(second->rightSidebar()->containers()[0]->paletteGroups()[3]->palettes().first()->hidden());

    // A changed ruler bar alone tells nobody.
    const PaletteContainerPtr ruler = first->rulerBar()->containers().first();
    // Changes the ruler group directly and not through a model operation, so the explicit write
    // below is what stores it. The second model then has two ruler columns, its original one and
    // this one.
    first->rulerBar()->addContainer(PaletteGroup::make({Palette::make(T::fill)}));
    first->writePaletteStorage();
    EXPECT_EQ(second->rulerBar()->containers().size(), 2);
    EXPECT_EQ(secondDelegate.containersChanged, 1);
    first->setDelegate(nullptr);
    second->setDelegate(nullptr);
}

TEST_F(PaletteModelTest, RegisteredDefaultsAreTakenOverWhenNothingIsStored)
{
    // Puts the default layout under the application's own keys as registered defaults. To the
    // model these count like stored values, so hasReadPaletteStorage is true although nobody has
    // saved anything.
    PaletteModel::registerDefaults();
    PaletteModel model; // the user's own keys, which hold nothing in this test's file
    EXPECT_TRUE(model.hasReadPaletteStorage());
    EXPECT_TRUE(PaletteContainerGroup::similar(*model.rightSidebar(), *PaletteModel::rightSidebarDefault()));
    EXPECT_EQ(model.enabledSmartPaletteTypes().size(), 10);
    EXPECT_TRUE(VFPreference::preferenceForKey(QStringLiteral("AutoClosePopoverPalettes"))->boolValue());
    // The registered window list is an empty JSON array, which is a valid list of no windows.
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("Palettes-Windows"))->objectValue().toByteArray(), "[]");
}

TEST_F(PaletteModelTest, MalformedStoredLayoutsLeaveTheWholeDefaultLayout)
{
    // A sound layout from which the faulty cases below are derived; it is used unchanged at the
    // end of the test.
    const QByteArray good = PaletteModel::leftSidebarDefault()->toJson();
    const QJsonObject goodObject = QJsonDocument::fromJson(good).object();
    // Works on a copy of the sound object, so each case built with it starts from a valid layout
    // and carries just its own change.
    auto changed = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject object = goodObject;
        change(object);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    // QJsonObject and QJsonArray are values: this returns a detached copy of the column. A change
    // to it has no effect until setFirstColumn puts it back through the array into the object.
    auto firstColumn = [](QJsonObject &o) { return o["containers"].toArray()[0].toObject(); };
    auto setFirstColumn = [](QJsonObject &o, const QJsonObject &column) {
        QJsonArray columns = o["containers"].toArray();
        columns[0] = column;
        o["containers"] = columns;
    };
    // Repeats one valid column 5000 times, so the list is well-formed JSON with entries of the
    // right type and stands out by its length.
    QJsonArray many;
    for (int i = 0; i < 5000; ++i)
        many.append(firstColumn(const_cast<QJsonObject &>(goodObject)));
    const struct Case
    {
        const char *name;
        QByteArray left;
    } cases[] = {
        {"not JSON", "{\"id\":"},
        {"null", "null"},
        {"an array", "[1,2]"},
        {"id of the wrong type", changed([](QJsonObject &o) { o["id"] = 7; })},
        {"unknown place", changed([](QJsonObject &o) { o["type"] = "dock"; })},
        {"no columns", changed([](QJsonObject &o) { o.remove("containers"); })},
        {"compact as text", changed([&](QJsonObject &o) {
             QJsonObject column = firstColumn(o);
             column["compact"] = "no";
             setFirstColumn(o, column);
         })},
        {"two columns with one id", changed([&](QJsonObject &o) {
             QJsonArray columns = o["containers"].toArray();
             // Overwrites the second column with the first, so the same id appears twice within
             // one place.
             columns[1] = columns[0];
             o["containers"] = columns;
         })},
        {"a huge column list", changed([&](QJsonObject &o) { o["containers"] = many; })},
        {"a priority that is no integer", changed([&](QJsonObject &o) {
             QJsonObject column = firstColumn(o);
             QJsonArray groups = column["groups"].toArray();
             QJsonObject group = groups[0].toObject();
             // A JSON number, but not a whole one; the type alone is therefore not enough for the
             // value to be accepted.
             group["layoutPriority"] = 1.5;
             groups[0] = group;
             column["groups"] = groups;
             setFirstColumn(o, column);
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sound entries differ from the defaults on purpose: the old right sidebar is not
        // compact, and false is the opposite of the default for collapsing. Any partial takeover
        // would show in the expectations below.
        QVariantMap dictionary = {{"RightSidebar", PaletteModel::rightSidebarOldDefault()->toJson()},
                                  {"LeftSidebar", c.left},
                                  {"Rulerbar", PaletteModel::minibarDefault()->toJson()},
                                  {"AutoCollapsePalettes", QByteArray("false")}};
        // Has to be stored before the model is made, since the constructor does the first read.
        palettes->setObjectValue(dictionary);
        auto model = makeModel();
        // Nothing is taken over, not even the right sidebar or the settings before the bad place.
        EXPECT_TRUE(PaletteContainerGroup::similar(*model->rightSidebar(), *PaletteModel::rightSidebarDefault()));
        EXPECT_TRUE(PaletteContainerGroup::similar(*model->leftSidebar(), *PaletteModel::leftSidebarDefault()));
        EXPECT_TRUE(model->autoCollapsePalettes());
        // True although every value was refused: the flag tells that all three places were found
        // and a read was attempted, not that it succeeded.
        EXPECT_TRUE(model->hasReadPaletteStorage());
    }

    // Without one of the three places nothing at all is read.
    palettes->setObjectValue(QVariantMap{{"RightSidebar", PaletteModel::rightSidebarOldDefault()->toJson()},
                                         {"LeftSidebar", good}});
    auto model = makeModel();
    // Here the ruler bar entry is absent, so the read does not even begin, and the flag stays
    // false in contrast to the malformed cases.
    EXPECT_FALSE(model->hasReadPaletteStorage());
    // Compact means the built-in right sidebar; the stored old one would give false here.
    EXPECT_TRUE(model->rightSidebar()->containers().first()->compact());
}

TEST_F(PaletteModelTest, StoredSettings)
{
    auto model = makeModel();
    // Stores all three places first. Without them the single entries written below would sit in a
    // dictionary that the model does not read at all.
    model->writePaletteStorage();
    CountingDelegate delegate;
    model->setDelegate(&delegate);

    storeEntry("AutoCollapsePalettes", "false");
    EXPECT_FALSE(model->autoCollapsePalettes());
    EXPECT_EQ(delegate.containersChanged, 1);

    // Resets the counts in place; the model still points at the same delegate.
    delegate = {};
    storeEntry("ToolSetting", "{\"canvas\":{}}");
    EXPECT_EQ(model->toolSetting(), PaletteToolSetting::canvas);
    EXPECT_TRUE(model->toolPaletteOnCavas());
    EXPECT_GE(delegate.containersChanged, 2); // the reconciliation and the read

    // Two cases at once, no case, an unknown case, and a known case whose value is not an object.
    // The setting stays at canvas from the step before, which shows that a bad value keeps the
    // current setting and does not fall back to the sidebar default.
    for (const char *ignored : {"{\"canvas\":{},\"sidebar\":{}}", "{}", "{\"dock\":{}}", "{\"sidebar\":1}"}) {
        SCOPED_TRACE(ignored);
        storeEntry("ToolSetting", ignored);
        EXPECT_EQ(model->toolSetting(), PaletteToolSetting::canvas);
    }

    // Narrows the set to one kind first, so the ten kinds afterwards can only come from the
    // default set. One unknown name spoils the stored list: neither its valid "fill" nor the
    // previous set is kept.
    model->setEnabledSmartPaletteTypes({T::fill});
    storeEntry("EnabledSmartPalettes", "[\"fill\",\"noSuchKind\"]");
    EXPECT_EQ(model->enabledSmartPaletteTypes().size(), 10);

    // A stored canvas tool palette that differs replaces the model's and is reported.
    delegate = {};
    ToolPaletteViewModel tools;
    tools.setOrientation(ToolPaletteViewModel::Orientation::horizontal);
    tools.onCanvas = true;
    // Stores a horizontal tool palette where the model has a vertical one, so the model replaces
    // its own and reports it once.
    storeEntry("CanvasToolPalette", tools.toJson());
    EXPECT_EQ(model->canvasToolPalette()->orientation(), ToolPaletteViewModel::Orientation::horizontal);
    EXPECT_EQ(delegate.toolPaletteChanged, 1);
    QVariantMap withoutTools = stored();
    withoutTools.remove("CanvasToolPalette");
    // Without the entry the model goes back to the default vertical tool palette, and this time
    // the count stays at 1: the return to the default is not reported.
    palettes->setObjectValue(withoutTools);
    EXPECT_EQ(model->canvasToolPalette()->orientation(), ToolPaletteViewModel::Orientation::vertical);
    EXPECT_EQ(delegate.toolPaletteChanged, 1);
    // A stored record that is garbled, or names a corner or display the palettes do not know,
    // gives the default record.
    for (const QByteArray &bad : {QByteArray("{\"orientation\":"), QByteArray("[1, 2]"),
                                  QByteArray(R"({"orientation":{"vertical":{}},"display":"giant","inverted":false,)"
                                             R"("onCanvas":true,"location":{"northWest":{}}})"),
                                  QByteArray(R"({"orientation":{"vertical":{}},"display":"full","inverted":false,)"
                                             R"("onCanvas":true,"location":{"middle":{}}})")}) {
        // Puts a good record back before each bad one, so the model has something to lose.
        // Otherwise the second bad record would meet a tool palette that is already the default,
        // and the check would pass without proving anything.
        storeEntry("CanvasToolPalette", tools.toJson());
        ASSERT_TRUE(model->canvasToolPalette()->onCanvas);
        storeEntry("CanvasToolPalette", bad);
        // Compares the whole record by value, so a field kept from the good record or from the
        // readable part of the bad one would fail here.
        EXPECT_EQ(*model->canvasToolPalette(), ToolPaletteViewModel()) << bad.toStdString();
    }
    model->setDelegate(nullptr);
}

TEST_F(PaletteModelTest, TheToolSettingBringsTheCanvasToolPaletteInLine)
{
    auto model = makeModel();
    CountingDelegate delegate;
    model->setDelegate(&delegate);
    // The canvas step appears twice on purpose: assigning the setting the model already has still
    // counts as a change and tells the delegate again.
    const struct
    {
        PaletteToolSetting setting;
        bool onCanvas;
    } steps[] = {{PaletteToolSetting::canvas, true},
                 {PaletteToolSetting::canvas, true},
                 {PaletteToolSetting::floating, false},
                 {PaletteToolSetting::sidebar, false}};
    int expectedCalls = 0;
    for (const auto &step : steps) {
        model->setToolSetting(step.setting);
        EXPECT_EQ(model->toolPaletteOnCavas(), step.onCanvas);
        // The expected number rises with each pass, so every assignment has to cause exactly one
        // call, neither none nor two.
        EXPECT_EQ(delegate.containersChanged, ++expectedCalls);
        EXPECT_EQ(stored().value("ToolSetting").toByteArray(),
                  step.setting == PaletteToolSetting::canvas ? QByteArray("{\"canvas\":{}}")
                  : step.setting == PaletteToolSetting::floating ? QByteArray("{\"floating\":{}}")
                                                                  : QByteArray("{\"sidebar\":{}}"));
    }
    model->setDelegate(nullptr);
}

TEST_F(PaletteModelTest, LayoutOperations)
{
    auto model = makeModel();
    CountingDelegate delegate;
    model->setDelegate(&delegate);
    const PaletteContainerGroupPtr right = model->rightSidebar();

    // Removing the last palette of a column removes the column.
    const PaletteContainerPtr second = right->containers()[1];
    // Inserts a column directly to the right of the given one, here from index 1 to index 2.
    model->addContainerRight(*second, PaletteGroup::make({Palette::make(T::shadow)}));
    ASSERT_EQ(right->containers().size(), 3);
    const PaletteContainerPtr third = right->containers()[2];
    const PaletteGroupPtr shadow = third->paletteGroups().first();
    model->remove(shadow->palettes(), shadow->id(), third->id());
    EXPECT_EQ(right->containers().size(), 2);
    // One call for the added column and one for the removal; the column's disappearance is not
    // announced separately.
    EXPECT_EQ(delegate.containersChanged, 2);

    // Closing keeps an emptied column and files the palettes in a new closed window record.
    model->addContainerLeft(*right->containers()[0], PaletteGroup::make({Palette::make(T::shadow)}));
    const PaletteContainerPtr first = right->containers()[0];
    const PaletteGroupPtr closing = first->paletteGroups().first();
    const PaletteList closed = closing->palettes();
    model->close(closed, closing->id(), first->id());
    // Unlike remove, close leaves the emptied column in its place, so it still occupies index 0 in
    // the steps that follow.
    EXPECT_EQ(right->containers()[0], first);
    EXPECT_TRUE(first->paletteGroups().isEmpty());
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().last().state, PaletteWindowState::closed);
    // The floating groups are listed among the model's container groups, and the newest record's
    // group is the last. The pointers are compared, so it is the same object and not a copy.
    EXPECT_EQ(model->containerGroups().last(), PaletteWindowDataManager::shared().windows().last().group);
    // Neither id exists, yet the palettes are still filed in a closed record. The ids only say
    // where to take palettes from, and finding nothing there does not stop the close.
    model->close({Palette::make(T::grid)}, QUuid::createUuid(), QUuid::createUuid());
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(windows->objectValue().toByteArray()).array().size(), 2);

    // Show never tells the delegate; hide does.
    const PaletteContainerPtr column = right->containers()[1];
    const PaletteGroupPtr group = column->paletteGroups().first();
    const int before = delegate.containersChanged;
    model->hide({group->palettes().first()}, group->id(), column->id());
    EXPECT_EQ(delegate.containersChanged, before + 1);
    model->show({group->palettes().first()}, group->id(), column->id());
    EXPECT_EQ(delegate.containersChanged, before + 1);
    EXPECT_FALSE(group->palettes().first()->hidden());

    // Adding into a place only reaches its first column's first tab group.
    const PaletteContainerGroupPtr leftPlace = model->leftSidebar();
    const PaletteGroupPtr firstTabs = leftPlace->containers()[0]->paletteGroups().first();
    // Naming the second column has no effect: the first tab group stays at its three palettes. The
    // same call with the first column's id raises it to four.
    model->addToContainerGroup({Palette::make(T::label)}, leftPlace->id(), leftPlace->containers()[1]->id());
    EXPECT_EQ(firstTabs->palettes().size(), 3);
    model->addToContainerGroup({Palette::make(T::label)}, leftPlace->id(), leftPlace->containers()[0]->id());
    EXPECT_EQ(firstTabs->palettes().size(), 4);

    // Clears the stored value so that hasNonDefaultValue below tells whether the next call wrote
    // anything. An add with an unknown tab group id returns an empty list and saves nothing.
    palettes->restoreDefaultValue();
    EXPECT_TRUE(model->add({Palette::make(T::label)}, QUuid::createUuid(), column->id(), 0).isEmpty());
    EXPECT_FALSE(palettes->hasNonDefaultValue());

    model->canvasToolPalette()->setDisplay(DisplayMode::ruler);
    int expansions = 0;
    model->expansionAction = [&] { ++expansions; };
    // Steps the display mode from ruler to full; the second call goes from full to medium. The
    // callback runs both times.
    model->toolExpansionAction();
    EXPECT_EQ(model->canvasToolPalette()->display(), DisplayMode::full);
    model->toolExpansionAction();
    EXPECT_EQ(model->canvasToolPalette()->display(), DisplayMode::medium);
    EXPECT_EQ(expansions, 2);

    EXPECT_EQ(PaletteModel::insets(0, PaletteContainerGroupType::window).left(), 8);
    EXPECT_EQ(PaletteModel::insets(3, PaletteContainerGroupType::rightSidebar).left(), 0);

    // A column's own change saves only the value of its place.
    palettes->restoreDefaultValue();
    windows->restoreDefaultValue();
    const PaletteContainerPtr left = model->leftSidebar()->containers().first();
    // No model method is called here: the column's change reaches the model through its place and
    // is saved from there. The window records stay untouched because the column stands in a
    // sidebar.
    left->setPaletteDisplayMode(*left->paletteGroups().first()->palettes().first(), DisplayMode::medium);
    EXPECT_TRUE(palettes->hasNonDefaultValue());
    EXPECT_FALSE(windows->hasNonDefaultValue());
    model->setDelegate(nullptr);
}

TEST_F(PaletteModelTest, FloatingWindowsAreClosedWhenNothingVisibleRemains)
{
    auto model = makeModel();
    // Creates an open record for the group and stores the list at once, with no separate write
    // call.
    const PaletteWindowData record = model->windowData(PaletteGroup::make({Palette::make(T::fill)}));
    EXPECT_EQ(record.state, PaletteWindowState::open);
    EXPECT_EQ(QJsonDocument::fromJson(windows->objectValue().toByteArray()).array().size(), 1);
    const PaletteContainerPtr column = record.group->containers().first();
    const PaletteGroupPtr group = column->paletteGroups().first();
    // Hides the only palette of the window. With nothing visible left, the record is dropped from
    // the list and the presenter is asked to close the window by its group's id.
    model->hide(group->palettes(), group->id(), column->id());
    EXPECT_TRUE(PaletteWindowDataManager::shared().windows().isEmpty());
    EXPECT_EQ(presenter.closed, QList<QUuid>{record.group->id()});

    // The same in a sidebar closes nothing.
    const PaletteContainerPtr sidebarColumn = model->rightSidebar()->containers()[1];
    const PaletteGroupPtr align = sidebarColumn->paletteGroups().first();
    // Goes through the same hide call, but the column belongs to a sidebar, so the count stays at
    // the one close from above.
    model->hide(align->palettes(), align->id(), sidebarColumn->id());
    EXPECT_EQ(presenter.closed.size(), 1);
}

TEST_F(PaletteModelTest, WindowRecordsAreReusedAndOpenedOncePerRun)
{
    auto model = makeModel();
    const PaletteWindowData fill = model->windowData(PaletteGroup::make({Palette::make(T::fill)}));
    // Edits the shared record in place, giving it a state and a frame that a newly made record
    // would not have by chance.
    PaletteWindowDataManager::shared().update(fill.autosaveID, [](PaletteWindowData &r) {
        r.state = PaletteWindowState::closed;
        r.frame = QRectF(10, 20, 300, 400);
    });
    // The group is a new object with the same kind of palette, and the existing record is found
    // for it. The frame set above therefore survives, and the list still has one entry.
    const PaletteWindowData again = model->windowData(PaletteGroup::make({Palette::make(T::fill)}));
    EXPECT_EQ(again.autosaveID, fill.autosaveID);
    EXPECT_EQ(again.frame, QRectF(10, 20, 300, 400));
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);

    const PaletteWindowData line = model->windowData(PaletteGroup::make({Palette::make(T::line)}));
    const PaletteWindowData font = model->windowData(PaletteGroup::make({Palette::make(T::font)}));
    PaletteWindowDataManager::shared().update(font.autosaveID,
                                              [](PaletteWindowData &r) { r.state = PaletteWindowState::hidden; });
    // The records are now fill closed, line open and font hidden, so only line is handed to the
    // presenter.
    model->makeWindows(nullptr);
    ASSERT_EQ(presenter.opened.size(), 1);
    EXPECT_EQ(presenter.opened[0].autosaveID, line.autosaveID);
    auto second = makeModel();
    // The created flag is static, so the second model finds the windows already made and opens
    // nothing more.
    second->makeWindows(nullptr);
    EXPECT_EQ(presenter.opened.size(), 1);

    presenter.opened.clear();
    // Not bound by the flag. Two of the three records reach the presenter, and the hidden font
    // record arrives with its state set to open.
    model->makeAndOpenAllWindows(nullptr);
    ASSERT_EQ(presenter.opened.size(), 2);
    EXPECT_EQ(presenter.opened[1].autosaveID, font.autosaveID);
    EXPECT_EQ(presenter.opened[1].state, PaletteWindowState::open);

    presenter.opened.clear();
    model->makeAndOpenToolWindow(nullptr);
    // The second call asks the presenter again but reuses the record of the first. The list ends
    // at four: fill, line, font and a single tool window.
    model->makeAndOpenToolWindow(nullptr);
    ASSERT_EQ(presenter.opened.size(), 2);
    EXPECT_EQ(presenter.opened[0].autosaveID, presenter.opened[1].autosaveID);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), 4);
}

TEST_F(PaletteModelTest, StoredWindowRecordsAreReadOneByOne)
{
    auto model = makeModel();
    model->windowData(PaletteGroup::make({Palette::make(T::fill)}));
    model->windowData(PaletteGroup::make({Palette::make(T::line)}));
    // A record whose group has no columns: it may stand in the list, but the write leaves it out,
    // so three records give two stored ones.
    PaletteWindowDataManager::shared().append(
        PaletteWindowData(PaletteContainerGroup::make({}, PaletteContainerGroupType::window)));
    model->writeWindowPaletteStorage();
    QJsonArray records = QJsonDocument::fromJson(windows->objectValue().toByteArray()).array();
    ASSERT_EQ(records.size(), 2); // the record without columns is not written
    QJsonObject broken = records[0].toObject();
    broken.remove("frame");
    // The object taken from the array is a copy, so the record without its frame has to be put
    // back.
    records[0] = broken;
    windows->setObjectValue(QJsonDocument(records).toJson(QJsonDocument::Compact));

    // Empties the shared list, so that whatever it holds after the read can only have come from
    // the stored bytes.
    PaletteWindowDataManager::shared().setWindows({});
    PaletteModel::readWindowPaletteStorage(windows);
    // The record without a frame is lost; the other window keeps its layout.
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows()[0].group->containers()[0]->paletteGroups()[0]->selectedType(),
              T::line);

    // Valid JSON, but an object where a list is expected. The read is refused as a whole and the
    // list keeps its one record, where an empty list would have meant no windows.
    windows->setObjectValue(QByteArray("{\"not\":\"a list\"}"));
    PaletteModel::readWindowPaletteStorage(windows);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
}

TEST_F(PaletteModelTest, TheWindowListTellsOnlyOfRealChanges)
{
    auto model = makeModel();
    const PaletteWindowData record = model->windowData(PaletteGroup::make({Palette::make(T::fill)}));
    int notices = 0;
    // Registered after the first record was made, so that creation is not counted.
    const NotificationToken token = PaletteWindowDataManager::shared().observe([&] { ++notices; });
    // The same records again, as copies: equal field by field, so nothing is told.
    PaletteWindowDataManager::shared().setWindows(QList<PaletteWindowData>(PaletteWindowDataManager::shared().windows()));
    EXPECT_EQ(notices, 0);
    PaletteWindowData moved = record;
    EXPECT_TRUE(moved == record);
    // A quarter of a point is enough to make two records differ; nothing is rounded before the
    // comparison.
    moved.frame.translate(0.25, 0);
    EXPECT_FALSE(moved == record) << "frames compare exactly";
    PaletteWindowData hidden = record;
    hidden.state = PaletteWindowState::hidden;
    EXPECT_FALSE(hidden == record);
    PaletteWindowDataManager::shared().setWindows({moved});
    EXPECT_EQ(notices, 1);

    // A second model of the run shares the list the first one read; it reads no copy.
    windows->setObjectValue(QByteArrayLiteral("[]"));
    auto second = makeModel();
    ASSERT_EQ(PaletteWindowDataManager::shared().windows().size(), 1);
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().group, record.group);
}

} // namespace
