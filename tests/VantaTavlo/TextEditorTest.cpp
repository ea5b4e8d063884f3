// The canvas text editor's clipboard and menu commands: pasted RTF adapts its fonts to the
// graphic's style, copy and paste keep styles, and the baseline and text-tag commands reach
// the editor of the graphic being typed in, alignment aligns its paragraphs, named styles go
// along with copied text, and links in it open with a click.
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"
#include "support/TextWindow.h"

#include <VantaTavlo/TextEditor/FindPasteboard.h>
#include <VantaTavlo/Window/WindowFindBar.h>

#include <QtWidgets/QLineEdit>

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "Editing/CanvasClipboard.h"

#include <TavloUI/Styles/TextAlignHelper.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Starts from the default attributes, so two fonts made here differ in nothing but family, size
// and weight, and a mismatch in a test can be traced to one of those three.
CharacterAttributes font(const char *family, qreal size, bool bold = false)
{
    CharacterAttributes attributes = defaultTextAttributes().character;
    attributes.fontFamily = QString::fromLatin1(family);
    // The defaults may bring a font name of their own; it is emptied so that it cannot contradict
    // the family set just above.
    attributes.fontName.clear();
    attributes.fontSize = size;
    attributes.setBold(bold);
    return attributes;
}

// Joins the pieces in order under default paragraph attributes. Character indexes run on across
// the pieces: "ab" followed by "cd" puts the second piece's first character at index 2, which is
// how the tests address a single run.
AttributedString runs(const QList<std::pair<QString, CharacterAttributes>> &pieces)
{
    AttributedString text;
    for (const auto &[characters, attributes] : pieces)
        text.append(characters, attributes, ParagraphAttributes());
    return text;
}

TEST(GraphTextViewPasteTest, PastedRTFTakesTheGraphicsFontWhereItUsedOne)
{
    ensureApplication();
    // Sets a family and a size but no weight, so a pasted bold can be seen to survive while the
    // other two are replaced.
    const VSStylePtr helvetica14 = VSStyle::create();
    helvetica14->setValue(QStringLiteral("Helvetica"), VSStyleAttribute::fontFamilyName(), false);
    helvetica14->setValue(14.0, VSStyleAttribute::fontSize(), false);
    struct Row
    {
        const char *what;
        AttributedString pasted;
        // Holds one entry per character, not per run, because the check below walks the text by
        // character index.
        QList<std::pair<QString, qreal>> expected; // family and size of each character
        bool bold;
    };
    // What the style replaces depends on how uniform the pasted text is. One font throughout takes
    // both family and size, Times 30 becoming Helvetica 14. Two families at 30 keep their families
    // and take the size 14. Two sizes keep everything: Times stays although it is the one family
    // used, since 10 and 18 are a difference worth preserving.
    const Row rows[] = {
        {"one bold font", runs({{QStringLiteral("ab"), font("Times", 30, true)}}),
         {{QStringLiteral("Helvetica"), 14}, {QStringLiteral("Helvetica"), 14}}, true},
        {"two fonts of one size", runs({{QStringLiteral("a"), font("Times", 30)}, {QStringLiteral("b"), font("Courier", 30)}}),
         {{QStringLiteral("Times"), 14}, {QStringLiteral("Courier"), 14}}, false},
        {"two sizes", runs({{QStringLiteral("a"), font("Times", 10)}, {QStringLiteral("b"), font("Times", 18)}}),
         {{QStringLiteral("Times"), 10}, {QStringLiteral("Times"), 18}}, false},
    };
    GraphTextView editor;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QMimeData data;
        // The text goes through the writer and back through the editor's reader, so a font lost on
        // either side fails the row.
        data.setData(GraphTextView::RTFType, RTFWriter::write(row.pasted));
        const std::optional<AttributedString> read =
            editor.readTextStorageFromPasteboard(data, GraphTextView::RTFType, helvetica14);
        ASSERT_TRUE(read);
        // The lengths must agree before the loop starts, because the loop indexes the expected
        // list by character position.
        ASSERT_EQ(read->length(), row.expected.size());
        for (int i = 0; i < read->length(); ++i) {
            const CharacterAttributes got = read->characterAttributesAt(i);
            EXPECT_EQ(got.fontFamily, row.expected[i].first) << i;
            EXPECT_DOUBLE_EQ(got.fontSize, row.expected[i].second) << i;
            EXPECT_EQ(got.isBold(), row.bold) << i;
        }
    }
    // Plain text is read in the typing attributes, whatever the base style.
    QMimeData plain;
    // Puts plain text on the data and no RTF, which the last expectation of this test relies on:
    // asking for RTF then gives an empty result instead of falling back to the plain characters.
    plain.setText(QStringLiteral("plain"));
    // Courier 9 differs from the style's Helvetica 14 in both family and size, so the result shows
    // which of the two the reader used.
    editor.setTypingAttributes(font("Courier", 9));
    const std::optional<AttributedString> read = editor.readTextStorageFromPasteboard(plain, GraphTextView::PlainTextType, helvetica14);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->characterAttributesAt(0).fontFamily, QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(read->characterAttributesAt(0).fontSize, 9.0);
    EXPECT_FALSE(editor.readTextStorageFromPasteboard(plain, GraphTextView::RTFType, helvetica14)) << "no RTF on it";
}

