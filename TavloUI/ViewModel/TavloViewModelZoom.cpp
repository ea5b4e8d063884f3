// How the window views each canvas: zoom, scrolling and fit-in-window, per canvas and for the
// canvas shown, and the zoom steps of the zoom controls.

#include "TavloViewModel.h"

#include "WindowControllerInterface.h"

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>
#include <cmath>

namespace {

const QString FitInWindowKey = QStringLiteral("fitInWindow");

} // namespace

const std::vector<double> &TavloViewModel::standardZoomLevels()
{
    // Ascending order matters: the step search is binary, and the first and last entries are the
    // limits 0.05 and 64 that setZoomLevelForSelectedCanvases() clamps to.
    static const std::vector<double> levels {0.05, 0.1, 0.25, 0.3333, 0.5, 0.75, 1.0, 1.5, 2.0,
                                             4.0,  8.0, 12.0, 16.0,   24.0, 32.0, 48.0, 64.0};
    return levels;
}

TavloViewModelSettingsPtr TavloViewModel::existingSettings(const VTModel *model) const
{
    // A record whose canvas is gone locks to null, so without this test a null model would match
    // it.
    if (!model)
        return nullptr;
    for (const TavloViewModelSettingsPtr &record : modelSettings.get())
        if (record->model.get().lock().get() == model)
            return record;
    return nullptr;
}

// Finds or creates: a canvas met for the first time gets a record at zoom 1.0, not fitted, with an
// empty scroll rectangle. Even the reading methods for a given model can therefore add to
// modelSettings.
TavloViewModelSettingsPtr TavloViewModel::settings(VTModel *model)
{
    if (TavloViewModelSettingsPtr record = existingSettings(model))
        return record;
    auto record = std::make_shared<TavloViewModelSettings>();
    record->zoomLevel.set(1.0);
    // The record holds its canvas weakly, so keeping view settings does not keep a canvas alive.
    record->model.set(model ? model->weak_from_this() : std::weak_ptr<VTModel>());
    record->scrollRect.set(QRectF());
    record->zoomFitInWindow.set(false);
    record->customZoomLevel.set(1.0);
    record->lastZoomLevel.set(1.0);
    record->viewModel.set(this);
    std::vector<TavloViewModelSettingsPtr> records = modelSettings.get();
    records.push_back(record);
    modelSettings.set(std::move(records));
    return record;
}

// The canvas shown -------------------------------------------------------------------------------

double TavloViewModel::zoomLevel() const
{
    // Reading for the canvas shown creates no record; the fallback 1.0 equals what settings()
    // would store in a new one.
    const TavloViewModelSettingsPtr record = existingSettings(currentModel());
    return record ? record->zoomLevel.get() : 1.0;
}

void TavloViewModel::setZoomLevel(double level)
{
    if (VTModel *model = currentModel())
        setZoomLevelForModel(level, model);
}

QRectF TavloViewModel::scrollRect() const
{
    const TavloViewModelSettingsPtr record = existingSettings(currentModel());
    return record ? record->scrollRect.get() : QRectF();
}

void TavloViewModel::setScrollRect(const QRectF &rect)
{
    if (VTModel *model = currentModel())
        setScrollRectForModel(rect, model);
}

bool TavloViewModel::fitInWindow() const
{
    const TavloViewModelSettingsPtr record = existingSettings(currentModel());
    return record && record->zoomFitInWindow.get();
}

void TavloViewModel::setFitInWindow(bool fit)
{
    if (VTModel *model = currentModel())
        setFitInWindowForModel(fit, model);
}

double TavloViewModel::customZoomLevel() const
{
    const TavloViewModelSettingsPtr record = existingSettings(currentModel());
    return record ? record->customZoomLevel.get() : 1.0;
}

void TavloViewModel::setCustomZoomLevel(double level)
{
    if (VTModel *model = currentModel())
        setCustomZoomLevelForModel(level, model);
}

double TavloViewModel::lastZoomLevel() const
{
    const TavloViewModelSettingsPtr record = existingSettings(currentModel());
    return record ? record->lastZoomLevel.get() : 1.0;
}

void TavloViewModel::setLastZoomLevel(double level)
{
    if (VTModel *model = currentModel())
        setLastZoomLevelForModel(level, model);
}

// Any canvas ---------------------------------------------------------------------------------------

double TavloViewModel::zoomLevelForModel(VTModel *model)
{
    return settings(model)->zoomLevel.get();
}

void TavloViewModel::setZoomLevelForModel(double level, VTModel *model)
{
    // The canvas view divides by the zoom: a typed 0, a negative or a non-number stays out.
    if (!std::isfinite(level) || level <= 0)
        return;
    const TavloViewModelSettingsPtr record = settings(model);
    const double old = record->zoomLevel.get();
    // Leaving here protects lastZoomLevel: going from 1.0 to 2.0 stores 1.0, and setting 2.0 again
    // must not replace it with 2.0.
    if (old == level)
        return;
    record->zoomLevel.set(level);
    if (old > 0.0)
        record->lastZoomLevel.set(old);
    // ZoomLevelDidChange speaks for the canvas shown, so zooming another canvas changes its record
    // without posting it.
    if (model == currentModel())
        m_center->post(ZoomLevelDidChange, this);
    // A new zoom on the portfolio's reference-graphics canvas clears
    // autoZoomEditingReferenceObjects; setting the zoom it already has returns earlier and leaves
    // the flag.
    VTPortfolio *modelPortfolio = model ? model->portfolio() : nullptr;
    if (modelPortfolio && modelPortfolio->referenceGraphicsModel().get() == model)
        autoZoomEditingReferenceObjects.setQuietly(false);
}

