#pragma once
// The two kinds of customisable shortcut: a main-menu command, known by the path of menu
// titles down to it ("Edit ▸ Copy"), and a canvas tool, known by its label ("Selection"), whose
// shortcut is its one-key hot key.

#include "KeyboardShortcut.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

class QAction;
class QMenu;
class QMenuBar;
class VTTool;

class VANTATAVLOAPP_EXPORT MenuKeyboardShortcut : public KeyboardShortcut
{
public:
    /// The identifier of an item under the menu titles `path` ("Arrange ▸ Align ▸ Left").
    static QString identifierForPath(const QStringList &path);
    /// A title as identifiers use it (without the mnemonic marker).
    static QString plainTitle(const QString &title);
    /// Factory settings of a menu item's key: Ctrl as ⌘, an upper-case key as ⇧.
    static ShortcutSettings factorySettingsForAction(const QAction &action);

    explicit MenuKeyboardShortcut(QString identifier);
    QString archiveIdentifier() const override { return m_identifier; }
    /// The modifier warning in front of the conflict warning.
    QString localizedWarning() const override;
    void save() override;
    void revert() override;
    /// Whether a main menu shows the item: false when it, or a menu above it, is hidden.
    bool isAvailable() const override;

    /// Puts the saved key on every menu item with this identifier in `menuBars`.
    void updateMenuItems(const QList<QPointer<QMenuBar>> &menuBars) const;
    void setMenuBars(const QList<QPointer<QMenuBar>> *menuBars) { m_menuBars = menuBars; }

private:
    QString m_identifier;
    const QList<QPointer<QMenuBar>> *m_menuBars = nullptr;
};

class VANTATAVLOAPP_EXPORT ToolKeyboardShortcut : public KeyboardShortcut
{
public:
    static inline const QString ChangedNotification = QStringLiteral("KeyboardShortcutsChanged");

    explicit ToolKeyboardShortcut(VTTool &tool);
    QString archiveIdentifier() const override { return m_identifier; }
    /// Tool shortcuts are single keys: modifiers are never part of them.
    quint32 keyFlags() const override { return 0; }
    void save() override;
    void revert() override;
    VTTool &tool() const { return m_tool; }

private:
    void updateTool();

    QString m_identifier;
    VTTool &m_tool;
};

/// Calls `visit` with every command item of `menuBar` and the titles of the menus above it.
VANTATAVLOAPP_EXPORT void forEachMenuItem(QMenuBar &menuBar, const std::function<void(QAction &, const QStringList &)> &visit);
