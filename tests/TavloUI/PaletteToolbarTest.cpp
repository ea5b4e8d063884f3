// The strip under the canvas as a person uses it: the zoom field and buttons, the selection
// status, and the style tray with its chits; and the context palette's rows following the
// inspectors' disabled flags.

#include "support/FakeColorPanel.h"
#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/ColorPicker/ColorPickerPopover.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/PaletteToolbar.h>
#include <TavloUI/PaletteChrome/ThemeHeaderView.h>
#include <TavloUI/Inspectors/Themes/ThemeStyleButton.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/PaletteChrome/PaletteColumnSelection.h>
#include <TavloUI/PaletteChrome/ShapeAndFillPalette.h>
#include <TavloUI/PaletteChrome/SmartPaletteAlignment.h>
#include <TavloUI/PaletteChrome/SmartPaletteButton.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/PaletteChrome/StyleTray.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using SD = SmartPaletteDisplay;

// The test bodies are classes derived from this one, so they reach the protected members and the
// protected base, which brings the view model, the canvases, the notification centre and the
// scheduler they share.
class PaletteToolbarTest : public ::testing::Test, protected WindowFixture
{
protected:
    ScopedPreferences preferences;
    QStringList commands;
    // The callbacks do not act, they write their name into commands, so a test can check which
    // were called, how often and in what order. They capture the fixture, which outlives the
    // widgets because those are local to the test bodies.
    PaletteToolbarCommands toolbarCommands()
    {
        PaletteToolbarCommands c;
        c.makeCanvasFirstResponderOrClear = [this] { commands << "focusCanvas"; };
        c.zoomToActualSize = [this] { commands << "actualSize"; };
        c.zoomToSelection = [this] { commands << "zoomToSelection"; };
        c.previousZoom = [this] { commands << "previousZoom"; };
        return c;
    }
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this comes first.
        // The canvas is then made both the current model and the selected canvas, as the zoom is
        // set on the selected canvases.
        ensureApplication();
        viewModel->setCurrentModel(canvases[0]);
        viewModel->setSelectedCanvases({shared(canvases[0])});
    }
    // Edits the field as a person would: Ctrl+A marks the old text so that the typed text replaces
    // it, and the last key decides whether the edit is committed or dropped.
    static void type(QWidget *field, const QString &text, Qt::Key key)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }
};

