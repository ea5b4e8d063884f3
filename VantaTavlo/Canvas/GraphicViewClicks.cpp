// The selection tool's click rules: what a press on a graphic that ended without a drag does
// to the selection and the open groups, with Shift or Ctrl toggling, table cell ranges, and
// the graphic whose crop is edited hit all over its image; and the smart guides a press held
// still on a graphic shows.

#include "GraphicView.h"

#include "Overlay/OverlayView.h"
#include "Overlay/SelectionHudPresenter.h"
#include "Preferences/PreferencesController.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Interaction/ImageCropTracking.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QTimer>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

constexpr const char *AlwaysSubselectKey = "AlwaysSubselectIntoVirtualGroups";

// Either modifier alone makes a toggle click. The two differ further on: selectTableRange asks for
// Shift, so a Ctrl click adds a single cell where a Shift click can add a range.
bool isToggleClick(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

bool singleClickTogglesHUD()
{
    return PreferencesController::sharedPreferenceController().singleClickTogglesSelectionHUD();
}

} // namespace

// The preference is looked up on each call, with false as its default, so a changed setting takes
// effect at the next click.
bool GraphicView::alwaysSubselect()
{
    return VFPreference::preferenceForKey(QString::fromLatin1(AlwaysSubselectKey), false)->boolValue();
}

bool GraphicView::isGraphicHitByPoint(const Graphic &graphic, const QPointF &point, double padding,
                                      bool clickThrough) const
{
    // The graphic whose crop is edited gets an extra test against its image. A miss falls through
    // to the ordinary test, so this override can add hits but takes none away.
    if (&graphic == m_cropEditingGraphic.get())
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic); solid && ImageCropping::imageHitByPoint(*solid, point))
            return true;
    return TavloView::isGraphicHitByPoint(graphic, point, padding, clickThrough);
}

// Runs the click rules for a press that is already over. It fills m_waiting as the state of a
// press on `target` and ends that press at once through clickEnded. While a tracking is under way
// it does nothing, because that state would be overwritten.
void GraphicView::clickWithoutDrag(const GraphicPtr &target, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    VTSelection *sel = selection();
    if (!target || !sel || isTracking())
        return;
    m_waiting = {};
    m_waiting.active = true;
    m_waiting.pressPoint = point;
    m_waiting.pressViewPoint = documentToView(point);
    m_waiting.modifiers = modifiers;
    m_waiting.target = target;
    // Whether the target was selected, and the selection itself, are recorded before any rule
    // runs; clickEnded and selectClicked decide by these and not by a selection they have already
    // changed.
    m_waiting.targetWasSelected = sel->graphicIsSelected(target.get());
    m_waiting.selectionAtPress = sel->selectedGraphics();
    clickEnded();
}

