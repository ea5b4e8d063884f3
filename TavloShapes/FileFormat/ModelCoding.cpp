#include "ModelCoding.h"

#include "CanvasBackgroundCoding.h"
#include "CanvasPageCoding.h"
#include "CanvasSettingsCoding.h"
#include "CanvasThemeCoding.h"
#include "CanvasUnitsCoding.h"
#include "GeometryCoding.h"
#include "GraphicCoding.h"
#include "GraphicListBuilding.h"
#include "LayerCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "ShapedGraphicCoding.h"

#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LoadableShape.h>

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelCoding", text);
}

int pagesFrom(const Plist &value)
{
    return int(std::clamp<qint64>(value.toInteger(1), 1, VTModel::maximumPagesPerSide));
}

// Shared layers: each clone names its master canvas and layer by identifier, where it sits
// among the canvas's layers, and its own appearance. Written in the order they sit, so that
// adding them back in that order puts each where it was.
PlistArray layerClonesList(const VTModel &model)
{
    std::vector<std::pair<int, VTLayerClone *>> placed;
    for (const auto &clone : model.layerClones())
        placed.emplace_back(model.layerIndexInCombinedLayers(clone.get()), clone.get());
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    PlistArray list;
    for (const auto &[index, clone] : placed) {
        const VTLayerPtr master = clone->masterLayer();
        if (!master || !master->model())
            continue;
        PlistDictionary entry;
        entry.insert(PlistKeys::MasterSheetID, master->model()->uniqueID());
        entry.insert(PlistKeys::LayerID, master->identifier());
        entry.insert(PlistKeys::CombinedIndex, index);
        entry.insert(PlistKeys::Visible, clone->isVisible());
        entry.insert(PlistKeys::Printable, clone->isPrintable());
        if (clone->isLocked())
            entry.insert(PlistKeys::LayerLocked, true);
        list.emplace_back(std::move(entry));
    }
    return list;
}

VTLayerPtr masterLayerFor(const VTPortfolio &portfolio, const PlistDictionary &entry)
{
    const qint64 canvasID = entry.integerValue(PlistKeys::MasterSheetID);
    const qint64 layerID = entry.integerValue(PlistKeys::LayerID);
    if (canvasID <= 0 || canvasID > std::numeric_limits<int>::max() || layerID <= 0)
        return nullptr;
    for (const VTModelPtr &master : portfolio.masterModels())
        if (master->uniqueID() == int(canvasID))
            for (const VTLayerPtr &layer : master->layers())
                if (layer->identifier() == layerID)
                    return layer;
    return nullptr;
}

// The clones are made once every master canvas exists.
void loadLayerClones(VTModel &model, const PlistArray &list, PropertyListImportContext &context)
{
    if (list.empty())
        return;
    if (qsizetype(list.size()) > ModelCoding::maximumLayers) {
        context.addWarning(tr("The canvas \"%1\" shows too many shared layers; they were left out.").arg(model.sheetTitle()));
        return;
    }
    std::weak_ptr<VTModel> weak = model.weak_from_this();
    context.addDeferredPortfolioResolution([weak, list](VTPortfolio &portfolio, PropertyListImportContext &reporter) {
        const VTModelPtr canvas = weak.lock();
        if (!canvas)
            return;
        qsizetype missing = 0;
        for (const Plist &value : list) {
            const VTLayerPtr master = value.isDictionary() ? masterLayerFor(portfolio, value.toDictionary()) : nullptr;
            if (!master || master->model() == canvas.get()) {
                ++missing;
                continue;
            }
            const PlistDictionary &entry = value.toDictionary();
            const qint64 index = std::clamp<qint64>(entry.integerValue(PlistKeys::CombinedIndex), 0,
                                                    ModelCoding::maximumLayers);
            if (const auto clone = canvas->addLayerClone(master, int(index))) {
                clone->setVisible(entry.boolValue(PlistKeys::Visible, true));
                clone->setPrintable(entry.boolValue(PlistKeys::Printable, true));
                clone->setLocked(entry.boolValue(PlistKeys::LayerLocked, false));
            }
        }
        if (missing)
            reporter.addWarning(tr("%1 shared layers of the canvas \"%2\" name a master canvas layer that does not "
                                   "exist; they were left out.")
                                    .arg(missing)
                                    .arg(canvas->sheetTitle()));
    });
}

} // namespace

