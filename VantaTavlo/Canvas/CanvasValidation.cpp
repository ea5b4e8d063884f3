/*
 * Answers, for one command identifier at a time, whether the command can run in the given canvas
 * state, by walking a chain of string comparisons to a small predicate. Control enters at
 * validateMenuItem or validate; the first applies window-level checks and hands over to the
 * second, which runs the read-only gate, then the rules for the context menu's graphic, then the
 * rules for the selection. The predicates share no state beyond the CanvasCommandState passed in,
 * and most read the selection through selected or anySelected. The order of the checks matters,
 * because the first match returns and later rules are not consulted.
 */
#include "CanvasValidation.h"

#include "CanvasCommandIds.h"

#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloUI/Styles/TextAlignHelper.h>
#include <TavloUI/Styles/VTStyleMatrix.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ImageSize.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Layout/AlignHelper.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/TextStyles/TextToShapes.h>

#include <QtCore/QMimeData>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>
#include <utility>

namespace CanvasValidation {

namespace {

using namespace CommandIds;
namespace Ids = EditingCommandIds;

// Turns a rule's result into a final answer. It cannot yield Undecided, so a command that must be
// left to the caller has to fall through to the end of the chain instead.
CommandAnswer answer(bool enabled)
{
    return enabled ? CommandAnswer::Enabled : CommandAnswer::Disabled;
}

// A null selection becomes an empty list, so callers can loop or count without a null check. A
// non-empty result therefore proves that state.selection is not null, and several rules below
// dereference it on that ground.
GraphicList selected(const CanvasCommandState &state)
{
    return state.selection ? state.selection->selectedGraphics() : GraphicList {};
}

// False for an empty or null selection, since the test then never runs. Inside the test
// state.selection is known to be non-null. One matching graphic is enough, so a mixed selection
// enables the command.
bool anySelected(const CanvasCommandState &state, const std::function<bool(const Graphic &)> &test)
{
    const GraphicList graphics = selected(state);
    return std::any_of(graphics.begin(), graphics.end(), [&](const GraphicPtr &g) { return test(*g); });
}

bool guidesSelected(const CanvasCommandState &state)
{
    return state.selection && !state.selection->selectedGuides().empty();
}

// Selected guides settle the answer before graphics are looked at. Copying needs just a selected
// graphic, locked or not, while removing needs at least one unlocked graphic: with one locked and
// one unlocked graphic both are allowed, with only the locked one just copying is.
bool clipboardTest(const CanvasCommandState &state, bool copying)
{
    if (guidesSelected(state))
        return true;
    if (copying)
        return !selected(state).empty();
    return anySelected(state, [](const Graphic &g) { return !g.isLocked(); });
}

bool pasteTest(const CanvasCommandState &state)
{
    return PasteboardHelper::holdsPastableGraphics(state.clipboard);
}

// Grouping needs two graphics that can really join, all in one model, and a selection that is not
// already a complete group.
bool groupingTest(const CanvasCommandState &state)
{
    const GraphicList graphics = selected(state);
    if (graphics.size() < 2)
        return false;
    const VTModel *model = graphics.front()->model();
    qsizetype ungroupable = 0;
    for (const GraphicPtr &g : graphics) {
        if (g->model() != model)
            return false;
        // Locked graphics and line labels do not refuse the command; they are only left out of the
        // final count. With three selected, one locked and one a label, 3 - 2 = 1 remains and the
        // answer is no; with four selected it would be 2 and yes.
        if (g->isLocked() || g->isLineLabel())
            ++ungroupable;
    }
    // Already exactly the members of one group.
    if (const Group *group = graphics.front()->group()) {
        // Looking at the first graphic's group is enough: if the selection equals a group's member
        // set, the first graphic must belong to that group. Sets are compared so that the order of
        // selection has no influence.
        std::unordered_set<const Graphic *> members;
        for (const GraphicPtr &m : group->graphics())
            members.insert(m.get());
        if (members == state.selection->selectedGraphicsSet())
            return false;
    }
    return qsizetype(graphics.size()) - ungroupable >= 2;
}

// The cast also accepts classes derived from Group, so special kinds of group count as ungroupable
// unless locked.
bool isUngroupable(const Graphic &graphic)
{
    return dynamic_cast<const Group *>(&graphic) && !graphic.isLocked();
}

bool selectAllTest(const CanvasCommandState &state)
{
    if (!state.canvas)
        return false;
    const auto layers = state.canvas->combinedLayers();
    // One visible, unlocked layer with content is enough. Locks on the individual graphics are not
    // considered here.
    return std::any_of(layers.begin(), layers.end(),
                       [](const VTLayerPtr &layer) { return layer->isVisibleAndUnlocked() && layer->graphicCount() > 0; });
}

bool selectSimilarTest(const CanvasCommandState &state)
{
    if (guidesSelected(state))
        return state.selection->allGuidesSimilar();
    const GraphicList graphics = selected(state);
    // The result's size is compared with 1, not with the size of the selection. Three selected
    // graphics whose similar set is just those three still enable the command.
    return state.canvas && !graphics.empty() && state.canvas->similarGraphics(graphics).size() > 1;
}

bool selectRelatedTest(const CanvasCommandState &state)
{
    const GraphicList graphics = selected(state);
    if (!state.canvas)
        return false;
    const GraphicList related = state.canvas->relatedGraphics(graphics);
    // Lists are compared element by element, so the answer is no only when the related graphics
    // match the selection in content and order.
    return !related.empty() && related != graphics;
}

// Some selected graphic has a glued line, not selected itself, whose head (or tail) it is.
bool connectedLineTest(const CanvasCommandState &state, bool head)
{
    // Take a line with its tail on A and its head on B, the line not selected. With B selected the
    // head test succeeds and the tail test fails for this line; with A selected it is the other
    // way round.
    return anySelected(state, [&](const Graphic &graphic) {
        for (const GraphicPtr &g : graphic.connectedLinelikeGraphics()) {
            const auto *line = dynamic_cast<const LineGraphic *>(g.get());
            if (!line || state.selection->graphicIsSelected(line))
                continue;
            // A connected line may touch the graphic at either end, so the wanted end is compared
            // by identity. A line glued only at the other end does not count.
            if ((head ? line->headGraphic() : line->tailGraphic()).get() == &graphic)
                return true;
        }
        return false;
    });
}

bool alignTest(const CanvasCommandState &state)
{
    const qsizetype n = qsizetype(AlignHelper::alignHelper().alignableGraphics(selected(state)).size());
    // The threshold depends on what graphics are aligned to: with the Canvas behaviour one graphic
    // has something to align with, otherwise at least two are needed. Only graphics the helper
    // considers alignable are counted, not the whole selection.
    return AlignHelper::behavior() == AlignHelperBehavior::Canvas ? n >= 1 : n >= 2;
}

// Tells whether unlocking this graphic by itself could have an effect. A label on a locked line is
// refused even if it carries its own lock; a label whose line is unlocked or absent is judged by
// its own lock, like other graphics.
bool unlockable(const Graphic &g)
{
    if (g.isLineLabel()) {
        const Graphic *line = g.labelConnectionLine();
        if (line && line->isLocked())
            return false; // follows its line
    }
    return g.isLocked();
}

bool unlockTest(const CanvasCommandState &state)
{
    return anySelected(state, unlockable);
}

/// Whether a front or back command would move any of `graphics` (in stacking order).
bool wouldMove(const CanvasCommandState &state, GraphicList graphics, bool front);

/// The rule of a command on the context menu's graphic alone.
CommandAnswer targetAnswer(const CanvasCommandState &state, const QString &command)
{
    // Works on the graphic under the context menu and ignores the selection, so the answer is the
    // same whether or not that graphic is selected. Both the target and the canvas must be
    // present.
    const Graphic *target = state.target;
    if (!target || !state.canvas)
        return CommandAnswer::Disabled;
    if (command == CanvasCommandIds::UngroupTarget)
        return answer(isUngroupable(*target));
    if (command == CanvasCommandIds::LockTarget)
        return answer(!state.openGroup && !target->isLocked());
    if (command == CanvasCommandIds::UnlockTarget)
        return answer(!state.openGroup && unlockable(*target));
    if (command == CanvasCommandIds::HideTarget)
        return answer(target->isVisible());
    if (command == CanvasCommandIds::ShowTarget)
        return answer(!target->isVisible());
    // Control reaches this point for the four stacking commands only, because validate admits just
    // the members of targetCommands. Anything not named here is taken as a move to the back, so a
    // command added to that set needs its own branch above.
    const bool front = command == CanvasCommandIds::BringTargetToFront || command == CanvasCommandIds::BringTargetForward;
    // The target is wrapped in a one-element list so that it follows the same stacking rule as a
    // selection. The const cast is needed because the list holds non-const pointers, and
    // shared_from_this requires that the graphic is already owned by a shared pointer.
    return answer(!insideInstance(state) && wouldMove(state, {std::const_pointer_cast<Graphic>(target->shared_from_this())}, front));
}

// Names the commands that validate sends to targetAnswer; the two must be kept in step. The set is
// a local static, so it is built once, on the first call, rather than during program start-up.
const QSet<QString> &targetCommands()
{
    static const QSet<QString> commands {CanvasCommandIds::UngroupTarget,      CanvasCommandIds::LockTarget,
                                         CanvasCommandIds::UnlockTarget,       CanvasCommandIds::HideTarget,
                                         CanvasCommandIds::ShowTarget,         CanvasCommandIds::BringTargetToFront,
                                         CanvasCommandIds::BringTargetForward, CanvasCommandIds::SendTargetToBack,
                                         CanvasCommandIds::SendTargetBackward};
    return commands;
}

// The membership list behind the read-only and presentation gate. A command absent from it passes
// the gate and is judged by its own rule alone, so a new editing command has to be entered here as
// well as given a rule. The target commands are listed too, because the gate runs before they are
// dispatched. Listing an identifier twice does no harm in a set.
const QSet<QString> &editingCommands()
{
    static const QSet<QString> commands {Cut, Copy, Paste, Delete, Duplicate, SelectAll, SelectSimilar, SelectRelated,
                                         SelectDescendants, BringToFront, BringForward,
                                         SendBackward, SendToBack, GroupSelection, UngroupSelection, Lock, Unlock, MakeSameWidth,
                                         MakeSameHeight, MakeSameSize, AlignLeftEdges, AlignHorizontalCenters,
                                         AlignRightEdges, AlignTopEdges, AlignVerticalCenters, AlignBottomEdges,
                                         DistributeRow, DistributeColumn, RemovePoints, Ids::PasteInPlace, Ids::PasteAbove,
                                         Ids::PasteAsPlainText, Ids::PasteWithOriginalStyle, Ids::CopyAsPDF,
                                         Ids::CopyAsPNG, Ids::CopyAsTIFF, Ids::CopyAsSVG, Ids::SelectGraphicAbove,
                                         Ids::SelectGraphicBelow, Ids::SelectGraphicLeft, Ids::SelectGraphicRight,
                                         Ids::SelectGuides, Ids::GroupAsSubgraph, Ids::ExpandSubgraph,
                                         Ids::CollapseSubgraph, Ids::MakeTable, Ids::SizeToFitImage,
                                         Ids::AlignToGrid, Ids::SizeToGrid, Ids::MakeArtboard,
                                         Ids::AddGraphicInDirection, Ids::AddConnectedGraphicInDirection,
                                         Ids::AddChild, Ids::AddSibling, Ids::AddParent, Ids::AddSpouse, Ids::AddAunt,
                                         Ids::IndentItem, Ids::OutdentItem,
                                         Ids::NewHorizontalGuide, Ids::NewVerticalGuide, Ids::ClearGuides,
                                         Ids::ClearUnreachableGuides, Ids::ResetGuideColor, Ids::AlignGuidesToGrid,
                                         Ids::DuplicateAsReference, Ids::CopyInstanceStyleToReference,
                                         Ids::ChangeThemeVariant, Ids::ResetThemeVariantToBase,
                                         Ids::ClearThemeOverrides, Ids::ClearTheme,
                                         Ids::EditCropping, Ids::EndCropEditing, Ids::NewLayerFromSelection,
                                         Ids::NewCanvasFromSelection, Ids::AlignTextLeft, Ids::AlignTextCenter,
                                         Ids::AlignTextRight, Ids::AlignTextJustified, Ids::PlaceTextTop,
                                         Ids::PlaceTextMiddle, Ids::PlaceTextBottom, Ids::AlignTextMiddleCenter,
                                         Ids::SpreadRow,
                                         Ids::SpreadColumn, Ids::OffsetHorizontally, Ids::OffsetVertically,
                                         Ids::SelectRelatedToTarget, Ids::SelectAncestorsToTarget,
                                         Ids::SelectDescendantsToTarget, CanvasCommandIds::UngroupTarget,
                                         CanvasCommandIds::LockTarget, CanvasCommandIds::UnlockTarget,
                                         CanvasCommandIds::HideTarget, CanvasCommandIds::ShowTarget,
                                         CanvasCommandIds::BringTargetToFront, CanvasCommandIds::BringTargetForward,
                                         CanvasCommandIds::SendTargetToBack, CanvasCommandIds::SendTargetBackward,
                                         CanvasCommandIds::InsertTableRow,
                                         CanvasCommandIds::InsertTableColumn, CanvasCommandIds::SelectTableRow,
                                         CanvasCommandIds::SelectTableColumn, CanvasCommandIds::AutoLayout,
                                         CanvasCommandIds::AutoLayoutSelection, Ids::RemovePoints};
    return commands;
}

// The flag is the state a subgraph must be in now, not the state wanted: expanding asks for a
// collapsed one and collapsing for an expanded one.
bool anySubgraph(const CanvasCommandState &state, bool collapsed)
{
    return anySelected(state, [collapsed](const Graphic &g) {
        const auto *subgraph = dynamic_cast<const Subgraph *>(&g);
        return subgraph && subgraph->isCollapsed() == collapsed;
    });
}

// Two conditions of different reach: a single suitable graphic makes the selection a candidate,
// but all selected graphics must belong to the same model. A locked or grouped graphic beside a
// suitable one does not refuse the table.
bool tableTest(const CanvasCommandState &state)
{
    const GraphicList graphics = selected(state);
    if (graphics.empty())
        return false;
    const bool candidate = std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) {
        return dynamic_cast<const SolidGraphic *>(g.get()) && !g->isLocked() && !g->isLineLabel() && !g->group()
               && !g->geometryLocked();
    });
    const VTModel *model = graphics.front()->model();
    return candidate
           && std::all_of(graphics.begin(), graphics.end(), [model](const GraphicPtr &g) { return g->model() == model; });
}