TEST(GraphTextViewDrawingTest, DrawsTheTextWithTheSelectionOrTheCaret)
{
    // The canvas leaves the edited graphic's text out; without the editor's drawing of it,
    // the text vanished while it was typed.
    ensureApplication();
    GraphTextView editor;
    editor.setFrame(QRectF(0, 0, 200, 40));
    editor.setContents(AttributedString(QStringLiteral("Typed words"), [] {
        TextAttributes attributes;
        attributes.character.fontFamily = QStringLiteral("Helvetica");
        attributes.character.fontSize = 24;
        return attributes;
    }()));
    // The first pass has a caret before the text, the second has "Typed" selected; the words must
    // be drawn in both states.
    for (const VTTextRange &selected : {VTTextRange {0, 0}, VTTextRange {0, 5}}) {
        SCOPED_TRACE(selected.length);
        editor.setSelectedRange(selected);
        // A new white image for each pass, so glyphs drawn in the first cannot be counted in the
        // second.
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            editor.draw(painter);
        }
        // Dark glyph pixels well right of the caret and the five selected letters.
        int dark = 0;
        // Adds one for each pixel darker than gray 100 on the scale of 0 to 255, which leaves out
        // the white ground and the faint edges of letters. Starting at column 90 keeps the caret
        // and the selection from counting as text.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 90; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 20);
    }
}

TEST(GraphTextViewPasteTest, CopyAndPasteKeepTheStylesAndUndoAsOneStep)
{
    ensureApplication();
    GraphTextView editor;
    editor.setContents(runs({{QStringLiteral("ab"), font("Times", 12, true)}, {QStringLiteral("cd"), font("Times", 12)}}));
    // Location 1 and length 2 take "bc", one character from each side of the border between bold
    // and regular, so the copy has to carry two styles.
    editor.setSelectedRange({1, 2});
    editor.copy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(GraphTextView::RTFType));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));

    // The caret stands after the "d", so the pasted characters land at 4 and 5, the indexes
    // checked below.
    editor.setSelectedRange({4, 0});
    ASSERT_TRUE(editor.paste());
    const AttributedString after = editor.contents();
    EXPECT_EQ(after.text(), QStringLiteral("abcdbc"));
    EXPECT_TRUE(after.characterAttributesAt(4).isBold()) << "the bold b stays bold";
    EXPECT_FALSE(after.characterAttributesAt(5).isBold());
    // The pasted text has two runs, yet a single undo must take away both and leave "abcd", which
    // the cut below starts from.
    editor.undo();
    EXPECT_EQ(editor.contents().text(), QStringLiteral("abcd"));

    editor.setSelectedRange({0, 2});
    editor.cut();
    EXPECT_EQ(editor.contents().text(), QStringLiteral("cd"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

TEST(GraphTextViewPasteTest, WindowsLineEndsPasteAsOneParagraphPerLine)
{
    ensureApplication();
    GraphTextView editor;
    editor.setContents(AttributedString(QStringLiteral("ab")));
    editor.setSelectedRange({1, 0});
    // Sets plain text alone, so the paste cannot take RTF. Each "\r\n" has to become one "\n", not
    // two paragraph ends. With the caret between "a" and "b" the result has ten characters, and
    // the closing line end is kept, so "b" starts a paragraph of its own.
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\r\n"));
    ASSERT_TRUE(editor.paste());
    EXPECT_EQ(editor.contents().text(), QStringLiteral("aone\ntwo\nb"));
}

// Puts a shape reading "H2O" on a canvas and lets the application's commands find it through the
// inspectable graphics hook. A test starts typing itself with the shape's text area, and ends it
// with the same view, at which point the typed text is in the shape.
class TextEditorCommandsTest : public ::testing::Test
{
protected:
    // Ignores the news of which graphic is edited; the tests ask the text area for its personal
    // editor instead.
    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    };

    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        delegate.hooks().inspectableGraphics = [this] { return GraphicList{shape}; };
        // Has to come before typing starts, as the tests cast the text area's editor to
        // GraphTextView and stop if it is anything else.
        GraphTextView::install();
        TextAttributes attributes = defaultTextAttributes();
        // A fixed size gives the subscript test round numbers: 12 points shrink to 8.
        attributes.character.fontSize = 12;
        VFWithoutUndo(&model.undo, [&] {
            shape->setTextContents(AttributedString(QStringLiteral("H2O"), attributes));
            model.canvas->addGraphics({shape});
        });
    }

    // The order of these members matters: the delegate is built on the controller and so must
    // follow it. Destruction runs the other way, so the sandbox with the autosave folder outlasts
    // both.
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate {controller};
    ModelFixture model;
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(0, 0, 100, 40));
    NoView view;
};