namespace ModelCoding {

PlistDictionary propertyListRepresentation(const VTModel &model, PropertyListExportContext &context)
{
    PlistDictionary plist;
    plist.insert(PlistKeys::SheetTitle, model.sheetTitle());
    plist.insert(PlistKeys::UniqueID, model.uniqueID());
    plist.insert(PlistKeys::CanvasUUID, model.UUID().toString(QUuid::WithoutBraces).toUpper());
    plist.insert(PlistKeys::CanvasSize, GeometryCoding::stringFromSize(model.canvasSize()));
    plist.insert(PlistKeys::SizingMode, int(model.canvasSizingMode()));
    plist.insert(PlistKeys::HPages, model.horizontalPages());
    plist.insert(PlistKeys::VPages, model.verticalPages());
    if (!model.userData().isEmpty())
        plist.insert(PlistKeys::UserInfo, model.userData());

    PlistArray layers;
    PlistArray graphics;
    size_t graphicCount = 0;
    for (const VTLayerPtr &layer : model.layers())
        graphicCount += layer->graphics().size();
    graphics.reserve(graphicCount);
    int activeIndex = 0;
    int index = 0;
    for (const VTLayerPtr &layer : model.layers()) {
        if (layer.get() == model.activeLayer())
            activeIndex = index;
        layers.emplace_back(LayerCoding::propertyListRepresentation(*layer, context));
        for (const GraphicPtr &graphic : layer->graphics()) {
            PlistDictionary entry = GraphicCoding::propertyListRepresentation(*graphic, context);
            entry.insert(PlistKeys::LayerIndex, index);
            graphics.emplace_back(std::move(entry));
        }
        ++index;
    }
    PlistArray shapes = ShapedGraphicCoding::exportShapesForGraphics(model.graphics());
    if (!shapes.empty())
        plist.insert(PlistKeys::ExportShapes, std::move(shapes));
    plist.insert(PlistKeys::ActiveLayerIndex, activeIndex);
    plist.insert(PlistKeys::Layers, std::move(layers));
    plist.insert(PlistKeys::GraphicsList, std::move(graphics));
    if (PlistArray clones = layerClonesList(model); !clones.empty())
        plist.insert(PlistKeys::LayerClones, std::move(clones));
    CanvasSettingsCoding::encode(model, plist);
    CanvasPageCoding::encode(model, plist);
    CanvasUnitsCoding::encode(model, plist, context);
    CanvasThemeCoding::encode(model, plist, context);
    CanvasBackgroundCoding::encode(model, plist, context);
    return plist;
}

bool loadPropertyListRepresentation(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context,
                                    Error *error)
{
    context.beginModelImport(plist, &model);
    model.internalSetSheetTitle(plist.stringValue(PlistKeys::SheetTitle));
    const qint64 uniqueID = plist.integerValue(PlistKeys::UniqueID);
    if (uniqueID > 0 && uniqueID < std::numeric_limits<int>::max())
        model.setUniqueID(int(uniqueID));
    const QUuid uuid = QUuid::fromString(plist.stringValue(PlistKeys::CanvasUUID));
    if (!uuid.isNull())
        model.setUUID(uuid);
    if (auto size = GeometryCoding::sizeFromString(plist.stringValue(PlistKeys::CanvasSize))) {
        if (size->width() > 0 && size->height() > 0)
            model.setCanvasSize(*size);
        else
            context.addWarning(tr("A canvas had an empty size; the default size is used."));
    }
    const qint64 mode = plist.integerValue(PlistKeys::SizingMode);
    if (mode >= 0 && mode <= int(VTCanvasSizingMode::Infinite))
        model.setCanvasSizingMode(VTCanvasSizingMode(mode));
    model.setHorizontalPages(pagesFrom(plist.value(PlistKeys::HPages)), pagesFrom(plist.value(PlistKeys::VPages)));
    CanvasPageCoding::decode(model, plist);
    const PlistDictionary &userInfo = plist.dictionaryValue(PlistKeys::UserInfo);
    if (!userInfo.isEmpty())
        model.setUserData(userInfo);

    const PlistArray &layerList = plist.arrayValue(PlistKeys::Layers);
    if (qsizetype(layerList.size()) > maximumLayers)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("The canvas \"%1\" has too many layers to be read.").arg(model.sheetTitle()),
                                     tr("%1 layers; at most %2 are allowed.")
                                         .arg(qsizetype(layerList.size()))
                                         .arg(maximumLayers)));
    std::vector<VTLayerPtr> layers;
    layers.reserve(layerList.size());
    for (const Plist &entry : layerList) {
        if (entry.isDictionary())
            layers.push_back(LayerCoding::layerWithPropertyList(entry.toDictionary(), context));
        else
            context.addWarning(tr("A layer entry was not a layer and was skipped."));
    }
    if (layers.empty()) {
        // Every canvas has at least one layer; graphics without one go to it.
        auto layer = std::make_shared<VTLayer>(nullptr);
        layer->setName(model.uniqueNameForLayer({}));
        layers.push_back(layer);
    }

    const PlistArray &graphicList = plist.arrayValue(PlistKeys::GraphicsList);
    if (qsizetype(graphicList.size()) > GraphicCoding::maximumGraphicsInList)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("The canvas \"%1\" has too many graphics to be read.").arg(model.sheetTitle())));
    context.setLayersByIndex(layers, false);
    bool misplaced = false;
    const int threads = GraphicListBuilding::threadsFor(qsizetype(graphicList.size()), context);
    const std::vector<GraphicPtr> built = GraphicListBuilding::build(graphicList, context, threads);
    for (size_t i = 0; i < built.size(); ++i) {
        const GraphicPtr &graphic = built[i];
        if (!graphic)
            continue;
        const PlistDictionary &dict = graphicList[i].toDictionary();
        VTLayerPtr layer = context.layerFromIdentifier(dict.integerValue(PlistKeys::LayerIndex, 0), false);
        if (!layer) {
            misplaced = true;
            layer = layers.front();
        }
        layer->insertGraphicRaw(graphic, layer->graphicCount());
    }
    if (misplaced)
        context.addWarning(tr("Some graphics named a layer that does not exist and were put on the top layer."));

    for (const VTLayerPtr &layer : layers)
        model.insertLayer(layer, int(model.layers().size()));
    const qint64 active = plist.integerValue(PlistKeys::ActiveLayerIndex, 0);
    if (active > 0 && active < qint64(model.layers().size()))
        model.setActiveLayer(model.layers()[size_t(active)].get());

    CanvasSettingsCoding::decode(model, plist, context);
    CanvasUnitsCoding::decode(model, plist, context);
    loadLayerClones(model, plist.arrayValue(PlistKeys::LayerClones), context);
    CanvasBackgroundCoding::decode(model, plist, context);
    context.resolveDeferred(model);
    CanvasThemeCoding::decode(model, plist, context);
    context.finishModelImport();
    return true;
}

} // namespace ModelCoding
