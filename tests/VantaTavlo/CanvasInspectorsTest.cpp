// The canvas and document inspectors' view models, driven through a real document window:
// grid, units and scale, canvas size, margins, automatic layout and the document's metadata.
#include "common/TestPictures.h"
#include "support/CanvasWindowFixture.h"
#include "support/PaintCounter.h"
#include "support/AppTestSupport.h"

#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Inspectors/CanvasSize/CanvasSizePalette.h>
#include <TavloUI/Inspectors/DocumentData/DocumentMetadata.h>
#include <TavloUI/Inspectors/DocumentData/MetadataListEditor.h>
#include <TavloUI/Inspectors/Layout/RelativeScaleFormatter.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/Rendering/CanvasIconDrawing.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/PrintInfo.h>
#include <Vanta/Error.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <TavloShapes/FileFormat/CanvasPageCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// The keys whose values differ, for messages.
QString differingKeys(const PlistDictionary &a, const PlistDictionary &b)
{
    QStringList keys;
    // Walking the keys of both dictionaries also finds a key that one side lacks, which is then
    // compared with what value() gives for a missing key. A key held by both comes up twice, and
    // the contains check lists it once.
    for (const QString &key : a.keys() + b.keys())
        if (!keys.contains(key) && !(a.value(key) == b.value(key)))
            keys << key;
    return keys.join(QLatin1Char(' '));
}

// The tests share one pattern: take the canvas's saved form, edit through a view model or a
// palette, close the undo step with endEdit, and compare the saved form again. Set-up changes are
// wrapped in VFWithoutUndo, so that the undo stack holds the edits under test alone.
class CanvasInspectorsTest : public CanvasWindowFixture
{
protected:
    TavloViewModel &windowModel() const { return *controller->viewModel(); }

    // The canvas is added and titled outside undo, so a later check that nothing is left to undo
    // does not trip over it. The pointer returned is a plain one; the portfolio keeps the canvas.
    VTModel *addCanvas(const QString &title)
    {
        VTModel *canvas = nullptr;
        VFWithoutUndo(undo(), [&] {
            canvas = document->portfolio()->addModel();
            canvas->setSheetTitle(title);
        });
        return canvas;
    }
    // Replaces the selected canvases as a whole. The settle at the end gives the window's view
    // models their turn to follow the new selection before a test reads or writes through them.
    void select(const std::vector<VTModel *> &canvases)
    {
        std::vector<VTModelPtr> shared;
        for (VTModel *canvas : canvases)
            shared.push_back(canvas->shared_from_this());
        windowModel().setSelectedCanvases(shared);
        settle();
    }
    // The canvas as it is encoded for a file. Comparing two of these finds a change in any saved
    // setting, not just in the one a test is about.
    PlistDictionary saved(VTModel &canvas) const
    {
        PropertyListExportContext context(document->portfolio());
        return ModelCoding::propertyListRepresentation(canvas, context);
    }
    // Returns a reference to the document's current page setup, so a test that wants to compare
    // with earlier values has to take a copy first.
    const PrintInfo &pageSetup() const { return static_cast<const GraphDocument &>(*document).printInfo(); }
    /// The palette of `type` as the window builds it, shown.
    std::unique_ptr<QWidget> shownPalette(PaletteType type, DisplayMode mode = DisplayMode::full)
    {
        // The content widget has no parent here and belongs to the caller; it goes away with the
        // returned pointer. It is shown and settled before it is returned, because isVisible
        // checks on its controls mean nothing on a hidden palette.
        PaletteEnvironment environment;
        environment.viewModel = &windowModel();
        std::unique_ptr<QWidget> content(Palette(type, mode, false).contentView(environment));
        content->resize(320, content->sizeHint().height());
        content->show();
        settle();
        return content;
    }
    /// Ends the event turn's undo step, as the end of a user's edit does.
    void endEdit()
    {
        // Settling comes first, so that changes which are delivered on the next turn still join
        // this step. Closing the group then makes the next edit a step of its own; without that,
        // two edits in one test could be undone together.
        settle();
        undo()->closeAutomaticGroup();
    }
    /// Types `text` into the unit field named `name` of the first of `palettes` that has one,
    /// presses Return and ends the edit.
    void typeInto(std::initializer_list<QWidget *> palettes, const char *name, const QString &text)
    {
        NewUnitTextField *field = nullptr;
        for (QWidget *palette : palettes)
            if (!field)
                field = palette->findChild<NewUnitTextField *>(QString::fromLatin1(name));
        // A failed ASSERT leaves this helper only, not the test that called it: the caller runs on
        // with nothing typed, and its own checks fail next.
        ASSERT_TRUE(field) << name;
        field->textField()->setFocus();
        // With the old text selected the first key replaces it; otherwise the new text would be
        // inserted into the old value.
        field->textField()->selectAll();
        QTest::keyClicks(field->textField(), text);
        QTest::keyClick(field->textField(), Qt::Key_Return);
        endEdit();
    }
};

// Grid -------------------------------------------------------------------------------------------

TEST_F(CanvasInspectorsTest, GridDisplayAndTheMinorColourFollowingTheMajorOne)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    select({model(), second});
    GridViewModel &grid = *windowModel().gridViewModel.get();
    // The view model shows what updatePalette last read from the selected canvases, so it is
    // refreshed after a write before its values are checked. Checks on gridInfo look at the canvas
    // itself and need no refresh.
    grid.updatePalette();
    ASSERT_FALSE(grid.disabled());

    // Canvases without a grid of their own show the default one, and a write gives them one.
    EXPECT_EQ(grid.gridViewDisplay(), GridViewDisplay::both);
    grid.setGridViewDisplay(GridViewDisplay::major);
    grid.updatePalette();
    for (VTModel *canvas : {model(), second}) {
        ASSERT_TRUE(canvas->gridInfo());
        // Hidden minor lines are stored as a minor colour with alpha 0, while the major lines are
        // read from drawMajorGrid. Both are checked, since the display choice is worked out from
        // the two together.
        EXPECT_EQ(canvas->gridInfo()->gridColor().alphaF(), 0.0);
        EXPECT_TRUE(canvas->gridInfo()->drawMajorGrid());
    }
    EXPECT_EQ(grid.gridViewDisplay(), GridViewDisplay::major);
    EXPECT_EQ(grid.customMinorGridColor(), MultipleValues<bool>::one(false)) << "only major lines: never custom";

    // Major lines off read as minor even with a clear minor colour; both restores the default alpha.
    grid.showsMajor.setWrappedValue(MultipleValues<bool>::one(false));
    grid.updatePalette();
    EXPECT_EQ(grid.gridViewDisplay(), GridViewDisplay::minor);
    VFWithoutUndo(undo(), [&] { model()->gridInfo()->setGridColor(GridViewModel::withAlpha(Qt::blue, 0.3)); });
    grid.setGridViewDisplay(GridViewDisplay::both);
    grid.updatePalette();
    EXPECT_DOUBLE_EQ(model()->gridInfo()->gridColor().alphaF(), GridViewModel::defaultMinorGridAlpha());
    grid.setGridViewDisplay(GridViewDisplay::mixed);

    // A minor colour following the major one follows a new major colour; one of its own stays.
    VFWithoutUndo(undo(), [&] {
        // The first canvas gets its own major colour at the default minor alpha, which counts as
        // following the major one. The green of the second is unrelated to its major colour and
        // counts as custom, so the two canvases together give a mixed answer.
        model()->gridInfo()->setGridColor(GridViewModel::withAlpha(model()->gridInfo()->majorGridColor(), GridViewModel::defaultMinorGridAlpha()));
        second->gridInfo()->setGridColor(QColor(0, 200, 0, 90));
    });
    grid.updatePalette();
    EXPECT_TRUE(grid.customMinorGridColor().isMultiple());
    grid.majorGridColor.setWrappedValue(MultipleValues<QColor>::one(QColor(Qt::red)));
    // Red is written to both canvases as the major colour. The minor colour of the first becomes
    // red at the default alpha; the second keeps its green with alpha 90.
    EXPECT_TRUE(GridViewModel::isSimilar(model()->gridInfo()->gridColor(), GridViewModel::withAlpha(Qt::red, GridViewModel::defaultMinorGridAlpha())));
    EXPECT_TRUE(GridViewModel::isSimilar(second->gridInfo()->gridColor(), QColor(0, 200, 0, 90)));
    grid.updatePalette();
    EXPECT_FALSE(grid.isDefaultMajorGridColor());
}

TEST_F(CanvasInspectorsTest, EachInspectorEditIsOneUndoStepAndReadOnlyDocumentsChangeNothing)
{
    select({model()});
    TavloViewModel &window = windowModel();
    // Each view model reads the canvas once before the first edit, so that the edits start from
    // current values and not from an empty palette.
    for (auto *inspector : std::initializer_list<InspectorViewModel *> {window.gridViewModel.get().get(), window.unitsViewModel.get().get(),
                                                                          window.canvasSizeViewModel.get().get(), window.marginsViewModel.get().get(),
                                                                          window.layoutViewModel.get().get()})
        inspector->updatePalette();
    const PlistDictionary before = saved(*model());
    // The edits are kept as closures because they run twice: once on a writable document, where
    // each must change something, and once on a read-only one, where none may.
    const std::vector<std::function<void()>> edits = {
        [&] { window.gridViewModel.get()->majorGridSpacing.setWrappedValue(MultipleValues<double>::one(50)); },
        [&] { window.gridViewModel.get()->setGridViewDisplay(GridViewDisplay::minor); },
        [&] { window.unitsViewModel.get()->setScaleString(QStringLiteral("1 in = 12 ft")); },
        [&] { window.unitsViewModel.get()->xOrigin.setWrappedValue(MultipleValues<double>::one(30)); },
        [&] { window.canvasSizeViewModel.get()->canvasWidth.setWrappedValue(MultipleValues<double>::one(900)); },
        [&] { window.marginsViewModel.get()->useCustomMargins.setWrappedValue(MultipleValues<bool>::one(true)); },
        [&] { window.layoutViewModel.get()->layoutType.setWrappedValue(MultipleValues<LayoutType>::one(LayoutType::radial)); },
        [&] { window.layoutViewModel.get()->horizontalSpacing.setWrappedValue(MultipleValues<double>::one(72)); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The comparison is with the state just before this edit, not with the start of the test,
        // since each edit is redone at the end of its round and the next one builds on it.
        const PlistDictionary start = saved(*model());
        edits[i]();
        endEdit();
        EXPECT_NE(saved(*model()), start) << "edit " << i << " changed nothing";
        // Exactly one undo. An edit that left two steps behind would still differ from the start
        // here.
        undo()->undo();
        EXPECT_TRUE(saved(*model()) == start) << "edit " << i << " is not one undo step that restores exactly: "
                                              << qPrintable(differingKeys(saved(*model()), start));
        undo()->redo();
        endEdit();
    }
    // Undoing the whole pile of redone edits has to lead back to the very first state, which also
    // shows that the steps work in sequence and not just one at a time.
    while (undo()->canUndo())
        undo()->undo();
    EXPECT_EQ(saved(*model()), before);

    // Growing towards an edge: one step gives the sizing back (the size the canvas grew to is
    // the canvas's own affair).
    const int behaviour = model()->autosizingBehavior();
    window.canvasSizeViewModel.get()->setAutosizingDirections(VTModel::AutosizeRight);
    endEdit();
    EXPECT_EQ(model()->canvasSizingMode(), VTCanvasSizingMode::Autosizing);
    // Sizing mode and autosizing behaviour are two settings, but one choice of directions changes
    // both, so a single undo has to bring both back.
    undo()->undo();
    EXPECT_EQ(model()->canvasSizingMode(), VTCanvasSizingMode::Fixed);
    EXPECT_EQ(model()->autosizingBehavior(), behaviour);
    // The undo stack is emptied before the read-only part, so that the last check, that nothing
    // can be undone, speaks about the read-only edits alone.
    while (undo()->canUndo())
        undo()->undo();

    const PlistDictionary unchanged = saved(*model());
    window.setReadOnly(true);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The palettes learn of the read-only state through this refresh; the edit is then sent
        // straight to the view model, which has to refuse it even though no disabled control
        // stands in the way.
        window.updateCanvasPalettes();
        EXPECT_TRUE(window.gridViewModel.get()->disabled());
        edits[i]();
        endEdit();
        EXPECT_TRUE(saved(*model()) == unchanged) << "edit " << i << " wrote into a read-only document";
    }
    // These two are commands and not value writes, so they are tried separately from the list of
    // edits.
    window.unitsViewModel.get()->setRulerOriginToContent();
    window.layoutViewModel.get()->layOutNow();
    endEdit();
    EXPECT_TRUE(saved(*model()) == unchanged);
    // An edit that changed nothing but still left an empty step on the stack would be caught here.
    EXPECT_FALSE(undo()->canUndo());
}

