#include "PaletteSidebars.h"

#include "FloatingPalettes.h"
#include "TavloWindowController.h"
#include "VTSplitView.h"
#include "VTTractionBar.h"
#include "VTWindow.h"

#include "Canvas/GraphicView.h"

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

// One sidebar: a container view per visible column of its place, or the drop area when it has
// none.
class PaletteSidebarHost : public PaletteRecordView
{
public:
    PaletteSidebarHost(const PaletteEnvironment &environment, const QString &name) : PaletteRecordView(environment)
    {
        setObjectName(name);
        rebuildNow();
    }
    using PaletteRecordView::scheduleRebuild;

    /// The views of the visible columns, left to right.
    QList<PaletteContainerView *> containerViews() const
    {
        return findChildren<PaletteContainerView *>(Qt::FindDirectChildrenOnly);
    }
    QList<RoundedPaletteSidebar *> columns() const
    {
        QList<RoundedPaletteSidebar *> sidebars;
        for (PaletteContainerView *view : containerViews())
            sidebars.append(view->sidebar());
        return sidebars;
    }

protected:
    void build() override
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const PaletteContainerGroupPtr group = environment().group;
        if (!group)
            return;
        watch(*group);
        const PaletteContainerList visible = group->visibleContainers();
        if (visible.isEmpty()) {
            layout->addWidget(new PaletteEmptyContainerView(environment()));
            return;
        }
        // Each column stands inset as the palette model lays sidebar columns out.
        for (qsizetype index = 0; index < visible.size(); ++index) {
            auto *view = new PaletteContainerView(group->containers().indexOf(visible[index]), environment(), this);
            view->setContentsMargins(PaletteModel::insets(int(index), group->type()).toMargins());
            layout->addWidget(view);
        }
    }
};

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
    // Each sidebar scrolls when the window is shorter than its columns.
    auto makePane = [](const QString &name) {
        auto *pane = new QScrollArea;
        pane->setObjectName(name);
        // A click in the sidebar leaves the keys where they were (normally with the canvas).
        pane->setFocusPolicy(Qt::NoFocus);
        pane->setWidgetResizable(true);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pane->setMinimumWidth(0);
        return pane;
    };
    m_leftPane = makePane(QStringLiteral("leftPaletteSidebarPane"));
    m_rightPane = makePane(QStringLiteral("rightPaletteSidebarPane"));
    // The canvas sits under the row of the ruler bar's palettes.
    QWidget *canvas = window.takeCentralWidget();
    m_canvasPane = new QWidget;
    m_canvasPane->setObjectName(QStringLiteral("canvasPane"));
    auto *canvasLayout = new QVBoxLayout(m_canvasPane);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    canvasLayout->setSpacing(0);
    if (canvas)
        canvasLayout->addWidget(canvas, 1);
    m_splitter->addWidget(m_leftPane);
    m_splitter->addWidget(m_canvasPane);
    m_splitter->addWidget(m_rightPane);
    showSidebars();
    makeToolbar();
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    window.setCentralWidget(m_splitter);
    // The sidebars take their width only while the canvas keeps room; a person who moves a
    // divider decides from then on.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position, int index) {
        m_userArranged = true;
        dividerMoved(position, index);
        rememberSidebarWidths();
    });
    // A double click on either divider compacts or expands the column beside it.
    for (int index : {1, 2})
        m_splitter->handle(index)->installEventFilter(this);
    window.installEventFilter(this);
    // The right sidebar folding away or coming back tells whether inspectors show beside the canvas.
    m_rightPane->installEventFilter(this);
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
    delete m_leftPane.data();
    delete m_rightPane.data();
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

QWidget *PaletteSidebars::leftSidebar() const
{
    return m_left;
}

QWidget *PaletteSidebars::rightSidebar() const
{
    return m_right;
}

int PaletteSidebars::sidebarsWidth() const
{
    const int handles = m_splitter ? 2 * m_splitter->handleWidth() : 0;
    return (m_left ? m_left->sizeHint().width() : 0) + (m_right ? m_right->sizeHint().width() : 0) + handles;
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
    // The strip stands between two grab handles, one for each sidebar's divider.
    if (!m_toolbarRow) {
        m_toolbarRow = new QWidget(m_canvasPane);
        m_toolbarRow->setObjectName(QStringLiteral("paletteToolbarRow"));
        auto *row = new QHBoxLayout(m_toolbarRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new VTTractionBar(m_toolbarRow));
        row->addWidget(new VTTractionBar(m_toolbarRow));
        static_cast<QVBoxLayout *>(m_canvasPane->layout())->addWidget(m_toolbarRow);
    }
    m_toolbar = new PaletteToolbar(viewModel, commands, m_toolbarRow);
    static_cast<QHBoxLayout *>(m_toolbarRow->layout())->insertWidget(1, m_toolbar, 1);
}

