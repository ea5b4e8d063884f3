// The text position palettes in a document window as a person uses them: offsets, scales,
// margins and rotation gathered over the selection and written as one undo step each, the
// rules of the angles and the bounds of the values, refused input, text that follows its
// shape's path, and the palette in each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/Inspectors/TextPosition/TextPositionControls.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionPalette.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/SolidGraphic.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <limits>

namespace {

class TextPositionPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        position = window->textPositionViewModel.get();
    }
    static SolidGraphic *solid(const GraphicPtr &graphic) { return dynamic_cast<SolidGraphic *>(graphic.get()); }
    std::unique_ptr<QWidget> palette(DisplayMode mode) const
    {
        return InspectorWindowFixture::palette(PaletteType::position, mode);
    }

    std::shared_ptr<TextPositionViewModel> position;
};

TEST_F(TextPositionPaletteTest, OffsetsAreGatheredAndOneWriteIsOneUndoStep)
{
    VFWithoutUndo(undo(), [&] {
        solid(wide)->setTextOffsetProportionalToGraphicCenter(QPointF(0.1, 0.2));
        solid(narrow)->setTextOffsetProportionalToGraphicCenter(QPointF(0.1, 0.3));
    });
    select({wide, narrow});
    EXPECT_EQ(position->xOffset(), std::optional<double>(0.1));
    EXPECT_EQ(position->yOffset(), std::nullopt) << "the shapes differ";
    EXPECT_EQ(position->cachedUseDefaultOffset(), std::optional<bool>(false));
    const PlistDictionary before = savedCanvas();
    position->setYOffset(0.5);
    EXPECT_EQ(solid(wide)->textOffsetProportionalToGraphicCenter(), QPointF(0.1, 0.5));
    EXPECT_EQ(solid(narrow)->textOffsetProportionalToGraphicCenter(), QPointF(0.1, 0.5));
    EXPECT_FALSE(solid(wide)->textUseDefaultTextScaleAndOffset());
    EXPECT_EQ(position->yOffset(), std::optional<double>(0.5));
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before) << "one undo puts both shapes back";

    // The offset reset: offsets back, the use-default flag only where the scale is default too.
    VFWithoutUndo(undo(), [&] { solid(narrow)->setTextScaleFactor(QSizeF(0.5, 1)); });
    select({wide, narrow});
    position->resetOffset();
    EXPECT_EQ(solid(wide)->textOffsetProportionalToGraphicCenter(), QPointF());
    EXPECT_EQ(solid(narrow)->textOffsetProportionalToGraphicCenter(), QPointF());
    EXPECT_EQ(position->cachedUseDefaultOffset(), std::optional<bool>(true));
    position->resetScale();
    EXPECT_EQ(solid(narrow)->textScaleFactor(), QSizeF(1, 1));
}

TEST_F(TextPositionPaletteTest, ValuesAreBoundedAndNumbersThatAreNoneAreRefused)
{
    select({wide});
    struct Case
    {
        const char *name;
        std::function<void()> write;
        std::function<double()> read;
        double expected;
    };
    SolidGraphic *shape = solid(wide);
    const std::vector<Case> cases = {
        {"width scale 5", [&] { position->setWidthScale(5); }, [&] { return shape->textScaleFactor().width(); }, 2.0},
        {"width scale 0.1", [&] { position->setWidthScale(0.1); }, [&] { return shape->textScaleFactor().width(); }, 0.2},
        {"height scale 1.5", [&] { position->setHeightScale(1.5); }, [&] { return shape->textScaleFactor().height(); }, 1.5},
        {"x offset -3", [&] { position->setXOffset(-3); }, [&] { return shape->textOffsetProportionalToGraphicCenter().x(); }, -1},
        {"angle -30", [&] { position->setRotationAngle(-30); }, [&] { return shape->textRotation(); }, 330},
        {"angle -400", [&] { position->setRotationAngle(-400); }, [&] { return shape->textRotation(); }, 320},
        {"angle -360", [&] { position->setRotationAngle(-360); }, [&] { return shape->textRotation(); }, 0},
        {"angle 725", [&] { position->setRotationAngle(725); }, [&] { return shape->textRotation(); }, 725},
        {"vertical margin -4", [&] { position->setVerticalPadding(-4); },
         [&] { return shape->textArea()->verticalPaddingWithScale(1.0); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(c.read(), c.expected);
    }

    while (undo()->canUndo())
        undo()->undo();
    const PlistDictionary before = savedCanvas();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        position->setRotationAngle(bad);
        position->setXOffset(bad);
        position->setYOffset(bad);
        position->setWidthScale(bad);
        position->setHeightScale(bad);
        position->setVerticalPadding(bad);
        position->setHorizontalPadding(bad);
    }
    position->setRotationAngle(1.0e300);
    position->setHorizontalPadding(1.0e12);
    position->setXOffset(std::nullopt);
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo()) << "a refused value leaves no undo step";
}