// A pick in a grid colour well is one undo step; the minor well takes picks only while the minor
// lines show and their colour is the user's own.
TEST_F(CanvasInspectorsTest, GridColourWellsPickInOneStepAndTheMinorWellFollowsTheLines)
{
    select({model()});
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::grid);
    auto *major = palette->findChild<ColorWell *>(QStringLiteral("gridMajorColor"));
    auto *reset = palette->findChild<QToolButton *>(QStringLiteral("gridResetMajorColor"));
    auto *minor = palette->findChild<ColorWell *>(QStringLiteral("gridMinorColor"));
    auto *minorRow = palette->findChild<QWidget *>(QStringLiteral("gridMinorColorRow"));
    auto *custom = palette->findChild<QAbstractButton *>(QStringLiteral("gridCustomMinorColor"));
    ASSERT_TRUE(major && reset && minor && minorRow && custom);
    EXPECT_FALSE(reset->isVisible()) << "the default colour needs no reset";
    EXPECT_FALSE(minor->isEnabled()) << "the minor colour follows the major one";

    const PlistDictionary before = saved(*model());
    // Setting the swatch colour stands for a pick by the user: it goes through the palette into
    // the canvas, and creates the grid settings where the canvas had none.
    major->setSwatchColor(VTColor::srgb(1, 0, 0));
    endEdit();
    ASSERT_TRUE(model()->gridInfo());
    EXPECT_TRUE(GridViewModel::isSimilar(model()->gridInfo()->majorGridColor(), Qt::red));
    EXPECT_TRUE(GridViewModel::isSimilar(model()->gridInfo()->gridColor(), GridViewModel::withAlpha(Qt::red, GridViewModel::defaultMinorGridAlpha())))
        << "the following minor colour comes along";
    EXPECT_TRUE(reset->isVisible());
    // One undo takes back the major colour, the minor colour that came along with it, and the grid
    // settings created for them; the saved form has to match in full.
    undo()->undo();
    EXPECT_TRUE(saved(*model()) == before) << qPrintable(differingKeys(saved(*model()), before));
    EXPECT_FALSE(undo()->canUndo());

    major->setSwatchColor(VTColor::srgb(0, 0, 1));
    endEdit();
    // The reset is tried on a colour that differs from the default, as its button shows for such a
    // colour alone. It hides again once the default is back.
    reset->click();
    endEdit();
    EXPECT_TRUE(GridViewModel::isSimilar(model()->gridInfo()->majorGridColor(), GridInfo::defaultMajorGridColor()));
    EXPECT_FALSE(reset->isVisible());

    // Only the major lines: the row is off, and its well shows the colour the minor lines come
    // back in and drops a pick.
    GridViewModel &grid = *windowModel().gridViewModel.get();
    grid.setGridViewDisplay(GridViewDisplay::major);
    grid.updatePalette();
    endEdit();
    EXPECT_FALSE(minorRow->isEnabled());
    ASSERT_TRUE(minor->color().value().isOne());
    // The canvas stores alpha 0 while the minor lines are hidden. The well shows the default alpha
    // instead, because a fully clear swatch would say nothing about the colour that returns.
    EXPECT_NEAR(minor->color().value().singleValue()->alphaComponent(), GridViewModel::defaultMinorGridAlpha(), 0.01);
    const PlistDictionary majorOnly = saved(*model());
    // This pick is made past the disabled row, directly on the well. It must be dropped, since
    // writing a visible minor colour would switch the minor lines on again.
    minor->setSwatchColor(VTColor::srgb(0, 1, 0));
    endEdit();
    EXPECT_TRUE(saved(*model()) == majorOnly);

    // Both lines: checking the box enables the well without changing a colour; a pick is one step.
    grid.setGridViewDisplay(GridViewDisplay::both);
    grid.updatePalette();
    endEdit();
    const PlistDictionary following = saved(*model());
    // Ticking the box is a state of the view model and not of the canvas: the saved form stays the
    // same until a colour is picked.
    custom->click();
    settle();
    EXPECT_TRUE(saved(*model()) == following);
    EXPECT_TRUE(minorRow->isEnabled());
    EXPECT_TRUE(minor->isEnabled());
    minor->setSwatchColor(VTColor::srgb(0, 1, 0));
    endEdit();
    // The picked green is compared with an opaque green: a custom colour is taken as picked and is
    // not brought down to the default minor alpha.
    EXPECT_TRUE(GridViewModel::isSimilar(model()->gridInfo()->gridColor(), Qt::green));
    EXPECT_EQ(grid.customMinorGridColor(), MultipleValues<bool>::one(true));
    // Since the tick itself wrote nothing, one undo leads from the picked colour back to the state
    // before the box was clicked.
    undo()->undo();
    EXPECT_TRUE(saved(*model()) == following) << qPrintable(differingKeys(saved(*model()), following));
}

// Steps at the default show it as the placeholder, with no reset and no minor spacing; steps of
// their own show themselves, the minor spacing under them, and a reset back to the default.
TEST_F(CanvasInspectorsTest, GridStepsOfTheirOwnShowTheMinorSpacingAndAReset)
{
    select({model()});
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::grid);
    // The field is looked up again for each check, so the test does not hold on to a widget that
    // the palette may have replaced when the steps changed.
    const auto steps = [&] { return palette->findChild<TextFieldWithSteppers *>(QStringLiteral("gridSteps")); };
    auto *caption = palette->findChild<QLabel *>(QStringLiteral("gridMinorSpacing"));
    ASSERT_TRUE(steps() && caption);
    EXPECT_TRUE(steps()->settings().forcePlaceholderUse);
    EXPECT_EQ(steps()->textField()->placeholderText(), QStringLiteral("4"));
    // A missing reset button and a hidden one are both accepted: what counts is that the user sees
    // none.
    EXPECT_FALSE(steps()->resetButton() && steps()->resetButton()->isVisible());
    EXPECT_FALSE(caption->isVisible());

    GridViewModel &grid = *windowModel().gridViewModel.get();
    // Eight differs from the default of 4, so the value moves from the placeholder into the text,
    // and the minor spacing caption and the reset button appear with it.
    grid.minorGridSteps.setWrappedValue(MultipleValues<int>::one(8));
    grid.updatePalette();
    endEdit();
    ASSERT_TRUE(steps());
    EXPECT_FALSE(steps()->settings().forcePlaceholderUse);
    EXPECT_EQ(steps()->textField()->text(), QStringLiteral("8"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_FALSE(caption->text().isEmpty());
    ASSERT_TRUE(steps()->resetButton());
    steps()->resetButton()->click();
    endEdit();
    // The reset writes the default number into the grid settings and does not remove them, so
    // gridInfo can still be read here.
    EXPECT_EQ(model()->gridInfo()->minorGridSteps(), GridInfo::defaultMinorGridSteps());
    EXPECT_FALSE(caption->isVisible());
}

// A refused grid value on a canvas without grid settings gives it none: nothing to save, nothing
// to undo. The icon's renderer draws a copy of the grid, never the canvas's own.
TEST_F(CanvasInspectorsTest, RefusedGridValuesLeaveACanvasWithoutGridAlone)
{
    select({model()});
    // The canvas must start without grid settings, otherwise the loop below could not tell a
    // refused value from one that was written.
    ASSERT_FALSE(model()->gridInfo());
    GridViewModel &grid = *windowModel().gridViewModel.get();
    grid.updatePalette();
    const PlistDictionary before = saved(*model());
    // An accepted value gives the canvas its grid settings first, so a bad one has to be refused
    // before that happens. NaN needs a test of its own in such a check, as comparing it with 0 is
    // false either way.
    for (double spacing : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -5.0}) {
        grid.majorGridSpacing.setWrappedValue(MultipleValues<double>::one(spacing));
        endEdit();
        EXPECT_FALSE(model()->gridInfo()) << spacing;
    }
    EXPECT_TRUE(saved(*model()) == before);
    EXPECT_FALSE(undo()->canUndo());

    // The counterpart to the refused values: a plain 36 is taken and creates the settings that the
    // renderer part needs.
    grid.majorGridSpacing.setWrappedValue(MultipleValues<double>::one(36));
    endEdit();
    ASSERT_TRUE(model()->gridInfo());
    model()->setIsMasterModel(true);
    const std::unique_ptr<VTGraphic2Image> renderer = CanvasIconDrawing::sidebarIconRenderer(*model(), QSizeF(72, 72), {}, true);
    ASSERT_TRUE(renderer->grid());
    // Another object with the same spacing: the renderer can adjust its grid for a small picture
    // without changing the canvas or its saved form.
    EXPECT_NE(renderer->grid(), model()->gridInfo());
    EXPECT_DOUBLE_EQ(renderer->grid()->majorGridSpacing(), 36);
}

