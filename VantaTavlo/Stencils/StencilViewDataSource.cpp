#include "StencilViewDataSource.h"

#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"
#include "Library/StencilBookmark.h"
#include "Library/StencilFavorites.h"
#include "Library/StencilGraphicSearch.h"
#include "Library/StencilLoader.h"
#include "Library/StencilResourceManager.h"
#include "Library/StencilScriptTrust.h"
#include "Library/StencilViewData.h"
#include "Library/StencilWritability.h"
#include "Preferences/VTIStencilPresenter.h"
#include "Shell/OpenPanel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <set>

Q_LOGGING_CATEGORY(lcStencilDataSource, "vantatavlo.stencils.datasource", QtWarningMsg)

namespace {

std::shared_ptr<VTModel> sharedModel(VTModel *model)
{
    return model ? model->weak_from_this().lock() : nullptr;
}

StencilViewDataSource::DocumentStencilsReader &documentStencilsReader()
{
    static StencilViewDataSource::DocumentStencilsReader reader;
    return reader;
}

StencilViewDataSource::SymbolDeletion &symbolDeletion()
{
    static StencilViewDataSource::SymbolDeletion confirm;
    return confirm;
}

/// The stored selection, logging what could not be read of it. Nothing stored is the first
/// state; a stencil whose file went away is left out quietly.
std::vector<StencilSelection> readStoredSelection()
{
    const QByteArray stored = VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey, QString())
                                  ->stringValue()
                                  .toUtf8();
    if (stored.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored, &error);
    if (!document.isArray()) {
        qCWarning(lcStencilDataSource).noquote()
            << "Error decoding selected stencils:"
            << (error.error == QJsonParseError::NoError ? QStringLiteral("not an array") : error.errorString());
        return {};
    }
    for (const QJsonValue &entry : document.array()) {
        QString problem;
        if (!StencilSelection::fromJson(entry, &problem))
            qCInfo(lcStencilDataSource).noquote() << "Error decoding selected stencils:" << problem;
    }
    return StencilSelection::decodeList(stored).records;
}

} // namespace

StencilViewDataSource::StencilViewDataSource(const std::shared_ptr<VTModel> &referenceGraphicModel, VTModel *theme,
                                             const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings)
    : m_referenceModel(referenceGraphicModel), m_theme(sharedModel(theme)), m_settings(canvasAppearanceSettings),
      m_search(std::make_unique<StencilGraphicSearch>(referenceGraphicModel)), m_loader(std::make_unique<StencilLoader>(*this))
{
    m_search->setScriptAcceptance(StencilScriptTrust::acceptance);
    connect(m_search.get(), &StencilGraphicSearch::resultsDidChange, this,
            [this] { searchResultModelChanged(m_search->searchResultModel()); });

    // The favourites are stored back at once in their clean form (with the entries whose files
    // are away kept), and only when that differs, so other windows are not told of no change.
    VFPreference *favourites = VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString());
    QString problem;
    const StencilFavorites::StoredList stored = StencilFavorites::decodeList(favourites->stringValue().toUtf8(), &problem);
    if (!problem.isEmpty())
        qCWarning(lcStencilDataSource).noquote() << "Error decoding stencil urls:" << problem;
    const QString clean = QString::fromUtf8(StencilFavorites::encodeList(stored.paths, stored.unresolved));
    if (clean != favourites->stringValue())
        favourites->setStringValue(clean);
    m_followsFavorites =
        VFPreference::addObserverForPreference(favourites, [this](VFPreference *) { emit favoriteStencilsChanged(); });

    setSelectedStencils(readStoredSelection());

    connect(&StencilResourceManager::shared(), &StencilResourceManager::stencilsDidUpdate, this,
            &StencilViewDataSource::reconcileStencilData);
}

StencilViewDataSource::~StencilViewDataSource()
{
    m_loader.reset();
    // Presenters held elsewhere no longer call back here.
    invalidate();
    if (const std::shared_ptr<GraphDocument> borrower = m_pushedUndoManager ? m_undoBorrower.lock() : nullptr)
        borrower->popUndoManager();
}

// Canvases -------------------------------------------------------------------------------------------------

void StencilViewDataSource::setTheme(VTModel *theme)
{
    const std::shared_ptr<VTModel> shared = sharedModel(theme);
    const bool changed = shared != m_theme;
    m_theme = shared;
    if (changed)
        emit themeChanged();
    for (const ViewDataPtr &data : m_stencilData)
        data->setTheme(m_theme);
}

