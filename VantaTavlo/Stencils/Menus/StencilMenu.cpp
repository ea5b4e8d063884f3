/*
 * Fills the stencil palette's menus from reusable sections, each of which reads the environment,
 * appends its items and leaves the work to action classes. fillMoreMenu picks the object menu when
 * a graphic is selected, else the palette menu; both string the sections together with separators.
 * Selection, favourites and view mode come from the environment's data source when there is one,
 * else from shared stores. Check marks and enabled states are settled while a menu is built, but
 * handlers run later, so they hold copies, shared pointers or weak references, and several read
 * the selection again.
 */
#include "StencilMenu.h"

#include "StencilAlert.h"
#include "StencilDisplayControls.h"

#include "Stencils/Actions/DocumentStencils.h"
#include "Stencils/Actions/StencilFileActions.h"
#include "Stencils/Actions/StencilPasteboardActions.h"
#include "Stencils/Actions/StencilSectionActions.h"
#include "Stencils/Actions/StencilTargets.h"
#include "Stencils/Actions/StencilUndoActions.h"
#include "Stencils/Library/StencilFavorites.h"
#include "Stencils/Library/StencilViewData.h"
#include "Stencils/StencilViewDataSource.h"

#include "Documents/ResourceFolders.h"
#include "Documents/VTDocumentController.h"
#include "Shell/TavloAppDelegate.h"
#include "Window/PaletteSidebars.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteLocations.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/Platform/FileManager.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/ObservablePreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace StencilMenu {

namespace {

QString tr(const char *text, const char *comment = nullptr)
{
    // Free functions have no class to supply a translation context, so the texts passed here share
    // the context "StencilMenu". The comment is Qt's disambiguation and takes part in the lookup,
    // so changing one can lose its translation.
    return QCoreApplication::translate("StencilMenu", text, comment);
}

// Appends one command and returns it, so that the caller can disable it. The menu owns the action
// and is also the context of the connection, so the handler is dropped when either goes. The
// object name identifies the item whatever language its title is shown in.
QAction *addItem(QMenu &menu, const QString &title, const QString &name, std::function<void()> action)
{
    QAction *item = menu.addAction(title);
    item->setObjectName(name);
    QObject::connect(item, &QAction::triggered, &menu, std::move(action));
    return item;
}

std::shared_ptr<ObservablePreference<int>> viewModeSetting(const QString &key)
{
    // A mode is stored as the integer of its enum value; grid is the default handed over for a
    // key.
    return ObservablePreference<int>::observable(key, int(VTStencilViewMode::grid));
}

VTStencilViewMode modeFrom(int raw)
{
    // Only 1 and 2 are told apart, and any other stored number, such as 0, 7 or -1, reads as grid,
    // so a stray preference cannot produce an invalid mode. Modes are written as int(mode), so
    // list must stay 1 and canvas 2 in the enum for a choice to survive being stored and read
    // back.
    return raw == 1 ? VTStencilViewMode::list : raw == 2 ? VTStencilViewMode::canvas : VTStencilViewMode::grid;
}

/// A canvas an item names, looked up again when the item runs: gone, the item does nothing.
struct CanvasRef
{
    // The model must be owned by a shared pointer: otherwise weak_from_this is empty and the
    // canvas counts as gone from the start. `given` is recorded separately because an empty weak
    // pointer also reports itself expired, which would make "no canvas" look like "canvas
    // destroyed".
    explicit CanvasRef(VTModel *model) : weak(model ? model->weak_from_this() : std::weak_ptr<VTModel>()), given(model) {}
    /// The canvas (its document keeps it while the item runs), null when none was given.
    VTModel *get() const { return weak.lock().get(); }
    // False when no canvas was given and while a given one lives; true only once a given one has
    // been destroyed. Handlers can therefore stop for a lost canvas and still go on with null
    // where none was named.
    bool gone() const { return given && weak.expired(); }
    // Null when the canvas is gone or none was given, so use it only where a model was given and
    // gone() has just been tested.
    VTModel *operator->() const { return get(); }
    std::weak_ptr<VTModel> weak;
    bool given;
};

TavloWindowController *windowControllerOf(const StencilMenuEnvironment &env)
{
    const std::shared_ptr<TavloViewModel> viewModel = env.viewModel.lock();
    // Null comes out in three cases: the view model is gone, it has no controller, or its
    // controller is of another class, which the dynamic cast turns into null.
    return viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr;
}

/// Whether a palette of the stencil is shown now, in a sidebar or a floating window.
bool stencilPaletteShown(const StencilMenuEnvironment &env, const QString &stencil)
{
    TavloWindowController *controller = windowControllerOf(env);
    // Without a window controller nothing counts as shown, not even a floating palette, so the
    // caller goes on to offer a new one.
    if (!controller)
        return false;
    const Palette palette(QUrl::fromLocalFile(stencil), DisplayMode::full);
    // The sidebars are searched first, and the first place that holds the palette decides. If its
    // group or container is hidden there, the answer is false at once and the floating windows are
    // not looked at.
    if (PaletteSidebars *sidebars = controller->paletteSidebars()) {
        PaletteModel &model = sidebars->paletteModel();
        for (const PaletteContainerGroupPtr &place : model.containerGroups())
            if (place)
                if (const auto found = PaletteLocations::paletteLocation(place->containers(), palette))
                    return !found->group->hidden() && !found->container->hidden();
    }
    // Floating palettes come from a shared manager, not from this window's controller. A match
    // counts unless its group is hidden or its window is closed.
    const auto floating = PaletteLocations::paletteLocation(PaletteWindowDataManager::shared().windows(), palette);
    return floating && !floating->location.group->hidden() && !floating->window.closed();
}

} // namespace