// Units and scale ---------------------------------------------------------------------------------

TEST_F(CanvasInspectorsTest, ScalePresetsFollowTheGridAndTheUnits)
{
    select({model()});
    UnitsViewModel &units = *windowModel().unitsViewModel.get();
    // The presets read the number of minor steps from the grid settings, so the canvas is given
    // some before the numbers are varied.
    VFWithoutUndo(undo(), [&] { model()->setGridInfo(GridInfo::make()); });
    // The fixed ratios are 1:1, 1:10, 1:100, 2:1 and 2:3, and one made from the grid's steps is
    // put in by size: 5 goes before 1:10, 50 between 1:10 and 1:100, 500 after 1:100. One step
    // gives a second 1:1, which is not filtered out.
    const struct
    {
        int steps;
        QStringList ratios;
    } cases[] = {
        {5, {"1:1", "1:5", "1:10", "1:100", "2:1", "2:3"}},
        {50, {"1:1", "1:10", "1:50", "1:100", "2:1", "2:3"}},
        {500, {"1:1", "1:10", "1:100", "1:500", "2:1", "2:3"}},
        {1, {"1:1", "1:1", "1:10", "1:100", "2:1", "2:3"}},
    };
    for (const auto &c : cases) {
        VFWithoutUndo(undo(), [&] { model()->gridInfo()->setMinorGridSteps(c.steps); });
        const QStringList presets = units.scaleStrings(DistanceUnit::Centimeters);
        // The first six presets are plain ratios for any unit; the ones after them are written in
        // the unit asked for.
        EXPECT_EQ(presets.mid(0, 6), c.ratios) << c.steps;
        EXPECT_EQ(presets.mid(6), (QStringList {"1 cm = 1 m", "1 cm = 1 km"}));
    }
    // Inches: the foot and yard presets, and two made from the grid.
    VFWithoutUndo(undo(), [&] { model()->gridInfo()->setMinorGridSteps(4); });
    const QStringList inches = units.scaleStrings(DistanceUnit::DecimalInches);
    // The 4 in the last two presets is the number of minor steps set just before, so they change
    // with the grid, while the first four are fixed.
    EXPECT_EQ(inches.mid(6), (QStringList {"1 in = 12 in", "1 in = 1 ft", "1 in = 36 in", "1 in = 1 yd", "72 in = 4 ft", "72 in = 4 yd"}));
    // Yards on paper: no grid presets. Every preset reads back as a scale.
    for (DistanceUnit unit : {DistanceUnit::Yards, DistanceUnit::Miles}) {
        if (VTScale::paperUnitForDisplayUnit(unit) == DistanceUnit::Yards) {
            EXPECT_EQ(units.scaleStrings(unit).mid(6).join(QLatin1Char('|')), QStringLiteral("1 yd = 1760 yd|1 yd = 1 mi"));
        }
    }
    // A chosen preset is handed on as scale text, so a preset which the scale parser refused would
    // be an entry in the list that does nothing.
    for (DistanceUnit unit : {DistanceUnit::Inches, DistanceUnit::InchesShort, DistanceUnit::Feet, DistanceUnit::FeetAndInches,
                              DistanceUnit::Yards, DistanceUnit::Points, DistanceUnit::Picas, DistanceUnit::Millimeters,
                              DistanceUnit::Centimeters, DistanceUnit::Meters})
        for (const QString &preset : units.scaleStrings(unit))
            EXPECT_TRUE(VTScale::validateScaleString(preset)) << qPrintable(preset);

    // The combo box: the presets of the shared units; a text that prints back as a preset finds it.
    units.updatePalette();
    VFWithoutUndo(undo(), [&] { model()->displayScale()->setRepresentativeFractionUnits(DistanceUnit::Centimeters); });
    units.updatePalette();
    units.scaleStrings(DistanceUnit::Centimeters);
    // Six ratios and two unit presets make eight items, which puts "1 cm = 1 m" at index 6 and "1
    // cm = 1 km" at index 7.
    EXPECT_EQ(units.numberOfItems(), 8);
    EXPECT_EQ(units.itemAt(7), QStringLiteral("1 cm = 1 km"));
    EXPECT_EQ(units.indexOfItem(QStringLiteral("1 cm = 1 m")), 6);
    // Text that matches no preset gives -1, and an index past the end gives a null string, so the
    // combo box can ask without checking the range first.
    EXPECT_EQ(units.indexOfItem(QStringLiteral("nonsense")), -1);
    EXPECT_EQ(units.itemAt(99), QString());
}

TEST_F(CanvasInspectorsTest, UnitsEditTheSelectedCanvasesAndRefuseBadScales)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    select({model()});
    UnitsViewModel &units = *windowModel().unitsViewModel.get();
    units.updatePalette();
    ASSERT_FALSE(units.disabled());
    units.setScaleString(QStringLiteral("1:100"));
    endEdit();
    EXPECT_EQ(model()->displayScale()->scaleString(), QStringLiteral("1:100"));
    EXPECT_EQ(units.scaleString(), QStringLiteral("1:100"));

    const PlistDictionary before = saved(*model());
    // The refused text must leave the scale of 1:100 from the step before, not fall back to a
    // default.
    units.setScaleString(QStringLiteral("one to many"));
    endEdit();
    EXPECT_EQ(saved(*model()), before) << "a text that is no scale is refused";

    select({model(), second});
    units.updatePalette();
    // The two canvases differ here, 1:100 against the new canvas's own scale, and the text says so
    // instead of showing one of them. It shows a scale again as soon as both agree.
    EXPECT_EQ(units.scaleString(), QStringLiteral("Mixed"));
    VFWithoutUndo(undo(), [&] { second->displayScale()->setScaleString(QStringLiteral("1:100")); });
    units.updatePalette();
    EXPECT_EQ(units.scaleString(), QStringLiteral("1:100"));

    // The ruler origin is measured from the canvas's finite rectangle; the other side stays.
    select({model()});
    VFWithoutUndo(undo(), [&] { model()->setRulerOrigin(QPointF(20, 30)); });
    units.updatePalette();
    // A typed 0 means the left edge of the canvas and not the coordinate 0, so the expected x is
    // that of the finite rectangle. The y of 30 set before shows that the other side is not
    // written.
    units.xOrigin.setWrappedValue(MultipleValues<double>::one(0));
    EXPECT_EQ(model()->rulerOrigin(), QPointF(model()->finiteCanvasRect().left(), 30));

    // To an empty selection the origin does not move; to a selection its top left.
    endEdit();
    const QPointF origin = model()->rulerOrigin();
    windowModel().selectionForModel(model())->clearSelection();
    // With nothing selected there is no top left corner to move to; the origin is compared with
    // the one read just before.
    units.setRulerOriginToSelection();
    EXPECT_EQ(model()->rulerOrigin(), origin);
    auto shape = addShape(QRectF(100, 120, 50, 50));
    windowModel().selectionForModel(model())->clearAndSelectGraphics({shape});
    units.setRulerOriginToSelection();
    // The expected corner is taken from the shape's drawing bounds and not from the rectangle it
    // was made with, because the bounds are what the command measures.
    EXPECT_EQ(model()->rulerOrigin(), shape->drawingBoundsWithoutShadow().topLeft());
}

// Each canvas counts lengths in its own units -----------------------------------------------------

