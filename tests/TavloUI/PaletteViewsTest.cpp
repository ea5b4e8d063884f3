// The palette views, driven as a person uses them under the offscreen platform: what each kind
// shows, the forms and widths of a column, its collapse button, drops of palette payloads, the
// highlight, the hosting view's focus rule and the popover button.

#include "support/ViewTestSupport.h"

#include <TavloUI/PaletteChrome/PaletteMinibar.h>
#include <TavloUI/PaletteChrome/PalettePopoverHeader.h>
#include <TavloUI/PaletteChrome/PaletteTabActions.h>
#include <TavloUI/Palettes/PaletteContainerView.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PaletteHighlight.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/Palettes/PaletteHostingView.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteRulerAccessory.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/Palettes/PaletteSidebarContainer.h>
#include <TavloUI/Palettes/StencilPalettes.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

namespace {

using T = PaletteType;

// Stands in for the document window. It records the id of each column it is asked to collapse, and
// hands out stencil views only while offersStencilViews is on, so a test can tell "a controller
// without views" from "no controller at all".
struct FakeWindowController : PaletteWindowControllerInterface
{
    QList<QUuid> collapsed;
    bool offersStencilViews = false;
    void collapseSplitViewItem(const PaletteContainer &container) override { collapsed.append(container.id()); }
    void closeAllPopovers() override {}
    // The label is made without a parent, so whoever asks for it has to take it over. The null
    // answer is the default and drives the branch where a palette has nothing to embed.
    QWidget *stencilBrowserView() override { return offersStencilViews ? new QLabel(QStringLiteral("browser")) : nullptr; }
    QWidget *singleStencilView(const QUrl &url) override
    {
        return offersStencilViews ? new QLabel(url.fileName()) : nullptr;
    }
};

// Shared set-up: two preferences, a model that reads and writes them, and the fake controller.
// Members are built top to bottom and destroyed in reverse, so the preference scope opens before
// the first lookup and ends after the model has gone; keep that order when adding fields.
struct PaletteViewsTest : ::testing::Test
{
    ScopedPreferences preferences;
    // The running test's name is part of both keys, so layouts saved by one test are not read by
    // another. A test can open a second model on the same two preferences to see what was really
    // stored.
    VFPreference *palettes = VFPreference::preferenceForKey(QStringLiteral("Palettes.") + testName());
    VFPreference *windows = VFPreference::preferenceForKey(QStringLiteral("Palettes-Windows.") + testName());
    std::unique_ptr<PaletteModel> model;
    FakeWindowController controller;