void PaletteSidebars::paletteContainersChanged(PaletteModel &model)
{
    showSidebars();
    onCanvasToolPaletteChanged(model);
}

void PaletteSidebars::showSidebars()
{
    // A place may have been replaced as a whole: each sidebar is made anew for the model's
    // current one. The old one may be handling the event that led here, so it goes later.
    auto replace = [this](QScrollArea *pane, QPointer<PaletteSidebarHost> &host, const PaletteContainerGroupPtr &group,
                          const QString &name) {
        if (!pane)
            return;
        PaletteRecordView::discard(pane->takeWidget());
        host = new PaletteSidebarHost(environmentFor(group), name);
        pane->setWidget(host);
        // Its columns laying themselves out may finish a fit that waits for them.
        host->installEventFilter(this);
    };
    replace(m_leftPane, m_left, m_model->leftSidebar(), QStringLiteral("leftPaletteSidebar"));
    replace(m_rightPane, m_right, m_model->rightSidebar(), QStringLiteral("rightPaletteSidebar"));
    // The tools show in one place only: on the canvas or in their own window, the sidebar's
    // column for them stays folded away.
    if (QWidget *column = toolColumn(); column && !placedToolColumn())
        column->hide();
    fitSidebars();
    updateInspectorSidebarShown();
    if (m_fitPending)
        fitSidebarSoon(m_fitPending);
    if (m_canvasPane) {
        PaletteRecordView::discard(m_rulerAccessory);
        m_rulerAccessory = m_model->rulerAccessoryHostingView(m_viewModel, environmentFor(m_model->rulerBar()));
        static_cast<QVBoxLayout *>(m_canvasPane->layout())->insertWidget(0, m_rulerAccessory);
    }
}

bool PaletteSidebars::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_splitter)
        for (int index : {1, 2})
            if (watched == m_splitter->handle(index)) {
                toggleCompactColumn(index);
                fitSidebarSoon(index);
                return true;
            }
    // The end of a divider drag that switched the column beside it: the column keeps the form
    // the drag left it in, at that form's width. A drag that only resized it is left alone.
    if (event->type() == QEvent::MouseButtonRelease && m_splitter)
        for (int index : {1, 2})
            if (watched == m_splitter->handle(index) && m_formSwitchedByDrag == index) {
                m_formSwitchedByDrag = 0;
                fitSidebarSoon(index);
            }
    if (event->type() == QEvent::LayoutRequest && m_fitPending && watched && (watched == m_left || watched == m_right))
        fitSidebarSoon(m_fitPending);
    if ((watched == m_rightPane || watched == m_right)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide
            || event->type() == QEvent::LayoutRequest))
        updateInspectorSidebarShown();
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        fitSidebars();
    return QObject::eventFilter(watched, event);
}

bool PaletteSidebars::inspectorSidebarShown() const
{
    if (!m_rightPane || !m_right || m_rightPane->isHidden() || m_rightPane->width() <= 0)
        return false;
    const QList<PaletteContainerView *> columns = m_right->containerViews();
    return std::any_of(columns.begin(), columns.end(),
                       [](const PaletteContainerView *column) { return !column->isHidden() && !column->isToolContainer(); });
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
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 3)
        VFPreference::preferenceForKey(SplitViewAutosaveName)->setObjectValue(QVariantList {sizes[0], sizes[2]});
}

void PaletteSidebars::fitSidebars()
{
    if (m_userArranged || !m_splitter || !m_window || !m_left || !m_right)
        return;
    const int total = m_window->width();
    // The widths a person last gave the sidebars (in any window) come back while they leave
    // the canvas room.
    const QVariantList remembered = VFPreference::preferenceForKey(SplitViewAutosaveName)->objectValue().toList();
    if (remembered.size() == 2) {
        const int left = std::max(0, remembered[0].toInt()), right = std::max(0, remembered[1].toInt());
        if (total - left - right >= std::min(minimumCanvasWidth, total / 2)) {
            m_splitter->setSizes({left, total - left - right, right});
            m_userArranged = true;
            return;
        }
    }
    const int left = m_left->sizeHint().width();
    const int right = m_right->sizeHint().width();
    // In a window too narrow for both sidebars beside a usable canvas they stay folded away.
    int canvasNeeds = minimumCanvasWidth;
    if (auto *scroll = m_canvasPane ? m_canvasPane->findChild<QScrollArea *>() : nullptr; scroll && scroll->widget())
        canvasNeeds = std::min(canvasNeeds, scroll->widget()->sizeHint().width());
    if (total >= left + right + canvasNeeds)
        m_splitter->setSizes({left, total - left - right, right});
    else
        m_splitter->setSizes({0, total, 0});
}

void PaletteSidebars::onCanvasToolPaletteChanged(PaletteModel &)
{
    // The strip on the canvas comes or goes with the tool palette's place.
    if (m_canvasToolPaletteChanged)
        m_canvasToolPaletteChanged();
}

