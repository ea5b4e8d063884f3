#include "ModelCoding.h"

#include "CanvasSettingsCoding.h"
#include "GeometryCoding.h"
#include "GraphicCoding.h"
#include "LayerCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "ShapedGraphicCoding.h"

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
    CanvasSettingsCoding::encode(model, plist);
    return plist;
}

bool loadPropertyListRepresentation(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context,
                                    Error *error)
{
    context.setModel(&model);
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

    // The custom shapes the canvas's graphics use travel with it; register them first.
    for (const QString &warning : LoadableShape::registerExportedShapes(plist.arrayValue(PlistKeys::ExportShapes)))
        context.addWarning(warning);

    const PlistArray &graphicList = plist.arrayValue(PlistKeys::GraphicsList);
    if (qsizetype(graphicList.size()) > GraphicCoding::maximumGraphicsInList)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("The canvas \"%1\" has too many graphics to be read.").arg(model.sheetTitle())));
    bool misplaced = false;
    for (const Plist &entry : graphicList) {
        if (!entry.isDictionary()) {
            context.addWarning(tr("An entry of a graphics list was not a graphic and was skipped."));
            continue;
        }
        const PlistDictionary &dict = entry.toDictionary();
        Error problem;
        GraphicPtr graphic = GraphicCoding::graphicWithPropertyListRepresentation(dict, context, true, &problem);
        if (!graphic) {
            context.addWarning(problem.isNull() ? tr("A graphic could not be read and was skipped.")
                                                : problem.localizedDescription());
            continue;
        }
        qint64 layerIndex = dict.integerValue(PlistKeys::LayerIndex, 0);
        if (layerIndex < 0 || layerIndex >= qint64(layers.size())) {
            misplaced = true;
            layerIndex = 0;
        }
        VTLayer &layer = *layers[size_t(layerIndex)];
        layer.insertGraphicRaw(graphic, layer.graphicCount());
    }
    if (misplaced)
        context.addWarning(tr("Some graphics named a layer that does not exist and were put on the top layer."));

    for (const VTLayerPtr &layer : layers)
        model.insertLayer(layer, int(model.layers().size()));
    const qint64 active = plist.integerValue(PlistKeys::ActiveLayerIndex, 0);
    if (active > 0 && active < qint64(model.layers().size()))
        model.setActiveLayer(model.layers()[size_t(active)].get());

    CanvasSettingsCoding::decode(model, plist, context);
    context.resolveDeferred(model);
    return true;
}

} // namespace ModelCoding
