// The font palettes in a document window as a person uses them: what the text style view model
// gathers over the selection's text (runs, mixed sizes and families, locked shapes, line
// labels, text being edited), setting a size and bold through the palette (one undo step that
// puts the saved document back exactly), refused input, kerning and its reset, and the palette
// in each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <VantaTavlo/Fonts/FontManager.h>
#include <VantaTavlo/Fonts/FontPanel.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/Inspectors/TextStyle/FontControlGroup.h>
#include <TavloUI/Inspectors/TextStyle/FontPalette.h>
#include <TavloUI/Inspectors/TextStyle/FontPickers.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <limits>

namespace {

// Drives the text style view model and the palettes built on it against two shapes with known
// text, then compares what the palettes show with what the shapes' text holds. A test selects
// graphics, writes through a palette field or a view model binding, and reads the result back from
// the shape or, during editing, from the editor's own contents. The starting text is set outside
// undo, so the undo steps a test sees are its own. Selections come before reads, and changes made
// inside an editor need a debounce wait before the view model can be relied on.
class FontPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first: the window, the two shapes and the undo manager used
        // below come from it.
        InspectorWindowFixture::SetUp();
        text = window->textStyleViewModel.get();
        // 12 pt Helvetica on the wide shape, 14 pt Times (a bold word among plain ones) on the narrow one.
        VFWithoutUndo(undo(), [&] {
            // One run of one size, the simplest case: selected alone, this shape gives a single
            // value for each attribute, never a mixed one.
            solid(wide)->setTextContents(AttributedString(QStringLiteral("Wide"), attributes(QStringLiteral("Helvetica"), 12)));
            // The trailing space makes this part seven characters long, so "bold" takes positions
            // 7 to 10. Later tests rely on that, with the range {7, 4} and the index 8.
            AttributedString narrowText(QStringLiteral("Narrow "), attributes(QStringLiteral("Times"), 14));
            TextAttributes bold = attributes(QStringLiteral("Times"), 14);
            bold.character.setBold(true);
            narrowText.append(QStringLiteral("bold"), bold);
            solid(narrow)->setTextContents(narrowText);
        });
        settle();
    }
    static TextAttributes attributes(const QString &family, double size)
    {
        TextAttributes a = defaultTextAttributes();
        a.character.fontFamily = family;
        // The family alone is meant to choose the font, so a font name carried over from the
        // defaults must not stay beside it.
        a.character.fontName.clear();
        a.character.fontSize = size;
        return a;
    }
    // The cast gives null for a graphic that is not a solid one. Callers use the result unchecked,
    // so pass only graphics known to be solid.
    static SolidGraphic *solid(const GraphicPtr &graphic) { return dynamic_cast<SolidGraphic *>(graphic.get()); }
    // Runs of the same size fall together in the set: the narrow shape starts with two runs, both
    // 14 pt, and gives {14}. Comparing with a one-element set therefore checks that the whole text
    // has that size.
    static std::set<double> sizesOf(const GraphicPtr &graphic)
    {
        std::set<double> sizes;
        for (const CharacterRun &run : solid(graphic)->textContents().characterRuns())
            sizes.insert(run.value.fontSize);
        return sizes;
    }
    // One plain run is enough to make this false, as in "Narrow bold". Text without runs counts as
    // all bold, so it says something only about shapes that have text.
    static bool allBold(const GraphicPtr &graphic)
    {
        const auto &runs = solid(graphic)->textContents().characterRuns();
        return std::all_of(runs.begin(), runs.end(), [](const CharacterRun &run) { return run.value.isBold(); });
    }
    // Hides the base function of the same name and fixes the type to the font palette. Tests that
    // need another palette type or another window's view model call the base function by its full
    // name. The caller owns the widget.
    std::unique_ptr<QWidget> palette(DisplayMode mode) const { return InspectorWindowFixture::palette(PaletteType::font, mode); }

    std::shared_ptr<TextStyleViewModel> text;
};

