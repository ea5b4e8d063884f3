// The line, stroke, shadow and label palettes in a document window as a person uses them:
// picking from their menus, typing into their fields and dragging the shadow square, each
// one undo step that puts the saved canvas back exactly; refused input; where the palettes
// are reached; and each palette in each display mode, light and dark (screenshots in the
// build folder).

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTToolManager.h>

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/ColorPicker/SwitchableSwatches.h>
#include <TavloUI/Inspectors/Label/LabelPalette.h>
#include <TavloUI/Inspectors/Line/LinePalette.h>
#include <TavloUI/Inspectors/Shadow/ShadowPalette.h>
#include <TavloUI/Inspectors/Stroke/StrokePalette.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

// The two shapes and a labelled line under them, opened in the window.
class LineStrokePalettesTest : public InspectorWindowFixture
{
protected:
    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        auto made = LineGraphic::make({QPointF(100, 300), QPointF(400, 300)});
        canvas.addGraphic(made, canvas.layerAtIndex(0));
        made->addLabel(ShapedGraphic::make(QRectF(0, 0, 40, 20)), 0.5, 0);
    }
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (auto found = std::dynamic_pointer_cast<LineGraphic>(graphic))
                line = found;
        ASSERT_TRUE(line && !line->labels().empty());
        shape = wide;
    }

    std::shared_ptr<LineGraphic> line;
    GraphicPtr shape;
};

TEST_F(LineStrokePalettesTest, PickingAnArrowheadAndTypingAScaleAreOneStepEach)
{
    select({line});
    auto content = palette(PaletteType::line, DisplayMode::full);
    const PlistDictionary saved = savedCanvas();
    pick(*content, "lineHeadPicker", 2);
    EXPECT_EQ(LineEnd::indexOfLineEnd(line->lineStyle()->headArrow().get()), 2);
    expectOneStepBackTo(saved);

    type(*content, "lineTailScaleField", QStringLiteral("150%"));
    EXPECT_DOUBLE_EQ(line->lineStyle()->tailScale(), 1.5);
    expectOneStepBackTo(saved);

    // A reversed line, then refused radii: nothing changes and no step is left.
    content->findChild<QAbstractButton *>(QStringLiteral("lineReverseButton"))->click();
    settle();
    EXPECT_EQ(line->points().front(), QPointF(400, 300));
    expectOneStepBackTo(saved);
    for (const char *bad : {"-3", "nan", "1e12"}) {
        type(*content, "lineCornerRadiusField", QString::fromLatin1(bad));
        EXPECT_EQ(savedCanvas(), saved) << bad;
        EXPECT_FALSE(undo()->canUndo()) << bad;
    }
}

