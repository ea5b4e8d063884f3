#include "PaletteSidebars.h"

#include "FloatingPalettes.h"
#include "TavloWindowController.h"
#include "VTSplitView.h"
#include "VTTractionBar.h"
#include "VTWindow.h"

#include "Canvas/GraphicView.h"
#include "Canvas/ScrollView/ZoomScrollView.h"

#include <TavloUI/PaletteChrome/ContextPalette.h>
#include <TavloUI/PaletteChrome/PalettePanel.h>
#include <TavloUI/PaletteChrome/PaletteToolbar.h>
#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>
#include <TavloUI/Palettes/PaletteContainerView.h>
#include <TavloUI/Palettes/PaletteJson.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteRecordView.h>
#include <TavloUI/Palettes/PaletteSidebar.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/ViewModel/InspectorViewFollower.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QSplitter>

#include <algorithm>
#include <utility>

// One sidebar: it follows its place and makes a container view per visible column of it, or the
// drop area when it has none, for the window to put into the split view's items.
class PaletteSidebarHost : public PaletteRecordView
{
public:
    using Placer = std::function<void(const QList<QWidget *> &)>;
    PaletteSidebarHost(const PaletteEnvironment &environment, const QString &name, Placer placer, QWidget *parent)
        : PaletteRecordView(environment, parent), m_placer(std::move(placer))
    {
        setObjectName(name);
        hide();
        rebuildNow();
    }

protected:
    void build() override
    {
        QList<QWidget *> views;
        const PaletteContainerGroupPtr group = environment().group;
        if (group) {
            watch(*group);
            const PaletteContainerList visible = group->visibleContainers();
            if (visible.isEmpty())
                views.append(new PaletteEmptyContainerView(environment()));
            // Each column stands inset as the palette model lays sidebar columns out.
            for (qsizetype index = 0; index < visible.size(); ++index) {
                auto *view = new PaletteContainerView(group->containers().indexOf(visible[index]), environment());
                view->setContentsMargins(PaletteModel::insets(int(index), group->type()).toMargins());
                views.append(view);
            }
        }
        m_placer(views);
    }

private:
    Placer m_placer;
};

namespace {
// A split view item of one sidebar column: it scrolls when the window is shorter than the
// column, and a divider may narrow it to nothing.
class PaletteColumnItem : public QScrollArea
{
public:
    explicit PaletteColumnItem(const QString &name)
    {
        setObjectName(name);
        // A click in the sidebar leaves the keys where they were (normally with the canvas).
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setMinimumWidth(0);
    }
    QSize minimumSizeHint() const override { return {0, QScrollArea::minimumSizeHint().height()}; }
};

const char *const ColumnIdProperty = "paletteColumnId";
const char *const ColumnNarrowProperty = "paletteColumnNarrow";
const QString LeftWidthsKey = QStringLiteral("left");
const QString RightWidthsKey = QStringLiteral("right");
} // namespace

namespace {
// The floating palette windows of every document window open through one opener.
PaletteWindowOpener &windowOpener()
{
    static PaletteWindowOpener *opener = new PaletteWindowOpener;
    return *opener;
}
} // namespace

PaletteSidebars::PaletteSidebars(QMainWindow &window, TavloViewModelInterface *viewModel)
    : m_window(&window), m_model(std::make_shared<PaletteModel>()), m_viewModel(viewModel)
{
    placeInspectors();
    if (!PaletteModel::windowPresenter())
        PaletteModel::setWindowPresenter(&windowOpener());
    PaletteWindow::keepRecordsAtQuit();
    static const bool contextPaletteRegistered = [] {
        ContextPalette::registerContent();
        return true;
    }();
    Q_UNUSED(contextPaletteRegistered);
    m_splitter = new SplitView(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("paletteSplitView"));
    m_splitter->setChildrenCollapsible(true);
    // The canvas sits under the row of the ruler bar's palettes.
    QWidget *canvas = window.takeCentralWidget();
    m_canvasPane = new QWidget;
    m_canvasPane->setObjectName(QStringLiteral("canvasPane"));
    // The canvas takes what the columns leave.
    QSizePolicy canvasPolicy = m_canvasPane->sizePolicy();
    canvasPolicy.setHorizontalStretch(1);
    m_canvasPane->setSizePolicy(canvasPolicy);
    auto *canvasLayout = new QVBoxLayout(m_canvasPane);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    canvasLayout->setSpacing(0);
    if (canvas)
        canvasLayout->addWidget(canvas, 1);
    m_splitter->addWidget(m_canvasPane);
    showSidebars();
    makeToolbar();
    window.setCentralWidget(m_splitter);
    // The columns take their width only while the canvas keeps room; a person who moves a
    // divider decides from then on.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position, int index) {
        m_userArranged = true;
        dividerMoved(position, index);
        rememberSidebarWidths();
    });
    window.installEventFilter(this);
    m_model->setDelegate(this);
    // The stored floating windows open when the window first becomes key.
    windowOpener().modelDidAppear(*m_model, environmentFor(nullptr));
    // A window restored from its saved state has taken its view states over by then.
    QTimer::singleShot(0, this, [this] { m_model->setViewRestorationFinished(true); });
}

