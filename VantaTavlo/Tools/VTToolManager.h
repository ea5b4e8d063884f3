#pragma once
// The application's registry of canvas tools: one object per tool class named in "Tool
// Ordering", kept in that order, with the set the user switched on ("DisabledTools" holds the
// others). Every window's mode controller shares these tool objects. It also serves the tools
// page of the preferences.

#include "VTTool.h"

#include "Preferences/ToolManagerInterface.h"

#include <QtCore/QList>

#include <memory>
#include <unordered_set>
#include <vector>

class VANTATAVLOAPP_EXPORT VTToolManager : public ToolManagerInterface
{
public:
    /// The single manager, made on first use (and installed for the tools page).
    static VTToolManager &sharedToolManager();
    /// Registers the defaults of the tool preferences ("Tool Ordering", "Sticky Behavior").
    static void registerDefaults();

    VTToolManager();
    ~VTToolManager() override;

    /// Every tool, in order; may hold the divider.
    const std::vector<VTTool *> &tools() const { return m_order; }
    const std::vector<VTTool *> &toolbarTools() const { return m_order; }
    bool isEnabled(const VTTool *tool) const { return m_enabled.count(tool) != 0; }
    std::unordered_set<const VTTool *> enabledToolSet() const { return m_enabled; }

    /// The first tool of class `className` or of a class derived from it (by dynamic type).
    template<typename T>
    T *firstToolOfClass() const
    {
        for (VTTool *tool : m_order) {
            if (auto *found = dynamic_cast<T *>(tool))
                return found;
        }
        return nullptr;
    }
    VTTool *toolNamed(const QString &className) const;

    /// Rebuilds the order from "Tool Ordering" (its default first when `reset`), keeping the
    /// existing tool objects; posts "ActiveToolPreferencesChanged".
    void reloadTools(bool reset) override;
    /// Stores a new order; classes missing from `tools` keep their place at the end.
    void setAllTools(const std::vector<VTTool *> &tools);
    void setEnabledToolSet(const std::unordered_set<const VTTool *> &tools);
    /// The tools the palette shows: enabled ones, without dividers; in the medium display
    /// mode only those before the first divider.
    std::vector<VTTool *> toolsSplitAtDivider(bool mediumDisplayMode) const;

    /// Tool hot keys changed (the shortcut set); the tools page and palettes refresh.
    void hotKeysChanged();

    // The tools page (ToolManagerInterface) ---------------------------------------------------
    QList<ToolPtr> &allTools() override;
    QSet<QString> enabledTools() const override;
    void setEnabledTools(const QSet<QString> &classNames) override;

private:
    VTTool *obtain(const QString &className, bool logUnknown);
    void refreshDescriptions();

    std::vector<std::unique_ptr<VTTool>> m_owned;
    std::vector<VTTool *> m_order;
    std::unordered_set<const VTTool *> m_enabled;
    QList<ToolPtr> m_descriptions;
};
