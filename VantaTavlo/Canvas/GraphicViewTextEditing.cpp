// Moving text editing on the canvas from the keyboard: Return edits the text of the
// selection, Tab and Shift-Tab the next and previous text of the canvas, wrapping round; a
// double click types into the graphic clicked.

#include "GraphicView.h"

#include "GraphicViewController.h"
#include "TypableTexts.h"
#include "Overlay/SelectionHudPresenter.h"
#include "TextEditor/CanvasTextEditing.h"
#include "Tools/VTModeController.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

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
