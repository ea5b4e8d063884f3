#include "WindowViewModel.h"

#include "TavloWindowController.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <cmath>

namespace {

double clampZoom(double zoom)
{
    return std::clamp(zoom, WindowViewModel::MinimumZoom, WindowViewModel::MaximumZoom);
}

} // namespace

WindowViewModel::WindowViewModel() = default;
WindowViewModel::~WindowViewModel() = default;

TavloWindowController *WindowViewModel::tavloWindowController() const
{
    return m_controller.data();
}

void WindowViewModel::setCurrentModel(VTModel *model)
{
    if (model == m_currentModel)
        return;
    notificationCenter().post(QString::fromLatin1(CurrentModelWillChange), this);
    m_currentModel = model;
    notificationCenter().post(QString::fromLatin1(CurrentModelDidChange), this);
}

VTSelection *WindowViewModel::currentSelection() const
{
    if (!m_currentModel)
        return nullptr;
    std::unique_ptr<VTSelection> &selection = m_selections[m_currentModel];
    if (!selection) {
        selection = std::make_unique<VTSelection>();
        selection->setGraphModel(m_currentModel);
    }
    return selection.get();
}

NotificationCenter &WindowViewModel::notificationCenter() const
{
    return NotificationCenter::defaultCenter();
}

WindowViewModel::ZoomState WindowViewModel::zoomState(const VTModel *model) const
{
    const auto found = m_zoom.find(model);
    return found == m_zoom.end() ? ZoomState() : found->second;
}

void WindowViewModel::setZoomState(const VTModel *model, const ZoomState &state)
{
    m_zoom[model] = state;
}

PlistArray WindowViewModel::zoomPropertyList() const
{
    PlistArray list;
    if (!m_portfolio)
        return list;
    for (const VTModelPtr &model : m_portfolio->models()) {
        const ZoomState state = zoomState(model.get());
        list.push_back(PlistArray {model->sheetTitle(), state.fitInWindow ? 0.0 : state.zoomLevel,
                                   state.customZoomLevel});
    }
    return list;
}

void WindowViewModel::reloadZoomValues(const PlistArray &values)
{
    if (!m_portfolio)
        return;
    for (const Plist &entry : values) {
        const PlistArray &fields = entry.toArray();
        if (fields.size() < 3 || !fields[0].isString() || !fields[1].isNumber() || !fields[2].isNumber())
            continue;
        const double zoom = fields[1].toReal();
        const double custom = fields[2].toReal();
        if (!std::isfinite(zoom) || !std::isfinite(custom) || zoom < 0)
            continue;
        const auto &models = m_portfolio->models();
        const auto model = std::find_if(models.begin(), models.end(), [&](const VTModelPtr &candidate) {
            return candidate->sheetTitle() == fields[0].toString();
        });
        if (model == models.end())
            continue;
        ZoomState state;
        state.fitInWindow = zoom == 0;
        state.zoomLevel = state.fitInWindow ? 0.0 : clampZoom(zoom);
        state.customZoomLevel = clampZoom(custom);
        m_zoom[model->get()] = state;
    }
}

void WindowViewModel::invalidate()
{
    m_invalidated = true;
    m_selections.clear();
    m_zoom.clear();
    m_focusedGraphics.clear();
    m_currentModel = nullptr;
    m_portfolio = nullptr;
    m_controller = nullptr;
}
