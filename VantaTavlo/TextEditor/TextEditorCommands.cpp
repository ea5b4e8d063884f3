#include "TextEditorCommands.h"

#include "FindPasteboard.h"
#include "GraphTextView.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/TextTag.h>

namespace TextEditorCommands {

GraphTextView *editorOf(const GraphicList &graphics)
{
    for (const GraphicPtr &graphic : graphics) {
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get())) {
            if (auto *editor = dynamic_cast<GraphTextView *>(solid->textArea()->personalEditor()))
                return editor;
        }
    }
    return nullptr;
}

bool tagApplies(const GraphTextView &editor, const QString &tagString)
{
    // A tag goes only into a graphic it applies to.
    const std::shared_ptr<const TextTag> tag = TextTag::tagWithString(tagString);
    return tag && editor.textArea() && tag->appliesToGraphic(editor.textArea()->solidGraphic());
}

void insertTag(GraphTextView &editor, const QString &tagString)
{
    if (!tagString.isEmpty())
        editor.insertTextTag(tagString);
}

void install(CommandContext &context, std::function<GraphicList()> graphics)
{
    context.addCommand(
        CommandIds::InsertTextTag,
        [graphics](const QVariant &argument) {
            if (GraphTextView *editor = editorOf(graphics()))
                insertTag(*editor, argument.toString());
        },
        [graphics](CommandState &state, const QVariant &argument) {
            GraphTextView *editor = editorOf(graphics());
            state.enabled = editor && tagApplies(*editor, argument.toString());
        });

    const std::pair<QString, void (GraphTextView::*)()> baseline[] = {
        {CommandIds::Superscript, &GraphTextView::superscript},
        {CommandIds::Subscript, &GraphTextView::subscript},
        {CommandIds::Unscript, &GraphTextView::unscript},
    };
    for (const auto &[identifier, change] : baseline) {
        context.addCommand(
            identifier,
            [graphics, change = change](const QVariant &) {
                if (GraphTextView *editor = editorOf(graphics()))
                    (editor->*change)();
            },
            [graphics](CommandState &state, const QVariant &) { state.enabled = editorOf(graphics()) != nullptr; });
    }

    // The selected characters become the text every find bar looks for.
    context.addCommand(
        CommandIds::UseSelectionForFind,
        [graphics](const QVariant &) {
            if (GraphTextView *editor = editorOf(graphics()))
                if (const QString text = editor->selectedText().plainText(); !text.isEmpty())
                    FindPasteboard::shared().setString(text);
        },
        [graphics](CommandState &state, const QVariant &) {
            GraphTextView *editor = editorOf(graphics());
            state.enabled = editor && !editor->selectedText().plainText().isEmpty();
        });
}

} // namespace TextEditorCommands