namespace {
const QString SelectedTypesKey = QStringLiteral("groupSelectedPaletteType");
const QString CompactStateKey = QStringLiteral("containerCompactState");
const QString CollapsedKey = QStringLiteral("GroupsCollapsed");

std::optional<QUuid> uuidOf(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}
} // namespace

void PaletteSidebars::encodeViewState(PlistDictionary &state) const
{
    // The palette model's state as it is now: a group expanded since it was restored is
    // written as expanded.
    PlistDictionary types;
    for (auto it = m_model->groupSelectedPaletteType().begin(); it != m_model->groupSelectedPaletteType().end(); ++it)
        types.insert(PaletteJson::uuidText(it.key()), it.value());
    PlistDictionary compact;
    for (auto it = m_model->containerCompactState().begin(); it != m_model->containerCompactState().end(); ++it)
        compact.insert(PaletteJson::uuidText(it.key()), it.value());
    PlistArray collapsed;
    for (const QUuid &id : m_model->groupsCollapsed())
        collapsed.push_back(Plist(PaletteJson::uuidText(id)));
    state.insert(SelectedTypesKey, types);
    state.insert(CompactStateKey, compact);
    state.insert(CollapsedKey, collapsed);
}

void PaletteSidebars::restoreViewState(const PlistDictionary &state)
{
    // An entry of another type leaves its property as it is; within one, entries that are
    // not what the window wrote are left out.
    if (const Plist &value = state.value(SelectedTypesKey); value.isDictionary()) {
        QHash<QUuid, QString> types;
        for (const auto &[key, type] : value.toDictionary())
            if (const auto id = uuidOf(key); id && type.isString())
                types.insert(*id, type.toString());
        m_model->setGroupSelectedPaletteType(types);
    }
    if (const Plist &value = state.value(CompactStateKey); value.isDictionary()) {
        QHash<QUuid, bool> compact;
        for (const auto &[key, flag] : value.toDictionary())
            if (const auto id = uuidOf(key); id && flag.isBoolean())
                compact.insert(*id, flag.toBool());
        m_model->setContainerCompactState(compact);
    }
    if (const Plist &value = state.value(CollapsedKey); value.isArray()) {
        QList<QUuid> collapsed;
        for (const Plist &group : value.toArray())
            if (const auto id = uuidOf(group.toString()); id && group.isString())
                collapsed.append(*id);
        m_model->setGroupsCollapsed(collapsed);
    }
    m_model->setViewRestorationFinished(true);
}

PaletteSidebars::~PaletteSidebars()
{
    m_model->setDelegate(nullptr);
    windowOpener().modelWillGoAway(*m_model);
    // The detached panels of this window's palettes serve another window, or close with the last.
    const std::optional<PaletteEnvironment> other = windowOpener().keyEnvironment();
    for (PalettePanel *panel : PalettePanel::openPanels()) {
        if (panel->environment().paletteModel != m_model.get() && panel->environment().windowController != this)
            continue;
        if (other)
            panel->updateViewModel(*other);
        else
            panel->close();
    }
    // The sidebars go before the model they show.
    for (Side &side : m_side) {
        for (const QPointer<QScrollArea> &item : side.items)
            delete item.data();
        delete side.host.data();
    }
    delete m_rulerAccessory.data();
    delete m_toolbar.data();
}

PaletteEnvironment PaletteSidebars::environmentFor(const PaletteContainerGroupPtr &group)
{
    PaletteEnvironment environment;
    environment.viewModel = m_viewModel;
    environment.paletteModel = m_model.get();
    environment.group = group;
    environment.windowController = this;
    return environment;
}

QList<QWidget *> PaletteSidebars::sidebarColumns(bool left) const
{
    QList<QWidget *> items;
    for (const QPointer<QScrollArea> &item : m_side[left ? 0 : 1].items)
        if (item)
            items.append(item);
    return items;
}

QList<PaletteContainerView *> PaletteSidebars::columnViews(bool left) const
{
    QList<PaletteContainerView *> views;
    for (const QPointer<QScrollArea> &item : m_side[left ? 0 : 1].items)
        if (auto *view = item ? qobject_cast<PaletteContainerView *>(item->widget()) : nullptr)
            views.append(view);
    return views;
}

void PaletteSidebars::setSidebarShown(bool left, bool shown)
{
    m_side[left ? 0 : 1].shown = shown;
    updateColumnItems(left);
    updateInspectorSidebarShown();
}

