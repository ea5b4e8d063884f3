/*
 * Lays out the strip's elements in one row and keeps the canvas pop-up in step with the window's
 * view model. The constructor builds the row once; setViewModel() can be called again for another
 * view model and replaces the registrations held in m_tokens. Each of them ends in
 * documentChanged() on the pop-up, so no handler depends on what changed.
 */
#include "WindowStatusBar.h"

#include "CanvasPopupButton.h"
#include "HFillView.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

WindowStatusBar::WindowStatusBar(QToolButton *selectionButton, QWidget *parent)
    : QWidget(parent), m_selectionButton(selectionButton)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    m_row = new HFillView(this);
    m_row->setObjectName(QStringLiteral("statusBarRow"));
    layout->addWidget(m_row);
    m_canvasPopup = new CanvasPopupButton(this);
    // The selection button takes the room the canvas pop-up leaves; in a narrow window the
    // pop-up gives way.
    m_row->addRowView(m_canvasPopup, HFillView::Sizing::Fixed);
    // A null selection button is accepted: the row then holds the pop-up alone.
    if (m_selectionButton)
        m_row->addRowView(m_selectionButton, HFillView::Sizing::Flexible);
    m_row->setOptionalSubviews({m_canvasPopup});
}

WindowStatusBar::~WindowStatusBar() = default;

void WindowStatusBar::setViewModel(const std::shared_ptr<TavloViewModel> &viewModel)
{
    m_tokens.clear();
    m_viewModel = viewModel;
    m_canvasPopup->setViewModel(viewModel);
    // Runs for a null view model too, ahead of the early return, so the pop-up also refreshes when
    // its document goes.
    m_canvasPopup->documentChanged();
    if (!viewModel)
        return;
    NotificationCenter &center = viewModel->notificationCenter();
    TavloViewModel *model = viewModel.get();
    // Bound to this view model as sender, unlike the rename observers below, which name none.
    m_tokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, model,
                                          [this](const Notification &) { m_canvasPopup->documentChanged(); }));
    // A canvas renamed: the canvas pop-up's title.
    for (const char *name : {ModelNotifications::DocumentDidChangeNotification, ModelNotifications::ModelDidChangeNotification})
        m_tokens.push_back(center.addObserver(QString::fromLatin1(name), nullptr,
                                              [this](const Notification &) { m_canvasPopup->documentChanged(); }));
    m_tokens.push_back(viewModel->observeCurrentModel([this](VTModel *) { m_canvasPopup->documentChanged(); }));
}