    static QString testName()
    {
        // GoogleTest sets the current test before it constructs the fixture, which is why the
        // member initialisers above may call this. Outside a running test the pointer is null.
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void SetUp() override
    {
        // The window data manager is shared by the whole process, so it is emptied before the
        // model is built; otherwise windows recorded by an earlier test could still be there.
        PaletteWindowDataManager::shared().setWindows({});
        model = std::make_unique<PaletteModel>(palettes, windows);
    }
    // Builds the environment handed to the views. It carries plain pointers to the fixture's model
    // and controller, which works because a test's local views are destroyed before the fixture.
    // Passing false leaves the controller null, for the paths that have to cope without a window.
    PaletteEnvironment environment(const PaletteContainerGroupPtr &group = nullptr, bool withController = true)
    {
        PaletteEnvironment env;
        env.paletteModel = model.get();
        env.group = group;
        env.windowController = withController ? &controller : nullptr;
        return env;
    }
    static QString shownText(QWidget *view)
    {
        // Looks only at the widget itself, not at its children. A null view or one that is no
        // label gives an empty string, so an empty result alone doesn't prove that the view is
        // blank.
        if (auto *label = qobject_cast<QLabel *>(view))
            return label->text();
        return {};
    }
};

// Runs the rebuilds and deletions the views posted.
void settle()
{
    // The order matters. The first call runs posted rebuilds, which may put old views up for
    // deletion; processEvents leaves such deferred deletions pending, so the second call carries
    // them out. Without it, findChild could still return a widget that has already been replaced.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends a drag of `drag` over `target` and drops it there.
void dropPayload(QWidget *target, const PaletteDragData &drag)
{
    // The events only point to this object, so it has to outlive both of them. That holds here
    // because sendEvent delivers synchronously.
    QMimeData mime;
    mime.setData(QString::fromLatin1(PaletteDragData::mimeType), drag.toJson());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // ASSERT in a helper returns from the helper only. When the target refuses the drag, the drop
    // is not sent, the test is marked failed, and the caller still goes on to its own checks.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Lets rebuilds posted by the drop run before the caller looks at the result. Deferred
    // deletions stay pending, unlike after settle().
    QApplication::processEvents();
}

TEST_F(PaletteViewsTest, EachKindShowsItsInspectorOrSaysWhy)
{
    const struct
    {
        PalettePtr palette;
        QString text;
    } cases[] = {
        {Palette::make(T::none), "empty palette"},
        {Palette::make(T::stencilURL), "stencil url problem"},
        {Palette::make(T::unlock), "Unlock coming soon!"},
        {Palette::make(T::editingTextPosition), "Text Position coming soon!"},
        {Palette::make(T::geometry), "empty palette"}, // no inspector registered for it here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The caller owns the widget contentView returns, hence the unique_ptr for each case.
        std::unique_ptr<QWidget> view(c.palette->contentView(environment()));
        EXPECT_EQ(shownText(view.get()), c.text);
    }
    // The document stencil kind gives a real widget with nothing in it. The check goes to its
    // children because shownText would return an empty string for any widget that is not a label.
    std::unique_ptr<QWidget> nothing(Palette::make(T::documentStencil)->contentView(environment()));
    EXPECT_TRUE(nothing->children().isEmpty());

    // An inspector registered for its kind takes the placeholder's place, with the palette's mode.
    PaletteContentRegistry::registerMaker(T::margins, [](const Palette &palette, const PaletteEnvironment &) {
        // The text includes the mode so the check proves that the maker received this very
        // palette: one made with medium has to read "margins in medium".
        return new QLabel(QStringLiteral("margins in ") + DisplayModes::rawValue(palette.userDisplayMode()));
    });
    Palette margins(T::margins, DisplayMode::medium, false);
    std::unique_ptr<QWidget> inspector(margins.contentView(environment()));
    EXPECT_EQ(shownText(inspector.get()), "margins in medium");
    // The registry is static and outlives the test, so the label maker is replaced with an empty
    // one here. Otherwise later tests in the same process would get this label for margins.
    PaletteContentRegistry::registerMaker(T::margins, {});
}

TEST_F(PaletteViewsTest, StencilPalettesShowWhatTheWindowGives)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/Flowchart.tstencil"));
    Palette single(url, DisplayMode::full);
    std::unique_ptr<QWidget> withoutViews(single.contentView(environment()));
    // A controller is present but returns null. The palette's view is still built as its usual
    // type, only without an embedded label.
    EXPECT_TRUE(qobject_cast<SingleStencilPalette *>(withoutViews.get()));
    EXPECT_TRUE(withoutViews->findChildren<QLabel *>().isEmpty());
    // Here the controller pointer itself is null, so the constructor has to check it before asking
    // for a browser.
    StencilBrowserPalette noController(environment(nullptr, false));
    EXPECT_TRUE(noController.findChildren<QLabel *>().isEmpty());

    // The flag is read when a view is built. The same palette is therefore asked for a new view
    // below, while the earlier one keeps its empty content.
    controller.offersStencilViews = true;
    std::unique_ptr<QWidget> shown(single.contentView(environment()));
    ASSERT_EQ(shown->findChildren<QLabel *>().size(), 1);
    // The fake labels its view with the file name of the URL, so this text shows that the palette
    // passed its own URL through to the window.
    EXPECT_EQ(shown->findChildren<QLabel *>().first()->text(), "Flowchart.tstencil");
    StencilBrowserPalette browser(environment());
    ASSERT_EQ(browser.findChildren<QLabel *>().size(), 1);
    // The fake sets no height on its label, so a minimum of at least 200 must come from the
    // browser palette.
    EXPECT_GE(browser.findChildren<QLabel *>().first()->minimumHeight(), 200);
}

TEST_F(PaletteViewsTest, AColumnTakesTheFirstFormThatApplies)
{
    using Form = PaletteSidebarContainer::Form;
    // The table rests on these two kinds: a fill group keeps its height, a layers group can
    // stretch. Both lambdas make fresh objects on each call, so hiding or compacting one column
    // can't affect another case.
    auto fixed = [] { return PaletteGroup::make({Palette::make(T::fill)}); };
    auto flexible = [] { return PaletteGroup::make({Palette::make(T::layers)}); };
    auto compactColumn = PaletteContainer::make({fixed(), flexible()});
    compactColumn->setCompact(true);
    auto hiddenTool = PaletteContainer::make({PaletteGroup::make({Palette::make(T::tool)})});
    // Hiding the only palette leaves the group without anything visible, and with it the column.
    // The palette is reached through shared pointers, so changing it after the column was made is
    // enough.
    hiddenTool->paletteGroups().first()->palettes().first()->setHidden(true);
    auto allHidden = PaletteContainer::make({fixed()});
    allHidden->paletteGroups().first()->palettes().first()->setHidden(true);
    // The rows pin down which rule wins when several could apply. The compact column also holds a
    // fixed and a flexible group, which alone would give split, yet compact comes first. The
    // hidden tool column gives empty rather than tool, while the hidden fill column gives scroll:
    // having nothing visible leads to the empty form only for the tool column here.
    const struct
    {
        const char *name;
        PaletteContainerPtr column;
        bool autoCollapse;
        Form form;
    } cases[] = {
        {"tool column without visible group", hiddenTool, true, Form::empty},
        {"tool column", PaletteContainer::make({PaletteGroup::make({Palette::make(T::tool)})}), true, Form::tool},
        {"compact column", compactColumn, false, Form::compact},
        {"two groups, one flexible", PaletteContainer::make({fixed(), flexible()}), true, Form::split},
        {"one flexible group, auto-collapse off", PaletteContainer::make({flexible()}), false, Form::layout},
        {"fixed groups, auto-collapse on", PaletteContainer::make({fixed(), fixed()}), true, Form::layout},
        {"fixed groups, auto-collapse off", PaletteContainer::make({fixed(), fixed()}), false, Form::scroll},
        {"nothing visible, auto-collapse off", allHidden, false, Form::scroll},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaletteSidebarContainer::formFor(*c.column, c.autoCollapse), c.form);
    }
    // Two fixed groups are the case where the setting alone decides: scroll with auto-collapse
    // off, layout with it on. A live view can thus be seen to follow the model.
    model->setAutoCollapsePalettes(false);
    PaletteSidebarContainer view(PaletteContainer::make({fixed(), fixed()}), environment());
    EXPECT_EQ(view.form(), Form::scroll);
    model->setAutoCollapsePalettes(true);
    // The view rebuilds from a posted event, so its form is compared only after events have run.
    QApplication::processEvents();
    EXPECT_EQ(view.form(), Form::layout);
}

TEST_F(PaletteViewsTest, ADiscardedViewNeverBuildsAgain)
{
    auto fixed = PaletteContainer::make({PaletteGroup::make({Palette::make(T::fill)}), PaletteGroup::make({Palette::make(T::line)})});
    // Off gives two fixed groups the scroll form, and switching it on would give layout. An
    // unwanted rebuild would therefore show up as a changed form.
    model->setAutoCollapsePalettes(false);
    // Allocated without a parent or smart pointer because discard() takes over the deletion; a
    // second owner would delete it twice.
    auto *view = new PaletteSidebarContainer(fixed, environment());
    QPointer<PaletteSidebarContainer> watched(view);
    EXPECT_EQ(view->form(), PaletteSidebarContainer::Form::scroll);
    // Discarding only schedules the deletion. Until that runs the view is alive and can still
    // receive model changes, and in this gap it must not build.
    PaletteRecordView::discard(view);
    // A change that would rebuild it comes before the deletion; the model goes right after.
    model->setAutoCollapsePalettes(true);
    QApplication::processEvents();
    // processEvents has left the deferred deletion pending, so the view must still exist. This is
    // an ASSERT because the next check dereferences it.
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(view->form(), PaletteSidebarContainer::Form::scroll);
    // The model goes first and the view is destroyed afterwards by settle(), so the view's
    // destructor must not reach for the model through its environment.
    model.reset();
    settle();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PaletteViewsTest, ColumnWidthsFollowTheirKind)
{
    // The tool palette is 36 wide with the default tool buttons; a drop strip is 2 wide.
    auto tool = PaletteContainer::make({PaletteGroup::make({Palette::make(T::tool)})});
    auto full = PaletteContainer::make({PaletteGroup::make({Palette::make(T::layers), Palette::make(T::align)})});
    auto place = PaletteContainerGroup::make({tool, full}, PaletteContainerGroupType::leftSidebar);
    // The column is first of two, so only the left strip adds to it: 36 + 2 = 38. Equal minimum
    // and maximum mean that the column can't be resized.
    EXPECT_EQ(PaletteSidebar::minimumWidth(*tool, *place), 38);
    EXPECT_EQ(PaletteSidebar::maximumWidth(*tool, *place), 38);
    EXPECT_EQ(PaletteSidebar::minimumWidth(*full, *place), 292);
    // The column of ordinary palettes has a lower bound but no upper one, so it can take up the
    // spare width.
    EXPECT_EQ(PaletteSidebar::maximumWidth(*full, *place), std::numeric_limits<double>::infinity());
    // The width depends on the position within the place. As the last column the tool palette
    // gains a right strip as well: 36 + 2 + 2 = 40.
    place->setContainers({full, tool});
    EXPECT_EQ(PaletteSidebar::minimumWidth(*tool, *place), 40);
    EXPECT_EQ(PaletteSidebar::maximumWidth(*tool, *place), 40);
    auto empty = PaletteContainer::make({});
    // The empty column is not in the place at all and still gets a usable width, so the function
    // has to cope with a column it can't find there.
    EXPECT_EQ(PaletteSidebar::minimumWidth(*empty, *place), 120);

    // A compact column of other palettes is as narrow as the tool palette's, at either end.
    auto compact = PaletteContainer::make({PaletteGroup::make({Palette::make(T::layers), Palette::make(T::align)})});
    // The palettes are the same kinds as in the full column above, so the drop from 292 to 38 is
    // due to this flag alone.
    compact->setCompact(true);
    place->setContainers({compact, full});
    EXPECT_EQ(PaletteSidebar::minimumWidth(*compact, *place), 38);
    EXPECT_EQ(PaletteSidebar::maximumWidth(*compact, *place), 38);
    place->setContainers({full, compact});
    EXPECT_EQ(PaletteSidebar::minimumWidth(*compact, *place), 40);
    EXPECT_EQ(PaletteSidebar::maximumWidth(*compact, *place), 40);
}

TEST_F(PaletteViewsTest, TheCollapseButtonSwitchesAColumnAndRecordsIt)
{
    const PaletteContainerGroupPtr left = model->leftSidebar();
    const PaletteContainerPtr column = left->containers().first();
    PaletteSidebar sidebar(column, environment(left));
    // The button is found by object name, which makes that name part of what the tests rely on.
    auto *button = sidebar.findChild<QToolButton *>(QStringLiteral("paletteCollapseButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("imageName").toString(), "arrow.backward.square");
    button->click();
    // One click has to reach three places: the column itself, the model's record of compact states
    // keyed by column id, and the stored preference. Any one of them could be left behind without
    // the others noticing.
    EXPECT_TRUE(column->compact());
    EXPECT_TRUE(model->containerCompactState().value(column->id()));
    EXPECT_TRUE(palettes->hasNonDefaultValue());
    // Compacting rebuilds the sidebar, so the old button pointer may dangle. The rebuild and the
    // deletion both have to be done before the lookup, or the name could match the outgoing
    // button.
    settle();
    button = sidebar.findChild<QToolButton *>(QStringLiteral("paletteCollapseButton"));
    EXPECT_EQ(button->property("imageName").toString(), "arrow.forward.square");

    sidebar.hideColumn();
    // The view doesn't hide anything itself; it passes the request to the window controller, which
    // here only notes the id. Comparing the whole list also shows that it was asked once.
    EXPECT_EQ(controller.collapsed, QList<QUuid>{column->id()});
    PaletteSidebar lonely(column, environment(left, false));
    lonely.hideColumn(); // logs, changes nothing
    EXPECT_EQ(controller.collapsed.size(), 1);
}

TEST_F(PaletteViewsTest, SavedCompactStatesAreAppliedWhenRestorationFinishes)
{
    const PaletteContainerGroupPtr left = model->leftSidebar();
    const PaletteContainerPtr column = left->containers().first();
    const PaletteContainerPtr other = left->containers()[1];
    PaletteSidebar first(column, environment(left));
    PaletteSidebar second(other, environment(left));
    // Recording the state is not enough to change the column. The record is held back until
    // restoration is reported as finished, and only then applied, after events have run.
    model->setContainerCompactState({{column->id(), true}});
    EXPECT_FALSE(column->compact());
    model->setViewRestorationFinished(true);
    QApplication::processEvents();
    EXPECT_TRUE(column->compact());
    EXPECT_FALSE(other->compact()); // no saved entry
}

TEST_F(PaletteViewsTest, PalettesDroppedOnAColumnMoveThere)
{
    // A palette of the right sidebar dragged onto the left sidebar's first column.
    const PaletteContainerPtr from = model->rightSidebar()->containers()[1];
    // Kept from before the drop, because afterwards the source column no longer has this group and
    // its id is needed for the last check.
    const PaletteGroupPtr align = from->paletteGroups().first();
    const PaletteContainerPtr to = model->leftSidebar()->containers().first();
    PaletteSidebar sidebar(to, environment(model->leftSidebar()));
    sidebar.resize(300, 500);
    auto *wrapper = sidebar.findChild<QWidget *>(QStringLiteral("paletteColumnDropTarget"));
    ASSERT_TRUE(wrapper);
    // The payload names the palettes, then the group and the column they come from. The two ids
    // are what lets the drop remove the group from its source rather than copy it.
    dropPayload(wrapper, {align->palettes(), align->id(), from->id()});
    // A drop on the column as a whole appends: the group arrives as the last one. The source then
    // answers -1 for it, so it was moved.
    EXPECT_EQ(to->paletteGroups().last()->selectedType(), T::align);
    EXPECT_EQ(from->indexOf(*align), -1);

    // The stored layout has the move.
    auto reopened = std::make_unique<PaletteModel>(palettes, windows);
    // Reads through a second model on the same preferences, which has no access to the first
    // model's objects and so sees only what was saved.
    EXPECT_EQ(reopened->leftSidebar()->containers().first()->paletteGroups().last()->selectedType(), T::align);

    // The tool palette's column takes no drops.
    const PaletteContainerPtr tools = model->leftSidebar()->containers()[1];
    PaletteSidebar toolSidebar(tools, environment(model->leftSidebar()));
    auto *toolWrapper = toolSidebar.findChild<QWidget *>(QStringLiteral("paletteColumnDropTarget"));
    QMimeData mime;
    // The payload is well formed and holds a palette, with null ids because it comes from no
    // column. The refusal therefore has to come from the column and not from the data.
    mime.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{Palette::make(T::fill)}, {}, {}}.toJson());
    QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolWrapper, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(PaletteViewsTest, AnEmptyPlaceTakesDropsAsANewColumn)
{
    // The test keeps its own pointer to this group so that it can watch the drop fill it after the
    // model has taken it in.
    auto emptyRight = PaletteContainerGroup::make({}, PaletteContainerGroupType::rightSidebar);
    model->setRightSidebar(emptyRight);
    PaletteEmptyContainerView view(environment(emptyRight));
    view.resize(200, 300);
    ASSERT_EQ(view.findChildren<QLabel *>().size(), 1);
    EXPECT_EQ(view.findChildren<QLabel *>().first()->text(), "Drop palettes");
    // Same view, same lack of columns, other place type: the ruler place shows no prompt.
    PaletteEmptyContainerView ruler(environment(PaletteContainerGroup::make({}, PaletteContainerGroupType::ruler)));
    EXPECT_TRUE(ruler.findChildren<QLabel *>().isEmpty());

    const PaletteContainerPtr from = model->leftSidebar()->containers().first();
    const PaletteGroupPtr stencils = from->paletteGroups()[1];
    auto *drop = view.findChild<QWidget *>(QStringLiteral("emptyPaletteDropView"));
    // A drop on an empty place has no column to append to, so one is created and the dragged group
    // becomes its first.
    dropPayload(drop, {stencils->palettes(), stencils->id(), from->id()});
    ASSERT_EQ(emptyRight->containers().size(), 1);
    EXPECT_EQ(emptyRight->containers().first()->paletteGroups().first()->selectedType(), T::stencils);
    // (The model's first save took its stored columns over: its left sidebar holds new objects.)
    EXPECT_EQ(model->leftSidebar()->containers().first()->paletteGroups().size(), 1);

    // Data that is no payload changes nothing.
    QMimeData junk;
    // Valid JSON with a number where the list of palettes belongs, so parsing the text succeeds
    // and only the check of its shape can turn it down.
    junk.setData(QString::fromLatin1(PaletteDragData::mimeType), "{\"palettes\":3}");
    // Sent without a drag-enter before it, so the drop handler has to judge the data itself and
    // can't count on an earlier refusal.
    QDropEvent dropJunk(QPoint(5, 5), Qt::MoveAction, &junk, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &dropJunk);
    EXPECT_EQ(emptyRight->containers().size(), 1);
    // Neither does a payload without palettes: no empty column.
    QMimeData empty;
    // The ids here name a real group and column; only the palette list is empty. Without a check
    // for that, the drop would add a column with nothing in it.
    empty.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{}, stencils->id(), from->id()}.toJson());
    QDropEvent dropEmpty(QPoint(5, 5), Qt::MoveAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &dropEmpty);
    EXPECT_EQ(emptyRight->containers().size(), 1);
}