// Goes from no selection to one shape, two shapes, a locked shape and a read-only window, checking
// each time both what is shown and what may be written.
TEST_F(FontPaletteTest, TheViewModelGathersTheStylesOfTheSelectionsText)
{
    // Nothing selected and no prototype of the selection tool: nothing to show or write.
    select({});
    EXPECT_TRUE(text->effectiveSelectedStyles().empty());
    EXPECT_TRUE(text->fontSize().wrappedValue().isNone());
    EXPECT_TRUE(text->disabled());

    select({wide});
    EXPECT_EQ(text->fontSize().wrappedValue(), MultipleValues<double>::one(12));
    EXPECT_EQ(text->fontFamilies(), QStringList({QStringLiteral("Helvetica")}));
    EXPECT_FALSE(text->fontFaces().isEmpty()) << "one family offers its faces";
    EXPECT_FALSE(text->disabled());

    // Two shapes, three runs: every value is gathered with all values kept.
    select({wide, narrow});
    // Styles are counted by run, not by shape: one run in the wide shape and two in the narrow
    // one, which is split where bold begins.
    EXPECT_EQ(text->effectiveSelectedStyles().size(), 3u);
    // The three runs hold 12, 14 and 14, so the gathered set has two values.
    const MultipleValues<double> sizes = text->fontSize().wrappedValue();
    ASSERT_TRUE(sizes.isMultiple() && sizes.multipleSet());
    EXPECT_EQ(sizes.multipleSet()->size(), 2u);
    EXPECT_TRUE(text->bold().wrappedValue().isMultiple());
    EXPECT_TRUE(text->fontFaces().isEmpty()) << "two families offer no faces";
    EXPECT_EQ(FontFamilyButton::titleFor(text->fontFamilies()), QStringLiteral("Mixed selection"));

    // A locked shape is shown, not written.
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(true); });
    select({wide, narrow});
    // Locking takes nothing away from what is shown: still three styles, of which only the wide
    // shape's single run can be written.
    EXPECT_EQ(text->effectiveSelectedStyles().size(), 3u);
    EXPECT_EQ(text->editableEffectiveSelectedStyles().size(), 1u);
    // A write with a locked shape in the selection is not refused as a whole: the wide text goes
    // from 12 to 20 while the narrow one keeps its 14.
    text->fontSize().setWrappedValue(MultipleValues<double>::one(20));
    EXPECT_EQ(sizesOf(wide), std::set<double>({20}));
    EXPECT_EQ(sizesOf(narrow), std::set<double>({14}));
    // Takes the 20 back, so the read-only part starts from the original text again.
    undo()->undo();

    // A read-only document: shown, disabled, nothing written.
    VFWithoutUndo(undo(), [&] { narrow->setIsLocked(false); });
    window->setReadOnly(true);
    select({wide});
    // Refreshed by hand, so that the checks below do not depend on when the view model hears of
    // the read-only change.
    text->updatePalette();
    EXPECT_TRUE(text->disabled());
    EXPECT_TRUE(text->editableEffectiveSelectedStyles().empty());
    window->setReadOnly(false);
}

// Makes one change in the full layout and one in the smart layout, then undoes them one at a time,
// so a change that left two steps or none would show up.
TEST_F(FontPaletteTest, SettingSizeAndBoldThroughThePaletteIsOneUndoStepEach)
{
    select({wide, narrow});
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::full);
    EXPECT_EQ(shown(*content, "fontSizeField"), QString()) << "mixed sizes show the placeholder";
    // The unit may be typed along with the number: "18 pt" is read as 18. Both shapes take it, and
    // the mixed value 12 and 14 becomes the single value 18.
    type(*content, "fontSizeField", QStringLiteral("18 pt"));
    EXPECT_EQ(sizesOf(wide), std::set<double>({18}));
    EXPECT_EQ(sizesOf(narrow), std::set<double>({18}));
    EXPECT_EQ(text->fontSize().wrappedValue(), MultipleValues<double>::one(18));

    auto smart = palette(DisplayMode::smart);
    // The group's first segment is the bold one. Its checked state follows the view model, so it
    // can be read both before and after the click.
    auto *group = smart->findChild<FontControlGroup *>();
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->segment(0)->isChecked()) << "partly bold text shows bold off";
    // A click on a mixed state turns bold on for every run. It does not flip each run, which would
    // have made the word that was already bold plain.
    QTest::mouseClick(group->segment(0), Qt::LeftButton, {}, QPoint(6, 6));
    settle();
    EXPECT_TRUE(allBold(wide));
    EXPECT_TRUE(allBold(narrow));
    EXPECT_TRUE(group->segment(0)->isChecked());

    // Only bold goes back here. The size has to stay at 18, which shows that the two changes were
    // not merged into one step.
    undo()->undo();
    EXPECT_FALSE(allBold(wide)) << "bold was one step";
    EXPECT_EQ(sizesOf(wide), std::set<double>({18}));
    undo()->undo();
    // Compares the whole saved form and not just size and weight, so an attribute left behind by
    // either change would also fail.
    EXPECT_EQ(savedCanvas(), before) << "two undos put both shapes back as saved";
}

