#include "VTToolManager.h"

#include "Preferences/VTModePreferences.h"

#include "ToolCatalogue.h"
#include "ToolStrings.h"

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcTools, "vantatavlo.tools", QtWarningMsg)

QStringList stringList(const QString &key)
{
    return VFPreference::preferenceForKey(key)->objectValue().toStringList();
}

void setStringList(const QString &key, const QStringList &list)
{
    VFPreference::preferenceForKey(key)->setObjectValue(list);
}

char16_t factoryHotKey(const VTTool &tool)
{
    const QString key = ToolCatalogue::factoryHotKeys().value(tool.label());
    return key.isEmpty() ? 0 : char16_t(key.at(0).toLower().unicode());
}

} // namespace

VTToolManager &VTToolManager::sharedToolManager()
{
    static VTToolManager *manager = [] {
        auto *made = new VTToolManager;
        ToolManagerInterface::setSharedToolManager(made);
        return made;
    }();
    return *manager;
}

void VTToolManager::registerDefaults()
{
    VFPreference::registerDefaults({
        {VTModePreferences::ToolOrderingKey, ToolCatalogue::defaultOrdering()},
        {VTModePreferences::StickyBehaviorKey, 1},
        {VTModePreferences::DoubleClickEndsLineKey, true},
        {VTModePreferences::DoubleClickCreatesLabelKey, true},
    });
}

VTToolManager::VTToolManager()
{
    registerDefaults();
    const QStringList disabled = stringList(ToolStrings::DisabledToolsKey);
    for (const QString &name : stringList(VTModePreferences::ToolOrderingKey)) {
        VTTool *tool = obtain(name, true);
        if (!tool)
            continue;
        m_order.push_back(tool);
        if (!disabled.contains(name))
            m_enabled.insert(tool);
    }
    refreshDescriptions();
}

VTToolManager::~VTToolManager()
{
    if (ToolManagerInterface::sharedToolManager() == this)
        ToolManagerInterface::setSharedToolManager(nullptr);
}

VTTool *VTToolManager::obtain(const QString &className, bool logUnknown)
{
    if (VTTool *existing = toolNamed(className))
        return existing;
    for (const auto &owned : m_owned) {
        if (owned->className() == className)
            return owned.get();
    }
    std::unique_ptr<VTTool> tool = ToolCatalogue::makeTool(className);
    if (!tool) {
        if (logUnknown)
            qCWarning(lcTools, "Unknown tool %s", qPrintable(className));
        return nullptr;
    }
    tool->setHotKey(factoryHotKey(*tool));
    m_owned.push_back(std::move(tool));
    return m_owned.back().get();
}

VTTool *VTToolManager::toolNamed(const QString &className) const
{
    for (VTTool *tool : m_order) {
        if (tool->className() == className)
            return tool;
    }
    return nullptr;
}

void VTToolManager::reloadTools(bool reset)
{
    if (reset)
        VFPreference::preferenceForKey(VTModePreferences::ToolOrderingKey)->restoreDefaultValue();
    // A tool the reload makes anew is switched on unless the user switched its class off, so a
    // tool that comes back into the order (a reset, say) is not left out unseen.
    const QStringList disabled = stringList(ToolStrings::DisabledToolsKey);
    std::vector<VTTool *> order;
    for (const QString &name : stringList(VTModePreferences::ToolOrderingKey)) {
        const bool known = std::any_of(m_owned.begin(), m_owned.end(),
                                       [&](const std::unique_ptr<VTTool> &owned) { return owned->className() == name; });
        VTTool *tool = obtain(name, false);
        if (!tool)
            continue;
        order.push_back(tool);
        if (!known && !disabled.contains(name))
            m_enabled.insert(tool);
    }
    m_order = std::move(order);
    refreshDescriptions();
    NotificationCenter::defaultCenter().post(ToolStrings::ActiveToolPreferencesChanged, this);
}

void VTToolManager::setAllTools(const std::vector<VTTool *> &tools)
{
    QStringList remaining = stringList(VTModePreferences::ToolOrderingKey);
    QStringList order;
    for (const VTTool *tool : tools) {
        order << tool->className();
        remaining.removeAll(tool->className());
    }
    order << remaining;
    setStringList(VTModePreferences::ToolOrderingKey, order);
    m_order = tools;
    refreshDescriptions();
}

void VTToolManager::setEnabledToolSet(const std::unordered_set<const VTTool *> &tools)
{
    QStringList disabled = stringList(ToolStrings::DisabledToolsKey);
    for (const VTTool *tool : m_order) {
        const QString name = tool->className();
        if (tools.count(tool))
            disabled.removeAll(name);
        else if (!disabled.contains(name))
            disabled << name;
    }
    setStringList(ToolStrings::DisabledToolsKey, disabled);
    m_enabled = tools;
}

std::vector<VTTool *> VTToolManager::toolsSplitAtDivider(bool mediumDisplayMode) const
{
    // The compact set ends where the divider stands among the tools shown: the enabled tools
    // before it (a disabled one before it would otherwise let one from after it in).
    int divider = -1;
    std::vector<VTTool *> filtered;
    for (VTTool *tool : m_order) {
        const bool isDivider = tool->type() == ToolType::Divider;
        if (isDivider && divider < 0)
            divider = int(filtered.size());
        if (!isDivider && isEnabled(tool))
            filtered.push_back(tool);
    }
    if (divider < 0 || !mediumDisplayMode)
        return filtered;
    filtered.resize(size_t(divider));
    return filtered;
}

void VTToolManager::hotKeysChanged()
{
    refreshDescriptions();
}

void VTToolManager::refreshDescriptions()
{
    m_descriptions.clear();
    for (const VTTool *tool : m_order) {
        auto description = std::make_shared<ToolDescription>();
        description->className = tool->className();
        description->localizedLabel = tool->localizedLabel();
        description->image = tool->image();
        description->hotKey = tool->hotKey();
        m_descriptions << description;
    }
}

QList<ToolPtr> &VTToolManager::allTools()
{
    // Hot keys change one at a time as the user records them: the page shows them as they are.
    for (const ToolPtr &description : std::as_const(m_descriptions)) {
        if (const VTTool *tool = toolNamed(description->className))
            description->hotKey = tool->hotKey();
    }
    return m_descriptions;
}

QSet<QString> VTToolManager::enabledTools() const
{
    QSet<QString> names;
    for (const VTTool *tool : m_enabled)
        names << tool->className();
    return names;
}

void VTToolManager::setEnabledTools(const QSet<QString> &classNames)
{
    std::unordered_set<const VTTool *> tools;
    for (const VTTool *tool : m_order) {
        if (classNames.contains(tool->className()))
            tools.insert(tool);
    }
    setEnabledToolSet(tools);
}
