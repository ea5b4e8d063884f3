#pragma once
// The units palette's view model: the display units, the drawing scale (as the text the
// canvas's scale reads and prints), whether graphics rescale with the scale, and the ruler
// origin of the selected canvases, or of the current canvas when none is selected. It makes
// the scale presets the scale combo box offers and carries the ruler-origin commands.

#include <TavloUI/Inspectors/CanvasInspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Scale/DistanceUnit.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class TAVLOUI_EXPORT UnitsViewModel : public CanvasInspectorViewModel
{
public:
    explicit UnitsViewModel(TavloViewModel *viewModel);

    void updatePalette() override;

    ViewModelInspectedValue<VTModel, DistanceUnit> displayUnits;
    /// True: graphics rescale with the scale; false: they keep their apparent size.
    ViewModelInspectedValue<VTModel, bool> enforceScale;
    /// The ruler origin measured from the origin of the canvas's finite rectangle.
    ViewModelInspectedValue<VTModel, double> xOrigin;
    ViewModelInspectedValue<VTModel, double> yOrigin;

    /// The shown canvases' scale text: empty without one, "Mixed" when they differ.
    QString scaleString() const { return m_cachedScale.value_or(QString()); }
    /// Gives every shown canvas the scale `text`; text that is no scale changes nothing.
    void setScaleString(const QString &text);

    /// Puts the current canvas's ruler origin back at its base origin.
    void resetRulerOrigin();
    /// Moves it to the top left of the current selection; nothing without a selection.
    void setRulerOriginToSelection();
    /// Moves it to the top left of the canvas's graphics; nothing without graphics.
    void setRulerOriginToContent();

    /// The scale presets for display units `units` (also kept as currentScaleStrings()).
    QStringList scaleStrings(DistanceUnit units);
    const QStringList &currentScaleStrings() const { return current(m_currentScaleStrings); }

    // The scale combo box's items: none while the display units differ.
    int numberOfItems();
    QString itemAt(int index);
    /// The position of `text`, or of the preset it reads back as; -1 when there is none.
    int indexOfItem(const QString &text);

    /// A length in `unit` as the presets write it: medium ("12 in") or short ("12\"").
    static QString measurementText(double value, DistanceUnit unit, bool shortStyle);

private:
    std::optional<QString> m_cachedScale;
    QStringList m_currentScaleStrings;
};