// Follows one panel through four causes of change: opening it, a write from the palette, an undo,
// and a change of the selected graphics.
TEST_F(FontPaletteTest, AnOpenFontPanelFollowsTheSelectedGraphicsAndShowsTheirColourAndEffects)
{
    // Red, underlined and struck-through text on the wide shape.
    VFWithoutUndo(undo(), [&] {
        TextAttributes marked = attributes(QStringLiteral("Helvetica"), 12);
        marked.character.foregroundColor = QColor(200, 0, 0);
        marked.character.underline = TextLineStyle::Single;
        marked.character.strikethrough = TextLineStyle::Single;
        solid(wide)->setTextContents(AttributedString(QStringLiteral("Wide"), marked));
    });
    // The panel reads the front window's graphics, as the start-up hooks it.
    delegate.hooks().inspectableGraphics = [this] {
        return controller->window()->graphicViewController()->inspectableGraphics();
    };
    select({wide});
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    settle();
    FontPanel &fonts = FontPanel::sharedFontPanel();
    // The pointer is null as long as no panel has been made, so the check below also proves that
    // the command made one.
    QFontDialog *panel = fonts.existingPanel();
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->currentFont().pointSizeF(), 12);
    EXPECT_TRUE(panel->currentFont().underline());
    EXPECT_TRUE(panel->currentFont().strikeOut());
    EXPECT_EQ(fonts.shownColor(), QColor(200, 0, 0));
    EXPECT_TRUE(panel->findChild<QLabel *>(QStringLiteral("fontPanelColor")));

    // A size typed in the font palette, and its undo: the panel follows without a new selection.
    auto content = palette(DisplayMode::full);
    type(*content, "fontSizeField", QStringLiteral("20"));
    settle();
    EXPECT_DOUBLE_EQ(panel->currentFont().pointSizeF(), 20);
    undo()->undo();
    settle();
    EXPECT_DOUBLE_EQ(panel->currentFont().pointSizeF(), 12) << "undo";

    // Graphics selected within the same selection: plain black 14 pt and 12 pt red differ.
    controller->tavloView()->selection()->selectGraphic(narrow);
    settle();
    EXPECT_TRUE(FontManager::sharedFontManager().isMultiple());
    EXPECT_TRUE(FontManager::sharedFontManager().areAttributesMultiple());
    EXPECT_FALSE(fonts.shownColor()) << "several colours";
    controller->tavloView()->selection()->clearAndSelectGraphic(narrow);
    settle();
    // The marks of the wide text must be cleared from the panel when plain text takes its place,
    // not merely left as they were.
    EXPECT_FALSE(panel->currentFont().underline());
    EXPECT_FALSE(panel->currentFont().strikeOut());
    EXPECT_EQ(fonts.shownColor(), defaultTextAttributes().character.foregroundColor);
    // The panel is shared by the whole process, so it is put away here and does not stay open over
    // the tests that follow.
    panel->hide();
    // The hook captures this test object, so it must not stay installed after the test is over.
    delegate.hooks().inspectableGraphics = {};
}

// Tries the refusals twice, first through the bindings and then through the field, because typed
// text has to be parsed before there is a number to refuse.
TEST_F(FontPaletteTest, RefusedSizesAndKerningsChangeNothing)
{
    select({wide});
    const PlistDictionary before = savedCanvas();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative and non-finite sizes are refused, and so is 1.0e12, which is finite and
    // positive: there is an upper limit as well.
    for (double size : {nan, inf, -inf, 0.0, -12.0, 1.0e12})
        text->fontSize().setWrappedValue(MultipleValues<double>::one(size));
    // Kerning is limited in both directions. Zero is not in this list, though it is among the
    // refused sizes and line spacings.
    for (double kerning : {nan, inf, 1.0e9, -1.0e9})
        text->kerning().setWrappedValue(MultipleValues<std::optional<double>>::one(kerning));
    for (double spacing : {nan, inf, 0.0, -1.0, 1.0e6})
        text->paragraphLineSpacing().setWrappedValue(MultipleValues<double>::one(spacing));
    EXPECT_EQ(savedCanvas(), before);
    // A refused value must not leave an empty undo step either. This can be checked so simply
    // because the fixture set its text outside undo.
    EXPECT_FALSE(undo()->canUndo());

    // Typed into the field: text is no size either.
    auto content = palette(DisplayMode::full);
    // "abc" gives no number at all, while "0 pt" and "-4 pt" parse to numbers that are out of
    // range. All three must end the same way.
    for (const char *typed : {"abc", "0 pt", "-4 pt"})
        type(*content, "fontSizeField", QString::fromLatin1(typed));
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());
}