TEST_F(TextEditorCommandsTest, BaselineAndTagCommandsActOnTheTextBeingTyped)
{
    CommandRouter &router = delegate.router();
    // The hook already offers the shape at this point, so a disabled command shows that having a
    // graphic is not enough: its text must be in the middle of being typed.
    const QString baseline[] = {CommandIds::Superscript, CommandIds::Subscript, CommandIds::Unscript};
    for (const QString &command : baseline)
        EXPECT_FALSE(router.validate(command).enabled) << command.toStdString() << ": nothing is typed";
    EXPECT_FALSE(router.validate(CommandIds::InsertTextTag, QStringLiteral("Canvas")).enabled);

    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    auto *editor = dynamic_cast<GraphTextView *>(shape->textArea()->personalEditor());
    ASSERT_TRUE(editor);
    // Selects the "2" of "H2O". Subscript takes it from 12 points to 8 and its superscript level
    // to -1; Unscript must bring back exactly 12 and 0.
    editor->setSelectedRange({1, 1});
    ASSERT_TRUE(router.perform(CommandIds::Subscript));
    EXPECT_DOUBLE_EQ(editor->contents().characterAttributesAt(1).fontSize, 8.0);
    EXPECT_EQ(editor->contents().characterAttributesAt(1).superscript, -1);
    ASSERT_TRUE(router.perform(CommandIds::Unscript));
    EXPECT_DOUBLE_EQ(editor->contents().characterAttributesAt(1).fontSize, 12.0);
    EXPECT_EQ(editor->contents().characterAttributesAt(1).superscript, 0);

    EXPECT_FALSE(router.validate(CommandIds::InsertTextTag, QStringLiteral("NoSuchTag")).enabled);
    // Index 3 is the end of "H2O", so the tag is appended and replaces nothing.
    editor->setSelectedRange({3, 0});
    ASSERT_TRUE(router.perform(CommandIds::InsertTextTag, QStringLiteral("Canvas")));
    EXPECT_EQ(editor->contents().text(), QStringLiteral("H2O<%Canvas%>"));

    // Ending the edit hands the text to the shape; the expectation after it reads the shape, not
    // the editor.
    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("H2O<%Canvas%>")) << "the token is kept as typed";
}

// Use Selection for Find hands the characters selected while typing to every find bar; typing
// in one find bar changes what the others look for.
TEST_F(TextEditorCommandsTest, UseSelectionForFindFillsEveryFindBar)
{
    CommandRouter &router = delegate.router();
    // Both bars exist before the command runs, so they must be told of the new text; the third bar
    // further down is made afterwards and must pick it up by itself.
    WindowFindBar first(router), second(router);
    EXPECT_FALSE(router.validate(CommandIds::UseSelectionForFind).enabled) << "nothing is typed";
    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    auto *editor = dynamic_cast<GraphTextView *>(shape->textArea()->personalEditor());
    ASSERT_TRUE(editor);
    editor->setSelectedRange({1, 0});
    EXPECT_FALSE(router.validate(CommandIds::UseSelectionForFind).enabled) << "a caret selects nothing";
    editor->setSelectedRange({1, 2});
    ASSERT_TRUE(router.perform(CommandIds::UseSelectionForFind));
    EXPECT_EQ(first.findField()->text(), QStringLiteral("2O"));
    EXPECT_EQ(second.findField()->text(), QStringLiteral("2O"));
    // The same editor object as before shows that the command did not end the typing and start it
    // anew.
    EXPECT_EQ(shape->textArea()->personalEditor(), editor) << "typing goes on";

    QTest::keyClicks(first.findField(), QStringLiteral("x"));
    EXPECT_EQ(second.findField()->text(), QStringLiteral("2Ox"));
    WindowFindBar later(router);
    EXPECT_EQ(later.findField()->text(), QStringLiteral("2Ox")) << "a new window looks for the same text";
    shape->textArea()->endEditingInView(&view);
    // The find text is shared beyond this test, so it is emptied to keep "2Ox" out of find bars
    // made later in the same process.
    FindPasteboard::shared().setString({});
}

