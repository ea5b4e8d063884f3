// The selection HUD's bar in a real document window: its palette buttons and their popovers,
// the one popover record, the related palettes of the right-click menus, the role switches,
// the unlock button, and the text controls with mixed bold text, alignment and the flow picker.
#include "support/InspectorWindowFixture.h"
#include "support/PaintCounter.h"

#include <VantaTavlo/Fonts/FontPanel.h>
#include <VantaTavlo/Editing/ReferenceGraphics.h>
#include <VantaTavlo/Shell/ApplicationLinks.h>

#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionControls.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/SelectionHud/HUDControls.h>
#include <TavloUI/SelectionHud/SelectionHUDTip.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/SelectionHud/SelectionHUDViewControllerProtocol.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtGui/QDesktopServices>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

namespace {

/// A host listing fixed kinds, recording what the bar tells it.
struct RecordingHost : SelectionHUDViewControllerProtocol
{
    // The list is moved into the host and stays fixed from then on.
    explicit RecordingHost(QList<PaletteType> kinds) : kinds(std::move(kinds)) {}
    // Hands out a reference to the member, so the host must outlive any view that reads its kinds.
    // A test therefore declares the host before the bar it builds on it.
    const QList<PaletteType> &hudPaletteTypes() const override { return kinds; }
    void setPaletteTypes() override {}
    bool showingPopover() const override { return showing; }
    // The last value answers showingPopover(), while the list keeps each report in order, repeats
    // included.
    void setShowingPopover(bool value) override
    {
        showing = value;
        reports.append(value);
    }
    QList<PaletteType> kinds;
    bool showing = false;
    QList<bool> reports;
};

// Tests that drive the bar by clicks, menu triggers and view model writes, then check the popover
// record, the canvas and the undo stack. The base fixture supplies the window, the canvas and the
// two shapes, wide and narrow. Setup edits are wrapped in VFWithoutUndo so that the undo stack
// holds just the step under test, and settle() runs after an action before its effect is checked.
class SelectionHudBarTest : public InspectorWindowFixture
{
protected:
    // Popovers are listed in one place for the whole process, not per bar, so one left open by a
    // test would still be there for the next. An entry can be null, hence the check before
    // closing.
    void TearDown() override
    {
        for (QWidget *popover : PalettePopovers::openPopovers())
            if (popover)
                popover->close();
        settle();
    }
    /// The window's own bar, shown for the selection.
    SelectionHUDView *bar() const { return controller->window()->findChild<SelectionHUDView *>(); }
    // Texts in menu order with the separators left out, so a comparison checks both which entries
    // there are and their order.
    static QStringList titles(QMenu &menu)
    {
        QStringList out;
        for (QAction *action : menu.actions())
            if (!action->isSeparator())
                out << action->text();
        return out;
    }
    // The first entry whose text matches exactly, or null when there is none. Entries inside
    // submenus are not searched: a caller passes the submenu itself, as the role test does.
    static QAction *item(QMenu &menu, const QString &title)
    {
        for (QAction *action : menu.actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
    // Null for a graphic of another class. The callers use the result unchecked, so they must pass
    // a solid graphic. The pointer owns nothing and is good only as long as the graphic lives.
    static SolidGraphic *solid(const GraphicPtr &graphic) { return dynamic_cast<SolidGraphic *>(graphic.get()); }
    /// Gives the narrow shape a text and begins editing it.
    bool editNarrowText()
    {
        // The text goes in before editing begins and without an undo step. In "narrow text" the
        // characters 0 to 5 are the first word, 6 is the space and 7 to 10 are the second word;
        // the tests rely on these positions.
        VFWithoutUndo(undo(), [&] {
            solid(narrow)->setTextContents(AttributedString(QStringLiteral("narrow text"), defaultTextAttributes()));
        });
        select({narrow});
        const bool editing = view->editText(narrow);
        settle();
        return editing;
    }
};

// Follows the record through a whole cycle: closed, the colour palette, the stroke palette in its
// place, closed again. After each click the record, the open widget and its anchor must agree.
TEST_F(SelectionHudBarTest, AButtonOpensItsPaletteAndOnePopoverAtATime)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud && hud->isVisible());
    EXPECT_FALSE(hud->shownPopover().isOpen());
    auto *color = qobject_cast<HUDButton *>(hud->control(PaletteType::color));
    auto *stroke = qobject_cast<HUDButton *>(hud->control(PaletteType::stroke));
    ASSERT_TRUE(color && stroke);
    EXPECT_EQ(color->size(), QSize(HUDButtonSize, HUDButtonSize));
    EXPECT_EQ(HUDButtonPreview::kind(PaletteType::color, *window), QStringLiteral("color"));