void StencilViewDataSource::setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings)
{
    const bool changed = settings != m_settings;
    m_settings = settings;
    if (changed)
        emit canvasAppearanceSettingsChanged();
    for (const ViewDataPtr &data : m_stencilData)
        data->setCanvasAppearanceSettings(m_settings);
}

StencilResourceManager &StencilViewDataSource::resourceManager() const
{
    return StencilResourceManager::shared();
}

void StencilViewDataSource::invalidate()
{
    for (const ViewDataPtr &data : m_stencilData)
        data->invalidate();
}

void StencilViewDataSource::invalidateDataSources(const TavloViewModel &viewModel)
{
    if (auto *source = dynamic_cast<StencilViewDataSource *>(viewModel.stencilViewDataSource.get().get()))
        source->invalidate();
    for (const auto &[url, single] : viewModel.stencilViewDataSources.get())
        if (auto *source = dynamic_cast<StencilViewDataSource *>(single.get()))
            source->invalidate();
}

// The selection --------------------------------------------------------------------------------------------

void StencilViewDataSource::setSelectedStencils(std::vector<StencilSelection> stencils)
{
    const bool changed = stencils != m_selectedStencils;
    m_selectedStencils = std::move(stencils);
    if (changed)
        emit selectedStencilsChanged();
    selectedStencilsDidChange();
}

void StencilViewDataSource::addSelectedStencil(const StencilSelection &stencil)
{
    m_selectedStencils.push_back(stencil);
    emit selectedStencilsChanged();
    selectedStencilsDidChange();
}

void StencilViewDataSource::removeSelectedStencil(const StencilSelection &stencil)
{
    const auto found = std::find(m_selectedStencils.begin(), m_selectedStencils.end(), stencil);
    if (found != m_selectedStencils.end())
        m_selectedStencils.erase(found);
    emit selectedStencilsChanged();
    selectedStencilsDidChange();
}

void StencilViewDataSource::replaceSelectedStencil(const StencilSelection &old, const StencilSelection &replacement)
{
    const auto found = std::find(m_selectedStencils.begin(), m_selectedStencils.end(), old);
    if (found != m_selectedStencils.end())
        *found = replacement;
    emit selectedStencilsChanged();
    selectedStencilsDidChange();
}

void StencilViewDataSource::selectedStencilsDidChange()
{
    StencilSelection::setSelectedStencils(m_selectedStencils);
    reconcileStencilData();
    setSelectedGraphics({});
    VTStencilViewMode mode = VTStencilViewMode::grid;
    if (!m_selectedStencils.empty())
        if (const StencilViewData *first = loadedStencilData(m_selectedStencils.front()); first && first->stencilPresenter())
            mode = StencilViewModes::storedViewMode(first->stencilPresenter());
    setStencilViewMode(mode);
}

bool StencilViewDataSource::isSelected(StencilDomain domain, const std::optional<QString> &url) const
{
    return std::any_of(m_selectedStencils.begin(), m_selectedStencils.end(), [&](const StencilSelection &selected) {
        return selected.stencilDomain() == domain && selected.url() == url;
    });
}

QStringList StencilViewDataSource::stencilURLs() const
{
    QStringList urls;
    std::set<QString> taken;
    for (const StencilSelection &selected : m_selectedStencils)
        if (selected.url() && taken.insert(*selected.url()).second)
            urls << *selected.url();
    return urls;
}

std::optional<QString> StencilViewDataSource::stencilURL() const
{
    const QStringList urls = stencilURLs();
    if (urls.isEmpty())
        return std::nullopt;
    return urls.front();
}

QStringList StencilViewDataSource::expandStencilFolders(const QStringList &urls) const
{
    QStringList result;
    for (const QString &url : urls) {
        const QFileInfo item(url);
        // A stencil package is a folder that stands for one file.
        if (!item.isDir() || StencilResourceManager::isStencilFileName(url) || OpenPanel::isPackage(url)) {
            result << url;
            continue;
        }
        const ResourceGroup *group = folderGroup(url);
        if (!group) {
            qCDebug(lcStencilDataSource).noquote() << QStringLiteral("skipping folder at %1; no group in resource manager").arg(url);
            continue;
        }
        const QStringList before = result;
        for (const QString &file : stencilFileURLs(*group))
            if (!before.contains(file))
                result << file;
    }
    return result;
}

