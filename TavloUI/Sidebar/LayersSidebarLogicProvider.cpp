// The entry points of the sidebar's drops: reading a payload, finding the canvas it lands on
// and the objects it names, and handing them to the placing operations
// (LayersSidebarPlacement.cpp).

#include "LayersSidebarLogicProvider.h"

#include "SharedLayerGraphic.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(sidebarDrag)

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LayersSidebarLogicProvider", text);
}

/// The canvas graphics dropped on `target` go to; null when it names none.
VTModel *graphicDropModel(const SidebarDropTarget &target)
{
    if (auto *const *model = std::get_if<VTModel *>(&target))
        return *model;
    if (auto *const *layer = std::get_if<VTLayer *>(&target))
        return *layer ? (*layer)->model() : nullptr;
    if (auto *const *graphic = std::get_if<Graphic *>(&target))
        return *graphic ? (*graphic)->model() : nullptr;
    if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&target))
        if (*shared)
            if (const GraphicPtr graphic = (*shared)->graphic())
                return graphic->model();
    return nullptr;
}

bool isWritable(const VTModel *model)
{
    return model && !(model->portfolio() && model->portfolio()->readOnly());
}

QByteArray firstData(const QMimeData &data, const QStringList &types)
{
    for (const QString &type : types)
        if (data.hasFormat(type))
            if (QByteArray bytes = data.data(type); !bytes.isEmpty())
                return bytes;
    return {};
}

} // namespace

// Canvases ------------------------------------------------------------------------------------

bool LayersSidebarLogicProvider::canvasDrop(const QByteArray &data, int index, VTPortfolio &portfolio)
{
    const SidebarDragPayload::ModelDropInfo info = SidebarDragPayload::modelDropInfo(data, portfolio);
    if (info.dropType == DropType::none) {
        qCDebug(sidebarDrag, "canvas drop: drop type is .none indicating an issue");
        return false;
    }
    if (portfolio.readOnly())
        return false;
    if (info.dropType == DropType::interDocument) {
        if (!portfolio.document())
            return false;
        bool copied = false;
        CommandSupport::runCommand(portfolio, tr("Copy Canvas"), [&] {
            PasteboardHelper helper;
            Error error;
            if (!helper.unloadModels(info.propertyList, *portfolio.document(), &error)
                || helper.copiedModels().empty()) {
                qCDebug(sidebarDrag, "canvas drop: copy problem - empty canvas array returned");
                return;
            }
            for (VTModel *copy : helper.copiedModels())
                portfolio.moveModel(copy, index);
            copied = true;
        });
        return copied;
    }
    std::vector<VTModel *> dragged;
    for (const VTModelPtr &model : portfolio.models())
        if (std::find(info.sourceModelIDs.begin(), info.sourceModelIDs.end(), model->uniqueID())
            != info.sourceModelIDs.end())
            dragged.push_back(model.get());
    if (dragged.empty()) {
        qCDebug(sidebarDrag, "canvas drop: drag model does not match any models in the destination document");
        return false;
    }
    if (!drop(dragged, portfolio, index, true)) {
        QStringList titles;
        for (const VTModel *model : dragged)
            titles.push_back(model->sheetTitle());
        const GraphDocument *document = portfolio.document();
        qCDebug(sidebarDrag, "canvas drop: problem moving %s to %s", qPrintable(titles.join(QStringLiteral(", "))),
                qPrintable(document && !document->fileURL().isEmpty() ? document->fileURL() : portfolio.UUID().toString()));
        return false;
    }
    return true;
}

bool LayersSidebarLogicProvider::canvasDrop(const QMimeData &data, int index, VTPortfolio &portfolio)
{
    const QByteArray bytes = firstData(data, {CanvasDragPayload::CanvasMimeType, PasteboardTypes::ModelPasteboardType});
    return !bytes.isEmpty() && canvasDrop(bytes, index, portfolio);
}

