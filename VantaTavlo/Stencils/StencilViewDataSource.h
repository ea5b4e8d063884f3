#pragma once
// The model behind one window's stencil palette (or one single-stencil palette): the stencils
// open in it (the selection), the favourites, the stencils loaded for the selection (one
// StencilViewData each), the search of the stencil library, the stencil whose information is
// on show, a stencil or group waiting to be renamed in the outline, and the graphics picked
// inside the loaded stencils. Views read its properties and redraw on its signals.
//
// The selection is stored for every window under "SelectedStencilBookmarks" at each change; a
// data source made later starts from what was stored last. Folder entries of the selection stand
// for every stencil file of that folder group. Loading opens each stencil file on the thread pool
// and assembles the loaded stencils on the main thread; a file that cannot be opened becomes a
// failed entry that says why, and the others load.
//
// The view mode shown follows the first selected stencil; a change of it is handed to every
// loaded selected stencil, stored for their files ("StencilViewModes") and written into the
// stencil documents that may be changed.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Library/SelectedStencilGraphic.h"
#include "Library/StencilSelection.h"

#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>

#include <TavloShapes/Document/StencilViewMode.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CanvasAppearanceSettings;
class Error;
class GraphDocument;
class Graphic;
class GraphicReferenceBookmark;
class ResourceGroup;
class StencilGraphicSearch;
class StencilLoader;
class StencilResourceManager;
class StencilViewData;
class TavloViewModel;
class VTIStencilPresenter;
class VTModel;

class VANTATAVLOAPP_EXPORT StencilViewDataSource : public QObject, public StencilViewDataSourceProtocol
{
    Q_OBJECT

public:
    using ViewDataPtr = std::shared_ptr<StencilViewData>;

    /// Any of the three may be null. The first load of the stored selection starts at once.
    StencilViewDataSource(const std::shared_ptr<VTModel> &referenceGraphicModel, VTModel *theme,
                          const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings);
    ~StencilViewDataSource() override;