QStringList StencilViewDataSource::stencilFileURLs(const ResourceGroup &group)
{
    QStringList files = group.stencilURLs();
    for (const ResourceGroupPtr &subgroup : group.subgroups())
        files << stencilFileURLs(*subgroup);
    std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName().normalized(QString::NormalizationForm_C)
            < QFileInfo(b).fileName().normalized(QString::NormalizationForm_C);
    });
    return files;
}

const ResourceGroup *StencilViewDataSource::folderGroup(const QString &folder) const
{
    // The manager's groups are immutable and kept while it holds them; the lists read here are
    // the ones it holds now.
    for (const auto &list : {resourceManager().builtInStencils(), resourceManager().localStencils()})
        for (const ResourceGroupPtr &group : list)
            if (group->isFolderGroup())
                if (const ResourceGroup *found = group->groupFor(folder))
                    return found;
    return nullptr;
}

bool StencilViewDataSource::displayReferenceGraphics() const
{
    return std::any_of(m_selectedStencils.begin(), m_selectedStencils.end(), [](const StencilSelection &selected) {
        return selected.stencilDomain() == StencilDomain::referenceObjects;
    });
}

void StencilViewDataSource::select(const GraphicReferenceBookmark &bookmark)
{
    const std::optional<QString> url = bookmark.url();
    if (!url)
        return;
    setDisplaySearchResults(false);
    m_search->setSearching(false);
    const auto holds = [&](const std::vector<ResourceGroupPtr> &groups) {
        return std::any_of(groups.begin(), groups.end(), [&](const ResourceGroupPtr &group) {
            return group->stencilURLs().contains(*url) || (group->isFolderGroup() && group->groupFor(*url));
        });
    };
    std::optional<StencilDomain> domain;
    if (favoriteStencils().contains(*url))
        domain = StencilDomain::favorites;
    else if (documentStencils().contains(*url))
        domain = StencilDomain::related;
    else if (holds(resourceManager().builtInStencils()))
        domain = StencilDomain::builtIn;
    else if (holds(resourceManager().iCloudStencils()))
        domain = StencilDomain::icloud;
    else if (holds(resourceManager().localStencils()))
        domain = StencilDomain::local;
    if (domain)
        setSelectedStencils({StencilSelection(*domain, *url)});
    setSelectedGraphics({SelectedStencilGraphic {bookmark.graphicID(), url, std::nullopt}});
}

// View modes ------------------------------------------------------------------------------------------------

void StencilViewDataSource::setStencilViewMode(VTStencilViewMode mode)
{
    if (mode != m_viewMode) {
        m_viewMode = mode;
        emit stencilViewModeChanged();
    }
    stencilViewModeDidChange();
}

void StencilViewDataSource::stencilViewModeDidChange()
{
    if (m_loading)
        return;
    for (const StencilSelection &selected : std::vector<StencilSelection>(m_selectedStencils)) {
        if (!selected.url())
            continue;
        const auto found = std::find_if(m_stencilData.begin(), m_stencilData.end(),
                                        [&](const ViewDataPtr &data) { return data->url() == selected.url(); });
        if (found == m_stencilData.end() || !(*found)->document())
            continue;
        const ViewDataPtr data = *found;
        data->setViewMode(m_viewMode);
        StencilViewModes::saveViewMode(m_viewMode, *selected.url());
        writeViewMode(m_viewMode, *data);
    }
}

void StencilViewDataSource::writeViewMode(VTStencilViewMode mode, StencilViewData &data)
{
    GraphDocument *document = data.document();
    if (!document || document->readOnly() || document->fileURL().isEmpty() || !isStencilURLWritable(document->fileURL())
        || document->stencilViewMode() == mode || !data.stencilPresenter())
        return;
    document->setStencilViewMode(mode);
    // The mode is the stencil's own from now on: it is saved with it, so the document does not
    // stay edited (an edited stencil no longer follows changes made to its file elsewhere).
    Error error;
    if (!data.stencilPresenter()->forceSave(&error))
        qCWarning(lcStencilDataSource).noquote() << "error saving stencil" << error.toString();
}

// Favourites --------------------------------------------------------------------------------------------------

QStringList StencilViewDataSource::favoriteStencils() const
{
    return StencilFavorites::favoriteStencils();
}

