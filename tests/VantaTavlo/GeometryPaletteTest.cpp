// The geometry palette in a document window as a person uses it: what the view model gathers
// for each kind of selection, typing a value into the palette's fields (one undo step that
// puts the saved document back exactly), the anchor buttons and grid, refused input, locks and
// read-only documents, and the palette in each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Inspectors/Geometry/GeometryAnchorControl.h>
#include <TavloUI/Inspectors/Geometry/GeometryPalette.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using MV = MultipleValues<double>;

// Drives the geometry palette of one document window by two routes: writing straight through the
// view model's bindings, and typing or clicking in palette widgets built for a display mode. Both
// routes meet in the window's one view model, so an anchor set in one step still rules the next
// edit, even after the selection changes. A test selects first, edits, then compares the shapes'
// bounds or the whole saved canvas with what was there before. Preparation runs inside
// VFWithoutUndo, so the undo steps counted are those of the edit under test. After a lock or
// read-only change, updatePalette() must run before the palette's state is read.
class GeometryPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line reads the view model from the
        // window.
        InspectorWindowFixture::SetUp();
        geometry = window->geometryViewModel.get();
    }
    // This one-argument form hides the base class's palette(), hence the qualified call inside.
    // The caller owns the widget, so pointers found in it with findChild() are good only while the
    // returned pointer lives.
    std::unique_ptr<QWidget> palette(DisplayMode mode) const
    {
        return InspectorWindowFixture::palette(PaletteType::geometry, mode);
    }

    // The window's own view model, not a copy: what a test sets here also shows in the palettes it
    // builds, and the reverse.
    std::shared_ptr<GeometryViewModel> geometry;
};

TEST_F(GeometryPaletteTest, TheViewModelGathersEachKindOfSelection)
{
    // The palette counts positions from the ruler origin, while bounds and guide positions are
    // canvas coordinates. Expected palette values therefore subtract the origin, and expected
    // canvas values add it.
    const QPointF origin = canvas->rulerOrigin();
    select({wide});
    EXPECT_EQ(geometry->inspectedType(), GeometryInspectedType::graphics);
    EXPECT_FALSE(geometry->disabled());
    EXPECT_EQ(geometry->graphicXPosition().wrappedValue(), MV::one(100 - origin.x()));
    EXPECT_EQ(geometry->width().wrappedValue(), MultipleValues<UnitValue>::one(UnitValue::length(200)));

    // The anchor steps left, centre, right: x follows the chosen point, the shape stays.
    const double xs[] = {200, 300, 100};
    // The wide shape spans 100 to 300, so its centre is 200 and its right edge 300; the third step
    // wraps round to the left edge at 100.
    for (double x : xs) {
        geometry->setRelativeXPosition(nextPosition(geometry->relativeXPosition()));
        EXPECT_EQ(geometry->graphicXPosition().wrappedValue(), MV::one(x - origin.x()));
    }
    // Choosing an anchor changes which point is reported and held fixed, never the geometry
    // itself.
    EXPECT_EQ(wide->geometricBounds(), QRectF(100, 100, 200, 100));
    for (auto anchor : {Graphic::AnchorPoint::Center, Graphic::AnchorPoint::BottomRight, Graphic::AnchorPoint::TopMid}) {
        geometry->setAnchorPoint(anchor);
        EXPECT_EQ(geometry->anchorPoint(), anchor) << "the anchor reads back as written";
    }
    // The anchor outlives the selection, so it is put back to a left one before other selections
    // are inspected.
    geometry->setAnchorPoint(Graphic::AnchorPoint::TopLeft);

    select({wide, narrow});
    // The widths are 200 and 50, so there is no single value to show.
    EXPECT_TRUE(geometry->width().wrappedValue().isMultiple());
    EXPECT_FALSE(geometry->width().wrappedValue().multipleSet()) << "the gathering stops at the first difference";

    // A group is one graphic here; the scale options look through it.
    GraphicPtr group;
    VFWithoutUndo(undo(), [&] { group = canvas->groupGraphics({wide, narrow}, *view->selection()); });
    ASSERT_TRUE(group);
    select({group});
    // The wide shape starts at 100 and the narrow one ends at 450, which makes the group 350 wide.
    EXPECT_EQ(geometry->width().wrappedValue(), MultipleValues<UnitValue>::one(UnitValue::length(350)));
    EXPECT_EQ(geometry->scaleOptionsViewModel()->graphics().size(), 2u);

    // Guides win over graphics and stay editable when every graphic is locked.
    VFWithoutUndo(undo(), [&] { group->setIsLocked(true); });
    // The guide is added outside VFWithoutUndo, so the single undo further down must take back the
    // move alone and leave the guide at 250, neither removing it nor going further back.
    auto vertical = canvas->addVerticalGuide(250);
    view->selection()->selectGuide(vertical);
    settle();
    EXPECT_EQ(geometry->inspectedType(), GeometryInspectedType::guides);
    EXPECT_FALSE(geometry->disabled());
    EXPECT_TRUE(geometry->hasVerticalGuides());
    EXPECT_FALSE(geometry->hasHorizontalGuides());
    EXPECT_EQ(geometry->guideXPosition().wrappedValue(), MV::one(250 - origin.x()));
    // None differs from multiple: a guide has no width at all, whereas two unlike shapes have
    // widths that disagree.
    EXPECT_TRUE(geometry->width().wrappedValue().isNone());
    geometry->guideXPosition().setWrappedValue(MV::one(40));
    EXPECT_EQ(vertical->position(), origin.x() + 40);
    undo()->undo();
    EXPECT_EQ(vertical->position(), 250) << "moving a guide is one undo step";

    // In a read-only document guides stay where they are.
    window->setReadOnly(true);
    // The read-only flag is set on the window directly, so the view model is told to look again
    // before disabled() is asked.
    geometry->updatePalette();
    EXPECT_TRUE(geometry->disabled());
    // The write goes past any disabled field, straight to the binding, so the view model itself
    // has to refuse it.
    geometry->guideXPosition().setWrappedValue(MV::one(10));
    EXPECT_EQ(vertical->position(), 250);
    window->setReadOnly(false);
}