// The cell being typed in, else the one selected graphic, is a table's cell.
bool tableCellTest(const CanvasCommandState &state)
{
    const Graphic *cell = state.editingGraphic;
    // Text editing takes precedence, so the selection is consulted only when no graphic is being
    // typed in. Requiring a count of exactly one also ensures that front() has an element.
    if (!cell && state.selection && state.selection->count() == 1)
        cell = state.selection->selectedGraphics().front().get();
    // A graphic outside a group has a null group; the cast of null is null and the answer is no.
    return cell && dynamic_cast<const TableGroup *>(cell->group());
}

// True when at least one shaped graphic on a visible, unlocked layer has something to flatten: a
// corner radius, rotation, horizontal skew or a flip. With rotation 0, skew 0, no flip and a
// radius of 5 it qualifies; with radius 0, or no stroke style at all, it does not.
bool flattenTest(const CanvasCommandState &state)
{
    return anySelected(state, [](const Graphic &g) {
        const auto *shaped = dynamic_cast<const ShapedGraphic *>(&g);
        const VTLayer *layer = g.layer();
        if (!shaped || g.isLocked() || !layer || !layer->isVisibleAndUnlocked())
            return false;
        auto notZero = [](double value) { return !(value == 0.0); }; // NaN counts as not zero
        const auto stroke = g.strokeStyle();
        return (stroke && notZero(stroke->cornerRadius())) || notZero(g.rotation()) || notZero(g.skewX())
               || g.isFlippedHorizontally() || g.isFlippedVertically();
    });
}

