// The font panel: the process-wide text state beside it announces only real changes, the
// panel shows the selection's font without announcing it, and a font picked in the panel
// reaches the selected graphics as one undoable change; while a text is typed on a canvas the
// panel follows the caret and a picked font changes only the selected characters.
#include "support/AppTestSupport.h"
#include "TavloShapes/support/ModelFixture.h"
#include "support/TextWindow.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Fonts/FontManager.h>
#include <VantaTavlo/Fonts/FontPanel.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/MainWindow.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/FontSubstitution.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QAction>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtTest/QTest>

#include <Vanta/VFPreference.h>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// Counts the font manager's notifications by name.
class Announcements
{
public:
    // One observer takes in what the shared manager posts and keeps only the names, so a single
    // object can count several kinds of notification. The handler captures this, so the object has
    // to stay at one address while it listens. m_token is declared after m_names and is therefore
    // destroyed before the list that the handler writes to.
    Announcements()
    {
        m_token = NotificationCenter::defaultCenter().addObserver(
            QString(), &FontManager::sharedFontManager(), [this](const Notification &n) { m_names << n.name; });
    }
    // Totals run from construction or the last clear(), so in a test that never clears, each
    // expected number includes the announcements of the earlier steps.
    int count(const QString &name) const { return int(m_names.count(name)); }
    void clear() { m_names.clear(); }

private:
    QStringList m_names;
    NotificationToken m_token;
};

// Each setter is called with equal and with differing values, and the running total tells which
// calls were announced. The manager is shared by the whole process, so it is reset before the
// observer exists; whatever the reset posts is not counted.
TEST(FontManagerTest, SettersAnnounceOnlyRealChanges)
{
    ensureApplication();
    FontManager &manager = FontManager::sharedFontManager();
    manager.reset();
    Announcements heard;

    manager.setInterLineSpacing(2.0, false);
    manager.setInterLineSpacing(2.0, false);
    EXPECT_EQ(heard.count(FontManager::InterLineSpacingDidChange), 1) << "the same spacing twice";
    // Value and flag are compared as a pair: 2.0 stays, but false becomes true, which counts as a
    // change.
    manager.setInterLineSpacing(2.0, true);
    EXPECT_EQ(heard.count(FontManager::InterLineSpacingDidChange), 2) << "only the multiple flag changed";
    EXPECT_TRUE(manager.isInterLineSpacingMultiple());

    // The first call sets a new alignment, the second repeats it and the third changes only the
    // flag, which makes two announcements from three calls.
    manager.setAlignment(2, false);
    manager.setAlignment(2, false);
    manager.setAlignment(2, true);
    EXPECT_EQ(heard.count(FontManager::AlignmentDidChange), 2);

    manager.setFontColor(QColor(200, 10, 10));
    // Blue differs by one step of 255, which falls within the tolerance for equal colours, so the
    // total stays at 1.
    manager.setFontColor(QColor(200, 10, 11));
    EXPECT_EQ(heard.count(FontManager::FontColorDidChange), 1) << "an almost identical colour";
    manager.setFontColor(QColor(10, 10, 200));
    manager.setFontColor(std::nullopt);
    // No colour is the exception to the rule of real changes: blue brings the total to 2, the
    // first nullopt to 3, and the repeated nullopt still announces and brings it to 4.
    manager.setFontColor(std::nullopt);
    EXPECT_EQ(heard.count(FontManager::FontColorDidChange), 4) << "a new colour, then no colour, each time";

    manager.setKerningStates(std::nullopt);
    EXPECT_EQ(manager.kerningStates(), QSet<int>()) << "none is stored as the empty set";
    // nullopt has already been stored as the empty set, so passing an empty set explicitly changes
    // nothing, and the two calls together announce once.
    manager.setKerningStates(QSet<int>());
    EXPECT_EQ(heard.count(FontManager::KerningDidChange), 1);
    manager.setKerningStates(QSet<int>{1});
    EXPECT_EQ(heard.count(FontManager::KerningDidChange), 2);
    // Leaves no spacing, colour or kerning behind for the next test that uses the shared manager.
    manager.reset();
}

