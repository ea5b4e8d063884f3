#pragma once
// The model-side logic behind the sidebar's outlines: the canvases a sidebar works on, and
// the drop of whole canvases into a document (moved within their own document, else copied).
// The layers, outline and other sidebars' logic derive from it. Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <vector>

class VTPortfolio;

class TAVLOUI_EXPORT SidebarLogicProvider
{
public:
    SidebarLogicProvider() = default;
    explicit SidebarLogicProvider(std::vector<VTModel *> models) : m_models(std::move(models)) {}
    virtual ~SidebarLogicProvider();

    const std::vector<VTModel *> &models() const { return m_models; }
    void setModels(std::vector<VTModel *> models) { m_models = std::move(models); }

    /// Puts `models` into `portfolio`'s canvases at `index` (clamped) as one undo step: moved
    /// when `preferMove` and the first comes from that document, else copied with the master
    /// canvases they show. Always true, except into a read-only document (nothing changes).
    virtual bool drop(const std::vector<VTModel *> &models, VTPortfolio &portfolio, int index, bool preferMove);

private:
    std::vector<VTModel *> m_models;
};