// The palettes are made while the first canvas shows; the second canvas, in millimetres at
// 1:100, is then shown, and each palette reads what is typed in its units; back on the first,
// in inches, the palettes read inches again.
TEST_F(CanvasInspectorsTest, LengthFieldsReadTheUnitsOfTheCanvasShown)
{
    VTModel *first = model();
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    VFWithoutUndo(undo(), [&] {
        ASSERT_TRUE(first->displayScale()->setDisplay(1, DistanceUnit::Inches, 1, DistanceUnit::Inches));
        ASSERT_TRUE(second->displayScale()->setDisplay(100, DistanceUnit::Millimeters, 1, DistanceUnit::Millimeters));
        // With custom margins on, what is typed into the margin fields goes to the canvas.
        // Otherwise it would change the document's page setup, which both canvases share.
        for (VTModel *canvas : {first, second})
            canvas->setCustomMargins(true);
    });
    windowModel().setCurrentModel(first);
    settle();
    // These four palettes are made once and kept through all the switches below. A field that
    // fixed its unit when it was made would go on reading inches on the second canvas.
    const std::unique_ptr<QWidget> grid = shownPalette(PaletteType::grid);
    const std::unique_ptr<QWidget> units = shownPalette(PaletteType::unit);
    const std::unique_ptr<QWidget> margins = shownPalette(PaletteType::margins);
    const std::unique_ptr<QWidget> size = shownPalette(PaletteType::canvasSize);
    // All four palettes are passed each time and the field's name picks the right one, so the
    // passes below need not know where a field lives.
    const auto typeInPalettes = [&](const char *name, const QString &text) {
        typeInto({grid.get(), units.get(), margins.get(), size.get()}, name, text);
    };
    constexpr double pointsPerMillimetre = 72.0 / 25.4;
    // `drawn` is a length in points after the drawing scale, `paper` one that the scale does not
    // touch. The ruler origin is taken from the canvas's left edge, and the canvas width is
    // multiplied by the scale before it is compared.
    const auto expectLengths = [&](VTModel &canvas, double drawn, double paper) {
        ASSERT_TRUE(canvas.gridInfo());
        EXPECT_NEAR(canvas.gridInfo()->majorGridSpacing(), drawn, 1e-6) << "grid spacing";
        EXPECT_NEAR(canvas.rulerOrigin().x() - canvas.finiteCanvasRect().left(), drawn, 1e-6) << "ruler origin";
        EXPECT_NEAR(canvas.canvasSize().width() * canvas.scale(), 20 * drawn, 1e-6) << "canvas width";
        EXPECT_NEAR(canvas.topMargin(), paper, 1e-6) << "top margin, on paper";
    };

    // 5000 mm drawn at 1:100 are 50 mm on the canvas; margins are typed on paper. The width
    // typed is 20 times the grid spacing.
    const struct
    {
        const char *units;
        VTModel *canvas;
        const char *length;
        const char *width;
        const char *margin;
        double drawn;
        double paper;
    } passes[] = {{"millimetres at 1:100", second, "5000", "100000", "10", 50 * pointsPerMillimetre, 10 * pointsPerMillimetre},
                  {"inches", first, "2", "40", "1", 144, 72}};
    for (const auto &pass : passes) {
        SCOPED_TRACE(pass.units);
        // The second canvas comes first and the first one after it, so the fields have to change
        // from the inches they were made with to millimetres and then back.
        windowModel().setCurrentModel(pass.canvas);
        settle();
        typeInPalettes("gridSpacing", QString::fromLatin1(pass.length));
        typeInPalettes("unitsOriginX", QString::fromLatin1(pass.length));
        typeInPalettes("canvasSizeWidth", QString::fromLatin1(pass.width));
        typeInPalettes("marginsTop", QString::fromLatin1(pass.margin));
        expectLengths(*pass.canvas, pass.drawn, pass.paper);
    }
    EXPECT_NEAR(second->gridInfo()->majorGridSpacing(), 50 * pointsPerMillimetre, 1e-6) << "the other canvas is left alone";

    // The saved document holds the lengths typed, canvas by canvas.
    const QString path = sandbox.path(QStringLiteral("Two units.tavlo"));
    Error error;
    // The document is written and read into a new one, so the lengths checked next come from the
    // file and not from the canvases in memory.
    ASSERT_TRUE(document->writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
    VTTavloDocument reread;
    ASSERT_TRUE(reread.readFromURL(path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    const std::vector<VTModelPtr> &canvases = reread.portfolio()->models();
    ASSERT_EQ(canvases.size(), 2u);
    for (const auto &pass : passes) {
        SCOPED_TRACE(std::string("saved, ") + pass.units);
        // The new document has its own canvas objects, so a pass finds its canvas by position: the
        // first canvas is at 0, the added one at 1.
        expectLengths(*canvases[pass.canvas == first ? 0 : 1], pass.drawn, pass.paper);
    }

    // The fields follow a change of the shown canvas's units.
    windowModel().setCurrentModel(second);
    settle();
    // Only the unit is changed here, and from outside the palette. The field has to print its
    // length in the new unit without anything being typed.
    VFWithoutUndo(undo(), [&] { second->displayScale()->setRepresentativeFractionUnits(DistanceUnit::Centimeters); });
    settle();
    auto *spacing = grid->findChild<NewUnitTextField *>(QStringLiteral("gridSpacing"));
    ASSERT_TRUE(spacing);
    EXPECT_TRUE(spacing->text().endsWith(QStringLiteral("cm"))) << spacing->text().toStdString();
}

// What the canvas palettes tell about their controls: the help of each choice of the grid's
// "Lines:" menu, shown while the pointer rests on it; the margin fields' accessible names; the
// print scale link's help.
TEST_F(CanvasInspectorsTest, CanvasPaletteControlsCarryTheirHelpAndNames)
{
    const std::unique_ptr<QWidget> grid = shownPalette(PaletteType::grid);
    auto *lines = dynamic_cast<MultipleValuesPopUpButton *>(grid->findChild<QWidget *>(QStringLiteral("gridLines")));
    ASSERT_TRUE(lines);
    // A QMenu does not show its actions' tool tips unless this is switched on, so the texts
    // checked below would otherwise stay unseen.
    EXPECT_TRUE(lines->popUpMenu()->toolTipsVisible()) << "an item's help shows in the open menu";
    const struct
    {
        const char *choice;
        const char *help;
    } choices[] = {{"Major", "Only the major grid lines are displayed on the canvas"},
                   {"Minor", "Only the minor grid lines are displayed on the canvas"},
                   {"Both", "Both major and minor grid lines are displayed on the canvas"}};
    for (const auto &choice : choices) {
        const QList<QAction *> items = lines->popUpMenu()->actions();
        // Items are found by their text, so the order of the menu is free to change.
        const auto item = std::find_if(items.begin(), items.end(), [&](QAction *a) { return a->text() == QLatin1String(choice.choice); });
        ASSERT_NE(item, items.end()) << choice.choice;
        EXPECT_EQ((*item)->toolTip(), QString::fromLatin1(choice.help)) << choice.choice;
    }

    const std::unique_ptr<QWidget> margins = shownPalette(PaletteType::margins);
    const struct
    {
        const char *field;
        const char *name;
    } fields[] = {{"marginsTop", "Top margin"}, {"marginsBottom", "Bottom margin"}, {"marginsLeft", "Left margin"}, {"marginsRight", "Right margin"}};
    for (const auto &field : fields) {
        auto *edit = margins->findChild<NewUnitTextField *>(QString::fromLatin1(field.field));
        ASSERT_TRUE(edit) << field.field;
        // The name belongs on the inner text field, because that is the widget which takes the
        // focus and which a screen reader announces.
        EXPECT_EQ(edit->textField()->accessibleName(), QString::fromLatin1(field.name));
    }

    const std::unique_ptr<QWidget> size = shownPalette(PaletteType::canvasSize);
    auto *printScale = size->findChild<QToolButton *>(QStringLiteral("canvasSizePrintScale"));
    ASSERT_TRUE(printScale);
    EXPECT_EQ(printScale->toolTip(), QStringLiteral("Page margins are subtracted from the paper size to determine page breaks "
                                                    "Page breaks are determined by subtracting the document margins from the paper size"));
}

// Every canvas palette leaves the symbols canvas alone while its graphics are edited.
TEST_F(CanvasInspectorsTest, CanvasPalettesAreDisabledWhileTheSymbolsAreEdited)
{
    const PaletteType types[] = {PaletteType::grid, PaletteType::unit, PaletteType::margins, PaletteType::layout};
    std::vector<std::unique_ptr<QWidget>> palettes;
    for (PaletteType type : types)
        palettes.push_back(shownPalette(type));
    VTModel *canvas = model();
    VTModel *symbols = nullptr;
    // The symbols canvas is made after the palettes, so they have to follow the window's current
    // canvas and cannot have settled their state when they were made.
    VFWithoutUndo(undo(), [&] { symbols = document->portfolio()->makeReferenceGraphicsModel(); });
    ASSERT_TRUE(symbols);
    // The symbols come first and the ordinary canvas second, which shows both that the palettes go
    // off and that they come on again.
    for (VTModel *shown : {symbols, canvas}) {
        windowModel().setCurrentModel(shown);
        settle();
        const bool editingSymbols = shown == symbols;
        ASSERT_EQ(windowModel().isEditingReferenceGraphics(), editingSymbols);
        for (size_t i = 0; i < palettes.size(); ++i)
            EXPECT_EQ(palettes[i]->isEnabled(), !editingSymbols)
                << qPrintable(PaletteTypes::rawValue(types[i])) << (editingSymbols ? " on the symbols canvas" : " on a canvas");
    }
}

// Canvas size --------------------------------------------------------------------------------------

// The print scale reads as people write it, whole scales with one decimal, never with an exponent.
TEST_F(CanvasInspectorsTest, ThePrintScaleTextReadsAsADecimal)
{
    CanvasSizeViewModel &size = *windowModel().canvasSizeViewModel.get();
    // The number is the plain double product with 100, printed with as many digits as it needs:
    // 0.333 gives 33.300000000000004 and 0.07 gives 7.000000000000001, while 0.5 gives 50 and
    // takes one decimal. The text is not rounded to look tidy.
    const struct
    {
        double factor;
        const char *shown;
    } rows[] = {{0.5, "50.0"},    {1.5, "150.0"},     {2.0, "200.0"},  {1.25, "125.0"}, {0.1, "10.0"},
                {10.0, "1000.0"}, {0.333, "33.300000000000004"},     {0.07, "7.000000000000001"}, {0.125, "12.5"}};
    for (const auto &row : rows) {
        PrintInfo info = pageSetup();
        // The factor is changed in a copy of the page setup, which is then set as a whole; a
        // refused setup would stop the test here.
        info.scalingFactor = row.factor;
        ASSERT_TRUE(static_cast<GraphDocument &>(*document).setPrintInfo(info)) << row.factor;
        EXPECT_EQ(size.printScaleText(), QStringLiteral("Document print scale is %1%").arg(QString::fromLatin1(row.shown)));
        // None of the factors in the table is 1, so the scale counts as custom in each row.
        EXPECT_TRUE(size.printScaleIsCustom());
    }
}

TEST_F(CanvasInspectorsTest, CanvasSizesInPagesAndUnitsAcceptOnlyTheirRange)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    VFWithoutUndo(undo(), [&] {
        for (VTModel *canvas : {model(), second}) {
            canvas->setCanvasSizeIsMeasuredInPages(true);
            canvas->setAutosizingBehavior(VTModel::AutosizeLeft | VTModel::AutosizeRight | VTModel::AutosizeTop);
        }
        model()->setHorizontalPages(3, 1);
        second->setHorizontalPages(4, 1);
    });
    select({model(), second});
    CanvasSizeViewModel &size = *windowModel().canvasSizeViewModel.get();
    size.updatePalette();
    // Canvases of 3 and 4 pages are shown as several values, and the set keeps both.
    EXPECT_EQ(size.canvasWidth.currentValue(), MultipleValues<double>::multiple(MultipleValues<double>::Set {3.0, 4.0}));
    // Whole pages from 1 to 10000 are taken, and a fraction is cut off, so 2.7 gives 2. The rows
    // run in order: 0.5, 10001 and NaN are refused and leave the 2 of the row before them.
    const struct
    {
        double typed;
        int pages;
    } pageCases[] = {{5, 5}, {2.7, 2}, {0.5, 2}, {10001, 2}, {std::nan(""), 2}, {10000, 10000}};
    for (const auto &c : pageCases) {
        size.canvasWidth.setWrappedValue(MultipleValues<double>::one(c.typed));
        EXPECT_EQ(model()->horizontalPages(), c.pages) << c.typed;
        EXPECT_EQ(second->horizontalPages(), c.pages) << c.typed;
    }
    // Left and right are removed from the directions and top is kept: a width typed by the user
    // would be lost at once if the canvas could still grow sideways.
    EXPECT_EQ(model()->autosizingBehavior(), int(VTModel::AutosizeTop)) << "a width set stops growing sideways";

    select({model()});
    VFWithoutUndo(undo(), [&] { model()->setCanvasSizeIsMeasuredInPages(false); });
    size.updatePalette();
    // Kept to show that setting the width alone does not change the height. Both are compared
    // after the drawing scale.
    const double height = model()->finiteCanvasRect().height() * model()->scale();
    for (double refused : {1000001.0, 0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        const PlistDictionary before = saved(*model());
        size.canvasWidth.setWrappedValue(MultipleValues<double>::one(refused));
        EXPECT_EQ(saved(*model()), before) << refused;
    }
    // The largest width taken is 1000000, and the 1000001 in the list above is just past it.
    size.canvasWidth.setWrappedValue(MultipleValues<double>::one(1000000));
    EXPECT_DOUBLE_EQ(model()->canvasSize().width() * model()->scale(), 1000000);
    EXPECT_DOUBLE_EQ(model()->finiteCanvasRect().height() * model()->scale(), height);

    size.canvasPadding.setWrappedValue(MultipleValues<double>::one(12.9));
    // Padding is kept as a whole number and the fraction is cut off, not rounded: 12.9 becomes 12.
    EXPECT_EQ(model()->autosizingMargin(), 12);

    // Directions: writing them makes the canvas grow there; none makes it fixed.
    size.setAutosizingDirections(VTModel::AutosizeRight);
    EXPECT_EQ(model()->canvasSizingMode(), VTCanvasSizingMode::Autosizing);
    size.updatePalette();
    EXPECT_TRUE(size.autosizesHorizontally());
    EXPECT_FALSE(size.autosizesVertically());
    // No direction at all means a canvas of fixed size, not one that may grow but has nowhere to
    // go.
    size.setAutosizingDirections(0);
    EXPECT_EQ(model()->canvasSizingMode(), VTCanvasSizingMode::Fixed);
    size.setIsInfinite(MultipleValues<bool>::one(true));
    EXPECT_EQ(size.isInfinite(), MultipleValues<bool>::one(true));
    // An infinite canvas has no edge to push outwards, so it does not count as growing sideways.
    EXPECT_FALSE(size.autosizesHorizontally());
}

// Margins -----------------------------------------------------------------------------------------

TEST_F(CanvasInspectorsTest, DocumentMarginsAreThePageSetupsWithUndoAndCanvasMarginsStartFromThem)
{
    select({model()});
    MarginsViewModel &margins = *windowModel().marginsViewModel.get();
    margins.updatePalette();
    // A copy, since pageSetup gives a reference that would change together with the document.
    const PrintInfo original = pageSetup();
    EXPECT_EQ(margins.leftMargin.currentValue(), MultipleValues<double>::one(original.leftMargin));
    EXPECT_FALSE(document->isDocumentEdited());

    // While the canvas has no margins of its own, the field writes to the document's page setup.
    // That is why the document, and not the canvas, is checked for the change and for its undo.
    margins.leftMargin.setWrappedValue(MultipleValues<double>::one(40));
    endEdit();
    EXPECT_EQ(pageSetup().leftMargin, 40);
    EXPECT_TRUE(document->isDocumentEdited()) << "the document counts the change";
    undo()->undo();
    EXPECT_EQ(pageSetup(), original);

    // Margins that leave no paper are refused by the page setup.
    margins.leftMargin.setWrappedValue(MultipleValues<double>::one(5000));
    EXPECT_EQ(pageSetup(), original);

    // The switch copies the margins shown at that moment: the left one is the 33 just written to
    // the document, the top one is still the original. The printed page therefore stays the same
    // until a canvas margin is edited.
    margins.leftMargin.setWrappedValue(MultipleValues<double>::one(33));
    margins.useCustomMargins.setWrappedValue(MultipleValues<bool>::one(true));
    EXPECT_TRUE(model()->customMargins());
    EXPECT_EQ(model()->leftMargin(), 33) << "the canvas starts from the margins it showed";
    EXPECT_EQ(model()->topMargin(), original.topMargin);
    margins.updatePalette();
    // From now on the same field writes to the canvas, and the document's right margin stays as it
    // was. A margin of 0 is a valid value and not a missing one.
    margins.rightMargin.setWrappedValue(MultipleValues<double>::one(0));
    EXPECT_EQ(model()->rightMargin(), 0);
    EXPECT_EQ(pageSetup().rightMargin, original.rightMargin);

    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    select({model(), second});
    margins.updatePalette();
    // The first canvas has margins of its own and the new one follows the document, so the check
    // box has no single answer; the size texts must still have their form.
    EXPECT_TRUE(margins.useCustomMargins.currentValue().isMultiple());
    EXPECT_TRUE(margins.printableAreaText().startsWith(QStringLiteral("Printable Area:")));
    EXPECT_TRUE(margins.paperSizeText().startsWith(QStringLiteral("Paper Size: ")));
}

// Automatic layout ---------------------------------------------------------------------------------

TEST_F(CanvasInspectorsTest, LayoutLengthsShowInPointsAndFollowTheDirection)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    VFWithoutUndo(undo(), [&] {
        auto info = LayoutInfo::make();
        info->setHierarchicalOrientation(1);
        // The separations are kept in inches, as Graphviz takes them, and shown in points: 0.5 x
        // 72 is 36 and 0.25 x 72 is 18. Ranks run from top to bottom here, so the rank separation
        // is the vertical spacing.
        info->setDotRankSep(0.5);
        info->setDotNodeSep(0.25);
        info->setCircoMinDist(30);
        model()->setLayoutInfo(info);
    });
    select({model()});
    DocumentLayoutViewModel &layout = *windowModel().layoutViewModel.get();
    layout.updatePalette();
    EXPECT_EQ(layout.verticalSpacing.currentValue(), MultipleValues<double>::one(36));
    EXPECT_EQ(layout.horizontalSpacing.currentValue(), MultipleValues<double>::one(18));
    EXPECT_EQ(layout.circularLineLength.currentValue(), MultipleValues<double>::one(30)) << "kept in points";
    layout.horizontalSpacing.setWrappedValue(MultipleValues<double>::one(72));
    // The way back: 72 points typed are stored as 1 inch.
    EXPECT_DOUBLE_EQ(model()->layoutInfo()->dotNodeSep(), 1.0);
    // Turning the direction writes neither separation, only which field shows which. Ranks now run
    // sideways, so the 0.5 inch between ranks is the horizontal 36, and the 1 inch between nodes
    // is the vertical 72.
    layout.layoutOrientation.setWrappedValue(MultipleValues<LayoutOrientation>::one(LayoutOrientation::leftToRight));
    layout.updatePalette();
    EXPECT_EQ(layout.verticalSpacing.currentValue(), MultipleValues<double>::one(72));
    EXPECT_EQ(layout.horizontalSpacing.currentValue(), MultipleValues<double>::one(36));
    for (double refused : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        layout.horizontalSpacing.setWrappedValue(MultipleValues<double>::one(refused));
        // After the turn the horizontal field writes the rank separation, so that is the value
        // which has to stay at 0.5.
        EXPECT_DOUBLE_EQ(model()->layoutInfo()->dotRankSep(), 0.5) << refused;
    }

    // A canvas without settings adds the defaults of the circular and radial lengths only.
    select({model(), second});
    layout.updatePalette();
    // The second canvas has no layout settings and adds the default of 2 to the first one's 30.
    // For the spacing it adds nothing, so the 36 of the first canvas still reads as a single
    // value.
    EXPECT_EQ(layout.circularLineLength.currentValue(), MultipleValues<double>::multiple(MultipleValues<double>::Set {30.0, 2.0}));
    EXPECT_EQ(layout.radialSeparationLength.currentValue(), MultipleValues<double>::one(0.0));
    EXPECT_EQ(layout.horizontalSpacing.currentValue(), MultipleValues<double>::one(36));
    // An engine name set directly, as a file could hold it. The layout type reads it as
    // hierarchical.
    VFWithoutUndo(undo(), [&] { model()->layoutInfo()->setLayoutEngine(QStringLiteral("sfdp")); });
    layout.updatePalette();
    EXPECT_EQ(layout.layoutType.currentValue(), MultipleValues<LayoutType>::one(LayoutType::hierarchical));

    // The toggles give a canvas without settings its own.
    layout.autoLayout.setWrappedValue(MultipleValues<bool>::one(true));
    ASSERT_TRUE(second->layoutInfo());
    // The settings hold numbers and not flags: automatic layout switched on is stored as 2, and
    // leaving out unconnected objects as a layout target of 1.
    EXPECT_EQ(second->layoutInfo()->autoLayout(), 2);
    layout.includeUnconnected.setWrappedValue(MultipleValues<bool>::one(false));
    EXPECT_EQ(second->layoutInfo()->layoutTarget(), 1);
}

// The separation slider counts only while overlapping is prevented on every canvas shown: it
// follows the overlap toggle at once, and canvases that differ leave it off.
TEST_F(CanvasInspectorsTest, TheSeparationSliderFollowsTheOverlapToggle)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    // The two check boxes have opposite meanings: the radial one prevents overlapping when it is
    // checked, the force-directed one allows it. `checkedPrevents` turns either into the question
    // that the slider depends on.
    const struct
    {
        LayoutType type;
        const char *toggle;
        bool checkedPrevents;
    } rows[] = {{LayoutType::radial, "layoutPreventOverlap", true}, {LayoutType::forceDirected, "layoutAllowOverlap", false}};
    // The canvas palettes refresh a moment after the canvases' selection changes.
    const auto show = [&](const std::vector<VTModel *> &canvases) {
        select(canvases);
        windowModel().updateCanvasPalettes();
        settle();
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.toggle);
        show({model(), second});
        DocumentLayoutViewModel &layout = *windowModel().layoutViewModel.get();
        layout.layoutType.setWrappedValue(MultipleValues<LayoutType>::one(row.type));
        endEdit();
        const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::layout);
        auto *toggle = palette->findChild<PaletteCheckBox *>(QString::fromLatin1(row.toggle));
        // Looked up anew at each use, because the test cannot count on the layout section keeping
        // the same slider widget after a click.
        const auto slider = [&] { return palette->findChild<QWidget *>(QStringLiteral("layoutSeparation")); };
        ASSERT_TRUE(toggle && slider());
        // The state is checked before each of the two clicks and once more after the loop, so both
        // states and the return to the first are seen, whichever one the palette starts in.
        for (int click = 0; click < 2; ++click) {
            const bool prevents = (toggle->checkState() == Qt::Checked) == row.checkedPrevents;
            EXPECT_EQ(slider()->isEnabled(), prevents) << "after " << click << " clicks";
            toggle->click();
            endEdit();
        }
        EXPECT_EQ(slider()->isEnabled(), (toggle->checkState() == Qt::Checked) == row.checkedPrevents);

        // Both canvases prevent overlapping, then the second alone no more: mixed, the slider is off.
        if (!slider()->isEnabled()) {
            toggle->click();
            endEdit();
        }
        ASSERT_TRUE(slider()->isEnabled());
        // The setting is flipped on the second canvas directly, past the palette, because a click
        // on the box would write both canvases alike.
        VFWithoutUndo(undo(), [&] {
            LayoutInfo &info = *second->layoutInfo();
            if (row.type == LayoutType::radial)
                info.setTwoPiOverlap(!info.twoPiOverlap());
            else
                info.setNeatoOverlap(!info.neatoOverlap());
        });
        show({model(), second});
        const ViewModelInspectedValue<VTModel, bool> &prevents =
            row.type == LayoutType::radial ? layout.radialPreventOverlap : layout.forceDirectedPreventOverlap;
        EXPECT_TRUE(prevents.currentValue().isMultiple());
        EXPECT_FALSE(slider()->isEnabled());
    }
}