// Graphics --------------------------------------------------------------------------------------

GraphicList LayersSidebarLogicProvider::draggedGraphics(const SidebarDragPayload::GraphicDropInfo &info,
                                                        VTModel &dropModel)
{
    if (info.dropType == DropType::interDocument) {
        // Made anew for the drop canvas from the payload (which the reader checks throughout).
        QMimeData data;
        data.setData(PasteboardTypes::GraphicsPasteboardType, SidebarDragPayload::encode(info.propertyList));
        Error error;
        GraphicList made = PasteboardHelper().pasteboardGraphics(data, &dropModel, &error);
        if (made.empty()) {
            qCDebug(sidebarDrag, "graphic drop: copying graphic failed");
            return {};
        }
        std::reverse(made.begin(), made.end());
        return made;
    }
    VTPortfolio *portfolio = dropModel.portfolio();
    if (!portfolio) {
        qCDebug(sidebarDrag, "graphic drop: drag model portfolio model configuration does not match drag information");
        return {};
    }
    std::vector<VTModelPtr> candidates;
    if (portfolio->referenceGraphicsModel() && portfolio->referenceGraphicsModel()->uniqueID() == info.sourceModelID)
        candidates = {portfolio->referenceGraphicsModel()};
    else
        candidates = info.shared ? portfolio->masterModels() : portfolio->models();
    if (candidates.empty()) {
        qCDebug(sidebarDrag, "graphic drop: drag model portfolio model configuration does not match drag information");
        return {};
    }
    const auto source = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const VTModelPtr &m) { return m->uniqueID() == info.sourceModelID; });
    if (source == candidates.end()) {
        qCDebug(sidebarDrag, "graphic drop: drag model does not match any models in the destination document");
        return {};
    }
    const std::optional<std::vector<int>> ids = SidebarDragPayload::graphicIDs(info.propertyList);
    if (!ids) {
        qCDebug(sidebarDrag, "graphic drop: graphic drop plist setup not recognized");
        return {};
    }
    return SidebarDragPayload::graphicsWithUniqueIDs(**source, *ids);
}

bool LayersSidebarLogicProvider::dropGraphicPayload(const QByteArray &graphicData, const SidebarDropTarget &target,
                                                    bool copy, bool beside,
                                                    const std::function<bool(const GraphicList &)> &place)
{
    VTModel *dropModel = graphicDropModel(target);
    if (!dropModel) {
        qCDebug(sidebarDrag, "graphic drop: drop model unknown");
        return false;
    }
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(graphicData, *dropModel);
    if (info.dropType == DropType::none) {
        qCDebug(sidebarDrag, "graphic drop: drop type is .none indicating an issue");
        return false;
    }
    // Checked before anything is made, so that a refused drop changes nothing.
    if (!acceptsGraphics(target, {}, beside))
        return false;
    bool placed = false;
    CommandSupport::runCommand(*dropModel, copy ? tr("Copy Graphics") : tr("Move Graphics"), [&] {
        const GraphicList graphics = draggedGraphics(info, *dropModel);
        if (graphics.empty()) {
            qCDebug(sidebarDrag, "graphic drop: processing moving graphics failed");
            return;
        }
        placed = place(graphics);
        if (!placed)
            qCDebug(sidebarDrag, "graphic drop: problem moving graphics");
    });
    return placed;
}

bool LayersSidebarLogicProvider::graphicDrop(const QByteArray &graphicData, const SidebarDropTarget &target, bool copy)
{
    Graphic *anchor = nullptr;
    if (auto *const *graphic = std::get_if<Graphic *>(&target))
        anchor = *graphic;
    else if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&target); shared && *shared)
        anchor = (*shared)->graphic().get();
    return dropGraphicPayload(graphicData, target, copy, false, [&](const GraphicList &graphics) {
        if (anchor && !anchor->asGroup())
            return placeGraphics(graphics, *anchor, copy);
        if (anchor)
            return drop(graphics, *const_cast<Group *>(anchor->asGroup()), 0, !copy);
        return drop(graphics, target, 0, !copy);
    });
}