void PaletteSidebars::updateColumnItems(bool left)
{
    const Side &side = m_side[left ? 0 : 1];
    for (const QPointer<QScrollArea> &item : side.items)
        if (item) {
            QWidget *view = item->widget();
            item->setVisible(side.shown && view && !view->isHidden());
        }
}

int PaletteSidebars::wantedWidth(QScrollArea *item) const
{
    QWidget *view = item ? item->widget() : nullptr;
    if (!view)
        return 0;
    // A column made anew has not laid itself out yet.
    view->ensurePolished();
    if (QLayout *layout = view->layout())
        layout->activate();
    int wanted = std::max(view->sizeHint().width(), view->minimumSizeHint().width());
    if (wanted <= 0)
        return 0;
    // Room for the item's scroller when the column is taller than the item. Not the scroller
    // shown now: in an item squeezed to its column's width, the two scrollers keep each other.
    const int tall = std::max(view->minimumSizeHint().height(), view->minimumHeight());
    if (item->verticalScrollBar() && tall > item->maximumViewportSize().height())
        wanted += item->verticalScrollBar()->sizeHint().width();
    return wanted;
}

void PaletteSidebars::limitColumnItem(QScrollArea *item) const
{
    // A compact or tool column has one width: its item grows no wider, so that a divider moved
    // beside it moves it instead.
    auto *view = item ? qobject_cast<PaletteContainerView *>(item->widget()) : nullptr;
    const bool narrow = view && (view->container()->compact() || view->isToolContainer());
    const int width = narrow ? wantedWidth(item) : 0;
    item->setMaximumWidth(width > 0 ? width : QWIDGETSIZE_MAX);
}

int PaletteSidebars::sidebarsWidth() const
{
    int width = 0;
    for (const Side &side : m_side)
        for (const QPointer<QScrollArea> &item : side.items)
            if (item && !item->isHidden())
                width += wantedWidth(item);
    return width;
}

void PaletteSidebars::setViewModel(TavloViewModelInterface *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    placeInspectors();
    windowOpener().modelDidAppear(*m_model, environmentFor(nullptr));
    paletteContainersChanged(*m_model);
    makeToolbar();
    // A window that became key before its document was there serves its floating palettes now.
    if (viewModel && m_window && m_window->isActiveWindow())
        updateFloatingPalettes();
}

void PaletteSidebars::placeInspectors()
{
    // The window's graphic inspectors show in its palettes alone: one that no palette shows,
    // or that no palette of the layout holds, is not refreshed until it shows.
    auto *window = dynamic_cast<TavloViewModel *>(m_viewModel);
    m_inspectorsPlaced = window ? std::make_unique<InspectorViewsPlaced>(window->graphicPalettes.get()) : nullptr;
}

void PaletteSidebars::updateFloatingPalettes()
{
    const PaletteEnvironment environment = environmentFor(nullptr);
    windowOpener().modelDidAppear(*m_model, environment);
    windowOpener().updateFloatingPalettes(*m_model);
    if (m_viewModel)
        for (PalettePanel *panel : PalettePanel::openPanels())
            panel->updateViewModel(environment);
}

PaletteToolbar *PaletteSidebars::paletteToolbar() const
{
    return m_toolbar;
}

void PaletteSidebars::makeToolbar()
{
    if (!m_canvasPane)
        return;
    delete m_toolbar.data();
    // The strip asks the window's canvas view for what only the window can do.
    QPointer<VTWindow> window = qobject_cast<VTWindow *>(m_window.data());
    auto *viewModel = dynamic_cast<TavloViewModel *>(m_viewModel);
    auto canvas = [window]() -> GraphicView * { return window ? dynamic_cast<GraphicView *>(window->canvasView()) : nullptr; };
    PaletteToolbarCommands commands;
    commands.makeCanvasFirstResponderOrClear = [canvas] {
        if (GraphicView *view = canvas())
            view->setFocus(Qt::OtherFocusReason);
    };
    commands.zoomToActualSize = [canvas] {
        if (GraphicView *view = canvas())
            view->applyZoom(1.0);
    };
    commands.zoomToSelection = [canvas] {
        if (GraphicView *view = canvas())
            view->zoomToSelection();
    };
    commands.previousZoom = [viewModel] {
        if (viewModel && viewModel->currentModel())
            viewModel->setZoomLevelForSelectedCanvases(viewModel->lastZoomLevel());
    };
    // The strip stands between two grab handles, one for each sidebar's divider. The row floats
    // over the bottom of the canvas, in front of it, and is laid out by hand.
    if (!m_toolbarRow) {
        m_toolbarRow = new QWidget(m_canvasPane);
        m_toolbarRow->setObjectName(QStringLiteral("paletteToolbarRow"));
        auto *row = new QHBoxLayout(m_toolbarRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new VTTractionBar(m_toolbarRow));
        row->addWidget(new VTTractionBar(m_toolbarRow));
        m_canvasPane->installEventFilter(this);
        m_toolbarRow->installEventFilter(this);
    }
    if (QAbstractScrollArea *scroll = canvasScrollView())
        scroll->viewport()->installEventFilter(this);
    m_toolbar = new PaletteToolbar(viewModel, commands, m_toolbarRow);
    // Its selection count is the open group's inside one: it is read again once the canvas
    // view has opened or closed groups, which it may do after the strip heard of the selection.
    if (GraphicView *view = canvas())
        connect(view, &GraphicView::openGroupsChanged, m_toolbar, &PaletteToolbar::refreshStatus);
    static_cast<QHBoxLayout *>(m_toolbarRow->layout())->insertWidget(1, m_toolbar, 1);
    placeStatusBar();
}