// Kerning is optional in the text: no value means automatic, which is not the same as a kerning of
// zero. The field and the reset button follow that difference.
TEST_F(FontPaletteTest, KerningShowsDefaultUntilSetAndItsResetPutsTheDefaultBack)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *field = content->findChild<ValuesTextFieldWithSteppers *>(QStringLiteral("fontKerningField"));
    auto *reset = content->findChild<QToolButton *>(QStringLiteral("fontKerningReset"));
    ASSERT_TRUE(field && reset);
    EXPECT_EQ(text->automaticKerning().wrappedValue(), MultipleValues<bool>::one(true));
    EXPECT_EQ(field->textField()->placeholderText(), QStringLiteral("default"));
    // isVisibleTo asks whether the button would show if the palette did, so the answer does not
    // depend on the palette being on the screen.
    EXPECT_FALSE(reset->isVisibleTo(content.get()));

    PaletteTextField *edit = field->textField();
    edit->setFocus();
    // Selecting everything first makes the typed keys replace whatever the field holds, and Return
    // then commits the entry.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(solid(wide)->textContents().characterAttributesAt(0).kerning, std::optional<qreal>(1.5));
    EXPECT_EQ(text->automaticKerning().wrappedValue(), MultipleValues<bool>::one(false));
    EXPECT_TRUE(reset->isVisibleTo(content.get()));

    reset->click();
    settle();
    // The reset removes the value and does not write a zero, so the text is automatic again and
    // the button has nothing more to do.
    EXPECT_FALSE(solid(wide)->textContents().characterAttributesAt(0).kerning.has_value());
    EXPECT_FALSE(reset->isVisibleTo(content.get()));
    undo()->undo();
    EXPECT_EQ(solid(wide)->textContents().characterAttributesAt(0).kerning, std::optional<qreal>(1.5))
        << "the reset was one step";
}

// An empty field with a placeholder means the standard spacing, a filled one means a spacing was
// set, and the reset leads from the second state back to the first.
TEST_F(FontPaletteTest, LineSpacingShowsTheStandardSpacingAsItsPlaceholderUntilSet)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *field = content->findChild<ValuesTextFieldWithSteppers *>(QStringLiteral("fontLineSpacingField"));
    auto *reset = content->findChild<QToolButton *>(QStringLiteral("fontLineSpacingReset"));
    ASSERT_TRUE(field && reset);
    // Kept as a multiple of the line height: the standard spacing is 1.
    EXPECT_EQ(text->customLineSpacing().wrappedValue(), MultipleValues<bool>::one(false));
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_EQ(field->textField()->placeholderText(), QStringLiteral("1"));

    type(*content, "fontLineSpacingField", QStringLiteral("1.5"));
    EXPECT_EQ(text->paragraphLineSpacing().wrappedValue(), MultipleValues<double>::one(1.5));
    EXPECT_EQ(field->textField()->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(reset->isVisibleTo(content.get()));

    // The arrows step from the value shown, and from the standard spacing once it is back.
    reset->click();
    settle();
    EXPECT_EQ(text->customLineSpacing().wrappedValue(), MultipleValues<bool>::one(false));
    EXPECT_TRUE(field->textField()->text().isEmpty());
    // One step is 0.1, so the standard 1 becomes 1.1. Had the field still counted from the spacing
    // that was reset, the result would be 1.6.
    field->increment();
    settle();
    EXPECT_EQ(text->paragraphLineSpacing().wrappedValue(), MultipleValues<double>::one(1.1));
    EXPECT_EQ(field->textField()->text(), QStringLiteral("1.1"));
}

