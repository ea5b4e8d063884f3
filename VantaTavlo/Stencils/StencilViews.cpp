/*
 * Builds the widgets of the stencil palettes: one showing a single stencil, and a browser that
 * puts a search field and an outline above the stencils shown. Both work through the
 * StencilViewDataSource they are given: search text and information requests change its selection,
 * and its signals bring loaded stencils and information requests back to the browser. Showing
 * information may take two steps, first selecting the stencil alone and then opening the popover
 * once data arrives. The browser also places its divider by the outline's rows until a position
 * has been stored or the user drags it.
 */
#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "Library/StencilDomain.h"
#include "Library/StencilGraphicSearch.h"
#include "Library/StencilSearchManager.h"
#include "Library/StencilViewData.h"
#include "Menus/StencilAlert.h"
#include "Menus/StencilMenu.h"
#include "Outline/StencilOutlineView.h"
#include "Outline/PaletteStencilOutlineViewCoordinator.h"
#include "Outline/StencilOutlineModel.h"
#include "Outline/StencilOutlineRowViews.h"
#include "Outline/StencilViewRowData.h"
#include "Shell/ResourceNames.h"
#include "Views/StencilCanvasView.h"
#include "Views/StencilDataView.h"
#include "Views/StencilEditingState.h"
#include "Views/StencilInfoPopover.h"
#include "Views/StencilPaletteToolbar.h"
#include "Views/StencilTextColors.h"
#include "Views/StencilView.h"

#include "Preferences/VTIStencilPresenter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>


namespace {

/// The menus' environment over a palette: the graphics picked on a stencil shown as a canvas
/// are the selected ones, and renaming a section edits its title in place.
StencilMenuEnvironment paletteMenuEnvironment(const std::shared_ptr<StencilViewDataSource> &dataSource,
                                              const std::weak_ptr<TavloViewModel> &viewModel, QWidget *palette,
                                              StencilDataView *dataView, StencilEditingState *editingState)
{
    // The hooks below look their objects up at each call through QPointer or weak_ptr, so a hook
    // that runs after its palette is gone does nothing instead of reaching a deleted widget.
    StencilMenuEnvironment env;
    env.dataSource = dataSource;
    env.viewModel = viewModel;
    env.anchor = palette;
    // Null when the data view is gone, when it has no canvas, or when that canvas has no view
    // model yet. The two selection hooks share this lookup and each decide what null means.
    const auto canvasSelection = [view = QPointer<StencilDataView>(dataView)]() -> VTSelection * {
        StencilPaletteView *canvas = view ? view->paletteView() : nullptr;
        return canvas && canvas->myViewModel() ? canvas->myViewModel()->currentSelection() : nullptr;
    };
    env.selectedStencilGraphics = [canvasSelection] {
        VTSelection *selection = canvasSelection();
        return selection ? selection->selectedGraphics() : GraphicList();
    };
    // A canvas on show takes the whole list into its own selection. Otherwise the pick goes to the
    // data source: an empty list clears it, and a longer one picks only its first graphic, because
    // select() takes a single graphic.
    env.setSelectedStencilGraphics = [canvasSelection, source = std::weak_ptr<StencilViewDataSource>(dataSource)](
                                         const GraphicList &graphics) {
        if (VTSelection *selection = canvasSelection())
            selection->clearAndSelectGraphics(graphics);
        else if (const auto shared = source.lock())
            graphics.empty() ? shared->setSelectedGraphics({}) : shared->select(*graphics.front());
    };
    env.editSectionTitle = [state = QPointer<StencilEditingState>(editingState)](VTModel *canvas) {
        if (state)
            state->setModel(canvas);
    };
    return env;
}

} // namespace

// The single-stencil palette --------------------------------------------------------------------