TEST_F(TextPositionPaletteTest, RotationKindsTurnTheirAnglesAsTheyAreSwitched)
{
    VFWithoutUndo(undo(), [&] {
        wide->setRotation(30);
        solid(wide)->setTextUseRelativeRotation(false);
        solid(wide)->setTextRotation(270);
    });
    select({wide});
    ASSERT_EQ(position->currentRotation().type, TextRotationType::verticalLeft);
    position->setCurrentRotation(TextRotation::presets()[int(TextRotationType::shapeRelative)]);
    EXPECT_TRUE(solid(wide)->textUseRelativeRotation());
    EXPECT_EQ(solid(wide)->textRotation(), 240) << "the canvas angle less the shape's turn";
    position->updatePalette();
    position->setCurrentRotation(TextRotation::presets()[int(TextRotationType::canvasRelative)]);
    EXPECT_FALSE(solid(wide)->textUseRelativeRotation());
    EXPECT_EQ(solid(wide)->textRotation(), 270);

    // Classification, exactly as stored.
    EXPECT_EQ(textRotationType(true, 0), TextRotationType::none);
    EXPECT_EQ(textRotationType(false, -90), TextRotationType::verticalLeft);
    EXPECT_EQ(textRotationType(false, 90), TextRotationType::verticalRight);
    EXPECT_EQ(textRotationType(false, 12), TextRotationType::canvasRelative);
    EXPECT_EQ(TextRotation({TextRotationType::none, 5, 1}), TextRotation({TextRotationType::none, 0, -1}))
        << "rotations compare by kind";
}

TEST_F(TextPositionPaletteTest, ThePalettesControlsWriteTheSelection)
{
    select({wide, narrow});
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::full);
    auto *alignment = content->findChild<QWidget *>(QStringLiteral("horizontalAlignmentSegments"));
    ASSERT_TRUE(alignment);
    const QList<QToolButton *> segments = alignment->findChildren<QToolButton *>();
    ASSERT_EQ(segments.size(), 4);
    segments.at(3)->click(); // justified
    settle();
    EXPECT_EQ(solid(wide)->horizontalAlignment(), VTTextHorizontalAlignment::Justified);
    EXPECT_EQ(solid(narrow)->horizontalAlignment(), VTTextHorizontalAlignment::Justified);
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);

    auto *flow = content->findChild<TextFlowPicker *>();
    ASSERT_TRUE(flow);
    flow->choose(VTTextFlow::FillShape);
    settle();
    EXPECT_EQ(solid(wide)->textFlow(), VTTextFlow::FillShape);
    EXPECT_EQ(solid(narrow)->textFlow(), VTTextFlow::FillShape);
    EXPECT_TRUE(flow->itemFor(VTTextFlow::FillShape)->isChecked());
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);
}

TEST_F(TextPositionPaletteTest, TextThatFollowsItsPathTakesNoWrappingMarginsRotationOrArea)
{
    VFWithoutUndo(undo(), [&] { solid(wide)->setTextFlow(VTTextFlow::FollowPath); });
    select({wide});
    auto content = palette(DisplayMode::full);
    for (const char *name : {"textPositionWrap", "textPositionMarginsGroup", "textPositionRotationGroup", "textPositionAreaGroup"})
        EXPECT_FALSE(content->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("textPositionOffsetGroup"))->isEnabled());
    EXPECT_TRUE(content->findChild<TextFlowPicker *>()->isEnabled());

    // A mixed flow disables none of them.
    select({wide, narrow});
    auto mixed = palette(DisplayMode::full);
    EXPECT_TRUE(mixed->findChild<QWidget *>(QStringLiteral("textPositionWrap"))->isEnabled());
}

TEST_F(TextPositionPaletteTest, EachDisplayModeShowsItsRows)
{
    select({wide});
    expectModeLayouts(PaletteType::position,
                      {
                          {DisplayMode::full, "textPositionAreaGroup", "horizontalAlignmentPicker"},
                          {DisplayMode::medium, "textPositionWrap", "textPositionMarginsGroup"},
                          {DisplayMode::hud, "textFlowPicker", "textPositionRotationGroup"},
                          {DisplayMode::smart, "horizontalAlignmentPicker", "textPositionWrap"},
                          {DisplayMode::ruler, "verticalAlignmentSegments", "textFlowPicker"},
                      },
                      QStringLiteral("text-position-palette"));
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("text-position-palette-full-dark.png"));
    QApplication::setPalette(original);

    // A custom rotation kind brings the angle controls.
    position->setCurrentRotation(TextRotation::presets()[int(TextRotationType::canvasRelative)]);
    position->setRotationAngle(45);
    auto full = palette(DisplayMode::full);
    EXPECT_TRUE(full->findChild<QWidget *>(QStringLiteral("textPositionRotationAngle")));
}

TEST_F(TextPositionPaletteTest, OpeningTheTextPositionPaletteShowsItInTheRightSidebar)
{
    select({wide});
    InspectorsMenu::openPalette(*controller, PaletteType::position);
    settle();
    bool shownPalette = false;
    for (TextPositionPalette *candidate : controller->window()->findChildren<TextPositionPalette *>())
        shownPalette = shownPalette || candidate->isVisible();
    EXPECT_TRUE(shownPalette) << "the right sidebar's text position tab";
    TestPictures::save(controller->window()->grab(), QStringLiteral("text-position-window.png"));
}

} // namespace
