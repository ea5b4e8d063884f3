// The stencil outline's context menu (rebuilt at every opening with only the commands that
// apply to the rows clicked) and its commands.

#include "PaletteStencilOutlineViewCoordinator.h"

#include "StencilItemRenaming.h"
#include "StencilLibraryRows.h"

#include "Documents/VTDocumentController.h"
#include "Shell/TavloAppDelegate.h"
#include "Stencils/Actions/StencilFileActions.h"
#include "Stencils/Actions/StencilSectionActions.h"
#include "Stencils/Actions/StencilTargets.h"
#include "Stencils/Library/StencilViewData.h"
#include "Stencils/Library/StencilWritability.h"
#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Stencils/StencilViewDataSource.h"
#include "Window/PaletteWindowOpening.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Platform/FileManager.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// One entry of the context menu table: what perform() runs, the untranslated title, and the note
// for translators. buildMenu() turns each entry into an action or a separator, so the order of the
// table is the order on screen.
struct CommandItem
{
    // In a separator entry this is `test`, which buildMenu() never looks at because it checks for
    // a null title first.
    StencilOutlineCommand command;
    // Source text, not what the user reads: translated() looks it up when the menu is built. A
    // null pointer makes the entry a separator.
    const char *title;
    // Passed as the disambiguation of the translation lookup, so changing its wording can separate
    // the title from its translation.
    const char *comment;
};

// The context menu in order; a null title is a separator, shown every time.
const CommandItem MenuItems[] = {
    {StencilOutlineCommand::getStencilInfo, QT_TRANSLATE_NOOP("StencilOutline", "Get Stencil Info"), "show stencil information popover action"},
    {StencilOutlineCommand::test, nullptr, nullptr},
    {StencilOutlineCommand::addToFavorites, QT_TRANSLATE_NOOP("StencilOutline", "Add to Favorites"), "add stencil to favorites action"},
    {StencilOutlineCommand::removeFromFavorites, QT_TRANSLATE_NOOP("StencilOutline", "Remove from Favorites"), "remove stencil from favorites action"},
    {StencilOutlineCommand::addToRelated, QT_TRANSLATE_NOOP("StencilOutline", "Add to Document's Related Stencils"), "add stencil to document stencils action"},
    {StencilOutlineCommand::removeFromRelated, QT_TRANSLATE_NOOP("StencilOutline", "Remove from Document's Related Stencils"), "remove stencil from document stencils action"},
    {StencilOutlineCommand::test, nullptr, nullptr},
    {StencilOutlineCommand::renameStencil, QT_TRANSLATE_NOOP("StencilOutline", "Rename Stencil"), "rename stencil action"},
    {StencilOutlineCommand::renameGroup, QT_TRANSLATE_NOOP("StencilOutline", "Rename Group"), "rename group action"},
    {StencilOutlineCommand::duplicateStencil, QT_TRANSLATE_NOOP("StencilOutline", "Duplicate Stencil"), "duplicate stencil action"},
    {StencilOutlineCommand::moveToTrash, QT_TRANSLATE_NOOP("StencilOutline", "Move to Trash"), "move to trash action"},
    {StencilOutlineCommand::openInNewPalette, QT_TRANSLATE_NOOP("StencilOutline", "Open in New Palette"), "open stencil in new palette action"},
    {StencilOutlineCommand::editAsDocument, QT_TRANSLATE_NOOP("StencilOutline", "Edit as Document"), "edit stencil action"},
    {StencilOutlineCommand::showInFinder, QT_TRANSLATE_NOOP("StencilOutline", "Show in File Manager"), "show stencil in file manager"},
    {StencilOutlineCommand::showInOriginalLocation, QT_TRANSLATE_NOOP("StencilOutline", "Show in Original Location"), "show stencil in original location action"},
    {StencilOutlineCommand::test, nullptr, nullptr},
    {StencilOutlineCommand::newStencil, QT_TRANSLATE_NOOP("StencilOutline", "New Stencil"), "new stencil action"},
    {StencilOutlineCommand::newStencilGroup, QT_TRANSLATE_NOOP("StencilOutline", "New Stencil Group"), "new stencil group action"},
    {StencilOutlineCommand::test, nullptr, nullptr},
    {StencilOutlineCommand::getMoreStencils, QT_TRANSLATE_NOOP("StencilOutline", "Get More Stencils\u2026"), "get more stencils action"},
};