TEST_F(CanvasInspectorsTest, LayOutNowRanksAChainTopToBottom)
{
    // The shapes start in the wrong order for the chain a, b, c: their tops are at 300, 20 and 40.
    // The condition waited for below is therefore false until a layout has really moved them.
    auto a = addShape(QRectF(300, 300, 60, 40));
    auto b = addShape(QRectF(20, 20, 60, 40));
    auto c = addShape(QRectF(500, 40, 60, 40));
    VFWithoutUndo(undo(), [&] {
        model()->addNewLineFromTail(a, b, nullptr);
        model()->addNewLineFromTail(b, c, nullptr);
    });
    select({model()});
    DocumentLayoutViewModel &layout = *windowModel().layoutViewModel.get();
    layout.updatePalette();
    layout.layoutOrientation.setWrappedValue(MultipleValues<LayoutOrientation>::one(LayoutOrientation::topToBottom));
    layout.layOutNow();
    // The layout does not finish within the call, so the test waits until the manager is idle and
    // the order is right. Idle alone is not enough, as it may not have started yet.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] {
        QCoreApplication::processEvents();
        LayoutManager *manager = LayoutManager::layoutManagerForModel(model());
        return manager && !manager->isLayingOut() && a->geometricBounds().top() < b->geometricBounds().top() &&
               b->geometricBounds().top() < c->geometricBounds().top();
    }));
    // Stricter than the order of the tops: the whole of a must lie above b, with no overlap
    // between the ranks.
    EXPECT_LT(a->geometricBounds().bottom(), b->geometricBounds().top());
}

