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

    /// The hot key as display text: "Space" for the space bar, else the character, else empty.
    QString hotKeyString() const;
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