// The lookup happens at each call and gives the source text back when no translation is found. The
// context has to stay the same "StencilOutline" that the QT_TRANSLATE_NOOP marks use, or the
// marked titles would not be found.
QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("StencilOutline", text, comment);
}

// Judges by the type identifier derived from the path, so a group's folder or another kind of file
// in the outline is told apart from a stencil.
bool isStencilFile(const QString &path)
{
    return DocumentTypes::isStencilType(VFUTIForFileURLPreferringNative(path));
}

// Compares absolute paths, so a relative and an absolute spelling of one file match. Symbolic
// links are not resolved: a link and its target count as two different files.
bool containsPath(const QStringList &paths, const QString &path)
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    return std::any_of(paths.begin(), paths.end(), [&](const QString &each) { return QFileInfo(each).absoluteFilePath() == wanted; });
}

// Counts the entries of `urls` that are found in `list`. For three clicked stencils of which one
// is a favourite it gives 1: less than 3, so adding is offered, and more than 0, so removing is
// offered as well.
int countContained(const QStringList &urls, const QStringList &list)
{
    return int(std::count_if(urls.begin(), urls.end(), [&](const QString &url) { return containsPath(list, url); }));
}

// Null when there is no view model, or when its window controller is missing or of another class;
// callers must check the result.
TavloWindowController *windowControllerOf(TavloViewModel *viewModel)
{
    return viewModel ? dynamic_cast<TavloWindowController *>(viewModel->tavloWindowController()) : nullptr;
}

} // namespace

// The actions are children of the menu, so clearing it also deletes those of the previous opening.
// The index passed in is ignored, since clickedRows() asks the outline itself.
void PaletteStencilOutlineViewCoordinator::menuNeedsUpdate(QMenu &menu, const QModelIndex &)
{
    menu.clear();
    buildMenu(menu);
}

// Offers the commands that validateMenuItem() accepts and leaves the others out instead of
// disabling them. Separators are added without looking at their neighbours, so two can end up next
// to each other here when nothing between them applies.
void PaletteStencilOutlineViewCoordinator::buildMenu(QMenu &menu)
{
    // Taken once while the menu is built and copied into every action, so a command works on the
    // rows the menu was opened for even if the click or the selection has changed by the time it
    // is chosen.
    const std::vector<StencilViewRowData> clicked = clickedRows();
    for (const CommandItem &entry : MenuItems) {
        if (!entry.title) {
            menu.addSeparator();
            continue;
        }
        // Created before validation because validateMenuItem() may rewrite the title or set the
        // check mark. The menu as parent gives ownership only; the item is shown once addAction()
        // has run.
        auto *item = new QAction(translated(entry.title, entry.comment), &menu);
        if (!validateMenuItem(entry.command, item)) {
            delete item;
            continue;
        }
        const StencilOutlineCommand command = entry.command;
        connect(item, &QAction::triggered, this, [this, command, item, clicked] {
            // While the command runs, clickedRows() answers with the rows kept for this menu. The
            // former value is put back afterwards rather than cleared, so a command started inside
            // another one does not lose the outer one's rows. Anything that runs after perform()
            // has returned, such as the answer to an alert, no longer sees these rows and must
            // keep its own copy.
            const auto outer = std::exchange(m_menuRows, clicked);
            perform(command, item);
            m_menuRows = outer;
        });
        menu.addAction(item);
    }
}

