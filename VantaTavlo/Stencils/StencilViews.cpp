#include "StencilViews.h"

#include "StencilViewDataSource.h"

#include "Library/StencilDomain.h"
#include "Library/StencilFavorites.h"
#include "Library/StencilGraphicSearch.h"
#include "Library/StencilResourceManager.h"
#include "Library/StencilSearchManager.h"
#include "Library/StencilViewData.h"
#include "Shell/ResourceNames.h"
#include "Shell/TavloAppDelegate.h"
#include "Views/StencilCanvasView.h"
#include "Views/StencilDataView.h"
#include "Views/StencilEditingState.h"
#include "Views/StencilInfoPopover.h"
#include "Views/StencilPaletteToolbar.h"
#include "Views/StencilView.h"

#include "Preferences/VTIStencilPresenter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Stencils/StencilPaletteView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int HeartSize = 14;

/// A heart, filled for a favourite stencil and outlined for the others.
QIcon heartIcon(bool filled, const QColor &outline)
{
    QPixmap pixmap(HeartSize * 2, HeartSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = HeartSize;
    QPainterPath heart;
    heart.moveTo(s / 2, s * 0.9);
    heart.cubicTo(s * 0.05, s * 0.55, s * 0.0, s * 0.2, s * 0.28, s * 0.12);
    heart.cubicTo(s * 0.42, s * 0.08, s * 0.5, s * 0.2, s / 2, s * 0.28);
    heart.cubicTo(s * 0.5, s * 0.2, s * 0.58, s * 0.08, s * 0.72, s * 0.12);
    heart.cubicTo(s * 1.0, s * 0.2, s * 0.95, s * 0.55, s / 2, s * 0.9);
    if (filled)
        painter.fillPath(heart, QColor(0xE0, 0x3A, 0x5E));
    else
        painter.strokePath(heart, QPen(outline, 1.2));
    painter.end();
    return QIcon(pixmap);
}

/// The "i" in a circle at the end of a stencil row.
QIcon infoIcon(const QColor &color)
{
    QPixmap pixmap(HeartSize * 2, HeartSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.2));
    painter.drawEllipse(QRectF(1, 1, HeartSize - 2, HeartSize - 2));
    QFont font = painter.font();
    font.setPixelSize(HeartSize - 5);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, HeartSize, HeartSize), Qt::AlignCenter, QStringLiteral("i"));
    return QIcon(pixmap);
}

/// Draws a stencil row's information button while the pointer is over the row.
class StencilRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool hovered = option.state & QStyle::State_MouseOver;
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        // A heart shows for a favourite, and for the others while the pointer is over the row;
        // hidden, it keeps its place.
        if (!hovered && index.data(StencilBrowser::FavoriteRole).isValid() && !index.data(StencilBrowser::FavoriteRole).toBool()) {
            QPixmap blank(shown.decorationSize);
            blank.fill(Qt::transparent);
            shown.icon = QIcon(blank);
        }
        QStyle *style = shown.widget ? shown.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
        if (!hovered || !index.data(StencilBrowser::FavoriteRole).isValid())
            return;
        const int side = option.decorationSize.width();
        const QRect place(option.rect.right() + 1 - side - 4, option.rect.center().y() - side / 2, side, side);
        infoIcon(PaletteColors::secondaryLabel(option.palette)).paint(painter, place);
    }
};

} // namespace

// The single-stencil palette --------------------------------------------------------------------