void StencilViewDataSource::setFavoriteStencils(const QStringList &paths)
{
    StencilFavorites::setFavoriteStencils(paths);
}

QStringList StencilViewDataSource::documentStencils() const
{
    return documentStencilsReader() ? documentStencilsReader()(*this) : QStringList();
}

void StencilViewDataSource::setDocumentStencilsReader(DocumentStencilsReader reader)
{
    documentStencilsReader() = std::move(reader);
}

// Loaded stencils ----------------------------------------------------------------------------------------------

StencilViewData *StencilViewDataSource::data(const QString &url) const
{
    const auto found = std::find_if(m_stencilData.begin(), m_stencilData.end(),
                                    [&](const ViewDataPtr &data) { return data->url() == url; });
    if (found == m_stencilData.end() || !(*found)->document())
        return nullptr;
    return found->get();
}

StencilViewData *StencilViewDataSource::loadedStencilData(const StencilSelection &selection) const
{
    return selection.url() ? data(*selection.url()) : nullptr;
}

void StencilViewDataSource::reconcileStencilData()
{
    const QStringList files = expandStencilFolders(stencilURLs());
    const std::shared_ptr<VTModel> reference = m_referenceModel.lock();
    const bool showsReference = displayReferenceGraphics() && reference;
    const std::size_t expected = std::size_t(files.size()) + (showsReference ? 1 : 0);
    if (expected == m_stencilData.size()) {
        const auto has = [&](auto &&test) { return std::any_of(m_stencilData.begin(), m_stencilData.end(), test); };
        const bool current =
            std::all_of(m_stencilData.begin(), m_stencilData.end(), [](const ViewDataPtr &data) { return data->document(); })
            && (!displayReferenceGraphics() || has([&](const ViewDataPtr &data) { return data->referenceGraphicModel() == reference; }))
            && std::all_of(files.begin(), files.end(),
                           [&](const QString &file) { return has([&](const ViewDataPtr &data) { return data->url() == file; }); });
        if (current) {
            setLoading(false);
            return;
        }
    }
    m_loader->cancel();
    setLoading(true);
    invalidate();
    setStencilData({});
    m_loader->start(files);
}

void StencilViewDataSource::loadDidFinish(std::vector<ViewDataPtr> stencils)
{
    std::vector<ViewDataPtr> list;
    const std::shared_ptr<VTModel> reference = m_referenceModel.lock();
    if (displayReferenceGraphics() && reference) {
        auto documentStencil = std::make_shared<StencilViewData>(reference, m_theme, m_settings);
        documentStencil->setTitle(QCoreApplication::translate("StencilViewDataSource", "Document Stencil"));
        list.push_back(std::move(documentStencil));
    }
    if (m_displaySearchResults)
        if (const std::shared_ptr<VTModel> results = sharedModel(m_search->searchResultModel()))
            list.push_back(std::make_shared<StencilViewData>(results, m_theme, m_settings));
    list.insert(list.end(), std::make_move_iterator(stencils.begin()), std::make_move_iterator(stencils.end()));
    setStencilData(std::move(list));
    // Still loading: the mode is not handed to the stencils, each keeps its own.
    setStencilViewMode(m_stencilData.empty() ? VTStencilViewMode::grid : m_stencilData.front()->viewMode());
    setLoading(false);
}

void StencilViewDataSource::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit isLoadingChanged();
}

void StencilViewDataSource::setStencilData(std::vector<ViewDataPtr> data)
{
    m_stencilData = std::move(data);
    emit stencilDataChanged();
    // The information on show goes with its stencil.
    if (m_infoDocument && std::none_of(m_stencilData.begin(), m_stencilData.end(),
                                       [&](const ViewDataPtr &data) { return data->document() == m_infoDocument; }))
        setDisplayInfoDocument(nullptr);
}

void StencilViewDataSource::stencilPresenterDidUpdate(VTIStencilPresenter *presenter)
{
    const auto found = std::find_if(m_stencilData.begin(), m_stencilData.end(),
                                    [&](const ViewDataPtr &data) { return data->stencilPresenter() == presenter; });
    if (found != m_stencilData.end())
        (*found)->cacheStencils();
}