TEST(RelativeScaleFormatterTest, OneDecimalAndTheTimesSign)
{
    const RelativeScaleFormatter formatter;
    const QString x = RelativeScaleFormatter::timesSign();
    // 1.25 is held exactly, so it is a tie and goes to the even digit, 1.2. 1.35 is held as
    // slightly more than that, so it is no tie and goes up to 1.4.
    const struct
    {
        double value;
        QString text;
    } shown[] = {{1, "1.0" + x}, {0.1, "0.1" + x}, {4, "4.0" + x}, {1.25, "1.2" + x}, {1.35, "1.4" + x}};
    for (const auto &c : shown)
        EXPECT_EQ(formatter.stringFromNumber(c.value), c.text) << c.value;
    EXPECT_EQ(formatter.stringFromNumber(std::nan("")), QString());
    // The sign may stand after the number, before it or be left out; the sign alone is no number,
    // and neither is plain text.
    for (const QString &typed : {"2.5" + x, QStringLiteral("2.5"), x + "2.5"})
        EXPECT_EQ(formatter.numberFromString(typed), 2.5) << qPrintable(typed);
    EXPECT_FALSE(formatter.numberFromString(x));
    EXPECT_FALSE(formatter.numberFromString(QStringLiteral("abc")));
}

// Document metadata ----------------------------------------------------------------------------------

TEST_F(CanvasInspectorsTest, MetadataKeepsUnknownKeysAndEachEditIsOneStep)
{
    DocumentMetadata metadata(windowModel());
    metadata.setValue(QStringLiteral("A"), DocumentMetadata::SubjectKey);
    endEdit();
    // Setting one field must add that one key and no empty entries for the other fields.
    EXPECT_EQ(document->portfolio()->userData().keys(), QStringList {DocumentMetadata::SubjectKey});
    EXPECT_EQ(document->portfolio()->userData().stringValue(DocumentMetadata::SubjectKey), QStringLiteral("A"));

    VFWithoutUndo(undo(), [&] {
        // The data is changed in a copy and set back as a whole. One key is unknown to the
        // inspector, and the keywords are given as a text instead of a list, as another program
        // might have left them.
        PlistDictionary data = document->portfolio()->userData();
        data.insert(QStringLiteral("somebodyElse"), Plist(qint64(7)));
        data.insert(DocumentMetadata::KeywordsKey, Plist(QStringLiteral("not a list")));
        document->portfolio()->setUserData(data);
    });
    metadata.setValue(QString(), DocumentMetadata::SubjectKey);
    endEdit();
    EXPECT_TRUE(document->portfolio()->userData().contains(DocumentMetadata::SubjectKey)) << "a cleared field keeps its key";
    EXPECT_EQ(document->portfolio()->userData().integerValue(QStringLiteral("somebodyElse")), 7);
    // The change made outside undo did not add a step, so one undo takes back the clearing and the
    // subject reads "A" again.
    undo()->undo();
    EXPECT_EQ(metadata.value(DocumentMetadata::SubjectKey), QStringLiteral("A")) << "one undo step per field edit";

    // A list stored as something else reads as none; adding replaces it.
    metadata.setPickerSelection(DocumentMetadata::KeywordsKey);
    EXPECT_TRUE(metadata.metadataList().empty());
    // The first call replaces the stored text with a list of one row, the second adds to that
    // list, and so the size is 2. The new rows hold the standard new value until they are edited.
    metadata.addNewItem(DocumentMetadata::KeywordsKey);
    metadata.addNewItem(DocumentMetadata::KeywordsKey);
    ASSERT_EQ(metadata.metadataList().size(), 2u);
    EXPECT_EQ(metadata.metadataList().back().value, DocumentMetadata::NewValue);

    // A committed row is stored on the next turn; an emptied one goes.
    metadata.metadataList().front().value = QStringLiteral("maps");
    metadata.metadataItemChanged(metadata.metadataList().front());
    settle();
    metadata.metadataList().back().value.clear();
    metadata.metadataItemChanged(metadata.metadataList().back());
    settle();
    EXPECT_EQ(metadata.metadataItems(DocumentMetadata::KeywordsKey)->size(), 1u);
    EXPECT_EQ(metadata.metadataItems(DocumentMetadata::KeywordsKey)->front().value, QStringLiteral("maps"));

    // Deleting rows no longer shown does nothing.
    metadata.metadataItemsDeleted({MetadataItem {QUuid::createUuid(), QStringLiteral("maps")}});
    settle();
    EXPECT_EQ(metadata.metadataItems(DocumentMetadata::KeywordsKey)->size(), 1u);
    metadata.metadataItemsDeleted(metadata.metadataList());
    settle();
    EXPECT_TRUE(metadata.metadataItems(DocumentMetadata::KeywordsKey)->empty());

    // Read-only: nothing is written.
    windowModel().setReadOnly(true);
    const PlistDictionary data = document->portfolio()->userData();
    // Both ways of writing are tried, a single field and a new list row, and the whole user data
    // is compared afterwards.
    metadata.setValue(QStringLiteral("B"), DocumentMetadata::VersionKey);
    metadata.addNewItem(DocumentMetadata::AuthorsKey);
    EXPECT_EQ(document->portfolio()->userData(), data);
}

// The row under the pointer offers a delete button for that row alone, selected or not.
TEST_F(CanvasInspectorsTest, TheHoveredMetadataRowDeletesItselfAlone)
{
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::documentData);
    auto *picker = palette->findChild<QComboBox *>(QStringLiteral("documentDataListPicker"));
    auto *add = palette->findChild<QToolButton *>(QStringLiteral("documentDataAdd"));
    auto *list = palette->findChild<MetadataListEditor *>(QStringLiteral("metadataList"));
    ASSERT_TRUE(picker && add && list);
    // The picker's items carry the metadata key as data, so the entry is found without relying on
    // its position or its translated title.
    picker->setCurrentIndex(picker->findData(DocumentMetadata::KeywordsKey));
    add->click();
    add->click();
    settle();
    ASSERT_EQ(list->count(), 2);
    // The first row is selected and the second one is pointed at below. A button that deleted the
    // selection would take the wrong row.
    list->item(0)->setSelected(true);
    QToolButton *rowDelete = list->rowDeleteButton();
    EXPECT_FALSE(rowDelete->isVisible());

    const QPoint over = list->visualItemRect(list->item(1)).center();
    // The move is sent to the viewport, because item views receive their mouse events there. No
    // button is pressed: resting the pointer on the row has to be enough.
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(list->viewport()->mapToGlobal(over)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    settle();
    ASSERT_TRUE(rowDelete->isVisible());
    EXPECT_TRUE(list->visualItemRect(list->item(1)).contains(rowDelete->geometry().center()));
    rowDelete->click();
    settle();
    ASSERT_EQ(list->count(), 1);
    // A new DocumentMetadata reads the rows from the document, so this checks what was stored and
    // not just what the list shows.
    EXPECT_EQ(DocumentMetadata(windowModel()).metadataItems(DocumentMetadata::KeywordsKey)->size(), 1u);
    EXPECT_FALSE(rowDelete->isVisible()) << "the rows were shown anew";
}

// A tall palette's popover opened low in the window moves up to stay on the screen.
TEST_F(CanvasInspectorsTest, APopoverOpenedLowStaysOnTheScreen)
{
    QWidget *window = controller->window();
    // The anchor sits 30 points above the window's lower edge, so a popover opened below it runs
    // out of room. It is a child of the window, which deletes it.
    auto *anchor = new QWidget(window);
    anchor->setGeometry(20, window->height() - 30, 20, 20);
    anchor->show();
    PaletteEnvironment environment;
    environment.viewModel = &windowModel();
    QWidget *popover = PalettePopovers::present(PaletteType::documentData, anchor, environment, Qt::BottomEdge);
    ASSERT_TRUE(popover);
    settle();
    const QRect room = anchor->screen()->availableGeometry();
    // If the popover fits on the screen, its lower edge has to stay within it. If it is higher
    // than the screen, it cannot fit, and its top is lined up with the top of the free area so
    // that the first controls can be reached.
    if (popover->height() <= room.height())
        EXPECT_LE(popover->frameGeometry().bottom(), room.bottom()) << popover->frameGeometry().top();
    else
        EXPECT_EQ(popover->frameGeometry().top(), room.top());
    popover->close();
    settle();
}