StencilPalette::StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent)
    : QWidget(parent), m_url(url), m_dataSource(stencilDataSource), m_editingState(new StencilEditingState(this))
{
    setObjectName(QStringLiteral("stencilPalette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dataSource->setSelectedStencils({StencilSelection(StencilDomain::single, url.toLocalFile())});
    m_dataSource->stencilGraphicSearch().setFocusedStencil(url.toLocalFile());
    m_dataView = new StencilDataView(viewModel, *m_dataSource, *m_editingState, this);
    layout->addWidget(m_dataView);
}

StencilPalette::~StencilPalette() = default;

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

// The browser ---------------------------------------------------------------------------------------

StencilBrowser::StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                               const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode,
                               QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_dataSource(stencilDataSource), m_editingState(new StencilEditingState(this))
{
    setObjectName(QStringLiteral("stencilBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("stencilSearchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);
    auto *searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(5, 5, 5, 5);
    searchRow->addWidget(m_searchField);
    layout->addLayout(searchRow);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);

    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("stencilSplitView"));
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    m_list = new QListWidget(m_split);
    m_list->setObjectName(QStringLiteral("stencilList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(HeartSize, HeartSize));
    m_list->setMinimumHeight(MinimumPaneHeight);
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(new StencilRowDelegate(m_list));
    m_list->viewport()->installEventFilter(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &StencilBrowser::showRowMenu);
    m_split->addWidget(m_list);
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
    m_split->setStretchFactor(1, 2);
    // The divider stays where it was left, in every window and after a relaunch.
    VFPreference *divided = VFPreference::preferenceForKey(SplitViewAutosaveName, QString());
    if (const QString stored = divided->stringValue(); !stored.isEmpty())
        m_split->restoreState(QByteArray::fromBase64(stored.toLatin1()));
    connect(m_split, &QSplitter::splitterMoved, this, [this, divided] {
        divided->setStringValue(QString::fromLatin1(m_split->saveState().toBase64()));
    });
    layout->addWidget(m_split, 1);
    m_toolbar = new StencilPaletteToolbar(*m_dataSource, this);
    layout->addWidget(m_toolbar);

    populate();
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { rowChosen(item); });
    showCurrentSelection();
    // A heart changed in this window or another.
    m_followsFavorites = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString()), [this](VFPreference *) {
            if (m_searchField->text().isEmpty())
                populate();
        });
    connect(&StencilResourceManager::shared(), &StencilResourceManager::stencilsDidUpdate, this, [this] {
        if (m_searchField->text().isEmpty())
            populate();
    });
    connect(m_dataSource.get(), &StencilViewDataSource::selectedStencilsChanged, this, &StencilBrowser::showCurrentSelection);
    StencilGraphicSearch &search = m_dataSource->stencilGraphicSearch();
    connect(m_searchField, &QLineEdit::textChanged, this, &StencilBrowser::searchTextChanged);
    connect(m_more, &QPushButton::clicked, this, [&search] { search.showMoreResults(); });
    connect(&search, &StencilGraphicSearch::resultsDidChange, this, [this, &search] {
        m_more->setVisible(search.isSearching() && search.hasMoreResults());
        if (search.isSearching())
            populate();
    });
}

StencilBrowser::~StencilBrowser() = default;

QSize StencilBrowser::sizeHint() const
{
    return m_list->sizeHint();
}

void StencilBrowser::searchTextChanged(const QString &text)
{
    StencilGraphicSearch &search = m_dataSource->stencilGraphicSearch();
    search.search(text);
    const bool searching = !text.isEmpty();
    m_dataSource->setDisplaySearchResults(searching);
    if (searching)
        m_dataSource->setSelectedStencils({StencilSelection(StencilDomain::search, std::nullopt)});
    m_more->setVisible(searching && search.hasMoreResults());
    populate();
    // A search typed before the index was complete finds what it holds once it is.
    if (!m_followsIndex)
        m_followsIndex = connect(&StencilSearchManager::shared(), &StencilSearchManager::indexDidUpdate, this, [&search] {
            if (search.isSearching())
                search.search(search.searchString());
        });
}

void StencilBrowser::showCurrentSelection()
{
    // The row of the stencil selected last, in this window or another, is current.
    const std::vector<StencilSelection> &selected = m_dataSource->selectedStencils();
    if (selected.size() != 1)
        return;
    const StencilSelection &chosen = selected.front();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool matches = chosen.stencilDomain() == StencilDomain::search
                                 ? item->data(RowKindRole).toInt() == int(RowKind::MatchingObjects)
                                 : chosen.url() && item->data(Qt::UserRole).toString() == *chosen.url()
                                       && item->data(DomainRole).toInt() == int(chosen.stencilDomain());
        if (matches) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentItem(item);
            return;
        }
    }
}

