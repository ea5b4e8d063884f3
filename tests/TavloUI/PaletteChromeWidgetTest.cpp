// The palette chrome driven as a person uses it under the offscreen platform: a column too short
// for its groups, a tab strip that narrows, the chevron that switches a palette's form, and the
// context palette's rows for an empty window; the "…" menu button, which shows no arrow.

#include "support/ViewTestSupport.h"

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteChrome/PaletteColumnSelection.h>
#include <TavloUI/PaletteChrome/PaletteLayouts.h>
#include <TavloUI/PaletteChrome/PaletteTabActions.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using T = PaletteType;

// A block with a fixed minimum and ideal size.
class Block : public QWidget
{
public:
    Block(QSize min, QSize ideal) : m_ideal(ideal) { setMinimumSize(min); }
    QSize sizeHint() const override { return m_ideal; }

private:
    QSize m_ideal;
};

struct PaletteChromeWidgetTest : ::testing::Test
{
    void SetUp() override { ensureApplication(); }
};

TEST_F(PaletteChromeWidgetTest, AShortColumnGivesItsLowestPriorityGroupOnlyItsMinimum)
{
    QWidget column;
    auto *layout = new PaletteColumnLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    Block *blocks[3];
    const T types[] = {T::align, T::color, T::line};
    for (int i = 0; i < 3; ++i) {
        blocks[i] = new Block({100, 20}, {100, 100});
        LayoutSubview values;
        values.type = types[i];
        values.priority = 3 - i;
        layout->addWidget(blocks[i], values);
    }
    EXPECT_EQ(layout->minimumSize(), QSize(100, 60));
    EXPECT_EQ(layout->sizeHint(), QSize(100, 300));
    column.resize(100, 250);
    column.show();
    QApplication::processEvents();
    EXPECT_EQ(blocks[0]->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(blocks[1]->geometry(), QRect(0, 100, 100, 100));
    EXPECT_EQ(blocks[2]->geometry(), QRect(0, 200, 100, 20));
    column.resize(100, 400);
    QApplication::processEvents();
    EXPECT_EQ(blocks[2]->height(), 100);
}

TEST_F(PaletteChromeWidgetTest, DisplayModeToggleLeavesTheFixedForms)
{
    const struct
    {
        DisplayMode mode, toggled;
        const char *chevron;
    } rows[] = {
        {DisplayMode::full, DisplayMode::medium, "chevron.up"},
        {DisplayMode::medium, DisplayMode::full, "chevron.down"},
        {DisplayMode::ruler, DisplayMode::ruler, "chevron.down"},
        {DisplayMode::smart, DisplayMode::smart, "chevron.down"},
        {DisplayMode::hud, DisplayMode::hud, "chevron.down"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(DisplayModes::toggled(r.mode), r.toggled);
        EXPECT_EQ(DisplayModes::chevronImageName(r.mode), QString::fromLatin1(r.chevron));
    }
}

TEST_F(PaletteChromeWidgetTest, ContextPaletteWithoutAWindowShowsNoRows)
{
    ContextPalette palette{PaletteEnvironment{}};
    EXPECT_TRUE(palette.sections().empty()); // no window controller: no tool header either
    EXPECT_GE(palette.minimumHeight(), ContextPalette::minimumPaletteHeight);
}

QStringList menuTexts(const PaletteGroupPtr &group, const PaletteContainerPtr &container, const PalettePtr &palette)
{
    QMenu menu;
    PaletteTabActions::fill(menu, group, container, palette, PaletteEnvironment{});
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + (action->isChecked() ? QStringLiteral("*") : QString()));
    return texts;
}

TEST_F(PaletteChromeWidgetTest, TabMenusOfferWhatAppliesWhere)
{
    const PalettePtr fill = Palette::make(T::fill);
    const PalettePtr stroke = Palette::make(T::stroke);
    const PaletteGroupPtr pair = PaletteGroup::make({fill, stroke});
    const PaletteContainerPtr column = PaletteContainer::make({pair});
    // The menu of a tab acts on that tab's palette: stroke has no compact form.
    EXPECT_EQ(menuTexts(pair, column, stroke),
              QStringList({"Collapse", "-", "Close", "Close Group", "Hide", "Hide Group", "-",
                           "Open Palette in New Window", "Open Group in New Window", "-", "Compact Column"}));
    EXPECT_EQ(menuTexts(pair, column, fill).mid(0, 3), QStringList({"Compact Mode", "Detailed Mode*", "Collapse"}));

    const PalettePtr ruler = std::make_shared<Palette>(T::align, DisplayMode::ruler, false);
    const PaletteGroupPtr alone = PaletteGroup::make({ruler});
    const PaletteContainerPtr window = PaletteContainer::make({alone});
    window->setType(PaletteContainerGroupType::window);
    EXPECT_EQ(menuTexts(alone, window, nullptr), QStringList({"Compact Mode", "Detailed Mode", "Collapse", "-", "-"}));

    const PaletteContainerPtr compact = PaletteContainer::make({PaletteGroup::make({Palette::make(T::line)})});
    compact->setCompact(true);
    const PaletteGroupPtr compactGroup = compact->paletteGroups().first();
    EXPECT_EQ(menuTexts(compactGroup, compact, nullptr),
              QStringList({"-", "Close", "Hide", "-", "Open Palette in New Window", "-", "Expand Column"}));
}

TEST_F(PaletteChromeWidgetTest, AWindowsColumnSelectionFollowsItsPopoversOnly)
{
    const auto first = TavloViewModel::make();
    const auto second = TavloViewModel::make();
    ASSERT_TRUE(first->columnSelection.get() && second->columnSelection.get());
    int told = 0;
    NotificationToken token = first->columnSelection.get()->observeSelection([&told](const PaletteType &) { ++told; });
    PaletteEnvironment env;
    env.viewModel = first.get();
    const PalettePtr fill = Palette::make(T::fill);
    PalettePopoverButton button(fill, PaletteContainer::make({PaletteGroup::make({fill})}), env, Qt::LeftEdge);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(first->columnSelection.get()->selection(), T::fill);
    EXPECT_EQ(second->columnSelection.get()->selection(), T::none);
    QPointer<QWidget> popover = button.lastPopover();
    ASSERT_TRUE(popover);
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first->columnSelection.get()->selection(), T::none);
    const int before = told;
    first->columnSelection.get()->setSelection(T::none); // every store tells
    EXPECT_EQ(told, before + 1);
}