TEST(DocumentMetadataTest, PastedTextMakesOneRowPerLine)
{
    // An empty line gives no row, but a line of spaces gives an empty one: whether a line is empty
    // is decided before its spaces are trimmed. The spaces around Carl go, and the newline at the
    // end adds nothing.
    const struct
    {
        QString text;
        QStringList rows;
    } cases[] = {
        {QStringLiteral("Ann\nBob\n\n  Carl  \n"), {"Ann", "Bob", "Carl"}},
        {QStringLiteral("Ann\n   \nBob"), {"Ann", "", "Bob"}},
        {QStringLiteral(" Ann\r\nBob \r\n"), {"Ann\r\nBob"}},
        {QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentMetadata::pastedValues(c.text), c.rows) << qPrintable(c.text);
}

// Help buttons ask for their topics; without a help viewer a note names the topic.
TEST_F(CanvasInspectorsTest, HelpButtonsAskForTheirTopics)
{
    select({model()});
    const struct
    {
        PaletteType palette;
        const char *button;
        const char *anchor;
    } cases[] = {
        {PaletteType::unit, "unitsHelp", "anchor:palette-units-scale"},
        {PaletteType::canvasSize, "canvasSizeZoomHelp", "anchor:palette-canvas-size-zoom-setting"},
        {PaletteType::layout, "layoutTypeHelp", "anchor:palette-diagram-layout-layout-type"},
    };
    QStringList asked;
    // The presenter replaces the help viewer for the whole application and writes to a local list
    // by reference, so it has to be taken out again before the test ends; the empty presenter set
    // below does that.
    ApplicationHelp::setPresenter([&](const QString &anchor, QWidget *) { asked << anchor; });
    for (const auto &c : cases) {
        const std::unique_ptr<QWidget> palette = shownPalette(c.palette);
        auto *help = palette->findChild<HelpButton *>(QString::fromLatin1(c.button));
        ASSERT_TRUE(help) << c.button;
        EXPECT_TRUE(help->isEnabled());
        help->click();
        // The last entry is compared for each button, and the total of 3 afterwards shows that no
        // click asked twice.
        EXPECT_EQ(asked.value(asked.size() - 1), QString::fromLatin1(c.anchor));
    }
    EXPECT_EQ(asked.size(), 3);

    ApplicationHelp::setPresenter({});
    const std::unique_ptr<QWidget> units = shownPalette(PaletteType::unit);
    units->findChild<HelpButton *>(QStringLiteral("unitsHelp"))->click();
    settle();
    QMessageBox *note = nullptr;
    // The note is a window of its own and not a child of the palette, so it is searched for among
    // the application's top-level widgets, by name and only if visible.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("applicationHelpNote") && top->isVisible())
            note = qobject_cast<QMessageBox *>(top);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->informativeText().contains(QStringLiteral("palette-units-scale")));
    note->close();

    // The origin fields are marked with the position pictures.
    EXPECT_TRUE(units->findChild<QLabel *>(QStringLiteral("unitsOrigin.positionX")));
    EXPECT_TRUE(units->findChild<QLabel *>(QStringLiteral("unitsOrigin.positionY")));
}

// The layout palette: the rank note opens and closes below its button, the help texts follow
// the values shown, and Lay Out Now is off while every canvas lays itself out.
TEST_F(CanvasInspectorsTest, LayoutPaletteNoteHelpTextsAndLayOutNow)
{
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    DocumentLayoutViewModel &layout = *windowModel().layoutViewModel.get();
    select({model(), second});
    // Both canvases are selected, so the type is written to both, and the palette made next has
    // one value to explain and one section to show.
    layout.layoutType.setWrappedValue(MultipleValues<LayoutType>::one(LayoutType::radial));
    endEdit();
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::layout);
    auto *type = palette->findChild<QWidget *>(QStringLiteral("layoutType"));
    auto *note = palette->findChild<QToolButton *>(QStringLiteral("layoutObjectRankNote"));
    auto *now = palette->findChild<QPushButton *>(QStringLiteral("layoutNow"));
    ASSERT_TRUE(type && note && now);
    EXPECT_EQ(type->toolTip(), QStringLiteral("Attempts to position shapes on concentric circles radiating from the root"));
    EXPECT_TRUE(palette->findChild<QWidget *>(QStringLiteral("layout.shortLines"))) << "the radial section's end pictures";

    // Counts the visible notes and does not just ask for one, so a second click that opened
    // another note instead of closing the first would be seen.
    const auto openNotes = [] {
        int open = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            open += top->objectName() == QLatin1String("layoutObjectRankPopover") && top->isVisible();
        return open;
    };
    note->click();
    settle();
    EXPECT_EQ(openNotes(), 1);
    note->click();
    settle();
    EXPECT_EQ(openNotes(), 0);

    // One canvas laying itself out leaves the button on; both turn it off.
    VFWithoutUndo(undo(), [&] { DocumentLayoutViewModel::setAutolayoutToggle(*model(), true); });
    layout.updatePalette();
    EXPECT_TRUE(now->isEnabled());
    VFWithoutUndo(undo(), [&] { DocumentLayoutViewModel::setAutolayoutToggle(*second, true); });
    layout.updatePalette();
    EXPECT_FALSE(now->isEnabled());

    // Mixed types: no help text, no section.
    VFWithoutUndo(undo(), [&] { CanvasInspectorViewModel::ensureLayoutInfo(*second).setLayoutEngine(LayoutTypes::rawValue(LayoutType::circular)); });
    layout.updatePalette();
    settle();
    EXPECT_TRUE(type->toolTip().isEmpty());
    EXPECT_FALSE(palette->findChild<QWidget *>(QStringLiteral("layout.shortLines")));
}

// The page's printable size opens the margins palette in a popover and closes it again; the
// print scale link shows only for a print scale of the canvas's own.
TEST_F(CanvasInspectorsTest, CanvasSizeOpensTheMarginsInAPopover)
{
    select({model()});
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::canvasSize);
    auto *canvasSize = qobject_cast<CanvasSizePalette *>(palette.get());
    auto *printable = palette->findChild<QPushButton *>(QStringLiteral("canvasSizePrintableSize"));
    auto *printScale = palette->findChild<QToolButton *>(QStringLiteral("canvasSizePrintScale"));
    ASSERT_TRUE(canvasSize && printable && printScale);
    EXPECT_TRUE(windowModel().canvasSizeViewModel.get()->printablePageSizeText().endsWith(QLatin1Char(' ') + CanvasSizeViewModel::pageSizeSymbol()));
    EXPECT_FALSE(printable->text().isEmpty());
    // This fails only if the button has neither an icon nor the symbol at the end of its text.
    EXPECT_FALSE(printable->icon().isNull() && !printable->text().endsWith(CanvasSizeViewModel::pageSizeSymbol()))
        << "the symbol shows, as a glyph or as our picture";
    EXPECT_FALSE(printScale->isVisible()) << "a print scale of 100%";

    // A canvas growing to the right is at least as wide as it says.
    auto *widthLabel = palette->findChild<QLabel *>(QStringLiteral("canvasSizeWidthLabel"));
    auto *heightLabel = palette->findChild<QLabel *>(QStringLiteral("canvasSizeHeightLabel"));
    ASSERT_TRUE(widthLabel && heightLabel);
    windowModel().canvasSizeViewModel.get()->setAutosizingDirections(0);
    windowModel().canvasSizeViewModel.get()->updatePalette();
    settle();
    EXPECT_EQ(widthLabel->text(), QStringLiteral("Width:"));
    // Growing to the right makes the width a lower bound, hence the sign in its label; the height
    // does not grow and keeps its plain label.
    windowModel().canvasSizeViewModel.get()->setAutosizingDirections(VTModel::AutosizeRight);
    windowModel().canvasSizeViewModel.get()->updatePalette();
    settle();
    EXPECT_EQ(widthLabel->text(), QStringLiteral("Width ≥"));
    EXPECT_EQ(heightLabel->text(), QStringLiteral("Height:"));
    undo()->undo();
    undo()->undo();

    printable->click();
    settle();
    ASSERT_TRUE(canvasSize->marginsPopover());
    EXPECT_TRUE(canvasSize->marginsPopover()->isVisible());
    EXPECT_TRUE(canvasSize->marginsPopover()->findChild<QWidget *>(QStringLiteral("marginsPalette")));
    EXPECT_GE(canvasSize->marginsPopover()->width(), 300);
    printable->click();
    settle();
    // The pointer has to be cleared on closing, whether the button closed the popover or, as at
    // the end, the popover closed by itself. With a stale pointer the next click would try to
    // close something that is gone.
    EXPECT_FALSE(canvasSize->marginsPopover());
    printable->click();
    settle();
    ASSERT_TRUE(canvasSize->marginsPopover()) << "it opens again after closing";
    canvasSize->marginsPopover()->close();
    settle();
    EXPECT_FALSE(canvasSize->marginsPopover());
}

