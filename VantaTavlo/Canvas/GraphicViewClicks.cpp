// The selection tool's click rules: what a press on a graphic that ended without a drag does
// to the selection and the open groups, with Shift or Ctrl toggling, table cell ranges, and
// the graphic whose crop is edited hit all over its image.

#include "GraphicView.h"

#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Interaction/ImageCropTracking.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFPreference.h>

#include <algorithm>

namespace {

constexpr const char *AlwaysSubselectKey = "AlwaysSubselectIntoVirtualGroups";

bool isToggleClick(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool singleClickTogglesHUD()
{
    return PreferencesController::sharedPreferenceController().singleClickTogglesSelectionHUD();
}

} // namespace

bool GraphicView::alwaysSubselect()
{
    return VFPreference::preferenceForKey(QString::fromLatin1(AlwaysSubselectKey), false)->boolValue();
}

bool GraphicView::isGraphicHitByPoint(const Graphic &graphic, const QPointF &point, double padding,
                                      bool clickThrough) const
{
    if (&graphic == m_cropEditingGraphic.get())
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic); solid && ImageCropping::imageHitByPoint(*solid, point))
            return true;
    return TavloView::isGraphicHitByPoint(graphic, point, padding, clickThrough);
}

void GraphicView::clickEnded()
{
    const WaitForDrag click = m_waiting;
    m_waiting = {};
    const GraphicPtr &target = click.target;
    const bool toggle = isToggleClick(click.modifiers);
    if (!click.targetWasSelected) {
        if (toggle)
            toggleClicked(click);
        else
            selectClicked(click);
        return;
    }
    VTSelection *sel = selection();
    if (toggle) {
        Group *group = target->group();
        if (!group) {
            toggleClicked(click);
            return;
        }
        // The last selected member of a group toggled off leaves the group itself selected.
        sel->beginSelectionChange();
        sel->deselectGraphic(target.get());
        const GraphicList members = group->graphics();
        const bool othersSelected = std::any_of(members.begin(), members.end(),
                                                [&](const GraphicPtr &m) { return sel->graphicIsSelected(m.get()); });
        if (!othersSelected) {
            m_openGroups.erase(std::remove(m_openGroups.begin(), m_openGroups.end(), group), m_openGroups.end());
            sel->selectGraphic(group->shared_from_this());
        }
        sel->endSelectionChange();
        invalidateAll();
        return;
    }
    if (auto *group = dynamic_cast<Group *>(target.get())) {
        if (GraphicPtr member = firstLevelHitGraphic(click.pressPoint, group->graphics(), hitPadding())) {
            if (!singleClickTogglesHUD()) {
                sel->clearAndSelectGraphic(member);
                return;
            }
            if (m_clickCount > 1) {
                const GraphicList previous = sel->selectedGraphics();
                sel->clearAndSelectGraphic(member);
                resetOpenGroups(target.get());
                selectOpenGroupsForPreviousSelection(previous);
                return;
            }
        }
    }
    selectClicked(click);
}

void GraphicView::selectClicked(const WaitForDrag &click)
{
    VTSelection *sel = selection();
    const GraphicPtr &target = click.target;
    // A click on one graphic of a multiple selection keeps the selection, unless the
    // preference asks to pick that graphic out of it.
    if (!sel->graphicIsSelected(target.get()) || alwaysSubselect() || click.selectionAtPress.size() < 2)
        sel->clearAndSelectGraphic(target);
    else
        sel->clearAndSelectGraphics(click.selectionAtPress);
    resetOpenGroups(target.get());
}

void GraphicView::toggleClicked(const WaitForDrag &click)
{
    VTSelection *sel = selection();
    const GraphicPtr &target = click.target;
    if (!sel->selectedGuides().empty()) {
        selectClicked(click);
        return;
    }
    GraphicList previous;
    sel->beginSelectionChange();
    if (sel->graphicIsSelected(target.get())) {
        sel->deselectGraphic(target.get());
    } else {
        if (!selectTableRange(click))
            sel->selectGraphic(target);
        // A graphic outside the open group closes it: what was selected inside it gives way to
        // its ancestors at the level of the clicked graphic.
        if (target->group() != innermostOpenGroup()) {
            previous = sel->selectedGraphics();
            sel->clearSelection();
        }
    }
    resetOpenGroups(target.get());
    selectOpenGroupsForPreviousSelection(previous);
    sel->endSelectionChange();
}

bool GraphicView::selectTableRange(const WaitForDrag &click)
{
    auto *table = dynamic_cast<TableGroup *>(innermostOpenGroup());
    if (!(click.modifiers & Qt::ShiftModifier) || click.selectionAtPress.empty() || !table)
        return false;
    const GraphicPtr &last = click.selectionAtPress.back();
    if (last->group() != table || click.target->group() != table)
        return false;
    const auto from = table->tableBoundsOfGraphic(last.get());
    const auto to = table->tableBoundsOfGraphic(click.target.get());
    const int columnStep = to[0] >= from[0] ? 1 : -1;
    const int rowStep = to[1] >= from[1] ? 1 : -1;
    GraphicList cells;
    for (int row = from[1];; row += rowStep) {
        for (int column = from[0];; column += columnStep) {
            if (GraphicPtr cell = table->graphicAtRow(row, column))
                cells.push_back(cell);
            if (column == to[0])
                break;
        }
        if (row == to[1])
            break;
    }
    selection()->selectGraphics(cells);
    return true;
}

void GraphicView::selectOpenGroupsForPreviousSelection(const GraphicList &previous)
{
    VTSelection *sel = selection();
    const Group *open = innermostOpenGroup();
    for (const GraphicPtr &graphic : previous) {
        for (Graphic *step = graphic.get(); step; step = step->group()) {
            if (step->group() == open) {
                if (!sel->graphicIsSelected(step))
                    sel->selectGraphic(step->shared_from_this());
                break;
            }
        }
    }
}