// Of the selected graphics on visible, unlocked layers, none is locked and each is a shaped
// graphic, and there are at least two of them.
bool booleanShapesTest(const CanvasCommandState &state)
{
    qsizetype counted = 0;
    for (const GraphicPtr &g : selected(state)) {
        const VTLayer *layer = g->layer();
        // This skip must come before the lock test below. A locked graphic on a hidden layer is
        // ignored, so two good shapes beside it still give 2 and yes; the same locked graphic on a
        // visible, unlocked layer refuses the whole selection.
        if (!layer || !layer->isVisibleAndUnlocked())
            continue;
        if (g->isLocked() || !dynamic_cast<const ShapedGraphic *>(g.get()))
            return false;
        ++counted;
    }
    return counted >= 2;
}

bool unreachableGuidesTest(const CanvasCommandState &state)
{
    return state.canvas && !state.canvas->unreachableGuides().empty();
}

// Colours that differ by less than one step in 256 on every channel count as the same.
bool similarColors(const QColor &a, const QColor &b)
{
    // The bound is strict and slightly below one 8-bit level. Red 128 against 129 differs by
    // 1/255, about 0.00392, which is more than 1/256, about 0.00391, so neighbouring 8-bit values
    // still count as different.
    constexpr double step = 1.0 / 256.0;
    return std::abs(a.redF() - b.redF()) < step && std::abs(a.greenF() - b.greenF()) < step
           && std::abs(a.blueF() - b.blueF()) < step && std::abs(a.alphaF() - b.alphaF()) < step;
}