// Writes one attribute after another and reads each from the text itself, so a binding that only
// updated the palette would fail.
TEST_F(FontPaletteTest, FamiliesFacesCaseAndColourReachTheText)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    auto *family = content->findChild<FontFamilyButton *>();
    ASSERT_TRUE(family);
    EXPECT_EQ(family->text(), QStringLiteral("Mixed selection"));
    family->chooseFamily(QStringLiteral("Courier"));
    settle();
    EXPECT_EQ(solid(wide)->textContents().characterAttributesAt(0).fontFamily, QStringLiteral("Courier"));
    EXPECT_EQ(solid(narrow)->textContents().characterAttributesAt(0).fontFamily, QStringLiteral("Courier"));
    // One family offers faces: the rows are made again with them.
    family = content->findChild<FontFamilyButton *>();
    ASSERT_TRUE(family);
    EXPECT_EQ(family->text(), QStringLiteral("Courier"));

    text->forcedCase().setWrappedValue(MultipleValues<ForcedCase>::one(ForcedCase::Uppercase));
    // Index 8 lies inside "bold", the second run, so this also shows that the write went beyond
    // the first run.
    EXPECT_EQ(solid(narrow)->textContents().characterAttributesAt(8).forcedCase, ForcedCase::Uppercase);
    // The components run from 0 to 1 here and from 0 to 255 in QColor, so a red of 1 is expected
    // back as 255.
    text->fontColor().setWrappedValue(MultipleValues<VTColor>::one(VTColor::srgb(1, 0, 0)));
    EXPECT_EQ(solid(wide)->textContents().characterAttributesAt(0).foregroundColor, QColor(255, 0, 0));
    text->underline().setWrappedValue(MultipleValues<bool>::one(true));
    EXPECT_NE(solid(wide)->textContents().characterAttributesAt(0).underline, 0);
    text->paragraphHorizontalAlignment().setWrappedValue(MultipleValues<TextAlignment>::one(TextAlignment::Right));
    EXPECT_EQ(solid(narrow)->textContents().paragraphAttributesAt(0).alignment, TextAlignment::Right);

    // A face of the one family: its weight and slant are the text's.
    select({wide});
    const QStringList faces = text->fontFaces();
    const QStringList bold = faces.filter(QStringLiteral("Bold"));
    // Which faces a family has depends on the fonts installed on the machine, so this part is
    // skipped where no face has "Bold" in its name.
    if (!bold.isEmpty()) {
        text->fontFace().setWrappedValue(MultipleValues<QString>::one(bold.first()));
        EXPECT_TRUE(solid(wide)->textContents().characterAttributesAt(0).isBold());
    }
    // The match is on "italic" in either case and keeps the order given: "Bold Italic" and
    // "ITALIC" pass, while "Oblique" does not, though it is slanted too.
    EXPECT_EQ(FontControlGroup::italicFaces({QStringLiteral("Regular"), QStringLiteral("Bold Italic"), QStringLiteral("Oblique"),
                                             QStringLiteral("ITALIC")}),
              QStringList({QStringLiteral("Bold Italic"), QStringLiteral("ITALIC")}));
}

// Editing narrows both reading and writing from the whole shape to the editor's selected range.
// Ending the editing widens them to the whole text again.
TEST_F(FontPaletteTest, TextBeingEditedIsShownAndWrittenAtTheEditorsSelection)
{
    select({narrow});
    TextArea *area = solid(narrow)->textArea();
    ASSERT_TRUE(view->editText(narrow));
    settle();
    // Fetched after editing has begun, since it is the editor of that session whose selection and
    // contents matter here.
    VSStyledTextView *editor = area->personalEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange({7, 4}); // "bold"
    // The view model waits for the editor's selection to rest before it reads it. The extra 100 ms
    // lets that delay run out, otherwise the checks could see the earlier state.
    QTest::qWait(TextStyleViewModel::editorDebounceMilliseconds + 100);
    settle();
    EXPECT_TRUE(text->isInspectingEditedText());
    // The shape's text as a whole is mixed, with "Narrow " plain, so a single true can only come
    // from the selected word.
    EXPECT_EQ(text->bold().wrappedValue(), MultipleValues<bool>::one(true)) << "the edited selection's style";
    EXPECT_FALSE(text->disabled());
    auto size = InspectorWindowFixture::palette(PaletteType::fontSize, DisplayMode::full);
    QWidget *sizeField = size->findChild<QWidget *>(QStringLiteral("fontSizeField"));
    ASSERT_TRUE(sizeField);
    EXPECT_TRUE(sizeField->isEnabled());
    // The temporary palette lives until the end of this statement, which is just long enough to
    // ask its row. The row's pointer must not be kept.
    EXPECT_TRUE(palette(DisplayMode::full)->findChild<QWidget *>(QStringLiteral("fontFamilyRow"))->isEnabled());

    // The Font Size palette's field writes the selected word only, in one step of the editor.
    type(*size, "fontSizeField", QStringLiteral("30"));
    EXPECT_EQ(editor->contents().characterAttributesAt(7).fontSize, 30);
    EXPECT_EQ(editor->contents().characterAttributesAt(0).fontSize, 14) << "outside the selection";
    // Writes made during editing are undone through the editor, not through the document's undo
    // manager that the other tests use.
    editor->undo();
    EXPECT_EQ(editor->contents().characterAttributesAt(7).fontSize, 14);
    editor->redo();
    // Undo and redo may move the selection, so the word is selected again and given time to arrive
    // before italic is written.
    editor->setSelectedRange({7, 4});
    QTest::qWait(TextStyleViewModel::editorDebounceMilliseconds + 100);
    settle();
    text->italic().setWrappedValue(MultipleValues<bool>::one(true));
    EXPECT_TRUE(editor->contents().characterAttributesAt(8).italic);
    EXPECT_FALSE(editor->contents().characterAttributesAt(0).italic);

    controller->endEditing();
    settle();
    // "Narrow " kept its 14 and "bold" has the redone 30, so the set holds both sizes.
    EXPECT_EQ(sizesOf(narrow), std::set<double>({14, 30})) << "the shape keeps what was written while editing";
    select({narrow});
    type(*size, "fontSizeField", QStringLiteral("20"));
    EXPECT_EQ(sizesOf(narrow), std::set<double>({20})) << "the whole text once its editing ends";
}

