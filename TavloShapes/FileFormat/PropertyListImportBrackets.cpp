// The canvas and layer brackets of an import: which canvas the graphics being read belong to,
// the custom shapes they carry, the layers they name by index, and the work left for once every
// graphic (or every canvas of the document) exists.
#include "PropertyListContexts.h"

#include "PlistKeys.h"

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LoadableShape.h>

const VSStyleContext *PropertyListImportContext::styleContext() const
{
    if (m_styleContext)
        return m_styleContext;
    const VTModel *canvas = m_model ? m_model : m_layerImportModel;
    if (canvas && canvas->portfolio())
        return &canvas->portfolio()->styleContext();
    return nullptr;
}

void PropertyListImportContext::beginModelImport(const PlistDictionary &propertyList, VTModel *model)
{
    m_model = model;
    m_layersByIndex.clear();
    m_sharedLayersByIndex.clear();
    // The custom shapes the canvas's graphics use travel with it and are read before them.
    std::vector<std::shared_ptr<const Shape>> carried;
    for (const QString &warning :
         LoadableShape::registerExportedShapes(propertyList.arrayValue(PlistKeys::ExportShapes), &carried))
        addWarning(warning);
    setCarriedShapes(carried);
}

void PropertyListImportContext::finishModelImport()
{
    if (m_model)
        resolveDeferred(*m_model);
    m_deferred.clear();
    m_layersByIndex.clear();
    m_sharedLayersByIndex.clear();
    m_carriedShapes.clear();
    m_model = m_layerImportModel;
}

void PropertyListImportContext::setLayersByIndex(const std::vector<std::shared_ptr<VTLayer>> &layers, bool amongShared)
{
    (amongShared ? m_sharedLayersByIndex : m_layersByIndex) = layers;
}

std::shared_ptr<VTLayer> PropertyListImportContext::layerFromIdentifier(qint64 identifier, bool amongShared) const
{
    const auto &layers = amongShared ? m_sharedLayersByIndex : m_layersByIndex;
    if (identifier < 0 || identifier >= qint64(layers.size()))
        return nullptr;
    return layers[size_t(identifier)];
}

void PropertyListImportContext::setupLayerImport(VTModel *model)
{
    m_layerImportModel = model;
    m_model = model;
}

void PropertyListImportContext::finishLayerImport(bool resolveInDocument)
{
    VTModel *canvas = m_layerImportModel;
    m_layerImportModel = nullptr;
    if (resolveInDocument && canvas && canvas->portfolio())
        resolveDeferredPortfolio(*canvas->portfolio());
    m_deferredPortfolio.clear();
}

QString PropertyListImportContext::errors() const
{
    return m_warnings.join(QStringLiteral("; "));
}