StencilPalette::StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent)
    : QWidget(parent), m_url(url), m_viewModel(viewModel), m_dataSource(stencilDataSource),
      m_editingState(new StencilEditingState(this))
{
    setObjectName(QStringLiteral("stencilPalette"));
    // A palette of its own asks its confirmations itself; in the browser, the browser asks.
    if (!StencilAlert::forWidget(this))
        StencilAlert::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The selection is set before the data view is made, so the view is built on a source that
    // already names this stencil. The path comes from toLocalFile(), which is empty for a URL that
    // is not a local file, so the palette needs a file URL. Setting it also stores it as the
    // selection a later data source starts from.
    m_dataSource->setSelectedStencils({StencilSelection(StencilDomain::single, url.toLocalFile())});
    m_dataSource->stencilGraphicSearch().setFocusedStencil(url.toLocalFile());
    m_dataView = new StencilDataView(viewModel, *m_dataSource, *m_editingState, this);
    layout->addWidget(m_dataView);
}

StencilPalette::~StencilPalette() = default;

// The first selected stencil decides, so the answer follows the selection when its entry is
// replaced by one with another path. The URL given at construction is used only when nothing is
// selected or the first entry has no file.
QUrl StencilPalette::url() const
{
    const std::vector<StencilSelection> &selected = m_dataSource->selectedStencils();
    if (!selected.empty() && selected.front().url())
        return QUrl::fromLocalFile(*selected.front().url());
    return m_url;
}

StencilPaletteView *StencilPalette::paletteView() const
{
    return m_dataView->paletteView();
}

QString StencilPalette::problem() const
{
    return m_dataView->problem();
}

StencilWarningBar *StencilPalette::warningBar() const
{
    return m_dataView->warningBar();
}

// The plain environment without the outline hooks that StencilBrowser adds, since this palette has
// no outline row to rename or scroll to.
StencilMenuEnvironment StencilPalette::menuEnvironment()
{
    return paletteMenuEnvironment(m_dataSource, m_viewModel, this, m_dataView, m_editingState);
}

// The browser ---------------------------------------------------------------------------------------

