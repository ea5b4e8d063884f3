#pragma once
// The grid palette's view model: the grids of the selected canvases. The palette edits the
// major spacing and the number of steps (the minor spacing follows); the minor lines are
// hidden by making their colour clear, and while the minor colour is not one of the user's
// own it follows the major colour at the default minor alpha.

#include <TavloUI/Inspectors/CanvasInspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <QtCore/QHashFunctions>
#include <QtGui/QColor>

/// Grid colours gathered over several canvases are told apart by what they show.
inline size_t qHash(const QColor &color, size_t seed = 0)
{
    return qHash(quint64(color.rgba64()), seed);
}

/// Which families of grid lines show.
enum class GridViewDisplay { major, minor, both, mixed };

class TAVLOUI_EXPORT GridViewModel : public CanvasInspectorViewModel
{
public:
    explicit GridViewModel(TavloViewModel *viewModel);

    /// The alpha of the default minor grid colour.
    static double defaultMinorGridAlpha();

    void updatePalette() override;

    ViewModelInspectedValue<VTModel, QColor> majorGridColor;
    ViewModelInspectedValue<VTModel, QColor> minorGridColor;
    ViewModelInspectedValue<VTModel, double> minorGridColorAlpha;
    ViewModelInspectedValue<VTModel, double> majorGridSpacing;
    ViewModelInspectedValue<VTModel, int> minorGridSteps;
    ViewModelInspectedValue<VTModel, double> minorGridSpacing;
    ViewModelInspectedValue<VTModel, bool> snapsToGrid;
    ViewModelInspectedValue<VTModel, bool> showsGridLines;
    ViewModelInspectedValue<VTModel, bool> showsMajor;
    ViewModelInspectedValue<VTModel, bool> gridInFront;
    ViewModelInspectedValue<VTModel, bool> printsGrid;

    GridViewDisplay gridViewDisplay() const;
    void setGridViewDisplay(GridViewDisplay display);
    /// Whether the minor colour is one of its own rather than the major one's.
    MultipleValues<bool> customMinorGridColor() const { return current(m_customMinorColor); }
    /// Back to false, the minor colour follows the major colour again (unless only the major
    /// lines show).
    void setCustomMinorGridColor(const MultipleValues<bool> &custom);
    bool isDefaultMajorGridColor() const;

    /// `color` with alpha `alpha`.
    static QColor withAlpha(QColor color, double alpha);
    /// Colours that look alike.
    static bool isSimilar(const QColor &a, const QColor &b);

private:
    MultipleValues<bool> m_customMinorColor = MultipleValues<bool>::one(false);
};
