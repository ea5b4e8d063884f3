/*
 * Brings a palette on screen for one window by trying places in turn: the sidebars and their
 * hidden columns, then the floating windows on record, then a floating window holding that palette
 * alone. Two stores are involved: the window's own palette model, reached through the controller,
 * and the shared PaletteWindowDataManager list, where reopening a floating window also has to mark
 * its record open. Sidebar hits return early, so the floating list is consulted only when the
 * sidebars hold nothing that matches. The highlight and the layers request run on later event-loop
 * turns and hold weak references, since the window may close in between.
 */
#include "PaletteWindowOpening.h"

#include "FloatingPalettes.h"
#include "PaletteSidebars.h"
#include "TavloWindowController.h"
#include "VTWindow.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteLocations.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>

namespace PaletteWindowOpening {

namespace {

// Keeps the palette together with its group and column because show and hide on the model take the
// palette plus the ids of the other two. `left` picks the sidebar to expand, and
// showPaletteInSidebar reads it only for a column that is not hidden.
struct Location
{
    PalettePtr palette;
    PaletteGroupPtr group;
    PaletteContainerPtr container;
    bool left = false; ///< the container is a column of the left sidebar
};

// Narrows the columns to the non-null ones, and with hiddenOnly to the hidden ones, then leaves
// the matching to PaletteLocations. The order of the input is kept in the filtered list. `left`
// stays false in the result, because this function does not know which place the columns came
// from; paletteContainer fills it in.
std::optional<Location> locateIn(const PaletteContainerList &containers, const Palette &wanted, bool hiddenOnly)
{
    PaletteContainerList searched;
    for (const PaletteContainerPtr &container : containers)
        if (container && (!hiddenOnly || container->hidden()))
            searched.append(container);
    const std::optional<PaletteLocation> found = PaletteLocations::paletteLocation(searched, wanted);
    if (!found)
        return std::nullopt;
    return Location {found->palette, found->group, found->container};
}

/// Hidden columns of every place first, then the left sidebar, then the right.
std::optional<Location> paletteContainer(PaletteModel &model, const Palette &wanted)
{
    // This pass sees hidden columns only, so a palette held both in a hidden column and in a
    // visible left one resolves to the hidden one.
    for (const PaletteContainerGroupPtr &place : model.containerGroups())
        if (place)
            if (auto found = locateIn(place->containers(), wanted, true)) {
                found->left = place == model.leftSidebar();
                return found;
            }
    // Columns are no longer filtered here, but a hidden one in either sidebar would normally have
    // matched above, so what this pass finds is a column on view.
    for (const auto &[place, left] : {std::pair {model.leftSidebar(), true}, std::pair {model.rightSidebar(), false}})
        if (place)
            if (auto found = locateIn(place->containers(), wanted, false)) {
                found->left = left;
                return found;
            }
    return std::nullopt;
}

// Compares kinds by raw value, not palette objects, so another palette object of the same kind
// counts as visible. Groups come from visiblePaletteGroups and the palette's own hidden flag is
// checked too: one hidden palette in a visible group does not count.
bool visibleInSidebars(PaletteModel &model, const Palette &wanted)
{
    for (const auto &place : {model.leftSidebar(), model.rightSidebar()})
        if (place)
            for (const PaletteContainerPtr &container : place->containers())
                for (const PaletteGroupPtr &group : container->visiblePaletteGroups())
                    for (const PalettePtr &palette : group->palettes())
                        if (palette && !palette->hidden() && PaletteTypes::rawValue(palette->type())
                                                                 == PaletteTypes::rawValue(wanted.type()))
                            return true;
    return false;
}

// Null while the controller has no sidebars, so callers test the result before using it. The model
// belongs to the sidebars, and the pointer is good only as long as they are.
PaletteModel *paletteModelOf(TavloWindowController &controller)
{
    return controller.paletteSidebars() ? &controller.paletteSidebars()->paletteModel() : nullptr;
}

/// The floating window whose place holds the palette's kind: reopened when closed, palette shown.
bool openPaletteInFloatingWindow(TavloWindowController &controller, PaletteModel &model, const Palette &palette)
{
    const std::optional<PaletteWindowLocation> found =
        PaletteLocations::paletteLocation(PaletteWindowDataManager::shared().windows(), palette);
    if (!found)
        return false;
    const PaletteLocation &where = found->location;
    const PaletteWindowData &record = found->window;
    // Done for open and closed windows alike: a window already open needs nothing more than its
    // palette shown, while a closed one goes on to be reopened below.
    model.show({where.palette}, where.group->id(), where.container->id());
    if (record.closed()) {
        // The state is replaced by building a new record with the same id, group and frame, so the
        // window returns at its remembered position and later lookups by id still find it.
        PaletteWindowData reopened(record.autosaveID, PaletteWindowState::open, record.group, record.frame);
        PaletteWindowDataManager::shared().update(record.autosaveID, [&](PaletteWindowData &stored) { stored = reopened; });
        openPaletteWindow(controller, reopened);
    }
    return true;
}

} // namespace

// The steps run from least to most intrusive, and the first that succeeds ends the call. `toggle`
// matters only to the sidebar step; a palette in a floating window is shown whatever its value.
void open(TavloWindowController &controller, const Palette &palette, bool toggle)
{
    PaletteModel *model = paletteModelOf(controller);
    if (!controller.viewModel() || !model)
        return;
    // Clears an earlier highlight at once; highlightOpenedPalette sets the new one on the next
    // turn, so reopening the same kind gives a change from none to that kind instead of setting an
    // equal value.
    model->highlightedPalette.set(PaletteType::none);
    if (showPaletteInSidebar(controller, palette, toggle)) {
        highlightOpenedPalette(controller, palette);
        return;
    }
    if (openPaletteInFloatingWindow(controller, *model, palette)) {
        model->writeWindowPaletteStorage();
        highlightOpenedPalette(controller, palette);
        return;
    }
    // A palette with a stencil URL is identified by that URL and the others by their type, so the
    // copy is built from whichever applies. The caller's palette is a const reference and is not
    // put into the window itself.
    auto own = palette.stencilURL().isEmpty()
                   ? std::make_shared<Palette>(palette.type(), palette.userDisplayMode(), false)
                   : std::make_shared<Palette>(palette.stencilURL(), palette.userDisplayMode());
    // Serves twice: as the pattern compared with remembered windows below, and, if none is
    // similar, as the content of the new window.
    const PaletteContainerGroupPtr place = PaletteContainerGroup::make(
        {std::make_shared<PaletteContainer>(PaletteGroupList {PaletteGroup::make({own})}, false)},
        PaletteContainerGroupType::window);
    // A window remembered for a palette alone opens again where it was.
    PaletteWindowDataManager &manager = PaletteWindowDataManager::shared();
    for (const PaletteWindowData &record : manager.windows()) {
        if (!record.group || !PaletteContainerGroup::similar(*place, *record.group))
            continue;
        // Both this record and the id below are copied before the window opens, because opening
        // may change the shared list that `record` refers to. Each path after the opening returns,
        // so the loop does not go on over a list that has changed.
        const PaletteWindowData reopened(record.autosaveID, PaletteWindowState::open, record.group, record.frame);
        const QUuid id = record.autosaveID;
        openPaletteWindow(controller, reopened);
        bool stored = false;
        // The callback doubles as the test for success: `stored` stays false unless update found
        // an entry with this id and ran it.
        manager.update(id, [&](PaletteWindowData &entry) {
            entry = reopened;
            stored = true;
        });
        if (!stored) {
            qCDebug(lcFloatingPalettes) << "palette window issue: unknown window opening, cannot update storage";
            return;
        }
        model->writeWindowPaletteStorage();
        highlightOpenedPalette(controller, palette);
        return;
    }
    const PaletteWindowData record(place);
    openPaletteWindow(controller, record);
    manager.append(record);
    highlightOpenedPalette(controller, palette);
}

// Works from a record the caller already has, with no palette to search for or highlight. The
// window opens first, and the list is touched only if it still has an entry with the same id.
void openWith(TavloWindowController &controller, const PaletteWindowData &record)
{
    const PaletteWindowData reopened(record.autosaveID, PaletteWindowState::open, record.group, record.frame);
    openPaletteWindow(controller, reopened);
    PaletteWindowDataManager &manager = PaletteWindowDataManager::shared();
    const QList<PaletteWindowData> &windows = manager.windows();
    // By identity: opening the window may already have marked its record open.
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const PaletteWindowData &entry) { return entry.autosaveID == record.autosaveID; });
    if (found == windows.end()) {
        qCDebug(lcFloatingPalettes) << "palette window issue: unknown window opening, cannot update storage";
        return;
    }
    manager.update(record.autosaveID, [&](PaletteWindowData &entry) { entry = reopened; });
    // The static form takes the preference directly, so no palette model has to be fetched here,
    // unlike in open, which writes through the model it already holds.
    PaletteModel::writeWindowPaletteStorage(VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::PalettesWindowsKey)));
}

