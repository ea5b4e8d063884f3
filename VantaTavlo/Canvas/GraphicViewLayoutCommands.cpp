// Lay Out Diagram and Apply Diagram Layout: the canvas's automatic layout run once, on the
// whole canvas as its layout settings say, or on the selection. Typing ends first.

#include "GraphicView.h"

#include "CanvasCommandIds.h"
#include "Shell/CommandRouter.h"
#include "TextEditor/CanvasTextEditing.h"

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

void GraphicView::installLayoutCommands()
{
    using namespace CanvasCommandIds;
    auto endTyping = [this] {
        if (CanvasTextEditing *editing = textEditing(); editing && editing->editingGraphic())
            editing->endEditing();
    };
    auto validator = [this](const QString &id) {
        return [this, id](CommandState &state, const QVariant &) { state.enabled = validateCommand(id) == CommandAnswer::Enabled; };
    };
    m_commands->addCommand(
        AutoLayout,
        [this, endTyping](const QVariant &) {
            VTModel *model = graphModel();
            if (!model)
                return;
            endTyping();
            // A canvas never laid out before takes the default settings.
            if (!model->layoutInfo())
                model->setLayoutInfo(LayoutInfo::make());
            if (LayoutManager *manager = LayoutManager::layoutManagerForModel(model))
                manager->layout();
        },
        validator(AutoLayout));
    m_commands->addCommand(
        AutoLayoutSelection,
        [this, endTyping](const QVariant &) {
            VTModel *model = graphModel();
            if (!model || !selection())
                return;
            endTyping();
            if (!model->layoutInfo())
                model->setLayoutInfo(LayoutInfo::make());
            if (LayoutManager *manager = LayoutManager::layoutManagerForModel(model))
                manager->layoutGraphics(selection()->orderedSelectedGraphics(), false);
        },
        validator(AutoLayoutSelection));
}