TEST_F(PaletteViewsTest, TheHighlightPulsesForItsKinds)
{
    QWidget view;
    view.resize(100, 60);
    PaletteHighlight *highlight = PaletteHighlight::install(&view, {T::fill, T::stroke}, model.get());
    ASSERT_TRUE(highlight);
    // The highlight lies over the entire view, so it has to let mouse events through, or the
    // controls beneath it couldn't be clicked.
    EXPECT_TRUE(highlight->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(highlight->geometry(), view.rect());
    const struct
    {
        T kind;
        // Each expectation depends on the step before. Fill switches the highlight on from rest,
        // but stroke, though also one of the installed kinds, is expected to leave it off when it
        // directly follows fill. Reordering the steps changes what they test.
        bool on;
    } steps[] = {{T::fill, true}, {T::layers, false}, {T::none, false}, {T::fill, true}, {T::stroke, false},
                 {T::grid, false}};
    for (const auto &step : steps) {
        model->highlightedPalette.set(step.kind);
        EXPECT_EQ(highlight->backgroundHighlight(), step.on) << PaletteTypes::rawValue(step.kind).toStdString();
    }
    model->highlightedPalette.set(T::fill);
    // Gives the pulse time to move off zero. The opacity at that moment depends on timing, so only
    // the range above 0 and up to 0.5 is checked.
    QTest::qWait(150);
    EXPECT_GT(highlight->tintOpacity(), 0.0);
    EXPECT_LE(highlight->tintOpacity(), 0.5);
}

// The rule a control asks before it takes the focus. What a person meets in the popovers the
// application shows (no field editing by itself as one opens, a clicked field taking the
// typing) is tested with the document window's popovers.
TEST_F(PaletteViewsTest, TheFocusRuleAsksOnlyTheHostOfAWindowsPopoverContent)
{
    QWidget plain;
    auto *field = new QLineEdit(&plain);
    // With no hosting view in the window nobody can object, so the answer is yes.
    EXPECT_TRUE(containerAcceptsFirstResponder(field));

    QWidget popoverWindow;
    // Making the host with the window as parent puts it first among the window's children, which
    // is where the rule looks. The true marks it as popover content.
    auto *host = new PaletteHostingView(new QLineEdit, true, &popoverWindow);
    auto *deep = host->content();
    host->setAcceptsFirstResponderOverride(false);
    EXPECT_FALSE(containerAcceptsFirstResponder(deep));
    host->setAcceptsFirstResponderOverride(true);
    EXPECT_TRUE(containerAcceptsFirstResponder(deep));

    // Only the window's first child counts, and only when it hosts popover content.
    QWidget second;
    // Takes the first place among the children. The host added next says no, but it is second and
    // is not asked, so the field may take the focus.
    new QWidget(&second);
    auto *later = new PaletteHostingView(new QLineEdit, true, &second);
    later->setAcceptsFirstResponderOverride(false);
    EXPECT_TRUE(containerAcceptsFirstResponder(later->content()));
    QWidget other;
    auto *notPopover = new PaletteHostingView(new QLineEdit, false, &other);
    notPopover->setAcceptsFirstResponderOverride(false);
    EXPECT_TRUE(containerAcceptsFirstResponder(notPopover->content()));
    // The refusal is still stored on the host. It is the missing popover mark that keeps it from
    // being consulted, not a lost setting.
    EXPECT_FALSE(notPopover->acceptsFirstResponderOverride());
}

TEST_F(PaletteViewsTest, APaletteFieldTakesTheFocusOnlyWhenEnabledAndItsHostLetsIt)
{
    QWidget popoverWindow;
    auto *box = new QWidget;
    auto *field = new PaletteTextField(box);
    auto *host = new PaletteHostingView(box, true, &popoverWindow);
    popoverWindow.show();
    popoverWindow.activateWindow();
    // A widget has the focus only in an active window. Without this wait the hasFocus checks
    // expecting false would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popoverWindow));

    host->setAcceptsFirstResponderOverride(false);
    field->setFocus();
    EXPECT_FALSE(field->hasFocus());

    host->setAcceptsFirstResponderOverride(true);
    field->setFocus();
    EXPECT_TRUE(field->hasFocus());

    field->clearFocus();
    // The host still allows the focus at this point, so being disabled is the only thing left that
    // can refuse it.
    field->setEnabled(false);
    field->setFocus();
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(PaletteViewsTest, PopoverButtonsOpenTheirPaletteOnClickOrRequest)
{
    const PaletteContainerPtr column = model->rightSidebar()->containers().first();
    // The second palette of the third group is fill; the first palette of the same group serves as
    // the button that must not answer a request for fill.
    const PalettePtr fill = column->paletteGroups()[2]->palettes()[1];
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new PalettePopoverButton(fill, column, environment(model->rightSidebar()), Qt::LeftEdge);
    auto *other = new PalettePopoverButton(column->paletteGroups()[2]->palettes()[0], column,
                                           environment(model->rightSidebar()), Qt::LeftEdge);
    layout->addWidget(button);
    layout->addWidget(other);
    window.show();

    QTest::mousePress(button, Qt::LeftButton); // without a drag action: at once
    ASSERT_TRUE(button->lastPopover());
    EXPECT_EQ(button->lastPopover()->property("paletteType").toString(), "fill");
    // Closes the popover from the click before the request is made. Otherwise the later check
    // could be met by this one, without the request having opened anything.
    button->lastPopover()->close();
    QApplication::processEvents();

    // The second way in: the model is asked for a kind, and the button showing that kind responds.
    // The request is set back to none once served, so the same kind can be asked for again.
    model->popoverPalette.set(T::fill);
    QApplication::processEvents();
    EXPECT_EQ(model->popoverPalette.get(), T::none);
    ASSERT_TRUE(button->lastPopover());
    EXPECT_FALSE(other->lastPopover());
    // Open popovers are tracked statically, so each test that opens one closes it again. Another
    // test counts them and expects to start from none.
    PalettePopovers::closePalettePopovers(nullptr);
}

TEST_F(PaletteViewsTest, ADraggablePopoverButtonOpensOnlyOnAClick)
{
    const PaletteContainerPtr column = model->rightSidebar()->containers().first();
    const PalettePtr fill = column->paletteGroups()[2]->palettes()[1];
    int drags = 0;
    // Passing a drag action changes the button from opening on press to opening on release. This
    // one counts its calls and returns no data, so a drag started by mistake would show in the
    // count.
    PalettePopoverButton button(fill, column, environment(model->rightSidebar()), Qt::LeftEdge, [&] {
        ++drags;
        return std::optional<QByteArray>();
    });
    button.resize(30, 30);
    button.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // After the press alone it is still open whether this becomes a click or a drag, so nothing
    // may appear yet.
    EXPECT_FALSE(button.lastPopover());
    // From (10, 10) to (12, 11) is 2 across and 1 down, little enough to count as a click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 11)); // inside the 5-point hysteresis
    EXPECT_TRUE(button.lastPopover());
    PalettePopovers::closePalettePopovers(nullptr);
    // Lets the close take effect, so that lastPopover() is empty again before the second press;
    // the check at the end relies on it.
    QApplication::processEvents();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The button is 30 by 30, so (40, 40) lies beyond it. No mouse move is sent in between, which
    // is why the drag count stays at zero as well.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 40)); // released outside
    EXPECT_FALSE(button.lastPopover());
    EXPECT_EQ(drags, 0);
}

TEST_F(PaletteViewsTest, AFloatingWindowShowsItsColumnsSideBySide)
{
    const PaletteContainerGroupPtr group = PaletteModel::rightSidebarWindowDefault();
    // The default group starts with one column, which needs no splitter.
    PaletteWindowContainerView one(environment(group));
    EXPECT_FALSE(one.findChild<QSplitter *>(QStringLiteral("paletteWindowSplitView")));
    EXPECT_TRUE(one.fitsVertically());

    // addContainer is given a group and wraps it in a column of its own, so the two calls bring
    // the window from one column to three.
    group->addContainer(PaletteGroup::make({Palette::make(T::layers)}));
    group->addContainer(PaletteGroup::make({Palette::make(T::shadow)}));
    // Besides the rebuild, the old views have to be deleted here: the searches below count every
    // PaletteSidebar under the window and would otherwise include outgoing ones.
    settle();
    auto *split = one.findChild<QSplitter *>(QStringLiteral("paletteWindowSplitView"));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->count(), 3);
    EXPECT_FALSE(one.fitsVertically()); // the layers palette stretches
    // Every column has a top and a left drop strip; only the last visible one a right strip.
    const QList<PaletteSidebar *> columns = one.findChildren<PaletteSidebar *>();
    int rightStrips = 0;
    for (PaletteSidebar *column : columns) {
        EXPECT_TRUE(column->findChild<QWidget *>(QStringLiteral("paletteDropTop")));
        EXPECT_TRUE(column->findChild<QWidget *>(QStringLiteral("paletteDropLeft")));
        // Summed over all columns rather than checked on one, so both a lacking right strip and an
        // extra one between columns would fail.
        rightStrips += column->findChild<QWidget *>(QStringLiteral("paletteDropRight")) ? 1 : 0;
        EXPECT_FALSE(column->findChild<QWidget *>(QStringLiteral("paletteCollapseButton")));
    }
    EXPECT_EQ(rightStrips, 1);
    // Each column is a plain column; the rounded container views are the document window's.
    EXPECT_EQ(columns.size(), 3);
    EXPECT_TRUE(one.findChildren<PaletteContainerView *>().isEmpty());
    // A drag over a column draws the drop bar at the bottom of its content.
    PaletteSidebar *first = columns.first();
    auto *wrapper = first->findChild<QWidget *>(QStringLiteral("paletteColumnDropTarget"));
    auto *content = first->findChild<PaletteSidebarContainer *>();
    ASSERT_TRUE(wrapper && content);
    QMimeData mime;
    mime.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{Palette::make(T::grid)}, {}, {}}.toJson());
    QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wrapper, &enter);
    EXPECT_TRUE(content->dropTargeted());
    // Leaving without a drop has to clear the mark again, or the bar would stay on the column
    // after the drag has moved on.
    QDragLeaveEvent leave;
    QApplication::sendEvent(wrapper, &leave);
    EXPECT_FALSE(content->dropTargeted());
    one.resize(900, 600);
    // Draws the whole window once and leaves a picture in the temporary directory to look at. No
    // expectation depends on it.
    one.grab().save(QDir::temp().filePath(QStringLiteral("palette-window-columns.png")));
}

