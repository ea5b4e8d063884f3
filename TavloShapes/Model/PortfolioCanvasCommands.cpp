// Canvas-list commands of the portfolio: adding at a place, deleting several, duplicating,
// the canvas shown, and closing.

#include "VTPortfolio.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

VTModel *VTPortfolio::addModelAtIndex(int index)
{
    VTModel *model = nullptr;
    VFWithoutUndo(m_undoManager, [&] { model = addModel(); });
    // Registered again as one insertion at the place asked for.
    VTModelPtr kept = model->shared_from_this();
    VFWithoutUndo(m_undoManager, [&] { deleteModel(model); });
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    insertModel(kept, index);
    if (m_undoManager)
        m_undoManager->endUndoGrouping();
    return model;
}

bool VTPortfolio::deleteModels(const std::vector<VTModel *> &models, const std::vector<VTModel *> &masterModels)
{
    std::vector<VTModel *> canvases;
    for (VTModel *model : models)
        if (indexOfModel(model) >= 0 && std::find(canvases.begin(), canvases.end(), model) == canvases.end())
            canvases.push_back(model);
    std::vector<VTModel *> masters;
    for (VTModel *model : masterModels)
        if (std::any_of(m_masterModels.begin(), m_masterModels.end(), [&](const VTModelPtr &m) { return m.get() == model; })
            && std::find(masters.begin(), masters.end(), model) == masters.end())
            masters.push_back(model);
    if (canvases.size() >= m_models.size() || (canvases.empty() && masters.empty()))
        return false;
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    for (VTModel *model : canvases)
        deleteModel(model);
    for (VTModel *model : masters)
        deleteMasterModel(model);
    if (m_undoManager) {
        m_undoManager->setActionName(canvases.size() + masters.size() > 1 ? UndoStrings::tr("Delete Canvases")
                                                                          : UndoStrings::tr("Delete Canvas"));
        m_undoManager->endUndoGrouping();
    }
    return true;
}

VTModel *VTPortfolio::duplicateModel(VTModel &model, int index, bool isMaster)
{
    VTModelPtr copy = DuplicationContext(&model, true).duplicateModel(*this);
    if (!copy)
        return nullptr;
    VFWithoutUndo(m_undoManager, [&] { copy->internalSetSheetTitle(uniqueSheetTitle(model.sheetTitle())); });
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    if (isMaster)
        insertMasterModel(copy, index);
    else
        insertModel(copy, index);
    if (m_undoManager) {
        m_undoManager->setActionName(UndoStrings::tr("Duplicate Canvas"));
        m_undoManager->endUndoGrouping();
    }
    return copy.get();
}

VTModel *VTPortfolio::activeModel() const
{
    if (m_models.empty())
        return nullptr;
    const int index = m_document ? m_document->currentModelIndex() : m_activeModelIndex;
    return m_models[size_t(std::clamp(index, 0, int(m_models.size()) - 1))].get();
}

void VTPortfolio::setActiveModel(VTModel *model)
{
    const int index = indexOfModel(model);
    if (index < 0)
        return;
    m_activeModelIndex = index;
    if (m_document)
        m_document->setCurrentModelIndex(index);
}

void VTPortfolio::invalidate()
{
    for (auto *list : {&m_models, &m_masterModels})
        for (const VTModelPtr &model : *list)
            model->invalidate();
    if (m_referenceModel)
        m_referenceModel->invalidate();
    m_models.clear();
    m_masterModels.clear();
    m_referenceModel.reset();
}
