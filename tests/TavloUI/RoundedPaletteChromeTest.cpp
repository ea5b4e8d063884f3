// The rounded palette chrome of a document window's sidebars, driven with synthesised mouse and
// drag events under the offscreen platform: the invisible tab button, the tab header and its
// drops, the card backgrounds, the column width rules, the cards and the torn-off panels.

#include "support/ViewTestSupport.h"

#include <TavloUI/PaletteChrome/PaletteColumnView.h>
#include <TavloUI/PaletteChrome/PalettePanel.h>
#include <TavloUI/PaletteChrome/PalettePopoverHeader.h>
#include <TavloUI/PaletteChrome/PaletteRoundedCornersView.h>
#include <TavloUI/PaletteChrome/PaletteSplitView.h>
#include <TavloUI/PaletteChrome/PaletteTabButton.h>
#include <TavloUI/PaletteChrome/PaletteTabDrops.h>
#include <TavloUI/PaletteChrome/RoundedPaletteCards.h>
#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteTabs.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteDropTarget.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/Palettes/PaletteWindowData.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using T = PaletteType;

// Gives each test a palette model of its own, stored under preference keys that carry the test's
// name, so remembered selections and collapses do not pass from one test to the next. A test
// builds palettes, groups and containers, shows them in a view that gets the model through
// environment(), calls settle() so that queued work is done, and then checks the model, the child
// widgets or grabbed pictures.
struct RoundedPaletteChromeTest : ::testing::Test
{
    // Members are made in this order and destroyed in reverse, so the preference scope is in force
    // before the two keys below are looked up and ends after the model is gone.
    ScopedPreferences preferences;
    VFPreference *palettes = VFPreference::preferenceForKey(QStringLiteral("Palettes.") + testName());
    VFPreference *windows = VFPreference::preferenceForKey(QStringLiteral("Palettes-Windows.") + testName());
    std::unique_ptr<PaletteModel> model;

    static QString testName()
    {
        // There is a current test only while one is running. This works in the member initialisers
        // above because the framework makes the fixture as part of the test.
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void SetUp() override
    {
        ensureApplication();
        // The window list belongs to a shared manager and would carry records over from an earlier
        // test, so it is emptied before the model is made.
        PaletteWindowDataManager::shared().setWindows({});
        model = std::make_unique<PaletteModel>(palettes, windows);
    }
    // The drag runner is kept by the class, not by a button. A test's runner may refer to a local
    // variable of its body, so it must not stay set after that body has returned.
    void TearDown() override { PaletteTabButton::setDragRunner({}); }
    // The environment points at the model, which the fixture owns. With no group passed, its group
    // stays null.
    PaletteEnvironment environment(const PaletteContainerGroupPtr &group = nullptr)
    {
        PaletteEnvironment env;
        env.paletteModel = model.get();
        env.group = group;
        return env;
    }
    // Handling one event can post others, hence the three rounds. Deferred deletions are sent by
    // hand because processEvents() alone does not carry them out here, and widgets waiting for
    // deletion would still turn up in child searches.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    /// How much nearer the accent colour the pixel at `point` of `shown` is than in `before`.
    static int towardsAccent(const QImage &before, const QImage &shown, const QPoint &point, const QColor &accent)
    {
        // The distance is the sum of the three channel differences. For a blue accent (0, 0, 255),
        // white is 510 away and (200, 200, 255) is 400 away, so the answer is 110; a negative
        // answer means the pixel moved away from the accent.
        const auto distance = [&](const QColor &colour) {
            return std::abs(colour.red() - accent.red()) + std::abs(colour.green() - accent.green()) +
                   std::abs(colour.blue() - accent.blue());
        };
        return distance(before.pixelColor(point)) - distance(shown.pixelColor(point));
    }
    /// Points the palette model at `type`, as the palette menu does while its item is under the
    /// pointer, and waits for a tint to rise at `point` of `view` (it rises over three quarters of
    /// a second); answers the picture shown then, or a null one when nothing pulsed there.
    QImage pulseAt(QWidget &view, T type, const QPoint &point, const QImage &before)
    {
        // The highlight is left set on return, so a caller that goes on to another palette has to
        // set it back to none first.
        model->highlightedPalette.set(type);
        const QColor accent = view.palette().color(QPalette::Highlight);
        // Forty waits of 25 milliseconds make at least one second, longer than the rise of the
        // tint. A gain of more than 40 counts as a pulse, and the picture is returned as soon as
        // that is reached, so it may show the tint only partly risen.
        for (int wait = 0; wait < 40; ++wait) {
            QTest::qWait(25);
            const QImage shown = view.grab().toImage();
            if (towardsAccent(before, shown, point, accent) > 40)
                return shown;
        }
        return {};
    }
    // The names come in the group's order, so one comparison checks both which palettes there are
    // and where they stand.
    static QStringList kinds(const PaletteGroup &group)
    {
        QStringList list;
        for (const PalettePtr &palette : group.palettes())
            list << PaletteTypes::rawValue(palette->type());
        return list;
    }
    static void save(QWidget &widget, const QString &name)
    {
        // The pictures are for looking at. The result of saving is not checked, so a picture that
        // cannot be written does not fail a test.
        widget.grab().save(QDir(QStringLiteral(VT_BINARY_DIR "/tests")).filePath(name));
    }
};

// Presses, moves and releases on the tab button as a person would.
struct Clicks
{
    // The callbacks append here in the order they are called. Being declared before the owner, the
    // list is still there while the button is destroyed.
    QStringList trace;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    PaletteTabButton *button = nullptr;