    QTest::mouseClick(color, Qt::LeftButton);
    settle();
    EXPECT_TRUE(hud->shownPopover().showsHudPopover(PaletteType::color));
    ASSERT_TRUE(hud->openPopover());
    // The popover widget carries its kind as a dynamic property, which shows that the widget on
    // screen matches the record and not merely that something is open.
    EXPECT_EQ(hud->openPopover()->property("paletteType").toString(), QStringLiteral("color"));
    EXPECT_EQ(hud->popoverAnchor(), color);

    // Another button: the first popover goes, the second comes.
    QTest::mouseClick(stroke, Qt::LeftButton);
    settle();
    EXPECT_TRUE(hud->shownPopover().showsHudPopover(PaletteType::stroke));
    EXPECT_FALSE(hud->shownPopover().showsHudPopover(PaletteType::color));
    int open = 0;
    // Counts across the process-wide list and takes only visible entries, so a closed popover that
    // is still listed does not count. Each visible one adds 1 to the total.
    for (QWidget *popover : PalettePopovers::openPopovers())
        open += popover && popover->isVisible();
    EXPECT_EQ(open, 1);

    // Dismissed: no palette, the size kept; the HUD may move again.
    hud->closePopover();
    settle();
    EXPECT_FALSE(hud->shownPopover().isOpen());
    EXPECT_EQ(hud->shownPopover().popoverMode, DisplayMode::hud);
    EXPECT_FALSE(hud->openPopover());
}

// A button repaints when its picture changes, not at every refresh of the palettes it
// previews: a nudge of thousands of graphics refreshes them without changing any picture.
TEST_F(SelectionHudBarTest, AButtonRepaintsOnlyWhenItsPictureChanges)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud && hud->isVisible());
    auto *color = qobject_cast<HUDButton *>(hud->control(PaletteType::color));
    ASSERT_TRUE(color);
    PaintCounter counter;
    // Installed after the bar is shown and its control found, so the paints of the first showing
    // are not counted. Qt drops the filter by itself when the counter is destroyed at the end of
    // the test.
    color->installEventFilter(&counter);
    // Refreshes the palettes with the selection and its colour unchanged, the case in which a
    // repaint would be wasted.
    window->updateGraphicPalettes();
    settle();
    EXPECT_EQ(counter.paints, 0) << "the same colour again";

    const VTColor green = VTColor::srgb(0.1, 0.8, 0.2);
    VFWithoutUndo(undo(), [&] { wide->setFillStyle(wide->fillStyle()->styleWithColor(green)); });
    settle();
    // At least one, because a single change may lead to more than one paint. The count is read
    // before grab(), which paints the widget itself and would raise it.
    EXPECT_GE(counter.paints, 1);
    const QImage shown = color->grab().toImage();
    // The centre is taken from the image's own size, so it is also right where the screen scale
    // makes the image larger than the widget.
    const QColor middle = shown.pixelColor(shown.rect().center());
    // The tolerance leaves room for rounding to 8 bits: 0.8 is level 204 of 255, and 0.05 allows
    // about 12 levels either way.
    EXPECT_NEAR(middle.greenF(), 0.8, 0.05) << "the button shows the new colour";
    EXPECT_NEAR(middle.redF(), 0.1, 0.05);

    // A repaint draws the picture it showed, unless the bar's colours changed: the shape's
    // silhouette is inked in the text colour.
    auto *shape = qobject_cast<HUDButton *>(hud->control(PaletteType::shape));
    ASSERT_TRUE(shape);
    // True as soon as one pixel has red more than 80 levels above both green and blue. Pure red
    // leads by 255, a grey by 0, and the green set above has far less red than green. Softened
    // edge pixels may still pass, so the ink need not be pure red.
    const auto inkedRed = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() - c.green() > 80 && c.red() - c.blue() > 80)
                    return true;
        return false;
    };
    // The baseline: with no red in the picture beforehand, red found after the palette change can
    // only come from the new text colour.
    EXPECT_FALSE(inkedRed(shape->grab().toImage()));
    // Starts from a copy of the button's palette, so the colours other than the one replaced below
    // stay as they were.
    QPalette colours = shape->palette();
    colours.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    shape->setPalette(colours);
    EXPECT_TRUE(inkedRed(shape->grab().toImage()));
}

