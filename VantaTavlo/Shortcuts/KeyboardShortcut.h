#pragma once
// One customisable keyboard shortcut of a menu command or a canvas tool, with three
// generations of settings: factory (out of the box), saved and current. Settings are written
// as archive strings: the modifier glyphs in the order ⌃ ⌥ ⇧ ⌘, then the key ("⇧⌘K"); special
// keys are written by a name that is the same on every keyboard layout ("F1", "Return").
//
// On this system ⌘ stands for the Ctrl key, ⌃ for the Meta (Super) key, ⌥ for Alt and ⇧ for
// Shift, so an archive string written elsewhere keeps its meaning here.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <optional>

class KeyboardShortcutContext;

/// Key and modifiers of a shortcut. Equal when their keys and modifiers are equal.
struct VANTATAVLOAPP_EXPORT ShortcutSettings
{
    std::optional<QString> characters;
    quint32 modifierFlags = 0;

    bool operator==(const ShortcutSettings &other) const
    {
        return characters.value_or(QString()) == other.characters.value_or(QString()) && modifierFlags == other.modifierFlags;
    }
    bool operator!=(const ShortcutSettings &other) const { return !(*this == other); }
};

class VANTATAVLOAPP_EXPORT KeyboardShortcut
{
public:
    // Modifier flag bits as archive strings and set files carry them.
    static constexpr quint32 ShiftFlag = 1u << 17;
    static constexpr quint32 ControlFlag = 1u << 18;
    static constexpr quint32 OptionFlag = 1u << 19;
    static constexpr quint32 CommandFlag = 1u << 20;
    static constexpr quint32 FunctionFlag = 1u << 23;
    static constexpr quint32 CommandKeysMask = ControlFlag | OptionFlag | CommandFlag;

    static inline const QString CharactersProperty = QStringLiteral("characters");
    static inline const QString KeyFlagsProperty = QStringLiteral("keyFlags");

    KeyboardShortcut();
    virtual ~KeyboardShortcut();
    KeyboardShortcut(const KeyboardShortcut &) = delete;
    KeyboardShortcut &operator=(const KeyboardShortcut &) = delete;

    // Archive strings --------------------------------------------------------------------------
    static QString archiveStringForSettings(const std::optional<ShortcutSettings> &settings);
    /// Reads glyphs or their ASCII forms ("@$K" reads like "⇧⌘K"); the last unit is always the key.
    static ShortcutSettings settingsForArchiveString(const QString &string);
    /// Whether `characters` names one of the special keys (function, arrow, Return...).
    static bool isSpecialKey(const QString &characters);
    /// The Qt key of a special key's name; 0 for any other characters.
    static int specialKeyCode(const QString &characters);
    /// The Qt key sequence for settings (Command as Ctrl, Control as Meta); empty without a key.
    static QKeySequence keySequenceForSettings(const ShortcutSettings &settings);
    /// Settings for a Qt key sequence's first chord.
    static ShortcutSettings settingsForKeySequence(const QKeySequence &sequence);

    // Identity ---------------------------------------------------------------------------------
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    /// The key of the shortcut in archive dictionaries (the name by default).
    virtual QString archiveIdentifier() const { return m_name; }
    KeyboardShortcutContext *shortcutContext() const { return m_context; }
    void setShortcutContext(KeyboardShortcutContext *context);

    // Current settings -------------------------------------------------------------------------
    std::optional<QString> characters() const { return m_characters; }
    void setCharacters(const std::optional<QString> &characters) { m_characters = characters; }
    virtual quint32 keyFlags() const { return m_keyFlags; }
    void setKeyFlags(quint32 flags) { m_keyFlags = flags; }
    ShortcutSettings currentSettings() const { return {m_characters, keyFlags()}; }
    void setCurrentSettings(const std::optional<ShortcutSettings> &settings);
    QString archiveString() const { return archiveStringForSettings(currentSettings()); }
    void setArchiveString(const QString &string);
    /// Reads the per-shortcut dictionary of the earlier preference format.
    void loadArchiveDictionary(const PlistDictionary &dictionary);
    /// What the editor shows: a warning sign when there is a warning, then the key sequence as
    /// the desktop spells it (Ctrl+Shift+K), never the stored glyphs.
    QString shortcutString() const;
    /// The key sequence of settings as the desktop spells it; empty without a key.
    static QString displayStringForSettings(const std::optional<ShortcutSettings> &settings);

    // Saved and factory settings ---------------------------------------------------------------
    const std::optional<ShortcutSettings> &savedSettings() const { return m_saved; }
    void setSavedSettings(const std::optional<ShortcutSettings> &settings);
    const std::optional<ShortcutSettings> &factorySettings() const { return m_factory; }
    QString savedShortcutString() const { return archiveStringForSettings(m_saved); }
    QString factoryShortcutString() const { return archiveStringForSettings(m_factory); }
    bool hasCustomSettings() const;
    virtual void save();
    virtual void revert();
    /// Runs `block` (which sets the current settings); they become saved and factory settings.
    void loadFactorySettings(const std::function<void()> &block);
    void resetToFactorySettings();

    // Conflicts and warnings -------------------------------------------------------------------
    bool hasConflictsInContext() const { return m_hasConflicts; }
    void setHasConflictsInContext(bool conflicts) { m_hasConflicts = conflicts; }
    /// The conflict warning (the items sharing the saved shortcut), or empty.
    virtual QString localizedWarning() const;
    virtual bool isAvailable() const { return true; }

private:
    QString m_name;
    KeyboardShortcutContext *m_context = nullptr;
    std::optional<QString> m_characters;
    quint32 m_keyFlags = 0;
    std::optional<ShortcutSettings> m_saved;
    std::optional<ShortcutSettings> m_factory;
    bool m_hasConflicts = false;
};