// The Format menu's text alignment while typing aligns the paragraphs of the selection and
// leaves the text position inherited from a theme or reference to the graphic itself.
TEST_F(TextEditorCommandsTest, AligningWhileTypingAlignsTheSelectedParagraphsOnly)
{
    VFWithoutUndo(&model.undo, [&] {
        shape->setTextContents(AttributedString(QStringLiteral("one\ntwo\nthree"), defaultTextAttributes()));
        // Switched to inheriting first, so that the later check for a position of its own shows an
        // effect of aligning.
        shape->setTextPositionStyle(shape->textPositionStyle()->styleWithInherits(true));
    });
    const TextAlignment before = shape->textContents().paragraphAttributesAt(0).alignment;
    // Were the text right-aligned from the start, the expectations below could not tell a changed
    // paragraph from an untouched one.
    ASSERT_NE(before, TextAlignment::Right);
    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    VSStyledTextView *editor = shape->textArea()->personalEditor();
    editor->setSelectedRange({5, 0}); // the caret in "two"
    TextAlignHelper::sharedTextAlignHelper().align(2, {shape});
    const AttributedString typed = editor->contents();
    // Indexes 0, 5 and 9 fall in "one", "two" and "three": the paragraphs start at 0, 4 and 8,
    // counting the line ends.
    EXPECT_EQ(typed.paragraphAttributesAt(0).alignment, before);
    EXPECT_EQ(typed.paragraphAttributesAt(5).alignment, TextAlignment::Right);
    EXPECT_EQ(typed.paragraphAttributesAt(9).alignment, before);
    EXPECT_FALSE(shape->textPositionStyle()->inheritsStyle()) << "the graphic's own position from now on";
    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().paragraphAttributesAt(5).alignment, TextAlignment::Right) << "kept when editing ends";
    EXPECT_EQ(shape->textContents().paragraphAttributesAt(0).alignment, before);
}

/// A shape with text on a canvas with the edit commands, and a way to type into it.
class CanvasClipboardWhileTypingTest : public ::testing::Test
{
protected:
    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    };

    void SetUp() override
    {
        VFWithoutUndo(&host.undo, [&] {
            shape->setTextContents(AttributedString(QStringLiteral("hello"), defaultTextAttributes()));
            host.canvas->addGraphics({shape});
        });
        // The shape is selected as a graphic as well, so cut and copy would have something to act
        // on if they overlooked the typing.
        host.canvasSelection.clearAndSelectGraphics({shape});
    }

    /// Starts typing into the shape with `range` selected; null when editing does not start.
    VSStyledTextView *typeInto(VTTextRange range)
    {
        if (!shape->textArea()->startEditingWithEvent(nullptr, &view))
            return nullptr;
        VSStyledTextView *editor = shape->textArea()->personalEditor();
        if (editor)
            editor->setSelectedRange(range);
        return editor;
    }

    WithApplication application;
    EditingTestHost host;
    // Built on the host, so it must stay declared after it.
    CanvasClipboard clipboard {host};
    std::shared_ptr<ShapedGraphic> shape = ShapedGraphic::make(QRectF(0, 0, 100, 40));
    NoView view;
};

TEST_F(CanvasClipboardWhileTypingTest, TheEditMenusClipboardCommandsActOnTheTextBeingTyped)
{
    VSStyledTextView *editor = typeInto({0, 2});
    ASSERT_TRUE(editor);
    clipboard.cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("he")) << "the characters, not the graphic";
    EXPECT_EQ(host.canvas->graphicCount(), 1) << "the graphic stays";
    // Cutting "he" left "llo"; index 3 is its end, so pasting gives "llohe".
    editor->setSelectedRange({3, 0});
    clipboard.paste();
    EXPECT_EQ(editor->contents().text(), QStringLiteral("llohe"));
    EXPECT_EQ(host.canvas->graphicCount(), 1) << "nothing pasted onto the canvas";
    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("llohe"));
}