TEST_F(GeometryPaletteTest, TypingASizeIsOneUndoStepThatRestoresTheSavedDocument)
{
    select({wide, narrow});
    // Comparing the whole saved canvas catches a change to any stored property, where comparing
    // bounds would notice only size and place.
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::full);
    EXPECT_EQ(shown(*content, "geometryWidthField"), QString()) << "mixed widths show the placeholder";
    // One typed value goes to both shapes: with the left edges held, the wide one shrinks from 200
    // to 120 and the narrow one grows from 50 to 120.
    type(*content, "geometryWidthField", QStringLiteral("120 pt"));
    EXPECT_EQ(wide->geometricBounds().width(), 120);
    EXPECT_EQ(narrow->geometricBounds().width(), 120);
    EXPECT_EQ(wide->geometricBounds().x(), 100) << "anchored at the left";
    EXPECT_EQ(narrow->geometricBounds().height(), 80) << "without proportional scaling the height stays";
    ASSERT_TRUE(undo()->canUndo());
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before) << "one undo puts both shapes back as saved";

    // A percentage scales each shape's own width, here about the right edge.
    geometry->setRelativeXPosition(RelativeXPosition::right);
    // The percentage is a factor, so 0.5 means half. The undo above restored 200 and 50, giving
    // widths of 100 and 25; with the right edges held at 300 and 450, the left edges land on 200
    // and 425.
    geometry->width().setWrappedValue(MultipleValues<UnitValue>::one(UnitValue::percentage(0.5)));
    EXPECT_EQ(wide->geometricBounds(), QRectF(200, 100, 100, 100));
    EXPECT_EQ(narrow->geometricBounds(), QRectF(425, 120, 25, 80));
    undo()->undo();
    EXPECT_EQ(savedCanvas(), before);
}

