/*
 * Turns the selection into labels, label connections and carrying lines, and exposes their values
 * to the label palette. Two helper view models do the collecting: one yields the connections, the
 * other the lines, and each filters its own editable objects. LabelViewModel.updatePalette feeds
 * these lists into the inspected values, stores the lines and then announces the refresh. Writes
 * of the clipping flag go to the editable lines collected at that moment, not to the stored list.
 */
#include "LabelViewModel.h"

#include <TavloUI/Inspectors/InspectedNumbers.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>

#include <Vanta/CachedDowncast.h>

namespace {

/// Whether the window lets `line` and what rides on it be edited.
bool isEditableLine(const InspectorViewModel &inspector, const LineGraphic *line)
{
    return line && inspector.viewModel() && !inspector.viewModel()->readOnly() && line->isEditable();
}

/// The line a label rides on, when it is a line.
std::shared_ptr<LineGraphic> lineOfLabel(const Graphic &label)
{
    // Null when the label has no connection or the connection has no target, so callers must test
    // the result.
    return label.labelConnection() ? label.labelConnection()->target() : nullptr;
}

} // namespace

// ConnectionInspectorViewModel -----------------------------------------------------------------

GraphicList ConnectionInspectorViewModel::inspectedGraphics() const
{
    GraphicList labels;
    for (const GraphicPtr &graphic : InspectorViewModel::inspectedGraphics()) {
        // A selected line stands for all its labels. A line with three labels selected together
        // with one of those labels gives four entries.
        if (const auto *line = cachedDowncast<const LineGraphic>(graphic.get()))
            labels.insert(labels.end(), line->labels().begin(), line->labels().end());
        else if (graphic->isLineLabel())
            labels.push_back(graphic);
    }
    return labels;
}

std::vector<std::shared_ptr<VTLabelConnection>> ConnectionInspectorViewModel::labelConnections() const
{
    std::vector<std::shared_ptr<VTLabelConnection>> connections;
    // Labels without a connection are skipped, so this list can be shorter than inspectedGraphics
    // and must not be matched to it by index.
    for (const GraphicPtr &label : inspectedGraphics())
        if (label->labelConnection())
            connections.push_back(label->labelConnection());
    return connections;
}

std::vector<InspectedObject> ConnectionInspectorViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    for (const auto &connection : labelConnections())
        if (isEditableLine(*this, connection->line()))
            objects.emplace_back(connection);
    return objects;
}

// LabeledLinesInspectorViewModel ---------------------------------------------------------------

std::vector<std::shared_ptr<LineGraphic>> LabeledLinesInspectorViewModel::labeledLines() const
{
    std::vector<std::shared_ptr<LineGraphic>> lines;
    for (const GraphicPtr &graphic : InspectorViewModel::inspectedGraphics()) {
        // A line without labels ends in this branch and is dropped; it is not tried as a label. A
        // line selected along with two of its labels is listed three times.
        if (auto line = cachedPointerCast<LineGraphic>(graphic)) {
            if (!line->labels().empty())
                lines.push_back(std::move(line));
        } else if (auto carrier = lineOfLabel(*graphic)) {
            lines.push_back(std::move(carrier));
        }
    }
    return lines;
}

GraphicList LabeledLinesInspectorViewModel::inspectedGraphics() const
{
    const auto lines = labeledLines();
    return GraphicList(lines.begin(), lines.end());
}

std::vector<InspectedObject> LabeledLinesInspectorViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    // Each line is stored as a GraphicPtr, and setLabelsClipDrawing casts it back to LineGraphic.
    for (const auto &line : labeledLines())
        if (isEditableLine(*this, line.get()))
            objects.emplace_back(GraphicPtr(line));
    return objects;
}

// LabelViewModel -------------------------------------------------------------------------------