// The related kinds depend on the button and on the selection. Here they are checked for a filled
// shape, for a line alone and for an empty selection, and one entry is chosen to see which palette
// opens and where.
TEST_F(SelectionHudBarTest, RightClickMenusOfferRelatedPalettesAtFullSize)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    using T = PaletteType;
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::fill, T::image, T::shadow}));
    EXPECT_EQ(hud->relatedPaletteTypes(T::stroke), QList<T>({T::stroke, T::shadow}));
    // With a shape selected and no text being edited this kind offers nothing. With nothing
    // selected, at the end of the test, the same call returns the kind itself.
    EXPECT_EQ(hud->relatedPaletteTypes(T::editingTextPosition), QList<T>());
    QMenu menu;
    hud->fillContextMenu(menu, T::color);
    EXPECT_EQ(titles(menu), QStringList({PaletteTypes::title(T::color), PaletteTypes::title(T::fill), PaletteTypes::title(T::image),
                                         PaletteTypes::title(T::shadow)}));
    item(menu, PaletteTypes::title(T::fill))->trigger();
    settle();
    // The record keeps two kinds apart: the button the popover belongs to, here colour, and the
    // palette it shows, here fill. Comparing only one of them would miss a popover opened at the
    // wrong button.
    EXPECT_TRUE(hud->shownPopover().showsFullPopover(T::color));
    EXPECT_EQ(hud->shownPopover().type, T::fill);
    EXPECT_EQ(hud->popoverAnchor(), hud->control(T::color)) << "anchored at the colour button";
    ASSERT_TRUE(hud->openPopover());
    EXPECT_EQ(hud->openPopover()->property("paletteType").toString(), QStringLiteral("fill"));

    // Only lines: the colour is the stroke's; nothing selected: a control's own kind.
    GraphicPtr line = LineGraphic::make({QPointF(500, 400), QPointF(600, 450)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    select({line});
    window->updateGraphicPalettes();
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::stroke, T::shadow}));
    select({});
    EXPECT_EQ(hud->relatedPaletteTypes(T::editingTextPosition), QList<T>({T::editingTextPosition}));
}

// While no palette shows the colours, the refreshes pass their view model by; what the HUD
// asks of it is still the selection's as it is now.
TEST_F(SelectionHudBarTest, TheRelatedPalettesFollowTheSelectionWhileNoPaletteShowsTheColours)
{
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    // Holds the view model the window uses, so that its state can be asked directly once the bar
    // is hidden.
    const std::shared_ptr<ColorInspectorViewModel> colors = window->selectionColorViewModel.get();
    hud->hide();
    settle();
    // The condition the test depends on. If some view still showed the colours, the refreshes
    // would keep the model current and the checks below would prove nothing.
    ASSERT_TRUE(colors->mayPassBy()) << "a view of the colours is still shown";

    GraphicPtr line = LineGraphic::make({QPointF(500, 400), QPointF(600, 450)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    // No updateGraphicPalettes() follows here, unlike in the test before. The answer has to be
    // worked out from the selection when the question is asked.
    select({line});
    using T = PaletteType;
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::stroke, T::shadow}));
    // Back to the filled shape, so an answer remembered from the line would show up as the wrong
    // list.
    select({wide});
    EXPECT_EQ(hud->relatedPaletteTypes(T::color), QList<T>({T::color, T::fill, T::image, T::shadow}));
}