StencilBrowser::StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                               QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_dataSource(stencilDataSource), m_editingState(new StencilEditingState(this))
{
    setObjectName(QStringLiteral("stencilBrowser"));
    // The browser's menus ask their confirmations here, one at a time.
    StencilAlert::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("stencilSearchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchProblem = new QLabel(this);
    m_searchProblem->setObjectName(QStringLiteral("stencilSearchProblem"));
    m_searchProblem->setWordWrap(true);
    m_searchProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StencilTextColors::follow(*m_searchProblem, &PaletteColors::secondaryLabel);
    m_searchProblem->hide();
    auto *searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(5, 5, 5, 5);
    searchRow->addWidget(m_searchField);
    searchRow->addWidget(m_searchProblem);
    layout->addLayout(searchRow);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);

    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("stencilSplitView"));
    // Neither pane can be dragged shut; the minimum heights set on both are the limits of the
    // drag.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    m_outline = new StencilOutlineView(viewModel, stencilDataSource, m_split);
    m_outline->setMinimumHeight(MinimumPaneHeight);
    if (displaySize == DisplayMode::Compact)
        m_outline->setMaximumHeight(120);
    m_split->addWidget(m_outline);
    // A section header's More button offers the stencil menus' commands.
    m_outline->coordinator().setSectionMenuBuilder([self = QPointer<StencilBrowser>(this)](QMenu &menu, StencilDomain) {
        // The environment is made when the menu is filled, so it reflects the palette at that
        // moment. The section's domain is not used: each section offers the same commands.
        if (self)
            StencilMenu::fillMoreMenu(menu, self->menuEnvironment());
    });
    auto *lower = new QWidget(m_split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    m_dataView = new StencilDataView(viewModel, *m_dataSource, *m_editingState, lower);
    lowerLayout->addWidget(m_dataView, 1);
    m_more = new QPushButton(tr("more…"), lower);
    m_more->setObjectName(QStringLiteral("moreMatchingObjects"));
    m_more->setFlat(true);
    m_more->hide();
    lowerLayout->addWidget(m_more);
    lower->setMinimumHeight(MinimumPaneHeight);
    m_split->addWidget(lower);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 1);
    // The divider stays where it was left, in every window and after a relaunch.
    VFPreference *divided = VFPreference::preferenceForKey(SplitViewAutosaveName, QString());
    // The splitter state is binary and the preference holds a string, hence Base64 both ways. A
    // stored position is restored and the rows are not followed; only without one does
    // followOutlineRows() start the automatic placement.
    if (const QString stored = divided->stringValue(); !stored.isEmpty())
        m_split->restoreState(QByteArray::fromBase64(stored.toLatin1()));
    else
        followOutlineRows();
    // QSplitter emits this when its handle is moved, not for setSizes(), so placeDivider() does
    // not end its own work. The first drag stops the automatic placement for good in this browser.
    // The outline's signals stay connected, but placeDividerSoon() returns at once when
    // m_placesDivider is false.
    connect(m_split, &QSplitter::splitterMoved, this, [this, divided] {
        m_split->removeEventFilter(this);
        m_placesDivider = false;
        divided->setStringValue(QString::fromLatin1(m_split->saveState().toBase64()));
    });
    layout->addWidget(m_split, 1);
    m_toolbar = new StencilPaletteToolbar(*m_dataSource, this);
    layout->addWidget(m_toolbar);

    // The information buttons of the outline's stencil rows open their popover here.
    PaletteStencilRow::setInfoAction([](QWidget &row, const StencilSelection &stencil) {
        // The action is set for the row class, not for one browser, and a later browser replaces
        // it. It therefore captures nothing and finds the browser by climbing the row's parents,
        // so a row opens its popover in the window it stands in, whichever browser was made last.
        // A row outside a browser does nothing.
        for (QWidget *up = row.parentWidget(); up; up = up->parentWidget())
            if (auto *browser = qobject_cast<StencilBrowser *>(up)) {
                browser->showInfo(stencil, &row);
                return;
            }
    });
    StencilGraphicSearch &search = m_dataSource->stencilGraphicSearch();
    connect(m_searchField, &QLineEdit::textChanged, this, &StencilBrowser::searchTextChanged);
    // "Get Stencil Info" of the menus names the stencil; the popover opens here, as from its row.
    connect(m_dataSource.get(), &StencilViewDataSource::stencilInfoToDisplayChanged, this, [this] {
        // Taken as a copy, because showing the information may change the value the source's
        // reference points to. No stencil means the popover is closing. The second test stops the
        // signal from opening another popover for a stencil whose popover is already up, which
        // matters because openInfoPopover() itself reports the stencil to the source.
        const std::optional<StencilSelection> wanted = m_dataSource->stencilInfoToDisplay();
        if (!wanted || (m_infoPopover && m_infoSelection == wanted))
            return;
        // By the stencil's row when the outline shows it.
        QWidget *row = nullptr;
        for (PaletteStencilRow *candidate : m_outline->findChildren<PaletteStencilRow *>())
            if (candidate->isVisible() && candidate->rowData().url() == wanted->url() && candidate->rowData().domain() == wanted->stencilDomain())
                row = candidate;
        // Without a visible row, for example inside a collapsed group, the anchor is null and
        // showInfo() points at the whole outline.
        showInfo(*wanted, row);
    });
    connect(m_more, &QPushButton::clicked, this, [&search] { search.showMoreResults(); });
    // Results can change after searchTextChanged() has returned, so the More button and the
    // problem text are brought up to date here as well.
    connect(&search, &StencilGraphicSearch::resultsDidChange, this, [this, &search] {
        m_more->setVisible(search.isSearching() && search.hasMoreResults());
        showSearchProblem();
    });
}

StencilBrowser::~StencilBrowser() = default;

// The outline's hint stands for the whole browser; the search row, the stencils and the toolbar
// add nothing to it.
QSize StencilBrowser::sizeHint() const
{
    return m_outline->sizeHint();
}