TEST_F(PaletteViewsTest, TwoButtonsOfOneKindServeOneRequestOnce)
{
    const PaletteContainerPtr column = model->rightSidebar()->containers().first();
    const PalettePtr fill = column->paletteGroups()[2]->palettes()[1];
    PalettePopoverButton first(fill, column, environment(model->rightSidebar()), Qt::LeftEdge);
    PalettePopoverButton second(fill, column, environment(model->rightSidebar()), Qt::LeftEdge);
    model->popoverPalette.set(T::fill);
    QApplication::processEvents();
    // Both buttons match the request, so the first to serve it has to use it up. The sum accepts
    // either button as the one that opens, as the order is no part of the rule.
    EXPECT_EQ(int(bool(first.lastPopover())) + int(bool(second.lastPopover())), 1);
    EXPECT_EQ(PalettePopovers::openPopovers().size(), 1);
    PalettePopovers::closePalettePopovers(nullptr);
}

TEST_F(PaletteViewsTest, TheRulerAccessoryShowsTheRulerBarsVisiblePalettes)
{
    std::unique_ptr<QWidget> accessory(model->rulerAccessoryHostingView(nullptr, environment()));
    auto buttons = [&] {
        settle();
        QStringList kinds;
        // The accessory is never shown, so isVisible() would be false for all its children.
        // isVisibleTo() asks instead whether a child would appear if the accessory did.
        for (auto *view : accessory->findChildren<QWidget *>())
            if (view->property("paletteType").isValid() && view->isVisibleTo(accessory.get()))
                kinds << view->property("paletteType").toString();
        return kinds;
    };
    EXPECT_EQ(buttons(), QStringList({"align", "line"}));
    EXPECT_EQ(accessory->height(), PaletteRulerAccessoryView::height);
    const PaletteContainerPtr ruler = model->rulerBar()->containers().first();
    const PaletteGroupPtr group = ruler->paletteGroups().first();
    // The third palette of the group is geometry, hidden in the default layout. Showing it through
    // the model must reach the accessory that already exists.
    model->show({group->palettes()[2]}, group->id(), ruler->id());
    EXPECT_EQ(buttons(), QStringList({"align", "line", "geometry"}));

    model->setRulerBar(nullptr);
    std::unique_ptr<QWidget> none(model->rulerAccessoryHostingView(nullptr, environment()));
    // Without a ruler bar the call still returns a widget, of size zero, so the caller needs no
    // null check and no space is taken.
    EXPECT_EQ(none->size(), QSize(0, 0));
}

