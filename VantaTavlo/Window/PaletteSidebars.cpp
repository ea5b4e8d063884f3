#include "PaletteSidebars.h"

#include <TavloUI/Palettes/PaletteContainerView.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteRecordView.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>

// One sidebar: a view per visible column of its place, or the drop area when it has none.
class PaletteSidebarHost : public PaletteRecordView
{
public:
    PaletteSidebarHost(const PaletteEnvironment &environment, const QString &name) : PaletteRecordView(environment)
    {
        setObjectName(name);
        rebuildNow();
    }
    using PaletteRecordView::scheduleRebuild;

    QList<PaletteContainerView *> columns() const { return findChildren<PaletteContainerView *>(); }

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
        for (const PaletteContainerPtr &container : visible)
            layout->addWidget(new PaletteContainerView(group->indexOf(*container), environment()));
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
    : m_window(&window), m_model(std::make_unique<PaletteModel>()), m_viewModel(viewModel)
{
    if (!PaletteModel::windowPresenter())
        PaletteModel::setWindowPresenter(&windowOpener());
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("paletteSplitView"));
    m_splitter->setChildrenCollapsible(true);
    // Each sidebar scrolls when the window is shorter than its columns.
    auto makePane = [](const QString &name) {
        auto *pane = new QScrollArea;
        pane->setObjectName(name);
        pane->setWidgetResizable(true);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return pane;
    };
    m_leftPane = makePane(QStringLiteral("leftPaletteSidebarPane"));
    m_rightPane = makePane(QStringLiteral("rightPaletteSidebarPane"));
    QWidget *canvas = window.takeCentralWidget();
    m_splitter->addWidget(m_leftPane);
    if (canvas)
        m_splitter->addWidget(canvas);
    m_splitter->addWidget(m_rightPane);
    showSidebars();
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    window.setCentralWidget(m_splitter);
    m_model->setDelegate(this);
    m_model->makeWindows(viewModel);
    m_model->setViewRestorationFinished(true);
}

PaletteSidebars::~PaletteSidebars()
{
    m_model->setDelegate(nullptr);
    // The sidebars go before the model they show.
    delete m_leftPane.data();
    delete m_rightPane.data();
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

void PaletteSidebars::setViewModel(TavloViewModelInterface *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    paletteContainersChanged(*m_model);
}

void PaletteSidebars::paletteContainersChanged(PaletteModel &)
{
    showSidebars();
}

void PaletteSidebars::showSidebars()
{
    // A place may have been replaced as a whole: each sidebar is made anew for the model's
    // current one. The old one may be handling the event that led here, so it goes later.
    auto replace = [this](QScrollArea *pane, QPointer<PaletteSidebarHost> &host, const PaletteContainerGroupPtr &group,
                          const QString &name) {
        if (!pane)
            return;
        if (QWidget *old = pane->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        host = new PaletteSidebarHost(environmentFor(group), name);
        pane->setWidget(host);
        pane->setMinimumWidth(host->minimumSizeHint().width());
    };
    replace(m_leftPane, m_left, m_model->leftSidebar(), QStringLiteral("leftPaletteSidebar"));
    replace(m_rightPane, m_right, m_model->rightSidebar(), QStringLiteral("rightPaletteSidebar"));
}

void PaletteSidebars::onCanvasToolPaletteChanged(PaletteModel &)
{
    // The window shows no tool palette on its canvas yet; the stored settings are kept.
}

void PaletteSidebars::collapseSplitViewItem(const PaletteContainer &container)
{
    for (PaletteSidebarHost *host : {m_left.data(), m_right.data()}) {
        if (!host)
            continue;
        for (PaletteContainerView *column : host->columns())
            if (*column->container() == container)
                column->hide();
    }
}

void PaletteSidebars::closeAllPopovers()
{
    PalettePopovers::closePalettePopovers(m_window);
}
