#pragma once
// The one object behind a window's stencil outline: the tree (sections, folder groups, stencil
// files; a flat list while search results show), the selection in both directions, the
// expansion kept across reloads and launches, renaming in place, the context menu and its
// commands, and file drops. It keeps no copy of the tree: every answer is read again from the
// window's stencil data source and the resource manager. Every change of the stencil folders
// and every change of the favourites goes through reloadData().

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilLibraryRows.h"
#include "StencilOutlineModel.h"

#include "Stencils/Library/StencilSelection.h"
#include "Window/PaletteWindowOpening.h"

#include <TavloUI/Sidebar/PaletteNSOutlineView.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMimeData;
class StencilResourceManager;
class StencilViewDataSource;
class TavloViewModel;

/// The commands of the outline's context menu, in the menu's order, and the three it never shows.
enum class StencilOutlineCommand {
    getStencilInfo, addToFavorites, removeFromFavorites, addToRelated, removeFromRelated, renameStencil, renameGroup,
    duplicateStencil, moveToTrash, openInNewPalette, editAsDocument, showInFinder, showInOriginalLocation, newStencil,
    newStencilGroup, getMoreStencils, newSection, backgroundSetting, test,
};

class VANTATAVLOAPP_EXPORT PaletteStencilOutlineViewCoordinator : public QObject, public PaletteOutlineViewCoordinatorProtocol
{
    Q_OBJECT

public:
    static inline const QString AutosaveName = QStringLiteral("com.vantaworks.vantatavlo.palette.stencils");
    /// The web address of the stencil-sharing site; "Get More Stencils…" is offered while it
    /// holds an HTTPS address. Nothing sets it: no such site exists for this system yet.
    static inline const QString StencilSharingSiteKey = QStringLiteral("StencilSharingSiteURL");
    /// The sections of the source tree, in order.
    static const std::vector<StencilDomain> &outlineDomains();
    /// The HTTPS address stored under StencilSharingSiteKey; empty while none is set (an address
    /// of another kind counts as none).
    static QUrl stencilSharingSite();

    PaletteStencilOutlineViewCoordinator(std::shared_ptr<StencilViewDataSource> dataModel,
                                         std::shared_ptr<TavloViewModel> viewModel, QObject *parent = nullptr);
    ~PaletteStencilOutlineViewCoordinator() override;

    StencilOutlineModel &model() const { return *m_model; }
    StencilViewDataSource *dataModel() const { return m_dataModel.get(); }

    // The outline view's questions.
    QAbstractItemModel *outlineModel() const override;
    void refreshSelection() override { refreshSelection(true); }
    QString autosaveName() const override { return AutosaveName; }
    TavloViewModel *viewModel() const override { return m_viewModel.get(); }
    void setOutlineView(PaletteNSOutlineView *view) override;
    QWidget *makeRowView(const QModelIndex &index, QWidget *parent) override;
    QString persistentIdentifier(const QModelIndex &index) const override;
    bool shouldEdit(PaletteNSOutlineView &view, const QModelIndex &index) override;
    bool selfManagesExpansion(PaletteNSOutlineView &view, const QModelIndex &index) override;
    QModelIndexList selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                         const QModelIndexList &selected) const override;
    void menuNeedsUpdate(QMenu &menu, const QModelIndex &clicked) override;

    /// Reads the tree again, expands what was expanded, selects the selected stencils (unless a
    /// rename waits) and starts a waiting rename.
    void reloadData();

    // The tree (a null item: the top level).
    int numberOfChildren(const StencilOutlineItem *item) const;
    StencilOutlineItem child(const StencilOutlineItem *item, int index) const;
    bool isItemExpandable(const StencilOutlineItem &item) const;
    std::optional<StencilOutlineItem> item(const QModelIndex &index) const { return m_model->item(index); }
    /// The row showing `item` (equal by value) among the rows shown; invalid when it is not shown
    /// (inside a collapsed row, or gone).
    QModelIndex indexOfItem(const StencilOutlineItem &item) const;

    // Selection.
    void refreshSelection(bool scrollToVisible);

    // Renaming: of the one selected row, and of a file or folder as soon as the outline shows it.
    void renameSelectedRow();
    void scrollToAndRenameStencil(const QString &path);
    void scrollToAndRenameGroup(const QString &folder);

    // The context menu.
    void buildMenu(QMenu &menu);
    /// Whether `command` applies to the clicked rows now; may retitle or check `item`.
    bool validateMenuItem(StencilOutlineCommand command, QAction *item = nullptr) const;
    /// The rows a command acts on: the selected rows when the clicked row is one of them, else
    /// the clicked row alone (for a command chosen from the menu, those of when it opened).
    std::vector<StencilViewRowData> clickedRows() const;
    QStringList clickedStencilURLs() const;
    void perform(StencilOutlineCommand command, QAction *sender = nullptr);
    /// The text of the confirmation of a move to the trash.
    QString moveToTrashMessage() const;

    /// Where the single-stencil palette of `path` shows for the window.
    PaletteWindowOpening::PaletteDisplayState paletteDisplayState(const QString &path) const;

    /// Fills the "More" menu of a section header (the browser installs the stencil menus); the
    /// button shows only while there is one.
    using SectionMenuBuilder = std::function<void(QMenu &menu, StencilDomain domain)>;
    void setSectionMenuBuilder(SectionMenuBuilder builder) { m_sectionMenuBuilder = std::move(builder); }
    const SectionMenuBuilder &sectionMenuBuilder() const { return m_sectionMenuBuilder; }

    /// Renames the file or folder of `row` to `name` (typed without extension): refused with a
    /// message for a name that is not one or is taken; on success the renamed stencil is selected.
    void renameItem(const StencilViewRowData &row, const QString &name);

    // Drops.
    bool validateDrop(const QMimeData *data, const StencilOutlineItem *target, bool onItem) const;
    bool acceptDrop(const QMimeData *data, const StencilOutlineItem *target, bool onItem);
    /// The folder a drop on `target` lands in, or empty.
    QString dropFolder(const StencilOutlineItem &target) const;

    // What the data source holds for the window.
    std::vector<StencilSelection> selectedStencils() const;
    void setSelectedStencils(const std::vector<StencilSelection> &selection);
    QStringList favoriteStencils() const;
    QStringList documentStencils() const;
    bool displaySearchResults() const;
    void setDisplaySearchResults(bool display);
    /// Whether there is a front document to keep related stencils in, and storing its list.
    bool documentStencilsAvailable() const;
    void setDocumentStencils(const QStringList &paths);

