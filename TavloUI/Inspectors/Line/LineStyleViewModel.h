#pragma once
// The line palette's view model: line type, the tail and head line ends (as arrow indexes),
// their scales and whether they are linked, the corner radius and the hops of the inspected
// lines (the selected lines, else the line tool's prototype, or the theme editor's styles),
// and the line options the palette's checkboxes show: labels clipping the stroke and legacy
// routing.
//
// Arrow index: 0 is no line end, k >= 1 the k-th entry of LineEnd::allLineEnds() (an end the
// list does not hold reads as 0). Every edit rebuilds each editable line's line style with one
// builder and stores it with setLineStyle(), which registers the undo.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Styles/StyleEnums.h>

class LineEnd;
class LineGraphic;

class TAVLOUI_EXPORT LineStyleViewModel : public LineGraphicInspectorViewModel
{
public:
    explicit LineStyleViewModel(TavloViewModel *viewModel);

    void updatePalette() override;
    bool showsTranslations() const override { return false; }
    /// The base's graphics that are lines.
    GraphicList inspectedGraphics() const override;

    /// The graphics the last refresh inspected (the same list object while the selection stays).
    const GraphicList &graphics() const { return current(m_graphics); }
    /// The lines among them.
    const std::vector<std::shared_ptr<LineGraphic>> &lineGraphics() const { return current(m_lineGraphics); }

    /// The arrow index of a line end: 0 for none and for ends the list does not hold.
    static int arrowIndex(const LineEnd *lineEnd);

    ViewModelInspectedValue<Graphic, VTLineType> &lineType() { return m_lineType; }
    /// An index past the end list writes nothing.
    ViewModelInspectedValue<Graphic, int> &headArrow() { return m_headArrow; }
    ViewModelInspectedValue<Graphic, int> &tailArrow() { return m_tailArrow; }
    /// Scale factors (1 is as drawn); factors that are not finite or huge write nothing.
    ViewModelInspectedValue<Graphic, double> &headScale() { return m_headScale; }
    ViewModelInspectedValue<Graphic, double> &tailScale() { return m_tailScale; }
    ViewModelInspectedValue<Graphic, bool> &linkEndScales() { return m_linkEndScales; }
    /// In points; a radius that is not a length writes nothing.
    ViewModelInspectedValue<Graphic, double> &cornerRadius() { return m_cornerRadius; }
    ViewModelInspectedValue<Graphic, VTHopType> &hopType() { return m_hopType; }

    /// Reverses every editable line; nothing when an editable graphic is not a line.
    void reverseLines();

    /// Whether the inspected lines' labels clip their stroke (none without lines); writing
    /// sets it on the editable lines.
    /// Whether other lines may glue to the inspected graphics; written to the editable ones.
    MultipleValues<bool> allowConnections() const;
    void setAllowConnections(bool allow);
    MultipleValues<bool> labelsClipDrawing() const;
    void setLabelsClipDrawing(bool clip);
    /// Whether the inspected lines route the older way; writing sets it on the editable lines.
    MultipleValues<bool> useLegacyRouting() const;
    void setUseLegacyRouting(bool legacy);


private:
    std::vector<std::shared_ptr<LineGraphic>> editableLines() const;

    GraphicList m_graphics;
    std::vector<std::shared_ptr<LineGraphic>> m_lineGraphics;
    ViewModelInspectedValue<Graphic, VTLineType> m_lineType;
    ViewModelInspectedValue<Graphic, int> m_headArrow;
    ViewModelInspectedValue<Graphic, int> m_tailArrow;
    ViewModelInspectedValue<Graphic, double> m_headScale;
    ViewModelInspectedValue<Graphic, double> m_tailScale;
    ViewModelInspectedValue<Graphic, bool> m_linkEndScales;
    ViewModelInspectedValue<Graphic, double> m_cornerRadius;
    ViewModelInspectedValue<Graphic, VTHopType> m_hopType;
};