LabelViewModel::LabelViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel),
      m_connections(std::make_shared<ConnectionInspectorViewModel>(viewModel)),
      m_labeledLines(std::make_shared<LabeledLinesInspectorViewModel>(viewModel)),
      m_offset(ViewModelInspectedValue<VTLabelConnection, double>::withValueGetter(
          [](VTLabelConnection &c) { return c.offset(); },
          [](VTLabelConnection &c, const double &offset) {
              if (InspectedNumbers::isOffset(offset))
                  c.setOffset(offset);
          })),
      m_position(ViewModelInspectedValue<VTLabelConnection, double>::withValueGetter(
          [](VTLabelConnection &c) { return c.position(); },
          [](VTLabelConnection &c, const double &position) {
              if (InspectedNumbers::isFraction(position))
                  c.setPosition(position);
          })),
      m_orientation(ViewModelInspectedValue<VTLabelConnection, VTRotationType>::withAccessors(
          &VTLabelConnection::rotationType, &VTLabelConnection::setRotationType)),
      m_customOrientationAngle(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &label) { return label.rotation(); },
          [](Graphic &label, const double &angle) {
              if (InspectedNumbers::isAngle(angle))
                  label.setRotation(angle);
          }))
{
}

GraphicList LabelViewModel::inspectedGraphics() const
{
    return m_connections->inspectedGraphics();
}

GraphicList LabelViewModel::editableGraphics() const
{
    GraphicList labels;
    if (effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor)
        return labels;
    // The temporary shared pointer from lineOfLabel lives until the end of the condition, so the
    // raw pointer stays valid during the check. A label without a line gives null and is left out.
    for (const GraphicPtr &label : inspectedGraphics())
        if (!label->isLocked() && isEditableLine(*this, lineOfLabel(*label).get()))
            labels.push_back(label);
    return labels;
}

void LabelViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const GraphicList labels = inspectedGraphics();
    if (effectiveInspectorSource() == GraphicInspectorSource::ThemeEditor) {
        m_offset.reset();
        m_position.reset();
        m_orientation.reset();
        m_customOrientationAngle.reset();
    } else {
        // Offset, position and orientation belong to the connection and are updated with
        // m_connections, whose editable objects depend on the line alone. The angle belongs to the
        // label graphic and is updated with this object, whose editableGraphics also leaves out
        // locked labels.
        m_offset.update(m_connections->labelConnections(), *m_connections);
        m_position.update(m_connections->labelConnections(), *m_connections);
        m_orientation.update(m_connections->labelConnections(), *m_connections);
        m_customOrientationAngle.update(labels, *this);
    }
    // The lines are stored before didRefresh, because the palette's refresh callback reads them
    // through noLinesInspected and labelsClipDrawing.
    m_inspectedLines = m_labeledLines->labeledLines();
    didRefresh();
}

bool LabelViewModel::hasLinesWithMultipleLabels() const
{
    // The base class list is named explicitly: this class's override returns the labels, and the
    // lines that carry them would be missing from it. A label selected without its line therefore
    // does not count, even if that line has several.
    for (const GraphicPtr &graphic : GraphicInspectorViewModel::inspectedGraphics())
        if (const auto *line = cachedDowncast<const LineGraphic>(graphic.get()); line && line->labels().size() > 1)
            return true;
    return false;
}

bool LabelViewModel::isCustomOrientation() const
{
    // False for mixed orientations and for no labels; isOne has to be tested before singleValue is
    // dereferenced.
    const MultipleValues<VTRotationType> &type = m_orientation.wrappedValue();
    return type.isOne() && *type.singleValue() == VTRotationType::Custom;
}

MultipleValues<bool> LabelViewModel::labelsClipDrawing() const
{
    return MultipleValues<bool>(current(m_inspectedLines), [](const auto &line) { return std::optional(line->labelsClipDrawing()); });
}

void LabelViewModel::setLabelsClipDrawing(bool clip)
{
    performEdit([this, clip] {
        // A line listed more than once simply receives the same flag again.
        for (const InspectedObject &object : m_labeledLines->editableObjects())
            if (auto *line = detail::editableObjectAs<LineGraphic>(object))
                line->setLabelsClipDrawing(clip);
    });
}
