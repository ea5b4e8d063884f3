/*
 * Reads and writes the grid settings of the inspected canvases for the grid palette. Each
 * inspected value pairs a getter and a setter that work on one canvas, and updatePalette gathers
 * them over the canvases before it works out whether the minor colour stands apart from the major
 * one. Reading a canvas without grid settings gives the defaults and creates nothing; settings are
 * created only on a write. Which lines show is not stored as such: it is derived from the major
 * grid flag and the alpha of the minor colour.
 */
#include "GridViewModel.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Model/GridInfo.h>

namespace {

// Writes a grid value. A canvas without grid settings gets them only when the value takes: a
// refused value leaves it as it was, with no undo step.
template<typename Value, typename Getter, typename Setter>
void writeGridValue(VTModel &canvas, Getter getter, Setter setter, const Value &value)
{
    // The value is first tried on a throwaway default grid. If the getter gives the same result
    // afterwards, the setter refused the value or it equals the default, and in both cases the
    // canvas stays without a grid of its own.
    if (!canvas.gridInfo()) {
        const std::shared_ptr<GridInfo> probe = GridInfo::make();
        const Value before = ((*probe).*getter)();
        ((*probe).*setter)(value);
        if (((*probe).*getter)() == before)
            return;
    }
    (CanvasInspectorViewModel::ensureGridInfo(canvas).*setter)(value);
}

// A grid value read from the canvas's grid (the default grid's when it has none) and written
// to it (the canvas getting a grid of its own first).
template<typename Value>
ViewModelInspectedValue<VTModel, Value> gridValue(Value (GridInfo::*getter)() const, void (GridInfo::*setter)(Value))
{
    // The two gridValue overloads differ only in the setter's signature, by value here and by
    // const reference below. A member pointer of one kind does not match the other, so overload
    // resolution picks the right one at each call.
    return ViewModelInspectedValue<VTModel, Value>::withValueGetter(
        [getter](VTModel &canvas) {
            // The shared pointer keeps the temporary default grid alive while the getter runs on
            // it.
            const std::shared_ptr<GridInfo> grid = canvas.gridInfo() ? canvas.gridInfo() : GridInfo::make();
            return ((*grid).*getter)();
        },
        [getter, setter](VTModel &canvas, const Value &value) { writeGridValue(canvas, getter, setter, value); });
}

template<typename Value>
ViewModelInspectedValue<VTModel, Value> gridValue(Value (GridInfo::*getter)() const, void (GridInfo::*setter)(const Value &))
{
    return ViewModelInspectedValue<VTModel, Value>::withValueGetter(
        [getter](VTModel &canvas) {
            const std::shared_ptr<GridInfo> grid = canvas.gridInfo() ? canvas.gridInfo() : GridInfo::make();
            return ((*grid).*getter)();
        },
        [getter, setter](VTModel &canvas, const Value &value) { writeGridValue(canvas, getter, setter, value); });
}

QColor minorColorOf(VTModel &canvas)
{
    return canvas.gridInfo() ? canvas.gridInfo()->gridColor() : GridInfo::defaultGridColor();
}

} // namespace

// The colour, spacing, steps and flags go through gridValue and so through the trial write. The
// alpha and the configured major colour call ensureGridInfo directly, so writing them gives a
// canvas its own grid even when the value equals the default.
GridViewModel::GridViewModel(TavloViewModel *viewModel)
    : CanvasInspectorViewModel(viewModel, WithoutSelection::showsNothing)
    , majorGridColor(gridValue(&GridInfo::majorGridColor, &GridInfo::setMajorGridColor))
    , minorGridColor(gridValue(&GridInfo::gridColor, &GridInfo::setGridColor))
    , minorGridColorAlpha(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return minorColorOf(canvas).alphaF(); },
          [](VTModel &canvas, const double &alpha) {
              GridInfo &grid = ensureGridInfo(canvas);
              // Only the alpha is replaced, so the hue of the minor lines survives being hidden
              // and shown.
              grid.setGridColor(withAlpha(grid.gridColor(), alpha));
          }))
    , majorGridSpacing(gridValue(&GridInfo::majorGridSpacing, &GridInfo::setMajorGridSpacing))
    , minorGridSteps(gridValue(&GridInfo::minorGridSteps, &GridInfo::setMinorGridSteps))
    , minorGridSpacing(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return canvas.gridInfo() ? canvas.gridInfo()->minorGridSpacing() : GridInfo::make()->minorGridSpacing(); },
          [](VTModel &, const double &) {}))
    , snapsToGrid(gridValue(&GridInfo::snapsToGrid, &GridInfo::setSnapsToGrid))
    , showsGridLines(gridValue(&GridInfo::showsGrid, &GridInfo::setShowsGrid))
    , showsMajor(gridValue(&GridInfo::drawMajorGrid, &GridInfo::setDrawMajorGrid))
    , gridInFront(gridValue(&GridInfo::gridInFront, &GridInfo::setGridInFront))
    , printsGrid(gridValue(&GridInfo::printsGrid, &GridInfo::setPrintsGrid))
{
    // A new major colour takes the minor colour along when the minor one is the default or
    // follows the major one; a minor colour of the user's own stays.
    majorGridColor.configure(
        [](VTModel &canvas) {
            return std::optional<QColor>(canvas.gridInfo() ? canvas.gridInfo()->majorGridColor() : GridInfo::defaultMajorGridColor());
        },
        [](VTModel &canvas, const QColor &color) {
            GridInfo &grid = ensureGridInfo(canvas);
            // Whether the minor colour follows must be settled before the major colour is set,
            // because the test compares it with the old major colour. After a change from red to
            // blue, a minor red at the default alpha would no longer match and would be left
            // behind.
            const QColor minor = grid.gridColor();
            const bool follows = isSimilar(minor, GridInfo::defaultGridColor()) ||
                                 isSimilar(minor, withAlpha(grid.majorGridColor(), defaultMinorGridAlpha()));
            grid.setMajorGridColor(color);
            if (follows)
                grid.setGridColor(withAlpha(color, defaultMinorGridAlpha()));
        });
}