// The rows a command applies to, topmost first. During a command these are the rows kept by
// buildMenu(); otherwise they are read from the outline: the whole selection if the clicked row is
// part of it, else the clicked row alone. Empty when nothing valid was clicked.
std::vector<StencilViewRowData> PaletteStencilOutlineViewCoordinator::clickedRows() const
{
    if (m_menuRows)
        return *m_menuRows;
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->clickedIndex().isValid())
        return {};
    // selectedRows() returns indexes of column 0, so a click in another column has to be moved
    // there, or the contains() test below would miss a selected row.
    const QModelIndex clicked = view->clickedIndex().siblingAtColumn(0);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    std::vector<StencilViewRowData> rows;
    // Items of the outline that carry no row data are dropped, so the result can be shorter than
    // the selection, or even empty. The row is copied because the pointer refers into the local
    // `shown`.
    const auto keep = [&](const QModelIndex &index) {
        const std::optional<StencilOutlineItem> shown = item(index);
        if (const StencilViewRowData *row = shown ? StencilOutlineItems::row(*shown) : nullptr)
            rows.push_back(*row);
    };
    if (selected.contains(clicked)) {
        // The selection model does not promise the order on screen. Sorting by vertical position
        // makes the front row the topmost one: with the fifth row selected first and the second
        // added later, the second comes first. Many commands act on the front row, so this order
        // decides their target.
        QModelIndexList ordered = selected;
        std::sort(ordered.begin(), ordered.end(), [view](const QModelIndex &a, const QModelIndex &b) {
            return view->visualRect(a).top() < view->visualRect(b).top();
        });
        for (const QModelIndex &index : std::as_const(ordered))
            keep(index);
    } else {
        keep(clicked);
    }
    return rows;
}

// Rows without a file, such as groups, are skipped, so this list can be shorter than
// clickedRows(), and the two must not be indexed in parallel.
QStringList PaletteStencilOutlineViewCoordinator::clickedStencilURLs() const
{
    QStringList urls;
    for (const StencilViewRowData &row : clickedRows())
        if (row.url())
            urls << *row.url();
    return urls;
}

// Decides whether a command applies to the clicked rows, and for some commands also sets the title
// or check mark of `item`, which may be null when just the answer is wanted. Some cases count rows
// and others count files: a group clicked together with one stencil makes two rows but one file.
bool PaletteStencilOutlineViewCoordinator::validateMenuItem(StencilOutlineCommand command, QAction *item) const
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    const QStringList urls = clickedStencilURLs();
    const StencilViewRowData *first = rows.empty() ? nullptr : &rows.front();
    const bool firstIsFile = first && first->url();
    switch (command) {
    case StencilOutlineCommand::test:
        return true;
    case StencilOutlineCommand::getStencilInfo:
        return rows.size() == 1 && firstIsFile && isStencilFile(*first->url())
               && first->domain() != StencilDomain::search && first->domain() != StencilDomain::referenceObjects;
    // With several rows the title changes to a general one but the command is still refused. With
    // one row it names the stencil by its file name without the last suffix, so "Arrows.v2.ext"
    // appears as "Arrows.v2".
    case StencilOutlineCommand::newSection: {
        if (!firstIsFile || !isStencilURLWritable(first->url()))
            return false;
        if (rows.size() > 1) {
            if (item)
                item->setText(translated(QT_TRANSLATE_NOOP("StencilOutline", "New Section in Stencil"),
                                         "new section in stencil action"));
            return false;
        }
        if (item)
            item->setText(translated(QT_TRANSLATE_NOOP("StencilOutline", "New Section in %1"),
                                     "new section in stencil action")
                              .arg(QFileInfo(*first->url()).completeBaseName()));
        return true;
    }
    // Needs a document with at least one section, since the setting is read from the stencil's
    // sections.
    case StencilOutlineCommand::backgroundSetting: {
        if (!firstIsFile || !m_dataModel)
            return false;
        GraphDocument *document = m_dataModel->stencilDocument(*first->url(), nullptr);
        if (!document || document->portfolio()->models().empty())
            return false;
        if (item) {
            const bool inherits = StencilSectionActions::backgroundMatchesCanvas(m_dataModel.get(), {*first->url()}, nullptr);
            // Two choices share this command and differ by their "tag" property: 1 stands for
            // matching the canvas, 0 for not matching it. When the stencil matches, the item with
            // tag 1 is checked and the one with tag 0 is not. A missing property reads as 0; other
            // values leave the check mark alone.
            const int tag = item->property("tag").toInt();
            if (tag == 0 || tag == 1) {
                item->setCheckable(true);
                item->setChecked(tag == 1 ? inherits : !inherits);
            }
        }
        return true;
    }
    // Offered as long as at least one clicked file is not yet in the list; with a mixed selection
    // both adding and removing are offered.
    case StencilOutlineCommand::addToFavorites:
        return !urls.isEmpty() && countContained(urls, favoriteStencils()) < urls.size();
    case StencilOutlineCommand::removeFromFavorites:
        return countContained(urls, favoriteStencils()) > 0;
    // The same counting as for favourites, but refused altogether while the window has no list of
    // document stencils to change.
    case StencilOutlineCommand::addToRelated:
        return documentStencilsAvailable() && !urls.isEmpty() && countContained(urls, documentStencils()) < urls.size();
    case StencilOutlineCommand::removeFromRelated:
        return documentStencilsAvailable() && countContained(urls, documentStencils()) > 0;
    // Stencils that come with the application are never renamed, whatever the file system allows.
    case StencilOutlineCommand::renameStencil:
        return firstIsFile && first->isRenamable() && StencilLibraryRows::isParentFolderWritable(*first->url());
    // A group is identified by its folder, and it is the folder containing it that must be
    // writable, because renaming changes the entry there and not inside the group.
    case StencilOutlineCommand::renameGroup:
        return first && first->folder() && first->isRenamable() && StencilLibraryRows::isParentFolderWritable(*first->folder());
    case StencilOutlineCommand::duplicateStencil:
    case StencilOutlineCommand::editAsDocument:
        return urls.size() == 1;
    // Stencils that come with the application stay, whatever the file system allows.
    case StencilOutlineCommand::moveToTrash:
        // The test for an empty list matters: all_of() is true for no elements, so rows without
        // files would otherwise be offered the Trash. A single stencil that is not writable
        // withholds the command for the whole selection.
        return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QString &url) { return isStencilURLWritable(url); });
    // The count is tested first, which keeps front() from being called on an empty list.
    case StencilOutlineCommand::openInNewPalette:
        return urls.size() == 1 && paletteDisplayState(urls.front()) != PaletteWindowOpening::PaletteDisplayState::shown;
    case StencilOutlineCommand::showInFinder:
        return rows.size() == 1;
    case StencilOutlineCommand::showInOriginalLocation:
        return rows.size() == 1 && displaySearchResults();
    // Both depend on the domain of the topmost row, which must be one of these three; the other
    // rows are not looked at.
    case StencilOutlineCommand::newStencil:
    case StencilOutlineCommand::newStencilGroup:
        return first
               && (first->domain() == StencilDomain::local || first->domain() == StencilDomain::icloud
                   || first->domain() == StencilDomain::linked);
    // stencilSharingSite() gives an empty address for a setting it does not accept, which hides
    // the command.
    case StencilOutlineCommand::getMoreStencils:
        return !stencilSharingSite().isEmpty();
    }
    return false;
}

