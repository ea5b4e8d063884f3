// Editing a graphic's text in place through its text area, driven by synthetic key and
// input-method events as a view passes them on.
#include "support/ShapeTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/TextStyles/TextEditingSessions.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

/// The canvas view's side: it shows the editor while editing lasts.
struct Host : VTTextEditingHost
{
    SolidGraphic *graphic = nullptr;
    VSStyledTextView *editor = nullptr;
    int starts = 0, ends = 0, repaints = 0;
    void setEditingGraphic(SolidGraphic *g, VSStyledTextView *e) override
    {
        graphic = g;
        editor = e;
        ++(g ? starts : ends);
    }
    void editorNeedsDisplay(const QRectF &) override { ++repaints; }
};

void press(VSStyledTextView *editor, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    editor->keyPressEvent(&event);
}

void type(VSStyledTextView *editor, const QString &text)
{
    for (const QChar c : text)
        press(editor, c.toUpper().unicode(), QString(c));
}

class TextEditingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override
    {
        shape = std::make_shared<PaintedShape>(QRectF(10, 10, 200, 60), SolidGraphicPaint());
        fixture.step([&] {
            fixture.canvas->addGraphic(shape);
            shape->setTextContents(AttributedString(QStringLiteral("Hello"), defaultTextAttributes()));
        });
    }
    void TearDown() override { TextArea::setEditorFactory({}); }

    CanvasFixture fixture;
    std::shared_ptr<PaintedShape> shape;
    Host host;
};

TEST_F(TextEditingTest, TypingShowsInTheGraphicAtOnceAndUndoesAsOneStep)
{
    TextArea *area = shape->textArea();
    QStringList notices;
    const NotificationToken token = fixture.center.addObserver(QString(), nullptr, [&](const Notification &n) {
        if (n.name.startsWith(QLatin1String("TextArea")) || n.name.startsWith(QLatin1String("PortfolioDidBegin")))
            notices.append(n.name);
    });
    ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
    ASSERT_EQ(host.graphic, shape.get());
    EXPECT_EQ(notices, QStringList {QString::fromLatin1(ModelNotifications::PortfolioDidBeginEditingTextAreaNotification)});
    VSStyledTextView *editor = area->personalEditor();
    ASSERT_EQ(host.editor, editor);
    EXPECT_EQ(&area->editableContents(), &editor->textStorage());
    EXPECT_EQ(editor->contents().text(), QStringLiteral("Hello"));

    type(editor, QStringLiteral(" Wox"));
    press(editor, Qt::Key_Backspace);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello Wo")); // the graphic follows each key
    EXPECT_EQ(notices.count(QString::fromLatin1(ModelNotifications::TextAreaTextDidChangeNotification)), 5);
    press(editor, Qt::Key_Return);
    type(editor, QStringLiteral("X"));
    press(editor, Qt::Key_Left, {}, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedRanges(), QList<VTTextRange> {(VTTextRange {9, 1})});
    EXPECT_EQ(area->editableTextRanges(), QList<VTTextRange> {(VTTextRange {0, 10})});
    EXPECT_GT(host.repaints, 0);

    fixture.step([&] { area->endEditingInView(&host); });
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(area->personalEditor(), nullptr);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello Wo\nX"));
    EXPECT_EQ(fixture.undo.undoActionName(), QStringLiteral("Typing"));
    ASSERT_TRUE(fixture.undo.undo());
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello"));
    ASSERT_TRUE(fixture.undo.redo());
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello Wo\nX"));
}

TEST_F(TextEditingTest, ReturnTabAndEscapeAsAFieldEditorEndEditing)
{
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool fieldEditor;
        QString expected; // empty: editing ended
    };
    const Case cases[] = {
        {"Return inserts", Qt::Key_Return, Qt::NoModifier, false, QStringLiteral("Hello\n")},
        {"Return ends", Qt::Key_Return, Qt::NoModifier, true, {}},
        {"Enter ends", Qt::Key_Enter, Qt::NoModifier, true, {}},
        {"Alt-Return inserts anyway", Qt::Key_Return, Qt::AltModifier, true, QStringLiteral("Hello\n")},
        {"Tab inserts", Qt::Key_Tab, Qt::NoModifier, false, QStringLiteral("Hello\t")},
        {"Tab ends", Qt::Key_Tab, Qt::NoModifier, true, {}},
        {"Escape ends", Qt::Key_Escape, Qt::NoModifier, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextArea *area = shape->textArea();
        ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
        area->personalEditor()->setFieldEditor(c.fieldEditor);
        fixture.step([&] { press(area->personalEditor(), c.key, {}, c.modifiers); });
        if (c.expected.isEmpty()) {
            EXPECT_EQ(area->personalEditor(), nullptr);
            EXPECT_EQ(host.graphic, nullptr);
            EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello"));
        } else {
            ASSERT_NE(area->personalEditor(), nullptr);
            EXPECT_EQ(area->personalEditor()->contents().text(), c.expected);
            fixture.step([&] { area->endEditingInView(&host); });
            ASSERT_TRUE(fixture.undo.undo());
            EXPECT_EQ(shape->textContents().text(), QStringLiteral("Hello"));
        }
    }
}