TEST_F(LineStrokePalettesTest, ALineAllowingConnectionsTakesAnotherLinesEndAtItsPointAndKeepsTheFlagSaved)
{
    select({line});
    auto content = palette(PaletteType::line, DisplayMode::full);
    auto *box = content->findChild<PaletteCheckBox *>(QStringLiteral("lineAllowConnections"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->checkState(), Qt::Unchecked) << "lines take no connections unless told";
    const PlistDictionary saved = savedCanvas();
    box->click();
    settle();
    EXPECT_TRUE(line->allowConnections());
    expectOneStepBackTo(saved);

    // The connection tool drawn onto the line: glued only while the line allows it.
    VTModeController *modes = controller->modeController();
    auto drawConnection = [&](const QPointF &from, const QPointF &to) {
        modes->switchToTool(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTConnectionTool")), false);
        auto send = [&](QEvent::Type type, const QPointF &at) {
            const QPointF local = view->documentToView(at);
            QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), {});
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        settle();
        for (const GraphicPtr &graphic : canvas->allGraphics())
            if (auto made = std::dynamic_pointer_cast<LineGraphic>(graphic); made && made != line)
                return made;
        return std::shared_ptr<LineGraphic>();
    };
    auto loose = drawConnection(QPointF(600, 500), QPointF(399, 300));
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->head().isConnected());
    undo()->undo();
    select({line});
    box = content->findChild<PaletteCheckBox *>(QStringLiteral("lineAllowConnections"));
    ASSERT_TRUE(box);
    box->click();
    settle();
    ASSERT_TRUE(line->allowConnections());
    auto glued = drawConnection(QPointF(600, 500), QPointF(399, 300));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->head().target(), line);
    EXPECT_EQ(glued->head().targetInfo(), 1) << "the line's point nearest to the drop";
    EXPECT_EQ(glued->points().back(), QPointF(400, 300));

    // Saved and read again: the flag and the connection stay.
    const QString copy = sandbox.path(QStringLiteral("Connected.tavlo"));
    Error error;
    ASSERT_TRUE(documents.saveDocumentAs(*document, copy, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    VTDocumentController reader;
    auto reopened = reader.openDocument(copy, false, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    std::shared_ptr<LineGraphic> target;
    std::shared_ptr<LineGraphic> end;
    for (const GraphicPtr &graphic : reopened->portfolio()->models().front()->allGraphics()) {
        if (auto found = std::dynamic_pointer_cast<LineGraphic>(graphic))
            (found->allowConnections() ? target : end) = found;
    }
    ASSERT_TRUE(target && end);
    EXPECT_EQ(end->head().target(), target);
    EXPECT_EQ(end->head().targetInfo(), 1);
}

TEST_F(LineStrokePalettesTest, AStrokeWidthTypedIsOneStepAndBadWidthsAreRefused)
{
    select({shape, line});
    auto content = palette(PaletteType::stroke, DisplayMode::full);
    const PlistDictionary saved = savedCanvas();
    type(*content, "strokeWidthField", QStringLiteral("4"));
    EXPECT_EQ(shape->strokeStyle()->lineWidth(), 4.0);
    EXPECT_EQ(line->strokeStyle()->lineWidth(), 4.0);
    expectOneStepBackTo(saved);
    for (const char *bad : {"-1", "nan", "1e9"}) {
        type(*content, "strokeWidthField", QString::fromLatin1(bad));
        EXPECT_EQ(savedCanvas(), saved) << bad;
        EXPECT_FALSE(undo()->canUndo()) << bad;
    }
    // Dashes from the pattern menu; the shape alone enables the position control.
    pick(*content, "strokePatternPicker", 3);
    EXPECT_EQ(int(line->strokeStyle()->linePattern()), 3);
    expectOneStepBackTo(saved);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("strokePositionControl"))->isEnabled());
    select({shape});
    settle();
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("strokePositionControl"))->isEnabled());
}

TEST_F(LineStrokePalettesTest, ChoosingNoStrokeShowsNoneInThePickerAndKeepsTheTypeForLater)
{
    VFWithoutUndo(undo(), [&] { shape->setStrokeStyle(shape->strokeStyle()->styleWithStrokeType(VTStrokeType::Double)); });
    select({shape});
    const auto shownType = [](QWidget &content) {
        auto *picker = content.findChild<MultipleValuesPopUpButton *>(QStringLiteral("strokeTypePicker"));
        return picker ? picker->closedTitle() : QStringLiteral("<no picker>");
    };
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        auto content = palette(PaletteType::stroke, mode);
        const PlistDictionary saved = savedCanvas();
        ASSERT_EQ(shownType(*content), strokeName(VTStrokeType::Double));
        pick(*content, "strokeTypePicker", 0); // None, the first item
        EXPECT_FALSE(shape->strokeStyle()->draws());
        EXPECT_EQ(shape->strokeStyle()->strokeType(), VTStrokeType::Double) << "kept for when it is turned on";
        EXPECT_EQ(shownType(*content), strokeName(VTStrokeType::None)) << "the picker shows what was chosen";
        // Turned on again from the picker, the stroke draws as the type chosen.
        pick(*content, "strokeTypePicker", 1);
        EXPECT_TRUE(shape->strokeStyle()->draws());
        EXPECT_EQ(shownType(*content), strokeName(VTStrokeType::Single));
        undo()->undo();
        settle();
        EXPECT_EQ(shownType(*content), strokeName(VTStrokeType::None));
        expectOneStepBackTo(saved);
        EXPECT_EQ(shownType(*content), strokeName(VTStrokeType::Double));
    }
}

