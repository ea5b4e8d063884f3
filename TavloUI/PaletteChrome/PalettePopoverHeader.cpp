#include "PalettePopoverHeader.h"

#include "EllipsisMenuButton.h"
#include "PaletteColumnSelection.h"
#include "PalettePanel.h"
#include "PaletteTabActions.h"
#include "RoundedPaletteCards.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

PalettePopoverHeaderView::PalettePopoverHeaderView(const PalettePtr &palette, const PaletteContainerPtr &container,
                                                   const PaletteEnvironment &environment, bool showsCloseButton,
                                                   QWidget *parent, bool detached)
    : QWidget(parent), m_palette(palette), m_container(container), m_environment(environment), m_detached(detached)
{
    showsCloseButton = showsCloseButton || detached;
    // A popover made under the other closing rule goes when the rule changes (the window
    // closes every popover of the palette's type); the next one follows the new rule.
    if (!detached)
        m_autoCloseToken = VFPreference::addObserverForPreference(
            VFPreference::preferenceForKey(QString::fromLatin1(PaletteModel::AutoClosePopoverPalettesKey), true),
            [this](VFPreference *) {
                const auto *viewModel = dynamic_cast<const TavloViewModel *>(m_environment.viewModel);
                if (WindowControllerInterface *controller = viewModel ? viewModel->tavloWindowController() : nullptr) {
                    controller->closePopover(PaletteTypes::rawValue(m_palette->type()));
                    return;
                }
                if (QWidget *popover = window(); popover && popover != this)
                    popover->close();
            });
    setObjectName(QStringLiteral("palettePopoverHeader"));
    auto *row = new QHBoxLayout(this);
    const int normal = int(SpacingConstants::normal);
    row->setContentsMargins(normal, 3, normal, 0);
    row->setSpacing(0);
    if (showsCloseButton) {
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("palettePopoverClose"));
        close->setAutoRaise(true);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setProperty("symbolName", QStringLiteral("xmark.circle.fill"));
        connect(close, &QToolButton::clicked, this, [this] {
            window()->close();
            if (const auto *viewModel = dynamic_cast<const TavloViewModel *>(m_environment.viewModel))
                if (const auto selection = viewModel->columnSelection.get())
                    selection->setSelection(PaletteType::none);
        });
        row->addWidget(close);
    } else {
        row->addSpacing(14);
    }
    row->addStretch(1);
    auto *icon = new QLabel;
    icon->setPixmap(PaletteTypes::image(palette->type()).pixmap(14, 14));
    row->addWidget(icon);
    row->addSpacing(int(SpacingConstants::small));
    auto *title = new QLabel(palette->title());
    title->setObjectName(QStringLiteral("palettePopoverTitle"));
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(makeEllipsisMenuButton(QStringLiteral("palettePopoverMenu"), [this](QMenu &menu) { fillMenu(menu); }));
}

void PalettePopoverHeaderView::fillMenu(QMenu &menu) const
{
    if (PaletteTypes::hasMediumMode(m_palette->type()))
        PaletteTabActions::addDisplayModeChoices(menu, m_palette, m_container);
    PaletteGroupPtr holder;
    for (const PaletteGroupPtr &group : m_container->paletteGroups())
        if (group->palettes().contains(m_palette))
            holder = group;
    PaletteModel *model = m_environment.paletteModel;
    if (m_detached || !holder || !model)
        return;
    menu.addSeparator();
    QAction *open = menu.addAction(QCoreApplication::translate("PalettePopoverHeaderView", "Open Palette in New Window",
                                                               "open palette in new window action"));
    const PalettePtr palette = m_palette;
    const QUuid groupId = holder->id();
    const QUuid containerId = m_container->id();
    const PaletteEnvironment env = m_environment;
    connect(open, &QAction::triggered, open, [palette, groupId, containerId, model, env] {
        const PaletteWindowData record = model->windowData(PaletteGroup::make({palette}));
        if (PaletteWindowPresenter *presenter = PaletteModel::windowPresenter())
            presenter->openWindow(record, *model, env.viewModel, std::nullopt);
        model->remove({palette}, groupId, containerId);
        if (env.windowController)
            env.windowController->closeAllPopovers();
    });
}

void PalettePopoverHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressPoint = event->globalPosition().toPoint();
    m_windowStart = window()->pos();
    event->accept();
}

void PalettePopoverHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint moved = event->globalPosition().toPoint() - m_pressPoint;
    if (m_detached) {
        // The header is the panel's title bar.
        window()->move(m_windowStart + moved);
        return;
    }
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // Dragged away from its place: the popover becomes a panel that stays open.
    m_pressed = false;
    PalettePanel *panel = PalettePanel::detach(m_palette, m_container, m_environment, window());
    panel->move(panel->pos() + moved);
}

void PalettePopoverHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

namespace PalettePopoverContent {

QMargins paletteMargins(const Palette &palette)
{
    const bool flexible = palette.flexibleHeight();
    const bool allEdges = PaletteTypes::paddedEdges(palette.type()) == PaletteEdges::all;
    const int sides = !flexible && allEdges ? int(SpacingConstants::large) : 0;
    const int top = !flexible && allEdges ? int(SpacingConstants::normal) : 0;
    const int bottom = flexible ? int(SpacingConstants::normal) : int(SpacingConstants::extraLarge);
    return {sides, top, sides, bottom};
}

QWidget *make(const PalettePtr &palette, const PaletteContainerPtr &container, const PaletteEnvironment &environment,
              bool detached, bool showsCloseButton, QWidget **paletteView)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("palettePopoverContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new PalettePopoverHeaderView(palette, container, environment, showsCloseButton, nullptr, detached);
    header->setContentsMargins(0, 7, 0, int(SpacingConstants::normal));
    column->addWidget(header);
    // The palette padded, with the chevron over its bottom trailing corner.
    auto *area = new QWidget;
    auto *overlay = new QGridLayout(area);
    overlay->setContentsMargins(0, 0, 0, 0);
    auto *padded = new QWidget;
    padded->setObjectName(QStringLiteral("palettePopoverPadding"));
    auto *padding = new QVBoxLayout(padded);
    padding->setContentsMargins(paletteMargins(*palette));
    QWidget *view = palette->contentView(environment);
    view->setMinimumWidth(std::max(view->minimumWidth(), paletteMinimumWidth));
    padding->addWidget(view);
    overlay->addWidget(padded, 0, 0);
    if (!palette->flexibleHeight() && PaletteTypes::hasMediumMode(palette->type())) {
        QToolButton *chevron = RoundedPaletteView::displayModeChevron(container, palette);
        auto *corner = new QWidget;
        auto *cornerLayout = new QHBoxLayout(corner);
        cornerLayout->setContentsMargins(0, 0, int(SpacingConstants::normal), int(SpacingConstants::normal));
        cornerLayout->addWidget(chevron);
        overlay->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
    if (paletteView)
        *paletteView = view;
    return content;
}

} // namespace PalettePopoverContent