TEST_F(TextEditingTest, TheApplicationsEditorIsUsedAndComposedTextShows)
{
    struct CanvasEditor : VSStyledTextView
    {
        int newlines = 0;
        void insertNewline() override { ++newlines; }
    };
    CanvasEditor *made = nullptr;
    TextArea::setEditorFactory([&](TextArea &) {
        auto editor = std::make_unique<CanvasEditor>();
        made = editor.get();
        return editor;
    });
    TextArea *area = shape->textArea();
    ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
    ASSERT_EQ(area->personalEditor(), made);
    press(made, Qt::Key_Return);
    EXPECT_EQ(made->newlines, 1);

    // Text an input method is composing is in the graphic before it is committed.
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    made->inputMethodEvent(&composing);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Helloka"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("か"));
    made->inputMethodEvent(&committed);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("Helloか"));
    fixture.step([&] { area->endEditingInView(&host); });
}

TEST_F(TextEditingTest, ClicksPlaceTheCaretAndLockedGraphicsRefuseEditing)
{
    TextArea *area = shape->textArea();
    const QRectF glyphs = area->boundingPathOfTextIfDrawnWithoutClipping(shape->displayText()).boundingRect();
    ASSERT_FALSE(glyphs.isEmpty());
    EXPECT_TRUE(shape->bounds().contains(glyphs.center()));
    EXPECT_TRUE(area->textHitAtPoint(glyphs.center()));
    EXPECT_FALSE(area->textHitAtPoint(shape->bounds().topLeft() + QPointF(2, 2)));

    const QPointF beforeFirst(glyphs.left() + 0.5, glyphs.center().y());
    ASSERT_TRUE(area->startEditingWithEvent(&beforeFirst, &host));
    type(area->personalEditor(), QStringLiteral("O"));
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("OHello"));
    fixture.step([&] { area->endEditingInView(&host); });

    fixture.step([&] { shape->setIsLocked(true); });
    EXPECT_FALSE(area->startEditingWithEvent(nullptr, &host));
    EXPECT_EQ(area->personalEditor(), nullptr);

    // A graphic that goes away while it is edited takes its editor from the view.
    {
        auto loose = std::make_shared<PaintedShape>(QRectF(0, 0, 50, 20), SolidGraphicPaint());
        ASSERT_TRUE(loose->textArea()->startEditingWithEvent(nullptr, &host));
        EXPECT_EQ(host.graphic, loose.get());
    }
    EXPECT_EQ(host.graphic, nullptr);
    EXPECT_EQ(host.editor, nullptr);
}

// Whether any text is edited is known without looking at graphics: an editor counts from its
// start until its editing ends, by a key, by the view, or with its graphic.
TEST_F(TextEditingTest, AnyTextIsEditedFromAnEditorsStartUntilItsEditingEndsOrItsGraphicGoes)
{
    EXPECT_FALSE(TextEditingSessions::anyOpen());
    TextArea *area = shape->textArea();
    ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
    EXPECT_TRUE(TextEditingSessions::anyOpen());
    {
        Host other;
        auto loose = std::make_shared<PaintedShape>(QRectF(0, 0, 50, 20), SolidGraphicPaint());
        ASSERT_TRUE(loose->textArea()->startEditingWithEvent(nullptr, &other));
        ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host)) << "started already: the same editing";
        fixture.step([&] { press(area->personalEditor(), Qt::Key_Escape); });
        ASSERT_EQ(area->personalEditor(), nullptr);
        EXPECT_TRUE(TextEditingSessions::anyOpen()) << "the loose shape is still edited";
    }
    EXPECT_FALSE(TextEditingSessions::anyOpen()) << "its editing went with it";
    ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
    fixture.step([&] { area->endEditingInView(&host); });
    EXPECT_FALSE(TextEditingSessions::anyOpen());
}