bool StencilBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the resize before the splitter handles it, so the placement is only
    // scheduled here. The event is passed on, since the splitter still has to lay out its panes.
    if (watched == m_split && event->type() == QEvent::Resize)
        placeDividerSoon();
    return QWidget::eventFilter(watched, event);
}

// Gathers several triggers into one placement: expanding a group may report the expansion and many
// row changes, yet while one placement is pending the others return here.
void StencilBrowser::placeDividerSoon()
{
    // Once the split view and the outline have laid themselves out; never after a drag.
    if (m_dividerPlacementPending || !m_placesDivider)
        return;
    m_dividerPlacementPending = true;
    QTimer::singleShot(0, this, [self = QPointer<StencilBrowser>(this)] {
        // The pending flag is cleared first, even if the placement is then refused; otherwise no
        // later one could be scheduled. m_placesDivider is tested again because the user may have
        // dragged the divider since the timer was set.
        if (self && std::exchange(self->m_dividerPlacementPending, false) && self->m_placesDivider)
            self->placeDivider();
    });
}

// Called only when no divider position is stored. The outline must have its model by now: the row
// signals are connected to the model set at this moment, and with none only expanding, collapsing
// and resizing move the divider.
void StencilBrowser::followOutlineRows()
{
    m_placesDivider = true;
    m_split->installEventFilter(this);
    PaletteNSOutlineView *tree = m_outline->outlineView();
    connect(tree, &QTreeView::expanded, this, &StencilBrowser::placeDividerSoon);
    connect(tree, &QTreeView::collapsed, this, &StencilBrowser::placeDividerSoon);
    if (QAbstractItemModel *model = tree->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &StencilBrowser::placeDividerSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &StencilBrowser::placeDividerSoon);
        connect(model, &QAbstractItemModel::modelReset, this, &StencilBrowser::placeDividerSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, &StencilBrowser::placeDividerSoon);
    }
}

void StencilBrowser::placeDivider()
{
    // The outline takes the room its rows ask, at most half; the stencils shown take the rest,
    // so that a tall window gives its height to the objects.
    const int total = m_split->height() - m_split->handleWidth();
    // Too low for two minimum panes, the split view is left as it is. This also keeps the clamp
    // below valid, whose upper bound total / 2 must not be less than MinimumPaneHeight.
    if (total < 2 * MinimumPaneHeight)
        return;
    // With a total of 600, rows asking 180 give sizes of 180 and 420 (if the minimum pane is no
    // higher than 180), while rows asking 450 are held to 300 and 300.
    const int outline = std::clamp(m_outline->rowsHeight(total / 2), MinimumPaneHeight, total / 2);
    m_split->setSizes({outline, total - outline});
}

// Runs at each change of the text. With stencil A selected, typing "v" remembers A and selects the
// search results; typing "va" keeps A, as something is already remembered; clearing the field
// selects A again. If B was chosen during the search, the selection no longer equals the results,
// so B stays and A is forgotten.
void StencilBrowser::searchTextChanged(const QString &text)
{
    StencilGraphicSearch &search = m_dataSource->stencilGraphicSearch();
    search.search(text);
    const bool searching = !text.isEmpty();
    const std::vector<StencilSelection> results {StencilSelection(StencilDomain::search, std::nullopt)};
    if (searching && !m_selectionBeforeSearch && m_dataSource->selectedStencils() != results)
        m_selectionBeforeSearch = m_dataSource->selectedStencils();
    m_dataSource->setDisplaySearchResults(searching);
    if (searching) {
        m_dataSource->setSelectedStencils(results);
    } else if (m_selectionBeforeSearch) {
        // Clearing the search shows again what was chosen before it (unless something else was
        // chosen meanwhile).
        const std::vector<StencilSelection> before = *std::exchange(m_selectionBeforeSearch, std::nullopt);
        if (m_dataSource->selectedStencils() == results)
            m_dataSource->setSelectedStencils(before);
    }
    m_more->setVisible(searching && search.hasMoreResults());
    showSearchProblem();
    // A search typed before the index was complete finds what it holds once it is.
    if (!m_followsIndex)
        m_followsIndex = connect(&StencilSearchManager::shared(), &StencilSearchManager::indexDidUpdate, this, [&search] {
            if (search.isSearching())
                search.search(search.searchString());
        });
}

