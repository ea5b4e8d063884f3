#pragma once
// Every tool class by its runtime name, the default palette order and the factory hot keys.

#include "VTTool.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace ToolCatalogue {

/// A new tool of the class named `className` ("VTShapeTool"), or null for an unknown name.
VANTATAVLOAPP_EXPORT std::unique_ptr<VTTool> makeTool(const QString &className);
/// Every class name, in the default "Tool Ordering".
VANTATAVLOAPP_EXPORT const QStringList &defaultOrdering();
/// The factory hot key of each tool label ("Shape" -> "S"; "Hand" -> a space).
VANTATAVLOAPP_EXPORT const QHash<QString, QString> &factoryHotKeys();

} // namespace ToolCatalogue