TEST_F(TextEditingTest, TheEditorDrawsTheTextWhereTheGraphicDoesAndSizesFollowTheLayout)
{
    SolidGraphicPaint textOnly;
    textOnly.fills = textOnly.strokes = false;
    textOnly.shadowType = VTShadowType::None;
    shape = std::make_shared<PaintedShape>(QRectF(10, 10, 200, 60), textOnly);
    fixture.step([&] {
        fixture.canvas->addGraphic(shape);
        shape->setTextContents(AttributedString(QStringLiteral("Hello, editor"), defaultTextAttributes()));
    });
    TextArea *area = shape->textArea();
    const QImage drawn = render({shape}, QSize(240, 100));
    ASSERT_TRUE(area->startEditingWithEvent(nullptr, &host));
    QImage edited(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    edited.fill(Qt::transparent);
    {
        QPainter painter(&edited);
        painter.setTransform(area->editorTransform());
        area->personalEditor()->setInsertionPointColor(Qt::transparent);
        area->personalEditor()->draw(painter);
    }
    area->endEditingInView(&host);
    // Same glyphs at the same places: every pixel agrees.
    int inked = 0, differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            inked += qAlpha(drawn.pixel(x, y)) > 0;
            differing += qAbs(qAlpha(drawn.pixel(x, y)) - qAlpha(edited.pixel(x, y))) > 8;
        }
    ASSERT_GT(inked, 50);
    EXPECT_EQ(differing, 0) << inked;

    const auto layout = area->layoutManagerIntendedForTokensResolved(false);
    const QSizeF unwrapped = area->sizeRequiredToFit(*layout, 0);
    const QSizeF narrow = area->sizeRequiredToFit(*layout, 20);
    EXPECT_EQ(unwrapped.width(), VSLayoutManager(layout->text(), 0).usedSize().width() + 2 * TextArea::DefaultPadding);
    EXPECT_LT(unwrapped.width(), shape->bounds().width());
    EXPECT_GT(narrow.height(), unwrapped.height());
}

} // namespace

namespace {

/// Whether each paragraph of `text` ends a table cell its row goes on after.
std::vector<bool> cellMarks(const AttributedString &text)
{
    std::vector<bool> marks;
    for (int at = 0; at < text.length();) {
        int start = 0;
        int length = 0;
        text.paragraphRangeAt(at, &start, &length);
        marks.push_back(text.paragraphAttributesAt(start).endsCellBeforeRowEnd);
        at = start + length;
    }
    return marks;
}

} // namespace

// Table cells in the editor: a paragraph split from a cell leaves the mark to the part that
// ends the cell, and pasted text keeps its paragraphs' attributes, cell marks included.
TEST(TextEditorCells, ReturnAndPasteKeepTheCellMarksWhereTheCellsEnd)
{
    ensureGuiApplication();
    TextAttributes cell = defaultTextAttributes();
    cell.paragraph.endsCellBeforeRowEnd = true;
    AttributedString text(QStringLiteral("ab\n"), cell);
    text.append(QStringLiteral("c"), defaultTextAttributes());
    VSStyledTextView editor;
    editor.setContents(text);
    editor.setSelectedRange({1, 0});
    editor.insertNewline();
    EXPECT_EQ(editor.contents().text(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(cellMarks(editor.contents()), std::vector<bool>({false, true, false}));
    editor.undo();
    EXPECT_EQ(editor.contents(), text) << "the split was one step";

    TextAttributes right = defaultTextAttributes();
    right.paragraph.alignment = TextAlignment::Right;
    AttributedString pasted(QStringLiteral("x\n"), cell);
    pasted.append(QStringLiteral("y\n"), right);
    pasted.append(QStringLiteral("z"), defaultTextAttributes());
    editor.setContents(AttributedString(QStringLiteral("end"), defaultTextAttributes()));
    editor.setSelectedRange({3, 0});
    editor.insertAttributedText(pasted);
    const AttributedString result = editor.contents();
    EXPECT_EQ(result.text(), QStringLiteral("endx\ny\nz"));
    EXPECT_EQ(cellMarks(result), std::vector<bool>({true, false, false}));
    EXPECT_EQ(result.paragraphAttributesAt(5).alignment, TextAlignment::Right) << "a pasted paragraph keeps its alignment";

    // Plain text pasted inside a cell: only the paragraph that ends the cell keeps its mark.
    editor.setContents(text);
    editor.setSelectedRange({1, 0});
    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("x\ny"));
    QGuiApplication::clipboard()->setMimeData(plain);
    ASSERT_TRUE(editor.paste());
    EXPECT_EQ(editor.contents().text(), QStringLiteral("ax\nyb\nc"));
    EXPECT_EQ(cellMarks(editor.contents()), std::vector<bool>({false, true, false}));
}
