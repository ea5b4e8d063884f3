#pragma once
// The label palette's view models. A line label is a graphic riding on a line through its
// label connection, which holds its position along the line (0 to 1), its offset across it
// (points) and its orientation; the label graphic holds its rotation, the angle of the custom
// orientation. LabelViewModel inspects those four values over every label of the selection
// (the labels of selected lines and selected labels, groups looked through) and the lines that
// carry them, whose "labels clip the stroke" flag it shows as one value.
//
// A label is edited only while its line is editable (unlocked, on an unlocked layer, in a
// writable document); its rotation only while the label itself is unlocked too.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/LineGraphicTypes.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>

class LineGraphic;

/// Which selected graphics are labels, and their label connections.
class TAVLOUI_EXPORT ConnectionInspectorViewModel : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;
    /// The labels of selected lines, in each line's order, and selected labels: a label
    /// selected with its line is listed twice.
    GraphicList inspectedGraphics() const override;
    /// The connections of the inspected labels.
    std::vector<std::shared_ptr<VTLabelConnection>> labelConnections() const;
    /// The connections of labels whose line is editable.
    std::vector<InspectedObject> editableObjects() const override;
};

/// The lines that carry the selected labels.
class TAVLOUI_EXPORT LabeledLinesInspectorViewModel : public InspectorViewModel
{
public:
    using InspectorViewModel::InspectorViewModel;
    /// Selected lines with labels, and the line of each selected label (repeats kept).
    std::vector<std::shared_ptr<LineGraphic>> labeledLines() const;
    GraphicList inspectedGraphics() const override;
    /// The editable ones of the labeled lines.
    std::vector<InspectedObject> editableObjects() const override;
};

class TAVLOUI_EXPORT LabelViewModel : public GraphicInspectorViewModel
{
public:
    explicit LabelViewModel(TavloViewModel *viewModel);

    void updatePalette() override;
    /// Where labels sit on their lines, which moves with them.
    bool showsTranslations() const override { return false; }
    /// The labels (ConnectionInspectorViewModel's).
    GraphicList inspectedGraphics() const override;
    /// The unlocked labels on editable lines; no prototype takes a label's values.
    GraphicList editableGraphics() const override;
    GraphicList inspectablePrototypeGraphics() const override { return {}; }

    const std::shared_ptr<ConnectionInspectorViewModel> &connectionInspectorViewModel() const { return m_connections; }
    const std::shared_ptr<LabeledLinesInspectorViewModel> &labeledLinesInspectorViewModel() const { return m_labeledLines; }

    /// Across the line, in points; offsets that are not finite or huge write nothing.
    ViewModelInspectedValue<VTLabelConnection, double> &offset() { return m_offset; }
    /// Along the line, 0 (tail) to 1 (head); anything else writes nothing.
    ViewModelInspectedValue<VTLabelConnection, double> &position() { return m_position; }
    ViewModelInspectedValue<VTLabelConnection, VTRotationType> &orientation() { return m_orientation; }
    /// The labels' rotation, in degrees.
    ViewModelInspectedValue<Graphic, double> &customOrientationAngle() { return m_customOrientationAngle; }

    /// The lines of the last refresh (a line once per selected label of it, and once for itself).
    const std::vector<std::shared_ptr<LineGraphic>> &inspectedLines() const { return current(m_inspectedLines); }
    bool noLinesInspected() const { return m_inspectedLines.empty(); }
    /// Whether a selected line carries more than one label.
    bool hasLinesWithMultipleLabels() const;
    /// Whether every label has the custom orientation.
    bool isCustomOrientation() const;
    /// The largest offset the palette's slider reaches either way, in points.
    static constexpr double maxLabelOffset = 40.0;
    /// Whether the inspected lines' labels clip their stroke; writing sets it on the editable
    /// ones.
    MultipleValues<bool> labelsClipDrawing() const;
    void setLabelsClipDrawing(bool clip);


private:
    std::shared_ptr<ConnectionInspectorViewModel> m_connections;
    std::shared_ptr<LabeledLinesInspectorViewModel> m_labeledLines;
    std::vector<std::shared_ptr<LineGraphic>> m_inspectedLines;
    ViewModelInspectedValue<VTLabelConnection, double> m_offset;
    ViewModelInspectedValue<VTLabelConnection, double> m_position;
    ViewModelInspectedValue<VTLabelConnection, VTRotationType> m_orientation;
    ViewModelInspectedValue<Graphic, double> m_customOrientationAngle;
};
