// The autoresizing palette in a document window: the six flags over the selection, the struts
// a click toggles (one undo step each, the last flexible option of an axis kept), the centre
// of the box, locks, and the preview's rectangle for each set of options.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/Inspectors/Autoresizing/AutoresizingPalette.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <QtTest/QTest>

namespace {

class AutoresizingPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        resizing = window->autoresizingViewModel.get();
    }
    void setMasks(int wideMask, int narrowMask)
    {
        VFWithoutUndo(undo(), [&] {
            wide->setAutoresizingMask(wideMask);
            narrow->setAutoresizingMask(narrowMask);
        });
        resizing->updatePalette();
    }

    std::shared_ptr<AutoresizingViewModel> resizing;
};

TEST_F(AutoresizingPaletteTest, FlagsMaskAndDisabledStruts)
{
    select({});
    EXPECT_TRUE(resizing->inspected().empty() || resizing->disabled());
    select({wide, narrow});
    setMasks(Graphic::WidthSizable | Graphic::HeightSizable, Graphic::WidthSizable | Graphic::HeightSizable);
    EXPECT_EQ(resizing->mask(), (std::vector<int> {Graphic::HeightSizable, Graphic::WidthSizable}));
    EXPECT_EQ(resizing->minXFlexible().wrappedValue(), MultipleValues<bool>::one(false));

    setMasks(Graphic::WidthSizable, 0);
    EXPECT_TRUE(resizing->widthFlexible().wrappedValue().isMultiple());
    EXPECT_EQ(resizing->mask(), std::vector<int> {}) << "a mixed option is not in the mask";

    // Width and both horizontal margins fixed: the horizontal struts are off.
    setMasks(Graphic::HeightSizable, Graphic::HeightSizable);
    for (int option : {int(Graphic::MinXMargin), int(Graphic::WidthSizable), int(Graphic::MaxXMargin)})
        EXPECT_TRUE(resizing->isToggleDisabled(option)) << option;
    EXPECT_FALSE(resizing->isToggleDisabled(Graphic::MinYMargin));
}

TEST_F(AutoresizingPaletteTest, ClickingStrutsTogglesOptionsInOneUndoStepEach)
{
    select({wide, narrow});
    setMasks(Graphic::WidthSizable | Graphic::MaxXMargin, Graphic::WidthSizable | Graphic::MaxXMargin);
    const PlistDictionary before = savedCanvas();
    PaletteEnvironment environment;
    environment.viewModel = window.get();
    AutoresizingPalette palette(environment);
    palette.show();
    settle();
    AutoresizingStrutControl *control = palette.control();
    auto click = [&](int option) {
        QTest::mouseClick(control, Qt::LeftButton, {}, AutoresizingStrutControl::strutFrame(option).center().toPoint());
        settle();
    };
    click(Graphic::MaxXMargin);
    EXPECT_EQ(wide->autoresizingMask(), int(Graphic::WidthSizable));
    EXPECT_EQ(narrow->autoresizingMask(), int(Graphic::WidthSizable));
    EXPECT_TRUE(resizing->isToggleDisabled(Graphic::WidthSizable)) << "the last flexible option of the axis";
    click(Graphic::WidthSizable);
    EXPECT_EQ(wide->autoresizingMask(), int(Graphic::WidthSizable)) << "a disabled strut does not react";
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);

    // The centre of the box: both flexible becomes both fixed where the axis allows it.
    setMasks(Graphic::WidthSizable | Graphic::HeightSizable | Graphic::MinXMargin | Graphic::MinYMargin,
             Graphic::WidthSizable | Graphic::HeightSizable | Graphic::MinXMargin | Graphic::MinYMargin);
    click(0);
    EXPECT_EQ(wide->autoresizingMask(), Graphic::MinXMargin | Graphic::MinYMargin);
    click(0);
    EXPECT_EQ(wide->autoresizingMask(), Graphic::WidthSizable | Graphic::HeightSizable | Graphic::MinXMargin | Graphic::MinYMargin);

    // A locked graphic keeps its mask; the other changes.
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(true); });
    resizing->updatePalette();
    click(Graphic::MinXMargin);
    EXPECT_FALSE(wide->autoresizingMask() & Graphic::MinXMargin);
    EXPECT_TRUE(narrow->autoresizingMask() & Graphic::MinXMargin);
    TestPictures::save(palette.grab(), QStringLiteral("autoresizing-palette.png"));
}