// Every unlocked graphic of the selection is a line, and one of them has points between its ends.
bool removePointsTest(const CanvasCommandState &state)
{
    bool anyToRemove = false;
    for (const GraphicPtr &graphic : selected(state)) {
        if (graphic->isLocked())
            continue;
        const auto *line = dynamic_cast<const LineGraphic *>(graphic.get());
        if (!line)
            return false;
        // Once one line qualifies, the short circuit spares further point checks, but the loop
        // must go on: a later unlocked graphic that is not a line still turns the answer to no. If
        // everything is locked, the flag stays false.
        anyToRemove = anyToRemove || VTModel::hasPointsToRemove(*line);
    }
    return anyToRemove;
}

// Needs exactly one selected graphic. The test is where its reference graphic lives, not which
// canvas is shown, so state.onReferenceCanvas plays no part.
bool isSymbolInstanceOnReferenceCanvas(const CanvasCommandState &state)
{
    const GraphicList graphics = selected(state);
    if (graphics.size() != 1)
        return false;
    const GraphicPtr reference = graphics.front()->referenceGraphic();
    const VTPortfolio *portfolio = graphics.front()->portfolio();
    // The reference's model is checked for null before the comparison, since otherwise two null
    // models would compare equal and pass as a match.
    return reference && portfolio && reference->model() && reference->model() == portfolio->referenceGraphicsModel().get();
}

} // namespace