void StencilBrowser::populate()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    if (m_dataSource->stencilGraphicSearch().isSearching()) {
        auto *results = new QListWidgetItem(tr("Matching Objects"), m_list);
        results->setData(RowKindRole, int(RowKind::MatchingObjects));
        for (const QString &path : m_dataSource->stencilGraphicSearch().stencils())
            addStencil(path)->setData(DomainRole, int(StencilDomain::search));
        m_list->setCurrentItem(results);
        return;
    }
    const QStringList favorites = StencilFavorites::favoriteStencils();
    const QColor outline = palette().color(QPalette::PlaceholderText);
    const auto addHearted = [&](const QString &path, StencilDomain domain) {
        QListWidgetItem *item = addStencil(path);
        item->setData(DomainRole, int(domain));
        item->setData(FavoriteRole, favorites.contains(path));
        item->setIcon(heartIcon(favorites.contains(path), outline));
    };
    if (!favorites.isEmpty()) {
        addSection(StencilDomains::title(StencilDomain::favorites));
        for (const QString &path : favorites)
            addHearted(path, StencilDomain::favorites);
    }
    const StencilResourceManager::Snapshot groups = StencilResourceManager::readSnapshot();
    const std::pair<StencilDomain, const std::vector<ResourceGroupPtr> *> sections[] = {
        {StencilDomain::local, &groups.local}, {StencilDomain::builtIn, &groups.builtIn}, {StencilDomain::linked, &groups.linked}};
    QStringList listed;
    for (const auto &[domain, list] : sections) {
        QStringList paths;
        for (const ResourceGroupPtr &group : *list)
            for (const QString &path : group->allStencilURLs())
                if (!listed.contains(path) && !paths.contains(path))
                    paths << path;
        if (paths.isEmpty())
            continue;
        addSection(StencilDomains::title(domain));
        for (const QString &path : std::as_const(paths))
            addHearted(path, domain);
        listed << paths;
    }
    if (listed.isEmpty() && favorites.isEmpty())
        new QListWidgetItem(tr("No stencils"), m_list);
    showCurrentSelection();
}

void StencilBrowser::addSection(const QString &title)
{
    auto *item = new QListWidgetItem(title, m_list);
    item->setData(RowKindRole, int(RowKind::Section));
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

QListWidgetItem *StencilBrowser::addStencil(const QString &path)
{
    // Stencils show their names in the user's language.
    auto *item = new QListWidgetItem(
        ResourceNames::localizedNameForResource(QFileInfo(path).completeBaseName(), int(ResourceNames::ResourceType::Stencil)),
        m_list);
    item->setData(Qt::UserRole, path);
    item->setData(RowKindRole, int(RowKind::Stencil));
    item->setToolTip(path);
    return item;
}

QRect StencilBrowser::heartRect(QListWidgetItem *item) const
{
    const QRect row = m_list->visualItemRect(item);
    return {row.left(), row.top(), m_list->iconSize().width() + 8, row.height()};
}

bool StencilBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        QListWidgetItem *item = m_list->itemAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && item && item->data(FavoriteRole).isValid()
            && heartRect(item).contains(press->position().toPoint())) {
            toggleFavorite(item);
            return true;
        }
        if (press->button() == Qt::LeftButton && item && item->data(FavoriteRole).isValid()
            && infoRect(item).contains(press->position().toPoint())) {
            showInfo(item);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StencilBrowser::toggleFavorite(QListWidgetItem *item)
{
    const QString path = item->data(Qt::UserRole).toString();
    const StencilSelection selection(StencilDomain(item->data(DomainRole).toInt()), path);
    StencilFavorites::setFavorite(path, !item->data(FavoriteRole).toBool());
    // The stencil whose heart was clicked becomes the one shown.
    m_dataSource->setSelectedStencils({selection});
}

void StencilBrowser::showRowMenu(const QPoint &position)
{
    QListWidgetItem *item = m_list->itemAt(position);
    if (!item || !item->data(FavoriteRole).isValid())
        return;
    QMenu menu(this);
    const QString path = item->data(Qt::UserRole).toString();
    const bool favorite = item->data(FavoriteRole).toBool();
    QAction *toggle = menu.addAction(favorite ? tr("Remove from Favorites") : tr("Add to Favorites"));
    QAction *palette = menu.addAction(tr("Open in New Palette"));
    palette->setObjectName(QStringLiteral("openInNewPalette"));
    palette->setEnabled(TavloAppDelegate::sharedController());
    QAction *chosen = menu.exec(m_list->viewport()->mapToGlobal(position));
    if (chosen == toggle)
        StencilFavorites::setFavorite(path, !favorite);
    else if (chosen == palette)
        TavloAppDelegate::sharedController()->showIndividualStencil(path);
}

QRect StencilBrowser::infoRect(QListWidgetItem *item) const
{
    const QRect row = m_list->visualItemRect(item);
    const int side = m_list->iconSize().width() + 8;
    return {row.right() + 1 - side, row.top(), side, row.height()};
}

QStringList StencilBrowser::stencilNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(RowKindRole).toInt() == int(RowKind::Stencil))
            names << m_list->item(row)->text();
    return names;
}