// The second argument of setSelectedFont() is the flag for several fonts, and the third marks an
// update that comes from the inspectors. Such an update is stored but stays silent.
TEST(FontManagerTest, OnlyFontsNotFromTheInspectorsAreAnnounced)
{
    ensureApplication();
    FontManager &manager = FontManager::sharedFontManager();
    manager.reset();
    Announcements heard;
    const QFont serif(QStringLiteral("Serif"), 14);

    manager.setSelectedFont(serif, false, true);
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 0) << "the inspectors' update never announces";
    EXPECT_EQ(manager.selectedFont(), serif);

    // This clearing counts as a change only because the silent call above really stored the serif
    // font.
    manager.setSelectedFont(std::nullopt, false, false);
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 1) << "clearing a selected font";
    manager.setSelectedFont(std::nullopt, false, false);
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 1) << "clearing again: nothing was selected";

    manager.setSelectedFont(serif, false, false);
    manager.setSelectedFont(serif, false, false);
    manager.setSelectedFont(serif, true, false);
    // Running total: 1 from the clearing, 2 for the new font, still 2 for the same font again, 3
    // when only the flag turns true.
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 3) << "a new font, the same again, the flag";
    manager.reset();
}

// Connects an application delegate to a selection that the test controls and to a separate model
// with its own undo manager. A test assigns selection, then shows or updates the panel, which
// reads the selection through the hook.
class FontPanelTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        // The hook reads the member each time it is called, so a test can replace selection at any
        // moment without installing the hook again.
        delegate.hooks().inspectableGraphics = [this] { return selection; };
        FontManager::sharedFontManager().reset();
    }
    void TearDown() override
    {
        // The panel is shared and outlives the fixture, so it is hidden here for the next test.
        // The pointer is null if no panel has been created yet.
        if (QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel())
            panel->hide();
    }

    // Static and public because the typing test below, which is not built on this fixture, calls
    // it too. The text has five characters, and the index checks in the tests count on that.
    static AttributedString textIn(const QString &family, qreal size)
    {
        TextAttributes attributes = defaultTextAttributes();
        attributes.character.fontFamily = family;
        // The default attributes may name a particular face; clearing it leaves the family set
        // above to decide the font.
        attributes.character.fontName.clear();
        attributes.character.fontSize = size;
        return AttributedString(QStringLiteral("words"), attributes);
    }

    /// A shape with text on a canvas of a document, so that its changes undo.
    std::shared_ptr<ShapedGraphic> shapeWithText(const AttributedString &text)
    {
        auto shape = ShapedGraphic::make(QRectF(0, 0, 80, 40));
        shape->setTextContents(text);
        // Adding the shape is kept out of the undo history, so the first undo in a test takes back
        // the font change and not the shape itself.
        VFWithoutUndo(&model.undo, [&] { model.canvas->addGraphics({shape}); });
        return shape;
    }

    Sandbox sandbox;
    // Must stay above delegate, which is constructed with a reference to it; members are destroyed
    // in reverse order, so the controller also outlives the delegate.
    VTDocumentController controller;
    TavloAppDelegate delegate {controller};
    GraphicList selection;
    ModelFixture model;
};