// Without a window controller the answer is `notShown`, so the command to open a new palette stays
// available.
PaletteWindowOpening::PaletteDisplayState PaletteStencilOutlineViewCoordinator::paletteDisplayState(const QString &path) const
{
    TavloWindowController *controller = windowControllerOf(m_viewModel.get());
    if (!controller)
        return PaletteWindowOpening::PaletteDisplayState::notShown;
    return PaletteWindowOpening::displayState(*controller, Palette(QUrl::fromLocalFile(path), DisplayMode::full));
}

// Does not validate again. The command methods take no rows but read them through clickedRows(),
// so this is meant to be called while m_menuRows holds the menu's rows. Only the background
// command needs `sender`, for its tag.
void PaletteStencilOutlineViewCoordinator::perform(StencilOutlineCommand command, QAction *sender)
{
    switch (command) {
    case StencilOutlineCommand::getStencilInfo:
        return getStencilInfo();
    case StencilOutlineCommand::newSection:
        return newSection();
    case StencilOutlineCommand::backgroundSetting:
        return backgroundSetting(sender);
    case StencilOutlineCommand::addToFavorites:
        return changeFavorites(true);
    case StencilOutlineCommand::removeFromFavorites:
        return changeFavorites(false);
    case StencilOutlineCommand::addToRelated:
        return changeRelated(true);
    case StencilOutlineCommand::removeFromRelated:
        return changeRelated(false);
    case StencilOutlineCommand::renameStencil:
        return beginRenaming(false);
    case StencilOutlineCommand::renameGroup:
        return beginRenaming(true);
    case StencilOutlineCommand::duplicateStencil:
        return duplicateStencil();
    case StencilOutlineCommand::moveToTrash:
        return moveToTrash();
    case StencilOutlineCommand::openInNewPalette:
        return openInNewPalette();
    case StencilOutlineCommand::editAsDocument:
        return editAsDocument();
    case StencilOutlineCommand::showInFinder:
        return showInFinder();
    case StencilOutlineCommand::showInOriginalLocation:
        return showInOriginalLocation();
    case StencilOutlineCommand::newStencil:
        return newStencil();
    case StencilOutlineCommand::newStencilGroup:
        return newStencilGroup();
    case StencilOutlineCommand::getMoreStencils:
        return getMoreStencils();
    case StencilOutlineCommand::test:
        return;
    }
}