// Does not block: open() returns at once, so the box is made on the heap and deletes itself on
// closing. It is modal only to the window that contains the anchor. Handlers pass their anchor
// from a QPointer, so a widget destroyed in the meantime arrives as null and the box simply has no
// parent.
void showError(const Error &error, QWidget *anchor)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, error.localizedDescription(), error.localizedFailureReason(),
                                  QMessageBox::Ok, anchor ? anchor->window() : nullptr);
    alert->setObjectName(QStringLiteral("stencilCommandError"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// What the sections read ----------------------------------------------------------------------

std::vector<StencilSelection> selectedStencils(const StencilMenuEnvironment &env)
{
    return env.dataSource ? env.dataSource->selectedStencils() : StencilSelection::selectedStencils();
}

// Must choose between data source and shared selection just as selectedStencils does; otherwise a
// selection written here would not be the one read back.
void setSelectedStencils(const StencilMenuEnvironment &env, const std::vector<StencilSelection> &stencils)
{
    if (env.dataSource)
        env.dataSource->setSelectedStencils(stencils);
    else
        StencilSelection::setSelectedStencils(stencils);
}

QStringList stencilURLs(const StencilMenuEnvironment &env)
{
    if (env.dataSource)
        return env.dataSource->stencilURLs();
    // Without a data source the paths are derived from the selection records. Those without a URL
    // are skipped and a repeated path is kept once, at its first position: records for A, none, B
    // and A give A, B.
    QStringList urls;
    for (const StencilSelection &selection : selectedStencils(env))
        if (selection.url() && !urls.contains(*selection.url()))
            urls << *selection.url();
    return urls;
}

// Narrows stencilURLs to the paths that StencilTargets can find, in the same order. The section
// commands and Get Stencil Info rely on this to tell a stencil that is ready to work on from one
// that is merely selected.
QStringList loadedStencils(const StencilMenuEnvironment &env)
{
    QStringList loaded;
    for (const QString &path : stencilURLs(env))
        if (StencilTargets::find(env.dataSource.get(), path))
            loaded << path;
    return loaded;
}

// The environment's callback is asked first, and the data source steps in only when the callback
// is unset or returns nothing. Its raw pointers are turned into owning ones, so that a menu item
// can keep its graphic alive until it runs; this requires each graphic to be held by a shared
// pointer already.
GraphicList selectedStencilGraphics(const StencilMenuEnvironment &env)
{
    GraphicList graphics = env.selectedStencilGraphics ? env.selectedStencilGraphics() : GraphicList();
    if (graphics.empty() && env.dataSource)
        for (Graphic *graphic : env.dataSource->selectedStencilGraphics())
            graphics.push_back(graphic->shared_from_this());
    return graphics;
}

StencilDomain selectedDomain(const StencilMenuEnvironment &env)
{
    const std::vector<StencilSelection> selected = selectedStencils(env);
    // The first selected stencil speaks for the whole selection; the domains of the others are not
    // considered.
    return selected.empty() ? StencilDomain::none : selected.front().stencilDomain();
}

VTStencilViewMode stencilViewMode(const StencilMenuEnvironment &env)
{
    return env.dataSource ? env.dataSource->stencilViewMode() : modeFrom(viewModeSetting(StencilViewModeKey)->value());
}

void setStencilViewMode(const StencilMenuEnvironment &env, VTStencilViewMode mode)
{
    if (env.dataSource)
        env.dataSource->setStencilViewMode(mode);
    else
        viewModeSetting(StencilViewModeKey)->setValue(int(mode));
}

// Search results and reference objects each keep their mode under a preference key of their own,
// so the general mode does not reach them. No single selection is required here, unlike in
// addDisplayModeSection: with several stencils the domain of the first decides.
VTStencilViewMode effectiveViewMode(const StencilMenuEnvironment &env)
{
    switch (selectedDomain(env)) {
    case StencilDomain::search:
        return modeFrom(viewModeSetting(MatchingObjectsViewModeKey)->value());
    case StencilDomain::referenceObjects:
        return modeFrom(viewModeSetting(ReferenceObjectsViewModeKey)->value());
    default:
        return stencilViewMode(env);
    }
}

// Information ----------------------------------------------------------------------------------

void addInfoSection(QMenu &menu, const StencilMenuEnvironment &env)
{
    const std::shared_ptr<StencilViewDataSource> dataSource = env.dataSource;
    const GraphicList graphics = selectedStencilGraphics(env);
    // A selected object takes precedence: its item replaces the stencil's, and of several graphics
    // only the first is shown.
    if (!graphics.empty()) {
        addItem(menu, tr("Get Info", "show stencil graphic information popover"), QStringLiteral("getInfo"),
                [dataSource, graphic = graphics.front()] {
                    if (dataSource)
                        dataSource->setDisplayInfoGraphic(graphic);
                });
        return;
    }
    const std::vector<StencilSelection> selected = selectedStencils(env);
    if (selected.size() != 1 || selected.front().stencilDomain() == StencilDomain::search
        || selected.front().stencilDomain() == StencilDomain::referenceObjects)
        return;
    const StencilSelection selection = selected.front();
    addItem(menu, tr("Get Stencil Info", "show stencil information popover"), QStringLiteral("getStencilInfo"),
            [env, selection] {
                // The selection was captured when the menu was built, so it is checked against the
                // present state. Information is shown only if the first loaded stencil is still
                // the captured one; if A was captured and B now comes first, nothing happens.
                const QStringList loaded = loadedStencils(env);
                const std::optional<StencilTarget> first =
                    loaded.isEmpty() ? std::nullopt : StencilTargets::find(env.dataSource.get(), loaded.front());
                if (!first || !selection.url() || first->path != *selection.url())
                    return;
                env.dataSource->setStencilInfoToDisplay(selection);
            });
    menu.addSeparator();
}

// Section commands -----------------------------------------------------------------------------

void addSectionCommands(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils, VTModel *model)
{
    StencilViewDataSource *dataSource = env.dataSource.get();
    const QStringList loaded = loadedStencils(env);
    // A target is looked up only for exactly one stencil, since the section commands below act on
    // a single document.
    const std::optional<StencilTarget> loadedTarget =
        stencils.size() == 1 ? StencilTargets::find(dataSource, stencils.front(), model) : std::nullopt;
    // The palette menu passes no model, so the stencil must have just one canvas for it to be
    // clear which is meant: with three canvases the section commands are left out there. When a
    // model is given, it settles the question and the number does not matter.
    const bool oneCanvas = loadedTarget && loadedTarget->document->portfolio()->models().size() == 1;
    const bool stencilItems = stencils.size() == 1 && dataSource && loaded.size() == 1 && loadedTarget
                              && (model || oneCanvas) && StencilTargets::isStencilFile(stencils.front());
    QPointer<QWidget> anchor = env.anchor;
    // If any condition fails, the stencil items are left out altogether, not disabled. A reference
    // canvas still gets the pasteboard item, which then needs neither a data source nor a stencil
    // path.
    if (!stencilItems) {
        if (model && model->isReferenceModel()) {
            const CanvasRef canvas(model);
            addItem(menu, tr("Add Object from Pasteboard", "add object to stencil from pasteboard action"),
                    QStringLiteral("addObjectFromPasteboard"), [canvas, anchor] {
                        // The locked pointer is held for the whole call, so the canvas cannot be
                        // destroyed while the object is being added; if it is already gone,
                        // nothing happens.
                        if (const auto live = canvas.weak.lock())
                            StencilPasteboardActions::addObjectFromPasteboard(nullptr, live.get(), QString(), anchor);
                    });
        }
        return;
    }
    const QString stencil = stencils.front();
    const bool writable = StencilTargets::isStencilURLWritable(stencil);
    // The handlers outlive this call, so they share ownership of the data source, while the raw
    // pointer above serves only the building of the menu.
    const std::shared_ptr<StencilViewDataSource> shared = env.dataSource;
    const CanvasRef canvas(model);
    // The pasteboard and undo items are left out for a stencil that cannot be written, whereas the
    // section items further down stay visible but disabled.
    if (writable) {
        addItem(menu, tr("Add Object from Pasteboard", "add object to stencil from pasteboard action"),
                QStringLiteral("addObjectFromPasteboard"), [shared, canvas, stencil, anchor] {
                    StencilPasteboardActions::addObjectFromPasteboard(shared.get(), canvas.get(), stencil, anchor);
                });
        menu.addSeparator();
        StencilUndoActions::addTo(menu, dataSource, stencil, anchor);
        menu.addSeparator();
    }
    // Only a writable stencil is named in the title. completeBaseName cuts at the last dot, so a
    // file called "Arrows.v2.ext" appears as "Arrows.v2".
    QAction *newSection = addItem(menu,
                                  writable ? tr("New Section in \u201c%1\u201d").arg(QFileInfo(stencil).completeBaseName())
                                           : tr("New Section in Stencil"),
                                  QStringLiteral("newSection"), [shared, canvas, stencil, anchor] {
                                      StencilSectionActions::newSection(shared.get(), stencil, canvas.get(), anchor);
                                  });
    newSection->setEnabled(writable);
    // Renaming and deleting need to know which section is meant, so the palette menu, which passes
    // null, does not offer them.
    if (model) {
        const auto edit = env.editSectionTitle;
        // A stencil that cannot be written keeps its sections: renaming or deleting one could
        // not be saved, so both are shown disabled, like the new-section item.
        QAction *renameItem =
            addItem(menu, tr("Rename Section", "stencil menu item title"), QStringLiteral("renameSection"), [edit, canvas] {
                if (edit && !canvas.gone())
                    edit(canvas.get());
            });
        renameItem->setEnabled(writable);
        StencilControlsAlertData *alert = StencilAlert::dataForWidget(env.anchor);
        QAction *deleteItem = addItem(menu, tr("Delete Section", "stencil menu item title"), QStringLiteral("deleteSection"),
                [alert, shared, canvas, stencil, anchor] {
                    // The deletion is wrapped up so that it can be handed to the alert along with
                    // the texts of its question. Where the anchor has no alert, the same function
                    // runs at once, without a question.
                    const auto remove = [shared, canvas, stencil, anchor] {
                        StencilSectionActions::deleteSection(shared.get(), stencil, canvas.get(), anchor);
                    };
                    // Has to come before the alert is armed, because its title is read from the
                    // living canvas.
                    if (canvas.gone())
                        return;
                    if (!alert) {
                        remove();
                        return;
                    }
                    alert->arm(QStringLiteral("Delete Section \"%1\"").arg(canvas->sheetTitle()),
                               tr("The stencil is saved at once. Undo in the stencil\u2019s menu brings the section back."),
                               tr("Delete Section"), tr("Cancel"), remove);
                });
        deleteItem->setEnabled(writable);
    }
    // The background of the stencil's sections.
    QMenu *background = menu.addMenu(tr("Stencil Background"));
    background->menuAction()->setObjectName(QStringLiteral("stencilBackground"));
    const bool matches = StencilSectionActions::backgroundMatchesCanvas(dataSource, stencils, model);
    // The group makes the two choices exclusive. Since `matches` equals exactly one of the two
    // loop values, one choice is checked when the submenu opens: Default for false, the other for
    // true.
    auto *choices = new QActionGroup(background);
    for (const bool value : {false, true}) {
        QAction *choice = background->addAction(value ? tr("Match the Current Canvas") : tr("Default"));
        choice->setObjectName(value ? QStringLiteral("backgroundMatchesCanvas") : QStringLiteral("backgroundDefault"));
        choice->setCheckable(true);
        choice->setChecked(matches == value);
        choices->addAction(choice);
        // With no canvas given, gone() is false and the choice still goes through with a null
        // canvas; only a canvas that was given and has since been destroyed stops it.
        QObject::connect(choice, &QAction::triggered, background, [shared, stencils, canvas, value, anchor] {
            if (!canvas.gone())
                StencilSectionActions::setBackgroundMatchesCanvas(shared.get(), stencils, canvas.get(), value, anchor);
        });
    }
    background->setEnabled(StencilSectionActions::anyWritable(stencils));
}

// Display mode ---------------------------------------------------------------------------------

void addDisplayModeSection(QMenu &menu, const StencilMenuEnvironment &env)
{
    const std::vector<StencilSelection> selected = selectedStencils(env);
    const StencilDomain domain = selectedDomain(env);
    // True for exactly one selected stencil with a real domain. Otherwise `current` and `choose`
    // below stay empty: the modes are still listed, but none is checked and picking one has no
    // effect.
    const bool single = selected.size() == 1 && domain != StencilDomain::none;
    const bool noCanvas = single && (domain == StencilDomain::search || domain == StencilDomain::referenceObjects);
    std::optional<VTStencilViewMode> current;
    std::function<void(VTStencilViewMode)> choose;
    if (single && domain == StencilDomain::search) {
        // The handler shares ownership of the preference, so it is still there when the item runs,
        // after this function has returned.
        const auto setting = viewModeSetting(MatchingObjectsViewModeKey);
        current = modeFrom(setting->value());
        choose = [setting](VTStencilViewMode mode) { setting->setValue(int(mode)); };
    } else if (single && domain == StencilDomain::referenceObjects) {
        const auto setting = viewModeSetting(ReferenceObjectsViewModeKey);
        current = modeFrom(setting->value());
        choose = [setting](VTStencilViewMode mode) { setting->setValue(int(mode)); };
    } else if (single) {
        current = stencilViewMode(env);
        // Goes through setStencilViewMode so that the mode is written to the same place it was
        // read from, be it the data source or the preference.
        choose = [env](VTStencilViewMode mode) { setStencilViewMode(env, mode); };
    }
    StencilDisplayControls::addHeading(menu, tr("Stencil Display Mode", "stencil view type: title"));
    auto *group = new QActionGroup(&menu);
    const std::tuple<QString, VTStencilViewMode, QString> options[] = {
        {tr("Grid", "stencil view type: grid"), VTStencilViewMode::grid, QStringLiteral("viewModeGrid")},
        {tr("List", "stencil view type: list"), VTStencilViewMode::list, QStringLiteral("viewModeList")},
        {tr("Canvas", "stencil view type: canvas"), VTStencilViewMode::canvas, QStringLiteral("viewModeCanvas")}};
    for (const auto &[title, mode, name] : options) {
        if (mode == VTStencilViewMode::canvas && noCanvas)
            continue;
        QAction *option = menu.addAction(title);
        option->setObjectName(name);
        option->setCheckable(true);
        // An empty optional equals no mode, so nothing is checked unless one stencil is selected.
        option->setChecked(current == mode);
        group->addAction(option);
        // `mode = mode` copies the structured binding into a variable of the lambda's own, because
        // C++17 does not let a lambda capture a binding by name.
        QObject::connect(option, &QAction::triggered, &menu, [choose, mode = mode] {
            // Without one stencil chosen there is no mode to change.
            if (choose)
                choose(mode);
        });
    }
}

// Favourites and related stencils --------------------------------------------------------------

void addMembershipSection(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils,
                          const GraphicPtr &graphic)
{
    const std::shared_ptr<StencilViewDataSource> dataSource = env.dataSource;
    // Called once to decide which items to show and again when an item runs, so a favourite added
    // or removed in between is not overwritten with an old list.
    const auto favoritesNow = [dataSource] {
        return dataSource ? dataSource->favoriteStencils() : StencilFavorites::favoriteStencils();
    };
    const auto storeFavorites = [dataSource](const QStringList &list) {
        if (dataSource)
            dataSource->setFavoriteStencils(list);
        else
            StencilFavorites::setFavoriteStencils(list);
    };
    const QStringList favorites = favoritesNow();
    const auto count = [&stencils](const QStringList &list) {
        // Counts the given stencils that are in the list, not the entries of the list, so the
        // result can be compared with the number of stencils.
        return std::count_if(stencils.begin(), stencils.end(), [&list](const QString &path) { return list.contains(path); });
    };
    const qsizetype favoriteCount = count(favorites);
    // The counts decide which items appear. For stencils A and B with favourites B and C the count
    // is 1, so both Add and Remove are shown; 0 gives only Add and 2 only Remove. Without any
    // stencils 0 equals 0 and neither appears. The related stencils follow the same rule.
    if (favoriteCount != stencils.size())
        addItem(menu, tr("Add to Favorites", "add stencil to favorites action"), QStringLiteral("addToFavorites"),
                [stencils, favoritesNow, storeFavorites] {
                    QStringList list = favoritesNow();
                    for (const QString &path : stencils)
                        if (!list.contains(path))
                            list << path;
                    // Missing paths were appended at the end, so the existing favourites keep
                    // their order and none is entered twice.
                    storeFavorites(list);
                });
    const QStringList related = dataSource ? dataSource->documentStencils() : QStringList();
    const qsizetype relatedCount = count(related);
    // Captures by reference, which holds only because it is called within this function; the
    // handler it creates runs later and therefore captures by value. Defining it adds nothing to
    // the menu: its items appear where it is called, after both favourites items.
    const auto relatedItem = [&](bool add) {
        addItem(menu,
                add ? tr("Add to Document's Related Stencils", "add stencil to document stencils action")
                    : tr("Remove from Document's Related Stencils", "remove stencil from document stencils action"),
                add ? QStringLiteral("addToRelatedStencils") : QStringLiteral("removeFromRelatedStencils"),
                [dataSource, stencils, add] {
                    // The list is read afresh when the item runs, changed, and then handed over
                    // whole, so related stencils that are not among the chosen ones are kept.
                    QStringList list = dataSource ? dataSource->documentStencils() : QStringList();
                    if (add) {
                        for (const QString &path : stencils)
                            if (!list.contains(path))
                                list << path;
                    } else {
                        list.removeIf([&stencils](const QString &path) { return stencils.contains(path); });
                    }
                    DocumentStencils::write(list);
                });
    };
    if (favoriteCount != 0)
        addItem(menu, tr("Remove from Favorites", "remove stencil from favorites action"),
                QStringLiteral("removeFromFavorites"), [stencils, favoritesNow, storeFavorites] {
                    QStringList list = favoritesNow();
                    list.removeIf([&stencils](const QString &path) { return stencils.contains(path); });
                    storeFavorites(list);
                });
    if (relatedCount != stencils.size())
        relatedItem(true);
    if (relatedCount != 0)
        relatedItem(false);
    // The location to show: the stencil an object was found in, else the one stencil when it
    // is related or a favourite.
    std::optional<QString> location;
    if (graphic && graphic->sourceGraphicBookmark()) {
        // The bookmark may have no URL, in which case the location stays empty and the one stencil
        // is tried next.
        location = graphic->sourceGraphicBookmark()->url();
    }
    if (!location && stencils.size() == 1 && (related.contains(stencils.front()) || favorites.contains(stencils.front())))
        location = stencils.front();
    if (location) {
        QAction *show = addItem(menu, tr("Show in Original Location", "show stencil in original location action"),
                                QStringLiteral("showInOriginalLocation"), [path = *location, dataSource] {
                                    // Only announces the wish: the path travels in the
                                    // notification's data with the data source as the sender, and
                                    // the observers do the showing.
                                    NotificationCenter::defaultCenter().post(ShowOriginalLocationNotification,
                                                                             dataSource.get(),
                                                                             {{QStringLiteral("url"), path}});
                                });
        // The path may come from an object's bookmark while several stencils are given; the item
        // is then visible but disabled.
        show->setEnabled(stencils.size() == 1);
    }
}

// Stencil files --------------------------------------------------------------------------------

void addFileCommands(QMenu &menu, const StencilMenuEnvironment &env, const std::optional<QString> &stencil)
{
    if (!stencil)
        return;
    const QString path = *stencil;
    const bool oneSelected = selectedStencils(env).size() == 1;
    const bool group = StencilFileActions::isGroup(path);
    // A group also counts as writable when its path itself is writable on disk, even if the
    // stencil test says no.
    const bool writable = StencilTargets::isStencilURLWritable(path) || (group && QFileInfo(path).isWritable());
    QPointer<QWidget> anchor = env.anchor;
    if ((oneSelected || group) && writable) {
        // Renaming happens in the row of the list, through the environment's callback; where no
        // callback is set, the item is shown disabled.
        const auto rename = env.renameSelectedRow;
        QAction *item = addItem(menu, group ? tr("Rename Group", "rename group action") : tr("Rename Stencil", "rename stencil action"),
                                QStringLiteral("renameStencil"), [rename] {
                                    if (rename)
                                        rename();
                                });
        item->setEnabled(bool(rename));
    }
    if (oneSelected)
        addItem(menu, tr("Duplicate Stencil", "duplicate stencil action"), QStringLiteral("duplicateStencil"), [env, path, anchor] {
            // The selection is read again for its domain, because it may have changed since the
            // menu was built; if it is now empty, nothing is duplicated.
            const std::vector<StencilSelection> selected = selectedStencils(env);
            if (selected.empty())
                return;
            const StencilDomain domain = selected.front().stencilDomain();
            Error error;
            const QString copy = StencilFileActions::duplicateStencil(path, &error);
            // An empty path is how a failure shows; the selection then stays as it was and the
            // error is displayed.
            if (copy.isEmpty()) {
                showError(error, anchor);
                return;
            }
            // Selects the copy in place of the original. The copy's domain may differ from the
            // original's, so it is worked out from both paths and the old domain.
            setSelectedStencils(env, {StencilSelection(StencilFileActions::duplicateDomain(path, copy, domain), copy)});
        });
    if (writable) {
        // A group is named even when several rows are selected, because it is moved alone;
        // otherwise the title gives a number. The same text with a question mark becomes the
        // alert's title.
        const QString title = oneSelected || group
                                  ? QStringLiteral("Move \"%1\" to Trash").arg(QFileInfo(path).completeBaseName())
                                  : QStringLiteral("Move %1 Items to Trash").arg(loadedStencils(env).size());
        StencilControlsAlertData *alert = StencilAlert::dataForWidget(env.anchor);
        addItem(menu, title, QStringLiteral("moveToTrash"), [alert, env, title, path, group, anchor] {
            const auto trash = [env, path, group, anchor] {
                // A group goes alone; stencils go with the whole selection.
                const QStringList paths = group ? QStringList{path} : stencilURLs(env);
                Error error;
                // The selection is read when the move is confirmed and may be empty by then; the
                // path the menu was built for is used instead.
                if (!StencilFileActions::moveToTrash(paths.isEmpty() ? QStringList{path} : paths, &error)) {
                    showError(error, anchor);
                    return;
                }
                // Waits until control is back in the event loop, so the selection changes only
                // after this handler has finished. It is reached only when the move succeeded.
                QTimer::singleShot(0, [env] { setSelectedStencils(env, {}); });
            };
            // The move is started only through the alert. Without one around the anchor the item
            // has no effect, whereas Delete Section then acts at once.
            if (alert)
                alert->arm(title + QLatin1Char('?'), QString(), tr("Move to Trash"), tr("Cancel"), trash);
        });
    }
    if (oneSelected || group) {
        // A palette that exists but is hidden does not count as shown, so the item is offered in
        // that case too.
        if (!stencilPaletteShown(env, path))
            addItem(menu, tr("Open in New Palette", "open stencil in new palette action"), QStringLiteral("openInNewPalette"),
                    [path] {
                        if (TavloAppDelegate *application = TavloAppDelegate::sharedController())
                            application->showIndividualStencil(path);
                    });
    }
    if (oneSelected && writable && !group)
        addItem(menu, tr("Edit as Document", "edit stencil action"), QStringLiteral("editAsDocument"), [path, anchor] {
            Error error;
            // A failure that leaves the error null is passed over silently; only one that carries
            // an error brings up a box.
            if (!VTDocumentController::shared().openDocument(path, true, &error) && !error.isNull())
                showError(error, anchor);
        });
    if (oneSelected || group)
        addItem(menu, tr("Show in File Manager", "show stencil in finder"), QStringLiteral("showInFileManager"),
                [path] { FileManager::showItems({path}); });
}

// View options ---------------------------------------------------------------------------------

void addViewOptions(QMenu &menu, const StencilMenuEnvironment &env)
{
    QMenu *options = menu.addMenu(tr("View Options"));
    options->menuAction()->setObjectName(QStringLiteral("viewOptions"));
    // Taken from the effective mode, so for search results or reference objects their own stored
    // mode decides whether the list controls appear.
    const VTStencilViewMode mode = effectiveViewMode(env);
    const StencilDomain domain = selectedDomain(env);
    if (mode == VTStencilViewMode::list) {
        StencilDisplayControls::addStencilListControls(*options);
        options->addSeparator();
    }
    StencilDisplayControls::addPreviewSizeControls(*options);
    options->addSeparator();
    StencilDisplayControls::addSearchResultsControls(*options);
    options->addSeparator();
    const auto reversed = ObservablePreference<bool>::observable(ReverseOrderKey, true);
    QAction *reverse = options->addAction(tr("Reverse Grid and List Order", "Reverse Grid and List Order"));
    reverse->setObjectName(QStringLiteral("reverseOrder"));
    reverse->setCheckable(true);
    reverse->setChecked(reversed->value());
    // Connected after setChecked on purpose: toggled also fires for changes made by code, so the
    // other order would write the preference back while the menu is being built.
    QObject::connect(reverse, &QAction::toggled, options, [reversed](bool on) { reversed->setValue(on); });
    if (domain != StencilDomain::search && domain != StencilDomain::referenceObjects && mode != VTStencilViewMode::canvas) {
        const auto nonPrinting = GraphicCollectionViewModel::showNonPrintingGraphicsObservablePreference();
        QAction *show = options->addAction(tr("Show objects on non-printing layers", "Show objects on non-printing layers"));
        show->setObjectName(QStringLiteral("showNonPrinting"));
        show->setCheckable(true);
        show->setChecked(nonPrinting->value());
        QObject::connect(show, &QAction::toggled, options, [nonPrinting](bool on) { nonPrinting->setValue(on); });
    }
}

// The menus ------------------------------------------------------------------------------------

void addPaletteActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils)
{
    addInfoSection(menu, env);
    // Separators are added without checking whether a section produced any items, since QMenu by
    // default collapses neighbouring separators and hides those at either end.
    menu.addSeparator();
    // Null because the palette as a whole names no canvas; this leaves out Rename Section and
    // Delete Section.
    addSectionCommands(menu, env, stencils, nullptr);
    menu.addSeparator();
    addDisplayModeSection(menu, env);
    menu.addSeparator();
    addMembershipSection(menu, env, stencils, nullptr);
    menu.addSeparator();
    // Only the first path is passed on. Where a file command concerns several stencils, it reads
    // the selection itself.
    addFileCommands(menu, env, stencils.isEmpty() ? std::nullopt : std::optional<QString>(stencils.front()));
    menu.addSeparator();
    addViewOptions(menu, env);
}

// Builds the menu of a canvas or of an object on it. Both `model` and `graphic` may be null, in
// which case the items that need them are left out. Object commands come first, then the
// stencil-wide sections in a submenu, then the view options.
void addObjectActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils, VTModel *model,
                      const GraphicPtr &graphic)
{
    addInfoSection(menu, env);
    menu.addSeparator();
    const QString first = stencils.isEmpty() ? QString() : stencils.front();
    const std::shared_ptr<StencilViewDataSource> shared = env.dataSource;
    const CanvasRef canvas(model);
    QPointer<QWidget> anchor = env.anchor;
    const bool reference = model && model->isReferenceModel();
    // A symbol picked is edited among the document's reference objects, in this window.
    if (const GraphicList picked = selectedStencilGraphics(env); !picked.empty()) {
        const GraphicPtr symbol = picked.front();
        // This raw pointer hides the CanvasRef of the same name until the end of the block. Edit
        // appears only if the symbol lies on the reference canvas of its own portfolio; the
        // pointers are tested in this order because a symbol may have no canvas, and a canvas no
        // portfolio.
        VTModel *canvas = symbol->model();
        VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
        if (canvas && portfolio && portfolio->referenceGraphicsModel().get() == canvas)
            addItem(menu, tr("Edit", "copy stencil object action"), QStringLiteral("editReferenceGraphic"), [env, symbol] {
                // The controller is looked up when the item runs, since the environment refers to
                // the view model only weakly; if the window is gone, nothing opens.
                if (TavloWindowController *controller = windowControllerOf(env))
                    controller->newReferenceGraphicsEditor({symbol}, false);
            });
    }
    if (model && graphic)
        addItem(menu, tr("Copy", "copy stencil object action"), QStringLiteral("copyStencilObject"),
                [graphic, canvas] { StencilPasteboardActions::copyStencilObject(graphic, canvas.get()); });
    // A reference canvas qualifies without a look at any file; for other canvases the first
    // stencil's file must be writable, or all the editing items are left out.
    if (model && (reference || StencilTargets::isStencilURLWritable(first))) {
        addItem(menu, tr("Add Object from Pasteboard", "add object to stencil from pasteboard action"),
                QStringLiteral("addObjectFromPasteboard"), [shared, canvas, first, anchor] {
                    StencilPasteboardActions::addObjectFromPasteboard(shared.get(), canvas.get(), first, anchor);
                });
        if (graphic) {
            addItem(menu, tr("Insert from Pasteboard", "add object to stencil from pasteboard action"),
                    QStringLiteral("insertFromPasteboard"), [shared, canvas, graphic, first, anchor] {
                        StencilPasteboardActions::insertFromPasteboard(shared.get(), canvas.get(), graphic, first, anchor);
                    });
            if (!reference)
                addItem(menu, tr("Replace with Pasteboard", "replace object in stencil with pasteboard action"),
                        QStringLiteral("replaceWithPasteboard"), [shared, canvas, graphic, first, anchor] {
                            StencilPasteboardActions::replaceWithPasteboard(shared.get(), first, canvas.get(), graphic, anchor);
                        });
            // Passed on with the deletion so that the selection of graphics can be emptied and
            // does not go on holding the deleted object. The environment need not set it, hence
            // the test before the call.
            const auto clear = env.setSelectedStencilGraphics;
            addItem(menu, tr("Delete", "delete stencil object action"), QStringLiteral("deleteStencilObject"),
                    [shared, canvas, graphic, first, anchor, clear] {
                        StencilPasteboardActions::deleteStencilObject(shared.get(), canvas.get(), graphic, first, anchor, [clear] {
                            if (clear)
                                clear({});
                        });
                    });
        }
    }
    // An object found in the search results shows the stencil it came from.
    if (graphic && graphic->sourceGraphicBookmark())
        if (const std::optional<QString> source = graphic->sourceGraphicBookmark()->url())
            addItem(menu, tr("Reveal in \"%1\"").arg(QFileInfo(*source).completeBaseName()), QStringLiteral("revealSourceStencil"),
                    [shared, bookmark = graphic->sourceGraphicBookmark()] {
                        if (shared)
                            shared->select(*bookmark);
                    });
    menu.addSeparator();
    // On a reference canvas only the display mode is offered, directly in the menu; the section,
    // membership and file commands, which work on stencil paths, are left out.
    if (reference) {
        addDisplayModeSection(menu, env);
    } else {
        QMenu *stencilMenu = menu.addMenu(tr("Stencil"));
        stencilMenu->menuAction()->setObjectName(QStringLiteral("stencilSubmenu"));
        // The canvas is passed here, unlike in the palette menu, so a section can be renamed or
        // deleted even if the stencil has several.
        addSectionCommands(*stencilMenu, env, stencils, model);
        stencilMenu->addSeparator();
        addDisplayModeSection(*stencilMenu, env);
        stencilMenu->addSeparator();
        // The graphic goes along so that Show in Original Location can take the path from its
        // bookmark.
        addMembershipSection(*stencilMenu, env, stencils, graphic);
        stencilMenu->addSeparator();
        addFileCommands(*stencilMenu, env, stencils.isEmpty() ? std::nullopt : std::optional<QString>(first));
    }
    menu.addSeparator();
    addViewOptions(menu, env);
}