void StencilBrowser::showSearchProblem()
{
    const StencilGraphicSearch &search = m_dataSource->stencilGraphicSearch();
    const StencilSearchManager::IndexProblem &problem = search.libraryProblem();
    using Kind = StencilSearchManager::IndexProblem::Kind;
    // A problem with the index is shown only during a search, and hidden again when the field is
    // cleared or the problem is gone.
    if (!search.isSearching() || problem.kind == Kind::None) {
        m_searchProblem->hide();
        return;
    }
    // NotWritten means the index can be read but may be out of date; other problems are told as an
    // index that could not be opened. The choice sets both the first and the last line of the
    // message, with the reason between them.
    const bool opened = problem.kind == Kind::NotWritten;
    const QString message = opened ? tr("The stencil index could not be updated.") : tr("The stencil index could not be opened.");
    const QString consequence = opened ? tr("Stencils changed since it was last written may not be found.")
                                       : tr("Only the document’s own symbols are searched.");
    m_searchProblem->setText(message + u'\n' + problem.reason + u'\n' + consequence);
    m_searchProblem->show();
}

QStringList StencilBrowser::stencilNames() const
{
    QStringList names;
    PaletteNSOutlineView *view = m_outline->outlineView();
    // Walks the rows from top to bottom as the tree shows them. indexBelow() passes over the
    // children of collapsed rows, so their names are left out, and an empty outline gives an empty
    // list. Rows without a URL are skipped.
    for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index)) {
        const std::optional<StencilOutlineItem> item = m_outline->coordinator().item(index);
        const StencilViewRowData *row = item ? StencilOutlineItems::row(*item) : nullptr;
        if (row && row->url())
            names << ResourceNames::localizedNameForResource(QFileInfo(*row->url()).completeBaseName(),
                                                             int(ResourceNames::ResourceType::Stencil));
    }
    return names;
}

StencilMenuEnvironment StencilBrowser::menuEnvironment()
{
    StencilMenuEnvironment env = paletteMenuEnvironment(m_dataSource, m_viewModel, this, m_dataView, m_editingState);
    addOutlineHooks(env);
    return env;
}

void StencilBrowser::addOutlineHooks(StencilMenuEnvironment &env)
{
    // The outline is looked up when a hook runs: an environment may be made before it.
    const QPointer<StencilBrowser> self(this);
    env.renameSelectedRow = [self] {
        if (self && self->m_outline)
            self->m_outline->proxy().renameSelectedRow();
    };
    env.scrollToAndRenameStencil = [self](const QString &path) {
        if (self && self->m_outline)
            self->m_outline->proxy().scrollToAndRenameStencil(path);
    };
    env.scrollToAndRenameGroup = [self](const QString &path) {
        if (self && self->m_outline)
            self->m_outline->proxy().scrollToAndRenameGroup(path);
    };
}

// Opens the popover at once when the stencil is already the whole selection. Otherwise it selects
// the stencil and waits for the source's next stencilDataChanged().
void StencilBrowser::showInfo(const StencilSelection &selection, QWidget *anchor)
{
    // A new request drops one still waiting for its stencil, so an earlier click cannot open its
    // popover late. Disconnecting an empty connection does no harm.
    disconnect(m_awaitsInfo);
    // Guarded, because the row may be deleted while the stencil loads; the waiting step then
    // points at the outline instead.
    const QPointer<QWidget> pointAt(anchor ? anchor : m_outline);
    if (m_dataSource->selectedStencils() == std::vector<StencilSelection>{selection}) {
        openInfoPopover(selection, pointAt);
        return;
    }
    // The stencil is selected alone first; its information shows once it is loaded.
    m_dataSource->setSelectedStencils({selection});
    m_awaitsInfo = connect(m_dataSource.get(), &StencilViewDataSource::stencilDataChanged, this, [this, selection, pointAt] {
        // One use only: later changes of the loaded stencils must not open the popover again.
        disconnect(m_awaitsInfo);
        openInfoPopover(selection, pointAt ? pointAt.data() : m_outline);
    });
}