QAbstractScrollArea *PaletteSidebars::canvasScrollView() const
{
    if (auto *window = qobject_cast<VTWindow *>(m_window.data()))
        return window->scrollArea();
    return m_canvasPane ? m_canvasPane->findChild<QAbstractScrollArea *>(QStringLiteral("canvasScrollArea")) : nullptr;
}

int PaletteSidebars::statusBarBottomOffset() const
{
    QAbstractScrollArea *scroll = canvasScrollView();
    QScrollBar *scroller = scroll ? scroll->horizontalScrollBar() : nullptr;
    if (!m_canvasPane || !scroller || !m_canvasPane->isAncestorOf(scroll))
        return 0;
    // The scroller's top, from the bottom of the canvas pane. A hidden scroller takes no room:
    // the bar then keeps the gap from the bottom of the canvas's visible area.
    const int scrollerTop = scroller->isVisibleTo(scroll)
                                ? scroller->mapTo(m_canvasPane, QPoint(0, 0)).y()
                                : scroll->viewport()->mapTo(m_canvasPane, QPoint(0, scroll->viewport()->height())).y();
    return m_canvasPane->height() - scrollerTop + statusBarGap;
}

QRect PaletteSidebars::statusBarFrame() const
{
    if (!m_toolbarRow || !m_window || !m_toolbarRow->isVisibleTo(m_window))
        return {};
    return m_toolbarRow->geometry();
}

void PaletteSidebars::placeStatusBar()
{
    if (!m_toolbarRow || !m_canvasPane)
        return;
    const int height = m_toolbarRow->sizeHint().height();
    const QRect frame(0, m_canvasPane->height() - statusBarBottomOffset() - height, m_canvasPane->width(), height);
    if (m_toolbarRow->geometry() != frame)
        m_toolbarRow->setGeometry(frame);
    // Raising repaints what lies under the bar: only when something came over it.
    if (m_canvasPane->children().isEmpty() || m_canvasPane->children().constLast() != m_toolbarRow)
        m_toolbarRow->raise();
    // A tool strip on the canvas keeps clear of the bar while it shows.
    const int shownHeight = statusBarFrame().height();
    auto *scroll = qobject_cast<ZoomScrollView *>(canvasScrollView());
    if (scroll && shownHeight != m_statusBarHeightGiven) {
        m_statusBarHeightGiven = shownHeight;
        scroll->setStatusBarHeight(shownHeight);
        scroll->tileToolView();
    }
}

void PaletteSidebars::paletteContainersChanged(PaletteModel &model)
{
    showSidebars();
    onCanvasToolPaletteChanged(model);
}

void PaletteSidebars::showSidebars()
{
    // A place may have been replaced as a whole: each sidebar is made anew for the model's
    // current one. Its columns keep their split view items.
    auto replace = [this](bool left, const PaletteContainerGroupPtr &group, const QString &name) {
        Side &side = m_side[left ? 0 : 1];
        PaletteRecordView::discard(side.host);
        side.host = new PaletteSidebarHost(
            environmentFor(group), name, [this, left](const QList<QWidget *> &views) { placeColumns(left, views); },
            m_window);
    };
    replace(true, m_model->leftSidebar(), QStringLiteral("leftPaletteSidebar"));
    replace(false, m_model->rightSidebar(), QStringLiteral("rightPaletteSidebar"));
    // The tools show in one place only: on the canvas or in their own window, the sidebar's
    // column for them stays folded away.
    if (QWidget *column = toolColumn(); column && !placedToolColumn())
        column->hide();
    fitSidebars();
    updateInspectorSidebarShown();
    if (m_canvasPane) {
        PaletteRecordView::discard(m_rulerAccessory);
        m_rulerAccessory = m_model->rulerAccessoryHostingView(m_viewModel, environmentFor(m_model->rulerBar()));
        static_cast<QVBoxLayout *>(m_canvasPane->layout())->insertWidget(0, m_rulerAccessory);
    }
}