void StencilBrowser::rowChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    switch (RowKind(item->data(RowKindRole).toInt())) {
    case RowKind::Stencil:
        m_dataSource->setSelectedStencils({StencilSelection(StencilDomain(item->data(DomainRole).toInt()),
                                                            item->data(Qt::UserRole).toString())});
        break;
    case RowKind::MatchingObjects:
        m_dataSource->setSelectedStencils({StencilSelection(StencilDomain::search, std::nullopt)});
        break;
    case RowKind::Section:
        break;
    }
}

void StencilBrowser::showInfo(QListWidgetItem *item)
{
    if (!item || item->data(RowKindRole).toInt() != int(RowKind::Stencil))
        return;
    const StencilSelection selection(StencilDomain(item->data(DomainRole).toInt()), item->data(Qt::UserRole).toString());
    disconnect(m_awaitsInfo);
    if (m_dataSource->selectedStencils() == std::vector<StencilSelection>{selection}) {
        openInfoPopover(selection);
        return;
    }
    // The stencil is selected alone first; its information shows once it is loaded.
    m_dataSource->setSelectedStencils({selection});
    m_awaitsInfo = connect(m_dataSource.get(), &StencilViewDataSource::stencilDataChanged, this, [this, selection] {
        disconnect(m_awaitsInfo);
        openInfoPopover(selection);
    });
}

void StencilBrowser::openInfoPopover(const StencilSelection &selection)
{
    const std::vector<StencilViewDataSource::ViewDataPtr> &loaded = m_dataSource->stencilData();
    // The stencil's own view data: the document stencil and search results come first.
    StencilViewDataSource::ViewDataPtr data;
    for (const StencilViewDataSource::ViewDataPtr &candidate : loaded)
        if (candidate->url() && selection.url() && QFileInfo(*candidate->url()) == QFileInfo(*selection.url()))
            data = candidate;
    GraphDocument *document = data ? data->document() : nullptr;
    if (!document)
        return;
    auto *window = dynamic_cast<TavloWindowController *>(m_viewModel->tavloWindowController());
    auto *popover = new StencilInfoPopover(
        *document, [data] { data->forceSaveAndReloadCache(); }, window ? &window->router() : nullptr, this);
    m_dataSource->setStencilInfoToDisplay(selection);
    connect(popover, &QObject::destroyed, m_dataSource.get(), [source = m_dataSource, selection] {
        if (source->stencilInfoToDisplay() == selection)
            source->setStencilInfoToDisplay(std::nullopt);
    });
    // One information popover per window: another stencil's replaces it.
    connect(m_dataSource.get(), &StencilViewDataSource::stencilInfoToDisplayChanged, popover, [popover, source = m_dataSource, selection] {
        if (source->stencilInfoToDisplay() != selection)
            popover->close();
    });
    popover->adjustSize();
    QListWidgetItem *row = nullptr;
    for (int index = 0; index < m_list->count() && !row; ++index)
        if (m_list->item(index)->data(Qt::UserRole).toString() == selection.url().value_or(QString())
            && m_list->item(index)->data(DomainRole).toInt() == int(selection.stencilDomain()))
            row = m_list->item(index);
    const QRect anchor = row ? infoRect(row) : QRect(m_list->viewport()->rect().center(), QSize(1, 1));
    const QPoint below = m_list->viewport()->mapToGlobal(QPoint(anchor.center().x() - popover->width() / 2, anchor.bottom()));
    popover->move(below);
    popover->show();
}
