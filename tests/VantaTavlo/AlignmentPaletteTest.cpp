// The alignment palette through a real document window: its strips, what enables them, one
// undo step per arrangement restoring the saved canvas exactly, locks and read-only documents,
// the spacing field, and the palette in each display mode.
#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/Inspectors/Alignment/AlignmentButtonGroup.h>
#include <TavloUI/Inspectors/Alignment/AlignmentPalette.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Layout/AlignHelper.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Adds a third shape to the fixture's wide and narrow ones, because spreading between objects
// needs more than two, and sets the align behaviour to SelectionBounds before and after each test.
// The behaviour is a preference held by AlignHelper rather than by the window, so a test ending on
// Canvas would otherwise change what the next one starts with.
class AlignmentPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        // Added outside undo, so the insertion is not a step of its own. Tests that expect
        // canUndo() to be false after a single undo depend on this.
        VFWithoutUndo(undo(), [&] { canvas->addGraphic(ShapedGraphic::make(QRectF(150, 300, 80, 40)), canvas->layerAtIndex(0)); });
        third = findShape(80);
        ASSERT_TRUE(third);
        setBehavior(AlignHelperBehavior::SelectionBounds);
    }
    void TearDown() override { setBehavior(AlignHelperBehavior::SelectionBounds); }

    static void setBehavior(AlignHelperBehavior behavior) { AlignHelper::alignBehaviorPreference()->setEnumeratedValue(int(behavior)); }
    AlignmentViewModel &viewModel() const { return *window->alignmentViewModel.get(); }
    /// Clicks a strip button as a person does and waits for the arrangement to run.
    static void click(QToolButton *button)
    {
        // The arrangement starts only after performDelayMilliseconds, so the wait is three times
        // that long before events are settled; a check made sooner could read the old canvas. A
        // disabled button ignores click(), and then nothing runs.
        button->click();
        QTest::qWait(AlignmentButtonGroup::performDelayMilliseconds * 3);
        settle();
    }
    static AlignmentButtonGroup *strip(QWidget &palette, const char *firstImage)
    {
        // Strips are told apart by the image of their first button. That image can change with the
        // align behaviour, so null is a meaningful answer: no strip in the palette currently
        // starts with it.
        for (AlignmentButtonGroup *group : palette.findChildren<AlignmentButtonGroup *>())
            if (!group->buttons().empty() && group->buttons().front().image == QLatin1String(firstImage))
                return group;
        return nullptr;
    }

    GraphicPtr third;
};

// Every button of every strip arranges three shapes as one undo step that restores the saved
// canvas exactly.
TEST_F(AlignmentPaletteTest, EachButtonArrangesThreeShapesInOneUndoStep)
{
    select({wide, narrow, third});
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, DisplayMode::full);
    int buttons = 0;
    for (AlignmentButtonGroup *group : palette->findChildren<AlignmentButtonGroup *>()) {
        ASSERT_TRUE(group->isEnabled()) << qPrintable(group->buttons().front().image);
        for (size_t i = 0; i < group->buttons().size(); ++i) {
            const QString name = group->buttons()[i].image;
            // Taken afresh for each button and compared whole, so a difference anywhere in the
            // saved canvas shows, not only one in the frames.
            const PlistDictionary before = savedCanvas();
            click(group->buttonWidgets()[i]);
            EXPECT_FALSE(savedCanvas() == before) << qPrintable(name) << " moved nothing";
            ASSERT_TRUE(undo()->canUndo()) << qPrintable(name);
            undo()->undo();
            EXPECT_TRUE(savedCanvas() == before) << qPrintable(name) << " is not one step restoring the canvas";
            EXPECT_FALSE(undo()->canUndo()) << qPrintable(name);
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 12) << "rows, columns, two spreads and the offsets";

    // Top edges: all three stand on the top of the rectangle around them.
    click(strip(*palette, "alignRowTopSF")->buttonWidgets()[0]);
    for (const GraphicPtr &shape : {wide, narrow, third})
        EXPECT_DOUBLE_EQ(shape->geometricBounds().top(), 100);
    EXPECT_EQ(canvas->rowAlignment(), 0);
}