void StencilViewDataSource::searchResultModelChanged(VTModel *model)
{
    const std::shared_ptr<VTModel> results = sharedModel(model);
    if (!results || !m_displaySearchResults)
        return;
    std::vector<ViewDataPtr> kept;
    std::copy_if(m_stencilData.begin(), m_stencilData.end(), std::back_inserter(kept),
                 [](const ViewDataPtr &data) { return !data->referenceGraphicModel(); });
    setStencilData(std::move(kept));
    if (!m_displaySearchResults)
        return;
    std::vector<ViewDataPtr> withResults {std::make_shared<StencilViewData>(results, m_theme, m_settings)};
    withResults.insert(withResults.end(), m_stencilData.begin(), m_stencilData.end());
    setStencilData(std::move(withResults));
}

// Search, renaming and information ------------------------------------------------------------------------------

void StencilViewDataSource::setDisplaySearchResults(bool display)
{
    if (display == m_displaySearchResults)
        return;
    m_displaySearchResults = display;
    if (!display) {
        // The search is over: its results no longer show, whatever is chosen (the one canvas
        // shown that is no stencil file and not the document's reference objects).
        const std::shared_ptr<VTModel> reference = m_referenceModel.lock();
        std::vector<ViewDataPtr> kept;
        std::copy_if(m_stencilData.begin(), m_stencilData.end(), std::back_inserter(kept), [&](const ViewDataPtr &data) {
            return !data->referenceGraphicModel() || data->referenceGraphicModel() == reference;
        });
        if (kept.size() != m_stencilData.size())
            setStencilData(std::move(kept));
    }
    emit displaySearchResultsChanged();
}

void StencilViewDataSource::setStencilURLPendingRename(const std::optional<QString> &url)
{
    if (url == m_stencilPendingRename)
        return;
    m_stencilPendingRename = url;
    emit stencilURLPendingRenameChanged();
}

void StencilViewDataSource::setGroupURLPendingRename(const std::optional<QString> &url)
{
    if (url == m_groupPendingRename)
        return;
    m_groupPendingRename = url;
    emit groupURLPendingRenameChanged();
}

void StencilViewDataSource::setDisplayInfoGraphic(const std::shared_ptr<Graphic> &graphic)
{
    if (graphic == m_infoGraphic)
        return;
    m_infoGraphic = graphic;
    emit displayInfoGraphicChanged();
}

void StencilViewDataSource::setDisplayInfoDocument(GraphDocument *document)
{
    m_infoDocument = document;
    displayInfoDocumentDidChange();
    emit displayInfoDocumentChanged();
}

void StencilViewDataSource::displayInfo(GraphDocument *document, const std::optional<StencilSelection> &stencil)
{
    setDisplayInfoDocument(document);
    setStencilInfoToDisplay(stencil);
}

void StencilViewDataSource::displayInfoDocumentDidChange()
{
    // The front document window's document borrows the history of the stencil shown, so that
    // its Edit menu undoes the edits of the information popover. One lending at a time, taken
    // back from the document it was lent to (the front one may have changed meanwhile).
    if (m_pushedUndoManager) {
        if (const std::shared_ptr<GraphDocument> borrower = m_undoBorrower.lock())
            borrower->popUndoManager();
        m_undoBorrower.reset();
    }
    bool lent = false;
    if (m_infoDocument && isStencilURLWritable(m_infoDocument->fileURL()) && m_infoDocument->undoManager()) {
        const std::shared_ptr<GraphDocument> main = VTDocumentController::shared().topmostDocument();
        if (main && main.get() != m_infoDocument) {
            main->pushUndoManager(*m_infoDocument);
            m_undoBorrower = main;
            lent = true;
        }
    }
    setPushedUndoManager(lent);
}

void StencilViewDataSource::setPushedUndoManager(bool pushed)
{
    if (pushed == m_pushedUndoManager)
        return;
    m_pushedUndoManager = pushed;
    emit pushedUndoManagerChanged();
}

void StencilViewDataSource::setStencilInfoToDisplay(const std::optional<StencilSelection> &stencil)
{
    if (stencil == m_infoStencil)
        return;
    m_infoStencil = stencil;
    emit stencilInfoToDisplayChanged();
}

// Picked graphics -------------------------------------------------------------------------------------------------

void StencilViewDataSource::setSelectedGraphics(std::vector<SelectedStencilGraphic> graphics)
{
    if (graphics == m_selectedGraphics)
        return;
    m_selectedGraphics = std::move(graphics);
    emit selectedGraphicsChanged();
}