bool LayersSidebarLogicProvider::graphicDropBelow(const QByteArray &graphicData, Graphic *graphic, bool copy)
{
    return graphicDropBelow(graphicData, SidebarDropTarget(graphic), copy);
}

bool LayersSidebarLogicProvider::graphicDropBelow(const QByteArray &graphicData, const SidebarDropTarget &graphic,
                                                  bool copy)
{
    Graphic *anchor = nullptr;
    if (auto *const *g = std::get_if<Graphic *>(&graphic))
        anchor = *g;
    else if (auto *const *shared = std::get_if<SharedLayerGraphic *>(&graphic); shared && *shared)
        anchor = (*shared)->graphic().get();
    return anchor && dropGraphicPayload(graphicData, graphic, copy, true,
                                        [&](const GraphicList &graphics) { return placeGraphics(graphics, *anchor, copy); });
}

bool LayersSidebarLogicProvider::canDropGraphics(const QByteArray &graphicData, const SidebarDropTarget &target,
                                                 bool beside)
{
    VTModel *dropModel = graphicDropModel(target);
    if (!dropModel)
        return false;
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(graphicData, *dropModel);
    if (info.dropType == DropType::none)
        return false;
    // Payloads of other documents make new graphics, which nest in nothing.
    if (info.dropType == DropType::interDocument)
        return acceptsGraphics(target, {}, beside);
    const GraphicList graphics = draggedGraphics(info, *dropModel);
    return !graphics.empty() && acceptsGraphics(target, graphics, beside);
}

bool LayersSidebarLogicProvider::placeGraphics(const GraphicList &graphics, Graphic &anchor, bool copy)
{
    if (Group *group = anchor.group()) {
        const GraphicList &members = group->graphics();
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const GraphicPtr &g) { return g.get() == &anchor; });
        if (found == members.end()) {
            qCDebug(sidebarDrag, "graphic drop: graphic not found in drop model graphics");
            return false;
        }
        return drop(graphics, *group, int(found - members.begin()) + 1, !copy);
    }
    VTLayer *layer = anchor.layer();
    if (!layer) {
        qCDebug(sidebarDrag, "graphic drop: destination layer is nil for %d", anchor.uniqueID());
        return false;
    }
    const qsizetype position = layer->indexOfGraphic(&anchor);
    return drop(graphics, SidebarDropTarget(layer), position < 0 ? 1 : int(position) + 1, !copy);
}

bool LayersSidebarLogicProvider::graphicDrop(const std::vector<QByteArray> &graphicDatas,
                                             const SidebarDropTarget &target, bool copy)
{
    bool any = false;
    for (const QByteArray &data : graphicDatas)
        any = graphicDrop(data, target, copy) || any;
    return any;
}

bool LayersSidebarLogicProvider::graphicDropBelow(const std::vector<QByteArray> &graphicDatas, Graphic *graphic,
                                                  bool copy)
{
    bool any = false;
    for (const QByteArray &data : graphicDatas)
        any = graphicDropBelow(data, graphic, copy) || any;
    return any;
}

QByteArray LayersSidebarLogicProvider::graphicPayload(const QMimeData &data)
{
    return firstData(data, {PasteboardTypes::GraphicUTType, PasteboardTypes::GraphicsPasteboardType});
}

QByteArray LayersSidebarLogicProvider::layerPayload(const QMimeData &data)
{
    return firstData(data, {SidebarDragPayload::LayerMimeType, PasteboardTypes::LayerPasteboardType});
}

bool LayersSidebarLogicProvider::graphicDrop(const QMimeData &data, const SidebarDropTarget &target, bool copy)
{
    const QByteArray bytes = graphicPayload(data);
    return !bytes.isEmpty() && graphicDrop(bytes, target, copy);
}