void TavloViewModel::setScrollRectForModel(const QRectF &rect, VTModel *model)
{
    settings(model)->scrollRect.set(rect);
}

bool TavloViewModel::fitInWindowForModel(VTModel *model)
{
    return settings(model)->zoomFitInWindow.get();
}

void TavloViewModel::setFitInWindowForModel(bool fit, VTModel *model)
{
    // The two notices must enclose the change. They go out for any canvas, shown or not, and even
    // when the flag keeps its value; ZoomLevelDidChange is left to the caller.
    announce(FitInWindowKey, KeyValueChange::Will);
    settings(model)->zoomFitInWindow.set(fit);
    announce(FitInWindowKey, KeyValueChange::Did);
}

double TavloViewModel::customZoomLevelForModel(VTModel *model)
{
    return settings(model)->customZoomLevel.get();
}

void TavloViewModel::setCustomZoomLevelForModel(double level, VTModel *model)
{
    settings(model)->customZoomLevel.set(level);
}

void TavloViewModel::setLastZoomLevelForModel(double level, VTModel *model)
{
    settings(model)->lastZoomLevel.set(level);
}

// Zoom steps ------------------------------------------------------------------------------------------

std::vector<double> TavloViewModel::zoomLevels() const
{
    // Only the custom level of the canvas shown counts, also when stepZoom() moves other canvases.
    // The comparison is exact: 1.0 is already listed and adds nothing, 1.25 lands between 1.0 and
    // 1.5, and 0.333 appears beside 0.3333.
    const double custom = customZoomLevel();
    const std::vector<double> &standard = standardZoomLevels();
    if (std::find(standard.begin(), standard.end(), custom) != standard.end())
        return standard;
    std::vector<double> levels = standard;
    levels.push_back(custom);
    std::sort(levels.begin(), levels.end());
    return levels;
}

void TavloViewModel::stepZoom(bool up)
{
    // Clears the flag of the canvas shown with its notices; the loop below clears the flags in the
    // records directly, without them.
    setFitInWindow(false);
    const std::vector<double> levels = zoomLevels();
    // Zooming in walks the selected canvases first to last, zooming out last to first.
    std::vector<VTModelPtr> canvases = selectedCanvases();
    if (!up)
        std::reverse(canvases.begin(), canvases.end());
    for (const VTModelPtr &canvas : canvases) {
        const double zoom = zoomLevelForModel(canvas.get());
        std::optional<double> next;
        if (up) {
            // Strictly above, so a zoom that sits on a level moves on: with the standard levels
            // 1.0 and 1.2 both go to 1.5, while 64 finds nothing.
            const auto above = std::upper_bound(levels.begin(), levels.end(), zoom);
            if (above != levels.end())
                next = *above;
        } else {
            // The largest offered level below the zoom; also from above the largest level.
            const auto atOrAbove = std::lower_bound(levels.begin(), levels.end(), zoom);
            // With the standard levels, 1.2 stops the search at 1.5 and the entry before gives
            // 1.0; 100 stops at the end and gives 64. At 0.05 there is no entry before, and
            // stepping back would leave the vector.
            if (atOrAbove != levels.begin())
                next = *(atOrAbove - 1);
        }
        if (!next)
            continue;
        setZoomLevelForModel(*next, canvas.get());
        settings(canvas.get())->zoomFitInWindow.set(false);
    }
    if (tavloWindowController())
        tavloWindowController()->positionSelectionHUD();
}

void TavloViewModel::zoomIn()
{
    stepZoom(true);
}

void TavloViewModel::zoomOut()
{
    stepZoom(false);
}

void TavloViewModel::setZoomLevelForSelectedCanvases(double level)
{
    // Tested before the clamp, which would turn 0 or a negative into 0.05 and let a non-number
    // through, after which the fit flags would be cleared with no zoom set.
    if (!std::isfinite(level) || level <= 0)
        return;
    const std::vector<double> &standard = standardZoomLevels();
    level = std::clamp(level, standard.front(), standard.back());
    setFitInWindow(false);
    const std::vector<VTModelPtr> canvases = selectedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        setZoomLevelForModel(level, it->get());
        settings(it->get())->zoomFitInWindow.set(false);
    }
    if (tavloWindowController())
        tavloWindowController()->positionSelectionHUD();
}

void TavloViewModel::toggleFitInWindow()
{
    const std::vector<VTModelPtr> canvases = selectedCanvases();
    // Each canvas flips its own flag, so a mixed selection stays mixed. The zoom notice follows
    // once, after the whole selection is up to date.
    for (const VTModelPtr &canvas : canvases)
        setFitInWindowForModel(!fitInWindowForModel(canvas.get()), canvas.get());
    m_center->post(ZoomLevelDidChange, this);
}

std::vector<TavloViewModelSettingsPtr> TavloViewModel::settingsForSelectedCanvases()
{
    std::vector<TavloViewModelSettingsPtr> records;
    const std::vector<VTModelPtr> canvases = selectedCanvases();
    for (const VTModelPtr &canvas : canvases)
        records.push_back(settings(canvas.get()));
    return records;
}

// Gives 1 when every selected canvas is fitted, 0 when none is, and -1 for a mixed or empty
// selection. Comparing with the first record is enough, since one difference already means mixed.
int TavloViewModel::fitInWindowForSelection()
{
    const std::vector<TavloViewModelSettingsPtr> records = settingsForSelectedCanvases();
    if (records.empty())
        return -1;
    const bool first = records.front()->zoomFitInWindow.get();
    for (const TavloViewModelSettingsPtr &record : records)
        if (record->zoomFitInWindow.get() != first)
            return -1;
    return first ? 1 : 0;
}