// The result tells open whether to go on to floating windows, so true means the request was dealt
// with, including when toggling has hidden the palette. False comes back when there is no model or
// no column holds the palette.
bool showPaletteInSidebar(TavloWindowController &controller, const Palette &palette, bool toggle)
{
    PaletteModel *model = paletteModelOf(controller);
    if (!controller.viewModel() || !model)
        return false;
    const std::optional<Location> found = paletteContainer(*model, palette);
    if (!found)
        return false;
    // These names refer into `found`, and the lambda below captures them by reference, so `found`
    // has to stay in scope until the last use.
    const auto &[located, group, container, left] = *found;
    // A group of tabs (Canvases, Layers, Outline) comes to the palette's tab, as a click on the
    // tab brings it: the tab the window remembers for the group is that one from now on.
    const auto bringForward = [&] {
        model->show({located}, group->id(), container->id());
        model->selectInGroup(*container, group, *located);
    };
    // A hidden column takes neither the toggle nor the sidebar expansion: its palette is brought
    // forward even when toggle is true.
    if (container->hidden()) {
        bringForward();
        return true;
    }
    controller.setSidebarShown(left, true);
    // With toggle true and the palette already visible, it is hidden and the call ends before
    // bringForward. With toggle true and the palette hidden, the test fails and it is shown, the
    // same as with toggle false.
    if (toggle && visibleInSidebars(*model, *located)) {
        model->hide({located}, group->id(), container->id());
        return true;
    }
    bringForward();
    // In a compact column the kind is also set as the popover palette, after bringForward has
    // shown it and selected its tab.
    if (container->compact())
        model->popoverPalette.set(located->type());
    return true;
}