// What a strip needs: two graphics to align, three to spread, two to offset; against the canvas one
// (spreading between the outer objects still two).
TEST_F(AlignmentPaletteTest, StripsEnableByCountAndBehaviour)
{
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, DisplayMode::full);
    const struct
    {
        GraphicList selection;
        AlignHelperBehavior behavior;
        // One graphic against the canvas can be aligned and spread but not offset, as there is no
        // second one to keep a distance from.
        bool align, spread, offset;
    } cases[] = {
        {{}, AlignHelperBehavior::SelectionBounds, false, false, false},
        {{wide}, AlignHelperBehavior::SelectionBounds, false, false, false},
        {{wide}, AlignHelperBehavior::Canvas, true, true, false},
        {{wide, narrow}, AlignHelperBehavior::FirstObject, true, false, true},
        {{wide, narrow, third}, AlignHelperBehavior::SelectionBounds, true, true, true},
    };
    for (const auto &c : cases) {
        setBehavior(c.behavior);
        select(c.selection);
        // The row strip starts with another image while aligning to the canvas, so it has to be
        // looked up by the name that fits the case.
        const char *alignImage = c.behavior == AlignHelperBehavior::Canvas ? "alignCanvasRowTopTemplate" : "alignRowTopSF";
        AlignmentButtonGroup *align = strip(*palette, alignImage);
        ASSERT_TRUE(align) << alignImage;
        const int n = int(c.selection.size());
        EXPECT_EQ(align->isEnabled(), c.align) << n << " graphics, behaviour " << int(c.behavior);
        // With wide alone against the canvas, spread is true and this strip is enabled, yet n is
        // 1, so the strip between the outer objects must be disabled. With three graphics both are
        // enabled.
        EXPECT_EQ(strip(*palette, "distributeCanvasRowSF")->isEnabled(), c.spread) << n;
        // Spreading between the outer objects needs two, whatever the behaviour.
        EXPECT_EQ(strip(*palette, "distributeRowSF")->isEnabled(), c.spread && n >= 2) << n;
        EXPECT_EQ(strip(*palette, "evenRowSF")->isEnabled(), c.offset) << n;
        // These two need only a selection: one graphic under SelectionBounds enables them although
        // the strips checked above are all disabled.
        EXPECT_EQ(palette->findChild<QWidget *>(QStringLiteral("alignRow"))->isEnabled(), n > 0);
        EXPECT_EQ(palette->findChild<QPushButton *>(QStringLiteral("alignFitToGrid"))->isEnabled(), n > 0);
    }

    // The picker writes the shared preference and the strips follow it.
    auto *picker = palette->findChild<QComboBox *>(QStringLiteral("alignBehavior"));
    ASSERT_TRUE(picker);
    // Setting the index in code does not send activated, which Qt keeps for a choice made by the
    // user, so it is emitted by hand. The item is found by its data, the behaviour's integer
    // value.
    picker->setCurrentIndex(picker->findData(int(AlignHelperBehavior::Canvas)));
    emit picker->activated(picker->currentIndex());
    settle();
    EXPECT_EQ(AlignHelper::behavior(), AlignHelperBehavior::Canvas);
    EXPECT_TRUE(strip(*palette, "alignCanvasColumnLeftTemplate"));
    EXPECT_FALSE(strip(*palette, "alignColumnLeftSF"));
}

// Locked graphics stay where they are; a read-only document changes nothing at all.
TEST_F(AlignmentPaletteTest, LockedGraphicsAndReadOnlyDocumentsStay)
{
    // Locking outside undo leaves the alignment below as the only step, so the undo that follows
    // it empties the stack again for the read-only half.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide, narrow, third});
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, DisplayMode::full);
    EXPECT_EQ(viewModel().alignableGraphics().size(), 2u);
    const QRectF locked = wide->geometricBounds();
    click(strip(*palette, "alignColumnLeftSF")->buttonWidgets()[0]);
    EXPECT_EQ(wide->geometricBounds(), locked);
    EXPECT_DOUBLE_EQ(narrow->geometricBounds().left(), third->geometricBounds().left());
    undo()->undo();

    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });
    window->setReadOnly(true);
    window->updateGraphicPalettes();
    settle();
    const PlistDictionary before = savedCanvas();
    for (AlignmentButtonGroup *group : palette->findChildren<AlignmentButtonGroup *>())
        for (QToolButton *button : group->buttonWidgets())
            click(button);
    // Called on the view model directly, past the widgets and whether they are enabled, so here
    // the refusal cannot come from a disabled button.
    viewModel().setRowSpacing(30);
    viewModel().fitToGrid();
    viewModel().centerOnGrid();
    settle();
    EXPECT_TRUE(savedCanvas() == before);
    EXPECT_FALSE(undo()->canUndo());
    window->setReadOnly(false);
}

