#include "ContextMenuItem.h"
#include "StencilViewDataSourceProtocol.h"
#include "WindowControllerInterface.h"

#include <TavloShapes/Model/VTModel.h>

WindowControllerInterface::~WindowControllerInterface() = default;

void WindowControllerInterface::ensureActiveLayerIsAvailableForOutliningIn(VTModel *model)
{
    if (model)
        model->ensureActiveLayerIsAvailableForOutlining();
}

StencilViewDataSourceProtocol::~StencilViewDataSourceProtocol() = default;
ContextMenuPresentingDelegate::~ContextMenuPresentingDelegate() = default;
