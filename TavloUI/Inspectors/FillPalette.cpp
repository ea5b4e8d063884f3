#include "FillPalette.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

FillPalette::FillPalette(const PaletteEnvironment &environment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fillPalette"));
    if (auto *model = dynamic_cast<TavloViewModel *>(environment.viewModel))
        m_viewModel = model->fillStyleViewModel.get();

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_gradientRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_gradientRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_centerToggle = new QToolButton(m_gradientRow);
    m_centerToggle->setObjectName(QStringLiteral("gradientCenterToggle"));
    m_centerToggle->setText(tr("Center"));
    m_centerToggle->setCheckable(true);
    connect(m_centerToggle, &QToolButton::clicked, this, [this](bool checked) {
        if (m_viewModel)
            m_viewModel->setIsCenteringGradient(checked);
        refresh();
    });
    row->addWidget(m_centerToggle);
    row->addStretch(1);
    m_options = new QToolButton(m_gradientRow);
    m_options->setObjectName(QStringLiteral("gradientOptions"));
    m_options->setText(QStringLiteral("\u2026"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_options);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        fillOptionsMenu(*menu);
    });
    m_options->setMenu(menu);
    row->addWidget(m_options);
    stack->addWidget(m_gradientRow);

    m_unavailable = new QLabel(PaletteContentTexts::notAvailable(PaletteType::fill), this);
    m_unavailable->setObjectName(QStringLiteral("paletteNotAvailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    stack->addWidget(m_unavailable);

    if (m_viewModel)
        m_refreshes = m_viewModel->observeRefresh([this](int) { refresh(); });
    refresh();
}

void FillPalette::refresh()
{
    const bool radial = m_viewModel && m_viewModel->linearGradient() == false;
    m_gradientRow->setVisible(radial);
    m_unavailable->setVisible(!radial);
    if (!radial)
        return;
    m_centerToggle->setChecked(m_viewModel->isCenteringGradient());
    m_centerToggle->setEnabled(!m_viewModel->gradientCenterGraphics().empty());
}

void FillPalette::fillOptionsMenu(QMenu &menu) const
{
    if (!m_viewModel || m_viewModel->linearGradient() != false)
        return;
    const std::shared_ptr<FillStyleViewModel> model = m_viewModel;
    const bool centering = model->isCenteringGradient();
    QAction *adjust = menu.addAction(centering ? tr("Stop Adjusting the Gradient Center") : tr("Adjust the Gradient Center"));
    adjust->setObjectName(QStringLiteral("adjustGradientCenter"));
    adjust->setEnabled(!model->gradientCenterGraphics().empty());
    connect(adjust, &QAction::triggered, this, [model, centering] { model->setIsCenteringGradient(!centering); });
    QAction *reset = menu.addAction(tr("Reset the Gradient Center"));
    reset->setObjectName(QStringLiteral("resetGradientCenter"));
    connect(reset, &QAction::triggered, this, [model] { model->resetGradientCenter(); });
}

void FillPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::fill, [](const Palette &, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new FillPalette(environment));
    });
}
