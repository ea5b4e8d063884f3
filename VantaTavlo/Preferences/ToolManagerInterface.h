#pragma once
// What the tools page needs of the application's tool registry: every tool in palette order,
// the enabled set, and a reload from the stored order. The registry installs itself as the
// shared one; without it the tools page lists no tools.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QIcon>

#include <memory>

/// One drawing tool as the tools page shows it.
struct VANTATAVLOAPP_EXPORT ToolDescription
{
    QString className;       ///< stored in "Tool Ordering" and "DisabledTools"
    QString localizedLabel;
    QIcon image;
    char16_t hotKey = 0;     ///< 0: none

    /// Keys that type no visible character (function keys, arrows, Return...) are kept as hot
    /// keys in the private-use area, under their key code.
    static constexpr char16_t SpecialHotKeyBase = 0xE000;
    static constexpr int SpecialKeyCodeMask = 0x0FFF;
    static bool isSpecialHotKey(char16_t key)
    {
        return key >= SpecialHotKeyBase && key <= SpecialHotKeyBase + SpecialKeyCodeMask;
    }
    /// A hot key as display text: "Space" for the space bar, the key's name for a key that
    /// types nothing ("F5", "Left"), else the character; empty without one.
    static QString hotKeyString(char16_t hotKey);
    QString hotKeyString() const { return hotKeyString(hotKey); }
};

using ToolPtr = std::shared_ptr<ToolDescription>;

class VANTATAVLOAPP_EXPORT ToolManagerInterface
{
public:
    /// Posted after the tools' order or enabled set changed; the object is whoever changed it.
    static inline const QString ActiveToolPreferencesDidChangeNotification = QStringLiteral("ActiveToolPreferencesChanged");

    virtual ~ToolManagerInterface() = default;

    /// Every tool, enabled or not, in palette order; the tools page reorders it in place.
    virtual QList<ToolPtr> &allTools() = 0;
    /// The class names of the enabled tools.
    virtual QSet<QString> enabledTools() const = 0;
    virtual void setEnabledTools(const QSet<QString> &classNames) = 0;
    /// Rebuilds the list from "Tool Ordering" (the default order first when `restoreDefaultOrder`).
    virtual void reloadTools(bool restoreDefaultOrder) = 0;

    /// The registry the tools page uses (not owned), or null.
    static ToolManagerInterface *sharedToolManager();
    static void setSharedToolManager(ToolManagerInterface *manager);
};