TEST_F(PaletteToolbarTest, TheZoomFieldAppliesTypedZoomsAndRestoresTheCurrentOne)
{
    QWidget window;
    // The window is the field's parent and deletes it, so the tests leave these bare pointers
    // alone.
    auto *field = new ZoomTextField(viewModel.get(), toolbarCommands(), &window);
    window.show();
    EXPECT_EQ(field->text(), QStringLiteral("100%"));

    // Typed with a blank before the sign: 150 percent becomes a zoom of 1.5, and the field then
    // shows its own spelling, "150%", not what was typed.
    type(field, QStringLiteral("150 %"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(viewModel->zoomLevel(), 1.5);
    EXPECT_EQ(commands, QStringList({"focusCanvas"}));
    EXPECT_EQ(field->text(), QStringLiteral("150%"));

    // Tab commits too and keeps the focus where it is.
    type(field, QStringLiteral("200"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(viewModel->zoomLevel(), 2.0);
    // Focus can be checked only while the window is active, which a test run cannot count on, so
    // an inactive window passes.
    EXPECT_TRUE(field->hasFocus() || !window.isActiveWindow());

    // Escape puts the current zoom back and hands the focus to the canvas.
    commands.clear();
    type(field, QStringLiteral("30"), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(viewModel->zoomLevel(), 2.0);
    EXPECT_EQ(field->text(), QStringLiteral("200%"));
    EXPECT_EQ(commands, QStringList({"focusCanvas"}));

    // A zero or unreadable zoom changes nothing.
    type(field, QStringLiteral("0"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(viewModel->zoomLevel(), 2.0);
    EXPECT_FALSE(ZoomTextField::parse(QStringLiteral("abc")));
    EXPECT_FALSE(ZoomTextField::parse(QStringLiteral("")));
    // Blanks around the text are ignored, and 125 / 100 is 1.25, which a double holds exactly, so
    // the comparison needs no tolerance.
    EXPECT_EQ(ZoomTextField::parse(QStringLiteral(" 125% ")), 1.25);

    // Fitting the window: an empty field showing the zoom as placeholder; Return does nothing.
    viewModel->setFitInWindow(true);
    field->refreshZoomValue(false);
    EXPECT_TRUE(field->text().isEmpty());
    // An empty field has no value to commit, which is why the commit below must not even send the
    // focus to the canvas.
    EXPECT_FALSE(field->zoomValue());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("200%"));
    commands.clear();
    field->commitZoomValue();
    EXPECT_TRUE(commands.isEmpty());
    // True is the way Escape takes. With a zoom to restore it would hand the focus to the canvas,
    // but while fitting the list of commands has to stay empty.
    field->refreshZoomValue(true);
    EXPECT_TRUE(commands.isEmpty()) << "Escape while fitting keeps the focus in the field";
}

TEST_F(PaletteToolbarTest, AnotherWindowsZoomLeavesTheFieldAlone)
{
    QWidget window;
    auto *field = new ZoomTextField(viewModel.get(), toolbarCommands(), &window);
    // A marker that is nobody's zoom. Setting text commits nothing, so it stays until the field
    // refreshes and overwrites it.
    field->setText(QStringLiteral("333%"));
    // The window merely serves as a sender that is not this view model. A field that listened to
    // the name alone would refresh here and lose the marker.
    center.post(TavloViewModel::ZoomLevelDidChange, &window); // another sender
    EXPECT_EQ(field->text(), QStringLiteral("333%"));
    viewModel->setZoomLevelForSelectedCanvases(0.5);
    EXPECT_EQ(field->text(), QStringLiteral("50%"));
}

TEST_F(PaletteToolbarTest, TheStripShowsTheSelectionAndItsZoomMenu)
{
    // Two shapes exist before the strip is made but one gets selected, so the status has to tell
    // the selected count from the total.
    const GraphicPtr a = addShape(canvases[0]), b = addShape(canvases[0]);
    QWidget window;
    auto *strip = new PaletteToolbar(viewModel.get(), toolbarCommands(), &window);
    window.resize(700, PaletteToolbar::stripHeight);
    strip->resize(window.size());
    window.show();
    EXPECT_EQ(strip->height(), PaletteToolbar::stripHeight);
    viewModel->currentSelection()->selectGraphic(a);
    EXPECT_EQ(strip->selectionStatus()->text(), QStringLiteral("1 of 2 objects selected"));
    // Graphics added to the canvas shown are counted without a change of the selection.
    addShape(canvases[0]);
    EXPECT_EQ(strip->selectionStatus()->text(), QStringLiteral("1 of 3 objects selected"));

    QToolButton *zoomIn = strip->zoomControls()->zoomInButton();
    zoomIn->click();
    // Only the direction is checked, so the size of a zoom step can change without touching this
    // test.
    EXPECT_GT(viewModel->zoomLevel(), 1.0);
    QMenu menu;
    // The menu is filled on request and shows the state of that moment; a later state needs a new
    // menu, as at the end of this test.
    strip->zoomControls()->fillMenu(menu);
    QStringList texts;
    // Separators have no text worth comparing, so they are written as "-", which lets one list
    // check their place along with the titles.
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Zoom to Actual Size", "Zoom to Selection", "Previous Zoom", "-", "Auto-Zoom"}));
    // Picked by position, which the comparison above has just pinned: 0 is the actual size, 2 the
    // previous zoom.
    menu.actions()[0]->trigger();
    menu.actions()[2]->trigger();
    EXPECT_EQ(commands, QStringList({"actualSize", "previousZoom"}));
    QAction *autoZoom = menu.actions().last();
    EXPECT_FALSE(autoZoom->isChecked());
    // The toggle writes to the settings of the canvas shown, and the next line reads it there and
    // not from the menu.
    autoZoom->trigger();
    EXPECT_TRUE(viewModel->settings(canvases[0])->zoomFitInWindow.get());
    // Lets pending layout and paint events run before the picture is taken. The saved file is for
    // people to look at; nothing compares it.
    QApplication::processEvents();
    window.grab().save(QDir(QStringLiteral(VT_BINARY_DIR "/tests")).filePath(QStringLiteral("PaletteToolbar.png")));

    // Each element follows its preference; with all three off the strip goes.
    auto pref = [](const char *key) { return VFPreference::preferenceForKey(QString::fromLatin1(key), true); };
    // One element off leaves the strip standing, as the zoom controls and the status text remain.
    // It goes with the last of the three, and any one coming back brings the strip back with that
    // element alone.
    pref(PaletteToolbar::styleTrayShownKey)->setBoolValue(false);
    EXPECT_FALSE(strip->styleTray()->isVisible());
    EXPECT_TRUE(strip->isVisible());
    pref(PaletteToolbar::zoomControlsShownKey)->setBoolValue(false);
    pref(PaletteToolbar::statusTextShownKey)->setBoolValue(false);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(PaletteToolbar::anyElementShown());
    pref(PaletteToolbar::statusTextShownKey)->setBoolValue(true);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->selectionStatus()->isVisible());
    EXPECT_FALSE(strip->zoomControls()->isVisible());

    // Without a canvas the toggle shows off and changes nothing.
    viewModel->setCurrentModel(nullptr);
    QMenu none;
    strip->zoomControls()->fillMenu(none);
    EXPECT_FALSE(none.actions().last()->isChecked());
    EXPECT_FALSE(none.actions().last()->isEnabled());
}

TEST_F(PaletteToolbarTest, TheTrayShowsTheSharedStylesAndRefreshesOncePerBurst)
{
    const GraphicPtr a = addShape(canvases[0]), b = addShape(canvases[0]);
    QWidget window;
    auto *tray = new PaletteStyleWidget(viewModel.get(), false, &window);
    window.show();
    EXPECT_TRUE(tray->collector().styles().empty());
    EXPECT_EQ(tray->chits().size(), 1) << "the all-styles chit of an empty graphic";

    // Posts changes that do not say what kind they are, and such changes must count as possible
    // style changes. They are sent without returning to the event loop, so a whole burst falls
    // into one event.
    const auto changeGraphics = [&](int times) {
        for (int i = 0; i < times; ++i)
            center.post(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), &portfolio);
    };
    viewModel->currentSelection()->selectGraphics({a, b});
    // Selecting the graphics may refresh the tray by itself, so the checks count from here and not
    // from zero.
    const int before = tray->refreshCount();
    changeGraphics(5);
    QTest::qWait(10);
    EXPECT_EQ(tray->refreshCount(), before + 1) << "the first change shows at once, with the rest of its event";
    // These fall into the waiting time the first refresh started, so they are held back and shown
    // together. Eight changes in all lead to two refreshes, and waiting three delays leaves ample
    // room for a third that must not come.
    changeGraphics(3);
    QTest::qWait(PaletteStyleWidget::refreshDelay * 3);
    EXPECT_EQ(tray->refreshCount(), before + 2) << "the changes of the next window show once at its end";

    // A hidden tray catches up when it shows.
    tray->hide();
    // Waiting past the delay shows that the refresh is really left out while hidden and not merely
    // late. Showing the tray makes up for it within show() itself, so the count is read without a
    // wait.
    changeGraphics(1);
    QTest::qWait(PaletteStyleWidget::refreshDelay * 2);
    EXPECT_EQ(tray->refreshCount(), before + 2);
    tray->show();
    EXPECT_EQ(tray->refreshCount(), before + 3);
    QTest::qWait(10); // the replaced chits go
    EXPECT_EQ(tray->graphic(), a);
    const std::vector<StyleTypeMask> &styles = tray->collector().styles();
    ASSERT_FALSE(styles.empty());
    // Ranks each style by its position in allCases(), so the tray must keep that fixed order
    // however the graphics happened to deliver their styles.
    EXPECT_TRUE(std::is_sorted(styles.begin(), styles.end(), [](StyleTypeMask x, StyleTypeMask y) {
        const auto &order = StyleCollector::allCases();
        return std::find(order.begin(), order.end(), x) < std::find(order.begin(), order.end(), y);
    }));
    // One chit for each shared style, plus the one that stands for all of them.
    EXPECT_EQ(tray->chits().size(), int(styles.size()) + 1);
    window.grab().save(QDir(QStringLiteral(VT_BINARY_DIR "/tests")).filePath(QStringLiteral("StyleTray.png")));

    // Too narrow for the row: the all-styles chit alone, and a click shows the row in a popover.
    tray->resize(tray->sizeHint());
    EXPECT_FALSE(tray->isOverflowing());
    tray->resize(PaletteStyleChit::styleChitWidth + 4, PaletteStyleWidget::styleTrayHeight);
    EXPECT_TRUE(tray->isOverflowing());
    PaletteStyleChit *allChit = nullptr;
    // The parent check makes sure that the chit found stands in the tray itself, since that is the
    // one to click.
    for (PaletteStyleChit *chit : tray->chits())
        if (chit->style() == StyleType::All && chit->parentWidget() == tray)
            allChit = chit;
    ASSERT_TRUE(allChit);
    QTest::mouseClick(allChit, Qt::LeftButton);
    ASSERT_TRUE(tray->overflowPopover());
    // The popover holds a second tray widget with the complete row, so its chits are counted like
    // those of a wide tray.
    auto *row = tray->overflowPopover()->findChild<PaletteStyleWidget *>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->chits().size(), int(styles.size()) + 1);
    tray->overflowPopover()->close();

    // The drag data carries the chit's kinds.
    const PlistDictionary all = PaletteStyleChit::stylePropertyList(*a, StyleType::All);
    // The stored value is a mask. This asks for every bit of All and tolerates further ones, while
    // the fill check below is content with a common bit.
    EXPECT_EQ(all.integerValue(u"StyleType") & StyleType::All, qint64(StyleType::All));
    const PlistDictionary fill = PaletteStyleChit::stylePropertyList(*a, StyleType::Fill);
    EXPECT_TRUE(fill.integerValue(u"StyleType") & StyleType::Fill);
    EXPECT_FALSE(fill.value(u"GraphicType").toString().isEmpty());

    // Graphics that only moved or changed size keep their styles: such a change refreshes nothing.
    const struct
    {
        GraphicChangeKind kinds;
        bool refreshes;
    } notices[] = {
        {GraphicChangeKind::Geometry, false},
        {GraphicChangeKind::RedrawOnly, false},
        {GraphicChangeKind::Style, true},
        {GraphicChangeKind::Geometry | GraphicChangeKind::Structure, true},
    };
    for (const auto &notice : notices) {
        // The first wait lets the delay of the previous row run out, so this change is not merged
        // with an older one. The wait after posting catches a refresh that comes late, which
        // matters most for the rows that expect none.
        QTest::qWait(PaletteStyleWidget::refreshDelay * 2);
        const int count = tray->refreshCount();
        center.post(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), &portfolio,
                    {{QString::fromLatin1(ModelNotifications::ChangeKindKey), unsigned(notice.kinds)}});
        QTest::qWait(PaletteStyleWidget::refreshDelay * 2);
        EXPECT_EQ(tray->refreshCount(), count + (notice.refreshes ? 1 : 0)) << unsigned(notice.kinds);
    }
}

TEST_F(PaletteToolbarTest, ChitHelpTextsDescribeTextPlacementAndFonts)
{
    // The rows show an order of precedence. Autosizing text is named so whatever its placement,
    // text off its default scale is "Offset", and otherwise the two axes are named. A centred axis
    // is left out, so 1 and 0 read "Left", 0 and 2 "Top-Right", and both centred "Centered". A
    // rotation other than 0 adds ", Rotated" in each of the three forms.
    const struct
    {
        int flow;
        bool defaultScale;
        int placement, alignment;
        double rotation;
        const char *text;
    } rows[] = {
        {0, true, 1, 0, 0, "Left"},
        {0, true, 0, 1, 0, "Top"},
        {0, true, 0, 2, 0, "Top-Right"},
        {0, true, 2, 3, 0, "Bottom-Justified"},
        {0, true, 1, 1, 0, "Centered"},
        {0, true, 1, 1, 45, "Centered, Rotated"},
        {0, false, 1, 1, 10, "Offset, Rotated"},
        {2, true, 0, 0, 5, "Autosizing, Rotated"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(PaletteStyleChit::textPositionDescription(r.flow, r.defaultScale, r.placement, r.alignment, r.rotation),
                  QString::fromUtf8(r.text));

    const auto line = std::make_shared<LineGraphic>();
    EXPECT_TRUE(PaletteStyleChit::fontDescription(*line).isEmpty()) << "lines carry no font line";
    const GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const QString font = PaletteStyleChit::fontDescription(*shape);
    EXPECT_TRUE(font.contains(QStringLiteral(" pt. "))) << font.toStdString();
    // What stands before the first blank is the size: it has to start with a digit and keep its
    // decimal point.
    EXPECT_TRUE(font.front().isDigit() && font.section(QLatin1Char(' '), 0, 0).contains(QLatin1Char('.')));
    const QString help = PaletteStyleChit::styleChitHelpText(*shape, StyleType::All);
    EXPECT_TRUE(help.contains(QStringLiteral("Text: Centered"))) << help.toStdString();
    // Neither end may carry a line break, or the help would show an empty line there.
    EXPECT_FALSE(help.startsWith(QLatin1Char('\n')) || help.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(PaletteStyleChit::styleChitHelpText(*shape, StyleType::Image), QStringLiteral("No Image"));
}

TEST_F(PaletteToolbarTest, ContextRowsFollowTheirInspectorsDisabledFlags)
{
    // An empty follows means that the styles row obeys no inspector. Tools are sorted by what they
    // deal with: tool 5 goes with the shape inspector, tool 2 with the line inspector, and tool 12
    // with neither.
    const struct
    {
        SmartPaletteDisplays displays;
        std::optional<PaletteType> follows;
    } rows[] = {
        {{SD{SD::Kind::label, 0}}, PaletteType::shape},
        {{SD{SD::Kind::shape, 0}}, PaletteType::shape},
        {{SD::tool(5)}, PaletteType::shape},
        {{SD{SD::Kind::line, 0}}, PaletteType::line},
        {{SD::tool(2)}, PaletteType::line},
        {{SD::tool(12)}, std::nullopt},
    };
    for (const auto &r : rows)
        EXPECT_EQ(ContextPaletteRules::stylesRowFollows(r.displays), r.follows);

    PaletteEnvironment env;
    env.viewModel = viewModel.get();
    ContextPalette palette(env);
    // The two flags are set against each other so that each row shows which one it obeys: fill and
    // label go with the label inspector, while the combined row goes with the shape inspector.
    viewModel->labelViewModel.get()->setDisabled(true);
    viewModel->shapeViewModel.get()->setDisabled(false);
    EXPECT_TRUE(palette.rowDisabled(PaletteType::fill)) << "the fill well goes with the label palette";
    EXPECT_TRUE(palette.rowDisabled(PaletteType::label));
    EXPECT_FALSE(palette.rowDisabled(PaletteType::shapeAndFill));
    // Changed after the palette was built, so the answer has to come from the present flag and not
    // from one remembered at construction.
    viewModel->labelViewModel.get()->setDisabled(false);
    EXPECT_FALSE(palette.rowDisabled(PaletteType::fill));
}

TEST_F(PaletteToolbarTest, ShapeAndFillRowsFollowTheToolsAndTheShapeInspector)
{
    using R = SmartPaletteDisplays;
    const SD artboard {SD::Kind::artboard, 0}, shape {SD::Kind::shape, 0};
    // An artboard alone has no use for the fill well, but a shape beside it is enough to enable
    // the well.
    EXPECT_TRUE(ShapeAndFillRules::fillColorDisabled(R {artboard}));
    EXPECT_FALSE(ShapeAndFillRules::fillColorDisabled(R {artboard, shape}));
    EXPECT_TRUE(ShapeAndFillRules::fillColorDisabled(R {SD::tool(7)}));
    EXPECT_FALSE(ShapeAndFillRules::fillColorDisabled(R {SD::tool(5)}));
    // Either flag disables the button by itself, and so does the tool, even where the fill well
    // stays enabled for it. The last of these lines has none of the reasons and is the one case
    // with a live button.
    EXPECT_TRUE(ShapeAndFillRules::shapeButtonDisabled(R {SD::tool(5)}, false, false)) << "the pen tool";
    EXPECT_TRUE(ShapeAndFillRules::shapeButtonDisabled(R {shape}, false, true)) << "theme editor styles";
    EXPECT_TRUE(ShapeAndFillRules::shapeButtonDisabled(R {shape}, true, false));
    EXPECT_FALSE(ShapeAndFillRules::shapeButtonDisabled(R {shape}, false, false));

    // The button shows nothing, one shape, or "mixed" for the inspected graphics.
    const GraphicPtr square = addShape(canvases[0]);
    const GraphicPtr circle = ShapedGraphic::make(QRectF(20, 20, 10, 10), QStringLiteral("Circle"));
    // Added outside undo, so that preparing the canvas leaves no step of its own on the undo
    // stack.
    VFWithoutUndo(&undo, [&] { canvases[0]->addGraphic(circle, canvases[0]->layers().front().get()); });
    SmartPaletteShapePopoverButton button(viewModel.get());
    EXPECT_EQ(button.shown(), SmartPaletteShapePopoverButton::Shown::nothing);
    // It follows the inspectors' refreshes by itself.
    viewModel->currentSelection()->selectGraphic(square);
    viewModel->updateGraphicPalettes();
    // The refresh asked for above is put off through the scheduler. Moving it on carries the work
    // out, and the button is read only after that.
    scheduler.advance(1);
    EXPECT_EQ(button.shown(), SmartPaletteShapePopoverButton::Shown::shape);
    // The shape view model's preview of the rectangle, not a picture of the graphic's style.
    const auto *squareShape = dynamic_cast<const ShapedGraphic &>(*square).shape().get();
    ASSERT_TRUE(squareShape);
    EXPECT_EQ(button.preview(), viewModel->shapeViewModel.get()->preview(*squareShape));
    EXPECT_FALSE(button.icon().isNull());
    // Adds to the selection and does not replace it: square and circle are now inspected together,
    // and two different shapes are what makes the button say "mixed".
    viewModel->currentSelection()->selectGraphic(circle);
    viewModel->updateGraphicPalettes();
    scheduler.advance(1);
    EXPECT_EQ(button.shown(), SmartPaletteShapePopoverButton::Shown::mixed);
    EXPECT_EQ(button.text(), QStringLiteral("mixed"));
    EXPECT_TRUE(button.preview().isNull());

    // Outside the context form the shape and the fill palettes are stacked.
    PaletteEnvironment env;
    env.viewModel = viewModel.get();
    ShapeAndFillPalette full(env, DisplayMode::full);
    EXPECT_FALSE(full.findChild<SmartPaletteShapePopoverButton *>());
    EXPECT_TRUE(full.findChild<QFrame *>());
    // With the pen tool the smart form still contains the shape button but disables it, as the
    // rule checked above demands.
    ShapeAndFillPalette smart(env, DisplayMode::smart, {SD::tool(5)});
    auto *shapeButton = smart.findChild<SmartPaletteShapePopoverButton *>();
    ASSERT_TRUE(shapeButton);
    EXPECT_FALSE(shapeButton->isEnabled());
    EXPECT_EQ(shapeButton->width(), 50);

    // The fill well fills the selection with the colour panel's colours (handed over from its
    // picker); the clear button of its swatches popover turns the fill off.
    viewModel->updateGraphicPalettes();
    scheduler.advance(1);
    ShapeAndFillPalette row(env, DisplayMode::smart, {shape});
    auto *well = row.findChild<ColorWell *>(QStringLiteral("shapeAndFillColorWell"));
    ASSERT_TRUE(well);
    FakeColorPanel panel;
    // The view model gets the address of a local object, so it has to be taken back before the
    // test ends; the last line does so.
    viewModel->setColorPanel(&panel);
    // The steps build on each other: the click opens the picker popover, and the picker hands over
    // to the colour panel. Each is asserted because the next one dereferences what it produced.
    well->clickButton();
    ASSERT_TRUE(well->isPickerPopoverShown());
    well->pickerPopover()->openSystemColorPanel();
    ASSERT_TRUE(panel.shown);
    EXPECT_TRUE(well->isSystemColorPanelTarget());
    ASSERT_TRUE(viewModel->colorPanelListener());
    panel.pick(*VTColor::fromQColor(QColor(200, 20, 20)));
    // Both graphics are still selected, so one pick has to reach both. Comparing rgb() leaves the
    // alpha out and is done in whole 8-bit channels.
    for (const GraphicPtr &graphic : {square, circle}) {
        ASSERT_TRUE(graphic->fillStyle() && graphic->fillStyle()->draws());
        EXPECT_EQ(graphic->fillStyle()->firstSwatchColor().toQColor().rgb(), QColor(200, 20, 20).rgb());
    }
    viewModel->updateGraphicPalettes();
    scheduler.advance(1);
    // Both fills now have the same colour, so the inspector must report one value and not a mixed
    // one.
    EXPECT_TRUE(viewModel->fillStyleViewModel.get()->solidFillColor().wrappedValue().isOne());
    well->openSwatchesPopover();
    ASSERT_TRUE(well->swatchesPopover());
    auto *clear = well->swatchesPopover()->findChild<QToolButton *>(QStringLiteral("colorClearButton"));
    ASSERT_TRUE(clear);
    clear->click();
    // Clearing keeps the fill style and stops it from drawing, so the style can still be asked
    // here.
    EXPECT_FALSE(square->fillStyle()->draws());
    EXPECT_FALSE(circle->fillStyle()->draws());
    // Drops the first well's hand-off, so a listener found in the next part can only come from the
    // transient well.
    viewModel->setColorPanelListener(nullptr);

    // A well in a transient popover hands the panel over for good: the popover closing at the
    // first click in the panel (and taking the well with it) leaves the panel filling the
    // selection.
    viewModel->updateGraphicPalettes();
    scheduler.advance(1);
    auto *popover = new QFrame(nullptr, Qt::Popup);
    // Closing such a widget merely schedules its deletion. No event loop runs between the lines of
    // a test, so the deferred deletion is delivered by hand after close().
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *transientRow = new ShapeAndFillPalette(env, DisplayMode::smart, {shape}, popover);
    (void)transientRow;
    popover->show();
    auto *transientWell = popover->findChild<ColorWell *>(QStringLiteral("shapeAndFillColorWell"));
    ASSERT_TRUE(transientWell);
    transientWell->clickButton();
    transientWell->pickerPopover()->openSystemColorPanel();
    ASSERT_TRUE(viewModel->colorPanelListener());
    // Becomes null when the popover is destroyed, which makes it possible to ask about the popover
    // afterwards without touching freed memory.
    const QPointer<QFrame> closing(popover);
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(closing) << "the popover is gone with its well";
    EXPECT_TRUE(viewModel->colorPanelListener()) << "the hand-off outlives the transient popover";
    // A different colour from the first pick, on fills that were switched off in between, so
    // passing means that this pick arrived and turned the fills on again.
    panel.pick(*VTColor::fromQColor(QColor(20, 200, 20)));
    for (const GraphicPtr &graphic : {square, circle}) {
        ASSERT_TRUE(graphic->fillStyle()->draws());
        EXPECT_EQ(graphic->fillStyle()->firstSwatchColor().toQColor().rgb(), QColor(20, 200, 20).rgb());
    }
    viewModel->setColorPanelListener(nullptr);
    viewModel->setColorPanel(nullptr);
}

TEST_F(PaletteToolbarTest, PaletteButtonsAreTintedByWhereTheyStand)
{
    PaletteEnvironment env;
    env.viewModel = viewModel.get();
    // The context palette's buttons in the accent colour.
    SmartPaletteButton smart(PaletteType::line, env, Qt::LeftEdge);
    // The qualified call asks for the widget's Qt colours, which have nothing to do with the
    // palettes of the application.
    EXPECT_EQ(smart.tintColor(), PaletteColors::controlAccent(smart.QWidget::palette()));
    // A compact or ruler button in the text colour while its popover is the window's choice.
    const PalettePtr fill = Palette::make(PaletteType::fill);
    PalettePopoverButton ruler(fill, PaletteContainer::make({PaletteGroup::make({fill})}), env, Qt::BottomEdge);
    // Without a tint of its own the button gives an invalid colour, which is distinct from any
    // real colour.
    EXPECT_FALSE(ruler.tintColor().isValid());
    ruler.setTint(PaletteButtonTint::columnSelection);
    EXPECT_EQ(ruler.tintColor(), PaletteColors::disabledTextColor());
    // The button compares its own kind with the window's choice each time: fill gives the label
    // colour, and none takes it back to the disabled one without a new button being made.
    viewModel->columnSelection.get()->setSelection(PaletteType::fill);
    EXPECT_EQ(ruler.tintColor(), PaletteColors::label(ruler.QWidget::palette()));
    viewModel->columnSelection.get()->setSelection(PaletteType::none);
    EXPECT_EQ(ruler.tintColor(), PaletteColors::disabledTextColor());
}

TEST_F(PaletteToolbarTest, TheContextPaletteFollowsTheThemeEditorsStyle)
{
    // The theme editor's model as the canvas styles editor sets it up.
    class EditorTheme : public ThemeViewModel
    {
    public:
        using ThemeViewModel::ThemeViewModel;
        GraphicList selectedStyleGraphics() const override { return shown; }
        QString inspectedThemeGraphicTitle() const override { return title; }
        GraphicList shown;
        QString title;
    };
    auto theme = std::make_shared<EditorTheme>(viewModel.get());
    viewModel->themeViewModel.set(theme);
    viewModel->currentSelection()->selectGraphic(addShape(canvases[0]));
    PaletteEnvironment env;
    env.viewModel = viewModel.get();
    ContextPalette palette(env);
    // Running the events alone does not deliver deferred deletions here, so they are sent
    // separately. Without that, findChild() could still find a row that has already been replaced.
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    using S = ContextPaletteSection;
    ASSERT_FALSE(palette.sections().empty());
    EXPECT_EQ(palette.sections().front(), S::geometry) << "the selected shape";

    // The editor shows a line style: the palette offers the theme header and the line rows.
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    theme->shown = {LineGraphic::make({QPointF(0, 0), QPointF(10, 10)})};
    theme->title = QStringLiteral("Line");
    viewModel->updateGraphicPalettes();
    scheduler.advance(1);
    settle();
    // The shape is still selected on the canvas, yet no geometry section is left: the editor's
    // style replaces the canvas selection and is not added to it.
    EXPECT_EQ(palette.sections(), std::vector<S>({S::themeHeader, S::line, S::stroke}));
    auto *header = palette.findChild<QLabel *>(QStringLiteral("contextThemeHeader"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), QStringLiteral("Canvas Style: Line"));
    // The header's gear menu is empty while no style is selected; with one it offers the style's
    // commands, and the style's description shows below.
    auto *headerView = palette.findChild<ThemeHeaderView *>();
    ASSERT_TRUE(headerView);
    EXPECT_TRUE(headerView->filledGearMenu()->actions().isEmpty());
    EXPECT_TRUE(headerView->description()->text().isEmpty());
    // Choosing a style is enough for the header: menu and description are checked without another
    // refresh of the inspectors.
    theme->setThemeStyleSelection(ThemeStyle::line());
    EXPECT_EQ(headerView->description()->text(), theme->inspectedThemeGraphicDescription());
    EXPECT_FALSE(headerView->description()->text().isEmpty());
    // Filled by the same function the themes inspector's menu has, for the same style, so the test
    // compares titles and order without a list of its own to keep up to date.
    QMenu expected;
    ThemeButtonMenu::fill(expected, theme, ThemeStyle::line());
    QStringList expectedTitles, shownTitles;
    for (QAction *action : expected.actions())
        expectedTitles.append(action->text());
    for (QAction *action : headerView->filledGearMenu()->actions())
        shownTitles.append(action->text());
    EXPECT_EQ(shownTitles, expectedTitles);
    EXPECT_EQ(headerView->gearButton()->width(), int(PaletteConstants::gearButtonWidth));
    theme->setThemeStyleSelection(std::nullopt);

    // Another style of the same kind: the header shows its name.
    theme->title = QStringLiteral("Connection");
    viewModel->updateGraphicPalettes();
    settle();
    // Looked up again because the refresh may have replaced the header, and the old pointer would
    // then dangle.
    header = palette.findChild<QLabel *>(QStringLiteral("contextThemeHeader"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), QStringLiteral("Canvas Style: Connection"));
    // An inspectors' refresh that changes nothing the palette shows keeps its rows.
    QPointer<QWidget> row = palette.findChild<QWidget *>(QStringLiteral("contextRow.line"));
    ASSERT_TRUE(row);
    viewModel->updateGraphicPalettes();
    settle();
    EXPECT_TRUE(row) << "not rebuilt";
    viewModel->setInspectorSource(GraphicInspectorSource::CanvasSelection);
}

TEST(SmartPaletteAlignmentTest, ARowLinesItsChildrenUpOnTheirGuides)
{
    QWidget row;
    auto *layout = new SmartPaletteAlignmentRow(&row);
    layout->setSpacing(6);
    auto *button = new QWidget;
    button->setFixedSize(20, 20);
    // Puts the guide at half the height, 10 of 20, while the plain widget beside it has none and
    // is aligned on its bottom edge, at 16.
    SmartPaletteAlignment::setCentreGuide(button);
    auto *palette = new QWidget;
    palette->setFixedHeight(50);
    palette->setMinimumWidth(100);
    auto *plain = new QWidget;
    plain->setFixedSize(10, 16);
    layout->addWidget(button);
    layout->addWidget(plain);
    layout->addWidget(palette);
    // Without a guide of its own the palette aligns on its bottom edge.
    row.resize(300, 60);
    layout->activate();
    // The deepest guide sets the common line, here the palette's bottom edge at 50. The others
    // hang from it: 50 - 10 = 40 for the button and 50 - 16 = 34 for the plain widget. Across, 20
    // + 6 gives 26, 26 + 10 + 6 gives 42, and 300 - 42 leaves 258 for the palette.
    EXPECT_EQ(button->geometry(), QRect(0, 40, 20, 20));
    EXPECT_EQ(plain->geometry(), QRect(26, 34, 10, 16));
    EXPECT_EQ(palette->geometry(), QRect(42, 0, 258, 50)) << "the last child takes the rest of the row";
    // A palette that puts the guide on its first line: the button stands level with it.
    SmartPaletteAlignment::setGuide(palette, 12);
    // An activated layout does nothing when activated again, so it has to be invalidated for the
    // new guide to take effect.
    layout->invalidate();
    layout->activate();
    // With its guide at 12 the palette is no longer the deepest; the plain widget's 16 sets the
    // line. That gives 16 - 12 = 4 for the palette, 16 - 10 = 6 for the button and 0 for the plain
    // widget.
    EXPECT_EQ(palette->y(), 4);
    EXPECT_EQ(button->y(), 6);
    EXPECT_EQ(plain->y(), 0) << "its bottom edge on the guide";
    // The row needs room for the child reaching lowest, which is the palette: it starts at 4 and
    // is 50 high, so 54, more than its tallest child alone.
    EXPECT_EQ(layout->sizeHint().height(), 54);
}

} // namespace