TEST_F(PaletteViewsTest, TheMinibarConfigurationSwitchesAndOrdersTheRulerBarsPalettes)
{
    MiniPaletteConfiguration configuration(*model);
    auto kinds = [&] {
        QStringList list;
        // Hidden palettes get a trailing "-", so one comparison covers both order and visibility.
        for (const PalettePtr &palette : configuration.palettes())
            list << PaletteTypes::rawValue(palette->type()) + (palette->hidden() ? "-" : "");
        return list;
    };
    configuration.reload();
    ASSERT_EQ(configuration.palettes().size(), 8); // hidden ones listed too
    EXPECT_EQ(kinds().mid(0, 4), QStringList({"align", "line", "geometry-", "shape-"}));
    // Rows count hidden palettes too, so row 2 is geometry.
    configuration.setVisible(true, 2);
    EXPECT_EQ(kinds().mid(0, 4), QStringList({"align", "line", "geometry", "shape-"}));
    // The target is an index in the list before the move. Align leaves row 0 and goes in front of
    // what was row 3, shape: line, geometry, align, shape. Line, also named in the indices, stays
    // where it was relative to geometry.
    configuration.move({0, 1}, 3); // only the first row moves
    EXPECT_EQ(kinds().mid(0, 4), QStringList({"line", "geometry", "align", "shape-"}));
    // The saved layout has the new order: a second window reads it.
    PaletteModel other(palettes, windows);
    MiniPaletteConfiguration second(other);
    second.reload();
    ASSERT_EQ(second.palettes().size(), 8);
    EXPECT_EQ(second.palettes().first()->type(), T::line);

    configuration.move({}, 0);
    EXPECT_EQ(configuration.lastError(), QStringLiteral("Error moving palette: indices empty"));
    // With 8 palettes the valid rows are 0 to 7, so 9 is out of range. The move is reported
    // through lastError() and the order stays as it was, as the check after it shows.
    configuration.move({9}, 0);
    EXPECT_EQ(configuration.lastError(),
              QStringLiteral("Error moving palette: drag source palette not available (9 -> 8)"));
    EXPECT_EQ(kinds().mid(0, 3), QStringList({"line", "geometry", "align"}));
    // Taken away while the configuration still holds its list, so the change has to look for the
    // ruler bar again rather than rely on what it loaded.
    model->setRulerBar(nullptr);
    configuration.setVisible(false, 0);
    EXPECT_EQ(configuration.lastError(), QStringLiteral("Error moving palette: ruler bar not setup"));
}