// Padding and printing on one page act on every selected canvas, each click one undo step;
// padding is measured on paper, the width through the drawing scale; the compact layouts show
// only the canvas kinds and the size rows.
TEST_F(CanvasInspectorsTest, ShowPageBreaksFollowsTheDocumentAndRedrawsTheCanvas)
{
    VTPortfolio *portfolio = document->portfolio();
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::canvasSize);
    auto *box = palette->findChild<QCheckBox *>(QStringLiteral("canvasSizePageBreaks"));
    ASSERT_TRUE(box);
    // The counter sits on the canvas view as an event filter and lives on the stack, so it is
    // removed from the view before the test ends.
    PaintCounter counter;
    view->installEventFilter(&counter);
    const bool initially = portfolio->pageBreaksVisible();
    ASSERT_EQ(box->isChecked(), initially);
    struct Case
    {
        const char *change;
        std::function<void()> perform;
    };
    // The rows run in order and build on each other, and each one flips the flag: the box and the
    // menu command make one step each, undo takes back the command, and redo applies it again.
    const std::vector<Case> cases {
        {"the box", [&] { box->click(); }},
        {"View > Show Page Breaks", [&] { ASSERT_TRUE(router.perform(CanvasCommands::id(u"togglePageBreaks"_qs))); }},
        {"undo", [&] { undo()->undo(); }},
        {"redo", [&] { undo()->redo(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        const bool before = portfolio->pageBreaksVisible();
        // The menus act on the document window, not on the palette shown beside it.
        QApplication::setActiveWindow(view->window());
        settle();
        // Reset after settling, so that paints caused by activating the window do not pass for a
        // redraw of the page breaks.
        counter.paints = 0;
        c.perform();
        // Closing the step keeps the box and the menu command apart. In one shared step the undo
        // would take back both, and the flag would end where it was before the undo.
        endEdit();
        EXPECT_NE(portfolio->pageBreaksVisible(), before);
        EXPECT_EQ(box->isChecked(), portfolio->pageBreaksVisible()) << "the box shows the document's flag";
        EXPECT_GT(counter.paints, 0) << "the canvas draws its page breaks again";
    }
    view->removeEventFilter(&counter);
}

TEST_F(CanvasInspectorsTest, CanvasSizePaddingPrintingOnOnePageAndUnits)
{
    VTModel *first = model();
    VTModel *second = addCanvas(QStringLiteral("Canvas 2"));
    // The first canvas keeps a padding of 0 and the second gets 4, which is why the box starts
    // partly checked.
    VFWithoutUndo(undo(), [&] { second->setAutosizingMargin(4); });
    select({first, second});
    const std::unique_ptr<QWidget> palette = shownPalette(PaletteType::canvasSize);
    auto *padded = palette->findChild<PaletteCheckBox *>(QStringLiteral("canvasSizeUsesPadding"));
    auto *padding = palette->findChild<NewUnitTextField *>(QStringLiteral("canvasSizePadding"));
    ASSERT_TRUE(padded && padding);
    EXPECT_EQ(padded->checkState(), Qt::PartiallyChecked) << "one canvas keeps padding, the other none";
    const PlistDictionary firstSaved = saved(*first);
    const PlistDictionary secondSaved = saved(*second);
    padded->click();
    endEdit();
    // From the mixed state the first click checks the box and gives both canvases the default
    // padding, which also replaces the 4 of the second. The next click sets both to 0.
    EXPECT_EQ(first->autosizingMargin(), CanvasSizeViewModel::defaultPadding);
    EXPECT_EQ(second->autosizingMargin(), CanvasSizeViewModel::defaultPadding);
    EXPECT_EQ(padded->checkState(), Qt::Checked);
    padded->click();
    endEdit();
    EXPECT_EQ(first->autosizingMargin(), 0);
    EXPECT_EQ(second->autosizingMargin(), 0);
    EXPECT_TRUE(padding->isEnabled()) << "the padding field stays enabled with the box off";
    // One undo for each click, and the two canvases have their different paddings of 0 and 4
    // again.
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(saved(*first), firstSaved) << qPrintable(differingKeys(saved(*first), firstSaved));
    EXPECT_EQ(saved(*second), secondSaved);

    // Printing on one page: both canvases, one undo step, kept in the file with the default magnets.
    auto *onePage = palette->findChild<PaletteCheckBox *>(QStringLiteral("canvasSizePrintOnOnePage"));
    ASSERT_TRUE(onePage);
    EXPECT_EQ(onePage->checkState(), Qt::Unchecked);
    onePage->click();
    endEdit();
    EXPECT_TRUE(first->appearanceSettings()->printCanvasOnOnePage());
    EXPECT_TRUE(second->appearanceSettings()->printCanvasOnOnePage());
    // The magnet set is changed outside undo and put back to 0 further down, so that the single
    // undo after it takes back the printing choice alone and the saved form can be compared in
    // full.
    VFWithoutUndo(undo(), [&] { first->appearanceSettings()->setDefaultMagnetSet(9); });
    const PlistDictionary stored = saved(*first);
    auto reread = std::make_shared<VTModel>();
    // The saved form is decoded into a new canvas, which starts with default settings, so both
    // values must have come from the file data.
    CanvasPageCoding::decode(*reread, stored);
    EXPECT_TRUE(reread->appearanceSettings()->printCanvasOnOnePage());
    EXPECT_EQ(reread->appearanceSettings()->defaultMagnetSet(), 9);
    PlistDictionary odd = stored;
    // One entry of a valid saved form is replaced, so a difference in the result can come from
    // this value alone.
    odd.insert(QStringLiteral("DefaultMagnetSet"), 7);
    auto refused = std::make_shared<VTModel>();
    CanvasPageCoding::decode(*refused, odd);
    EXPECT_EQ(refused->appearanceSettings()->defaultMagnetSet(), 0) << "a set no picker offers reads as none";
    VFWithoutUndo(undo(), [&] { first->appearanceSettings()->setDefaultMagnetSet(0); });
    undo()->undo();
    EXPECT_EQ(saved(*first), firstSaved) << qPrintable(differingKeys(saved(*first), firstSaved));
    EXPECT_EQ(saved(*second), secondSaved);

    // At 1:100 the padding is what is typed on paper; the width is typed in drawing units.
    select({model()});
    VFWithoutUndo(undo(), [&] { model()->displayScale()->setScaleString(QStringLiteral("1:100")); });
    const std::unique_ptr<QWidget> scaled = shownPalette(PaletteType::canvasSize);
    // The unit is typed along with the number, so the result does not depend on the unit in which
    // the field shows its lengths.
    typeInto({scaled.get()}, "canvasSizePadding", QStringLiteral("12 pt"));
    EXPECT_EQ(model()->autosizingMargin(), 12);
    typeInto({scaled.get()}, "canvasSizeWidth", QStringLiteral("3000 pt"));
    // The width goes through the drawing scale, 3000 / 100 = 30, while the padding typed before
    // stays 12 because it is measured on paper.
    EXPECT_DOUBLE_EQ(model()->canvasSize().width() * model()->scale(), 30) << "3000 drawing points at 1:100";

// Compact layouts: the canvas kinds and the size rows only.
    for (DisplayMode mode : {DisplayMode::medium, DisplayMode::hud, DisplayMode::smart}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        const std::unique_ptr<QWidget> compact = shownPalette(PaletteType::canvasSize, mode);
        EXPECT_TRUE(compact->findChild<QWidget *>(QStringLiteral("canvasSizeInfinite")));
        EXPECT_TRUE(compact->findChild<QWidget *>(QStringLiteral("canvasSizePrinterPages")));
        EXPECT_TRUE(compact->findChild<QWidget *>(QStringLiteral("canvasSizeWidth")));
        EXPECT_TRUE(compact->findChild<QWidget *>(QStringLiteral("canvasSizeEdge8")));
        for (const char *absent : {"canvasSizeUsesPadding", "canvasSizePadding", "canvasSizePrintOnOnePage", "canvasSizeOrientation",
                                   "canvasSizeZoom", "canvasSizePageBreaks", "canvasSizePrintableSize"})
            EXPECT_FALSE(compact->findChild<QWidget *>(QString::fromLatin1(absent))) << absent;
    }
}

} // namespace

namespace {

// The palettes as the window builds them, typed into as a person does; pictures of each in
// the build folder.
TEST_F(CanvasInspectorsTest, PalettesShowAndEditTheirViewModels)
{
    select({model()});
    PaletteEnvironment environment;
    environment.viewModel = &windowModel();
    const PaletteType types[] = {PaletteType::grid, PaletteType::unit, PaletteType::margins,
                                 PaletteType::canvasSize, PaletteType::layout, PaletteType::documentData};
    for (PaletteType type : types) {
        for (DisplayMode mode : {DisplayMode::full, DisplayMode::medium}) {
            std::unique_ptr<QWidget> content(Palette(type, mode, false).contentView(environment));
            ASSERT_TRUE(content);
            content->resize(320, content->sizeHint().height());
            content->show();
            settle();
            EXPECT_TRUE(content->isEnabled()) << qPrintable(PaletteTypes::rawValue(type));
            // The pictures are saved for looking at and are not compared; what is tested in this
            // loop is that the palettes can be built and are enabled.
            TestPictures::save(content->grab(), QStringLiteral("palette-%1-%2.png").arg(PaletteTypes::rawValue(type), DisplayModes::rawValue(mode)));
        }
    }
    // And in a dark appearance.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    for (auto [role, colour] : {std::pair {QPalette::Window, QColor(43, 43, 43)}, {QPalette::WindowText, QColor(230, 230, 230)},
                                {QPalette::Base, QColor(30, 30, 30)}, {QPalette::Text, QColor(230, 230, 230)},
                                {QPalette::Button, QColor(55, 55, 55)}, {QPalette::ButtonText, QColor(230, 230, 230)}})
        dark.setColor(role, colour);
    QApplication::setPalette(dark);
    for (PaletteType type : types) {
        // The content is built anew after the colours were changed, so the pictures show palettes
        // made in the dark appearance and not ones that were recoloured.
        std::unique_ptr<QWidget> content(Palette(type, DisplayMode::full, false).contentView(environment));
        content->resize(320, content->sizeHint().height());
        content->show();
        settle();
        TestPictures::save(content->grab(), QStringLiteral("palette-%1-dark.png").arg(PaletteTypes::rawValue(type)));
    }
    QApplication::setPalette(light);

    // Typing a grid spacing writes it, one undo step.
    std::unique_ptr<QWidget> grid(Palette(PaletteType::grid, DisplayMode::full, false).contentView(environment));
    grid->show();
    auto *spacing = grid->findChild<NewUnitTextField *>(QStringLiteral("gridSpacing"));
    ASSERT_TRUE(spacing);
    spacing->textField()->setFocus();
    spacing->textField()->selectAll();
    QTest::keyClicks(spacing->textField(), QStringLiteral("50 pt"));
    QTest::keyClick(spacing->textField(), Qt::Key_Return);
    endEdit();
    ASSERT_TRUE(model()->gridInfo());
    EXPECT_DOUBLE_EQ(model()->gridInfo()->majorGridSpacing(), 50);
    undo()->undo();
    // The undo may remove the grid settings or just put the old spacing back; either is accepted,
    // as long as the typed 50 is gone.
    EXPECT_FALSE(model()->gridInfo() && model()->gridInfo()->majorGridSpacing() == 50);

    // A document data field is stored when its edit ends.
    std::unique_ptr<QWidget> data(Palette(PaletteType::documentData, DisplayMode::full, false).contentView(environment));
    data->show();
    auto *subject = data->findChild<QLineEdit *>(QStringLiteral("documentDataSubject"));
    ASSERT_TRUE(subject);
    subject->setFocus();
    QTest::keyClicks(subject, QStringLiteral("Plans"));
    // The keys alone do not write to the document: the field is stored when Return ends the edit,
    // so a word typed does not become a row of small changes.
    EXPECT_FALSE(document->portfolio()->userData().contains(DocumentMetadata::SubjectKey)) << "not while typing";
    QTest::keyClick(subject, Qt::Key_Return);
    EXPECT_EQ(document->portfolio()->userData().stringValue(DocumentMetadata::SubjectKey), QStringLiteral("Plans"));

    // Read-only: the palettes are disabled.
    windowModel().setReadOnly(true);
    // Both palettes were made while the document was writable, and this refresh is what passes the
    // new state on to them.
    windowModel().updateCanvasPalettes();
    settle();
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(data->isEnabled());
}

} // namespace

// The same lengths typed on a real X server, with its focus and keyboard.
TEST(CanvasInspectorsOnAnXServer, LengthFieldsReadTheUnitsOfTheCanvasShown)
{
    AppTestSupport::ensureApplication();
    // The test to run is named by a string, which the compiler does not check: whoever renames the
    // fixture or that test has to change it here too.
    AppTestSupport::expectPassesOnAnXServer(QStringLiteral("CanvasInspectorsTest.LengthFieldsReadTheUnitsOfTheCanvasShown"));
}