// ---- The commands

void PaletteStencilOutlineViewCoordinator::getStencilInfo()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty() || !rows.front().url() || !m_dataModel)
        return;
    GraphDocument *document = m_dataModel->stencilDocument(*rows.front().url(), nullptr);
    // Only the information of the file the row names.
    if (!document || document->fileURL().isEmpty()
        || QFileInfo(document->fileURL()).absoluteFilePath() != QFileInfo(*rows.front().url()).absoluteFilePath())
        return;
    // The row's own domain goes along with the path, so a stencil listed under several headings is
    // identified by the one that was clicked.
    m_dataModel->setStencilInfoToDisplay(StencilSelection(rows.front().domain(), rows.front().url()));
}

void PaletteStencilOutlineViewCoordinator::newSection()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty() || !rows.front().url() || !m_dataModel)
        return;
    // Only a stencil the palette has open; the new section is a step of its undo history.
    if (!StencilTargets::find(m_dataModel.get(), *rows.front().url()))
        return;
    // The outline can be gone, in which case the command still runs but is given no window.
    PaletteNSOutlineView *view = outlineView();
    StencilSectionActions::newSection(m_dataModel.get(), *rows.front().url(), nullptr, view ? view->window() : nullptr);
}

void PaletteStencilOutlineViewCoordinator::backgroundSetting(QAction *sender)
{
    if (!sender || !m_dataModel)
        return;
    // The tag that validateMenuItem() reads for the check mark: 1 means match the canvas, any
    // other value means do not.
    const bool inherit = sender->property("tag").toInt() == 1;
    PaletteNSOutlineView *view = outlineView();
    for (const StencilViewRowData &row : clickedRows()) {
        // Groups and stencils that cannot be written are passed over, and the loop goes on with
        // the remaining rows.
        if (!row.url() || !isStencilURLWritable(row.url()))
            continue;
        // A stencil the palette does not have open ends the command; those changed before stay.
        if (!StencilTargets::find(m_dataModel.get(), *row.url()))
            return;
        StencilSectionActions::setBackgroundMatchesCanvas(m_dataModel.get(), {*row.url()}, nullptr, inherit,
                                                          view ? view->window() : nullptr);
    }
}

// Builds the whole new list and hands it over in one go. With favourites A and B and the rows B
// and C clicked, adding gives A, B, C and removing gives A. Existing entries keep their order and
// new ones go to the end.
void PaletteStencilOutlineViewCoordinator::changeFavorites(bool add)
{
    const QStringList urls = clickedStencilURLs();
    QStringList favorites = favoriteStencils();
    if (add) {
        // The check is made against the growing list, so a file that appears twice among the
        // clicked rows is added once.
        for (const QString &url : urls)
            if (!containsPath(favorites, url))
                favorites << url;
    } else {
        favorites.erase(std::remove_if(favorites.begin(), favorites.end(), [&](const QString &each) { return containsPath(urls, each); }),
                        favorites.end());
    }
    if (m_dataModel)
        m_dataModel->setFavoriteStencils(favorites);
}

// Works like changeFavorites() on the document's own list: additions go to the end without
// repeating a file, and removal drops every entry that matches a clicked file by absolute path.
void PaletteStencilOutlineViewCoordinator::changeRelated(bool add)
{
    const QStringList urls = clickedStencilURLs();
    QStringList related = documentStencils();
    if (add) {
        for (const QString &url : urls)
            if (!containsPath(related, url))
                related << url;
    } else {
        related.erase(std::remove_if(related.begin(), related.end(), [&](const QString &each) { return containsPath(urls, each); }),
                      related.end());
    }
    setDocumentStencils(related);
}

