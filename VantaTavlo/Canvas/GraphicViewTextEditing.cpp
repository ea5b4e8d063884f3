// Moving text editing on the canvas from the keyboard: Return edits the text of the
// selection, Tab and Shift-Tab the next and previous text of the canvas, wrapping round; a
// double click types into the graphic clicked. A text tag from the Insert menu goes into the
// text being typed, else into a new text graphic.

#include "GraphicView.h"

#include "GraphicViewController.h"
#include "TypableTexts.h"
#include "Overlay/SelectionHudPresenter.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "TextEditor/CanvasTextEditing.h"
#include "TextEditor/TextEditorCommands.h"
#include "Tools/CreationTools.h"
#include "Tools/VTModeController.h"
#include "Tools/VTToolManager.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/TextTag.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>

CanvasTextEditing *GraphicView::textEditing() const
{
    VTModeController *modes = VTModeController::forView(this);
    return modes ? modes->textEditing() : nullptr;
}

Graphic *GraphicView::editingGraphic() const
{
    const CanvasTextEditing *editing = textEditing();
    return editing ? editing->editingGraphic() : nullptr;
}

GraphicList GraphicView::editableTexts() const
{
    GraphicList texts;
    VTModel *model = graphModel();
    if (!model)
        return texts;
    for (const VTLayerPtr &layer : model->combinedLayers()) {
        if (!layer->isVisible())
            continue;
        for (const GraphicPtr &graphic : layer->graphics())
            appendTypableTexts(graphic, texts);
    }
    return texts;
}

bool GraphicView::editTextOf(const GraphicPtr &graphic)
{
    CanvasTextEditing *editing = textEditing();
    if (!graphic || !editing || isReadOnly() || presentationMode())
        return false;
    if (!editing->beginEditing(graphic, nullptr))
        return false;
    if (VSStyledTextView *editor = editing->editor())
        editor->selectAll();
    return true;
}

bool GraphicView::selectCurrentText()
{
    VTSelection *sel = selection();
    if (!sel)
        return false;
    for (const GraphicPtr &graphic : sel->orderedSelectedGraphics()) {
        const GraphicList texts = typableTextsOf(graphic);
        if (!texts.empty())
            return editTextOf(texts.front());
    }
    return false;
}

bool GraphicView::editTextByDoubleClick(const GraphicPtr &graphic, const QPointF &point)
{
    CanvasTextEditing *editing = textEditing();
    VTSelection *sel = selection();
    if (!graphic || !editing || !sel || isReadOnly() || presentationMode() || !graphic->isEditable()
        || !dynamic_cast<const SolidGraphic *>(graphic.get()))
        return false;
    // Selected alone first: a selection change would end the typing.
    if (sel->count() != 1 || !sel->graphicIsSelected(graphic.get()))
        sel->clearAndSelectGraphic(graphic);
    if (!editing->beginEditing(graphic, &point))
        return false;
    if (m_controller && m_controller->selectionHud())
        m_controller->selectionHud()->showSelectionHud();
    return true;
}

bool GraphicView::selectAdjacentText(bool next)
{
    if (presentationMode())
        return false;
    const GraphicList texts = editableTexts();
    if (texts.empty())
        return false;
    CanvasTextEditing *editing = textEditing();
    const Graphic *current = editing ? editing->editingGraphic() : nullptr;
    const auto found = std::find_if(texts.begin(), texts.end(), [current](const GraphicPtr &g) { return g.get() == current; });
    if (found == texts.end())
        return editTextOf(next ? texts.front() : texts.back());
    const auto index = found - texts.begin();
    const auto count = qsizetype(texts.size());
    return editTextOf(texts[size_t((index + (next ? 1 : count - 1)) % count)]);
}

GraphicPtr GraphicView::insertTextTagGraphic(const QString &tagString)
{
    VTModel *model = graphModel();
    VTSelection *sel = selection();
    VTTextTool *textTool = VTToolManager::sharedToolManager().firstToolOfClass<VTTextTool>();
    const GraphicPtr prototype = textTool ? textTool->prototypeInModel(model) : nullptr;
    if (!model || !sel || !prototype)
        return nullptr;
    GraphicPtr graphic = prototype->copy();
    auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
    if (!solid)
        return nullptr;
    // The tag in the prototype's own text style.
    AttributedString text = solid->textArea()->contents();
    text.replace(0, int(text.length()), QStringLiteral("<%") + tagString + QStringLiteral("%>"));
    UndoManager *undo = model->undoManager();
    undo->beginUndoGrouping();
    VFWithoutUndo(undo, [&] { solid->textArea()->setContents(text); });
    model->addGraphic(graphic, model->layerToAddGraphics());
    // Its far corner on the middle of what the window shows.
    const QRectF frame = graphic->geometricBounds();
    graphic->moveBy(visibleDocumentRect().center() - QPointF(frame.width(), frame.height()) - frame.topLeft());
    undo->setActionName(UndoStrings::tr("Insert Text Tag"));
    undo->endUndoGrouping();
    sel->clearAndSelectGraphic(graphic);
    return graphic;
}

void GraphicView::installTextTagCommand()
{
    // While a text is typed the tag goes into it; otherwise it becomes a text graphic of its own.
    m_commands->addCommand(
        CommandIds::InsertTextTag,
        [this](const QVariant &argument) {
            if (GraphTextView *editor = TextEditorCommands::editorOf(selectedGraphics()))
                TextEditorCommands::insertTag(*editor, argument.toString());
            else if (!argument.toString().isEmpty())
                insertTextTagGraphic(argument.toString());
        },
        [this](CommandState &state, const QVariant &argument) {
            if (GraphTextView *editor = TextEditorCommands::editorOf(selectedGraphics())) {
                state.enabled = TextEditorCommands::tagApplies(*editor, argument.toString());
                return;
            }
            const std::shared_ptr<const TextTag> tag = TextTag::tagWithString(argument.toString());
            state.enabled = graphModel() && !isReadOnly() && !presentationMode() && tag && tag->appliesToGraphic(nullptr);
        });
}