// The "…" button draws as the same button without a menu would (no arrow in its corner) and
// still opens its menu, filled afresh, as it is pressed.
TEST_F(PaletteChromeWidgetTest, TheEllipsisMenuButtonShowsNoArrowAndOpensItsMenu)
{
    int fills = 0;
    std::unique_ptr<QToolButton> button(makeEllipsisMenuButton(QStringLiteral("testMenu"), [&](QMenu &menu) {
        ++fills;
        menu.addAction(QStringLiteral("Item"));
    }));
    QToolButton plain;
    plain.setAutoRaise(true);
    plain.setText(button->text());
    for (QToolButton *each : {button.get(), &plain}) {
        each->resize(40, 24);
        each->ensurePolished();
    }
    ASSERT_TRUE(button->menu());
    EXPECT_EQ(button->grab().toImage(), plain.grab().toImage());
    // The same button given a menu the ordinary way shows the arrow: the comparison can fail.
    QToolButton arrowed;
    arrowed.setAutoRaise(true);
    arrowed.setText(button->text());
    arrowed.setPopupMode(QToolButton::InstantPopup);
    arrowed.setMenu(new QMenu(&arrowed));
    arrowed.resize(40, 24);
    EXPECT_NE(arrowed.grab().toImage(), plain.grab().toImage());

    button->show();
    QTimer::singleShot(0, [&] {
        if (QMenu *shown = button->menu(); shown && shown->isVisible())
            shown->close();
    });
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(fills, 1);
    ASSERT_EQ(button->menu()->actions().size(), 1);
}

} // namespace