bool selectionPinned(const CanvasCommandState &state)
{
    // One such graphic pins the whole selection. The graphic's own lock is not considered, and a
    // graphic without a layer is pinned only by its group.
    return anySelected(state, [](const Graphic &g) { return (g.layer() && g.layer()->isLocked()) || g.group(); });
}

bool insideInstance(const CanvasCommandState &state)
{
    // Only the open group decides. An instance that is merely selected, with no group open, does
    // not count as being inside it.
    return !state.onReferenceCanvas && state.openGroup && state.openGroup->referenceInstanceGroup();
}

bool rootSelected(const CanvasCommandState &state)
{
    if (!state.onReferenceCanvas)
        return false;
    const GraphicPtr root = state.focusedGraphics.empty() ? nullptr : state.focusedGraphics.front();
    // With no focused graphic the root is null, the cast fails and the result is true, the same as
    // for a root that is not a group. Only a group root makes the selection matter.
    if (!dynamic_cast<const Group *>(root.get()))
        return true;
    const GraphicList graphics = state.selection ? state.selection->orderedSelectedGraphics() : GraphicList {};
    // The root must be the sole selected graphic. Root plus another graphic gives false here but
    // true in rootInvolved, which is the wider test.
    return graphics.size() == 1 && graphics.front() == root;
}

// Guards commands that would take the edited symbol away. It covers the root itself, alone or
// among others, and the case where removing the selection would leave the group with none of its
// members.
bool rootInvolved(const CanvasCommandState &state)
{
    if (!state.onReferenceCanvas)
        return insideInstance(state);
    const GraphicPtr root = state.focusedGraphics.empty() ? nullptr : state.focusedGraphics.front();
    const auto *group = dynamic_cast<const Group *>(root.get());
    if (!group)
        return true;
    if (!state.selection)
        return false;
    const GraphicList &members = group->graphics();
    // For a group with no members this holds trivially, so an empty group counts as involved
    // whatever is selected.
    if (std::all_of(members.begin(), members.end(), [&](const GraphicPtr &m) { return state.selection->graphicIsSelected(m.get()); }))
        return true;
    return state.selection->graphicIsSelected(root.get());
}

bool isEditingCommand(const QString &command)
{
    return editingCommands().contains(command);
}

bool frontBackWouldMove(const CanvasCommandState &state, bool front)
{
    // The ordered list is essential here: wouldMove compares the ends of the list with the ends of
    // a layer or group, which has meaning only in stacking order.
    return state.selection && wouldMove(state, state.selection->orderedSelectedGraphics(), front);
}

