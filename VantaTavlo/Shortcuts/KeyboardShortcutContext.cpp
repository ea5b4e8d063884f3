/*
 * Keeps a list of watched shortcuts with two indexes beside it, one by saved string and one by
 * archive identifier, and derives the conflict flags from the first. Filing a shortcut under a
 * non-empty string, or taking it out, ends in updateConflicts and then the change observer, so the
 * flags are current when the observer runs. Loading an archive first resets the watched shortcuts,
 * then reaches the ones it names through the identifier index. The shortcuts are not owned here.
 */
#include "KeyboardShortcutContext.h"

#include "KeyboardShortcut.h"

#include <algorithm>

KeyboardShortcutContext::KeyboardShortcutContext() = default;

KeyboardShortcutContext::~KeyboardShortcutContext()
{
    // The loop runs over a copy, so a removeShortcut call made while a shortcut is being detached
    // cannot invalidate the iteration.
    for (KeyboardShortcut *shortcut : std::vector<KeyboardShortcut *>(m_watched))
        shortcut->setShortcutContext(nullptr);
}

void KeyboardShortcutContext::addShortcut(KeyboardShortcut *shortcut)
{
    Q_ASSERT(std::find(m_watched.begin(), m_watched.end(), shortcut) == m_watched.end());
    m_watched.push_back(shortcut);
    const QString identifier = shortcut->archiveIdentifier();
    // The first shortcut added under an identifier keeps it. A later one with the same identifier,
    // or one with none, is still watched and checked for conflicts, but archives do not reach it.
    if (!identifier.isEmpty() && !m_byIdentifier.contains(identifier))
        m_byIdentifier.insert(identifier, shortcut);
    if (shortcut->savedSettings())
        addShortcutForString(shortcut, shortcut->savedShortcutString());
}

void KeyboardShortcutContext::removeShortcut(KeyboardShortcut *shortcut)
{
    const QString identifier = shortcut->archiveIdentifier();
    // The entry goes only if it points to this very shortcut, so removing a duplicate leaves the
    // first holder's entry in place.
    if (m_byIdentifier.value(identifier) == shortcut)
        m_byIdentifier.remove(identifier);
    removeShortcutForString(shortcut, shortcut->savedShortcutString());
    m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), shortcut), m_watched.end());
}

void KeyboardShortcutContext::addShortcutForString(KeyboardShortcut *shortcut, const QString &string)
{
    if (string.isEmpty())
        return;
    auto entry = std::find_if(m_byString.begin(), m_byString.end(), [&](const auto &pair) { return pair.first == string; });
    if (entry == m_byString.end()) {
        m_byString.push_back({string, {}});
        // push_back may reallocate and so invalidates the iterator; the new pair is the last one.
        entry = m_byString.end() - 1;
    }
    if (std::find(entry->second.begin(), entry->second.end(), shortcut) == entry->second.end())
        entry->second.push_back(shortcut);
    updateConflicts(string);
    savedSettingsDidChange();
}

void KeyboardShortcutContext::removeShortcutForString(KeyboardShortcut *shortcut, const QString &string)
{
    if (string.isEmpty())
        return;
    auto entry = std::find_if(m_byString.begin(), m_byString.end(), [&](const auto &pair) { return pair.first == string; });
    if (entry != m_byString.end()) {
        auto &list = entry->second;
        list.erase(std::remove(list.begin(), list.end(), shortcut), list.end());
        if (list.empty())
            m_byString.erase(entry);
    }
    // updateConflicts visits only shortcuts still filed under the string, so the one just taken
    // out must have its flag cleared here.
    shortcut->setHasConflictsInContext(false);
    updateConflicts(string);
    savedSettingsDidChange();
}

std::vector<KeyboardShortcut *> KeyboardShortcutContext::shortcutsForString(const QString &string) const
{
    for (const auto &[key, list] : m_byString) {
        if (key == string)
            return list;
    }
    return {};
}

std::vector<KeyboardShortcut *> KeyboardShortcutContext::conflictingShortcuts(const KeyboardShortcut *shortcut) const
{
    const QString saved = shortcut->savedShortcutString();
    if (saved.isEmpty())
        return {};
    std::vector<KeyboardShortcut *> sharing = shortcutsForString(saved);
    return sharing.size() >= 2 ? sharing : std::vector<KeyboardShortcut *>{};
}

KeyboardShortcut *KeyboardShortcutContext::shortcutWithIdentifier(const QString &identifier) const
{
    return m_byIdentifier.value(identifier, nullptr);
}

void KeyboardShortcutContext::updateConflicts(const QString &string)
{
    const std::vector<KeyboardShortcut *> list = shortcutsForString(string);
    // When A and B share a string and B leaves, the list holds A alone, so conflict is false and
    // A's flag is cleared too.
    const bool conflict = list.size() >= 2;
    for (KeyboardShortcut *shortcut : list)
        shortcut->setHasConflictsInContext(conflict);
    if (conflict) {
        m_hasConflict = true;
        return;
    }
    // This string is free of conflict, but another may not be, so the context's flag is worked out
    // again from the flags of all filed shortcuts.
    m_hasConflict = false;
    for (const auto &[key, shortcuts] : m_byString) {
        for (const KeyboardShortcut *shortcut : shortcuts)
            m_hasConflict = m_hasConflict || shortcut->hasConflictsInContext();
    }
}

PlistDictionary KeyboardShortcutContext::archiveDictionary() const
{
    PlistDictionary result;
    for (KeyboardShortcut *shortcut : m_watched) {
        const QString identifier = shortcut->archiveIdentifier();
        // Skips a shortcut whose identifier belongs to another one, which would otherwise
        // overwrite that one's entry.
        if (m_byIdentifier.value(identifier) != shortcut || !shortcut->hasCustomSettings())
            continue;
        result.insert(identifier, shortcut->archiveString());
    }
    return result;
}

void KeyboardShortcutContext::resetAll()
{
    for (KeyboardShortcut *shortcut : std::vector<KeyboardShortcut *>(m_watched))
        shortcut->resetToFactorySettings();
}

void KeyboardShortcutContext::setArchiveDictionary(const PlistDictionary &dictionary)
{
    // Resetting first means that shortcuts the dictionary does not name end up with their factory
    // settings instead of keeping earlier customisations.
    resetAll();
    for (const QString &identifier : dictionary.keys()) {
        KeyboardShortcut *shortcut = shortcutWithIdentifier(identifier);
        if (!shortcut)
            continue;
        const Plist &value = dictionary.value(identifier);
        if (value.isString())
            shortcut->setArchiveString(value.toString());
        else if (value.isDictionary())
            shortcut->loadArchiveDictionary(value.toDictionary());
        else
            continue;
        shortcut->save();
    }
}

void KeyboardShortcutContext::setOldArchiveDictionaries(const PlistArray &array)
{
    resetAll();
    for (const Plist &element : array) {
        if (!element.isDictionary())
            continue;
        const PlistDictionary &entry = element.toDictionary();
        KeyboardShortcut *shortcut = shortcutWithIdentifier(entry.stringValue(QStringLiteral("id")));
        if (!shortcut)
            continue;
        shortcut->loadArchiveDictionary(entry.dictionaryValue(QStringLiteral("shortcut")));
        shortcut->save();
    }
}