TEST_F(GeometryPaletteTest, PositionsRotationAndFlipsFollowTheAnchorAndUndo)
{
    select({wide});
    const QPointF origin = canvas->rulerOrigin();
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::full);
    auto *xAnchor = content->findChild<QToolButton *>(QStringLiteral("geometryXAnchor"));
    ASSERT_TRUE(xAnchor);
    // One click steps the anchor from left to centre, and settle() lets the button catch up before
    // its image is read.
    xAnchor->click();
    settle();
    EXPECT_EQ(xAnchor->property("imageName").toString(), QStringLiteral("positionX1"));
    EXPECT_EQ(geometry->relativeXPosition(), RelativeXPosition::center);
    // The 200 wide shape now has its centre 50 right of the ruler origin, so its left edge lies 50
    // to the left of it. Had the anchor still been left, the edge itself would be at 50.
    geometry->graphicXPosition().setWrappedValue(MV::one(50));
    EXPECT_EQ(wide->knobPoint(Graphic::AnchorPoint::TopMid).x(), origin.x() + 50) << "the centre lands on x";
    EXPECT_EQ(wide->geometricBounds().size(), QSizeF(200, 100));

    geometry->rotation().setWrappedValue(MV::one(30));
    EXPECT_DOUBLE_EQ(wide->rotation(), 30);
    auto *grid = content->findChild<GeometryAnchorControl *>();
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->gridAngle(), 30) << "the anchor grid turns with the selection";
    // A click on the grid's centre dot makes the centre the anchor.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dotCentre(Graphic::AnchorPoint::Center).toPoint());
    EXPECT_EQ(geometry->anchorPoint(), Graphic::AnchorPoint::Center);

    auto *flip = content->findChild<QToolButton *>(QStringLiteral("geometry.flipHorizontal"));
    ASSERT_TRUE(flip);
    flip->click();
    EXPECT_TRUE(wide->isFlippedHorizontally());
    // Three undos for move, rotation and flip. The two anchor changes in between must not add
    // steps of their own, or the canvas would not be back at its start after three.
    for (int step = 0; step < 3; ++step)
        undo()->undo();
    EXPECT_EQ(savedCanvas(), before) << "move, rotation and flip were one step each";
}

TEST_F(GeometryPaletteTest, BadSizesLockedAndReadOnlyGraphicsChangeNothing)
{
    select({wide});
    const PlistDictionary before = savedCanvas();
    using UV = MultipleValues<UnitValue>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each value fails in its own way: not a number, infinite, negative, zero, far too long, and a
    // percentage that looks harmless until it is multiplied. As a factor, 1e9 would make the 200
    // wide shape 2e11 wide.
    for (const UnitValue &bad : {UnitValue::length(nan), UnitValue::length(inf), UnitValue::length(-5),
                                 UnitValue::length(0), UnitValue::length(1e12), UnitValue::percentage(1e9)}) {
        geometry->width().setWrappedValue(UV::one(bad));
        geometry->height().setWrappedValue(UV::one(bad));
    }
    for (double bad : {nan, inf, 1e12})
        geometry->graphicXPosition().setWrappedValue(MV::one(bad));
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo()) << "a refused value leaves no undo step";

    // Typed into the field, a refused value shows the width again.
    auto content = palette(DisplayMode::medium);
    // The field's own text is kept for comparison, so the check does not depend on how the unit
    // and digits are written.
    const QString width = shown(*content, "geometryWidthField");
    type(*content, "geometryWidthField", QStringLiteral("-20"));
    EXPECT_EQ(shown(*content, "geometryWidthField"), width);
    EXPECT_EQ(savedCanvas(), before);

    // A zero-high line scaled proportionally keeps its height instead of dividing by zero.
    GraphicPtr line;
    // Both points lie at y 300, so the line is 100 wide and 0 high. Keeping its proportions is
    // switched on before the edit, because that is what makes a new height also scale the width.
    VFWithoutUndo(undo(), [&] {
        line = LineGraphic::make({QPointF(10, 300), QPointF(110, 300)});
        line->setMaintainAspectRatio(true);
        canvas->addGraphic(line, canvas->layerAtIndex(0));
    });
    select({line});
    // The scale factor would be 40 / 0, which is infinite and would carry over into the width.
    geometry->height().setWrappedValue(UV::one(UnitValue::length(40)));
    const QRectF bounds = line->geometricBounds();
    // Only finiteness is checked here, for both sides, because a bad factor taken from the height
    // would spoil the width too.
    EXPECT_TRUE(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));

    select({wide});
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    geometry->updatePalette();
    EXPECT_TRUE(geometry->disabled());
    // Both writes bypass the disabled widgets: the size goes through the geometry view model and
    // the stroke option through the scale options' own, so each has to respect the lock by itself.
    geometry->width().setWrappedValue(UV::one(UnitValue::length(30)));
    geometry->scaleOptionsViewModel()->scaleStroke().setWrappedValue(MultipleValues<bool>::one(true));
    EXPECT_EQ(wide->geometricBounds().width(), 200);
    EXPECT_FALSE(wide->scaleStroke()) << "scale options reach editable graphics only";
    // Unlocked again so that the refusals below can come from the read-only document alone.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });

    window->setReadOnly(true);
    geometry->updatePalette();
    geometry->width().setWrappedValue(UV::one(UnitValue::length(30)));
    // A flip is a command rather than a value written to a binding, so it needs its own check
    // against the read-only state.
    geometry->flipVertically();
    EXPECT_EQ(wide->geometricBounds().width(), 200);
    EXPECT_FALSE(wide->isFlippedVertically());
    window->setReadOnly(false);
}