namespace {

// Works out the effect by comparing positions, without moving anything. Index 0 is the front of a
// layer or group and the last index is the back. The list is taken by value because locked
// graphics are erased from it, which leaves the caller's list intact.
bool wouldMove(const CanvasCommandState &state, GraphicList graphics, bool front)
{
    if (!state.canvas)
        return false;
    graphics.erase(std::remove_if(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return g->isLocked(); }),
                   graphics.end());
    if (graphics.empty())
        return false;
    if (const Group *group = state.openGroup) {
        const GraphicList &members = group->graphics();
        // When as many movable graphics remain as the group has members, the whole group is meant
        // and there is nothing to pass. The empty test also protects front() and back() below.
        if (members.size() == graphics.size() || members.empty())
            return false;
        return front ? members.front() != graphics.front() : members.back() != graphics.back();
    }
    // Counts the graphics on all visible layers, locked layers included. If the movable graphics
    // are just as many, none is left over for them to pass.
    qsizetype visible = 0;
    for (const VTLayerPtr &layer : state.canvas->combinedLayers()) {
        if (layer->isVisible())
            visible += layer->graphicCount();
    }
    if (qsizetype(graphics.size()) == visible)
        return false;
    // Runs of graphics on one layer: only the two ends of a run are compared.
    for (size_t start = 0; start < graphics.size();) {
        const VTLayer *layer = graphics[start]->layer();
        size_t end = start;
        // Extends the run while the next graphic is on the same layer. The list is ordered, so
        // each stretch can be checked against its own layer, and the command is enabled as soon as
        // one stretch is out of place.
        while (end + 1 < graphics.size() && graphics[end + 1]->layer() == layer)
            ++end;
        if (!layer)
            return true;
        const GraphicList &list = layer->graphics();
        const size_t n = list.size();
        const size_t k = end - start + 1;
        const Graphic *first = graphics[start].get();
        const Graphic *last = graphics[end].get();
        // A run covering its whole layer cannot change order. For a layer A, B, C, D and the
        // front: A, B has k = 2, and list[0] is A and list[1] is B, so it is in place; A, C fails
        // because list[1] is not C. Matching both ends suffices, since k ordered graphics between
        // index 0 and k - 1 leave no gap.
        bool inPlace = k >= n;
        if (!inPlace && front)
            inPlace = list[0].get() == first && (k == 1 || list[k - 1].get() == last);
        else if (!inPlace)
            inPlace = list[n - 1].get() == last && (k == 1 || list[n - k].get() == first);
        if (!inPlace)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// Each branch returns, so a command is decided by the first rule that names it. Some rules test
// the instance, open group or root conditions first and then ask a predicate about the selection.
CommandAnswer validate(const CanvasCommandState &state, const QString &command)
{
    // The gate precedes all rules, so in a read-only document or in presentation mode the listed
    // commands are refused even where their own rule would allow them.
    if ((state.readOnly || state.presentationMode) && isEditingCommand(command))
        return CommandAnswer::Disabled;
    if (targetCommands().contains(command))
        return targetAnswer(state, command);
    const qsizetype count = state.selection ? state.selection->count() : 0;

    const bool inInstance = insideInstance(state);

    if (command == BringToFront || command == BringForward)
        return answer(!inInstance && frontBackWouldMove(state, true));
    if (command == SendToBack || command == SendBackward)
        return answer(!inInstance && frontBackWouldMove(state, false));
    if (command == GroupSelection || command == Ids::GroupAsSubgraph)
        return answer(!inInstance && groupingTest(state));
    // Passes true for expanding, which looks for a collapsed subgraph, and false for collapsing.
    if (command == Ids::ExpandSubgraph || command == Ids::CollapseSubgraph)
        return answer(!inInstance && anySubgraph(state, command == Ids::ExpandSubgraph));
    if (command == Ids::MakeTable)
        return answer(!inInstance && !state.openGroup && tableTest(state));
    if (command == CanvasCommandIds::InsertTableRow || command == CanvasCommandIds::InsertTableColumn
        || command == CanvasCommandIds::SelectTableRow || command == CanvasCommandIds::SelectTableColumn)
        return answer(tableCellTest(state));
    if (command == CanvasCommandIds::AutoLayout)
        return answer(state.canvas && state.canvas->graphicCount() > 0);
    // Two or more graphics must be selected but only one has to be unlocked. The command above
    // lays out the canvas as a whole and so ignores the selection.
    if (command == CanvasCommandIds::AutoLayoutSelection)
        return answer(!state.openGroup && count >= 2 && anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    // The canvas test must stay ahead of the helper call, which dereferences the pointer.
    if (command == Ids::ConvertTextToShapes)
        return answer(!inInstance && !state.editingText && state.canvas
                      && TextToShapes::graphicsHaveConvertibleText(*state.canvas, selected(state)));
    // While a symbol is edited it cannot be hidden or shown as a whole. Showing and hiding look
    // for opposite states, so a mixed selection enables both.
    if (command == Ids::HideGraphics)
        return answer(!rootSelected(state) && anySelected(state, [](const Graphic &g) { return g.isVisible(); }));
    if (command == Ids::ShowGraphics)
        return answer(!rootSelected(state) && anySelected(state, [](const Graphic &g) { return !g.isVisible(); }));
    if (command == Ids::EditCropping)
        return answer(state.cropping || state.canEditCrop);
    if (command == Ids::EndCropEditing)
        return answer(state.cropping);
    if (command == Ids::SizeToFitImage)
        return answer(!inInstance && anySelected(state, [](const Graphic &g) { return hasImageSize(g); }));
    if (command == Ids::MakeNaturalSize)
        return answer(!inInstance && anySelected(state, [](const Graphic &g) { return g.hasNaturalSize() && !g.isLocked(); }));
    // Selected guides are enough for aligning, whereas sizing below needs an unlocked graphic.
    if (command == Ids::AlignToGrid)
        return answer(guidesSelected(state) || anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    if (command == Ids::SizeToGrid)
        return answer(anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    if (command == Ids::ConvertLineToShape)
        return answer(!inInstance && anySelected(state, [](const Graphic &g) {
                          return dynamic_cast<const LineGraphic *>(&g) && g.layer() && g.layer()->isVisibleAndUnlocked();
                      }));
    if (command == Ids::FlattenTransforms)
        return answer(!inInstance && !state.openGroup && count > 0 && flattenTest(state));
    if (command == Ids::MakeArtboard)
        return answer(count > 0);
    // Text editing alone is sufficient, so these stay available while typing even if the selection
    // count is 0.
    if (command == Ids::SelectGraphicAbove || command == Ids::SelectGraphicBelow || command == Ids::SelectGraphicLeft
        || command == Ids::SelectGraphicRight || command == Ids::AddGraphicInDirection
        || command == Ids::AddConnectedGraphicInDirection)
        return answer(count > 0 || state.editingText);
    if (command == Ids::AddChild || command == Ids::AddParent || command == Ids::AddSibling || command == Ids::AddSpouse) {
        const bool node = anySelected(state, [](const Graphic &g) {
            return !g.isLocked() && !g.isConsideredALine() && !g.geometryLocked();
        });
        // A sibling can also be added with nothing selected; child, parent and spouse need an
        // unlocked selected graphic that is not a line and whose geometry is free.
        return answer(node || (command == Ids::AddSibling && count == 0));
    }
    // Guides count as locked only if a portfolio exists and says so; a canvas without a portfolio
    // allows these commands.
    if (command == Ids::NewHorizontalGuide || command == Ids::NewVerticalGuide || command == Ids::SelectGuides)
        return answer(state.canvas && !(state.canvas->portfolio() && state.canvas->portfolio()->lockGuides()));
    if (command == Ids::ClearGuides)
        return answer(state.canvas && !(state.canvas->horizontalGuides().empty() && state.canvas->verticalGuides().empty()));
    if (command == Ids::ClearUnreachableGuides)
        return answer(unreachableGuidesTest(state));
    if (command == Ids::AlignGuidesToGrid)
        return answer(state.canvas && !state.canvas->allGuides().empty());
    // The guide check comes first because it proves the selection non-null for the iterators that
    // follow. A guide with no stored colour has nothing to reset, and one stored within the
    // tolerance of the default is treated the same way.
    if (command == Ids::ResetGuideColor)
        return answer(guidesSelected(state) && std::any_of(state.selection->selectedGuides().begin(),
                                                           state.selection->selectedGuides().end(), [](const auto &guide) {
                                                               const auto color = guide->storedGuideColor();
                                                               return color && !similarColors(*color, VTManualGuide::defaultGuideColor());
                                                           }));
    // This rule and the next are exact opposites, so past the gate one of the two commands is
    // enabled at any time; with nothing selected it is this one.
    if (command == Ids::DuplicateAsReference)
        return answer(!isSymbolInstanceOnReferenceCanvas(state));
    if (command == Ids::CopyInstanceStyleToReference)
        return answer(isSymbolInstanceOnReferenceCanvas(state));
    // Looks for text formats on the clipboard, unlike the other paste commands, which ask for
    // pastable graphics.
    if (command == Ids::PasteWithOriginalStyle)
        return answer(state.clipboard && (state.clipboard->hasText() || state.clipboard->hasHtml()
                                          || state.clipboard->hasFormat(QStringLiteral("text/rtf"))));
    // Refused while a table is the open group. With no open group the cast gives null and only the
    // clipboard decides.
    if (command == Ids::PasteAbove)
        return answer(!dynamic_cast<const TableGroup *>(state.openGroup) && pasteTest(state));
    if (command == Ids::PasteInPlace)
        return answer(pasteTest(state));
    if (command == Ids::CopyAsPDF || command == Ids::CopyAsPNG || command == Ids::CopyAsTIFF || command == Ids::CopyAsSVG)
        return answer(count > 0);

    if (command == UngroupSelection)
        return answer(anySelected(state, isUngroupable));
    if (command == Lock)
        return answer(!state.openGroup && !rootSelected(state) && anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    if (command == Unlock)
        return answer(!state.openGroup && !rootSelected(state) && unlockTest(state));
    if (command == FlipHorizontally || command == FlipVertically)
        return answer(!inInstance);
    // These use the context menu's graphic but are not in targetCommands, so they are decided here
    // and need no canvas, only a target with a connected line.
    if (command == Ids::SelectRelatedToTarget || command == Ids::SelectAncestorsToTarget
        || command == Ids::SelectDescendantsToTarget)
        return answer(state.target && !state.target->connectedLinelikeGraphics().empty());
    // A new layer or canvas takes the graphics out of their present place, so pinned selections,
    // instances and the symbols canvas are all excluded.
    if (command == Ids::NewLayerFromSelection || command == Ids::NewCanvasFromSelection)
        return answer(!selectionPinned(state) && !inInstance && !state.onReferenceCanvas && count > 0);
    if (command == Ids::AlignTextLeft || command == Ids::AlignTextCenter || command == Ids::AlignTextRight
        || command == Ids::AlignTextJustified)
        return answer(TextAlignHelper::sharedTextAlignHelper().canAlignGraphics(selected(state)));
    if (command == Ids::PlaceTextTop || command == Ids::PlaceTextMiddle || command == Ids::PlaceTextBottom)
        return answer(TextAlignHelper::sharedTextAlignHelper().canPlaceGraphics(selected(state)));
    if (command == Ids::AlignTextMiddleCenter) {
        const TextAlignHelper &helper = TextAlignHelper::sharedTextAlignHelper();
        return answer(helper.canAlignGraphics(selected(state)) && helper.canPlaceGraphics(selected(state)));
    }
    if (command == MakeSameWidth || command == MakeSameHeight || command == MakeSameSize || command == Ids::SpreadRow
        || command == Ids::SpreadColumn)
        return answer(!inInstance && count >= 2 && anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    if (command == Copy)
        return answer(clipboardTest(state, true));
    // Cutting and deleting carry the root guard because they remove graphics; Copy above has none,
    // as it leaves the symbol intact.
    if (command == Cut || command == Delete)
        return answer(!rootInvolved(state) && clipboardTest(state, false));
    if (command == Paste)
        return answer(pasteTest(state));
    if (command == SelectAll)
        return answer(selectAllTest(state));
    if (command == ZoomToSelection)
        return answer(count > 0);
    if (command == SelectSimilar)
        return answer(selectSimilarTest(state));
    if (command == SelectRelated)
        return answer(selectRelatedTest(state));
    if (command == SelectAncestors)
        return answer(connectedLineTest(state, true));
    if (command == SelectDescendants)
        return answer(connectedLineTest(state, false));
    if (command == AlignLeftEdges || command == AlignHorizontalCenters || command == AlignRightEdges
        || command == AlignTopEdges || command == AlignVerticalCenters || command == AlignBottomEdges
        || command == DistributeRow || command == DistributeColumn)
        return answer(alignTest(state));
    if (command == CopyGraphicStyle)
        return answer(count == 1);
    // Needs both a style on the clipboard and an unlocked graphic to receive it; the null test
    // guards the format query.
    if (command == PasteGraphicStyle)
        return answer(state.clipboard && state.clipboard->hasFormat(VTStyleMatrix::GraphicStyleType)
                      && anySelected(state, [](const Graphic &g) { return !g.isLocked(); }));
    // Reached by commands with no rule above. Duplicate is one of them: the gate can disable it,
    // but otherwise its answer is left to the caller.
    return CommandAnswer::Undecided;
}

CommandAnswer validateMenuItem(const CanvasCommandState &state, const QString &command)
{
    // A sheet overrides everything, so this comes before validate could answer Enabled.
    if (state.sheetShown)
        return CommandAnswer::Disabled;
    if (const CommandAnswer decided = validate(state, command); decided != CommandAnswer::Undecided)
        return decided;
    // Only undecided commands get this far. ZoomToSelection, for example, is outside the gate and
    // decided by validate, so with a selection it stays enabled in presentation mode.
    if (state.presentationMode)
        return CommandAnswer::Disabled;
    // The shape operations and the point removal below have their rules here only; a direct call
    // to validate returns Undecided for them unless the gate applies.
    if (command == Ids::UnionShapes || command == Ids::IntersectShapes || command == Ids::SubtractShapes)
        return answer(!state.openGroup && booleanShapesTest(state));
    if (command == Ids::RemovePoints)
        return answer(removePointsTest(state));
    return CommandAnswer::Undecided;
}

} // namespace CanvasValidation
