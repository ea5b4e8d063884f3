#include "ToolManagerInterface.h"

#include <QtCore/QCoreApplication>

namespace {

ToolManagerInterface *shared = nullptr;

} // namespace

QString ToolDescription::hotKeyString() const
{
    if (hotKey == u' ')
        return QCoreApplication::translate("ToolDescription", "Space");
    if (hotKey == 0)
        return {};
    return QString(QChar(hotKey));
}

ToolManagerInterface *ToolManagerInterface::sharedToolManager()
{
    return shared;
}

void ToolManagerInterface::setSharedToolManager(ToolManagerInterface *manager)
{
    shared = manager;
}
