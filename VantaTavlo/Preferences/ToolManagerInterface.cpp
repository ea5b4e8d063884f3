#include "ToolManagerInterface.h"

#include <Vanta/VFLocalization.h>

#include <QtGui/QKeySequence>

namespace {

ToolManagerInterface *shared = nullptr;

} // namespace

QString ToolDescription::hotKeyString(char16_t hotKey)
{
    if (hotKey == u' ')
        return VFLocalizedString("Localizable", "Space");
    if (hotKey == 0)
        return {};
    if (isSpecialHotKey(hotKey))
        return QKeySequence(Qt::Key_Escape | (hotKey - SpecialHotKeyBase)).toString(QKeySequence::NativeText);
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