TEST_F(LineStrokePalettesTest, AColourPickedInAWellIsOneStepAndTurnsTheStrokeOrShadowOn)
{
    // The shape's stroke and shadow are off: a pick turns them on within the same step.
    VFWithoutUndo(undo(), [&] {
        shape->setStrokeStyle(shape->strokeStyle()->styleWithDraws(false));
        shape->setShadowStyle(shape->shadowStyle()->styleWithDraws(false));
    });
    select({shape, line});
    const PlistDictionary saved = savedCanvas();
    const VTColor red = VTColor::srgb(1, 0, 0);
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::hud, DisplayMode::smart, DisplayMode::ruler}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        auto content = palette(PaletteType::stroke, mode);
        auto *well = content->findChild<ColorWell *>(QStringLiteral("strokeColorWell"));
        ASSERT_TRUE(well);
        EXPECT_TRUE(well->isEnabled());
        EXPECT_EQ(ColorEnvironment::customColorList(well), StyleType::Stroke);
        well->setSwatchColor(red);
        settle();
        EXPECT_TRUE(shape->strokeStyle()->drawsStroke());
        EXPECT_EQ(shape->strokeStyle()->color(), red);
        EXPECT_EQ(line->strokeStyle()->color(), red);
        expectOneStepBackTo(saved);
    }
    EXPECT_FALSE(palette(PaletteType::lineStroke, DisplayMode::full)->findChild<ColorWell *>()) << "width and pattern only";

    auto shadow = palette(PaletteType::shadow, DisplayMode::full);
    auto *well = shadow->findChild<ColorWell *>(QStringLiteral("shadowColorWell"));
    ASSERT_TRUE(well);
    EXPECT_EQ(ColorEnvironment::customColorList(well), StyleType::Shadow);
    well->setSwatchColor(red);
    settle();
    EXPECT_TRUE(shape->shadowStyle()->draws());
    EXPECT_EQ(shape->shadowStyle()->color(), red);
    expectOneStepBackTo(saved);

    // Nothing editable: the wells are disabled.
    window->setReadOnly(true);
    window->strokeStyleViewModel.get()->updatePalette();
    window->shadowViewModel.get()->updatePalette();
    settle();
    EXPECT_FALSE(well->isEnabled());
    auto readOnly = palette(PaletteType::stroke, DisplayMode::hud);
    EXPECT_FALSE(readOnly->findChild<ColorWell *>(QStringLiteral("strokeColorWell"))->isEnabled());
}

TEST_F(LineStrokePalettesTest, TheClearButtonOfAWellsSwatchesPopoverTurnsTheStrokeOrShadowOffInOneStep)
{
    VFWithoutUndo(undo(), [&] { shape->setShadowStyle(shape->shadowStyle()->styleWithDraws(true)); });
    select({shape, line});
    const PlistDictionary saved = savedCanvas();
    // Clicks the well's swatch, then the popover's clear button; the popover stays open.
    const auto clearThroughPopover = [&](ColorWell *well) {
        ASSERT_TRUE(well);
        QTest::mouseClick(well, Qt::LeftButton, {}, well->swatchRect().center());
        settle();
        ASSERT_TRUE(well->swatchesPopover());
        auto *clear = well->swatchesPopover()->findChild<QToolButton *>(QStringLiteral("colorClearButton"));
        ASSERT_TRUE(clear);
        clear->click();
        settle();
        EXPECT_TRUE(well->swatchesPopover()) << "the quick buttons leave the popover open";
        TestPictures::save(well->swatchesPopover()->grab(), QStringLiteral("well-swatches-popover.png"));
        well->swatchesPopover()->close();
        settle();
    };
    ASSERT_TRUE(shape->strokeStyle()->draws() && line->strokeStyle()->draws());
    for (DisplayMode mode : {DisplayMode::full, DisplayMode::hud, DisplayMode::smart, DisplayMode::ruler}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        auto content = palette(PaletteType::stroke, mode);
        clearThroughPopover(content->findChild<ColorWell *>(QStringLiteral("strokeColorWell")));
        EXPECT_FALSE(shape->strokeStyle()->draws());
        EXPECT_FALSE(line->strokeStyle()->draws());
        EXPECT_TRUE(shape->shadowStyle()->draws());
        expectOneStepBackTo(saved);
    }

    auto shadow = palette(PaletteType::shadow, DisplayMode::full);
    clearThroughPopover(shadow->findChild<ColorWell *>(QStringLiteral("shadowColorWell")));
    EXPECT_FALSE(shape->shadowStyle()->draws());
    EXPECT_TRUE(shape->strokeStyle()->draws());
    expectOneStepBackTo(saved);
}