TEST_F(FontPanelTest, ShowsTheSelectionsFontWithoutAnnouncingIt)
{
    struct Row
    {
        const char *what;
        // A function rather than a finished list, because the shapes have to be put on the canvas
        // of the running fixture when their row's turn comes.
        std::function<GraphicList(FontPanelTest &)> graphics;
        std::optional<qreal> size; // none: no font
        bool multiple;
    };
    const Row rows[] = {
        {"one text", [](FontPanelTest &t) { return GraphicList{t.shapeWithText(textIn(QStringLiteral("Serif"), 21))}; },
         21, false},
        {"two fonts",
         [](FontPanelTest &t) {
             // With 15 and 30 points selected, the first graphic supplies the font shown, and the
             // flag reports that there are others.
             return GraphicList{t.shapeWithText(textIn(QStringLiteral("Serif"), 15)),
                                t.shapeWithText(textIn(QStringLiteral("Serif"), 30))};
         },
         15, true},
        {"a group is looked into",
         [](FontPanelTest &t) {
             return GraphicList{std::make_shared<Group>(GraphicList{t.shapeWithText(textIn(QStringLiteral("Serif"), 17))})};
         },
         17, false},
        {"a locked shape only",
         [](FontPanelTest &t) {
             auto shape = t.shapeWithText(textIn(QStringLiteral("Serif"), 19));
             // Locked text offers no font to change, so the manager must end up with none, not
             // with 19 points.
             shape->setIsLocked(true);
             return GraphicList{shape};
         },
         std::nullopt, false},
    };
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(delegate.router().validate(CommandIds::ShowFontPanel).state, CommandState::Check::On);
    // Created after the panel is shown, so only the updates in the loop are counted.
    Announcements heard;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        selection = row.graphics(*this);
        FontPanel::sharedFontPanel().updateFromSelection();
        const FontManager &manager = FontManager::sharedFontManager();
        // The rows share one manager, so each also checks that the state of the row before is
        // replaced: the group row must turn the multiple flag off again, and the locked row must
        // drop the 17 point font.
        EXPECT_EQ(manager.selectedFont().has_value(), row.size.has_value());
        if (row.size) {
            EXPECT_DOUBLE_EQ(manager.selectedFont()->pointSizeF(), *row.size);
            EXPECT_DOUBLE_EQ(panel->currentFont().pointSizeF(), *row.size) << "the panel shows it";
        }
        EXPECT_EQ(manager.isMultiple(), row.multiple);
    }
    // The dialog's current font was changed three times by the updates, and none of these may be
    // mistaken for a font picked by a person.
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 0);
    EXPECT_TRUE(selection.size() == 1 && selection.front()->isLocked()) << "the last row leaves the locked shape";
}

TEST_F(FontPanelTest, AFontPickedInThePanelChangesTheSelectedTextAndUndoes)
{
    auto shape = shapeWithText(textIn(QStringLiteral("Serif"), 12));
    selection = {shape};
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel();
    ASSERT_TRUE(panel);
    Announcements heard;

    // What a person picking a font does: the panel's current font changes.
    QFont picked(QStringLiteral("Monospace"), 27);
    // Emitting the signal directly reaches the panel's listeners just as a click in the dialog
    // would, though it does not alter the dialog's own current font. The step makes the resulting
    // change one entry for undo.
    model.step([&] { emit panel->currentFontChanged(picked); });
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 1);
    const CharacterAttributes after = shape->textContents().characterAttributesAt(0);
    EXPECT_DOUBLE_EQ(after.fontSize, 27.0);
    EXPECT_EQ(after.fontFamily, QStringLiteral("Monospace"));

    ASSERT_TRUE(model.undo.canUndo());
    model.undo.undo();
    EXPECT_DOUBLE_EQ(shape->textContents().characterAttributesAt(0).fontSize, 12.0);
}

TEST_F(FontPanelTest, WhileTextIsTypedAPickedFontChangesOnlyTheEditorsSelection)
{
    // Editing needs a host to report to, but this test needs no drawing, so the callback does
    // nothing. The host must live until endEditingInView() has been called with it.
    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    } view;
    auto shape = shapeWithText(textIn(QStringLiteral("Serif"), 12));
    selection = {shape};
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    VSStyledTextView *editor = shape->textArea()->personalEditor();
    ASSERT_TRUE(editor);
    // Start 1 and length 2 select the "or" of "words", so indexes 1 and 2 must change while 0 and
    // 3, the neighbours on either side, keep 12 points.
    editor->setSelectedRange({1, 2});
    emit FontPanel::sharedFontPanel().existingPanel()->currentFontChanged(QFont(QStringLiteral("Monospace"), 30));
    const AttributedString typed = editor->contents();
    EXPECT_DOUBLE_EQ(typed.characterAttributesAt(0).fontSize, 12.0);
    EXPECT_DOUBLE_EQ(typed.characterAttributesAt(1).fontSize, 30.0);
    EXPECT_DOUBLE_EQ(typed.characterAttributesAt(2).fontSize, 30.0);
    EXPECT_DOUBLE_EQ(typed.characterAttributesAt(3).fontSize, 12.0);
    // Until here the picked font was checked in the editor's contents; ending the editing must
    // carry it over into the shape's own text.
    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("words"));
    EXPECT_DOUBLE_EQ(shape->textContents().characterAttributesAt(1).fontSize, 30.0) << "kept when editing ends";
}