// Text copied while typing names its graphic's named style; pasted with its own style onto a
// canvas of a document that has that style, the new text cascades on it again.
TEST_F(CanvasClipboardWhileTypingTest, CopiedTextTakesItsNamedStyleAlongToAPasteWithOriginalStyle)
{
    VSNamedStylePtr body;
    VFWithoutUndo(&host.undo, [&] {
        body = host.portfolio.styleContext().addNamedStyle(QStringLiteral("Body"));
        // Done before typing starts, so the style is already in place when the text is copied.
        shape->textStyle()->setCascadeStyles({body});
    });
    ASSERT_TRUE(typeInto({0, 4}));
    clipboard.copy();
    // Typing ends before the paste; otherwise the text would go into the editor, as in the test
    // above, and no new graphic would appear.
    shape->textArea()->endEditingInView(&view);
    const QByteArray rtf = QGuiApplication::clipboard()->mimeData()->data(GraphTextView::RTFType);
    EXPECT_TRUE(rtf.contains("{\\stylesheet{\\s1 Body;}}")) << rtf.constData();

    const GraphicList pasted = clipboard.paste({false, false, true, true});
    ASSERT_EQ(pasted.size(), 1u);
    auto *text = dynamic_cast<SolidGraphic *>(pasted.front().get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textContents().text(), QStringLiteral("hell"));
    // Compared with the very style object added above, so a second style that merely shares the
    // name "Body" would not pass.
    EXPECT_TRUE(text->textStyle()->cascadesOn(body.get())) << "the named style comes back";
}

/// Takes the links the application opens.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Reached by its name through the URL handler, so it has to remain a slot called "open" that
    // takes one URL.
    void open(const QUrl &url) { opened.append(url); }
};

// A click on a link in the text being typed opens it; a click beside it places the caret.
TEST(CanvasTextEditorLinkTest, AClickOnALinkInTheTextBeingTypedOpensIt)
{
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.isValid());
    VTDocumentController documents;
    documents.setAutosaveFolder(sandbox.autosaveFolder());
    CommandRouter router;
    GraphTextView::install();
    TextAttributes linked = defaultTextAttributes();
    // A web page: links open through the one opener, which opens web pages without asking.
    linked.character.link = QStringLiteral("https://example.test/page");
    AttributedString text(QStringLiteral("see "), defaultTextAttributes());
    // "see " fills indexes 0 to 3 and the link 4 to 11, so the clicks below at 1 and 6 fall beside
    // it and on it.
    text.append(QStringLiteral("the page"), linked);
    TextWindow window {documents, router, QRectF(100, 100, 300, 60), text};
    TavloView *view = window.view;
    CanvasTextEditing *editing = window.startTyping();
    ASSERT_TRUE(editing);
    LinkCatcher catcher;
    // While this handler is set, https links go to the catcher and not to a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");

    // The middle of a character of the text, in view coordinates.
    const auto pointOn = [&](int index) {
        // Goes from the text layout to the canvas to the view, as the mouse click needs view
        // pixels. The 2 added to the caret's x moves the point just inside the character, close
        // enough to its left edge that a click places the caret before it: index 1 gives caret 1,
        // not 2.
        const QRectF caret = editing->editor()->layoutManager().layout().cursorRect(index);
        const QPointF canvas = window.shape->textArea()->editorTransform().map(QPointF(caret.x() + 2, caret.center().y()));
        return view->documentToView(canvas).toPoint();
    };
    QTest::mouseClick(view, Qt::LeftButton, {}, pointOn(1));
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(editing->editor()->selectedRanges().front().location, 1) << "the caret goes where the click was";
    QTest::mouseClick(view, Qt::LeftButton, {}, pointOn(6));
    // Comparing the whole list also catches a link opened twice by one click.
    EXPECT_EQ(catcher.opened, QList<QUrl> {QUrl(QStringLiteral("https://example.test/page"))});
    EXPECT_EQ(editing->editingGraphic(), window.shape.get()) << "typing goes on";
    // Must happen before the catcher goes out of scope, or the handler would be left pointing at a
    // destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    editing->endEditing();
}

} // namespace

#include "TextEditorTest.moc"
