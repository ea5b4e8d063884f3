#include "OutliningSidebarLogicProvider.h"

#include "TavloViewModel.h"

#include <Vanta/NotificationCenter.h>

OutliningSidebarLogicProvider::~OutliningSidebarLogicProvider() = default;

void OutliningSidebarLogicProvider::invalidateCachedOutline(VTModel *model)
{
    cachedOutlines.erase(model);
    NotificationCenter &center = m_viewModel ? m_viewModel->notificationCenter() : NotificationCenter::defaultCenter();
    center.post(CacheInvalidated, this);
}