// Layers ------------------------------------------------------------------------------------------

bool LayersSidebarLogicProvider::layerDrop(const QByteArray &layerData, const SidebarDropTarget &target, bool copy)
{
    VTModel *dropModel = nullptr;
    int index = 0;
    if (auto *const *model = std::get_if<VTModel *>(&target)) {
        dropModel = *model;
    } else if (auto *const *layer = std::get_if<VTLayer *>(&target); layer && *layer) {
        dropModel = (*layer)->model();
        if (dropModel)
            index = std::max(0, dropModel->layerIndexInCombinedLayers(*layer) + 1);
    }
    if (!dropModel) {
        qCDebug(sidebarDrag, "layer drop: drop model unknown");
        return false;
    }
    const SidebarDragPayload::GraphicDropInfo info = SidebarDragPayload::graphicDropInfo(layerData, *dropModel);
    if (info.dropType == DropType::none) {
        qCDebug(sidebarDrag, "layer drop: drop type is .none indicating an issue");
        return false;
    }
    if (!isWritable(dropModel))
        return false;
    if (info.dropType == DropType::interDocument) {
        bool copied = false;
        CommandSupport::runCommand(*dropModel, tr("Copy Layer"), [&] {
            Error error;
            copied = !PasteboardHelper().unloadLayers(info.propertyList, *dropModel, index, true, &error).empty();
            if (!copied)
                qCDebug(sidebarDrag, "layer drop: copy problem - empty layers array returned");
        });
        return copied;
    }
    VTPortfolio *portfolio = dropModel->portfolio();
    if (!portfolio || portfolio->models().empty()) {
        qCDebug(sidebarDrag, "graphic drop: drag model portfolio model configuration does not match drag information");
        return false;
    }
    const auto source = std::find_if(portfolio->models().begin(), portfolio->models().end(),
                                     [&](const VTModelPtr &m) { return m->uniqueID() == info.sourceModelID; });
    if (source == portfolio->models().end()) {
        qCDebug(sidebarDrag, "layer drop: drag model does not match any models in the destination document");
        return false;
    }
    VTLayer *layer = SidebarDragPayload::draggedLayer(**source, info.propertyList);
    if (!layer) {
        qCDebug(sidebarDrag, "layer drop: drag layer does not match any layers in the drag model");
        return false;
    }
    return drop(std::vector<VTLayer *> {layer}, *dropModel, index, !copy);
}

bool LayersSidebarLogicProvider::layerDrop(const std::vector<QByteArray> &layerDatas, const SidebarDropTarget &target,
                                           bool copy)
{
    bool any = false;
    for (const QByteArray &data : layerDatas)
        any = layerDrop(data, target, copy) || any;
    return any;
}

bool LayersSidebarLogicProvider::layerDrop(const QMimeData &data, const SidebarDropTarget &target, bool copy)
{
    const std::vector<QByteArray> payloads =
        SidebarDragPayload::layerPayloads(data, {SidebarDragPayload::LayerMimeType, PasteboardTypes::LayerPasteboardType});
    if (payloads.size() <= 1)
        return !payloads.empty() && layerDrop(payloads.front(), target, copy);
    // Layers dragged together, in one step: from the last to the first, each landing at the
    // drop's place, so that they keep their order there.
    VTModel *model = nullptr;
    if (auto *const *canvas = std::get_if<VTModel *>(&target))
        model = *canvas;
    else if (auto *const *layer = std::get_if<VTLayer *>(&target); layer && *layer)
        model = (*layer)->model();
    if (!model || !isWritable(model))
        return false;
    bool any = false;
    CommandSupport::runCommand(*model, copy ? tr("Copy Layers") : tr("Move Layers"), [&] {
        for (auto payload = payloads.rbegin(); payload != payloads.rend(); ++payload)
            any = layerDrop(*payload, target, copy) || any;
    });
    return any;
}
