#include "SidebarToolPalette.h"

#include "TavloWindowController.h"
#include "Tools/VTModeController.h"

#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

SidebarToolPalette::SidebarToolPalette(const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent), m_viewModel(dynamic_cast<TavloViewModel *>(environment.viewModel)),
      m_viewModelLifetime(m_viewModel ? m_viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("sidebarToolPalette"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A window builds its sidebars before its tools: take them once the window is made.
    attach();
    if (!m_bar)
        QTimer::singleShot(0, this, [this] { attach(); });
}

void SidebarToolPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::tool, [](const Palette &, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new SidebarToolPalette(environment));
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
    m_bar = new ToolBar(*modes, this);
    m_bar->setObjectName(QStringLiteral("sidebarToolBar"));
    m_bar->setOrientation(Qt::Vertical);
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A floating tool window can outlive the window whose tools it shows.
    connect(modes, &QObject::destroyed, m_bar, [bar = m_bar] { delete bar.data(); });
    static_cast<QVBoxLayout *>(layout())->addWidget(m_bar, 0, Qt::AlignHCenter);
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}