// Line spacing belongs to paragraphs, so a selection that touches only part of a paragraph still
// changes the whole of it.
TEST_F(FontPaletteTest, LineSpacingSetWhileEditingReachesTheParagraphsOfTheEditorsSelection)
{
    VFWithoutUndo(undo(), [&] {
        solid(narrow)->setTextContents(AttributedString(QStringLiteral("One\nTwo\nThree"), attributes(QStringLiteral("Times"), 14)));
    });
    select({narrow});
    ASSERT_TRUE(view->editText(narrow));
    settle();
    VSStyledTextView *editor = solid(narrow)->textArea()->personalEditor();
    ASSERT_TRUE(editor);
    // The three paragraphs begin at 0, 4 and 8, since each newline counts as a character of the
    // paragraph it ends.
    const auto spacings = [editor] {
        const AttributedString text = editor->contents();
        return std::vector<double>{text.paragraphAttributesAt(0).lineSpacing, text.paragraphAttributesAt(4).lineSpacing,
                                   text.paragraphAttributesAt(8).lineSpacing};
    };
    // Each change of selection needs the debounce wait, because the palette would otherwise write
    // or show by the previous range.
    const auto selectInEditor = [&](VTTextRange range) {
        editor->setSelectedRange(range);
        QTest::qWait(TextStyleViewModel::editorDebounceMilliseconds + 100);
        settle();
    };
    const AttributedString before = editor->contents();

    // "wo\nT": the second and third paragraphs take the spacing, their characters stay as they were.
    selectInEditor({5, 4});
    auto content = palette(DisplayMode::full);
    auto *reset = content->findChild<QToolButton *>(QStringLiteral("fontLineSpacingReset"));
    ASSERT_TRUE(reset);
    EXPECT_FALSE(reset->isVisibleTo(content.get()));
    type(*content, "fontLineSpacingField", QStringLiteral("2"));
    EXPECT_EQ(spacings(), (std::vector<double>{1, 2, 2}));
    // Equal runs show that the spacing went into the paragraph attributes alone and did not split
    // or restyle any characters.
    EXPECT_EQ(editor->contents().characterRuns(), before.characterRuns());
    editor->undo();
    EXPECT_EQ(editor->contents(), before) << "one step of the editor";
    editor->redo();
    EXPECT_EQ(spacings(), (std::vector<double>{1, 2, 2}));

    // At a caret: the palette shows the caret's paragraph, and its reset puts that one back.
    selectInEditor({5, 0});
    EXPECT_EQ(text->paragraphLineSpacing().wrappedValue(), MultipleValues<double>::one(2));
    ASSERT_TRUE(reset->isVisibleTo(content.get()));
    reset->click();
    settle();
    EXPECT_EQ(spacings(), (std::vector<double>{1, 1, 2}));

    controller->endEditing();
    settle();
    EXPECT_EQ(solid(narrow)->textContents().paragraphAttributesAt(8).lineSpacing, 2) << "the shape keeps the spacing";
}