bool StencilViewDataSource::isSelected(const Graphic &graphic) const
{
    const SelectedStencilGraphic record = SelectedStencilGraphic::of(graphic);
    return std::find(m_selectedGraphics.begin(), m_selectedGraphics.end(), record) != m_selectedGraphics.end();
}

void StencilViewDataSource::select(const Graphic &graphic)
{
    setSelectedGraphics({SelectedStencilGraphic::of(graphic)});
}

void StencilViewDataSource::toggleSelection(const Graphic &graphic)
{
    if (isSelected(graphic))
        setSelectedGraphics({});
    else
        select(graphic);
}

std::vector<Graphic *> StencilViewDataSource::selectedStencilGraphics() const
{
    std::vector<Graphic *> graphics;
    if (m_stencilData.empty())
        return graphics;
    std::vector<VTModel *> canvases;
    for (const ViewDataPtr &data : m_stencilData)
        for (const std::shared_ptr<VTModel> &canvas : data->filteredModels())
            canvases.push_back(canvas.get());
    const auto documentURL = [](const VTModel *canvas) -> std::optional<QString> {
        const VTPortfolio *portfolio = canvas->portfolio();
        const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
        if (!document || document->fileURL().isEmpty())
            return std::nullopt;
        return document->fileURL();
    };
    // Every section of a stencil belongs to its one file: the graphic may be on any of them.
    const auto find = [&](const SelectedStencilGraphic &record) -> Graphic * {
        for (const VTModel *canvas : canvases)
            if (documentURL(canvas) == record.stencilURL && (!record.canvasID || *record.canvasID == canvas->uniqueID()))
                for (const GraphicPtr &graphic : canvas->graphics())
                    if (graphic->uniqueID() == record.graphicID)
                        return graphic.get();
        return nullptr;
    };
    for (const SelectedStencilGraphic &record : m_selectedGraphics)
        if (Graphic *graphic = find(record))
            graphics.push_back(graphic);
    return graphics;
}

void StencilViewDataSource::setSymbolDeletion(SymbolDeletion confirm)
{
    symbolDeletion() = std::move(confirm);
}

