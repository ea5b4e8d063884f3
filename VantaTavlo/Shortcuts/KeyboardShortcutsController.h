#pragma once
// The application's keyboard shortcuts: one shortcut per tool and per main-menu command, in
// two contexts (tools, menus); the built-in shortcut sets ("Default" and the set files among
// the application's resources) and the user's own sets; the current customisations, kept in
// "CustomShortcuts-v2" and written once per turn of the event loop after changes.
//
// A shortcut set is a dictionary with "menu" (menu path -> archive string) and "tools" (tool
// label -> archive string) listing the customised shortcuts; a set file ("*.tavlo-shortcuts")
// holds one as a property list.

#include "KeyboardShortcutContext.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class Error;
class KeyboardShortcut;
class MenuKeyboardShortcut;
class QMenuBar;
class ToolKeyboardShortcut;
class VTToolManager;

class VANTATAVLOAPP_EXPORT KeyboardShortcutsController
{
public:
    static inline const QString FileExtension = QStringLiteral("tavlo-shortcuts");
    static inline const QString FileType = QStringLiteral("com.vantaworks.vantatavlo.tavlo-shortcuts");
    static inline const QString DefaultSetName = QStringLiteral("Default");
    static inline const QString LocalizedNameKey = QStringLiteral("localizedName");
    static inline const QString CustomShortcutsKey = QStringLiteral("CustomShortcuts-v2");
    static inline const QString OldCustomShortcutsKey = QStringLiteral("CustomShortcuts");
    static inline const QString SetsKey = QStringLiteral("KeyboardShortcutSets-v2");
    static inline const QString OldSetsKey = QStringLiteral("KeyboardShortcutSets");
    static inline const QString ActiveSetKey = QStringLiteral("ActiveKeyboardShortcutSet-v2");
    static inline const QString OldActiveSetKey = QStringLiteral("ActiveKeyboardShortcutSet");

    /// The application's controller, made on first use over the shared tool manager.
    static KeyboardShortcutsController &sharedController();

    /// Builds the tool shortcuts of `tools` and reads the built-in sets in `builtinFolders`.
    KeyboardShortcutsController(VTToolManager &tools, const QStringList &builtinFolders);
    ~KeyboardShortcutsController();

    /// Menu shortcuts come from the first menu bar given; every menu bar given shows the keys.
    void adoptMenuBar(QMenuBar &menuBar);
    /// Lets every menu of the menu bars update its items as when it opens, so that the items a
    /// window hides now show as unavailable.
    void updateMenuItems() const;

    KeyboardShortcutContext &menuContext() { return m_menuContext; }
    KeyboardShortcutContext &toolContext() { return m_toolContext; }
    const std::vector<std::unique_ptr<ToolKeyboardShortcut>> &toolShortcuts() const { return m_toolShortcuts; }
    const std::vector<std::unique_ptr<MenuKeyboardShortcut>> &menuShortcuts() const { return m_menuShortcuts; }
    /// Every shortcut, tools first, for the editor's list.
    std::vector<KeyboardShortcut *> allShortcuts() const;
    bool conflictExists() const { return m_menuContext.contextHasConflict() || m_toolContext.contextHasConflict(); }

    // Sets ---------------------------------------------------------------------------------------
    const QStringList &builtinSetNames() const { return m_builtinNames; }
    PlistDictionary builtinSet(const QString &name) const { return m_builtinSets.dictionaryValue(name); }
    /// The current customisations as a set.
    PlistDictionary archivedShortcutsDictionary() const;
    /// Everything back to factory, then the set's customisations.
    void setArchivedShortcutsDictionary(const PlistDictionary &set);
    /// The user's own sets by name.
    PlistDictionary userSets() const;
    void setUserSets(const PlistDictionary &sets);
    QString activeSetName() const;
    void setActiveSetName(const QString &name);
    /// The active set's content (built-in or own), or null when there is none by that name.
    std::optional<PlistDictionary> setNamed(const QString &name) const;
    /// Makes `name` the active set and applies it.
    bool activateSet(const QString &name);
    /// Stores the current customisations as the own set `name` and makes it active.
    void saveCurrentAsSet(const QString &name);

    // Files --------------------------------------------------------------------------------------
    /// Reads a set file; a file that is not a property list holding a set is refused with a
    /// message, and nothing changes.
    static std::optional<PlistDictionary> readSetFile(const QString &path, Error *error);
    /// Imports a set file as an own set named after the file (a free name "Name 1"... when
    /// `keepBoth` and the name is taken) and, with `activate`, makes it active; false with
    /// `error` when refused.
    bool importSetFile(const QString &path, bool keepBoth, Error *error, bool activate = true);
    /// Writes the set `name` as an XML property list, atomically.
    bool exportSet(const QString &name, const QString &path, Error *error) const;

    /// Writes a queued save now (tests; the event loop does it otherwise).
    void flushPendingSave();
    /// How often "CustomShortcuts-v2" was written.
    int saveCount() const { return m_saveCount; }

private:
    void applyStartupState(bool menusOnly);
    void shortcutSaved();
    void writeCustomizations();

    KeyboardShortcutContext m_toolContext;
    KeyboardShortcutContext m_menuContext;
    std::vector<std::unique_ptr<ToolKeyboardShortcut>> m_toolShortcuts;
    std::vector<std::unique_ptr<MenuKeyboardShortcut>> m_menuShortcuts;
    QList<QPointer<QMenuBar>> m_menuBars;
    PlistDictionary m_builtinSets;
    QStringList m_builtinNames;
    bool m_applying = false;
    bool m_needsSave = false;
    int m_saveCount = 0;
    /// Queued saves die with the controller.
    QObject m_queue;
};