    Clicks()
    {
        owner->resize(60, 24);
        // The button is a child of the owner and is deleted with it. Its callbacks hold this
        // object's address, so the object must stay where it was made.
        button = new PaletteTabButton(
            QStringLiteral("Fill"), [this](QWidget *view) { trace << (view == button ? "tap" : "tap(other)"); },
            [this] { trace << "double"; }, [this]() -> std::optional<QByteArray> {
                trace << "data";
                return QByteArray("{}");
            },
            [this] { trace << "dragStart"; }, [this](const QPointF &) { trace << "peelOff"; }, owner.get());
        owner->show();
    }
};

TEST_F(RoundedPaletteChromeTest, TheTabButtonTellsClicksDoubleClicksAndDragsApart)
{
    // The runner below reads this variable at the time of the drag, so a later block can change
    // how drags end by assigning to it.
    Qt::DropAction ending = Qt::IgnoreAction;
    // Stands in for running the drag, which would otherwise wait for a real pointer. It checks
    // that the payload has the palette type and answers with the chosen ending.
    PaletteTabButton::setDragRunner([&ending](QDrag &drag) {
        EXPECT_TRUE(drag.mimeData()->hasFormat(QString::fromLatin1(PaletteDragData::mimeType)));
        return ending;
    });
    {
        Clicks c;
        EXPECT_EQ(c.button->geometry(), c.owner->rect()) << "the button covers its owner";
        // The pointer travels 3 across and 2 down, about 3.6 points, so the release still counts
        // as a click.
        QTest::mousePress(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(c.button, QPoint(13, 12)); // still inside the 5-point hysteresis
        QTest::mouseRelease(c.button, Qt::LeftButton, {}, QPoint(13, 12));
        EXPECT_EQ(c.trace, QStringList({"tap"}));
    }
    {
        // A triple click: the second and the third press are both double clicks.
        Clicks c;
        QTest::mouseClick(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseDClick(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        // The third press is sent as a plain press, not as a double click event, so the button has
        // to work out for itself that it belongs to the same series.
        QTest::mousePress(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(c.trace.count("double"), 2) << c.trace.join(' ').toStdString();
        EXPECT_EQ(c.trace.first(), "tap");
    }
    {
        // Let go where nothing takes it: a peel-off, and no click.
        Clicks c;
        QTest::mousePress(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        // A move of 20 points is past the threshold and starts the drag. The trace shows the
        // order: the start is announced, the data is asked for, and the peel-off follows because
        // the ending was to ignore the drop.
        QTest::mouseMove(c.button, QPoint(30, 10));
        QTest::mouseRelease(c.button, Qt::LeftButton, {}, QPoint(30, 10));
        EXPECT_EQ(c.trace, QStringList({"dragStart", "data", "peelOff"}));
    }
    {
        // Taken by a target that accepts the move: no peel-off.
        ending = Qt::MoveAction;
        Clicks c;
        QTest::mousePress(c.button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(c.button, QPoint(10, 30));
        EXPECT_EQ(c.trace, QStringList({"dragStart", "data"}));
    }
    // The given width is a minimum: 20 is too narrow for the long title and the image grows, while
    // 120 is ample for one letter and is kept.
    const QPixmap wide = PaletteTabButton::dragImage(QStringLiteral("A much longer palette title"), 20, QFont(), Qt::black);
    EXPECT_GT(wide.width(), 20);
    EXPECT_EQ(PaletteTabButton::dragImage(QStringLiteral("A"), 120, QFont(), Qt::black).width(), 120);
}

TEST_F(RoundedPaletteChromeTest, TheHeaderSelectsCollapsesAndCountsHiddenTabsForDrops)
{
    // The hidden palettes stand at both ends, so the visible tabs B and C have indexes 1 and 2 in
    // the group but 0 and 1 in the strip. Code that mixes the two up fails the checks below.
    const PalettePtr a = Palette::make(T::align), b = Palette::make(T::color), c = Palette::make(T::line),
                     d = Palette::make(T::fill);
    a->setHidden(true);
    d->setHidden(true);
    const PaletteGroupPtr group = PaletteGroup::make({a, b, c, d});
    const PaletteContainerPtr container = PaletteContainer::make({group});
    container->select(*b, group);
    RoundedPaletteTabGroupHeaderView header(group, container, 0, false, environment());
    header.resize(320, 40);
    header.show();
    settle();
    const QList<RoundedPaletteTabView *> tabs = header.tabs();
    ASSERT_EQ(tabs.size(), 2) << "hidden palettes get no tab";
    // The tabs are found by their palette, so the test does not depend on the order in which the
    // header lists them.
    RoundedPaletteTabView *tabB = tabs[0]->palette() == b ? tabs[0] : tabs[1];
    RoundedPaletteTabView *tabC = tabB == tabs[0] ? tabs[1] : tabs[0];
    // Drop indexes count hidden palettes too: the leading half of B inserts at 1, after the hidden
    // A, and the trailing half at 2.
    EXPECT_EQ(tabB->dropTabIndexes(), std::make_pair(qsizetype(1), qsizetype(2)));
    EXPECT_TRUE(tabB->isSelected());
    EXPECT_TRUE(tabB->displaysTitle());
    EXPECT_FALSE(tabC->displaysTitle());
    save(header, QStringLiteral("RoundedTabHeader.png"));

    // Pointed at by the palette menu, a hidden palette pulses at the edge of the tab beside
    // which it would come back: the one hidden before B at B's leading edge, the one hidden
    // after the last tab at C's trailing edge; the other edges stay as they were.
    const QColor accent = header.palette().color(QPalette::Highlight);
    // Gives a point 1 pixel in from the leading edge or just inside the trailing one, at half
    // height, in the header's coordinates, since the pictures are grabbed from the header.
    const auto at = [&](RoundedPaletteTabView *tab, bool trailing) {
        return tab->mapTo(&header, QPoint(trailing ? tab->width() - 2 : 1, tab->height() / 2));
    };
    const QImage before = header.grab().toImage();
    const struct
    {
        T pointedAt;
        RoundedPaletteTabView *tab;
        bool trailing;
    } pulses[] = {{T::align, tabB, false}, {T::fill, tabC, true}};
    for (const auto &pulse : pulses) {
        SCOPED_TRACE(PaletteTypes::rawValue(pulse.pointedAt).toStdString());
        const QImage shown = pulseAt(header, pulse.pointedAt, at(pulse.tab, pulse.trailing), before);
        ASSERT_FALSE(shown.isNull()) << "nothing pulses where the hidden palette would come back";
        // The other three edges are checked in the same picture. They may gain no more than 4, far
        // below the 40 that counts as a pulse.
        for (const auto &[tab, trailing] : {std::pair(tabB, false), std::pair(tabB, true), std::pair(tabC, false),
                                            std::pair(tabC, true)}) {
            if (tab != pulse.tab || trailing != pulse.trailing) {
                EXPECT_LE(towardsAccent(before, shown, at(tab, trailing), accent), 4) << (tab == tabB ? "B " : "C ")
                                                                                      << trailing;
            }
        }
        // The picture taken before the loop shows no highlight, so the pulse must be ended before
        // the next one is compared with it.
        model->highlightedPalette.set(T::none);
        settle();
    }

    // A double click on an expanded group: the first click of the pair, then the collapse.
    QTest::mouseDClick(tabC->button(), Qt::LeftButton);
    EXPECT_TRUE(group->collapsed());
    EXPECT_EQ(group->selectedType(), T::line);
    EXPECT_EQ(model->groupsCollapsed().count(group->id()), 1);

    // A click on a collapsed group's tab selects it, expands the group and forgets the collapse.
    tabB->tap(tabB->button());
    EXPECT_FALSE(group->collapsed());
    EXPECT_EQ(group->selectedType(), T::color);
    EXPECT_EQ(model->groupsCollapsed().count(group->id()), 0);
    // The choice is remembered as the kind's raw name, the same form in which a saved selection is
    // read back.
    EXPECT_EQ(model->groupSelectedPaletteType().value(group->id()), QStringLiteral("color"));
}

TEST(PaletteTabDropsTest, HiddenPalettesBelongToTheTabPositionWhereTheyWouldComeBack)
{
    // Palettes a (hidden), b, c (hidden), d (hidden), e, f (hidden), g (hidden).
    PaletteList palettes;
    const T kinds[] = {T::align, T::color, T::line, T::fill, T::font, T::shadow, T::stroke};
    for (const T kind : kinds)
        palettes.append(Palette::make(kind));
    // This leaves b at index 1 and e at index 4 as the visible palettes.
    for (const int hidden : {0, 2, 3, 5, 6})
        palettes[hidden]->setHidden(true);
    const PaletteGroupPtr group = PaletteGroup::make(palettes);
    // Tab positions are indexes into the full list, hidden palettes included. Position 5 is one
    // past e, the last visible one, and so stands for everything hidden after it. Position 7 is
    // the list's size and 8 lies beyond it; neither gives a result nor fails.
    const struct
    {
        qsizetype tab;
        QList<T> types;
    } cases[] = {
        {-1, {}},
        {0, {}},                   // a hidden palette's own place: none
        {1, {T::align}},           // b, the first visible: the hidden ones before it
        {2, {}},                   // after b, where c is hidden and b is not the last visible
        {4, {T::line, T::fill}},   // e: those between b and e
        {5, {T::shadow, T::stroke}}, // past e, the last visible: those after it
        {7, {}},
        {8, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaletteTabDrops::hiddenTypesAtTab(*group, c.tab), c.types) << c.tab;
    // Position 2 is just past the last visible tab here as well, but with nothing hidden after it
    // the answer is empty.
    const PaletteGroupPtr allShown = PaletteGroup::make({Palette::make(T::align), Palette::make(T::color)});
    EXPECT_TRUE(PaletteTabDrops::hiddenTypesAtTab(*allShown, 2).isEmpty());
}

TEST_F(RoundedPaletteChromeTest, TabDropsInsertReorderAndIgnoreEmptyPayloads)
{
    const PalettePtr a = Palette::make(T::align), b = Palette::make(T::color), c = Palette::make(T::line);
    const PaletteGroupPtr group = PaletteGroup::make({a, b, c});
    const PaletteContainerPtr container = PaletteContainer::make({group});
    container->select(*c, group);
    // Dragging the selected last tab before the first reorders only, and it stays selected.
    PaletteTabDrops::insertTabs(*model, *container, 0, 0, {{c}, group->id(), container->id()});
    EXPECT_EQ(kinds(*group), QStringList({"line", "align", "color"}));
    EXPECT_EQ(group->selectedType(), T::line);
    // A palette from elsewhere lands at the tab's place; nothing changes for an empty payload.
    PaletteTabDrops::insertTabs(*model, *container, 0, 1, {{Palette::make(T::fill)}, {}, {}});
    EXPECT_EQ(kinds(*group), QStringList({"line", "fill", "align", "color"}));
    // Three calls that must change nothing: no palettes for a tab, a group index of 5 where there
    // is one group, and no palettes for a new group. The group count is checked next, and the tab
    // order by the drops further down.
    PaletteTabDrops::insertTabs(*model, *container, 0, 1, {{}, {}, {}});
    PaletteTabDrops::insertTabs(*model, *container, 5, 0, {{Palette::make(T::font)}, {}, {}});
    PaletteTabDrops::insertGroupAfter(*model, *container, 0, {{}, {}, {}});
    EXPECT_EQ(container->paletteGroups().size(), 1);
    PaletteTabDrops::insertGroupAfter(*model, *container, 0, {{Palette::make(T::font)}, {}, {}});
    ASSERT_EQ(container->paletteGroups().size(), 2);
    EXPECT_EQ(kinds(*container->paletteGroups()[1]), QStringList({"font"}));

    // Dropped on the trailing half of a tab, as a drag brings it.
    RoundedPaletteTabGroupHeaderView header(group, container, 0, false, environment());
    header.resize(400, 40);
    header.show();
    settle();
    // Line is the first tab, so a drop on its trailing half means position 1 and the new palette
    // should come second.
    RoundedPaletteTabView *first = nullptr;
    for (RoundedPaletteTabView *tab : header.tabs())
        if (tab->palette()->type() == T::line)
            first = tab;
    ASSERT_TRUE(first);
    QMimeData mime;
    // The payload travels as JSON under the same type the tab button gives its drags.
    mime.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{Palette::make(T::image)}, {}, {}}.toJson());
    // Three points from the right edge is well inside the trailing half, which selects the
    // position after the tab.
    const QPoint right(first->width() - 3, first->height() / 2);
    // The events are sent straight to the tab, without the platform's drag handling. The enter
    // event goes first because a target decides there whether it takes the payload, and a drop
    // would normally reach only a target that accepted.
    QDragEnterEvent enter(right, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(right, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &drop);
    settle();
    EXPECT_EQ(kinds(*group), QStringList({"line", "image", "fill", "align", "color"}));

    // Dropped on the rest of the strip: the palettes become the last tabs, the first selected.
    auto *rest = header.findChild<PaletteDropTarget *>(QStringLiteral("paletteDropOnCell"));
    ASSERT_TRUE(rest);
    QMimeData shadow;
    shadow.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{Palette::make(T::shadow)}, {}, {}}.toJson());
    // The point (2, 2) is in the target's own coordinates. This target covers the strip beside the
    // tabs, so where in it the drop lands does not pick a position.
    QDragEnterEvent enterRest(QPoint(2, 2), Qt::MoveAction, &shadow, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rest, &enterRest);
    ASSERT_TRUE(enterRest.isAccepted());
    QDropEvent dropRest(QPoint(2, 2), Qt::MoveAction, &shadow, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rest, &dropRest);
    settle();
    EXPECT_EQ(kinds(*group), QStringList({"line", "image", "fill", "align", "color", "shadow"}));
    EXPECT_EQ(group->selectedType(), T::shadow);

    // A strip below a group stands for the hidden groups up to the next visible one.
    const PaletteGroupPtr hiddenGrid = PaletteGroup::make({std::make_shared<Palette>(T::grid, DisplayMode::full, true)});
    const PaletteGroupPtr hiddenUnit = PaletteGroup::make({std::make_shared<Palette>(T::unit, DisplayMode::full, true)});
    const PaletteContainerPtr column = PaletteContainer::make(
        {PaletteGroup::make({Palette::make(T::align)}), hiddenGrid, hiddenUnit, PaletteGroup::make({Palette::make(T::font)})});
    using Types = QList<PaletteType>;
    // The column is Align, hidden Grid, hidden Unit, Font. The strip below group 0 stands for both
    // hidden groups, the one below group 3 has nothing after it, and index 9 is outside the list
    // and gives an empty answer.
    EXPECT_EQ(PaletteTabDrops::hiddenTypesAfterCell(*column, 0), Types({T::grid, T::unit}));
    EXPECT_EQ(PaletteTabDrops::hiddenTypesAfterCell(*column, 3), Types());
    EXPECT_EQ(PaletteTabDrops::hiddenTypesAfterCell(*column, 1), Types()) << "a hidden group marks no strip";
    EXPECT_EQ(PaletteTabDrops::hiddenTypesAfterCell(*column, 9), Types());
    const PaletteContainerPtr topHidden = PaletteContainer::make({hiddenGrid, PaletteGroup::make({Palette::make(T::font)})});
    // The strip at the top stands for the hidden groups before the first visible one. The other
    // column starts with a visible group, so it has none.
    EXPECT_EQ(PaletteDrops::hiddenTypesAbove(*topHidden), Types({T::grid}));
    EXPECT_EQ(PaletteDrops::hiddenTypesAbove(*column), Types());

    // Beside a column: the hidden columns between it and its visible neighbour on that side.
    const PaletteContainerGroupPtr place = model->rightSidebar();
    // The sidebar already has a column. After the three additions the order on the right is hidden
    // Shadow, Image, hidden Color, so Image is the last column but one.
    const PaletteContainerPtr shown = place->containers().first();
    place->addContainer(PaletteGroup::make({std::make_shared<Palette>(T::shadow, DisplayMode::full, true)}));
    place->addContainer(PaletteGroup::make({Palette::make(T::image)}));
    place->addContainer(PaletteGroup::make({std::make_shared<Palette>(T::color, DisplayMode::full, true)}));
    const PaletteContainerPtr image = place->containers().at(place->containers().size() - 2);
    // The last argument chooses the side: true looks towards the columns before this one, false
    // towards those after it.
    EXPECT_EQ(PaletteDrops::hiddenTypesBeside(*model, *image, true), Types({T::shadow}));
    EXPECT_EQ(PaletteDrops::hiddenTypesBeside(*model, *image, false), Types({T::color}));
    EXPECT_EQ(PaletteDrops::hiddenTypesBeside(*model, *shown, true), Types());
    EXPECT_EQ(PaletteDrops::hiddenTypesBeside(*model, *place->containers().last(), true), Types()) << "a hidden column";
}

TEST_F(RoundedPaletteChromeTest, CardsTakeTheWindowsCornerWhereTheyTouchIt)
{
    using C = PaletteRoundedCornersView::WindowCorner;
    const QRectF window(0, 0, 1000, 800);
    // In the first row the card ends at y 795, 5 points above the window's bottom, and starts 5
    // points from its left side. The third card is near the bottom but far from both sides, so it
    // keeps its previous corner. The fourth ends at y 700, 100 points too high, and loses it. The
    // fifth reaches past both sides, and the left one wins.
    const struct
    {
        QRectF card;
        C previous, expected;
    } rows[] = {
        {{5, 600, 200, 195}, C::none, C::lowerLeft},      // left column, near the bottom
        {{790, 600, 200, 195}, C::none, C::lowerRight},   // right column
        {{400, 600, 200, 195}, C::lowerRight, C::lowerRight}, // bottom, away from both sides: kept
        {{5, 100, 200, 600}, C::lowerLeft, C::none},      // 20 points or more above the bottom
        {{-10, 600, 1020, 195}, C::none, C::lowerLeft},   // wider than the window: left first
    };
    for (const auto &r : rows)
        EXPECT_EQ(PaletteRoundedCornersView::cornerFor(r.card, window, r.previous), r.expected)
            << r.card.x() << "," << r.card.y();
    // The window corner is rounded with 20 points, every other corner with 10.
    const QRectF card(0, 0, 100, 100);
    // A point is cut off when it lies farther from the corner's centre than the radius. For the
    // 20-point corner the centre is (20, 80), and (3, 97) is about 24 away. For a 10-point corner
    // at the top left the centre is (10, 10): (1, 1) is about 12.7 away and outside, (4, 4) about
    // 8.5 away and inside.
    const QPainterPath left = PaletteRoundedCornersView::paletteCardPath(card, C::lowerLeft);
    EXPECT_FALSE(left.contains(QPointF(3, 97)));
    EXPECT_FALSE(left.contains(QPointF(1, 1)));
    EXPECT_TRUE(left.contains(QPointF(4, 4))) << "the top corners keep 10 points";
    EXPECT_TRUE(left.contains(QPointF(96, 96))) << "a 10-point corner keeps (96, 96)";
    EXPECT_FALSE(PaletteRoundedCornersView::paletteCardPath(card, C::none).contains(QPointF(1, 99)));
    // The point (3, 95) tells the two radii apart. It is about 8.6 from the centre of a 10-point
    // corner and so inside, but about 22.7 from the centre of a 20-point one and so outside.
    EXPECT_TRUE(PaletteRoundedCornersView::paletteCardPath(card, C::none).contains(QPointF(3, 95)));
    EXPECT_FALSE(left.contains(QPointF(3, 95)));
}

TEST_F(RoundedPaletteChromeTest, ColumnWidthsFollowTheirKindAndTabs)
{
    // The count may go up to 7, the number of kinds listed below.
    auto groupOf = [](int n, bool hidden = false) {
        PaletteList list;
        const T kinds[] = {T::align, T::color, T::line, T::fill, T::font, T::image, T::stroke};
        for (int i = 0; i < n; ++i) {
            list.append(Palette::make(kinds[i]));
            list.last()->setHidden(hidden);
        }
        return PaletteGroup::make(list);
    };
    const PaletteContainerPtr compact = PaletteContainer::make({groupOf(2)});
    compact->setCompact(true);
    const PaletteContainerPtr seven = PaletteContainer::make({groupOf(7)});
    const PaletteContainerPtr five = PaletteContainer::make({groupOf(5)});
    const PaletteContainerPtr hidden = PaletteContainer::make({groupOf(3, true)});
    // The same compact column is put in two groups, because its width depends on whether another
    // column follows it.
    const PaletteContainerGroupPtr alone = PaletteContainerGroup::make({compact}, PaletteContainerGroupType::rightSidebar);
    const PaletteContainerGroupPtr pair =
        PaletteContainerGroup::make({compact, seven}, PaletteContainerGroupType::rightSidebar);
    const double inf = std::numeric_limits<double>::infinity();
    const double minPalette = PaletteTypes::minimumWidth(T::align);
    // A compact column has equal limits and so cannot be resized; the second strip of a last
    // column adds 8 points. An open column needs 44 points per tab plus 24: 332 for seven tabs and
    // 244 for five, raised to the palette's own minimum where that is larger. It has no upper
    // limit. A column whose palettes are all hidden gets 120.
    const struct
    {
        PaletteContainerPtr container;
        PaletteContainerGroupPtr group;
        double minimum, maximum;
    } rows[] = {
        {compact, alone, 52, 52},  // the last column has both side strips
        {compact, pair, 44, 44},   // another follows it: one strip
        {seven, pair, 332, inf},   // 44 x 7 + 24
        {five, pair, std::max(244.0, minPalette), inf},
        {hidden, pair, 120, inf},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(RoundedPaletteSidebar::minimumWidth(*r.container, *r.group), r.minimum);
        EXPECT_EQ(RoundedPaletteSidebar::maximumWidth(*r.container, *r.group), r.maximum);
    }
}

TEST_F(RoundedPaletteChromeTest, ARestoredCompactStateIsAppliedOnceWhenItDiffers)
{
    const PaletteContainerPtr column = PaletteContainer::make({PaletteGroup::make({Palette::make(T::align)})});
    const PaletteContainerGroupPtr sidebar = PaletteContainerGroup::make({column}, PaletteContainerGroupType::rightSidebar);
    RoundedPaletteSidebar view(column, false, environment(sidebar));
    // These names are how the drop strips are found, both here and for the drop below, so renaming
    // a strip in the view breaks the search.
    for (const char *strip : {"paletteColumnDropTarget", "paletteDropTop", "paletteDropLeft", "paletteDropRight"})
        EXPECT_TRUE(view.findChild<PaletteDropTarget *>(QString::fromLatin1(strip))) << strip;
    // A payload without palettes leaves no empty group behind.
    QMimeData empty;
    empty.setData(QString::fromLatin1(PaletteDragData::mimeType), PaletteDragData{{}, {}, {}}.toJson());
    auto *columnTarget = view.findChild<PaletteDropTarget *>(QStringLiteral("paletteColumnDropTarget"));
    // The payload has the right type but an empty list. The drop must not turn it into a new
    // group, so the column still has its one group.
    QDropEvent drop(QPoint(2, 2), Qt::MoveAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(columnTarget, &drop);
    EXPECT_EQ(column->paletteGroups().size(), 1);
    view.restoreCompactState(); // nothing saved
    EXPECT_FALSE(column->compact());
    // A saved state equal to the present one must do nothing. Applying it as a toggle would make
    // the column compact here.
    model->setContainerCompactState(column->id(), false);
    view.restoreCompactState(); // the same as now
    EXPECT_FALSE(column->compact());
    model->setContainerCompactState(column->id(), true);
    view.restoreCompactState();
    EXPECT_TRUE(column->compact());
    // The column now agrees with the saved state, so the second call must leave it; another toggle
    // would open it again.
    view.restoreCompactState();
    EXPECT_TRUE(column->compact()) << "toggled exactly once";
}

TEST_F(RoundedPaletteChromeTest, CardsFallBackToTheirHeaderAndToggleOnlyFullAndMedium)
{
    const PalettePtr align = Palette::make(T::align);
    const PaletteGroupPtr group = PaletteGroup::make({align});
    const PaletteContainerPtr container = PaletteContainer::make({group});
    container->setType(PaletteContainerGroupType::rightSidebar);
    // Inside a column, which gives the card whatever height it has.
    QWidget column;
    // The column is the card's parent and deletes it. The card is not in a layout, so the test
    // sets its height directly and can give it too little.
    auto *card = new RoundedPaletteView(container, group, 0, false, environment(), &column);
    column.resize(300, 600);
    column.show();
    card->setGeometry(0, 0, 300, card->sizeHint().height());
    settle();
    EXPECT_TRUE(card->showsFullCard());
    EXPECT_TRUE(card->findChild<QToolButton *>(QStringLiteral("paletteDisplayModeToggle")));
    EXPECT_TRUE(card->findChild<PaletteRoundedCornersView *>());
    save(*card, QStringLiteral("RoundedPaletteCard.png"));
    // The minimum height has room for the header but not for the palette below it, which makes the
    // card fall back without the group being collapsed.
    card->setGeometry(0, 0, 300, card->minimumSizeHint().height());
    settle();
    EXPECT_FALSE(card->showsFullCard()) << "too short for the full card: the header alone";

    // Full and medium swap with each other. Ruler and HUD have no partner in this toggle and must
    // come out unchanged.
    const struct
    {
        DisplayMode mode, after;
    } rows[] = {{DisplayMode::full, DisplayMode::medium},
                {DisplayMode::medium, DisplayMode::full},
                {DisplayMode::ruler, DisplayMode::ruler},
                {DisplayMode::hud, DisplayMode::hud}};
    for (const auto &r : rows) {
        align->setUserDisplayMode(r.mode);
        RoundedPaletteView::toggleDisplayMode(*container, *align);
        EXPECT_EQ(align->userDisplayMode(), r.after);
    }

    // A collapsed group shows its header only, whatever the room; a floating window's has no
    // rounded background.
    group->setCollapsed(true);
    container->setType(PaletteContainerGroupType::window);
    RoundedPaletteView collapsed(container, group, 0, false, environment());
    collapsed.resize(300, 600);
    EXPECT_FALSE(collapsed.showsFullCard());
    EXPECT_TRUE(collapsed.findChild<RoundedPaletteTabGroupHeaderView *>());
    EXPECT_FALSE(collapsed.findChild<PaletteRoundedCornersView *>());
    // A flexible card never asks for less than 230 points while it shows in full.
    group->setCollapsed(false);
    // The fourth argument marks the card as flexible. The group is opened again first, since the
    // lower limit applies to a card shown in full.
    RoundedPaletteView flexible(container, group, 0, true, environment());
    EXPECT_GE(flexible.sizeHint().height(), RoundedPaletteView::flexibleMinimumHeight);
}

TEST_F(RoundedPaletteChromeTest, GroupsTakeTheirRememberedStateOnceTheWindowIsRestored)
{
    const PalettePtr a = Palette::make(T::align), b = Palette::make(T::color), hidden = Palette::make(T::line);
    hidden->setHidden(true);
    const PaletteGroupPtr group = PaletteGroup::make({a, b, hidden});
    const PaletteContainerPtr container = PaletteContainer::make({group});
    container->select(*a, group);
    // This has to be set before the card is made. The card then finds remembered values but must
    // wait, and the change to true further down is what makes it apply them.
    model->setViewRestorationFinished(false);
    model->setGroupSelectedPaletteType({{group->id(), QStringLiteral("color")}});
    model->setGroupsCollapsed({group->id()});
    RoundedPaletteView card(container, group, 0, false, environment());
    EXPECT_EQ(group->selectedType(), T::align) << "nothing before the window is restored";
    EXPECT_FALSE(group->collapsed());
    model->setViewRestorationFinished(true);
    settle();
    EXPECT_EQ(group->selectedType(), T::color);
    EXPECT_TRUE(group->collapsed());
    // A remembered kind that is hidden leaves the selection as it is.
    model->setGroupSelectedPaletteType({{group->id(), QStringLiteral("line")}});
    RoundedPaletteView::restoreGroupState(*group, *container, *model);
    EXPECT_EQ(group->selectedType(), T::color);
}

TEST_F(RoundedPaletteChromeTest, ACompactColumnShowsAStripAndAButtonPerVisiblePalette)
{
    const PalettePtr hidden = Palette::make(T::align);
    hidden->setHidden(true);
    const PaletteGroupPtr two = PaletteGroup::make({Palette::make(T::fill), Palette::make(T::line)});
    const PaletteGroupPtr none = PaletteGroup::make({hidden});
    // A group's title joins the names of its palettes with commas; a single palette gives just its
    // name.
    EXPECT_EQ(PaletteColumnHeader::title(*two), QStringLiteral("Fill, Line"));
    EXPECT_EQ(PaletteColumnHeader::title(*PaletteGroup::make({Palette::make(T::fill)})), QStringLiteral("Fill"));
    const PaletteContainerPtr right = PaletteContainer::make({two, none});
    right->setType(PaletteContainerGroupType::rightSidebar);
    right->setCompact(true);
    // The popover opens on the side away from the window's edge: to the left of a right sidebar
    // and to the right of a left one. The empty column shows that the side depends on the column's
    // type and not on its content.
    EXPECT_EQ(PaletteColumnView::popoverEdge(*right), Qt::LeftEdge);
    const PaletteContainerPtr left = PaletteContainer::make({});
    left->setType(PaletteContainerGroupType::leftSidebar);
    EXPECT_EQ(PaletteColumnView::popoverEdge(*left), Qt::RightEdge);

    RoundedCompactPaletteView column(right, right->paletteGroups(), environment());
    const QList<PaletteColumnView *> groups = column.findChildren<PaletteColumnView *>();
    // The group whose palettes are all hidden still gets its view, header and drop strip, so
    // palettes can be dropped there. It has no buttons.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->buttons().size(), 2);
    EXPECT_EQ(groups[1]->buttons().size(), 0) << "all hidden: the strip alone";
    EXPECT_EQ(column.findChildren<PaletteColumnHeader *>().size(), 2);
    EXPECT_EQ(column.findChildren<PaletteDropTarget *>(QStringLiteral("paletteDropInterCell")).size(), 2);
    column.resize(60, 200);
    column.show();
    settle();
    save(column, QStringLiteral("RoundedCompactColumn.png"));
}

// In a compact column a hidden palette pulses above the button of the palette it comes back
// before, and below the last button when it follows every shown one.
TEST_F(RoundedPaletteChromeTest, AHiddenPalettePulsesBesideTheCompactColumnsButtons)
{
    const PalettePtr shadow = Palette::make(T::shadow), stroke = Palette::make(T::stroke);
    shadow->setHidden(true);
    stroke->setHidden(true);
    // The order is Fill, hidden Shadow, Line, hidden Stroke, which gives two buttons. Shadow would
    // come back just above Line, and Stroke after it at the end.
    const PaletteGroupPtr group = PaletteGroup::make({Palette::make(T::fill), shadow, Palette::make(T::line), stroke});
    const PaletteContainerPtr right = PaletteContainer::make({group});
    right->setType(PaletteContainerGroupType::rightSidebar);
    right->setCompact(true);
    RoundedCompactPaletteView column(right, right->paletteGroups(), environment());
    column.resize(60, 240);
    column.show();
    settle();
    const QList<PalettePopoverButton *> buttons = column.findChildren<PaletteColumnView *>().value(0)->buttons();
    ASSERT_EQ(buttons.size(), 2);
    // Both pulses belong to the area around the Line button: one pixel below its top edge for
    // Shadow and just above its bottom edge for Stroke. The points are mapped to the column, from
    // which the pictures are grabbed.
    QWidget *lineArea = buttons[1]->parentWidget();
    const QPoint top = lineArea->mapTo(&column, QPoint(lineArea->width() / 2, 1));
    const QPoint bottom = lineArea->mapTo(&column, QPoint(lineArea->width() / 2, lineArea->height() - 2));
    const QImage before = column.grab().toImage();
    EXPECT_FALSE(pulseAt(column, T::shadow, top, before).isNull()) << "above the Line button";
    // The same earlier picture serves both comparisons, so the first pulse has to be gone before
    // the second begins.
    model->highlightedPalette.set(T::none);
    settle();
    EXPECT_FALSE(pulseAt(column, T::stroke, bottom, before).isNull()) << "below the last button";
}

TEST_F(RoundedPaletteChromeTest, ATornOffPanelStaysOpenAndRemembersItsSize)
{
    PaletteEnvironment env = environment();
    const PalettePtr align = Palette::make(T::align);
    const PaletteContainerPtr container = PaletteContainer::make({PaletteGroup::make({align})});
    // The anchor is what the popovers attach to. It is kept until the end of the test and deleted
    // there, after the last of them has closed.
    auto *anchor = new QWidget;
    anchor->resize(40, 40);
    anchor->show();
    QWidget *popover = PalettePopovers::popover(align, container, env, anchor, Qt::LeftEdge);
    auto *header = popover->findChild<PalettePopoverHeaderView *>();
    ASSERT_TRUE(header);
    // Dragging the header away tears the popover off.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 5));
    // The header is pulled 40 across and 25 down, about 47 points. The popover then gives way to a
    // panel, so its pointer and its header's are not used after this; what follows goes through
    // the panel.
    QTest::mouseMove(header, QPoint(80, 30));
    settle();
    const QList<PalettePanel *> panels = PalettePanel::openPanels();
    ASSERT_EQ(panels.size(), 1);
    PalettePanel *panel = panels.first();
    EXPECT_TRUE(PalettePopovers::openPopovers().isEmpty()) << "the popover closed";
    auto *panelHeader = panel->findChild<PalettePopoverHeaderView *>();
    ASSERT_TRUE(panelHeader && panelHeader->isDetached());
    EXPECT_TRUE(panelHeader->findChild<QToolButton *>(QStringLiteral("palettePopoverClose"))) << "always a close button";
    save(*panel, QStringLiteral("PalettePanel.png"));

    // Closing the window's popovers leaves the panel; closing those of its kind takes it too.
    PalettePopovers::closePalettePopovers(nullptr, nullptr);
    PalettePopovers::closePalettePopovers(nullptr, Palette::make(T::color));
    settle();
    EXPECT_EQ(PalettePanel::openPanels().size(), 1);

    // A fixed-height palette keeps its saved height; its width follows the panel.
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QStringLiteral("320.0 200.0"), align->popoverSizeKey());
    EXPECT_EQ(PalettePanel::savedSizeText(*align, QSizeF(400, 500)), QStringLiteral("400.0 200.0"));
    const PalettePtr layers = Palette::make(T::layers);
    layers->setFlexibleHeight(true);
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QStringLiteral("320.0 200.0"), layers->popoverSizeKey());
    EXPECT_EQ(PalettePanel::savedSizeText(*layers, QSizeF(400, 500)), QStringLiteral("400.0 500.0"));
    EXPECT_FALSE(PalettePanel::becomesKeyOnlyIfNeeded(T::layers));
    EXPECT_TRUE(PalettePanel::becomesKeyOnlyIfNeeded(T::align));

    // The palette stands padded under the header, with the form chevron where its kind has one.
    auto *padding = panel->findChild<QWidget *>(QStringLiteral("palettePopoverPadding"));
    ASSERT_TRUE(padding);
    // The margins run left, top, right, bottom. Layers has none at the sides or the top, so its
    // content reaches the panel's edges there.
    EXPECT_EQ(padding->layout()->contentsMargins(), QMargins(17, 8, 17, 21));
    EXPECT_EQ(PalettePopoverContent::paletteMargins(*layers), QMargins(0, 0, 0, 8));
    EXPECT_TRUE(panel->findChild<QToolButton *>(QStringLiteral("paletteDisplayModeToggle")));

    // The close command ends the editing in progress; a field that does not take its text beeps
    // and keeps the panel open.
    auto *field = new QLineEdit(padding);
    // The field starts empty, and empty text does not satisfy a validator for 1 to 9.
    field->setValidator(new QIntValidator(1, 9, field));
    padding->layout()->addWidget(field);
    panel->activateWindow();
    // Keyboard focus takes effect only in the active window, and the refusal below depends on the
    // field being edited. Without the wait the focus might not have arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    field->setFocus();
    settle();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(panel->performClose());
    EXPECT_TRUE(panel->isVisible());
    // With a valid text the close command further down can end the editing and succeed.
    field->setText(QStringLiteral("5"));
    field->setFocus();

    // Changing the closing rule closes an attached popover, never a panel.
    QWidget *another = PalettePopovers::popover(Palette::make(T::color), container, env, anchor, Qt::LeftEdge);
    // The popover may be deleted as it closes. The guarded pointer then becomes null, so the check
    // below accepts both a deleted and a hidden popover.
    QPointer<QWidget> attached = another;
    // The setting starts as true here, and changing it to false is what closes the attached
    // popover. The torn-off panel must still be counted afterwards.
    VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true)->setBoolValue(false);
    settle();
    EXPECT_FALSE(attached && attached->isVisible());
    EXPECT_EQ(PalettePanel::openPanels().size(), 1);
    EXPECT_TRUE(panel->performClose());
    settle();
    EXPECT_TRUE(PalettePanel::openPanels().isEmpty());
    // A panel can also be made directly, without an open popover or an anchor. The guarded pointer
    // shows later that closing deletes it and does not just hide it.
    QPointer<PalettePanel> closing = PalettePanel::detach(align, container, env, nullptr);
    ASSERT_EQ(PalettePanel::openPanels().size(), 1);
    // The palette passed here is a new object, not the one in the panel, so the match is by kind.
    PalettePopovers::closePalettePopovers(nullptr, Palette::make(T::align));
    settle();
    EXPECT_TRUE(PalettePanel::openPanels().isEmpty());
    EXPECT_FALSE(closing) << "a closed panel and its palette view go";
    delete anchor;
}

TEST_F(RoundedPaletteChromeTest, FloatingWindowRecordsFollowMovesClosesAndHiding)
{
    PaletteWindowOpener opener;
    // The opener is told of the model before a window is opened, and told that it goes away at the
    // end, before the fixture destroys the model.
    opener.modelDidAppear(*model, environment());
    const PaletteContainerGroupPtr place = PaletteContainerGroup::make(
        {PaletteContainer::make({PaletteGroup::make({Palette::make(T::align)})})}, PaletteContainerGroupType::window);
    const PaletteWindowData record(place);
    // The record must be in the manager's list before the window opens, because the later moves,
    // hiding and closing are checked by what happens to that entry.
    PaletteWindowDataManager::shared().setWindows({record});
    opener.openWindow(record, *model, nullptr, std::nullopt);
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    PaletteWindow *window = PaletteWindow::paletteWindows().first();
    EXPECT_GE(window->width(), 292) << "a window never placed is at least a palette wide";
    EXPECT_FALSE(PaletteWindow::toolWindow());
    EXPECT_TRUE(window->findChild<RoundedPaletteTabGroupHeaderView *>()) << "rounded tab headers in a window too";
    EXPECT_FALSE(window->findChild<PaletteRoundedCornersView *>()) << "but no rounded card background";
    settle();
    save(*window, QStringLiteral("FloatingPaletteWindow.png"));

    window->move(140, 90);
    settle();
    const PaletteWindowData moved = PaletteWindowDataManager::shared().windows().first();
    EXPECT_EQ(moved.state, PaletteWindowState::open);
    // The frame is compared with the window's geometry and not with (140, 90), so the test holds
    // wherever the platform puts the window.
    EXPECT_EQ(moved.frame, QRectF(window->geometry())) << "the content rectangle where it is now";
    // The id ties a window to its record. It has to stay the same while the frame and the state
    // change.
    EXPECT_EQ(moved.autosaveID, record.autosaveID);
    EXPECT_FALSE(windows->stringValue().isEmpty()) << "the window list is written";

    window->hideWindow();
    settle();
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().state, PaletteWindowState::hidden);
    // Opening the same record again brings back one window and not a second beside the hidden one.
    opener.openWindow(record, *model, nullptr, std::nullopt);
    ASSERT_EQ(PaletteWindow::paletteWindows().size(), 1);
    PaletteWindow::paletteWindows().first()->close();
    settle();
    // Hidden and closed are separate states in the record: the window's own hide command gives the
    // first, closing it the second.
    EXPECT_EQ(PaletteWindowDataManager::shared().windows().first().state, PaletteWindowState::closed);
    opener.modelWillGoAway(*model);
}

TEST_F(RoundedPaletteChromeTest, AFloatingWindowTakesItsContentsHeightOnlyWhenNothingInItStretches)
{
    PaletteWindowOpener opener;
    opener.modelDidAppear(*model, environment());
    // Opens a window with one palette and finds it again by the record's id, since others may be
    // open at the same time. The answer is null when no window has that id, which the callers
    // check.
    const auto openWindow = [&](PaletteType type, QRectF frame) -> PaletteWindow * {
        const PaletteContainerGroupPtr place = PaletteContainerGroup::make(
            {PaletteContainer::make({PaletteGroup::make({Palette::make(type)})})}, PaletteContainerGroupType::window);
        PaletteWindowData record(place);
        record.frame = frame;
        opener.openWindow(record, *model, nullptr, std::nullopt);
        for (PaletteWindow *window : PaletteWindow::paletteWindows())
            if (window->autosaveID() == record.autosaveID)
                return window;
        return nullptr;
    };

    // Never placed: a window of fixed-height palettes is as tall as its content; the tool
    // palette's window and a window with a stretching palette are given more.
    struct Case {
        PaletteType type;
        bool hugsContent;
    };
    for (const Case &c : {Case {T::align, true}, Case {T::tool, false}, Case {T::layers, false}}) {
        SCOPED_TRACE(PaletteTypes::rawValue(c.type).toStdString());
        // An empty rectangle stands for a window that was never placed, so the window has to
        // choose its own height.
        PaletteWindow *window = openWindow(c.type, QRectF());
        ASSERT_TRUE(window);
        settle();
        if (c.hugsContent)
            EXPECT_EQ(window->height(), window->sizeHint().height());
        else
            EXPECT_GT(window->height(), window->sizeHint().height());
        // The window is closed before the next case so that its size or place cannot affect the
        // one that follows.
        window->close();
        settle();
    }

    // Placed too short: only the window of fixed-height palettes grows to its content.
    PaletteWindow *fixed = openWindow(T::align, QRectF(100, 100, 300, 120));
    PaletteWindow *flexible = openWindow(T::layers, QRectF(500, 100, 300, 120));
    ASSERT_TRUE(fixed && flexible);
    settle();
    EXPECT_GT(fixed->height(), 120);
    EXPECT_EQ(flexible->height(), 120);

    // A stretching palette added to the fixed window: the window's height is its own now.
    const int before = fixed->height();
    fixed->group()->addContainer(PaletteGroup::make({Palette::make(T::layers)}));
    settle();
    // The first check proves that the content now asks for more room; without it an unchanged
    // height would prove nothing.
    EXPECT_GT(fixed->sizeHint().height(), before);
    EXPECT_EQ(fixed->height(), before);
    fixed->close();
    flexible->close();
    settle();
}

TEST_F(RoundedPaletteChromeTest, SplitViewDividersKeepTheirPanesUsable)
{
    const PaletteGroupPtr fixedA = PaletteGroup::make({Palette::make(T::align)});
    fixedA->setFixedHeight(true);
    const PaletteGroupPtr fixedB = PaletteGroup::make({Palette::make(T::fill)});
    fixedB->setFixedHeight(true);
    const PaletteGroupPtr flexible = PaletteGroup::make({Palette::make(T::layers)});
    flexible->setFixedHeight(false);
    const PaletteGroupList three {fixedA, fixedB, flexible}, onlyFixed {fixedA}, oneFlexible {flexible};
    // Each group needs 44 points, so three need 132. A pane without a segment gets 31.
    EXPECT_EQ(PaletteSplitView::minimumSegmentHeight(&three), 132);
    EXPECT_EQ(PaletteSplitView::minimumSegmentHeight(nullptr), 31);
    const double H = 800;
    // The snapping zones are 230 points deep. In a height of 800 a proposal below 230 goes to the
    // pane's minimum of 44, one beyond 570 goes to 800 - 44 = 756, and 400 stays. With fixed
    // groups alone the divider cannot move: the first is held 44 from the top and the next 44 from
    // the bottom.
    const struct
    {
        const PaletteGroupList *segment;
        double proposed;
        int divider;
        double expected;
    } rows[] = {
        {&oneFlexible, 200, 0, 44},      // within 230 of the top: the pane's minimum
        {&oneFlexible, 650, 0, H - 44},  // within 230 of the bottom: the height less that minimum
        {&oneFlexible, 400, 0, 400},     // in between: free
        {&onlyFixed, 400, 0, 44},        // fixed groups: always at the minimum
        {&onlyFixed, 400, 1, H - 44},
        {nullptr, 333, 0, 333},          // a pane without a segment
    };
    for (const auto &r : rows)
        EXPECT_EQ(PaletteSplitView::constrainedSplitPosition(r.segment, r.proposed, r.divider, H), r.expected)
            << r.proposed;

    // A flexible group ends a pane, so the three groups make two panes: Align with Layers, then
    // Outlining.
    const PaletteContainerPtr container = PaletteContainer::make({fixedA, flexible, PaletteGroup::make({Palette::make(T::outlining)})});
    container->paletteGroups().last()->setFixedHeight(false);
    PaletteSplitView split(container, paletteGroupSections(container->visiblePaletteGroups()),
                           [](const PaletteGroupPtr &) { return new QWidget; });
    EXPECT_EQ(split.autosaveKey(), QStringLiteral("PaletteSplitView.") + container->id().toString(QUuid::WithoutBraces));
    ASSERT_EQ(split.count(), 2);
    split.resize(300, H);
    split.show();
    settle();
    // A position of 150 is within 230 of the top, so the divider goes to the first pane's minimum,
    // 2 x 44 = 88. The drag to 400 below is in the free zone and stays.
    split.dragDivider(0, 150);
    EXPECT_EQ(split.sizes().first(), 88) << "snapped to the first pane's minimum (two groups)";
    split.dragDivider(0, 400);
    EXPECT_NEAR(split.sizes().first(), 400, 1);
    // Dragging a divider also writes the sizes under the split view's key, which carries the
    // container's id so that two columns do not share them.
    EXPECT_FALSE(VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(split.autosaveKey()).isEmpty());

    // With its flexible group collapsed, a pane gives its height to the flexible one below.
    flexible->setCollapsed(true);
    // The split is made after the collapse. Its first pane now holds a fixed and a collapsed
    // group, neither of which can use extra height.
    PaletteSplitView collapsed(container, paletteGroupSections(container->visiblePaletteGroups()),
                               [](const PaletteGroupPtr &) { return new QWidget; });
    collapsed.resize(300, H);
    collapsed.show();
    // The panes start out equal so that the fit has something to change. The first then shrinks to
    // 88 and the second takes the rest, leaving out the thickness of the divider.
    collapsed.setSizes({400, 400});
    collapsed.fitFixedPanes();
    EXPECT_EQ(collapsed.sizes().first(), 88);
    EXPECT_EQ(collapsed.sizes().first() + collapsed.sizes().last(), 800 - collapsed.handleWidth());
}

TEST_F(RoundedPaletteChromeTest, AShortFlexiblePaneOfTheColumnsPriorityOpens)
{
    // Two flexible groups, one pane each; the opening applies only when their priority equals
    // the column's group count.
    const auto split = [](qint64 priority, QList<int> sizes) {
        const PaletteGroupPtr a = PaletteGroup::make({Palette::make(T::layers)}, priority);
        const PaletteGroupPtr b = PaletteGroup::make({Palette::make(T::outlining)}, priority);
        a->setFixedHeight(false);
        b->setFixedHeight(false);
        const PaletteContainerPtr container = PaletteContainer::make({a, b});
        auto view = std::make_unique<PaletteSplitView>(container, paletteGroupSections(container->visiblePaletteGroups()),
                                                       [](const PaletteGroupPtr &) { return new QWidget; });
        view->resize(300, 800);
        view->show();
        view->setSizes(sizes);
        view->openShortFlexiblePanes();
        return view;
    };
    // The priority 2 equals the number of groups, so the short first pane of 100 is opened to 231,
    // one point past the 230-point snapping zone.
    EXPECT_EQ(split(2, {100, 697})->sizes().first(), 231) << "the first pane opens downwards";
    {
        const auto view = split(2, {700, 97});
        // The last pane has nothing beneath it to take height from, so the divider moves up from
        // 700 to 569, which is 231 above the bottom.
        EXPECT_EQ(view->sizes().first(), 800 - 231) << "no room below: the divider above moves up";
    }
    // With priority 1 in a column of two groups the rule does not apply, and the first pane stays
    // at 100 although it is just as short.
    EXPECT_EQ(split(1, {100, 697})->sizes().first(), 100) << "another priority: left alone";
}

} // namespace