TEST_F(LineStrokePalettesTest, GuidesTakeTheStrokeWellsColourAndPairedStrokesTheirSecondColour)
{
    std::shared_ptr<VTManualGuide> guide;
    VFWithoutUndo(undo(), [&] { guide = canvas->addHorizontalGuide(40); });
    view->selection()->clearAndSelectGraphics({});
    view->selection()->selectGuide(guide);
    settle();
    PlistDictionary saved = savedCanvas();
    const VTColor green = VTColor::srgb(0, 1, 0);
    {
        auto content = palette(PaletteType::stroke, DisplayMode::full);
        auto *well = content->findChild<ColorWell *>(QStringLiteral("strokeColorWell"));
        ASSERT_TRUE(well);
        EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("strokeTypePicker"))->isEnabled());
        well->setSwatchColor(green);
        settle();
        EXPECT_EQ(guide->guideColor(), green.toQColor());
        expectOneStepBackTo(saved);
        auto hud = palette(PaletteType::stroke, DisplayMode::hud);
        EXPECT_EQ(ColorEnvironment::customColorList(hud->findChild<ColorWell *>(QStringLiteral("strokeColorWell"))),
                  ColorEnvironment::GridPurpose);
    }

    // A double stroke pairs its colour with the gap's, a plastic one with the highlight's.
    for (VTStrokeType type : {VTStrokeType::Double, VTStrokeType::Plastic}) {
        VFWithoutUndo(undo(), [&] { shape->setStrokeStyle(shape->strokeStyle()->styleWithStrokeType(type)); });
        select({shape});
        saved = savedCanvas();
        auto content = palette(PaletteType::stroke, DisplayMode::full);
        EXPECT_FALSE(content->findChild<ColorWell *>(QStringLiteral("strokeColorWell")));
        auto *pair = content->findChild<TwoColorSwitchableSwatches *>(QStringLiteral("strokeColorPair"));
        ASSERT_TRUE(pair) << int(type);
        pair->secondWell()->setSwatchColor(green);
        settle();
        const auto stroke = shape->strokeStyle();
        EXPECT_EQ(type == VTStrokeType::Double ? stroke->gapColor() : stroke->plasticHighlightColor(), green) << int(type);
        expectOneStepBackTo(saved);
    }
}

TEST_F(LineStrokePalettesTest, DraggingTheShadowSquareIsOneStepAndAClickSetsNothing)
{
    VFWithoutUndo(undo(), [&] {
        shape->setShadowStyle(shape->shadowStyle()->styleWithDraws(true)->styleWithShadowType(VTShadowType::BelowEverything));
    });
    select({shape});
    auto content = palette(PaletteType::shadow, DisplayMode::full);
    const PlistDictionary saved = savedCanvas();
    auto *square = content->findChild<ShadowOffsetControl *>();
    ASSERT_TRUE(square);
    ASSERT_TRUE(square->isEnabled());
    QTest::mousePress(square, Qt::LeftButton, {}, QPoint(30, 30));
    for (int x = 32; x <= 55; x += 4) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 27), square->mapToGlobal(QPointF(x, 27)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(square, &move);
    }
    QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(55, 27));
    settle();
    EXPECT_EQ(shape->shadowStyle()->shadowVector(), QPointF(10, -3));
    expectOneStepBackTo(saved);
    TestPictures::save(content->grab(), QStringLiteral("shadow-palette-dragged.png"));

    // A click away from the shadow, with no move or a move of less than the drag distance,
    // leaves the shadow where it is and no undo step.
    for (const QPointF moved : {QPointF(), QPointF(0.05, 0)}) {
        QTest::mousePress(square, Qt::LeftButton, {}, QPoint(12, 50));
        if (!moved.isNull()) {
            const QPointF at = QPointF(12, 50) + moved;
            QMouseEvent move(QEvent::MouseMove, at, square->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(square, &move);
        }
        QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(12, 50));
        settle();
        EXPECT_EQ(savedCanvas(), saved) << moved.x();
        EXPECT_FALSE(undo()->canUndo()) << moved.x();
    }
}

TEST_F(LineStrokePalettesTest, SlidingALabelAndTheLabelRules)
{
    select({line});
    auto content = palette(PaletteType::label, DisplayMode::full);
    const PlistDictionary saved = savedCanvas();
    type(*content, "labelOffset", QStringLiteral("12"));
    EXPECT_EQ(line->labels().front()->labelConnection()->offset(), 12.0);
    expectOneStepBackTo(saved);
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("labelCustomAngle"))->isVisibleTo(content.get()));
    EXPECT_TRUE(content->findChild<QWidget *>(QStringLiteral("labelClipsStroke"))->isEnabled());
    select({shape});
    EXPECT_FALSE(content->findChild<QWidget *>(QStringLiteral("labelGrid"))->isEnabled());
}