void StencilViewDataSource::copy()
{
    const std::vector<Graphic *> graphics = selectedStencilGraphics();
    VTModel *model = graphics.empty() ? nullptr : graphics.front()->model();
    if (!model) {
        QApplication::beep();
        return;
    }
    GraphicList shared;
    for (Graphic *graphic : graphics)
        if (GraphicPtr kept = graphic->weak_from_this().lock())
            shared.push_back(kept);
    auto data = std::make_unique<QMimeData>();
    PasteboardHelper::pasteboardHelper()->loadGraphics(shared, model, QColor(Qt::white), 1.0, *data, model->isReferenceModel());
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool StencilViewDataSource::canRemoveSelection() const
{
    const std::vector<Graphic *> graphics = selectedStencilGraphics();
    VTModel *model = graphics.empty() ? nullptr : graphics.front()->model();
    GraphDocument *document = model && model->portfolio() ? model->portfolio()->document() : nullptr;
    return document && isStencilURLWritable(document->fileURL());
}

void StencilViewDataSource::cut()
{
    if (!canRemoveSelection()) {
        QApplication::beep();
        return;
    }
    copy();
    removeSelection(QCoreApplication::translate("StencilViewDataSource", "Cut"));
}

void StencilViewDataSource::deleteSelection()
{
    removeSelection(QCoreApplication::translate("StencilViewDataSource", "Delete"));
}

bool StencilViewDataSource::removeSelection(const QString &actionName)
{
    if (!canRemoveSelection()) {
        QApplication::beep();
        return false;
    }
    const std::vector<Graphic *> graphics = selectedStencilGraphics();
    VTModel *model = graphics.front()->model();
    GraphDocument *document = model->portfolio()->document();
    if (model->isReferenceModel()) {
        if (symbolDeletion())
            symbolDeletion()(graphics, *model);
    } else {
        GraphicList removed;
        for (Graphic *graphic : graphics)
            if (GraphicPtr kept = graphic->weak_from_this().lock())
                removed.push_back(kept);
        // A step of the stencil's own history, so that Undo brings the graphics back.
        UndoManager *undo = document->undoManager();
        undo->beginUndoGrouping();
        model->removeGraphics(removed);
        undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    setSelectedGraphics({});
    // Saved at once; the canvases stay what they were (their grids follow the graphics taken
    // out), so the views keep their sections, their folding and the keyboard focus for Undo.
    StencilViewData *data = this->data(document->fileURL());
    Error error;
    if (!data)
        qCInfo(lcStencilDataSource) << "stencil delete: missing stencil data";
    else if (VTIStencilPresenter *presenter = data->stencilPresenter(); presenter && !presenter->forceSave(&error))
        qCWarning(lcStencilDataSource).noquote() << "error saving stencil" << error.toString();
    return true;
}

// The single-stencil palette's access ------------------------------------------------------------------------------

QStringList StencilViewDataSource::stencilFiles()
{
    const StencilResourceManager::Snapshot groups = StencilResourceManager::readSnapshot();
    QStringList files;
    for (const auto *list : {&groups.local, &groups.builtIn, &groups.linked})
        for (const ResourceGroupPtr &group : *list)
            for (const QString &path : group->allStencilURLs())
                if (!files.contains(path))
                    files << path;
    return files;
}

GraphDocument *StencilViewDataSource::stencilDocument(const QString &path, Error *error)
{
    // A stencil the palette shows is read once: its views and its commands share that copy.
    if (VTIStencilPresenter *shown = loadedPresenter(path))
        return shown->document();
    if (auto found = m_presenters.find(path); found != m_presenters.end()) {
        if (GraphDocument *document = found->second->document())
            return document;
        m_presenters.erase(found);
    }
    auto presenter = std::make_unique<VTIStencilPresenter>(
        path, [this](VTIStencilPresenter &updated) { presenterDidUpdate(updated); },
        [this](VTIStencilPresenter &moved) { presenterDidMove(moved); });
    if (!presenter->document()) {
        if (error)
            *error = Error(QStringLiteral("com.vantaworks.vantatavlo.stencil"), 1,
                           presenter->readProblem().isEmpty()
                               ? QCoreApplication::translate("StencilViewDataSource", "The stencil \"%1\" could not be read.")
                                     .arg(QFileInfo(path).completeBaseName())
                               : presenter->readProblem(),
                           path);
        return nullptr;
    }
    presenter->setWillChange([this](VTIStencilPresenter &changing) { presenterWillChange(changing); });
    GraphDocument *document = presenter->document();
    m_presenters[path] = std::move(presenter);
    return document;
}

VTIStencilPresenter *StencilViewDataSource::loadedPresenter(const QString &path) const
{
    StencilViewData *shown = data(path);
    VTIStencilPresenter *presenter = shown ? shown->stencilPresenter() : nullptr;
    return presenter && presenter->document() ? presenter : nullptr;
}

VTIStencilPresenter *StencilViewDataSource::presenter(const QString &path) const
{
    if (VTIStencilPresenter *shown = loadedPresenter(path))
        return shown;
    const auto found = m_presenters.find(path);
    return found == m_presenters.end() ? nullptr : found->second.get();
}

NotificationToken StencilViewDataSource::observeStencils(std::function<void(const StencilChange &)> observer)
{
    return m_changes.add(std::move(observer));
}

void StencilViewDataSource::presenterWillChange(VTIStencilPresenter &presenter)
{
    const QString path = presenter.presentedItemURL();
    m_changes.notify({true, path, path});
}

void StencilViewDataSource::presenterDidUpdate(VTIStencilPresenter &presenter)
{
    const QString path = presenter.presentedItemURL();
    m_changes.notify({false, path, path});
}

void StencilViewDataSource::presenterDidMove(VTIStencilPresenter &presenter)
{
    // The presenter knows the new place; it is found under it from now on.
    auto found = std::find_if(m_presenters.begin(), m_presenters.end(),
                              [&](const auto &entry) { return entry.second.get() == &presenter; });
    if (found == m_presenters.end())
        return;
    const QString oldPath = found->first;
    std::unique_ptr<VTIStencilPresenter> kept = std::move(found->second);
    m_presenters.erase(found);
    if (!presenter.document()) {
        // Deleted. The presenter is delivering this notice: it stops following at the next turn
        // of the event loop and is kept (doing nothing) while the source lives.
        QMetaObject::invokeMethod(kept.get(), [retired = kept.get()] { retired->invalidate(); }, Qt::QueuedConnection);
        m_retired.push_back(std::move(kept));
        m_changes.notify({false, oldPath, QString()});
        return;
    }
    const QString newPath = presenter.presentedItemURL();
    m_presenters[newPath] = std::move(kept);
    m_changes.notify({false, oldPath, newPath});
}