// Only opens the name of the topmost clicked row for editing; no file is renamed here. A group row
// must have its resource and a stencil row its file, else nothing happens.
void PaletteStencilOutlineViewCoordinator::beginRenaming(bool group)
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty() || (group ? !rows.front().resource() : !rows.front().url()))
        return;
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    const QModelIndex index = indexOfItem(rows.front());
    // There may be no view for the row, for example when it is no longer in the outline; then no
    // editing starts.
    if (QWidget *rowView = view->rowView(index)) {
        view->takeFocus();
        view->beginEditing(rowView);
    }
}

// Copies the file of the topmost row, then selects the copy and reloads the library so that the
// outline lists it. An empty result means the copy failed: the problem is shown and the selection
// stays as it was.
void PaletteStencilOutlineViewCoordinator::duplicateStencil()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty() || !rows.front().url())
        return;
    const QString path = *rows.front().url();
    Error error;
    const QString copy = StencilFileActions::duplicateStencil(path, &error);
    if (copy.isEmpty()) {
        showProblem(error.localizedDescription());
        return;
    }
    // The copy's domain is worked out from both paths and the row's domain instead of being taken
    // over from the row, since the selection needs the domain along with the path.
    setSelectedStencils({StencilSelection(StencilFileActions::duplicateDomain(path, copy, rows.front().domain()), copy)});
    resourceManager().reload();
}

// A single stencil is named without its last suffix, a single row without a file gets the general
// wording, and several rows are given as a number. It reads clickedRows(), so it has to be called
// before the command returns.
QString PaletteStencilOutlineViewCoordinator::moveToTrashMessage() const
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.size() == 1)
        return rows.front().url() ? QStringLiteral("Move \"%1\" to Trash").arg(QFileInfo(*rows.front().url()).completeBaseName())
                                  : QStringLiteral("Move to Trash");
    return QStringLiteral("Move %1 Items to Trash").arg(rows.size());
}

// Asks first and does the work in the answer's handler. Without a window to ask on, nothing is
// moved.
void PaletteStencilOutlineViewCoordinator::moveToTrash()
{
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->window())
        return;
    // Copied now because open() returns at once: when the user answers, perform() has ended and
    // clickedRows() may give other rows.
    const QStringList urls = clickedStencilURLs();
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, view->window());
    alert->setInformativeText(moveToTrashMessage());
    alert->setObjectName(QStringLiteral("stencilTrashConfirmation"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    QPushButton *trash = alert->addButton(QStringLiteral("Move to Trash"), QMessageBox::DestructiveRole);
    alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Makes the Return key confirm the move; Escape goes to the button with the reject role.
    alert->setDefaultButton(trash);
    connect(alert, &QMessageBox::finished, this, [this, alert, trash, urls] {
        if (alert->clickedButton() != trash)
            return;
        Error error;
        const bool moved = StencilFileActions::moveToTrash(urls, &error);
        // Reloaded before the result is looked at, so the outline is brought up to date after a
        // failure too.
        resourceManager().reload();
        if (!moved) {
            showProblem(error.localizedDescription());
            return;
        }
        // The selection is cleared in a later pass of the event loop, not inside the handler. With
        // `this` as context, the call is dropped if the coordinator is destroyed before then.
        QTimer::singleShot(0, this, [this] { setSelectedStencils({}); });
    });
    alert->open();
}

void PaletteStencilOutlineViewCoordinator::openInNewPalette()
{
    const QStringList urls = clickedStencilURLs();
    if (TavloAppDelegate *application = TavloAppDelegate::sharedController(); application && !urls.isEmpty())
        application->showIndividualStencil(urls.front());
}

void PaletteStencilOutlineViewCoordinator::editAsDocument()
{
    const QStringList urls = clickedStencilURLs();
    if (urls.isEmpty())
        return;
    Error error;
    // A failure without a description is passed over silently, so no empty alert appears.
    if (!VTDocumentController::shared().openDocument(urls.front(), true, &error) && !error.localizedDescription().isEmpty())
        showProblem(error.localizedDescription());
}

void PaletteStencilOutlineViewCoordinator::showInFinder()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty())
        return;
    // A stencil is shown as an item in the file manager, while a group has its folder opened. A
    // row with neither does nothing.
    if (rows.front().url())
        FileManager::showItems({*rows.front().url()});
    else if (rows.front().folder())
        QDesktopServices::openUrl(QUrl::fromLocalFile(*rows.front().folder()));
}