TEST_F(GeometryPaletteTest, AGroupTakesANewSizeAlongEverySideItHas)
{
    // Two vertical lines make a group 0 wide and 200 high.
    std::shared_ptr<LineGraphic> upper;
    std::shared_ptr<LineGraphic> lower;
    VFWithoutUndo(undo(), [&] {
        // The lines cover y 300 to 400 and 420 to 500. The gap of 20 between them matters later:
        // it has to shrink with the lines when the group is scaled.
        upper = LineGraphic::make({QPointF(50, 300), QPointF(50, 400)});
        lower = LineGraphic::make({QPointF(50, 420), QPointF(50, 500)});
        canvas->addGraphic(upper, canvas->layerAtIndex(0));
        canvas->addGraphic(lower, canvas->layerAtIndex(0));
    });
    std::shared_ptr<Group> shapes;
    std::shared_ptr<Group> flat;
    VFWithoutUndo(undo(), [&] {
        shapes = canvas->groupGraphics({wide, narrow}, *view->selection());
        flat = canvas->groupGraphics({upper, lower}, *view->selection());
    });
    ASSERT_TRUE(shapes && flat);
    // The starting bounds are asserted because every expected number below is worked out from
    // them.
    ASSERT_EQ(shapes->geometricBounds(), QRectF(100, 100, 350, 100));
    ASSERT_EQ(flat->geometricBounds(), QRectF(50, 300, 0, 200));

    // One resize of one group: the text typed into a field, the bounds the group must then have,
    // and a check of its members that runs before the step is undone.
    struct Case
    {
        const char *name;
        GraphicPtr group;
        const char *field;
        QString typed;
        QRectF bounds;
        std::function<void()> check;
    };
    // A member scales about the group's held corner, in size and in distance. For the height of 50
    // the factor is 50 / 100: the narrow shape starts 20 below the group's top and is 80 high, so
    // it ends up 10 below, at y 110, and 40 high.
    const std::vector<Case> cases = {
        {"a group's members scale across", shapes, "geometryWidthField", QStringLiteral("175 pt"), QRectF(100, 100, 175, 100),
         [&] {
             // The factor is 175 / 350, a half. The narrow shape was 300 from the group's left
             // edge, so it moves to 100 + 150 = 250 and becomes 25 wide, while its height stays
             // 80.
             EXPECT_EQ(wide->geometricBounds(), QRectF(100, 100, 100, 100));
             EXPECT_EQ(narrow->geometricBounds(), QRectF(250, 120, 25, 80));
         }},
        {"a group's members scale down", shapes, "geometryHeightField", QStringLiteral("50 pt"), QRectF(100, 100, 350, 50),
         [&] { EXPECT_EQ(narrow->geometricBounds(), QRectF(400, 110, 50, 40)); }},
        {"a group of no width still takes a height", flat, "geometryHeightField", QStringLiteral("100 pt"), QRectF(50, 300, 0, 100),
         [&] {
             // The height goes from 200 to 100, so distances from the top at 300 halve: the lower
             // line's start moves from 120 below to 60, its end from 200 to 100, and the gap from
             // 20 to 10. The width of 0 must not stop this.
             EXPECT_EQ(upper->points(), (std::vector<QPointF> {QPointF(50, 300), QPointF(50, 350)}));
             EXPECT_EQ(lower->points(), (std::vector<QPointF> {QPointF(50, 360), QPointF(50, 400)}));
         }},
    };
    // Each case ends by going back to the canvas it started from, so the next one on the same
    // group can count on the original bounds.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select({c.group});
        const PlistDictionary before = savedCanvas();
        auto content = palette(DisplayMode::full);
        type(*content, c.field, c.typed);
        EXPECT_EQ(c.group->geometricBounds(), c.bounds);
        c.check();
        expectOneStepBackTo(before);
    }

    // Along a side of no length there is nothing to stretch: the width is refused and shows 0 again.
    select({flat});
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::full);
    const QString width = shown(*content, "geometryWidthField");
    // The centre anchor makes a half-done edit visible: a width of 80 used for placing but not for
    // stretching would move the group from x 50 to x 10.
    geometry->setRelativeXPosition(RelativeXPosition::center);
    type(*content, "geometryWidthField", QStringLiteral("80 pt"));
    EXPECT_EQ(flat->geometricBounds(), QRectF(50, 300, 0, 200));
    EXPECT_EQ(shown(*content, "geometryWidthField"), width);
    EXPECT_EQ(savedCanvas(), before);
    // This holds only if each case above also undid its one step completely.
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(GeometryPaletteTest, ProportionsAndScaleOptions)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    auto *constrain = content->findChild<PaletteCheckBox *>(QStringLiteral("geometryConstrainProportions"));
    auto *scaleLine = content->findChild<QWidget *>(QStringLiteral("geometryScaleLine"));
    ASSERT_TRUE(constrain && scaleLine);
    // Neither shape keeps its proportions at first; a box that stands for several shapes is
    // unchecked only when they agree on that.
    EXPECT_EQ(constrain->checkState(), Qt::Unchecked);
    EXPECT_FALSE(scaleLine->isEnabled()) << "the scale options wait for proportional scaling";
    constrain->click();
    settle();
    // A single click writes the setting to every selected shape.
    EXPECT_TRUE(wide->maintainAspectRatio() && narrow->maintainAspectRatio());
    EXPECT_TRUE(scaleLine->isEnabled());

    // Proportional: about the centre both sides grow, around the centre.
    geometry->setAnchorPoint(Graphic::AnchorPoint::Center);
    select({wide});
    // The width doubles, so the height doubles as well. About the centre at (200, 150), a size of
    // 400 by 200 starts at (0, 50).
    geometry->width().setWrappedValue(MultipleValues<UnitValue>::one(UnitValue::length(400)));
    EXPECT_EQ(wide->geometricBounds(), QRectF(0, 50, 400, 200));

    // The model is changed behind the palette's back, and selecting both shapes again makes the
    // still living checkbox reread them. One shape now keeps its proportions and the other does
    // not, hence the partly checked state.
    VFWithoutUndo(undo(), [&] { narrow->setMaintainAspectRatio(false); });
    select({wide, narrow});
    EXPECT_EQ(constrain->checkState(), Qt::PartiallyChecked);
}

