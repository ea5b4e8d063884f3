#include "ZoomToolPalette.h"

#include "CanvasPreviewPalette.h"
#include "ZoomCursors.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

CanvasPreviewPalette *navigatorFor(TavloViewModel *viewModel, bool forZoom, const QCursor &cursor)
{
    VTModel *canvas = viewModel ? viewModel->currentModel() : nullptr;
    if (!canvas)
        return nullptr;
    auto *navigator = new CanvasPreviewPalette(viewModel, canvas->shared_from_this(), forZoom);
    navigator->setCursor(cursor);
    return navigator;
}

} // namespace

ZoomToolPalette::ZoomToolPalette(TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("zoomToolPalette"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(13);
    m_navigator = navigatorFor(viewModel, true, ZoomCursors::magnifier(QStringLiteral("+")));
    if (m_navigator)
        column->addWidget(m_navigator);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    const auto add = [&](const QString &name, const QString &title, const QString &tip, auto action) {
        auto *button = new QPushButton(title);
        button->setObjectName(name);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (TavloViewModel *model = liveViewModel())
                action(*model);
        });
        row->addWidget(button);
        return button;
    };
    auto *group = new QHBoxLayout;
    group->setSpacing(3);
    row->addLayout(group);
    group->addWidget(add(QStringLiteral("zoomIn"), QStringLiteral("+"), tr("Zoom in"),
                         [](TavloViewModel &model) { model.zoomIn(); }));
    group->addWidget(add(QStringLiteral("zoomOut"), QStringLiteral("\u2212"), tr("Zoom out"),
                         [](TavloViewModel &model) { model.zoomOut(); }));
    add(QStringLiteral("actualSize"), tr("100%"), tr("Zoom to actual size"),
        [](TavloViewModel &model) { model.setZoomLevel(1.0); });
    m_fit = add(QStringLiteral("fit"), tr("Fit"), QString(), [](TavloViewModel &model) { model.toggleFitInWindow(); });
    m_fit->setCheckable(true);
    row->addStretch(1);
    add(QStringLiteral("previous"), tr("Previous"), tr("Return to previous zoom level"),
        [](TavloViewModel &model) { model.setZoomLevel(model.lastZoomLevel()); });
    column->addLayout(row);
    if (viewModel)
        m_tokens.push_back(viewModel->notificationCenter().addObserver(TavloViewModel::ZoomLevelDidChange, nullptr,
                                                                       [this](const Notification &) { showFit(); }));
    showFit();
}

TavloViewModel *ZoomToolPalette::liveViewModel() const
{
    return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr;
}

QPushButton *ZoomToolPalette::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void ZoomToolPalette::showFit()
{
    // Only a copy of the canvas's flag: the toggle's own state never goes back.
    const TavloViewModel *model = liveViewModel();
    m_fit->setChecked(model && model->fitInWindow());
}

void ZoomToolPalette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showFit();
}

HandToolPalette::HandToolPalette(TavloViewModel *viewModel, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("handToolPalette"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_navigator = navigatorFor(viewModel, false, QCursor(Qt::OpenHandCursor));
    if (m_navigator)
        column->addWidget(m_navigator);
}