void StencilBrowser::openInfoPopover(const StencilSelection &selection, QWidget *anchor)
{
    const std::vector<StencilViewDataSource::ViewDataPtr> &loaded = m_dataSource->stencilData();
    // The stencil's own view data: the document stencil and search results come first.
    StencilViewDataSource::ViewDataPtr data;
    // QFileInfo compares the files named, so two spellings of one path can match where the strings
    // would not. Entries without a URL are passed over, as is everything when the selection itself
    // has none.
    for (const StencilViewDataSource::ViewDataPtr &candidate : loaded)
        if (candidate->url() && selection.url() && QFileInfo(*candidate->url()) == QFileInfo(*selection.url()))
            data = candidate;
    GraphDocument *document = data ? data->document() : nullptr;
    // The stencil is not loaded, or has no document to show, so no popover opens.
    if (!document)
        return;
    auto *window = dynamic_cast<TavloWindowController *>(m_viewModel->tavloWindowController());
    // The save callback holds the view data itself, which keeps it alive for the popover even if
    // the source's list is replaced. The router is null when the window controller is of another
    // type.
    auto *popover = new StencilInfoPopover(
        *document, [data] { data->forceSaveAndReloadCache(); }, window ? &window->router() : nullptr, this);
    // Both are set before displayInfo(), so the handler of stencilInfoToDisplayChanged() in the
    // constructor finds this popover already up and does not open a second one.
    m_infoPopover = popover;
    m_infoSelection = selection;
    // While it shows, the window's Undo and Redo reach the stencil's history (lent by the source).
    m_dataSource->displayInfo(document, selection);
    // The source is captured rather than reached through the browser, because the popover is the
    // browser's child and may be destroyed after the browser's own members. Each value is cleared
    // only if it is still this popover's: when another stencil's information has replaced it, the
    // old popover's end must not clear the new one. The document pointer is only compared, never
    // followed.
    connect(popover, &QObject::destroyed, m_dataSource.get(), [source = m_dataSource, document, selection] {
        if (source->displayInfoDocument() == document)
            source->setDisplayInfoDocument(nullptr);
        if (source->stencilInfoToDisplay() == selection)
            source->setStencilInfoToDisplay(std::nullopt);
    });
    // One information popover per window: another stencil's replaces it.
    connect(m_dataSource.get(), &StencilViewDataSource::stencilInfoToDisplayChanged, popover, [popover, source = m_dataSource, selection] {
        if (source->stencilInfoToDisplay() != selection)
            popover->close();
    });
    // The size must be settled before the position is worked out from the popover's width and
    // height.
    popover->adjustSize();
    // Below the row (or the outline), centred on it.
    QWidget *place = anchor ? anchor : m_outline;
    const QRect bounds = place->rect();
    QPoint at = place->mapToGlobal(QPoint(bounds.center().x() - popover->width() / 2, bounds.bottom()));
    // Kept on the screen: above the row when there is no room below it.
    if (const QScreen *screen = place->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen whose room ends at 1079, a row from 900 to 919 and a popover 300 high would
        // reach 1219, so the popover moves up to 900 - 300 = 600.
        if (at.y() + popover->height() > room.bottom())
            at.setY(place->mapToGlobal(bounds.topLeft()).y() - popover->height());
        // A popover 320 wide centred on x = 100 would start at -60 and is moved to the left edge.
        // The inner std::max keeps the upper bound from falling below the lower one when the
        // popover is larger than the screen; it then starts at the left or top edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popover->width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - popover->height())));
    }
    popover->move(at);
    popover->show();
}