// Reads the enabled state of the styles menu's entries for a freshly made line: it has no
// overrides to clear, and just the roles that suit a line can be chosen.
TEST_F(SelectionHudBarTest, RolesNeedFittingGraphicsAndOverridesNeedOverrides)
{
    GraphicPtr line = LineGraphic::make({QPointF(500, 400), QPointF(600, 450)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    select({line});
    window->updateGraphicPalettes();
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    QMenu menu;
    hud->fillContextMenu(menu, PaletteType::styles);
    QAction *clear = item(menu, QStringLiteral("Clear Overrides"));
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->isEnabled());
    // The roles sit in a submenu, found by object name, because item() looks only at the entries
    // of the menu it is given.
    auto *roles = menu.findChild<QMenu *>(QStringLiteral("hudRoleMenu"));
    ASSERT_TRUE(roles);
    for (const char *title : {"Shape", "Text", "Label"})
        EXPECT_FALSE(item(*roles, QString::fromLatin1(title))->isEnabled()) << title;
    for (const char *title : {"Line", "Connection"})
        EXPECT_TRUE(item(*roles, QString::fromLatin1(title))->isEnabled()) << title;
}

TEST_F(SelectionHudBarTest, TheUnlockButtonUnlocksTheSelectionInOneStep)
{
    // Locked without an undo step, so that unlocking is the one step there is to take back.
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide});
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud);
    auto *unlock = qobject_cast<HUDButton *>(hud->control(PaletteType::unlock));
    ASSERT_TRUE(unlock) << "a locked graphic gives the unlock button";
    // The locked graphic loses the colour button, so the bar shows other controls for it and does
    // not just add the unlock button.
    EXPECT_EQ(hud->control(PaletteType::color), nullptr);
    // Taken after locking, so one step back must lead to the locked state, which the last check
    // confirms on the graphic itself.
    const PlistDictionary before = savedCanvas();
    QTest::mouseClick(unlock, Qt::LeftButton);
    settle();
    EXPECT_FALSE(wide->isLocked());
    expectOneStepBackTo(before);
    EXPECT_TRUE(wide->isLocked());
}