// A question the scale options answer from a selection a refresh passed by: the answer is that
// of the selection now, read from one list of graphics.
TEST_F(GeometryPaletteTest, TheScaleOptionsAnswerForTheSelectionOfNow)
{
    std::shared_ptr<Group> group;
    VFWithoutUndo(undo(), [&] {
        const GraphicPtr extra = ShapedGraphic::make(QRectF(500, 300, 20, 20));
        canvas->addGraphic(extra, canvas->layerAtIndex(0));
        group = canvas->groupGraphics({narrow, extra}, *view->selection());
        // The wide shape, left outside the group, is the one made to keep its proportions, so the
        // answer has to flip when the selection moves to it.
        wide->setMaintainAspectRatio(true);
    });
    ASSERT_TRUE(group);
    // A group alone: the options see no graphic of their own.
    select({group});
    const std::shared_ptr<GeometryScaleOptionsViewModel> &options = geometry->scaleOptionsViewModel();
    ASSERT_TRUE(options->graphics().empty());
    EXPECT_TRUE(options->noGraphicMaintainsAspectRatio());

    // The selection moves on while the options are left stale.
    view->selection()->clearAndSelectGraphics({wide});
    // The selection is changed directly and the options are only marked stale, with no settle() in
    // between, so no refresh has been waited for when the question is asked.
    options->markStale();
    // This question comes before graphics() is read, so that it has to bring the list up to date
    // by itself.
    EXPECT_FALSE(options->noGraphicMaintainsAspectRatio()) << "the wide shape keeps its proportions";
    EXPECT_EQ(options->graphics().size(), 1u);
    // Lets the events left waiting by the selection change run while the window still exists.
    settle();
}