TEST_F(PaletteViewsTest, TheMinibarGearOpensTheConfigurationAndItsSwitchesShowPalettes)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QWidget *accessory = model->rulerAccessoryHostingView(nullptr, environment());
    // The layout makes the window the accessory's parent, so the window deletes it and the raw
    // pointer needs no owner.
    layout->addWidget(accessory);
    window.resize(600, 60);
    window.show();
    settle();
    auto *gear = accessory->findChild<PaletteGearMenuButton *>();
    ASSERT_TRUE(gear);
    QTest::mouseClick(gear, Qt::LeftButton);
    // Guarded because flipping a switch changes the accessory the gear belongs to. Should the view
    // be closed by that, the pointer turns null instead of dangling.
    QPointer<MiniPaletteConfigurationView> view = gear->configurationView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(250, 300));
    EXPECT_EQ(view->list()->count(), 8);
    auto *geometrySwitch = view->findChild<QCheckBox *>(QStringLiteral("miniPaletteSwitch.geometry"));
    ASSERT_TRUE(geometrySwitch);
    EXPECT_FALSE(geometrySwitch->isChecked());
    geometrySwitch->click();
    settle();
    QStringList shown;
    for (auto *content : accessory->findChildren<QWidget *>())
        if (content->property("paletteType").isValid())
            shown << content->property("paletteType").toString();
    EXPECT_TRUE(shown.contains("geometry"));
    ASSERT_TRUE(view); // still open for the next switch
    // The switch is looked up again instead of reusing the earlier pointer, since the list may
    // have been refilled after the click.
    EXPECT_TRUE(view->findChild<QCheckBox *>(QStringLiteral("miniPaletteSwitch.geometry"))->isChecked());
    view->close();
}