// The text controls show while a shape's text is edited, and write to the editor's selection.
TEST_F(SelectionHudBarTest, TextControlsWriteTheSelectionOfTheTextBeingEdited)
{
    ASSERT_TRUE(editNarrowText());
    VSStyledTextView *editor = solid(narrow)->textArea()->personalEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange({0, 6}); // "narrow"
    // The text style model takes up the editor's selection only after its debounce time. Waiting
    // 100 ms longer than that makes sure the controls act on the new range and not on the one
    // before.
    QTest::qWait(TextStyleViewModel::editorDebounceMilliseconds + 100);
    settle();
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud && hud->isVisible());
    auto *emphasis = qobject_cast<HUDMenuButton *>(hud->control(PaletteType::fontEmphasis));
    auto *fonts = qobject_cast<HUDMenuButton *>(hud->control(PaletteType::fontOnly));
    QWidget *position = hud->control(PaletteType::editingTextPosition);
    ASSERT_TRUE(emphasis && fonts && position);
    const std::shared_ptr<ColorInspectorViewModel> colours = window->selectionColorViewModel.get();
    EXPECT_EQ(colours->colorDisplaySettingFromSelection(), ColorDisplaySetting::text) << "the colour control is the text's";

    // The entries are looked up only after the menu is filled. The direct call stands in for
    // opening the menu with the mouse.
    emphasis->refillMenu();
    QAction *boldSwitch = item(*emphasis->hudMenu(), QStringLiteral("Bold"));
    ASSERT_TRUE(boldSwitch);
    EXPECT_FALSE(boldSwitch->isChecked());
    boldSwitch->trigger();
    settle();
    EXPECT_TRUE(editor->contents().characterAttributesAt(0).isBold());
    // Position 8 is the "e" of "text", outside the selected range of six characters. It is the
    // control sample for bold, family and colour alike.
    EXPECT_FALSE(editor->contents().characterAttributesAt(8).isBold()) << "only the selection";

    // A family of "All Fonts", built once however often the menu opens.
    fonts->refillMenu();
    fonts->refillMenu();
    // Only direct children count, so menus nested deeper do not matter. A second fill that built
    // the family list again would give two.
    const QList<QMenu *> submenus = fonts->hudMenu()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(submenus.size(), 1);
    // Read before the change, both to choose a family that differs and to check afterwards that
    // the unselected text kept it.
    const QString current = editor->contents().characterAttributesAt(0).fontFamily;
    QAction *family = nullptr;
    // Takes the first family other than the current one, as choosing the same family again would
    // change nothing that could be checked. At least two families must be listed, or the assertion
    // below fails.
    for (QAction *action : submenus.front()->actions())
        if (!family && action->text() != current)
            family = action;
    ASSERT_TRUE(family);
    const QString chosen = family->text();
    family->trigger();
    settle();
    EXPECT_EQ(editor->contents().characterAttributesAt(0).fontFamily, chosen);
    EXPECT_EQ(editor->contents().characterAttributesAt(8).fontFamily, current);

    // Writes through the view model instead of opening the colour palette: while a text is edited,
    // the text colour set there must reach the editor's selection.
    colours->setColorFor(ColorDisplaySetting::text, MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0)));
    settle();
    EXPECT_EQ(editor->contents().characterAttributesAt(0).foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(editor->contents().characterAttributesAt(8).foregroundColor, QColor(0, 0, 0));

    // "Align Justified" aligns the edited paragraph; the flow picker beside it writes the flow.
    auto *alignment = position->findChild<HUDMenuButton *>();
    ASSERT_TRUE(alignment);
    alignment->refillMenu();
    QAction *justified = item(*alignment->hudMenu(), QStringLiteral("Align Justified"));
    ASSERT_TRUE(justified);
    justified->trigger();
    settle();
    EXPECT_EQ(editor->contents().paragraphAttributesAt(0).alignment, TextAlignment::Justified);
    auto *flow = position->findChild<TextFlowPicker *>(QStringLiteral("hudTextFlow"));
    ASSERT_TRUE(flow);
    EXPECT_LE(flow->width(), HUDButtonSize) << "as compact as the bar's other controls";
    ASSERT_TRUE(flow->itemFor(VTTextFlow::ResizeToFit));
    flow->itemFor(VTTextFlow::ResizeToFit)->trigger();
    settle();
    // The flow belongs to the shape, so it is read from the graphic, while the alignment above is
    // read from the editor's paragraph.
    EXPECT_EQ(solid(narrow)->textFlow(), VTTextFlow::ResizeToFit);

    // "Show Fonts" opens the font panel and changes nothing itself.
    const PlistDictionary before = savedCanvas();
    fonts->refillMenu();
    QAction *showFonts = fonts->hudMenu()->findChild<QAction *>(QStringLiteral("hudShowFonts"));
    ASSERT_TRUE(showFonts);
    showFonts->trigger();
    settle();
    EXPECT_TRUE(FontPanel::sharedFontPanel().isVisible());
    EXPECT_EQ(savedCanvas(), before);
    // The font panel is shared by the whole process, so it is hidden again and does not stay open
    // for later tests.
    FontPanel::sharedFontPanel().existingPanel()->hide();

    controller->endEditing();
    settle();
    // Read from the graphic after editing has ended, not from the editor: this shows that the
    // styles set during editing were written back to the shape.
    const CharacterAttributes written = solid(narrow)->textContents().characterAttributesAt(0);
    EXPECT_TRUE(written.isBold());
    EXPECT_EQ(written.fontFamily, chosen);
    EXPECT_EQ(written.foregroundColor, QColor(255, 0, 0));
    EXPECT_NE(colours->colorDisplaySettingFromSelection(), ColorDisplaySetting::text) << "editing ended";
}

// A popover opened from the bar while a text is edited takes the keyboard; once it closes, the
// keyboard is back on the canvas, where the edited text takes the keys.
TEST_F(SelectionHudBarTest, ClosingAPopoverGivesTheKeyboardBackToTheEditedText)
{
    ASSERT_TRUE(editNarrowText());
    SelectionHUDView *hud = bar();
    ASSERT_TRUE(hud && hud->isVisible());
    auto *color = qobject_cast<HUDButton *>(hud->control(PaletteType::color));
    ASSERT_TRUE(color);
    QTest::mouseClick(color, Qt::LeftButton);
    settle();
    ASSERT_TRUE(hud->openPopover());
    // Moves the keyboard off the canvas explicitly. Otherwise the final check could pass merely
    // because the focus had never left.
    color->setFocus();
    ASSERT_NE(controller->window()->focusWidget(), view);
    hud->closePopover();
    settle();
    EXPECT_EQ(controller->window()->focusWidget(), view);
    // Ends the editing that editNarrowText() began, so the fixture is not torn down in the middle
    // of it.
    controller->endEditing();
}

