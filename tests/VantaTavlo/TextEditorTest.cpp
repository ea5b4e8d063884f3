// The canvas text editor's clipboard and menu commands: pasted RTF adapts its fonts to the
// graphic's style, copy and paste keep styles, and the baseline and text-tag commands reach
// the editor of the graphic being typed in.
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/TextEditor/GraphTextView.h>

#include "Editing/CanvasClipboard.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

CharacterAttributes font(const char *family, qreal size, bool bold = false)
{
    CharacterAttributes attributes = defaultTextAttributes().character;
    attributes.fontFamily = QString::fromLatin1(family);
    attributes.fontName.clear();
    attributes.fontSize = size;
    attributes.setBold(bold);
    return attributes;
}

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
    const VSStylePtr helvetica14 = VSStyle::create();
    helvetica14->setValue(QStringLiteral("Helvetica"), VSStyleAttribute::fontFamilyName(), false);
    helvetica14->setValue(14.0, VSStyleAttribute::fontSize(), false);
    struct Row
    {
        const char *what;
        AttributedString pasted;
        QList<std::pair<QString, qreal>> expected; // family and size of each character
        bool bold;
    };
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
        data.setData(GraphTextView::RTFType, RTFWriter::write(row.pasted));
        const std::optional<AttributedString> read =
            editor.readTextStorageFromPasteboard(data, GraphTextView::RTFType, helvetica14);
        ASSERT_TRUE(read);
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
    plain.setText(QStringLiteral("plain"));
    editor.setTypingAttributes(font("Courier", 9));
    const std::optional<AttributedString> read = editor.readTextStorageFromPasteboard(plain, GraphTextView::PlainTextType, helvetica14);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->characterAttributesAt(0).fontFamily, QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(read->characterAttributesAt(0).fontSize, 9.0);
    EXPECT_FALSE(editor.readTextStorageFromPasteboard(plain, GraphTextView::RTFType, helvetica14)) << "no RTF on it";
}

TEST(GraphTextViewPasteTest, CopyAndPasteKeepTheStylesAndUndoAsOneStep)
{
    ensureApplication();
    GraphTextView editor;
    editor.setContents(runs({{QStringLiteral("ab"), font("Times", 12, true)}, {QStringLiteral("cd"), font("Times", 12)}}));
    editor.setSelectedRange({1, 2});
    editor.copy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(GraphTextView::RTFType));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));

    editor.setSelectedRange({4, 0});
    ASSERT_TRUE(editor.paste());
    const AttributedString after = editor.contents();
    EXPECT_EQ(after.text(), QStringLiteral("abcdbc"));
    EXPECT_TRUE(after.characterAttributesAt(4).isBold()) << "the bold b stays bold";
    EXPECT_FALSE(after.characterAttributesAt(5).isBold());
    editor.undo();
    EXPECT_EQ(editor.contents().text(), QStringLiteral("abcd"));

    editor.setSelectedRange({0, 2});
    editor.cut();
    EXPECT_EQ(editor.contents().text(), QStringLiteral("cd"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

class TextEditorCommandsTest : public ::testing::Test
{
protected:
    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    };

    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        delegate.hooks().inspectableGraphics = [this] { return GraphicList{shape}; };
        GraphTextView::install();
        TextAttributes attributes = defaultTextAttributes();
        attributes.character.fontSize = 12;
        VFWithoutUndo(&model.undo, [&] {
            shape->setTextContents(AttributedString(QStringLiteral("H2O"), attributes));
            model.canvas->addGraphics({shape});
        });
    }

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
    const QString baseline[] = {CommandIds::Superscript, CommandIds::Subscript, CommandIds::Unscript};
    for (const QString &command : baseline)
        EXPECT_FALSE(router.validate(command).enabled) << command.toStdString() << ": nothing is typed";
    EXPECT_FALSE(router.validate(CommandIds::InsertTextTag, QStringLiteral("Canvas")).enabled);

    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    auto *editor = dynamic_cast<GraphTextView *>(shape->textArea()->personalEditor());
    ASSERT_TRUE(editor);
    editor->setSelectedRange({1, 1});
    ASSERT_TRUE(router.perform(CommandIds::Subscript));
    EXPECT_DOUBLE_EQ(editor->contents().characterAttributesAt(1).fontSize, 8.0);
    EXPECT_EQ(editor->contents().characterAttributesAt(1).superscript, -1);
    ASSERT_TRUE(router.perform(CommandIds::Unscript));
    EXPECT_DOUBLE_EQ(editor->contents().characterAttributesAt(1).fontSize, 12.0);
    EXPECT_EQ(editor->contents().characterAttributesAt(1).superscript, 0);

    EXPECT_FALSE(router.validate(CommandIds::InsertTextTag, QStringLiteral("NoSuchTag")).enabled);
    editor->setSelectedRange({3, 0});
    ASSERT_TRUE(router.perform(CommandIds::InsertTextTag, QStringLiteral("Canvas")));
    EXPECT_EQ(editor->contents().text(), QStringLiteral("H2O<%Canvas%>"));

    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("H2O<%Canvas%>")) << "the token is kept as typed";
}

TEST(CanvasClipboardWhileTypingTest, TheEditMenusClipboardCommandsActOnTheTextBeingTyped)
{
    ensureApplication();
    EditingTestHost host;
    CanvasClipboard clipboard {host};
    auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 40));
    VFWithoutUndo(&host.undo, [&] {
        shape->setTextContents(AttributedString(QStringLiteral("hello"), defaultTextAttributes()));
        host.canvas->addGraphics({shape});
    });
    host.canvasSelection.clearAndSelectGraphics({shape});
    struct NoView : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    } view;
    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &view));
    VSStyledTextView *editor = shape->textArea()->personalEditor();
    ASSERT_TRUE(editor);
    editor->setSelectedRange({0, 2});
    clipboard.cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("he")) << "the characters, not the graphic";
    EXPECT_EQ(host.canvas->graphicCount(), 1) << "the graphic stays";
    editor->setSelectedRange({3, 0});
    clipboard.paste();
    EXPECT_EQ(editor->contents().text(), QStringLiteral("llohe"));
    EXPECT_EQ(host.canvas->graphicCount(), 1) << "nothing pasted onto the canvas";
    shape->textArea()->endEditingInView(&view);
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("llohe"));
}

} // namespace
