// The layer and canvas brackets of an export: which layer each written graphic sat on, and the
// layers, combined layers and shared-layer canvases written beside the graphics.
#include "PropertyListContexts.h"

#include "GraphicCoding.h"
#include "LayerCoding.h"
#include "ModelCoding.h"
#include "PlistKeys.h"
#include "ShapedGraphicCoding.h"

#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>
#include <type_traits>

namespace {

// Appends the value unless it is already there, so the list keeps the order of first appearance:
// A, B, A leaves A, B. The type_identity_t keeps the second argument out of deduction; T comes
// from the list alone, and a pointer to a non-const model or layer converts to the list's element
// type.
template<typename T>
void addOnce(std::vector<T> &list, const std::type_identity_t<T> &value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Each combined layer's title: a shared layer's is its canvas's title.
PlistArray combinedLayerTitles(const VTModel &model)
{
    PlistArray titles;
    for (const VTLayerPtr &layer : model.combinedLayers()) {
        // A clone whose master layer is gone stays its own content here, so it still gets a title
        // and the array keeps one entry per combined layer.
        const VTLayer *content = layer.get();
        if (layer->isClone())
            if (VTLayerPtr master = static_cast<const VTLayerClone &>(*layer).masterLayer())
                content = master.get();
        titles.emplace_back(content->model() && content->model() != &model ? content->model()->sheetTitle()
                                                                            : content->name());
    }
    return titles;
}

PlistDictionary masterSheet(const VTModel &master, PropertyListExportContext &context)
{
    PlistDictionary sheet = ModelCoding::propertyListRepresentation(master, context);
    sheet.insert(PlistKeys::UniqueID, master.uniqueID());
    return sheet;
}

} // namespace

// The model may be null: identifierForLayer then gives nothing and finishModelExport leaves the
// dictionary as it is. The layer export functions below take their canvases from the layers
// themselves.
PropertyListExportContext::PropertyListExportContext(const VTModel *model, bool includeLayers, bool includeMasters)
    : m_portfolio(model ? model->portfolio() : nullptr)
    , m_sourceModel(model)
    , m_includeLayers(includeLayers)
    , m_includeMasters(includeMasters)
{
}

// Gives the layer's position in the source model, compared by address: with layers A, B and C, B
// gives 1. A layer found elsewhere gives nothing, but its canvas may be noted for
// finishModelExport on the way.
std::optional<int> PropertyListExportContext::identifierForLayer(const VTLayer *layer)
{
    if (!m_sourceModel || !layer)
        return std::nullopt;
    const auto &layers = m_sourceModel->layers();
    const auto it = std::find_if(layers.begin(), layers.end(), [&](const VTLayerPtr &l) { return l.get() == layer; });
    if (it != layers.end())
        return int(it - layers.begin());
    // A graphic of a shared layer: its canvas goes with the graphics.
    if (m_includeMasters && layer->model()) {
        // A worker context leaves m_masterModels alone and just raises a flag that there was
        // something to gather; a context that is not a worker records the canvas itself.
        if (m_worker)
            m_gathered = true;
        else
            addOnce(m_masterModels, layer->model());
    }
    return std::nullopt;
}

// Call this after the graphics are written, because identifierForLayer collects the shared
// canvases while they are being encoded.
void PropertyListExportContext::finishModelExport(PlistDictionary &plist)
{
    if (!m_sourceModel)
        return;
    if (m_includeLayers) {
        PlistArray layers;
        for (const VTLayerPtr &layer : m_sourceModel->layers())
            layers.emplace_back(LayerCoding::propertyListRepresentation(*layer, *this));
        plist.insert(PlistKeys::Layers, std::move(layers));
        plist.insert(PlistKeys::CombinedLayers, combinedLayerTitles(*m_sourceModel));
    }
    if (m_includeMasters && !m_masterModels.empty()) {
        PlistArray sheets;
        for (const VTModel *master : m_masterModels)
            sheets.emplace_back(masterSheet(*master, *this));
        plist.insert(PlistKeys::MasterSheets, std::move(sheets));
    }
}

// Notes the layer for finishLayerExport, which does the writing. The canvas of the first layer
// that has one is remembered, even if that layer is a clone, since it supplies the combined layer
// titles.
void PropertyListExportContext::beginLayerExport(const VTLayer *layer)
{
    if (!layer)
        return;
    if (!m_firstLayerModel)
        m_firstLayerModel = layer->model();
    // A clone adds its master's canvas to the master sheets and stops here, so it gets no entry
    // among the exported layers.
    if (layer->isClone()) {
        const VTLayerPtr master = static_cast<const VTLayerClone *>(layer)->masterLayer();
        if (master && master->model())
            addOnce(m_masterModels, master->model());
        return;
    }
    addOnce(m_exportedLayers, layer);
}

void PropertyListExportContext::finishLayerExport(PlistDictionary &plist)
{
    // One sheet per source canvas, in the order the canvases first appear.
    std::vector<const VTModel *> canvases;
    for (const VTLayer *layer : m_exportedLayers)
        addOnce(canvases, layer->model());
    PlistArray sheets;
    for (const VTModel *canvas : canvases) {
        PlistArray layerList;
        PlistArray graphicList;
        GraphicList sheetGraphics;
        // Counts within one sheet. If A1, B1 and A2 are exported from canvases A and B, A's sheet
        // numbers its layers 0 and 1, and B's starts again at 0.
        int index = 0;
        for (const VTLayer *layer : m_exportedLayers) {
            if (layer->model() != canvas)
                continue;
            // A separate pass, so that every graphic of the layer has been asked for its UID
            // before the layer or any of its graphics is encoded.
            for (const GraphicPtr &graphic : layer->graphics())
                graphic->getUID();
            layerList.emplace_back(LayerCoding::propertyListRepresentation(*layer, *this));
            for (const GraphicPtr &graphic : layer->graphics()) {
                PlistDictionary entry = GraphicCoding::propertyListRepresentation(*graphic, *this);
                // The number refers to this sheet's own layer list, not to the layer's position on
                // its canvas, which differs when some layers are left out.
                entry.insert(PlistKeys::Layer, index);
                graphicList.emplace_back(std::move(entry));
                sheetGraphics.push_back(graphic);
            }
            ++index;
        }
        PlistDictionary sheet;
        sheet.insert(PlistKeys::Layers, std::move(layerList));
        sheet.insert(PlistKeys::GraphicsList, std::move(graphicList));
        // As on a canvas, the custom shapes the sheet's graphics use go with them.
        if (PlistArray shapes = ShapedGraphicCoding::exportShapesForGraphics(sheetGraphics); !shapes.empty())
            sheet.insert(PlistKeys::ExportShapes, std::move(shapes));
        sheets.emplace_back(std::move(sheet));
    }
    plist.insert(PlistKeys::Sheets, std::move(sheets));
    if (m_firstLayerModel)
        plist.insert(PlistKeys::CombinedLayers, combinedLayerTitles(*m_firstLayerModel));
    PlistArray masterList;
    for (const VTModel *master : m_masterModels)
        masterList.emplace_back(masterSheet(*master, *this));
    // Written even when the list is empty, unlike in finishModelExport, which leaves the key out.
    plist.insert(PlistKeys::MasterSheets, std::move(masterList));
}