    // Canvases the previews come from and are drawn with -------------------------------------
    VTModel *referenceGraphicModel() const { return m_referenceModel.lock().get(); }
    VTModel *theme() const { return m_theme.get(); }
    const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings() const { return m_settings; }
    /// Both are handed on to every loaded stencil, also when unchanged.
    void setTheme(VTModel *theme) override;
    void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings) override;
    StencilResourceManager &resourceManager() const;
    /// Tells every loaded stencil to stop following its file; the owner calls it before letting
    /// the data source go. The lists stay as they are.
    void invalidate();
    /// Invalidates the data sources of a window's view model: its own, then those of its
    /// single-stencil palettes (a window going away calls it before it lets the view model go).
    static void invalidateDataSources(const TavloViewModel &viewModel);

    // The selection -------------------------------------------------------------------------------
    const std::vector<StencilSelection> &selectedStencils() const { return m_selectedStencils; }
    /// Stores the selection (and "SelectedStencilBookmarks"), loads what it names, clears the
    /// picked graphics and takes the view mode of the first stencil. selectedStencilsChanged()
    /// is told only when the list differs; the rest runs also for an equal list.
    void setSelectedStencils(std::vector<StencilSelection> stencils);
    /// In-place changes: each always tells selectedStencilsChanged().
    void addSelectedStencil(const StencilSelection &stencil);
    void removeSelectedStencil(const StencilSelection &stencil);
    void replaceSelectedStencil(const StencilSelection &old, const StencilSelection &replacement);
    /// Whether that source entry is among the selected stencils.
    bool isSelected(StencilDomain domain, const std::optional<QString> &url) const;

    /// The files of the selection in selection order, each once (entries without one left out).
    QStringList stencilURLs() const;
    /// The first of stencilURLs(), if any.
    std::optional<QString> stencilURL() const;
    /// `urls` with every folder replaced by the stencil files of its folder group (sorted by
    /// file name, leaving out those already listed); a folder without a group is left out.
    QStringList expandStencilFolders(const QStringList &urls) const;
    /// The stencil files of a folder group and its subgroups at any depth, sorted by file name.
    static QStringList stencilFileURLs(const ResourceGroup &group);
    /// The folder group of `folder` among the built-in, then the user's stencil groups.
    const ResourceGroup *folderGroup(const QString &folder) const;
    /// Whether the document's reference objects are among the selected stencils.
    bool displayReferenceGraphics() const;
    /// Opens the stencil holding the graphic a reference names, and picks that graphic.
    void select(const GraphicReferenceBookmark &bookmark);

    // View modes --------------------------------------------------------------------------------
    VTStencilViewMode stencilViewMode() const { return m_viewMode; }
    /// Hands the mode to every loaded selected stencil (not while loading); also for an equal mode.
    void setStencilViewMode(VTStencilViewMode mode);
    /// Writes `mode` into the stencil document of `data` when that may be changed.
    static void writeViewMode(VTStencilViewMode mode, StencilViewData &data);

    // Favourites (shared by every window) --------------------------------------------------------
    QStringList favoriteStencils() const;
    void setFavoriteStencils(const QStringList &paths);

    /// The stencil files the front document lists as its own, resolved against the library.
    QStringList documentStencils() const;
    /// Who reads them (the document-stencils code installs itself); none lists none.
    using DocumentStencilsReader = std::function<QStringList(const StencilViewDataSource &source)>;
    static void setDocumentStencilsReader(DocumentStencilsReader reader);

    // Loaded stencils ----------------------------------------------------------------------------
    /// In this order: the document stencil, the search results, then one per stencil file (in
    /// the order they became ready). Find a stencil by its URL, never by position.
    const std::vector<ViewDataPtr> &stencilData() const { return m_stencilData; }
    bool isLoading() const { return m_loading; }
    /// The loaded stencil of that file (with an open document), if any.
    StencilViewData *data(const QString &url) const;
    StencilViewData *loadedStencilData(const StencilSelection &selection) const;
    /// Starts a load when the loaded stencils do not match the selection.
    void reconcileStencilData();
    void reloadStencils() { reconcileStencilData(); }

    // Search --------------------------------------------------------------------------------------
    StencilGraphicSearch &stencilGraphicSearch() const { return *m_search; }
    /// The same (older name).
    StencilGraphicSearch &graphicSearch() const { return *m_search; }
    bool displaySearchResults() const { return m_displaySearchResults; }
    void setDisplaySearchResults(bool display);

    // Renaming and information --------------------------------------------------------------------
    /// A stencil (or group folder) whose name the outline is to start editing once its row
    /// exists; the outline clears it.
    const std::optional<QString> &stencilURLPendingRename() const { return m_stencilPendingRename; }
    void setStencilURLPendingRename(const std::optional<QString> &url);
    const std::optional<QString> &groupURLPendingRename() const { return m_groupPendingRename; }
    void setGroupURLPendingRename(const std::optional<QString> &url);
    const std::optional<StencilSelection> &stencilInfoToDisplay() const { return m_infoStencil; }
    void setStencilInfoToDisplay(const std::optional<StencilSelection> &stencil);
    /// The stencil graphic and the stencil document whose information is on show.
    const std::shared_ptr<Graphic> &displayInfoGraphic() const { return m_infoGraphic; }
    void setDisplayInfoGraphic(const std::shared_ptr<Graphic> &graphic);
    GraphDocument *displayInfoDocument() const { return m_infoDocument; }
    /// Also for the same document: while a document of a stencil file that may be written is
    /// shown, the front document window's Undo and Redo act on its history (lent to that
    /// window's document, and taken back from it when another or none is shown).
    void setDisplayInfoDocument(GraphDocument *document);
    /// The information popover opening (its document and stencil) and closing (none, none).
    void displayInfo(GraphDocument *document, const std::optional<StencilSelection> &stencil);
    /// Whether this source has lent a history and not taken it back yet.
    bool pushedUndoManager() const { return m_pushedUndoManager; }

    // Graphics picked inside the loaded stencils ------------------------------------------------
    const std::vector<SelectedStencilGraphic> &selectedGraphics() const { return m_selectedGraphics; }
    void setSelectedGraphics(std::vector<SelectedStencilGraphic> graphics);
    bool isSelected(const Graphic &graphic) const;
    void select(const Graphic &graphic);
    /// Picks the graphic alone, or clears the pick when it is the one picked.
    void toggleSelection(const Graphic &graphic);
    /// The live graphics picked (those no longer there are left out).
    std::vector<Graphic *> selectedStencilGraphics() const;
    /// Whether Cut and Delete may take the picked graphics out: the first one's canvas belongs
    /// to a document whose file may be changed.
    bool canRemoveSelection() const;
    /// Puts the picked graphics on the clipboard (symbols as references to the document's own).
    void copy();
    /// Copy, then the removal of Delete.
    void cut();
    /// Takes the picked graphics out of their stencil, as one step of the stencil's own undo
    /// history, and saves the stencil; symbols of the document are asked about one by one.
    /// Nothing picked, or a stencil that may not change: a beep, and nothing changes.
    void deleteSelection();
    /// Who asks whether to delete each of the document's symbols (the symbol-deletion code
    /// installs itself); without one, symbols are not deleted.
    using SymbolDeletion = std::function<void(const std::vector<Graphic *> &symbols, VTModel &canvas)>;
    static void setSymbolDeletion(SymbolDeletion confirm);

    // Stencils by path, for commands on stencils the palette may not show -----------------------
    /// The stencil document at `path`: the palette's own copy while it shows the stencil, else
    /// read on first request and followed from then on; null with `error` set when it cannot be
    /// read (asked again, it is read again).
    GraphDocument *stencilDocument(const QString &path, Error *error);
    /// The presenter keeping the stencil at `path` open (the shown stencil's first), or null
    /// when it was neither shown nor asked for.
    VTIStencilPresenter *presenter(const QString &path) const;
    /// A stencil file that changed on disk, as observers are told of it.
    struct StencilChange
    {
        /// Before: the document is about to be reverted, replaced or closed, and views showing
        /// it let go of it. After: it changed; after a rename the paths differ, after a
        /// deletion `newPath` is empty.
        bool before = false;
        QString oldPath;
        QString newPath;
    };
    [[nodiscard]] NotificationToken observeStencils(std::function<void(const StencilChange &change)> observer);

    /// Tells the views showing the stencil at `path` to show it again (its sections changed).
    void reloadStencil(const QString &path)
    {
        m_changes.notify({true, path, path});
        m_changes.notify({false, path, path});
    }
    /// The stencil files of the stencil folders (the user's first, then the built-in ones and
    /// those of connected folders), sorted by name in each.
    static QStringList stencilFiles();

