/*
 * Defines the destructors of three interfaces out of line, all defaulted, since their headers only
 * declare them.
 */
#include "ContextMenuItem.h"
#include "StencilViewDataSourceProtocol.h"
#include "WindowControllerInterface.h"

WindowControllerInterface::~WindowControllerInterface() = default;

StencilViewDataSourceProtocol::~StencilViewDataSourceProtocol() = default;
ContextMenuPresentingDelegate::~ContextMenuPresentingDelegate() = default;
