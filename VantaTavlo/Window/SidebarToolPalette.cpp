#include "SidebarToolPalette.h"

#include "TavloWindowController.h"
#include "ToolOptionsPopover.h"
#include "WindowToolServices.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"

#include <TavloUI/PaletteChrome/PaletteColumnView.h>
#include <TavloUI/PaletteChrome/PaletteLayouts.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ToolPalette/CustomizePaletteToolsButton.h>
#include <TavloUI/ToolPalette/ToolPaletteMetrics.h>
#include <TavloUI/ToolPalette/ToolView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The container and the palette group that hold the palette `id` in `place`.
std::pair<PaletteContainerPtr, PaletteGroupPtr> holderOf(const PaletteContainerGroupPtr &place, const QUuid &id)
{
    if (place && !id.isNull())
        for (const PaletteContainerPtr &container : place->containers())
            for (const PaletteGroupPtr &group : container->paletteGroups())
                for (const PalettePtr &palette : group->palettes())
                    if (palette->id() == id)
                        return {container, group};
    return {};
}

} // namespace

SidebarToolPalette::SidebarToolPalette(const PaletteEnvironment &environment, const QUuid &paletteId, QWidget *parent)
    : QWidget(parent), m_environment(environment), m_viewModel(dynamic_cast<TavloViewModel *>(environment.viewModel)),
      m_viewModelLifetime(m_viewModel ? m_viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("sidebarToolPalette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // On top, the header of the palette's group: it drags the group like every other column's.
    if (const auto [container, group] = holderOf(environment.group, paletteId); container && group) {
        m_header = new PaletteColumnHeader(group, container, -1, environment, this);
        layout->addWidget(m_header);
    }
    // Below the tools: a divider and the "…" button.
    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("sidebarToolDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addSpacing(2);
    layout->addWidget(divider);
    layout->addSpacing(2);
    m_customize = new CustomizePaletteToolsButton(m_viewModel, ToolPaletteViewModel::Orientation::vertical, this);
    layout->addWidget(m_customize, 0, Qt::AlignHCenter);
    observeRecord();
    // A window builds its sidebars before its tools: take them once the window is made.
    attach();
    if (!m_bar)
        QTimer::singleShot(0, this, [this] { attach(); });
}

void SidebarToolPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::tool, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new SidebarToolPalette(environment, palette.id()));
    });
}

void SidebarToolPalette::showEvent(QShowEvent *event)
{
    attach();
    QWidget::showEvent(event);
}

void SidebarToolPalette::attach()
{
    if (m_bar || !m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    auto *controller = dynamic_cast<TavloWindowController *>(m_viewModel->tavloWindowController());
    VTModeController *modes = controller ? controller->modeController() : nullptr;
    if (!modes)
        return;
    // The tool bar keeps the tools' actions (and remakes them when the tools change); the
    // column shows a button for each.
    m_bar = new ToolBar(*modes, this);
    m_bar->setObjectName(QStringLiteral("sidebarToolBar"));
    m_bar->hide();
    m_bar->installEventFilter(this);
    // A floating tool window can outlive the window whose tools it shows.
    connect(modes, &QObject::destroyed, m_bar, [bar = m_bar, column = m_column] {
        delete column.data();
        delete bar.data();
    });
    fillColumn();
}

ToolPaletteViewModel *SidebarToolPalette::toolPaletteViewModel() const
{
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    const std::shared_ptr<PaletteModel> palettes = m_viewModel->paletteModel.get();
    return palettes ? palettes->canvasToolPalette().get() : nullptr;
}

void SidebarToolPalette::observeRecord()
{
    // The palette model puts a new record in place when it reads a stored layout.
    std::shared_ptr<ToolPaletteViewModel> record;
    if (m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime))
        if (const std::shared_ptr<PaletteModel> palettes = m_viewModel->paletteModel.get())
            record = palettes->canvasToolPalette();
    if (record == m_observedRecord.lock())
        return;
    m_observedRecord = record;
    m_recordToken = record ? record->observeWillChange([this] { queueFill(); }) : NotificationToken();
}