// A text typed on a canvas of a document window, reached with the keys a person uses.
TEST(FontPanelWhileTypingTest, ThePanelFollowsTheCaretAndAPickedFontChangesOnlyTheSelectedCharacters)
{
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.isValid());
    VTDocumentController documents;
    documents.setAutosaveFolder(sandbox.autosaveFolder());
    TavloAppDelegate delegate {documents};
    AttributedString text = FontPanelTest::textIn(QStringLiteral("Serif"), 12);
    CharacterAttributes mono = text.characterAttributesAt(0);
    mono.fontFamily = QStringLiteral("Monospace");
    mono.fontSize = 20;
    text.setCharacterAttributes(2, 3, mono); // "wo" in Serif 12, "rds" in Monospace 20
    TextWindow window {documents, delegate.router(), QRectF(100, 100, 200, 80), text};
    TavloView *view = window.view;
    // Here the selection comes from the real document window, so the panel sees what the canvas
    // has selected at the moment it asks.
    delegate.hooks().inspectableGraphics = [&window] {
        return window.controller->viewModel()->currentSelection()->orderedSelectedGraphics();
    };
    // Done after the window is set up, so the flag checked below can only come from showing the
    // panel.
    FontManager::sharedFontManager().reset();
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel();
    ASSERT_TRUE(panel);
    const FontManager &manager = FontManager::sharedFontManager();
    EXPECT_TRUE(manager.isMultiple()) << "the selected shape uses two fonts";

    Announcements heard;
    CanvasTextEditing *editing = window.startTyping(); // all of the text selected
    ASSERT_TRUE(editing);
    EXPECT_TRUE(manager.isMultiple()) << "all of the text is selected";
    // Home collapses the selection to a caret at index 0, before the "s" in Serif 12, so one font
    // is left and the flag clears.
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_TRUE(manager.selectedFont());
    EXPECT_FALSE(manager.isMultiple());
    EXPECT_DOUBLE_EQ(manager.selectedFont()->pointSizeF(), 12.0) << "the caret at the start";
    // Three steps put the caret at index 3, inside the run that starts at 2, so the characters on
    // both sides of it have 20 points.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(manager.selectedFont()->pointSizeF(), 20.0) << "the caret after the r";
    EXPECT_DOUBLE_EQ(panel->currentFont().pointSizeF(), 20.0) << "the panel shows it";
    // Two steps back from 3 select indexes 1 and 2: "o" with 12 points and "r" with 20, hence
    // several fonts.
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(manager.isMultiple()) << "o and r selected";
    // Without Shift, the key collapses the selection to its right end, index 3, and the next key
    // then extends from there over the "d" alone.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier); // selects the d
    EXPECT_FALSE(manager.isMultiple());
    EXPECT_EQ(heard.count(FontManager::FontDidChange), 0) << "following the caret announces nothing";

    emit panel->currentFontChanged(QFont(QStringLiteral("Serif"), 30));
    const AttributedString typed = editing->editor()->contents();
    // One size for each letter of "words": only index 3, the selected "d", goes from 20 to 30, and
    // its neighbours in the same run keep 20.
    const qreal sizes[] = {12, 12, 20, 30, 20};
    for (int i = 0; i < typed.length(); ++i)
        EXPECT_DOUBLE_EQ(typed.characterAttributesAt(i).fontSize, sizes[i]) << i;
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_EQ(editing->editingGraphic(), nullptr);
    EXPECT_DOUBLE_EQ(window.shape->textContents().characterAttributesAt(3).fontSize, 30.0);
    // Lets pending events run, so that the manager has gone back from the caret to the selected
    // shape before it is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager.isMultiple()) << "back to the fonts of the whole shape";
    UndoManager *undo = window.document->undoManager();
    // The group that collects the editing changes is closed first, so the single undo below covers
    // them as a whole and brings back the original two fonts.
    undo->closeAutomaticGroup();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(window.shape->textContents(), text) << "one undo step";
    // This test does not use the fixture, so no TearDown hides the shared panel for it.
    panel->hide();
}