void PaletteSidebars::placeColumns(bool left, const QList<QWidget *> &views)
{
    if (!m_splitter) {
        qDeleteAll(views);
        return;
    }
    Side &side = m_side[left ? 0 : 1];
    side.items.removeAll(nullptr);
    // Items past the number of columns go; the ones missing come next to the others, the left
    // sidebar's before the canvas, the right one's after it.
    // What goes stays in the window until it is deleted: a popover that a button in it opens
    // on its way out still opens in the window.
    auto discard = [this](QWidget *widget) {
        if (!widget)
            return;
        widget->hide();
        widget->setParent(m_window);
        PaletteRecordView::discard(widget);
    };
    while (side.items.size() > views.size())
        discard(side.items.takeLast());
    while (side.items.size() < views.size()) {
        auto *item = new PaletteColumnItem(left ? QStringLiteral("leftPaletteColumn") : QStringLiteral("rightPaletteColumn"));
        if (left)
            m_splitter->insertWidget(int(side.items.size()), item);
        else
            m_splitter->addWidget(item);
        // The right sidebar coming or going tells whether inspectors show beside the canvas.
        if (!left)
            item->installEventFilter(this);
        side.items.append(item);
    }
    for (qsizetype index = 0; index < views.size(); ++index) {
        QScrollArea *item = side.items[index];
        // The old view may be handling the event that led here: it goes later.
        discard(item->takeWidget());
        QWidget *view = views[index];
        QString id;
        bool narrow = false;
        if (auto *column = qobject_cast<PaletteContainerView *>(view)) {
            const PaletteContainerPtr container = column->container();
            id = PaletteJson::uuidText(container->id());
            narrow = container->compact() || column->isToolContainer();
        }
        // An item that shows another column, or its column in another form, takes that form's
        // width; so does one added once a person arranged the columns (before, all are fitted).
        const bool fresh = !item->property(ColumnIdProperty).isValid();
        const bool changed = item->property(ColumnIdProperty).toString() != id
                             || item->property(ColumnNarrowProperty).toBool() != narrow;
        if ((fresh ? m_userArranged : changed) && !m_fitPending.contains(item))
            m_fitPending.append(item);
        item->setProperty(ColumnIdProperty, id);
        item->setProperty(ColumnNarrowProperty, narrow);
        item->setWidget(view);
        limitColumnItem(item);
        // A column hidden or shown on its own takes its item with it; its laying itself out may
        // finish a fit that waits for it.
        view->installEventFilter(this);
    }
    // A double click on any divider compacts or expands the column beside it.
    for (int index = 0; index < m_splitter->count(); ++index)
        m_splitter->handle(index)->installEventFilter(this);
    updateColumnItems(left);
    if (!m_fitPending.isEmpty())
        fitChangedColumnsSoon();
}

bool PaletteSidebars::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (auto *handle = qobject_cast<QSplitterHandle *>(watched); handle && m_splitter && handle->splitter() == m_splitter) {
        const int index = m_splitter->indexOf(handle);
        if (type == QEvent::MouseButtonDblClick) {
            toggleCompactColumn(index);
            fitChangedColumnsSoon();
            return true;
        }
        // A column that a drag switches keeps the form the drag left it in, at that form's
        // width once the button is let go.
        if (type == QEvent::MouseButtonPress)
            m_dividerDragged = true;
        if (type == QEvent::MouseButtonRelease) {
            m_dividerDragged = false;
            fitChangedColumnsSoon();
        }
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::ShowToParent || type == QEvent::HideToParent)
        for (bool left : {true, false})
            for (const QPointer<QScrollArea> &item : m_side[left ? 0 : 1].items)
                if (item && item->widget() == watched)
                    updateColumnItems(left);
    if (type == QEvent::LayoutRequest && !m_fitPending.isEmpty() && qobject_cast<PaletteContainerView *>(watched))
        fitChangedColumnsSoon();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest
        || type == QEvent::ShowToParent || type == QEvent::HideToParent)
        for (const QPointer<QScrollArea> &item : m_side[1].items)
            if (item && (watched == item || watched == item->widget()))
                updateInspectorSidebarShown();
    if (watched == m_window && (type == QEvent::Show || type == QEvent::Resize))
        fitSidebars();
    // The status bar keeps its place over the bottom of the canvas as the canvas pane, the
    // canvas's visible area (its scroller coming or going) or the bar's own content changes.
    if (m_toolbarRow
        && ((watched == m_canvasPane && (type == QEvent::Resize || type == QEvent::LayoutRequest))
            || (watched == m_toolbarRow
                && (type == QEvent::LayoutRequest || type == QEvent::ShowToParent || type == QEvent::HideToParent))
            || (type == QEvent::Resize && canvasScrollView() && watched == canvasScrollView()->viewport())))
        placeStatusBar();
    return QObject::eventFilter(watched, event);
}

