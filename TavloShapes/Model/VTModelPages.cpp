// The canvas's page geometry: orientation, margins, autosizing and size in pages.

#include "VTModel.h"

#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <cmath>

namespace {

// Sets `field` to `value` when it differs, registering the undo through `setter` and posting
// the canvas's change notice.
template<typename T, typename Setter>
void changeCanvasValue(VTModel &canvas, T &field, const T &value, Setter setter)
{
    // An unchanged value must leave no undo step and post no notice.
    if (field == value)
        return;
    const T old = field;
    field = value;
    // The undo goes through the public setter, which comes back here and registers the opposite
    // change, so an undone change can be brought back. `old` is captured by value because `field`
    // already holds the new one.
    canvas.registerUndo([old, setter](VTModel &m) { setter(m, old); }, UndoStrings::tr("Change Page Setup"));
    canvas.postModelDidChange();
}

} // namespace

void VTModel::setPageOrientation(int orientation)
{
    // Other values are ignored, not brought into range.
    if (orientation != 0 && orientation != 1)
        return;
    changeCanvasValue(*this, m_pageOrientation, orientation, [](VTModel &m, int v) { m.setPageOrientation(v); });
}

void VTModel::setCustomMargins(bool custom)
{
    changeCanvasValue(*this, m_customMargins, custom, [](VTModel &m, bool v) { m.setCustomMargins(v); });
}

// `side` indexes m_margins without a check: 0 is left, 1 right, 2 top and 3 bottom.
void VTModel::changeMargin(int side, double points)
{
    // This must precede std::max, which would pass NaN through; a negative margin such as -5 is
    // stored as 0.
    if (!std::isfinite(points))
        return;
    changeCanvasValue(*this, m_margins[side], std::max(points, 0.0), [side](VTModel &m, double v) { m.changeMargin(side, v); });
}

void VTModel::setLeftMargin(double points)
{
    changeMargin(0, points);
}

void VTModel::setRightMargin(double points)
{
    changeMargin(1, points);
}

void VTModel::setTopMargin(double points)
{
    changeMargin(2, points);
}

void VTModel::setBottomMargin(double points)
{
    changeMargin(3, points);
}

void VTModel::setAutosizingBehavior(int directions)
{
    // Masking before the comparison means that stray bits alone make no change.
    changeCanvasValue(*this, m_autosizingBehavior, directions & AutosizeAll,
                      [](VTModel &m, int v) { m.setAutosizingBehavior(v); });
}

void VTModel::setAutosizingMargin(int points)
{
    changeCanvasValue(*this, m_autosizingMargin, points, [](VTModel &m, int v) { m.setAutosizingMargin(v); });
}

void VTModel::setCanvasSizeIsMeasuredInPages(bool inPages)
{
    changeCanvasValue(*this, m_sizeInPages, inPages, [](VTModel &m, bool v) { m.setCanvasSizeIsMeasuredInPages(v); });
}