signals:
    void selectedStencilsChanged();
    void stencilViewModeChanged();
    void stencilDataChanged();
    void isLoadingChanged();
    void favoriteStencilsChanged();
    void displaySearchResultsChanged();
    void stencilURLPendingRenameChanged();
    void groupURLPendingRenameChanged();
    void stencilInfoToDisplayChanged();
    void displayInfoGraphicChanged();
    /// Told on every store, also of the same document.
    void displayInfoDocumentChanged();
    void pushedUndoManagerChanged();
    void selectedGraphicsChanged();
    void themeChanged();
    void canvasAppearanceSettingsChanged();

private:
    friend class StencilLoader;
    void selectedStencilsDidChange();
    void displayInfoDocumentDidChange();
    void setPushedUndoManager(bool pushed);
    /// Removes the picked graphics (cut or delete) as `actionName`; false after a beep.
    bool removeSelection(const QString &actionName);
    void stencilViewModeDidChange();
    void setLoading(bool loading);
    void setStencilData(std::vector<ViewDataPtr> data);
    /// The end of a load: the stencil files' view data in the order they became ready.
    void loadDidFinish(std::vector<ViewDataPtr> stencils);
    void stencilPresenterDidUpdate(VTIStencilPresenter *presenter);
    void searchResultModelChanged(VTModel *model);
    void presenterWillChange(VTIStencilPresenter &presenter);
    void presenterDidUpdate(VTIStencilPresenter &presenter);
    void presenterDidMove(VTIStencilPresenter &presenter);
    /// The presenter of the loaded stencil data at `path`, when it has its document.
    VTIStencilPresenter *loadedPresenter(const QString &path) const;

    std::weak_ptr<VTModel> m_referenceModel;
    std::shared_ptr<VTModel> m_theme;
    std::shared_ptr<CanvasAppearanceSettings> m_settings;
    std::vector<StencilSelection> m_selectedStencils;
    VTStencilViewMode m_viewMode = VTStencilViewMode::grid;
    std::unique_ptr<StencilGraphicSearch> m_search;
    bool m_displaySearchResults = false;
    std::vector<ViewDataPtr> m_stencilData;
    std::unique_ptr<StencilLoader> m_loader;
    bool m_loading = false;
    std::optional<QString> m_stencilPendingRename;
    std::optional<QString> m_groupPendingRename;
    std::optional<StencilSelection> m_infoStencil;
    std::shared_ptr<Graphic> m_infoGraphic;
    GraphDocument *m_infoDocument = nullptr;
    bool m_pushedUndoManager = false;
    std::weak_ptr<GraphDocument> m_undoBorrower;
    std::vector<SelectedStencilGraphic> m_selectedGraphics;
    NotificationToken m_followsFavorites;

    std::map<QString, std::unique_ptr<VTIStencilPresenter>> m_presenters;
    /// Presenters of deleted stencils (they follow nothing any more).
    std::vector<std::unique_ptr<VTIStencilPresenter>> m_retired;
    CallbackList<const StencilChange &> m_changes;
};
