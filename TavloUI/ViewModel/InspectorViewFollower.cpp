#include "InspectorViewFollower.h"

#include "InspectorViewModel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

InspectorViewsPlaced::InspectorViewsPlaced(const std::vector<std::shared_ptr<InspectorViewModel>> &viewModels)
{
    for (const std::shared_ptr<InspectorViewModel> &viewModel : viewModels) {
        if (viewModel) {
            viewModel->addFollowingView();
            m_viewModels.push_back(viewModel);
        }
    }
}

InspectorViewsPlaced::~InspectorViewsPlaced()
{
    for (const std::weak_ptr<InspectorViewModel> &weak : m_viewModels)
        if (const std::shared_ptr<InspectorViewModel> viewModel = weak.lock())
            viewModel->removeFollowingView();
}

void InspectorViewFollower::follow(QWidget *view, const std::vector<std::shared_ptr<InspectorViewModel>> &viewModels)
{
    if (!view)
        return;
    std::vector<std::weak_ptr<InspectorViewModel>> followed;
    for (const std::shared_ptr<InspectorViewModel> &viewModel : viewModels)
        if (viewModel)
            followed.push_back(viewModel);
    if (!followed.empty())
        new InspectorViewFollower(view, std::move(followed));
}

InspectorViewFollower::InspectorViewFollower(QWidget *view, std::vector<std::weak_ptr<InspectorViewModel>> viewModels)
    : QObject(view), m_view(view), m_viewModels(std::move(viewModels))
{
    for (const std::weak_ptr<InspectorViewModel> &weak : m_viewModels)
        if (const std::shared_ptr<InspectorViewModel> viewModel = weak.lock())
            viewModel->addFollowingView();
    view->installEventFilter(this);
    setShown(view->isVisible());
}

InspectorViewFollower::~InspectorViewFollower()
{
    setShown(false);
    for (const std::weak_ptr<InspectorViewModel> &weak : m_viewModels)
        if (const std::shared_ptr<InspectorViewModel> viewModel = weak.lock())
            viewModel->removeFollowingView();
}

bool InspectorViewFollower::eventFilter(QObject *watched, QEvent *event)
{
    // A view hears of its own showing and hiding and of its ancestors': both come as these.
    if (watched == m_view && event->type() == QEvent::Show)
        setShown(true);
    else if (watched == m_view && event->type() == QEvent::Hide)
        setShown(false);
    return QObject::eventFilter(watched, event);
}

void InspectorViewFollower::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    for (const std::weak_ptr<InspectorViewModel> &weak : m_viewModels) {
        if (const std::shared_ptr<InspectorViewModel> viewModel = weak.lock()) {
            if (shown)
                viewModel->viewShown();
            else
                viewModel->viewHidden();
        }
    }
}