// Builds the menu of one canvas without reference to an object: section commands and display mode,
// with neither membership nor file commands. The caller decides whether the view options follow.
void addModelActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils, VTModel *model,
                     bool includeViewOptions)
{
    addSectionCommands(menu, env, stencils, model);
    menu.addSeparator();
    addDisplayModeSection(menu, env);
    if (includeViewOptions) {
        menu.addSeparator();
        addViewOptions(menu, env);
    }
}

void addGroupActions(QMenu &menu, const StencilMenuEnvironment &env, const std::optional<QString> &stencil,
                     bool disableNewStencilGroup)
{
    // Copied out of the environment because the handlers run after this function has returned.
    // After a successful creation they bring the new row into view for naming.
    const auto renameStencil = env.scrollToAndRenameStencil;
    const auto renameGroup = env.scrollToAndRenameGroup;
    addItem(menu, tr("New Stencil", "new stencil action"), QStringLiteral("newStencil"), [stencil, renameStencil] {
        // Beside the stencil, unless that place may not be changed (the stencils that come with
        // the application): then among the user's own.
        const QString folder = stencil && StencilTargets::isStencilURLWritable(*stencil) ? QFileInfo(*stencil).absolutePath()
                                                                                         : ResourceFolders::stencilsURL();
        // No folder could be determined, so nothing is created.
        if (folder.isEmpty())
            return;
        // Creates missing parent folders as well and accepts a folder that already exists, so the
        // first stencil can be made before its folder is there.
        QDir().mkpath(folder);
        const QString made = StencilFileActions::createStencil(folder);
        if (!made.isEmpty() && renameStencil)
            renameStencil(made);
    });
    QAction *newGroup = addItem(menu, tr("New Stencil Group", "new stencil group action"), QStringLiteral("newStencilGroup"),
                                [renameGroup] {
                                    // Takes no folder: the place of a new group does not depend on
                                    // the stencil the menu was opened for.
                                    const QString made = StencilFileActions::createStencilGroup();
                                    if (!made.isEmpty() && renameGroup)
                                        renameGroup(made);
                                });
    newGroup->setEnabled(!disableNewStencilGroup);
}

// Only appends, so the caller clears the menu before refilling it. The first selected graphic
// decides the menu, and its canvas comes from the graphic itself, not from the stencil selection.
void fillMoreMenu(QMenu &menu, const StencilMenuEnvironment &env)
{
    const GraphicList graphics = selectedStencilGraphics(env);
    const QStringList stencils = stencilURLs(env);
    if (!graphics.empty()) {
        // Refers into the local list, which lives until the call below has returned; handlers that
        // need the graphic later take their own owning copy.
        const GraphicPtr &graphic = graphics.front();
        addObjectActions(menu, env, stencils, graphic->model(), graphic);
        return;
    }
    addPaletteActions(menu, env, stencils);
}

} // namespace StencilMenu