signals:
    /// The data source's selected stencils changed (from the outline or elsewhere).
    void selectedStencilsChanged();
    /// A problem the user must hear of (a refused rename, a failed drop...).
    void problemShown(const QString &message);

private:
    void outlineSelectionDidChange();
    /// Has the outline read the rows of the source `domain` again (the favourites, the document's stencils).
    void reloadSection(StencilDomain domain);
    void itemDidExpand(const QModelIndex &index);
    void itemDidCollapse(const QModelIndex &index);
    void processPendingRename();
    void selectAndRevealRow(const StencilOutlineItem &item);
    void showProblem(const QString &message);
    void showGetMoreEntry();
    StencilResourceManager &resourceManager() const;
    /// The rows directly under the source `domain`.
    const std::vector<StencilViewRowData> &sectionRows(StencilDomain domain) const;

    // The commands.
    void getStencilInfo();
    void newSection();
    void backgroundSetting(QAction *sender);
    void changeFavorites(bool add);
    void changeRelated(bool add);
    void beginRenaming(bool group);
    void duplicateStencil();
    void moveToTrash();
    void openInNewPalette();
    void editAsDocument();
    void showInFinder();
    void showInOriginalLocation();
    /// Leaves the search results and selects the stencil at `path` in its own source.
    void revealInOriginalLocation(const QString &path);
    void newStencil();
    void newStencilGroup();
    void getMoreStencils();

    std::shared_ptr<StencilViewDataSource> m_dataModel;
    std::shared_ptr<TavloViewModel> m_viewModel;
    StencilOutlineModel *m_model;
    bool m_ignoreSelectionChange = false;
    bool m_restoringExpandedItems = false;
    bool m_renameScheduled = false;
    /// The rows of the menu item being chosen, as they were when the menu opened: the library
    /// read again while the menu shows (a file changing in a stencil folder) takes the clicked
    /// row from the outline, not from the command.
    std::optional<std::vector<StencilViewRowData>> m_menuRows;
    /// The stencils found are listed again in a turn of the event loop of their own, after the
    /// results they come with have been shown.
    QTimer m_listFoundStencils;
    /// Another page of a long list is listed in the turn after its last row came into sight.
    QTimer m_listMore;
    /// The rows of each source, as the tree's questions read them.
    mutable StencilLibraryRows::SectionRowsCache m_sectionRows;
    QList<QMetaObject::Connection> m_viewConnections;
    NotificationToken m_sharingSite;
    NotificationToken m_showOriginalLocation;
    NotificationToken m_relatedStencils;
    SectionMenuBuilder m_sectionMenuBuilder;
};

/// Asks the coordinator of a stencil outline to rename, from views that do not own it; does
/// nothing once the coordinator has gone.
class VANTATAVLOAPP_EXPORT PaletteStencilOutlineViewCoordinatorProxy
{
public:
    void setTarget(PaletteStencilOutlineViewCoordinator *target) { m_target = target; }
    PaletteStencilOutlineViewCoordinator *target() const { return m_target; }
    void renameSelectedRow();
    void scrollToAndRenameStencil(const QString &path);
    void scrollToAndRenameGroup(const QString &folder);

private:
    QPointer<PaletteStencilOutlineViewCoordinator> m_target;
};
