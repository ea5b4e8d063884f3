#include "WindowStatusBar.h"

#include "CanvasPopupButton.h"
#include "HFillView.h"

#include "Shell/TavloAppDelegate.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

WindowStatusBar::WindowStatusBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    m_row = new HFillView(this);
    m_row->setObjectName(QStringLiteral("statusBarRow"));
    layout->addWidget(m_row);
    m_zoomControls = new QWidget(this);
    auto *zoomLayout = new QHBoxLayout(m_zoomControls);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(2);
    m_zoomOut = new QToolButton(m_zoomControls);
    m_zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomOut->setText(QStringLiteral("\u2212"));
    m_zoomOut->setToolTip(tr("Zoom Out"));
    m_zoom = new QLabel(m_zoomControls);
    m_zoom->setObjectName(QStringLiteral("zoomLabel"));
    m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral("6400%")) + 8);
    m_zoom->setAlignment(Qt::AlignCenter);
    m_zoomIn = new QToolButton(m_zoomControls);
    m_zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomIn->setToolTip(tr("Zoom In"));
    zoomLayout->addWidget(m_zoomOut);
    zoomLayout->addWidget(m_zoom);
    zoomLayout->addWidget(m_zoomIn);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("selectionStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_canvasPopup = new CanvasPopupButton(this);
    // The status text takes the room the zoom controls and the canvas pop-up leave; in a
    // narrow window the pop-up gives way first.
    m_row->addRowView(m_zoomControls, HFillView::Sizing::Fixed);
    m_row->addRowView(m_canvasPopup, HFillView::Sizing::Fixed);
    m_row->addRowView(m_status, HFillView::Sizing::Flexible);
    m_row->setOptionalSubviews({m_canvasPopup});

    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        if (auto viewModel = m_viewModel.lock())
            viewModel->zoomIn();
    });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        if (auto viewModel = m_viewModel.lock())
            viewModel->zoomOut();
    });
    for (const QString &key : {TavloAppDelegate::StatusTextStatusBarElementShownKey, TavloAppDelegate::ZoomStatusBarElementShownKey})
        m_preferenceTokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key),
                                                                            [this](VFPreference *) { applyPreferences(); }));
    applyPreferences();
}

WindowStatusBar::~WindowStatusBar() = default;

void WindowStatusBar::applyPreferences()
{
    m_status->setVisible(VFPreference::preferenceForKey(TavloAppDelegate::StatusTextStatusBarElementShownKey)->boolValue());
    m_zoomControls->setVisible(VFPreference::preferenceForKey(TavloAppDelegate::ZoomStatusBarElementShownKey)->boolValue());
}

void WindowStatusBar::setViewModel(const std::shared_ptr<TavloViewModel> &viewModel)
{
    m_tokens.clear();
    m_viewModel = viewModel;
    m_canvasPopup->setViewModel(viewModel);
    refresh();
    if (!viewModel)
        return;
    NotificationCenter &center = viewModel->notificationCenter();
    TavloViewModel *model = viewModel.get();
    // Notices of the view model itself.
    for (const QString &name : {TavloViewModel::CurrentModelDidChangeNotification, TavloViewModel::ZoomLevelDidChange})
        m_tokens.push_back(center.addObserver(name, model, [this](const Notification &) { refresh(); }));
    m_tokens.push_back(center.addObserver(TavloViewModel::SelectionDidChange, nullptr, [this](const Notification &) { refresh(); }));
    // The selection's own notices, and graphics coming and going on the canvas shown: the count
    // follows them too, not only a change of the selection object.
    m_tokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
                                          [this, model](const Notification &n) {
                                              if (n.sender == model->currentSelection())
                                                  refresh();
                                          }));
    for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification,
                             ModelNotifications::LayerDidChangeInModelNotification}) {
        m_tokens.push_back(center.addObserver(QString::fromLatin1(name), nullptr, [this, model](const Notification &n) {
            if (n.sender == model->currentModel())
                refresh();
        }));
    }
    // A canvas renamed: the canvas pop-up's title.
    for (const char *name : {ModelNotifications::DocumentDidChangeNotification, ModelNotifications::ModelDidChangeNotification})
        m_tokens.push_back(center.addObserver(QString::fromLatin1(name), nullptr,
                                              [this](const Notification &) { m_canvasPopup->documentChanged(); }));
    m_tokens.push_back(viewModel->observeFocusedGraphics([this](const auto &) { refresh(); }));
    m_tokens.push_back(viewModel->observeCurrentModel([this](VTModel *) { refresh(); }));
}

void WindowStatusBar::refresh()
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    m_status->setText(viewModel ? viewModel->selectionStatusText() : QString());
    const bool hasCanvas = viewModel && viewModel->currentModel();
    m_zoom->setText(hasCanvas ? QStringLiteral("%1%").arg(std::lround(m_shownZoom * 100)) : QString());
    m_zoomIn->setEnabled(hasCanvas);
    m_zoomOut->setEnabled(hasCanvas);
    m_canvasPopup->documentChanged();
}

void WindowStatusBar::setShownZoom(double zoom)
{
    m_shownZoom = zoom;
    refresh();
}