TEST_F(FontPanelTest, TheFontMenuShowsThePanelWithControlTAndOffersTheBaselines)
{
    MainWindow window(delegate.router());
    QMenu *font = nullptr;
    for (QAction *top : window.menuBar()->actions()) {
        // Menu titles may carry a mnemonic marker, which is removed before comparing. text()
        // returns a copy, so the menu itself is not changed.
        if (top->text().remove(QLatin1Char('&')) != QStringLiteral("Format"))
            continue;
        for (QAction *item : top->menu()->actions())
            font = item->text() == QStringLiteral("Font") ? item->menu() : font;
    }
    ASSERT_TRUE(font);
    QAction *show = nullptr;
    QMenu *baseline = nullptr;
    for (QAction *item : font->actions()) {
        show = item->text() == QStringLiteral("Show Fonts") ? item : show;
        baseline = item->text() == QStringLiteral("Baseline") ? item->menu() : baseline;
    }
    ASSERT_TRUE(show);
    EXPECT_EQ(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    ASSERT_TRUE(baseline);
    QStringList titles;
    for (QAction *item : baseline->actions())
        titles << item->text();
    // The whole list is compared, so an extra, missing or reordered entry fails as well.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Use Default"), QStringLiteral("Superscript"), QStringLiteral("Subscript")}));

    show->trigger();
    EXPECT_TRUE(FontPanel::sharedFontPanel().isVisible());
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture, whose name stays visible
// throughout this source file.
TEST_F(FontPanelTest, ClosingThePanelKeepsItsFrameForNextTime)
{
    FontPanel::sharedFontPanel().show();
    QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel();
    ASSERT_TRUE(panel);
    panel->setGeometry(QRect(140, 120, 520, 430));
    // Closing, not just hiding, is the step under test; the stored frame is read straight
    // afterwards.
    panel->close();
    const QByteArray stored = VFPreference::preferenceForKey(FontPanel::FrameName)->objectValue().toByteArray();
    ASSERT_FALSE(stored.isEmpty());
    QFontDialog another;
    // Restoring into a second dialog proves that the stored bytes are a geometry Qt can read back.
    // Only the size is compared, not the position.
    ASSERT_TRUE(another.restoreGeometry(stored));
    EXPECT_EQ(another.geometry().size(), QSize(520, 430));
}
namespace {

// Ticking underline or strike-through in the panel changes those effects of the selected text
// and keeps its face; the effects are the panel's own, whatever the font before was.
TEST_F(FontPanelTest, EffectsTickedInThePanelChangeOnlyTheTextsEffects)
{
    auto shape = shapeWithText(textIn(QStringLiteral("Serif"), 12));
    selection = {shape};
    ASSERT_TRUE(delegate.router().perform(CommandIds::ShowFontPanel));
    QFontDialog *panel = FontPanel::sharedFontPanel().existingPanel();
    ASSERT_TRUE(panel);
    struct Row
    {
        const char *name;
        bool underline, strikeOut;
    };
    // The rows build on each other: each starts from the state the one before left and changes a
    // single effect, so every step has a real change to apply.
    for (const Row &row : {Row {"underline on", true, false}, Row {"strike-through too", true, true},
                           Row {"underline off", false, true}, Row {"both off", false, false}}) {
        SCOPED_TRACE(row.name);
        // Starting from the font the panel shows keeps family and size equal, so the effects are
        // the only difference.
        QFont ticked = panel->currentFont();
        ticked.setUnderline(row.underline);
        ticked.setStrikeOut(row.strikeOut);
        // Setting the font on the dialog makes it emit its own change signal, unlike the tests
        // above that emit it by hand.
        model.step([&] { panel->setCurrentFont(ticked); });
        const CharacterAttributes after = shape->textContents().characterAttributesAt(0);
        EXPECT_EQ(after.underline, row.underline);
        EXPECT_EQ(after.strikethrough, row.strikeOut);
        EXPECT_EQ(after.fontFamily, QStringLiteral("Serif")) << "the face stays";
        EXPECT_DOUBLE_EQ(after.fontSize, 12.0);
    }
    ASSERT_TRUE(model.undo.canUndo());
    model.undo.undo();
    // Only the last row, which turned strike-through off, is taken back, so the text returns to
    // the state of "underline off".
    EXPECT_TRUE(shape->textContents().characterAttributesAt(0).strikethrough) << "each tick undoes by itself";
}

} // namespace