// Sorts a finished click into four cases: an unselected target is toggled in or selected; a
// selected one is toggled out with a modifier; a selected group hands the click to the member
// under the point; anything else goes to selectClicked.
void GraphicView::clickEnded()
{
    // The press is copied before m_waiting is reset. The copy keeps the target alive for the
    // reference taken below, and a hold timer firing later finds no active press.
    const WaitForDrag click = m_waiting;
    m_waiting = {};
    clearHoldGuides();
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
        // With members A and B selected, a toggle click on A leaves B and the group stays open. A
        // second one on B leaves no member selected, so the group leaves the open groups and is
        // selected itself.
        if (!othersSelected) {
            std::vector<Group *> groups = m_openGroups;
            groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
            setOpenGroups(std::move(groups));
            sel->selectGraphic(group->shared_from_this());
        }
        sel->endSelectionChange();
        invalidateAll();
        return;
    }
    // A click on a selected group goes one level down. If single clicks toggle the HUD, the member
    // is picked from the second click on, and the first falls through to selectClicked; otherwise
    // the first click picks it. A point that hits no member also falls through.
    if (auto *group = dynamic_cast<Group *>(target.get())) {
        if (GraphicPtr member = firstLevelHitGraphic(click.pressPoint, group->graphics(), hitPadding())) {
            if (!singleClickTogglesHUD()) {
                sel->clearAndSelectGraphic(member);
                return;
            }
            if (m_clickCount > 1) {
                // Taken before the selection is replaced, since the last call needs the earlier
                // graphics to select their ancestors again at the level that is then open.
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

// Makes the target the selection, or keeps a multiple selection it belongs to. With three graphics
// selected, a click on one keeps all three; with alwaysSubselect the target alone remains, which
// differs from `before` and so leaves the HUD as it is.
void GraphicView::selectClicked(const WaitForDrag &click)
{
    VTSelection *sel = selection();
    const GraphicPtr &target = click.target;
    const GraphicList before = sel->selectedGraphics();
    // A click on one graphic of a multiple selection keeps the selection, unless the
    // preference asks to pick that graphic out of it.
    if (!sel->graphicIsSelected(target.get()) || alwaysSubselect() || click.selectionAtPress.size() < 2)
        sel->clearAndSelectGraphic(target);
    else
        sel->clearAndSelectGraphics(click.selectionAtPress);
    resetOpenGroups(target.get());
    // A click on the selection as it stands shows or hides the HUD.
    if (click.targetWasSelected && sel->selectedGraphics() == before && m_controller && m_controller->selectionHud())
        m_controller->selectionHud()->toggleSelectionHud();
}

// Adds the target to the selection or takes it out. While guides are selected the click counts as
// a plain one.
void GraphicView::toggleClicked(const WaitForDrag &click)
{
    VTSelection *sel = selection();
    const GraphicPtr &target = click.target;
    if (!sel->selectedGuides().empty()) {
        selectClicked(click);
        return;
    }
    // Stays empty when the target is deselected or lies in the open group, and the last step then
    // has nothing to select.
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
    // The open groups must be settled before the earlier selection is restored, because the next
    // call reads the innermost open one. Say A is selected in open group G and top-level B is
    // clicked: once no group is open, A gives way to G, and B is selected again as itself.
    resetOpenGroups(target.get());
    selectOpenGroupsForPreviousSelection(previous);
    sel->endSelectionChange();
}

// Selects the block of cells between the last selected cell and the clicked one. False means that
// nothing was changed, and the caller then adds the clicked graphic alone.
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
    // The steps carry the direction, so a range may run any way. From column 3, row 1 to column 1,
    // row 2 the column step is -1 and the row step 1: columns 3, 2, 1 of row 1, then of row 2.
    // Both loops test for their end after the body, so the last cell is included.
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

// Climbs from each earlier graphic to the ancestor that lies directly in the innermost open group,
// or to the top-level one when no group is open. Graphics outside the open group find no such step
// and are dropped; two members of one group select it once.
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

// The timer carries the serial of its press. A newer press or clearHoldGuides raises
// m_pressSerial, so after half a second a stale timer finds another number and does nothing, as it
// does once a gesture has begun.
void GraphicView::scheduleHoldGuides()
{
    const quint64 press = ++m_pressSerial;
    QTimer::singleShot(500, this, [this, press] {
        if (press == m_pressSerial && m_waiting.active && !m_gesture)
            showHoldGuides();
    });
}

void GraphicView::showHoldGuides()
{
    VTModel *model = graphModel();
    OverlayView *overlay = overlayView();
    if (!model || !overlay || !m_waiting.target)
        return;
    GraphicList moving = selectedGraphics();
    if (moving.size() < 2)
        moving = {m_waiting.target};
    const std::unordered_set<const Graphic *> held = [&] {
        std::unordered_set<const Graphic *> set;
        for (const GraphicPtr &g : moving)
            set.insert(g.get());
        return set;
    }();
    // The held graphics are taken out of the candidates, or they would line up with themselves.
    GraphicList others = model->graphics();
    std::erase_if(others, [&](const GraphicPtr &g) { return held.count(g.get()) > 0; });
    const VTGuideCache cache(others, model);
    if (!cache.useSmartGuides())
        return;
    // Several graphics line up by the frame of the multiple selection.
    GraphicPtr lining = moving.front();
    if (moving.size() > 1)
        lining = ShapedGraphic::make(virtualGroupBounds());
    // One pixel in document units is the tolerance: 0.5 at two pixels per point. The lower bound
    // keeps a scale of zero from dividing by zero.
    const double touching = 1.0 / std::max(pixelsPerPoint(), 1e-6);
    std::vector<QLineF> lines;
    for (const VTGuidePtr &guide : cache.guidesWithDelta({}, *lining, touching))
        lines.push_back(guide->segment());
    // Leaving before the flag is set matters: clearHoldGuides then leaves alone guides that were
    // not put up here.
    if (lines.empty())
        return;
    overlay->setActiveGuides(std::move(lines));
    m_holdGuidesShown = true;
}

void GraphicView::clearHoldGuides()
{
    // Raised even when no guides are shown, since this is what calls off a timer still running.
    ++m_pressSerial;
    if (!std::exchange(m_holdGuidesShown, false))
        return;
    if (OverlayView *overlay = overlayView())
        overlay->setActiveGuides({});
}