TEST_F(LineStrokePalettesTest, EachPaletteInEachDisplayModeLightAndDark)
{
    select({shape, line});
    struct Case
    {
        PaletteType type;
        DisplayMode mode;
        const char *control;
        const char *absent;
    };
    const Case cases[] = {
        {PaletteType::line, DisplayMode::full, "lineHopPicker", "rulerPaletteButton"},
        {PaletteType::line, DisplayMode::medium, "lineTailPicker", "lineHopPicker"},
        {PaletteType::line, DisplayMode::smart, "lineReverseButton", "lineHopPicker"},
        {PaletteType::line, DisplayMode::hud, "lineTypePicker", "lineTailScaleField"},
        {PaletteType::line, DisplayMode::ruler, "rulerPaletteButton", "lineHopPicker"},
        {PaletteType::stroke, DisplayMode::full, "strokeJoinControl", "rulerPaletteButton"},
        {PaletteType::stroke, DisplayMode::medium, "strokeTypePicker", "strokeRulerWidthField"},
        {PaletteType::stroke, DisplayMode::hud, "strokePositionPicker", "strokeTypePicker"},
        {PaletteType::stroke, DisplayMode::smart, "strokePatternPicker", "strokePositionPicker"},
        {PaletteType::stroke, DisplayMode::ruler, "strokeRulerWidthField", "strokeTypePicker"},
        {PaletteType::lineStroke, DisplayMode::full, "strokeWidthField", "strokeTypePicker"},
        {PaletteType::shadow, DisplayMode::full, "shadowOffsetControl", ""},
        {PaletteType::shadow, DisplayMode::hud, "shadowXOffsetField", ""},
        {PaletteType::label, DisplayMode::full, "labelOrientationPicker", ""},
        {PaletteType::label, DisplayMode::smart, "labelPosition", "labelOrientationPicker"},
    };
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    for (const auto &[scheme, colours] : {std::pair {"light", light}, std::pair {"dark", dark}}) {
        QApplication::setPalette(colours);
        for (const Case &c : cases) {
            SCOPED_TRACE(PaletteTypes::rawValue(c.type).toStdString() + " " + DisplayModes::rawValue(c.mode).toStdString());
            auto content = palette(c.type, c.mode);
            EXPECT_TRUE(content->findChild<QWidget *>(QString::fromLatin1(c.control)));
            if (*c.absent) {
                EXPECT_FALSE(content->findChild<QWidget *>(QString::fromLatin1(c.absent)));
            }
            TestPictures::save(content->grab(), QStringLiteral("%1-palette-%2-%3.png")
                                     .arg(PaletteTypes::rawValue(c.type), DisplayModes::rawValue(c.mode), QLatin1String(scheme)));
        }
    }
    QApplication::setPalette(light);

    // The ruler bar's strip too narrow for the controls shows the button alone.
    auto ruler = palette(PaletteType::stroke, DisplayMode::ruler);
    auto *details = ruler->findChild<StrokePaletteDetails *>();
    ASSERT_TRUE(details);
    ruler->resize(40, ruler->height());
    settle();
    EXPECT_FALSE(details->isVisibleTo(ruler.get())) << ruler->width();
    ruler->resize(800, ruler->height());
    EXPECT_TRUE(details->isVisibleTo(ruler.get()));
}

TEST_F(LineStrokePalettesTest, StrokeAndShadowAreTheSixthAndSeventhInspectors)
{
    const QList<PaletteType> &kinds = InspectorsMenu::kinds();
    EXPECT_EQ(kinds.indexOf(PaletteType::stroke), 5); // Ctrl+6
    EXPECT_EQ(kinds.indexOf(PaletteType::shadow), 6); // Ctrl+7
    select({shape});
    InspectorsMenu::openPalette(*controller, PaletteType::stroke);
    settle();
    StrokePalette *shown = nullptr;
    for (StrokePalette *candidate : controller->window()->findChildren<StrokePalette *>())
        if (candidate->isVisible())
            shown = candidate;
    ASSERT_TRUE(shown) << "the right sidebar's stroke palette";
    TestPictures::save(controller->window()->grab(), QStringLiteral("stroke-window.png"));
}

} // namespace