TEST_F(GeometryPaletteTest, EachDisplayModeShowsItsRows)
{
    select({wide});
    struct Case
    {
        DisplayMode mode;
        // Each flag says whether a widget exists in that mode. A row left out must not be built at
        // all: findChild() also finds hidden widgets, so hiding one would fail the check.
        bool options, anchorGrid, rotation, toggle, button;
    };
    const Case cases[] = {
        {DisplayMode::full, true, true, true, true, false},    {DisplayMode::medium, false, false, false, false, false},
        {DisplayMode::hud, false, false, false, false, false}, {DisplayMode::smart, false, false, false, true, false},
        {DisplayMode::ruler, false, false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(DisplayModes::rawValue(c.mode).toStdString());
        auto content = palette(c.mode);
        ASSERT_TRUE(qobject_cast<GeometryPalette *>(content.get()));
        EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("geometryXField")));
        EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("geometryWidthField")));
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("geometryOptions"))), c.options);
        EXPECT_EQ(bool(content->findChild<GeometryAnchorControl *>()), c.anchorGrid);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("geometryRotation"))), c.rotation);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("geometryConstrainProportions"))), c.toggle);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("rulerPaletteButton"))), c.button);
        TestPictures::save(content->grab(), QStringLiteral("geometry-palette-%1.png").arg(DisplayModes::rawValue(c.mode)));
    }

    // The application palette is shared by the whole process, so it is saved and put back;
    // otherwise later tests and pictures would be drawn dark.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("geometry-palette-full-dark.png"));
    QApplication::setPalette(original);

    // The ruler bar's strip too narrow for the rows shows the button alone.
    auto ruler = palette(DisplayMode::ruler);
    auto *details = ruler->findChild<GeometryPaletteDetails *>();
    ASSERT_TRUE(details);
    // The strip has to admit being this narrow, or a layout would never give it the width at which
    // the rows fold away.
    EXPECT_LE(ruler->minimumSizeHint().width(), 40);
    ruler->resize(40, ruler->height());
    // isVisibleTo() asks whether the rows would show if the strip did, so the answer does not
    // depend on the strip being on screen.
    EXPECT_FALSE(details->isVisibleTo(ruler.get()));
    ruler->resize(1200, ruler->height());
    EXPECT_TRUE(details->isVisibleTo(ruler.get()));

    // Knobs: the point rows and the count; the size row is shown but disabled.
    view->selection()->setSelectedKnob(VTKnob::knobWithNumber(0, VTKnob::PathPoint));
    view->selection()->addSelectedKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    settle();
    ASSERT_EQ(geometry->inspectedType(), GeometryInspectedType::points);
    auto full = palette(DisplayMode::full);
    auto *count = full->findChild<QLabel *>(QStringLiteral("geometryPointCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QStringLiteral("2 points selected"));
    EXPECT_FALSE(full->findChild<QWidget *>(QStringLiteral("geometryWidthRow"))->isEnabled());
    EXPECT_FALSE(full->findChild<QWidget *>(QStringLiteral("geometryOptions"))->isEnabled());
    // The smart palette leaves the width field out for points, though it had one for the shape in
    // the loop above; the full palette keeps its row and disables it.
    auto smart = palette(DisplayMode::smart);
    EXPECT_FALSE(smart->findChild<QWidget *>(QStringLiteral("geometryWidthField")));

    // A read-only document keeps its points but still counts them.
    window->setReadOnly(true);
    geometry->updatePalette();
    settle();
    // The temporary palette lives until the end of this statement, long enough for its label's
    // text to be read.
    EXPECT_EQ(palette(DisplayMode::full)->findChild<QLabel *>(QStringLiteral("geometryPointCount"))->text(),
              QStringLiteral("2 points selected"));
    window->setReadOnly(false);
}

TEST_F(GeometryPaletteTest, OpeningTheGeometryPaletteShowsItInTheRightSidebar)
{
    select({wide});
    InspectorsMenu::openPalette(*controller, PaletteType::geometry);
    settle();
    // The window may hold geometry palettes that are not showing, so only a visible one counts as
    // opened.
    GeometryPalette *shownPalette = nullptr;
    for (GeometryPalette *candidate : controller->window()->findChildren<GeometryPalette *>())
        if (candidate->isVisible())
            shownPalette = candidate;
    ASSERT_TRUE(shownPalette) << "the right sidebar's geometry tab";
    // A single selected shape has one width, so the field must hold text; an empty field would
    // mean mixed widths or a palette not connected to the selection.
    EXPECT_EQ(shown(*shownPalette, "geometryWidthField").isEmpty(), false);
    TestPictures::save(controller->window()->grab(), QStringLiteral("geometry-window.png"));
}

} // namespace