bool PaletteSidebars::inspectorSidebarShown() const
{
    if (!m_side[1].shown)
        return false;
    for (const QPointer<QScrollArea> &item : m_side[1].items) {
        auto *view = item ? qobject_cast<PaletteContainerView *>(item->widget()) : nullptr;
        if (view && !item->isHidden() && item->width() > 0 && !view->isHidden() && !view->isToolContainer())
            return true;
    }
    return false;
}

void PaletteSidebars::updateInspectorSidebarShown()
{
    const bool shown = inspectorSidebarShown();
    if (shown == m_inspectorSidebarShown)
        return;
    m_inspectorSidebarShown = shown;
    emit inspectorSidebarShownChanged(shown);
}

void PaletteSidebars::rememberSidebarWidths()
{
    if (!m_splitter)
        return;
    const QList<int> sizes = m_splitter->sizes();
    QVariantMap widths;
    for (bool left : {true, false}) {
        QVariantList side;
        for (const QPointer<QScrollArea> &item : m_side[left ? 0 : 1].items)
            if (const int index = m_splitter->indexOf(item); index >= 0 && index < sizes.size())
                side.append(sizes[index]);
        widths.insert(left ? LeftWidthsKey : RightWidthsKey, side);
    }
    VFPreference::preferenceForKey(SplitViewAutosaveName)->setObjectValue(widths);
}

std::optional<QList<int>> PaletteSidebars::rememberedSizes(int total) const
{
    // Each column's width, or (as windows kept them before their columns had items of their
    // own) each sidebar's width, which its full columns share once its narrow ones have theirs.
    const QVariant stored = VFPreference::preferenceForKey(SplitViewAutosaveName)->objectValue();
    QVariantList perSide[2];
    const bool perColumn = stored.typeId() == QMetaType::QVariantMap;
    if (perColumn) {
        perSide[0] = stored.toMap().value(LeftWidthsKey).toList();
        perSide[1] = stored.toMap().value(RightWidthsKey).toList();
        if (perSide[0].isEmpty() && perSide[1].isEmpty())
            return std::nullopt;
    } else if (const QVariantList list = stored.toList(); list.size() == 2) {
        perSide[0] = {list[0]};
        perSide[1] = {list[1]};
    } else {
        return std::nullopt;
    }
    QHash<QScrollArea *, int> widths;
    int taken = 0;
    for (int at = 0; at < 2; ++at) {
        const QList<QPointer<QScrollArea>> &items = m_side[at].items;
        const QVariantList &given = perSide[at];
        if (perColumn && given.size() == items.size()) {
            for (qsizetype index = 0; index < items.size(); ++index)
                widths.insert(items[index], std::max(0, given[index].toInt()));
        } else {
            int rest = 0;
            for (const QVariant &width : given)
                rest += std::max(0, width.toInt());
            QList<QScrollArea *> full;
            int fullWanted = 0;
            for (const QPointer<QScrollArea> &item : items) {
                if (!item || item->isHidden())
                    continue;
                if (item->property(ColumnNarrowProperty).toBool()) {
                    const int wanted = std::min(rest, wantedWidth(item));
                    widths.insert(item, wanted);
                    rest -= wanted;
                } else {
                    full.append(item);
                    fullWanted += std::max(1, wantedWidth(item));
                }
            }
            // The full columns share the rest as they share their natural widths.
            int left = rest;
            for (qsizetype index = 0; index < full.size(); ++index) {
                const int share = index + 1 == full.size()
                                      ? left
                                      : int(double(rest) * std::max(1, wantedWidth(full[index])) / fullWanted);
                widths.insert(full[index], share);
                left -= share;
            }
        }
        for (const QPointer<QScrollArea> &item : items)
            if (item)
                taken += item->isHidden() ? 0 : widths.value(item);
    }
    if (total - taken < std::min(minimumCanvasWidth, total / 2))
        return std::nullopt;
    QList<int> sizes;
    for (int index = 0; index < m_splitter->count(); ++index) {
        QWidget *widget = m_splitter->widget(index);
        sizes.append(widget == m_canvasPane ? total - taken : widths.value(qobject_cast<QScrollArea *>(widget)));
    }
    return sizes;
}