// Shared last step of the floating paths. It only asks the presenter for a window; keeping the
// record list and its storage up to date is left to the callers.
void openPaletteWindow(TavloWindowController &controller, const PaletteWindowData &record)
{
    PaletteModel *model = paletteModelOf(controller);
    if (!controller.viewModel() || !model) {
        qCDebug(lcFloatingPalettes) << "problem opening window: view model not defined";
        return;
    }
    PaletteWindowPresenter *presenter = PaletteModel::windowPresenter();
    if (!presenter)
        return;
    // The presenter is handed an open record even if the caller passed a closed one. The copy
    // leaves the caller's record, and any entry in the shared list, as they were.
    if (record.closed())
        presenter->openWindow(PaletteWindowData(record.autosaveID, PaletteWindowState::open, record.group, record.frame),
                              *model, controller.viewModel().get(), std::nullopt);
    else
        presenter->openWindow(record, *model, controller.viewModel().get(), std::nullopt);
}

void highlightOpenedPalette(TavloWindowController &controller, const Palette &palette)
{
    // Copied out because the timers fire after this call has returned, when the caller's palette
    // may no longer exist; revealInLayersPalette, for one, passes a temporary.
    const PaletteType type = palette.type();
    QPointer<TavloWindowController> weak(&controller);
    QTimer::singleShot(0, &controller, [weak, type] {
        if (PaletteModel *model = weak && weak->viewModel() ? paletteModelOf(*weak) : nullptr)
            model->highlightedPalette.set(type);
    });
    // Counted from this call, not from the first timer. The controller is the context object of
    // both timers, so Qt drops them if it is destroyed, and the view model is checked again when
    // they fire.
    QTimer::singleShot(HighlightDuration, &controller, [weak] {
        if (PaletteModel *model = weak && weak->viewModel() ? paletteModelOf(*weak) : nullptr)
            model->highlightedPalette.set(PaletteType::none);
    });
}

void revealInLayersPalette(TavloWindowController &controller, const GraphicList &graphics, Graphic *target)
{
    (void)graphics; // the list shows the whole canvas selection
    // Toggle is false so that a layers palette already in view stays there instead of being hidden
    // by the request.
    open(controller, Palette(PaletteType::layers), false);
    const std::weak_ptr<TavloViewModel> viewModel = controller.viewModel();
    if (!viewModel.lock())
        return;
    // A sidebar that was showing another palette makes its layers list on the next turn: the
    // request goes once that list is there.
    const GraphicPtr asked = target ? target->shared_from_this() : nullptr;
    QTimer::singleShot(0, controller.window(), [viewModel, asked] {
        const std::shared_ptr<TavloViewModel> window = viewModel.lock();
        if (!window)
            return;
        QVariantMap info;
        if (asked)
            info.insert(PaletteOutlineViewCoordinator::RevealTargetGraphicKey, QVariant::fromValue(asked.get()));
        NotificationCenter::defaultCenter().post(PaletteOutlineViewCoordinator::RevealGraphicsNotification, window.get(),
                                                 info);
    });
}

// Uses the same search order as open but changes nothing. A sidebar match settles the answer by
// its group's hidden flag, without a look at floating windows. For a floating match either
// condition is enough: an open window whose group is hidden gives hiddenOrClosed, just as a closed
// window does.
PaletteDisplayState displayState(TavloWindowController &controller, const Palette &palette)
{
    PaletteModel *model = paletteModelOf(controller);
    if (!model)
        return PaletteDisplayState::notShown;
    if (const std::optional<Location> found = paletteContainer(*model, palette))
        return found->group->hidden() ? PaletteDisplayState::hiddenOrClosed : PaletteDisplayState::shown;
    const std::optional<PaletteWindowLocation> floating =
        PaletteLocations::paletteLocation(PaletteWindowDataManager::shared().windows(), palette);
    if (!floating)
        return PaletteDisplayState::notShown;
    return floating->location.group->hidden() || floating->window.closed() ? PaletteDisplayState::hiddenOrClosed
                                                                           : PaletteDisplayState::shown;
}

} // namespace PaletteWindowOpening