void SidebarToolPalette::queueFill()
{
    if (std::exchange(m_fillQueued, true))
        return;
    QTimer::singleShot(0, this, [this] { fillColumn(); });
}

void SidebarToolPalette::fitTools(double height)
{
    observeRecord();
    ToolPaletteViewModel *record = toolPaletteViewModel();
    // A column folded away (the tools on the canvas or floating) leaves the shared list to the
    // palette that shows it; it fits itself again when it is shown.
    if (!record || !isVisible())
        return;
    WindowControllerInterface *controller = m_viewModel->tavloWindowController();
    if (const auto hidden = ToolTypes::overflow(controller, record->hiddenTools(), height))
        record->setHiddenTools(*hidden);
}

void SidebarToolPalette::fillColumn()
{
    m_fillQueued = false;
    delete m_column.data();
    if (!m_bar || !TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    auto *controller = dynamic_cast<TavloWindowController *>(m_viewModel->tavloWindowController());
    VTModeController *modes = controller ? controller->modeController() : nullptr;
    if (!modes)
        return;
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("sidebarToolColumn"));
    const int side = int(ToolPaletteMetrics::buttonSize());
    auto *cells = new PaletteToolLayout(1, side, side, m_column);
    const QList<QAction *> actions = m_bar->actions();
    LayoutSubview values;
    values.numberOfTools = int(actions.size());
    observeRecord();
    const ToolPaletteViewModel *record = toolPaletteViewModel();
    const QList<ToolType> hidden = record ? record->hiddenTools() : QList<ToolType>();
    for (ToolType type : ToolTypes::sequence(controller, hidden)) {
        VTTool *tool = WindowToolServices::toolOfType(int(type));
        QAction *action = tool ? m_bar->actionForTool(tool) : nullptr;
        if (!action)
            continue;
        auto *button = new ToolView(type, m_viewModel, false, m_column);
        button->setObjectName(action->objectName());
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(side, side);
        // A long press, a right click or the arrow opens the tool's options.
        button->onShowOptions = [this](ToolView &view) {
            PalettePopovers::closePalettePopovers(nullptr);
            ToolOptionsPopover::open(view, m_environment);
        };
        cells->addWidget(button, values);
    }
    static_cast<QVBoxLayout *>(layout())->insertWidget(m_header ? 1 : 0, m_column, 1, Qt::AlignHCenter);
    m_column->installEventFilter(this);
}

QList<QToolButton *> SidebarToolPalette::toolButtons() const
{
    return m_column ? m_column->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly) : QList<QToolButton *>();
}

bool SidebarToolPalette::eventFilter(QObject *watched, QEvent *event)
{
    // The first size of the column says nothing; each change of its height fits the tools anew.
    if (watched == m_column && event->type() == QEvent::Resize) {
        const double height = static_cast<QResizeEvent *>(event)->size().height();
        if (m_fittedHeight >= 0 && height != m_fittedHeight)
            fitTools(height);
        m_fittedHeight = height;
    }
    if (watched == m_column && event->type() == QEvent::Show && m_fittedHeight >= 0)
        QTimer::singleShot(0, this, [this] {
            if (m_column)
                fitTools(m_column->height());
        });
    // The tools changed: the column is made again once the bar has its new actions.
    if (watched == m_bar && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
        && !m_fillQueued) {
        queueFill();
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarToolPalette::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget *hit = childAt(event->pos());
    while (hit && hit != this && !qobject_cast<QToolButton *>(hit))
        hit = hit->parentWidget();
    if (hit && hit != this && openToolOptions(hit)) {
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

QWidget *SidebarToolPalette::openToolOptions(QWidget *button)
{
    auto *tool = qobject_cast<ToolView *>(button);
    if (!tool || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    tool->runOptionsAction();
    const QList<QWidget *> open = PalettePopovers::openPopovers();
    return open.isEmpty() ? nullptr : open.last();
}
