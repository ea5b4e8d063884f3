#pragma once
// A set of shortcuts that compete for the same keys: the menu commands, or the tools (a tool's
// one-key hot key may equal a menu shortcut without modifiers). Shortcuts are filed under
// their saved archive strings, so two saved with the same string conflict; and under their
// archive identifiers, through which archive dictionaries (identifier -> archive string) are
// read and written.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <vector>

class KeyboardShortcut;

class VANTATAVLOAPP_EXPORT KeyboardShortcutContext
{
public:
    KeyboardShortcutContext();
    ~KeyboardShortcutContext();

    void addShortcut(KeyboardShortcut *shortcut);
    void removeShortcut(KeyboardShortcut *shortcut);
    void addShortcutForString(KeyboardShortcut *shortcut, const QString &string);
    void removeShortcutForString(KeyboardShortcut *shortcut, const QString &string);
    std::vector<KeyboardShortcut *> shortcutsForString(const QString &string) const;
    /// The shortcuts sharing `shortcut`'s saved string when two or more do (itself included).
    std::vector<KeyboardShortcut *> conflictingShortcuts(const KeyboardShortcut *shortcut) const;
    KeyboardShortcut *shortcutWithIdentifier(const QString &identifier) const;
    const std::vector<KeyboardShortcut *> &shortcuts() const { return m_watched; }

    bool contextHasConflict() const { return m_hasConflict; }

    /// Identifier -> archive string of every customised shortcut ("" for a removed key).
    PlistDictionary archiveDictionary() const;
    /// Everything back to factory, then the dictionary's customisations, each saved. Values
    /// that are neither strings nor dictionaries are skipped.
    void setArchiveDictionary(const PlistDictionary &dictionary);
    /// The earlier format: an array of {"id", "shortcut"} dictionaries.
    void setOldArchiveDictionaries(const PlistArray &array);

    /// Told around every change of a watched shortcut's saved settings.
    void setChangeObserver(std::function<void()> observer) { m_changed = std::move(observer); }
    void savedSettingsDidChange() const
    {
        if (m_changed)
            m_changed();
    }

private:
    void updateConflicts(const QString &string);
    void resetAll();

    std::vector<std::pair<QString, std::vector<KeyboardShortcut *>>> m_byString;
    QHash<QString, KeyboardShortcut *> m_byIdentifier;
    std::vector<KeyboardShortcut *> m_watched;
    bool m_hasConflict = false;
    std::function<void()> m_changed;
};