double GridViewModel::defaultMinorGridAlpha()
{
    static const double alpha = GridInfo::defaultGridColor().alphaF();
    return alpha;
}

QColor GridViewModel::withAlpha(QColor color, double alpha)
{
    // The colour is passed by value, so the caller's copy keeps its alpha.
    color.setAlphaF(float(alpha));
    return color;
}

// A colour that cannot be converted to a VTColor is similar to nothing, not even to itself.
bool GridViewModel::isSimilar(const QColor &a, const QColor &b)
{
    const std::optional<VTColor> first = VTColor::fromQColor(a);
    const std::optional<VTColor> second = VTColor::fromQColor(b);
    return first && second && first->isSimilarToColor(*second);
}

// All values are read from the same list of canvases, and didRefresh comes last so that observers
// see the values and the custom flag in step.
void GridViewModel::updatePalette()
{
    CanvasInspectorViewModel::updatePalette();
    const std::vector<VTModelPtr> canvases = inspectedCanvases();
    majorGridColor.update(canvases, *this);
    minorGridColor.update(canvases, *this);
    minorGridColorAlpha.update(canvases, *this);
    majorGridSpacing.update(canvases, *this);
    minorGridSteps.update(canvases, *this);
    minorGridSpacing.update(canvases, *this);
    snapsToGrid.update(canvases, *this);
    showsGridLines.update(canvases, *this);
    showsMajor.update(canvases, *this);
    gridInFront.update(canvases, *this);
    printsGrid.update(canvases, *this);

    // The flag is derived from values updated above, including the major flag and alpha that
    // gridViewDisplay reads, so this must stay after the updates. With a red major colour, a minor
    // red at the default alpha gives false and a minor blue gives true, unless the blue is like
    // the default minor colour or only the major lines show.
    const MultipleValues<QColor> &minor = minorGridColor.currentValue();
    const MultipleValues<QColor> &major = majorGridColor.currentValue();
    if (minor.isMultiple() || major.isMultiple())
        m_customMinorColor = MultipleValues<bool>::multiple(MultipleValues<bool>::Set {false});
    else if (minor.isNone() || major.isNone())
        m_customMinorColor = MultipleValues<bool>::none();
    else if (gridViewDisplay() == GridViewDisplay::major || isSimilar(*minor.singleValue(), GridInfo::defaultGridColor()))
        m_customMinorColor = MultipleValues<bool>::one(false);
    else
        m_customMinorColor = MultipleValues<bool>::one(
            !isSimilar(*minor.singleValue(), withAlpha(*major.singleValue(), defaultMinorGridAlpha())));
    didRefresh();
}

GridViewDisplay GridViewModel::gridViewDisplay() const
{
    const MultipleValues<bool> &major = showsMajor.currentValue();
    const MultipleValues<double> &alpha = minorGridColorAlpha.currentValue();
    // Canvases that disagree, or no value at all, count as mixed.
    if (!major.isOne() || !alpha.isOne())
        return GridViewDisplay::mixed;
    if (!*major.singleValue())
        return GridViewDisplay::minor;
    // With the major lines on, an alpha of 0.0 gives major and 0.3 gives both. With them off the
    // result is minor, whatever the alpha.
    return *alpha.singleValue() == 0.0 ? GridViewDisplay::major : GridViewDisplay::both;
}

void GridViewModel::setGridViewDisplay(GridViewDisplay display)
{
    if (display == GridViewDisplay::mixed)
        return;
    // The minor lines hide behind a clear colour and come back at the default alpha.
    const bool major = display != GridViewDisplay::minor;
    const double alpha = display == GridViewDisplay::major ? 0.0 : defaultMinorGridAlpha();
    // All canvases change inside one edit. Choosing minor or both writes the default alpha even
    // where the minor lines already showed with another one.
    performEdit([&] {
        for (const VTModelPtr &canvas : editableCanvases()) {
            GridInfo &grid = ensureGridInfo(*canvas);
            grid.setDrawMajorGrid(major);
            grid.setGridColor(withAlpha(grid.gridColor(), alpha));
        }
    });
}

void GridViewModel::setCustomMinorGridColor(const MultipleValues<bool> &custom)
{
    // Setting true only records the flag and leaves the colours alone. The next updatePalette
    // derives the flag from the colours again.
    m_customMinorColor = custom;
    const MultipleValues<QColor> &major = majorGridColor.currentValue();
    if (custom.isOne() && !*custom.singleValue() && gridViewDisplay() != GridViewDisplay::major && major.isOne())
        minorGridColor.setWrappedValue(MultipleValues<QColor>::one(withAlpha(*major.singleValue(), defaultMinorGridAlpha())));
}

bool GridViewModel::isDefaultMajorGridColor() const
{
    const MultipleValues<QColor> &major = majorGridColor.currentValue();
    return major.isOne() && isSimilar(*major.singleValue(), GridInfo::defaultMajorGridColor());
}