// The font size and font palettes at HUD size, and the References palette from the symbol menu.
TEST_F(SelectionHudBarTest, TheTextAndSymbolPalettesOpenFromTheBar)
{
    select({wide});
    // Declared before the bar and so destroyed after it: the bar holds a pointer to this host and
    // reads its list by reference.
    RecordingHost host({PaletteType::fontSize, PaletteType::font, PaletteType::references});
    SelectionHUDView hud(&host, window);
    hud.show();
    settle();
    for (PaletteType kind : {PaletteType::fontSize, PaletteType::font}) {
        auto *button = qobject_cast<HUDButton *>(hud.control(kind));
        ASSERT_TRUE(button) << qPrintable(PaletteTypes::rawValue(kind));
        // On the second round the popover of the first is still open, so this also checks that the
        // new kind takes its place.
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_TRUE(hud.openPopover()) << qPrintable(PaletteTypes::rawValue(kind));
        EXPECT_EQ(hud.openPopover()->property("paletteType").toString(), PaletteTypes::rawValue(kind));
    }
    auto *symbols = qobject_cast<HUDMenuButton *>(hud.control(PaletteType::references));
    ASSERT_TRUE(symbols);
    symbols->refillMenu();
    EXPECT_TRUE(symbols->hudMenu()->findChild<QAction *>(QStringLiteral("hudEditSymbol"))) << "one graphic selected";
    item(*symbols->hudMenu(), PaletteTypes::title(PaletteType::references))->trigger();
    settle();
    // The symbol menu opens its palette at full size, unlike the two buttons above. The record
    // tells the two sizes apart.
    EXPECT_TRUE(hud.shownPopover().showsFullPalette(PaletteType::references));
    EXPECT_EQ(hud.popoverAnchor(), symbols);
    ASSERT_TRUE(hud.openPopover());
    EXPECT_EQ(hud.openPopover()->property("paletteType").toString(), QStringLiteral("references"));
}

// The symbol menu of the window's own bar: Edit Symbol opens the master on the symbols canvas,
// Update Symbol (once the question is answered) gives the master the look of the selected
// instance, which every other instance then shows, as one step.
TEST_F(SelectionHudBarTest, TheSymbolMenuEditsTheSymbolAndUpdatesItFromAnInstance)
{
    select({wide});
    // Turns the selected shape into an instance and returns it. The master it refers to lives in
    // the portfolio's separate symbols model, which the assertions below confirm.
    const GraphicPtr first = ReferenceGraphics::duplicateSelectionAsReferenceGraphics(*canvas, *view->selection(), QStringLiteral("Box"));
    ASSERT_TRUE(first);
    const GraphicPtr master = first->referenceGraphic();
    VTModel *symbols = document->portfolio()->referenceGraphicsModel().get();
    ASSERT_TRUE(master && symbols && master->model() == symbols);
    // Duplicating an instance gives another instance of the same master, not a second master. The
    // later checks on "every instance" rest on this.
    const GraphicPtr second = DuplicationContext(canvas, false).duplicateGraphics({first}).front();
    VFWithoutUndo(undo(), [&] {
        canvas->addGraphic(second, canvas->layerAtIndex(0));
        second->moveBy(QPointF(0, 300));
    });
    ASSERT_EQ(second->referenceGraphic(), master);
    settle();
    // Empties the stack after the setup, so canUndo() below answers only for what the symbol menu
    // did.
    undo()->removeAllActions();
    // Finds the bar and its menu afresh on each call, so no control from an earlier selection is
    // reused, and fills the menu before searching it. Gives null when the bar, the menu or the
    // entry is missing; the callers assert on that.
    auto symbolItem = [this](const char *name) -> QAction * {
        SelectionHUDView *hud = bar();
        auto *menu = hud ? qobject_cast<HUDMenuButton *>(hud->control(PaletteType::references)) : nullptr;
        if (!menu)
            return nullptr;
        menu->refillMenu();
        return menu->hudMenu()->findChild<QAction *>(QString::fromLatin1(name));
    };

    select({first});
    QAction *edit = symbolItem("hudEditSymbol");
    ASSERT_TRUE(edit) << "the bar of an instance has the symbol menu";
    edit->trigger();
    settle();
    EXPECT_EQ(window->currentModel(), symbols) << "the symbol is open for editing";
    EXPECT_EQ(window->focusedGraphics(), GraphicList({master}));
    EXPECT_FALSE(undo()->canUndo()) << "opening the symbol changes nothing: " << undo()->undoActionName().toStdString();
    // Editing the symbol changed both the focused graphics and the shown model. Both are put back,
    // the focus first, so that the rest of the test works on the canvas again.
    window->setFocusedGraphics(std::nullopt);
    window->setCurrentModel(canvas);
    settle();

    // The first instance gets a fill of its own; the master takes it over.
    const VTColor red = VTColor::srgb(1, 0, 0);
    VFWithoutUndo(undo(), [&] { first->setFillStyle(first->fillStyle()->styleWithFirstSwatchColor(red)); });
    settle();
    // The other instance must not be red yet, or finding it red after the update would prove
    // nothing.
    ASSERT_NE(second->fillStyle()->firstSwatchColor(), red);
    // Taken once the first instance is already red, so one step back leads to a red first instance
    // and the old master, not to the state before the fill was set.
    const PlistDictionary before = savedCanvas();
    select({first});
    QAction *update = symbolItem("hudUpdateSymbol");
    ASSERT_TRUE(update);
    update->trigger();
    settle();
    // The trigger returns while the question is still open, so the test can find the box and
    // answer it. Nothing has been updated at this point.
    auto *question = controller->window()->findChild<QMessageBox *>();
    ASSERT_TRUE(question && question->isVisible()) << "Update Symbol asks first";
    QAbstractButton *yes = nullptr;
    for (QAbstractButton *button : question->buttons())
        if (button->text() == QStringLiteral("Update"))
            yes = button;
    ASSERT_TRUE(yes);
    yes->click();
    settle();
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Update Symbol"));
    const GraphicPtr updated = first->referenceGraphic();
    // The update puts a new graphic in the master's place and does not alter the old one. The
    // test's own pointer keeps the old master available for the comparisons that follow.
    ASSERT_TRUE(updated && updated != master);
    EXPECT_EQ(updated->model(), symbols);
    EXPECT_EQ(updated->graphicName(), QStringLiteral("Box"));
    EXPECT_EQ(updated->bounds().topLeft(), master->bounds().topLeft()) << "the master keeps its place";
    EXPECT_EQ(updated->fillStyle()->firstSwatchColor(), red);
    EXPECT_EQ(second->referenceGraphic(), updated);
    EXPECT_EQ(second->fillStyle()->firstSwatchColor(), red) << "every instance follows the new form";
    EXPECT_FALSE(first->hasStyleOverrides()) << "the instance's own look moved to the master";
    // Still a single symbol: the new master replaced the old one and was not added beside it.
    EXPECT_EQ(symbols->graphics().size(), 1u);
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList({first}));
    expectOneStepBackTo(before);
    // Undo brings back the same master object, not an equal copy, so both the link and the look of
    // the other instance return to what they were.
    EXPECT_EQ(second->referenceGraphic(), master);
    EXPECT_NE(second->fillStyle()->firstSwatchColor(), red);
}

