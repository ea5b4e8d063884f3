// Commands on the graphic a context menu was opened on, and saving the copied graphic's style
// among the favourite styles.

#include "GraphicView.h"

#include "CanvasCommandIds.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/Controls/NamePanelController.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

/// The one graphic whose style can be saved as a shape (or line) style, or null.
const Graphic *styleSource(VTSelection *selection)
{
    if (!selection || selection->count() != 1)
        return nullptr;
    const Graphic *graphic = selection->orderedSelectedGraphics().front().get();
    return dynamic_cast<const LineGraphic *>(graphic) || dynamic_cast<const SolidGraphic *>(graphic) ? graphic : nullptr;
}

/// The one graphic whose text style can be saved: a shaped graphic holding some text, or null.
const Graphic *textStyleSource(VTSelection *selection)
{
    if (!selection || selection->count() != 1)
        return nullptr;
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(selection->orderedSelectedGraphics().front().get());
    return shaped && !shaped->textContents().isEmpty() ? shaped : nullptr;
}

} // namespace

void GraphicView::installTargetAndStyleCommands()
{
    using namespace CanvasCommandIds;
    m_commands->addCommand(
        CopyTarget,
        [this](const QVariant &) {
            auto *data = new QMimeData;
            copyGraphics({m_targetGraphic},
                         {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF},
                         1.0, *data, false);
            QGuiApplication::clipboard()->setMimeData(data);
        },
        [this](CommandState &state, const QVariant &) { state.enabled = m_targetGraphic && graphModel() && !presentationMode(); });
    m_commands->addCommand(
        CutTarget,
        [this](const QVariant &) {
            VTModel *model = graphModel();
            VTSelection *sel = selection();
            const GraphicPtr target = m_targetGraphic;
            m_commands->run(CopyTarget, {});
            // The rest of the selection stays selected.
            GraphicList rest = sel->orderedSelectedGraphics();
            std::erase(rest, target);
            UndoManager *undo = model->undoManager();
            if (undo)
                undo->beginUndoGrouping();
            sel->clearAndSelectGraphic(target);
            model->deleteSelection(*sel);
            sel->clearAndSelectGraphics(rest);
            if (undo) {
                undo->setActionName(UndoStrings::tr("Cut"));
                undo->endUndoGrouping();
            }
        },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_targetGraphic && graphModel() && selection() && !isReadOnly() && !presentationMode()
                            && !m_targetGraphic->isLocked();
        });
    const std::pair<QString, GraphicList (VTModel::*)(const GraphicList &) const> selections[] = {
        {SelectSimilarToTarget, &VTModel::similarGraphics},
        {SelectNeighborsToTarget, &VTModel::descendentGraphics},
    };
    for (const auto &[id, graphicsOf] : selections)
        m_commands->addCommand(
            id,
            [this, graphicsOf = graphicsOf](const QVariant &) {
                if (m_targetGraphic && graphModel() && selection())
                    selection()->clearAndSelectGraphics((graphModel()->*graphicsOf)({m_targetGraphic}));
            },
            [this](CommandState &state, const QVariant &) { state.enabled = m_targetGraphic && graphModel() && !presentationMode(); });
    m_commands->addCommand(
        CommandIds::RemovePoints,
        [this](const QVariant &) {
            if (VTModel *model = graphModel())
                model->removePoints(graphicsForRemovingPoints());
        },
        [this](CommandState &state, const QVariant &) {
            state.enabled = validateCommand(CommandIds::RemovePoints) == CommandAnswer::Enabled;
        });
    m_commands->addCommand(
        SaveStyle, [this](const QVariant &) { saveStyleOfGraphicToCopy(false); },
        [this](CommandState &state, const QVariant &) {
            const Graphic *source = styleSource(selection());
            state.enabled = source && !presentationMode();
            if (source)
                state.title = dynamic_cast<const LineGraphic *>(source) ? tr("Save to Favorite Line Styles")
                                                                         : tr("Save to Favorite Shape Styles");
        });
    m_commands->addCommand(
        SaveTextStyle, [this](const QVariant &) { saveStyleOfGraphicToCopy(true); },
        [this](CommandState &state, const QVariant &) { state.enabled = textStyleSource(selection()) && !presentationMode(); });
    m_commands->addCommand(
        ToggleManualGuides,
        [this](const QVariant &) {
            VTPortfolio *portfolio = graphModel() ? graphModel()->portfolio() : nullptr;
            if (!portfolio)
                return;
            portfolio->setShowGuides(!portfolio->showGuides());
            if (!portfolio->showGuides() && selection())
                selection()->clearAndSelectGuides({});
            invalidateAll();
        },
        [this](CommandState &state, const QVariant &) {
            VTPortfolio *portfolio = graphModel() ? graphModel()->portfolio() : nullptr;
            // Showing or hiding guides changes the document: not while it is read-only.
            state.enabled = portfolio && !presentationMode() && !isReadOnly();
            state.title = portfolio && portfolio->showGuides() ? tr("Hide Guides") : tr("Show Guides");
        });
}

GraphicList GraphicView::graphicsForRemovingPoints() const
{
    VTSelection *sel = selection();
    if (!sel)
        return {};
    // The context menu's graphic alone, unless it is part of the selection.
    if (m_targetGraphic && !sel->graphicIsSelected(m_targetGraphic.get()))
        return {m_targetGraphic};
    return sel->selectedGraphics();
}

void GraphicView::saveStyleOfGraphicToCopy(bool textStyle)
{
    VTSelection *sel = selection();
    if (sel && sel->count() == 1)
        saveStyleOf(sel->orderedSelectedGraphics().front(), textStyle);
}

void GraphicView::saveStyleOf(const GraphicPtr &graphic, bool textStyle)
{
    if (!graphic)
        return;
    auto *panel = new NamePanelController(window());
    panel->beginSheetModalForWindow(window(), [panel, graphic, textStyle](int response) {
        if (response != NamePanelController::SaveResponse)
            return;
        if (textStyle)
            StylesManager::shared().copyTextStyleFrom(*graphic, panel->name());
        else
            StylesManager::shared().copyStyleFrom(*graphic, panel->name());
    });
}