// The offset field sets the row and the column spacing; bad values are refused.
TEST_F(AlignmentPaletteTest, TheOffsetFieldSetsBothSpacings)
{
    select({wide, narrow, third});
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, DisplayMode::full);
    type(*palette, "alignOffset", QStringLiteral("20 pt"));
    EXPECT_DOUBLE_EQ(canvas->spaceBetweenObjectsInRow(), 20);
    EXPECT_DOUBLE_EQ(canvas->spaceBetweenObjectsInColumn(), 20);
    // One undo has to take back both spacings: the row is no longer 20 and the stack is empty, so
    // the column was not recorded as a second step.
    undo()->undo();
    EXPECT_NE(canvas->spaceBetweenObjectsInRow(), 20);
    EXPECT_FALSE(undo()->canUndo()) << "one step for both";

    // Text that is no number, a negative distance and a huge one: each must leave the row spacing
    // as it was and record no step.
    for (const char *bad : {"abc", "-5 pt", "1e12 pt"}) {
        const double row = canvas->spaceBetweenObjectsInRow();
        type(*palette, "alignOffset", QString::fromLatin1(bad));
        EXPECT_DOUBLE_EQ(canvas->spaceBetweenObjectsInRow(), row) << bad;
    }
    EXPECT_FALSE(undo()->canUndo());

    // Offsetting places the shapes one after the other with that spacing.
    type(*palette, "alignOffset", QStringLiteral("20 pt"));
    click(strip(*palette, "evenRowSF")->buttonWidgets()[0]);
    GraphicList row = {wide, narrow, third};
    // The order in which the button lays out the shapes is not assumed: they are sorted by left
    // edge, and each gap runs from one right edge to the next left edge. A right edge at 200 puts
    // the next left at 220.
    std::sort(row.begin(), row.end(), [](const GraphicPtr &a, const GraphicPtr &b) { return a->geometricBounds().left() < b->geometricBounds().left(); });
    EXPECT_NEAR(row[1]->geometricBounds().left() - row[0]->geometricBounds().right(), 20, 1e-6);
    EXPECT_NEAR(row[2]->geometricBounds().left() - row[1]->geometricBounds().right(), 20, 1e-6);
}

// Full size has every section; medium only the align-to section; the ruler bar its button and
// three strips. Pictures of each in the build folder.
TEST_F(AlignmentPaletteTest, TheOffsetFieldFollowsTheUnitsOfTheCanvasShown)
{
    VTModel *other = nullptr;
    // The new canvas gets its centimetres through a clone of its scale, so the model changes only
    // when setDisplayScale hands the clone back.
    VFWithoutUndo(undo(), [&] {
        other = document->portfolio()->addModel();
        const std::shared_ptr<VTScale> centimetres = other->displayScale()->clone();
        centimetres->setDisplay(1, DistanceUnit::Centimeters, 1, DistanceUnit::Centimeters);
        other->setDisplayScale(*centimetres);
    });
    const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, DisplayMode::full);
    EXPECT_FALSE(shown(*palette, "alignOffset").endsWith(QStringLiteral("cm")));
    window->setCurrentModel(other);
    settle();
    EXPECT_TRUE(shown(*palette, "alignOffset").endsWith(QStringLiteral("cm"))) << qPrintable(shown(*palette, "alignOffset"));
    // Going back shows that the field follows the current canvas each time rather than keeping the
    // last units it was given.
    window->setCurrentModel(canvas);
    settle();
    EXPECT_FALSE(shown(*palette, "alignOffset").endsWith(QStringLiteral("cm")));
}

// Builds a fresh palette for each mode with the same selection and looks for its parts by type and
// object name. findChild returns null for a part that was not created, so the checks are about
// existence: a hidden part would still count as present.
TEST_F(AlignmentPaletteTest, EachDisplayModeShowsItsSections)
{
    select({wide, narrow, third});
    const struct
    {
        DisplayMode mode;
        bool picker, offset, grid, ruler;
    } cases[] = {
        {DisplayMode::full, true, true, true, false},
        {DisplayMode::medium, true, false, false, false},
        {DisplayMode::hud, true, false, false, false},
        {DisplayMode::ruler, false, false, false, true},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<QWidget> palette = this->palette(PaletteType::align, c.mode);
        const QString mode = DisplayModes::rawValue(c.mode);
        EXPECT_EQ(bool(palette->findChild<QComboBox *>(QStringLiteral("alignBehavior"))), c.picker) << qPrintable(mode);
        EXPECT_EQ(bool(palette->findChild<QWidget *>(QStringLiteral("alignOffset"))), c.offset) << qPrintable(mode);
        EXPECT_EQ(bool(palette->findChild<QWidget *>(QStringLiteral("alignFitToGrid"))), c.grid) << qPrintable(mode);
        EXPECT_EQ(bool(palette->findChild<InspectorRulerRow *>()), c.ruler) << qPrintable(mode);
        if (c.ruler) {
            EXPECT_EQ(palette->findChildren<AlignmentButtonGroup *>().size(), 3);
        }
        // Saved even when a check above has failed, since EXPECT does not stop the test, so the
        // picture shows what was built.
        TestPictures::save(palette->grab(), QStringLiteral("palette-align-%1.png").arg(mode));
    }
}

} // namespace
