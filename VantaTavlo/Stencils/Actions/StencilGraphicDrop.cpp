#include "StencilGraphicDrop.h"

#include "StencilPasteboardActions.h"
#include "StencilTargets.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>

#include <Vanta/UndoManager.h>

#include <algorithm>

Q_LOGGING_CATEGORY(stencilDrop, "vantatavlo.stencils.drop", QtWarningMsg)

namespace StencilGraphicDrop {

namespace {

VTModel *canvasWithID(VTPortfolio &portfolio, int uniqueID)
{
    for (const VTModelPtr &canvas : portfolio.models())
        if (canvas->uniqueID() == uniqueID)
            return canvas.get();
    return nullptr;
}

/// Moves `graphic` to the canvas-wide position `index` (front-most first), on its own layer.
void moveTo(VTModel &canvas, const GraphicPtr &graphic, int index)
{
    const GraphicList graphics = canvas.graphics();
    if (index <= 0 || graphics.empty()) {
        // In front of everything on its layer.
        canvas.moveGraphic(graphic, 0, graphic->layer());
        return;
    }
    const size_t before = std::min(size_t(index), graphics.size()) - 1;
    GraphicPtr after = graphics[before];
    if (after == graphic) {
        if (before == 0) {
            canvas.moveGraphic(graphic, 0, graphic->layer());
            return;
        }
        after = graphics[before - 1];
    }
    if (after->layer() != graphic->layer()) {
        canvas.moveGraphic(graphic, 0, graphic->layer());
        return;
    }
    StencilPasteboardActions::placeBehind(canvas, graphic, after);
}

} // namespace

bool canDrop(StencilViewDataSource *dataSource, const QString &stencilURL, const QMimeData &data)
{
    return !stencilURL.isEmpty() && data.hasFormat(PasteboardTypes::GraphicUTType)
        && StencilTargets::isStencilURLWritable(stencilURL) && StencilTargets::find(dataSource, stencilURL);
}

bool dropGraphic(StencilViewDataSource *dataSource, const QString &stencilURL, const QMimeData &data,
                 const VTModel &dropModel, int dropTargetIndex, QWidget *alertParent)
{
    if (!canDrop(dataSource, stencilURL, data))
        return false;
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, &dropModel);
    if (!target)
        return false;
    VTPortfolio &portfolio = *target->document->portfolio();
    VTModel *destination = canvasWithID(portfolio, dropModel.uniqueID());
    if (!destination) {
        qCDebug(stencilDrop, "stencil drop: stencil drop model does not match any models in the destination stencil document");
        return false;
    }
    const SidebarDragPayload::GraphicDropInfo info =
        SidebarDragPayload::graphicDropInfo(data.data(PasteboardTypes::GraphicUTType), *destination);
    if (info.dropType == DropType::none)
        return false;
    const std::optional<std::vector<int>> ids = SidebarDragPayload::graphicIDs(info.propertyList);
    bool accepted = false;
    if (info.dropType == DropType::intraModel) {
        if (!ids || ids->empty()) {
            qCDebug(stencilDrop, "stencil drop: graphic drop plist setup not recognized");
            return false;
        }
        Graphic *found = destination->getGraphicForUniqueID(ids->front());
        if (!found || !found->layer() || found->group()) {
            qCDebug(stencilDrop, "stencil drop: destination model does not contain graphic with id %d", ids->front());
            return false;
        }
        StencilTargets::change(*target, QCoreApplication::translate("StencilGraphicDrop", "Reorder"), [&] {
            moveTo(*destination, found->shared_from_this(), dropTargetIndex);
        }, alertParent);
        return true;
    }
    // From another section, the graphic must be there to be moved; checked before anything changes.
    VTModel *source = nullptr;
    GraphicPtr moved;
    if (info.dropType == DropType::interModel) {
        source = canvasWithID(portfolio, info.sourceModelID);
        if (!source) {
            qCDebug(stencilDrop, "stencil drop: stencil drag model does not match any models in the destination stencil document");
            return false;
        }
        if (!ids || ids->empty()) {
            qCDebug(stencilDrop, "stencil drop: graphic drop plist setup not recognized");
            return false;
        }
        Graphic *found = source->getGraphicForUniqueID(ids->front());
        if (!found || found->group()) {
            qCDebug(stencilDrop, "stencil drop: destination model does not contain graphic with id %d", ids->front());
            return false;
        }
        moved = found->shared_from_this();
    }
    UndoManager *undo = StencilTargets::undoManager(*target);
    if (undo)
        undo->beginUndoGrouping();
    PasteboardHelper helper;
    if (helper.unloadFromPropertyList(info.propertyList, target->document, destination, PasteboardHelper::UnloadOptions{})
        && !helper.graphics().empty() && helper.graphics().front()->layer()) {
        moveTo(*destination, helper.graphics().front(), dropTargetIndex + 1);
        if (moved)
            source->removeGraphic(moved);
        accepted = true;
    }
    if (undo) {
        undo->setActionName(QCoreApplication::translate("StencilGraphicDrop", "Drop"));
        undo->endUndoGrouping();
    }
    // A copy that did not read changed nothing, and nothing is saved.
    if (!accepted) {
        qCDebug(stencilDrop, "stencil drop: adding graphic to stencil failed");
        return false;
    }
    StencilTargets::save(*target, alertParent);
    return accepted;
}

} // namespace StencilGraphicDrop