void PaletteSidebars::collapseSplitViewItem(const PaletteContainer &container)
{
    for (PaletteSidebarHost *host : {m_left.data(), m_right.data()}) {
        if (!host)
            continue;
        for (PaletteContainerView *view : host->containerViews())
            if (*view->container() == container)
                view->hide();
    }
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
    for (PaletteSidebarHost *host : {m_left.data(), m_right.data()}) {
        if (!host)
            continue;
        for (PaletteContainerView *view : host->containerViews())
            if (view->isToolContainer())
                return view;
    }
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

namespace {
QList<PaletteContainerView *> visibleColumns(PaletteSidebarHost *host)
{
    QList<PaletteContainerView *> columns;
    if (host)
        for (PaletteContainerView *view : host->containerViews())
            if (!view->isHidden())
                columns.append(view);
    std::sort(columns.begin(), columns.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return columns;
}

PaletteContainerView *containerViewBesideDivider(PaletteSidebarHost *host, int index)
{
    const QList<PaletteContainerView *> columns = visibleColumns(host);
    if ((index != 1 && index != 2) || columns.isEmpty())
        return nullptr;
    PaletteContainerView *view = index == 1 ? columns.last() : columns.first();
    return view->isToolContainer() ? nullptr : view;
}
} // namespace

RoundedPaletteSidebar *PaletteSidebars::columnBesideDivider(int index) const
{
    PaletteContainerView *view = containerViewBesideDivider(index == 1 ? m_left.data() : m_right.data(), index);
    return view ? view->sidebar() : nullptr;
}

void PaletteSidebars::dividerMoved(int position, int index)
{
    PaletteSidebarHost *host = index == 1 ? m_left.data() : m_right.data();
    PaletteContainerView *view = containerViewBesideDivider(host, index);
    if (!view)
        return;
    // The width the column would have: what the divider leaves beside the sidebar's other
    // columns and the column's own insets.
    double others = view->contentsMargins().left() + view->contentsMargins().right();
    for (PaletteContainerView *other : visibleColumns(host))
        if (other != view)
            others += other->width();
    const double width = index == 1 ? position - others
                                    : m_splitter->width() - position - m_splitter->handleWidth() - others;
    const bool compact = view->container()->compact();
    if ((compact && width > compactionThreshold) || (!compact && width < compactionThreshold)) {
        toggleCompactColumn(index);
        m_formSwitchedByDrag = index;
    }
}

void PaletteSidebars::fitSidebarSoon(int index)
{
    // The switched column's sidebar is made anew when the palette model tells of the change:
    // the fit waits for it (showSidebars asks again).
    m_fitPending = index;
    QTimer::singleShot(0, this, [this] {
        if (m_fitPending && fitSidebarBesideDivider(m_fitPending))
            m_fitPending = 0;
    });
}

bool PaletteSidebars::fitSidebarBesideDivider(int index)
{
    PaletteSidebarHost *host = index == 1 ? m_left.data() : index == 2 ? m_right.data() : nullptr;
    QScrollArea *pane = host ? (index == 1 ? m_leftPane.data() : m_rightPane.data()) : nullptr;
    if (!m_splitter || !pane)
        return true;
    QList<int> sizes = m_splitter->sizes();
    const int paneIndex = index == 1 ? 0 : 2;
    if (sizes.size() != 3 || sizes[paneIndex] == 0)
        return true;
    // A sidebar made anew for the switched column has not laid itself out yet.
    host->ensurePolished();
    if (QLayout *layout = host->layout())
        layout->activate();
    int wanted = host->sizeHint().width();
    if (wanted <= 0)
        return false;
    if (pane->verticalScrollBar() && pane->verticalScrollBar()->isVisible())
        wanted += pane->verticalScrollBar()->width();
    // The canvas gives the room, down to the narrowest canvas a sidebar leaves beside it.
    const int change = std::min(wanted - sizes[paneIndex], sizes[1] - std::min(sizes[1], minimumCanvasWidth));
    if (change == 0)
        return true;
    sizes[paneIndex] += change;
    sizes[1] -= change;
    m_splitter->setSizes(sizes);
    // A column a person's drag switched keeps the width of its new form.
    if (m_userArranged)
        rememberSidebarWidths();
    return true;
}

void PaletteSidebars::toggleCompactColumn(int index)
{
    RoundedPaletteSidebar *column = columnBesideDivider(index);
    const PaletteContainerGroupPtr group = index == 1 ? m_model->leftSidebar() : m_model->rightSidebar();
    if (!column || !group)
        return;
    const PaletteContainerPtr container = column->container();
    group->toggleCollapse(*container);
    m_model->writeAppropriateStorage();
    m_model->setContainerCompactState(container->id(), container->compact());
}