TEST(AutoresizingPreviewRect, FollowsTheOptionsOfEachAxis)
{
    const double s = 80;
    struct Case
    {
        int options;
        double x, width;
    };
    const Case cases[] = {
        {Graphic::MinXMargin | Graphic::WidthSizable | Graphic::MaxXMargin, s / 6, 2 * s / 3},
        {Graphic::WidthSizable, 5, s - 10},
        {Graphic::MinXMargin | Graphic::WidthSizable, (s - 5) / 2, (s - 5) / 2},
        {Graphic::WidthSizable | Graphic::MaxXMargin, 5, (s - 5) / 2},
        {Graphic::MinXMargin | Graphic::MaxXMargin, (s - 30) / 2, 30},
        {Graphic::MinXMargin, s - 35, 30},
        {Graphic::MaxXMargin, 5, 30},
        {0, 5, 30},
    };
    for (const Case &c : cases) {
        const QRectF r = autoresizingPreviewRect(s, c.options);
        EXPECT_DOUBLE_EQ(r.x(), c.x) << c.options;
        EXPECT_DOUBLE_EQ(r.width(), c.width) << c.options;
        // The vertical axis follows the same rules with its own options.
        const QRectF v = autoresizingPreviewRect(s, c.options << 3);
        EXPECT_DOUBLE_EQ(v.y(), c.x) << c.options;
        EXPECT_DOUBLE_EQ(v.height(), c.width) << c.options;
    }
}

// The window's refreshes pass a palette by while it is hidden; shown again, it shows the
// selection as it is then. (No palette of the window's own layouts shows the autoresizing
// options, so the palette made here is the view model's only view.)
TEST_F(AutoresizingPaletteTest, AHiddenPaletteIsNotRefreshedAndShowsTheNewSelectionWhenShownAgain)
{
    VFWithoutUndo(undo(), [&] {
        wide->setAutoresizingMask(Graphic::WidthSizable);
        narrow->setAutoresizingMask(Graphic::HeightSizable);
    });
    const std::unique_ptr<QWidget> content = palette(PaletteType::autoresizing, DisplayMode::full);
    select({wide});
    EXPECT_EQ(resizing->mask(), std::vector<int> {Graphic::WidthSizable});

    int refreshes = 0;
    const NotificationToken counting = resizing->observeRefresh([&](int) { ++refreshes; });
    content->hide();
    ASSERT_TRUE(resizing->mayPassBy());
    select({narrow});
    select({wide, narrow});
    select({narrow});
    EXPECT_EQ(refreshes, 0) << "a hidden palette's view model is not refreshed per change";

    content->show();
    settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(resizing->mask(), std::vector<int> {Graphic::HeightSizable});
    EXPECT_EQ(resizing->inspected(), GraphicList {narrow});

    // A value read while the palette is hidden is the current one.
    content->hide();
    select({wide});
    EXPECT_EQ(resizing->widthFlexible().wrappedValue(), MultipleValues<bool>::one(true));
    EXPECT_EQ(resizing->inspected(), GraphicList {wide});
    EXPECT_FALSE(resizing->disabled());
    EXPECT_EQ(refreshes, 2);
}

// What the refresh worked out (the mask, the graphics inspected) is as current as the inspected
// values when the palette is hidden: whatever asks first brings the view model up to date, once.
TEST_F(AutoresizingPaletteTest, TheMaskAndTheInspectedGraphicsOfAHiddenPaletteFollowTheSelection)
{
    VFWithoutUndo(undo(), [&] {
        wide->setAutoresizingMask(Graphic::WidthSizable);
        narrow->setAutoresizingMask(Graphic::HeightSizable);
    });
    const std::unique_ptr<QWidget> content = palette(PaletteType::autoresizing, DisplayMode::full);
    select({wide});
    content->hide();
    ASSERT_TRUE(resizing->mayPassBy());

    int refreshes = 0;
    const NotificationToken counting = resizing->observeRefresh([&](int) { ++refreshes; });
    select({narrow});
    EXPECT_EQ(resizing->mask(), std::vector<int> {Graphic::HeightSizable});
    EXPECT_EQ(resizing->inspected(), GraphicList {narrow});
    EXPECT_EQ(refreshes, 1);

    select({wide, narrow});
    EXPECT_EQ(resizing->inspected(), (GraphicList {wide, narrow}));
    EXPECT_EQ(resizing->mask(), std::vector<int> {}) << "no option is flexible on both";
    EXPECT_EQ(refreshes, 2);

    select({});
    EXPECT_TRUE(resizing->inspected().empty() || resizing->disabled());
    EXPECT_EQ(refreshes, 3);
}

} // namespace
