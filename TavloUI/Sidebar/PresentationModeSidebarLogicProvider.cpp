#include "PresentationModeSidebarLogicProvider.h"

PresentationModeSidebarLogicProvider::PresentationModeSidebarLogicProvider(std::vector<VTModel *> models)
    : SidebarLogicProvider(std::move(models))
{
}

int PresentationModeSidebarLogicProvider::numberOfChildrenOfItem(const QVariant &item) const
{
    if (!item.isValid())
        return int(models().size());
    if (item.metaType() == QMetaType::fromType<VTModel *>())
        if (const VTModel *canvas = item.value<VTModel *>())
            return int(canvas->visibleArtboards().size());
    return 0;
}

GuidesSidebarLogicProvider::GuidesSidebarLogicProvider(std::vector<VTModel *> models)
    : SidebarLogicProvider(std::move(models))
{
}
