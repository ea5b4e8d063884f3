/*
 * Turns a canvas into a property list and starts the reverse trip. Writing flattens the graphics
 * of all layers into one list, each paired with the position of its layer, while the layers go
 * into a list of their own; the two belong together through that position. A long graphics list
 * may be left as a placeholder, with a writer stored in the export context to produce its entries
 * later. Canvas settings, page, units, theme and background are added by their own coders to the
 * same dictionary. Reading is handed to ModelLoading, run to its end in one call.
 */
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
#include "ModelLoading.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "ShapedGraphicCoding.h"

#include <TavloShapes/Model/VTLayerClone.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

#include <algorithm>

namespace {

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
        // A clone whose master layer is gone, or sits in no canvas, has no identifiers to be found
        // by and is left out. The remaining clones keep their own index.
        const VTLayerPtr master = clone->masterLayer();
        if (!master || !master->model())
            continue;
        PlistDictionary entry;
        entry.insert(PlistKeys::MasterSheetID, master->model()->uniqueID());
        entry.insert(PlistKeys::LayerID, master->identifier());
        entry.insert(PlistKeys::CombinedIndex, index);
        entry.insert(PlistKeys::Visible, clone->isVisible());
        entry.insert(PlistKeys::Printable, clone->isPrintable());
        // Written only when true, matching the reader's default of false.
        if (clone->isLocked())
            entry.insert(PlistKeys::LayerLocked, true);
        list.emplace_back(std::move(entry));
    }
    return list;
}

/// The threads that write a graphics list of `count` entries as `context` asks.
int listThreads(qsizetype count, const PropertyListExportContext &context)
{
    const int forLength = GraphicListBuilding::threadsForWriting(count);
    if (context.listThreads() == PropertyListExportContext::ListThreads::ForLength)
        return forLength;
    // Rounded up so that a partial run counts: if a run were 100 entries, 250 entries would make 3
    // runs.
    const qsizetype runs = (count + GraphicListBuilding::runLength - 1) / GraphicListBuilding::runLength;
    // More threads than runs would have nothing to do, hence the smaller of runs and cores. The
    // result still never drops below the count chosen for the length, so an empty list gets that
    // count rather than 0.
    return std::max(forLength, int(std::min<qsizetype>(runs, QThread::idealThreadCount())));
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
    std::vector<GraphicListBuilding::PlacedGraphic> placed;
    // Counted beforehand so that the reserve below covers every graphic.
    size_t graphicCount = 0;
    for (const VTLayerPtr &layer : model.layers())
        graphicCount += layer->graphics().size();
    placed.reserve(graphicCount);
    // Stays 0 when the active layer is not among the layers.
    int activeIndex = 0;
    int index = 0;
    for (const VTLayerPtr &layer : model.layers()) {
        if (layer.get() == model.activeLayer())
            activeIndex = index;
        layers.emplace_back(LayerCoding::propertyListRepresentation(*layer, context));
        // The index is the layer's position in the layers array written alongside. Two layers
        // holding 2 and 3 graphics give five entries with indexes 0, 0, 1, 1, 1.
        for (const GraphicPtr &graphic : layer->graphics())
            placed.push_back({graphic.get(), index});
        ++index;
    }
    const int threads = listThreads(qsizetype(placed.size()), context);
    // A long list written by several threads may be left for the XML writer to write.
    const bool later = context.writesLongListsAsWritten() && threads > 1 && placed.size() > size_t(GraphicListBuilding::runLength);
    // When writing is deferred, an empty array stands in the dictionary, and its address is the
    // key under which the writer is stored in the context.
    Plist graphics = later ? Plist(PlistArray()) : Plist(GraphicListBuilding::encode(placed, context, threads));
    // The placed entries hold plain pointers to the graphics, so the model's graphics must stay
    // alive until the deferred list has been written.
    if (later)
        context.listsWrittenLater().emplace(&graphics.toArray(),
                                            GraphicListBuilding::entriesWriter(std::move(placed), context, threads));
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
    ModelLoading loading(model, plist, context);
    // With a deadline that never expires, a single advance goes through every step and may build
    // the graphics on several threads.
    loading.advance(QDeadlineTimer(QDeadlineTimer::Forever));
    return loading.succeeded(error);
}

} // namespace ModelCoding