// Covers the preference that limits the tip to one showing, and the path of its link from the
// label to the application's handler.
TEST_F(SelectionHudBarTest, TheTipShowsOnceAndItsLinkComesBackToTheApplication)
{
    VFPreference *shown = SelectionHUDTip::shownPreference();
    // The preference is shared with other tests, so its value is kept here and put back at the
    // end. Setting it to false makes the tip due whatever ran before.
    const bool before = shown->boolValue();
    shown->setBoolValue(false);
    QWidget anchor;
    anchor.show();
    SelectionHUDTip *tip = SelectionHUDTip::showOnce(&anchor);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(shown->boolValue());
    EXPECT_EQ(SelectionHUDTip::showOnce(&anchor), nullptr) << "once only";
    auto *message = tip->findChild<QLabel *>(QStringLiteral("selectionHudTipMessage"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->text().contains(QStringLiteral("(vantatavlo:///open-canvas-settings)")));

    QList<QUrl> opened;
    {
        // The handler notes each address and returns true. The block ends its life before the list
        // it writes to is checked, and well before that list goes away.
        ApplicationLinks links([&](const QUrl &url, const QString &, Error *) {
            opened.append(url);
            return true;
        });
        // Emits the label's signal directly, which takes the same path as a click without having
        // to find the link's place in the text.
        emit message->linkActivated(QStringLiteral("vantatavlo:///open-canvas-settings"));
        settle();
    }
    // Comparing the whole list checks the address and also that it arrived exactly once.
    EXPECT_EQ(opened, QList<QUrl>({SelectionHUDTip::canvasSettingsURL()}));
    shown->setBoolValue(before);
}

} // namespace
