// The line, stroke, shadow and label palettes in a document window as a person uses them:
// picking from their menus, typing into their fields and dragging the shadow square, each
// one undo step that puts the saved canvas back exactly; refused input; where the palettes
// are reached; and each palette in each display mode, light and dark (screenshots in the
// build folder).

#include "support/AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Inspectors/Label/LabelPalette.h>
#include <TavloUI/Inspectors/Line/LinePalette.h>
#include <TavloUI/Inspectors/Shadow/ShadowPalette.h>
#include <TavloUI/Inspectors/Stroke/StrokePalette.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

// A saved document with a shape and a labelled line, opened in its window.
class LineStrokePalettesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = sandbox.path(QStringLiteral("Lines.tavlo"));
        {
            auto made = std::make_shared<VTTavloDocument>();
            VFWithoutUndo(made->undoManager(), [&] {
                VTModel *canvas = made->portfolio()->addModel();
                canvas->addGraphic(ShapedGraphic::make(QRectF(100, 100, 200, 100)), canvas->layerAtIndex(0));
                auto line = LineGraphic::make({QPointF(100, 300), QPointF(400, 300)});
                canvas->addGraphic(line, canvas->layerAtIndex(0));
                line->addLabel(ShapedGraphic::make(QRectF(0, 0, 40, 20)), 0.5, 0);
            });
            Error error;
            ASSERT_TRUE(documents.saveDocumentAs(*made, path, DocumentTypes::Tavlo, &error));
        }
        Error error;
        document = documents.openDocument(path, true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        controller = windows.controllersFor(document.get()).front();
        controller->window()->resize(1400, 800);
        controller->window()->show();
        view = qobject_cast<GraphicView *>(controller->tavloView());
        ASSERT_TRUE(view);
        settle();
        canvas = view->graphModel();
        for (const GraphicPtr &graphic : canvas->allGraphics()) {
            if (auto found = std::dynamic_pointer_cast<LineGraphic>(graphic))
                line = found;
            else if (!graphic->isLineLabel())
                shape = graphic;
        }
        ASSERT_TRUE(line && shape && !line->labels().empty());
        window = controller->viewModel();
    }

    static void settle() { AppTestSupport::settleEvents(); }
    void select(const GraphicList &graphics)
    {
        view->selection()->clearAndSelectGraphics(graphics);
        settle();
    }
    PlistDictionary savedCanvas() const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(*canvas, context);
    }
    UndoManager *undo() const { return canvas->undoManager(); }
    std::unique_ptr<QWidget> palette(PaletteType type, DisplayMode mode) const
    {
        PaletteEnvironment environment;
        environment.viewModel = window.get();
        std::unique_ptr<QWidget> content(Palette(type, mode, false).contentView(environment));
        content->resize(content->sizeHint().expandedTo(QSize(320, 0)));
        content->show();
        settle();
        return content;
    }
    /// Chooses the menu item of the picker `name` whose position in the menu is `index`.
    static void pick(QWidget &content, const char *name, int index)
    {
        auto *picker = content.findChild<MultipleValuesPopUpButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(picker) << name;
        QList<QAction *> items;
        for (QAction *action : picker->popUpMenu()->actions())
            if (!action->isSeparator() && action->isEnabled())
                items.append(action);
        ASSERT_LT(index, items.size());
        items.at(index)->trigger();
        settle();
    }
    /// Types `text` into the field `name` (a unit field, or a number field) and presses Return.
    static void type(QWidget &content, const char *name, const QString &text)
    {
        PaletteTextField *edit = nullptr;
        if (auto *unit = content.findChild<NewUnitTextField *>(QString::fromLatin1(name)))
            edit = unit->textField();
        else if (auto *number = content.findChild<TextFieldWithSteppers *>(QString::fromLatin1(name)))
            edit = number->findChild<PaletteTextField *>();
        else if (auto *holder = content.findChild<QWidget *>(QString::fromLatin1(name)))
            edit = holder->findChild<PaletteTextField *>();
        ASSERT_TRUE(edit) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    /// After an edit: one undo step puts the saved canvas back exactly.
    void expectOneStepBackTo(const PlistDictionary &saved)
    {
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        settle();
        EXPECT_EQ(savedCanvas(), saved);
        EXPECT_FALSE(undo()->canUndo()) << "the edit was more than one step";
    }

    AppTestSupport::CanvasSandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    DocumentWindows windows {documents, delegate.router()};
    std::shared_ptr<VTAbstractDocument> document;
    TavloWindowController *controller = nullptr;
    GraphicView *view = nullptr;
    VTModel *canvas = nullptr;
    std::shared_ptr<LineGraphic> line;
    GraphicPtr shape;
    std::shared_ptr<TavloViewModel> window;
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

TEST_F(LineStrokePalettesTest, DraggingTheShadowSquareIsOneStep)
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
    content->grab().save(QStringLiteral("shadow-palette-dragged.png"));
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
        {PaletteType::line, DisplayMode::full, "lineHopPicker", "linePaletteButton"},
        {PaletteType::line, DisplayMode::medium, "lineTailPicker", "lineHopPicker"},
        {PaletteType::line, DisplayMode::smart, "lineReverseButton", "lineHopPicker"},
        {PaletteType::line, DisplayMode::hud, "lineTypePicker", "lineTailScaleField"},
        {PaletteType::line, DisplayMode::ruler, "linePaletteButton", "lineHopPicker"},
        {PaletteType::stroke, DisplayMode::full, "strokeJoinControl", "strokePaletteButton"},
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
            content->grab().save(QStringLiteral("%1-palette-%2-%3.png")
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
    controller->window()->grab().save(QStringLiteral("stroke-window.png"));
}

} // namespace