void PaletteSidebars::fitSidebars()
{
    if (m_userArranged || !m_splitter || !m_window || !m_canvasPane)
        return;
    const int total = m_window->width();
    // The widths a person last gave the columns (in any window) come back while they leave
    // the canvas room.
    if (const std::optional<QList<int>> remembered = rememberedSizes(total)) {
        m_splitter->setSizes(*remembered);
        m_userArranged = true;
        return;
    }
    QList<int> sizes;
    int columns = 0;
    for (int index = 0; index < m_splitter->count(); ++index) {
        auto *item = qobject_cast<QScrollArea *>(m_splitter->widget(index));
        const int width = item && !item->isHidden() ? wantedWidth(item) : 0;
        sizes.append(width);
        columns += width;
    }
    // In a window too narrow for the sidebars beside a usable canvas they stay folded away.
    int canvasNeeds = minimumCanvasWidth;
    if (auto *scroll = m_canvasPane->findChild<QScrollArea *>(); scroll && scroll->widget())
        canvasNeeds = std::min(canvasNeeds, scroll->widget()->sizeHint().width());
    const bool room = total >= columns + canvasNeeds;
    for (int index = 0; index < m_splitter->count(); ++index)
        if (m_splitter->widget(index) == m_canvasPane)
            sizes[index] = room ? total - columns : total;
        else if (!room)
            sizes[index] = 0;
    m_splitter->setSizes(sizes);
}

void PaletteSidebars::onCanvasToolPaletteChanged(PaletteModel &)
{
    // The strip on the canvas comes or goes with the tool palette's place.
    if (m_canvasToolPaletteChanged)
        m_canvasToolPaletteChanged();
}

void PaletteSidebars::collapseSplitViewItem(const PaletteContainer &container)
{
    // The column's item folds away with it.
    for (bool left : {true, false})
        for (PaletteContainerView *view : columnViews(left))
            if (*view->container() == container)
                view->hide();
}

QWidget *PaletteSidebars::toggleToolbarPalettePopover(PaletteType type, QWidget *anchor)
{
    if (!anchor || !m_window)
        return nullptr;
    auto palette = std::make_shared<Palette>(type);
    // A second click on the button closes the popover it opened.
    const PalettePopoverVisibility shown = PalettePopovers::visibility(m_window, *palette);
    PalettePopovers::closePalettePopovers(m_window, palette);
    if (shown == PalettePopoverVisibility::attached)
        return nullptr;
    auto container = PaletteContainer::make({PaletteGroup::make({palette})});
    return PalettePopovers::popover(palette, container, environmentFor(nullptr), anchor, Qt::BottomEdge);
}

QWidget *PaletteSidebars::openPalettePopover(PaletteType type, const QRect &area)
{
    if (!m_window)
        return nullptr;
    // A stand-in for the area, for the popover to take its place from.
    QWidget anchor(m_window);
    anchor.setGeometry(area.normalized().adjusted(0, 0, area.width() > 0 ? 0 : 1, area.height() > 0 ? 0 : 1));
    return PalettePopovers::present(type, &anchor, environmentFor(nullptr), Qt::RightEdge);
}

void PaletteSidebars::closeAllPopovers()
{
    PalettePopovers::closePalettePopovers(m_window);
}

void PaletteSidebars::closePopover(const QString &paletteType)
{
    closeWindowPopovers(paletteType);
}

void PaletteSidebars::closePopoverPalettes()
{
    closeWindowPopovers({});
}

void PaletteSidebars::closeWindowPopovers(const QString &paletteType)
{
    for (QWidget *popover : PalettePopovers::openPopovers())
        if (popover && popover->parentWidget() == m_window
            && (paletteType.isEmpty() || popover->property("paletteType").toString() == paletteType))
            popover->close();
}

QWidget *PaletteSidebars::toolColumn() const
{
    for (bool left : {true, false})
        for (PaletteContainerView *view : columnViews(left))
            if (view->isToolContainer())
                return view;
    return nullptr;
}

QWidget *PaletteSidebars::placedToolColumn() const
{
    return m_model->toolSetting() == PaletteToolSetting::sidebar ? toolColumn() : nullptr;
}

bool PaletteSidebars::toolsHidden() const
{
    if (QWidget *column = placedToolColumn(); column && !column->isHidden())
        return false;
    return !FloatingPalettes::toolWindowShown();
}

void PaletteSidebars::setToolsHidden(bool hidden)
{
    if (QWidget *column = placedToolColumn()) {
        column->setVisible(!hidden);
        return;
    }
    FloatingPalettes::setToolWindowShown(*m_model, m_viewModel, !hidden);
}

bool PaletteSidebars::sidebarTools() const
{
    QWidget *column = toolColumn();
    return column && !column->isHidden();
}

void PaletteSidebars::setSidebarTools(bool inSidebar)
{
    if (!m_viewModel) {
        qWarning().noquote() << QStringLiteral("warning: view model nil while updating tool state");
        return;
    }
    if (!inSidebar) {
        if (QWidget *column = toolColumn())
            column->hide();
        return;
    }
    if (m_model->toolSetting() == PaletteToolSetting::sidebar) {
        if (QWidget *column = toolColumn())
            column->show();
    } else {
        FloatingPalettes::setToolWindowShown(*m_model, m_viewModel, false);
        m_model->setToolSetting(PaletteToolSetting::sidebar);
    }
    // Neither sidebar holds the tools: the left one gets them in a column of their own.
    if (!toolColumn() && m_model->leftSidebar() && !m_model->leftSidebar()->containsToolPalette()
        && !(m_model->rightSidebar() && m_model->rightSidebar()->containsToolPalette())) {
        m_model->leftSidebar()->addToolPalette();
        m_model->writeAppropriateStorage();
        showSidebars();
    }
}