// View > New Window: each window's palette shows and writes the text that window edits, whatever
// the other window edits or stops editing.
TEST_F(FontPaletteTest, TwoWindowsOnOneDocumentEachWriteAndFollowTheTextTheyEdit)
{
    VFWithoutUndo(undo(), [&] {
        AttributedString narrowText(QStringLiteral("One"), attributes(QStringLiteral("Times"), 12));
        // The newline belongs to the 20 pt run. The text is seven characters long, with position 0
        // at 12 pt and position 5 at 20 pt.
        narrowText.append(QStringLiteral("\nTwo"), attributes(QStringLiteral("Times"), 20));
        solid(narrow)->setTextContents(narrowText);
        solid(wide)->setTextContents(AttributedString(QStringLiteral("Uno\nDos"), attributes(QStringLiteral("Helvetica"), 12)));
    });
    TavloWindowController *other = windows.addWindow(*document);
    ASSERT_TRUE(other);
    other->window()->show();
    settle();
    auto *otherView = qobject_cast<GraphicView *>(other->tavloView());
    ASSERT_TRUE(otherView);
    // Both views must show the same canvas, otherwise the two palettes would be kept apart by
    // having different documents and the test would prove nothing.
    ASSERT_EQ(otherView->graphModel(), canvas);
    auto mine = palette(DisplayMode::full);
    // Built on the other window's view model. This is the only thing that ties a palette to one
    // window or the other.
    auto theirs = InspectorWindowFixture::palette(PaletteType::font, DisplayMode::full, other->viewModel().get());

    select({narrow});
    ASSERT_TRUE(view->editText(narrow));
    settle();
    // The other window edits a different shape, so from here on two editors are open at the same
    // time on one document.
    otherView->selection()->clearAndSelectGraphics({wide});
    ASSERT_TRUE(otherView->editText(wide));
    settle();
    VSStyledTextView *narrowEditor = solid(narrow)->textArea()->personalEditor();
    VSStyledTextView *wideEditor = solid(wide)->textArea()->personalEditor();
    ASSERT_TRUE(narrowEditor && wideEditor);
    const auto selectIn = [](VSStyledTextView *editor, VTTextRange range) {
        editor->setSelectedRange(range);
        QTest::qWait(TextStyleViewModel::editorDebounceMilliseconds + 100);
        settle();
    };
    // Reads the paragraphs of the first and the last character, which are the two paragraphs of
    // either text.
    const auto spacings = [](VSStyledTextView *editor) {
        const AttributedString text = editor->contents();
        return std::vector<double>{text.paragraphAttributesAt(0).lineSpacing, text.paragraphAttributesAt(text.length() - 1).lineSpacing};
    };

    // This window's palette follows its own editor's selection after the other window began editing.
    selectIn(narrowEditor, {0, 1});
    EXPECT_EQ(text->fontSize().wrappedValue(), MultipleValues<double>::one(12));
    selectIn(narrowEditor, {5, 1});
    EXPECT_EQ(text->fontSize().wrappedValue(), MultipleValues<double>::one(20));

    // Characters and paragraphs typed here reach this window's text only, and the other's likewise.
    selectIn(narrowEditor, {0, 7});
    // The other editor is the last to change its selection. A palette that followed the most
    // recent editor would now write into the wrong text.
    selectIn(wideEditor, {0, 7});
    // Kept for comparison: the size typed in this window's palette must leave these runs exactly
    // as they are.
    const auto wideRuns = wideEditor->contents().characterRuns();
    type(*mine, "fontLineSpacingField", QStringLiteral("2"));
    type(*mine, "fontSizeField", QStringLiteral("30"));
    EXPECT_EQ(spacings(narrowEditor), (std::vector<double>{2, 2}));
    EXPECT_EQ(narrowEditor->contents().characterAttributesAt(5).fontSize, 30);
    EXPECT_EQ(spacings(wideEditor), (std::vector<double>{1, 1})) << "the other window's text";
    EXPECT_EQ(wideEditor->contents().characterRuns(), wideRuns);
    type(*theirs, "fontLineSpacingField", QStringLiteral("3"));
    EXPECT_EQ(spacings(wideEditor), (std::vector<double>{3, 3}));
    EXPECT_EQ(spacings(narrowEditor), (std::vector<double>{2, 2}));

    // Once the other window's editing ends, this window's line spacing still reaches its text.
    other->endEditing();
    settle();
    // Ending the editing stores the 3 in the shape. It is checked again at the end, after this
    // window has written its own 1.5.
    EXPECT_EQ(solid(wide)->textContents().paragraphAttributesAt(0).lineSpacing, 3);
    type(*mine, "fontLineSpacingField", QStringLiteral("1.5"));
    EXPECT_EQ(spacings(narrowEditor), (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(solid(wide)->textContents().paragraphAttributesAt(0).lineSpacing, 3);
}

// With only the line selected, the 9 pt can come only from the label attached to it, and a write
// has to find its way to the label too.
TEST_F(FontPaletteTest, ALineIsInspectedThroughItsLabels)
{
    std::shared_ptr<LineGraphic> line;
    VFWithoutUndo(undo(), [&] {
        line = LineGraphic::make({{50, 300}, {350, 300}});
        canvas->addGraphic(line, canvas->layerAtIndex(0));
        const GraphicPtr label = ShapedGraphic::make(QRectF(0, 0, 40, 14));
        solid(label)->setTextContents(AttributedString(QStringLiteral("label"), attributes(QStringLiteral("Helvetica"), 9)));
        line->addLabel(label, 0.5, 0);
    });
    select({line});
    EXPECT_EQ(text->fontSize().wrappedValue(), MultipleValues<double>::one(9));
    text->fontSize().setWrappedValue(MultipleValues<double>::one(11));
    EXPECT_EQ(sizesOf(line->labels().front()), std::set<double>({11}));
}

// Besides the rows of each mode, covers the dark colours, the compact palettes and the state with
// nothing selected.
TEST_F(FontPaletteTest, EachDisplayModeShowsItsRows)
{
    select({wide});
    expectModeLayouts(PaletteType::font,
                      {
                          {DisplayMode::full, "fontKerningField", "fontControlGroup"},
                          {DisplayMode::medium, "fontFaceOptions", "fontKerningField"},
                          {DisplayMode::smart, "fontControlGroup", "fontFaceOptions"},
                          {DisplayMode::ruler, "fontRulerSizeField", "fontFamilyButton"},
                          {DisplayMode::hud, "horizontalAlignmentSegments", "fontKerningField"},
                      },
                      QStringLiteral("font-palette"));
    // The palette of colours is set for the whole application, so the original is kept and put
    // back, or later tests would run in dark colours.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("font-palette-full-dark.png"));
    TestPictures::save(palette(DisplayMode::hud)->grab(), QStringLiteral("font-palette-hud-dark.png"));
    QApplication::setPalette(original);

    // The compact palettes: a size field, and two that show nothing.
    auto size = InspectorWindowFixture::palette(PaletteType::fontSize, DisplayMode::full);
    EXPECT_TRUE(size->findChild<QWidget *>(QStringLiteral("fontSizeField")));
    for (PaletteType empty : {PaletteType::fontOnly, PaletteType::fontEmphasis})
        EXPECT_TRUE(InspectorWindowFixture::palette(empty, DisplayMode::full)->findChildren<QWidget *>().isEmpty());

    // With nothing to write, the full layout is disabled and its resets hidden.
    select({});
    // Made after the selection was emptied, so this checks how a palette starts out disabled, not
    // how an open one changes.
    auto disabled = palette(DisplayMode::full);
    EXPECT_FALSE(disabled->findChild<QWidget *>(QStringLiteral("fontFamilyRow"))->isEnabled());
    EXPECT_FALSE(disabled->findChild<QWidget *>(QStringLiteral("fontLineSpacingReset"))->isVisibleTo(disabled.get()));
}

// Uses the palette the window itself makes, not one built by the fixture, so opening it and its
// link to the selection are tested together.
TEST_F(FontPaletteTest, OpeningTheFontPaletteShowsItInTheRightSidebar)
{
    select({wide, narrow});
    InspectorsMenu::openPalette(*controller, PaletteType::font);
    settle();
    FontPalette *shownPalette = nullptr;
    // The window may hold more than one font palette, so the one that is visible is taken. If none
    // is, the pointer stays null and the check below stops the test.
    for (FontPalette *candidate : controller->window()->findChildren<FontPalette *>())
        if (candidate->isVisible())
            shownPalette = candidate;
    ASSERT_TRUE(shownPalette) << "the right sidebar's font tab";
    type(*shownPalette, "fontSizeField", QStringLiteral("18 pt"));
    EXPECT_EQ(sizesOf(wide), std::set<double>({18}));
    EXPECT_EQ(sizesOf(narrow), std::set<double>({18}));
    TestPictures::save(controller->window()->grab(), QStringLiteral("font-window.png"));
}

} // namespace
