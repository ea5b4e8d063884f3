/*
 * Decides what a double-click on a line does and carries it out. perform first turns away clicks
 * that may not edit, then asks addsLabel which of two paths to take: the text tool creates a label
 * and the mode controller opens it for typing, or insertPoint adds a vertex inside an undoable
 * change. The result tells the caller whether anything was done.
 */
#include "LineDoubleClick.h"

#include "GraphicView.h"
#include "Preferences/VTModePreferences.h"
#include "Tools/CreationTools.h"
#include "Tools/EditingTools.h"
#include "Tools/VTModeController.h"
#include "Tools/VTToolManager.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/VFPreference.h>

#include <limits>

namespace LineDoubleClick {

namespace {

/// The point of segment a-b nearest `point`.
QPointF nearestOnSegment(const QPointF &a, const QPointF &b, const QPointF &point)
{
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    if (length <= 0)
        return a;
    const double t = std::clamp(QPointF::dotProduct(point - a, d) / length, 0.0, 1.0);
    return a + t * d;
}

} // namespace

bool addsLabel(Qt::KeyboardModifiers modifiers)
{
    const bool labelFirst = VFPreference::preferenceForKey(VTModePreferences::DoubleClickCreatesLabelKey)->boolValue();
    // Exclusive or: with the setting on, a plain click gives a label and Alt a point; with it off,
    // the reverse.
    return labelFirst != bool(modifiers & Qt::AltModifier);
}

bool insertPoint(LineGraphic &line, const QPointF &point)
{
    const std::vector<QPointF> &points = line.points();
    if (line.lineType() == VTLineType::Bezier || points.size() < 2)
        return false;
    int index = 1;
    QPointF best = points.front();
    double bestDistance = std::numeric_limits<double>::max();
    // Squared distances are enough for comparing. With points (0,0), (10,0), (10,10) and a click
    // at (9,4), the first segment scores 16 and the second 1, so (10,4) goes in at index 2. On a
    // tie the earlier segment stays.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF candidate = nearestOnSegment(points[i], points[i + 1], point);
        const QPointF offset = candidate - point;
        const double distance = QPointF::dotProduct(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
            index = int(i) + 1;
        }
    }
    line.insertPoint(best, index);
    return true;
}

bool perform(GraphicView &view, LineGraphic &line, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    VTModel *model = view.graphModel();
    if (!model || view.isReadOnly() || view.presentationMode() || line.isLocked() || line.ancestorIsLocked())
        return false;
    if (addsLabel(modifiers)) {
        VTTextTool *text = VTToolManager::sharedToolManager().firstToolOfClass<VTTextTool>();
        VTModeController *modes = VTModeController::forView(&view);
        const GraphicPtr label = text ? text->addLabel(line, point, view) : nullptr;
        if (!label)
            return false;
        // Without a mode controller the label still exists, so the result is true though no typing
        // starts.
        if (modes)
            modes->editText(label, &point);
        return true;
    }
    bool inserted = false;
    performUndoableChange(*model, UndoStrings::tr("Add Point"), [&] { inserted = insertPoint(line, point); });
    return inserted;
}

} // namespace LineDoubleClick