double PaletteSidebars::compactionThreshold()
{
    return PaletteSidebar::narrowColumnWidth(true);
}

PaletteContainerView *PaletteSidebars::containerViewAt(int index) const
{
    if (!m_splitter || index < 0 || index >= m_splitter->count())
        return nullptr;
    auto *item = qobject_cast<QScrollArea *>(m_splitter->widget(index));
    return item ? qobject_cast<PaletteContainerView *>(item->widget()) : nullptr;
}

int PaletteSidebars::columnIndexBesideDivider(int index) const
{
    // The divider before item `index` stands right of the nearest item before it that shows.
    if (!m_splitter || index <= 0 || index >= m_splitter->count())
        return -1;
    const int canvas = m_splitter->indexOf(m_canvasPane);
    if (canvas < 0)
        return -1;
    if (index > canvas)
        return index;
    for (int before = index - 1; before >= 0; --before)
        if (!m_splitter->widget(before)->isHidden())
            return before;
    return -1;
}

RoundedPaletteSidebar *PaletteSidebars::columnBesideDivider(int index) const
{
    PaletteContainerView *view = containerViewAt(columnIndexBesideDivider(index));
    return view && !view->isToolContainer() ? view->sidebar() : nullptr;
}

void PaletteSidebars::dividerMoved(int position, int index)
{
    const int column = columnIndexBesideDivider(index);
    if (!columnBesideDivider(index))
        return;
    // The width the column would have with the divider at `position`: from its left edge in
    // the left sidebar, up to its right edge in the right one.
    const QRect item = m_splitter->widget(column)->geometry();
    const double width = column < m_splitter->indexOf(m_canvasPane) ? position - item.x() : item.x() + item.width() - position;
    const double threshold = compactionThreshold();
    const bool compact = containerViewAt(column)->container()->compact();
    if ((compact && width > threshold) || (!compact && width < threshold))
        toggleCompactColumn(index);
}

void PaletteSidebars::fitChangedColumnsSoon()
{
    QTimer::singleShot(0, this, [this] { fitChangedColumns(); });
}

bool PaletteSidebars::fitChangedColumns()
{
    m_fitPending.removeAll(nullptr);
    if (m_fitPending.isEmpty() || !m_splitter)
        return true;
    if (m_dividerDragged)
        return false;
    const int canvas = m_splitter->indexOf(m_canvasPane);
    QList<int> sizes = m_splitter->sizes();
    if (canvas < 0 || sizes.size() != m_splitter->count())
        return true;
    for (const QPointer<QScrollArea> &item : std::as_const(m_fitPending)) {
        const int index = m_splitter->indexOf(item);
        if (index < 0 || item->isHidden())
            continue;
        limitColumnItem(item);
        const int wanted = wantedWidth(item);
        // A column made anew lays itself out first; its layout request asks again.
        if (wanted <= 0)
            return false;
        // The canvas gives the room, down to the narrowest canvas a sidebar leaves beside it.
        const int change = std::min(wanted - sizes[index], sizes[canvas] - std::min(sizes[canvas], minimumCanvasWidth));
        sizes[index] += change;
        sizes[canvas] -= change;
    }
    m_fitPending.clear();
    if (sizes != m_splitter->sizes()) {
        m_splitter->setSizes(sizes);
        // A column a person's drag switched keeps the width of its new form.
        if (m_userArranged)
            rememberSidebarWidths();
    }
    return true;
}

void PaletteSidebars::toggleCompactColumn(int index)
{
    const int column = columnIndexBesideDivider(index);
    if (!columnBesideDivider(index))
        return;
    PaletteContainerView *view = containerViewAt(column);
    const bool left = column < m_splitter->indexOf(m_canvasPane);
    const PaletteContainerGroupPtr group = left ? m_model->leftSidebar() : m_model->rightSidebar();
    if (!group)
        return;
    const PaletteContainerPtr container = view->container();
    group->toggleCollapse(*container);
    m_model->writeAppropriateStorage();
    m_model->setContainerCompactState(container->id(), container->compact());
    // The item takes the width of the column's new form (once a drag under way ends); till
    // then it follows the divider.
    if (auto *item = qobject_cast<QScrollArea *>(m_splitter->widget(column))) {
        item->setMaximumWidth(QWIDGETSIZE_MAX);
        if (!m_fitPending.contains(item))
            m_fitPending.append(item);
    }
}