TEST_F(PaletteViewsTest, TabMenuItemsChangeTheLayoutAndTheWindowsRecord)
{
    // Saving may read the layout back, so the records are looked up afresh for each step.
    auto column = [&] { return model->rightSidebar()->containers().first(); };
    auto group = [&] { return column()->paletteGroups().first(); };
    // Starts from a known state, because the menu titles depend on it: "Collapse" turns into
    // "Expand", and "Compact Column" into "Expand Column".
    column()->setCompact(false);
    group()->setCollapsed(false);
    // Taken after the group was expanded, so that collapsing and expanding again must lead back to
    // exactly this list.
    const QList<QUuid> before = model->groupsCollapsed();
    // Builds a new menu for each choice, as its titles follow the current state. It returns right
    // after the trigger, without looking at the remaining actions, and gives false if no item has
    // the title, so the ASSERTs also prove that the item was offered.
    auto choose = [&](const QString &title) {
        QMenu menu;
        PaletteTabActions::fill(menu, group(), column(), nullptr, environment(model->rightSidebar()));
        for (QAction *action : menu.actions())
            if (action->text() == title) {
                action->trigger();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(choose("Collapse"));
    EXPECT_TRUE(group()->collapsed());
    EXPECT_TRUE(model->groupsCollapsed().contains(group()->id()));
    ASSERT_TRUE(choose("Expand"));
    EXPECT_EQ(model->groupsCollapsed(), before);

    ASSERT_TRUE(choose("Compact Column"));
    EXPECT_TRUE(column()->compact());
    EXPECT_EQ(model->containerCompactState().value(column()->id()), true);
    ASSERT_TRUE(choose("Expand Column"));
    EXPECT_FALSE(column()->compact());

    // The id is kept rather than the pointer: saving may replace the objects, and hiding the
    // selected palette may change what selected() returns. The loop below finds the palette by
    // this id.
    const QUuid hidden = group()->selected()->id();
    ASSERT_TRUE(choose("Hide"));
    bool isHidden = false;
    for (const PalettePtr &palette : group()->palettes())
        if (palette->id() == hidden)
            isHidden = palette->hidden();
    EXPECT_TRUE(isHidden);
}

TEST_F(PaletteViewsTest, TheContextPaletteConfigurationEnablesAndSavesItsTypes)
{
    // This column belongs to no place in the model. The set of enabled types is the model's own,
    // so the menu can change it regardless.
    const PaletteGroupPtr group = PaletteGroup::make({Palette::make(T::smart)});
    const PaletteContainerPtr column = PaletteContainer::make({group});
    QMenu menu;
    PaletteTabActions::fill(menu, group, column, nullptr, environment());
    QMenu *configuration = menu.findChild<QMenu *>(QStringLiteral("smartPaletteConfiguration"));
    ASSERT_TRUE(configuration);
    ASSERT_EQ(configuration->actions().size(), 10);
    for (QAction *action : configuration->actions()) {
        // All ten types start out enabled, so triggering each once switches every one off.
        EXPECT_TRUE(action->isChecked());
        action->trigger();
    }
    EXPECT_TRUE(model->enabledSmartPaletteTypes().isEmpty());
    PaletteModel other(palettes, windows);
    // A new model enables all types when nothing is stored, so reading back none shows that an
    // empty set is told apart from no saved value.
    EXPECT_TRUE(other.enabledSmartPaletteTypes().isEmpty()); // saved as an empty set
}

TEST_F(PaletteViewsTest, PopoverHeadersNameThePaletteAndOfferItsFormAndAWindow)
{
    const PaletteContainerPtr column = model->rightSidebar()->containers().first();
    const PaletteGroupPtr group = column->paletteGroups().first();
    const PalettePtr palette = group->selected();
    // With auto-close off the popover stays until it is closed by hand, which is the case that
    // calls for a close button.
    VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true)->setBoolValue(false);
    QPointer<QWidget> popover = PalettePopovers::popover(palette, column, environment(model->rightSidebar()), nullptr,
                                                         Qt::LeftEdge, {});
    ASSERT_TRUE(popover);
    auto *header = popover->findChild<PalettePopoverHeaderView *>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->findChild<QLabel *>(QStringLiteral("palettePopoverTitle"))->text(), palette->title());
    EXPECT_GE(popover->width(), 300);
    QMenu menu;
    header->fillMenu(menu);
    QStringList texts;
    for (QAction *action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_TRUE(texts.contains("Open Palette in New Window"));
    // The item is expected exactly when the kind has a medium mode, so the check holds whichever
    // palette the group has selected.
    EXPECT_EQ(texts.contains("Compact Mode"), PaletteTypes::hasMediumMode(palette->type()));
    // Popovers that stay open until closed have a close button.
    auto *close = header->findChild<QToolButton *>(QStringLiteral("palettePopoverClose"));
    ASSERT_TRUE(close);
    close->click();
    settle();
    // The QPointer turns null only when the popover is really destroyed, so this proves more than
    // hiding it. settle() is needed because the deletion is deferred.
    EXPECT_FALSE(popover);

    VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true)->setBoolValue(true);
    QPointer<QWidget> transient = PalettePopovers::popover(palette, column, environment(model->rightSidebar()), nullptr,
                                                           Qt::LeftEdge, {});
    // A popover that closes by itself has no such button. The setting is read as the popover is
    // made, so the change above needs a new one to show.
    EXPECT_FALSE(transient->findChild<QToolButton *>(QStringLiteral("palettePopoverClose")));
    transient->close();
}

} // namespace