void PaletteStencilOutlineViewCoordinator::showInOriginalLocation()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (!rows.empty() && rows.front().url())
        revealInOriginalLocation(*rows.front().url());
}

// Leaves the search first, then finds out under which heading the library lists the file, and
// selects that row. If the library does not know the path, the search has still been ended but the
// selection is not changed.
void PaletteStencilOutlineViewCoordinator::revealInOriginalLocation(const QString &path)
{
    if (!outlineView() || !m_dataModel)
        return;
    setDisplaySearchResults(false);
    m_dataModel->stencilGraphicSearch().setSearching(false);
    const std::optional<StencilSelection> entry =
        StencilLibraryRows::stencilSelection(path, false, resourceManager(), {favoriteStencils(), documentStencils()});
    if (!entry)
        return;
    const StencilViewRowData row(entry->stencilDomain(), path, false);
    // Put off to a later pass of the event loop, as the outline has just been told to stop showing
    // search results. selectAndRevealRow() looks the row up at that moment; the row is captured by
    // value because this method has returned by then.
    QTimer::singleShot(0, this, [this, row] { selectAndRevealRow(row); });
}

// Replaces the current selection with this one row across all columns and scrolls to it. Does
// nothing if the outline does not hold the item.
void PaletteStencilOutlineViewCoordinator::selectAndRevealRow(const StencilOutlineItem &shown)
{
    PaletteNSOutlineView *view = outlineView();
    if (!view)
        return;
    const QModelIndex index = indexOfItem(shown);
    if (!index.isValid())
        return;
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

void PaletteStencilOutlineViewCoordinator::newStencil()
{
    const std::vector<StencilViewRowData> rows = clickedRows();
    if (rows.empty())
        return;
    // A group row takes the new stencil into its own folder, a stencil row into the folder it lies
    // in: for "Shapes/Arrows" that is "Shapes". The row has neither for some headings, and then
    // nothing is made.
    const std::optional<QString> folder =
        rows.front().folder() ? rows.front().folder()
                              : (rows.front().url() ? std::optional(QFileInfo(*rows.front().url()).absolutePath()) : std::nullopt);
    if (!folder)
        return;
    const QString made = StencilFileActions::createStencil(*folder);
    if (made.isEmpty()) {
        showProblem(tr("A new stencil could not be made in \u201c%1\u201d.").arg(QFileInfo(*folder).fileName()));
        return;
    }
    resourceManager().reload();
}

// Unlike newStencil(), it does not use the clicked rows: createStencilGroup() is given no folder,
// so where the group goes does not depend on the row.
void PaletteStencilOutlineViewCoordinator::newStencilGroup()
{
    if (StencilFileActions::createStencilGroup().isEmpty()) {
        showProblem(tr("A new stencil group could not be made."));
        return;
    }
    resourceManager().reload();
}

// The one check shared by the menu item and the command. An address must parse strictly, use https
// and name a host; a plain http address, for instance, gives an empty QUrl, which callers take as
// "no site".
QUrl PaletteStencilOutlineViewCoordinator::stencilSharingSite()
{
    // Only a secure web address is opened: a setting naming a file or a program is no site.
    const QUrl site(VFPreference::preferenceForKey(StencilSharingSiteKey, QString())->stringValue(), QUrl::StrictMode);
    return site.isValid() && site.scheme() == QLatin1String("https") && !site.host().isEmpty() ? site : QUrl();
}

void PaletteStencilOutlineViewCoordinator::getMoreStencils()
{
    // The setting is read again here, so a value changed since the menu was built is checked
    // before it is opened.
    if (const QUrl site = stencilSharingSite(); !site.isEmpty())
        QDesktopServices::openUrl(site);
}

// Emits the signal before looking for a window, so listeners learn of the problem even when no
// alert can be shown. The alert blocks its window but not the caller, and deletes itself when
// closed.
void PaletteStencilOutlineViewCoordinator::showProblem(const QString &message)
{
    emit problemShown(message);
    PaletteNSOutlineView *view = outlineView();
    if (!view || !view->window())
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, tr("Stencils"), message, QMessageBox::Ok, view->window());
    alert->setObjectName(QStringLiteral("stencilOutlineProblem"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}
