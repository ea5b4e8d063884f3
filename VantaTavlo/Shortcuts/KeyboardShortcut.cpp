#include "KeyboardShortcut.h"

#include "KeyboardShortcutContext.h"

#include "Tools/ToolStrings.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTextBoundaryFinder>

namespace {

Q_LOGGING_CATEGORY(lcShortcuts, "vantatavlo.shortcuts", QtWarningMsg)

struct Modifier
{
    QChar glyph;
    QChar ascii;
    quint32 flag;
};

// In the order archive strings write them.
const Modifier modifiers[] = {
    {QChar(0x2303), QLatin1Char('^'), KeyboardShortcut::ControlFlag},
    {QChar(0x2325), QLatin1Char('~'), KeyboardShortcut::OptionFlag},
    {QChar(0x21E7), QLatin1Char('$'), KeyboardShortcut::ShiftFlag},
    {QChar(0x2318), QLatin1Char('@'), KeyboardShortcut::CommandFlag},
};

quint32 flagForGlyph(QChar c)
{
    for (const Modifier &modifier : modifiers) {
        if (c == modifier.glyph || c == modifier.ascii)
            return modifier.flag;
    }
    return 0;
}

/// The special keys by the names archive strings give them, with their Qt keys.
const QHash<QString, int> &specialKeys()
{
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> table = {
            {QStringLiteral("Return"), Qt::Key_Return},     {QStringLiteral("Tab"), Qt::Key_Tab},
            {QStringLiteral("Space"), Qt::Key_Space},       {QStringLiteral("Backspace"), Qt::Key_Backspace},
            {QStringLiteral("Esc"), Qt::Key_Escape},        {QStringLiteral("Clear"), Qt::Key_Clear},
            {QStringLiteral("Enter"), Qt::Key_Enter},       {QStringLiteral("Help"), Qt::Key_Help},
            {QStringLiteral("Home"), Qt::Key_Home},         {QStringLiteral("PgUp"), Qt::Key_PageUp},
            {QStringLiteral("Del"), Qt::Key_Delete},        {QStringLiteral("End"), Qt::Key_End},
            {QStringLiteral("PgDown"), Qt::Key_PageDown},   {QStringLiteral("Left"), Qt::Key_Left},
            {QStringLiteral("Right"), Qt::Key_Right},       {QStringLiteral("Down"), Qt::Key_Down},
            {QStringLiteral("Up"), Qt::Key_Up},
        };
        for (int i = 1; i <= 20; ++i)
            table.insert(QStringLiteral("F%1").arg(i), Qt::Key_F1 + i - 1);
        return table;
    }();
    return keys;
}

} // namespace

KeyboardShortcut::KeyboardShortcut() = default;

KeyboardShortcut::~KeyboardShortcut()
{
    if (m_context)
        m_context->removeShortcut(this);
}

QString KeyboardShortcut::archiveStringForSettings(const std::optional<ShortcutSettings> &settings)
{
    if (!settings || !settings->characters || settings->characters->isEmpty())
        return {};
    QString result;
    for (const Modifier &modifier : modifiers) {
        if (settings->modifierFlags & modifier.flag)
            result += modifier.glyph;
    }
    return result + *settings->characters;
}

ShortcutSettings KeyboardShortcut::settingsForArchiveString(const QString &string)
{
    ShortcutSettings settings;
    if (string.isEmpty())
        return settings;
    const qsizetype n = string.size();
    qsizetype split = n - 1;
    for (qsizetype i = 0; i < n - 1; ++i) {
        if (!flagForGlyph(string.at(i))) {
            split = i;
            break;
        }
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string.left(split));
    qsizetype start = 0;
    while (start < split) {
        qsizetype end = finder.toNextBoundary();
        if (end < 0 || end > split)
            end = split;
        const QString sequence = string.mid(start, end - start);
        const quint32 flag = sequence.size() == 1 ? flagForGlyph(sequence.at(0)) : 0;
        if (flag)
            settings.modifierFlags |= flag;
        else
            qCWarning(lcShortcuts, "Ignoring unknown key command modifier flag \"%s\".", qPrintable(sequence));
        start = end;
    }
    settings.characters = string.mid(split);
    return settings;
}

bool KeyboardShortcut::isSpecialKey(const QString &characters)
{
    return specialKeys().contains(characters);
}

int KeyboardShortcut::specialKeyCode(const QString &characters)
{
    return specialKeys().value(characters, 0);
}

QKeySequence KeyboardShortcut::keySequenceForSettings(const ShortcutSettings &settings)
{
    if (!settings.characters || settings.characters->isEmpty())
        return {};
    int key = specialKeys().value(*settings.characters, 0);
    if (!key) {
        const QKeySequence plain(settings.characters->toUpper());
        key = plain.isEmpty() ? 0 : plain[0].key();
    }
    if (!key)
        return {};
    Qt::KeyboardModifiers mods;
    if (settings.modifierFlags & CommandFlag)
        mods |= Qt::ControlModifier;
    if (settings.modifierFlags & ControlFlag)
        mods |= Qt::MetaModifier;
    if (settings.modifierFlags & OptionFlag)
        mods |= Qt::AltModifier;
    if (settings.modifierFlags & ShiftFlag)
        mods |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

ShortcutSettings KeyboardShortcut::settingsForKeySequence(const QKeySequence &sequence)
{
    ShortcutSettings settings;
    if (sequence.isEmpty())
        return settings;
    const QKeyCombination chord = sequence[0];
    const Qt::KeyboardModifiers mods = chord.keyboardModifiers();
    if (mods & Qt::ControlModifier)
        settings.modifierFlags |= CommandFlag;
    if (mods & Qt::MetaModifier)
        settings.modifierFlags |= ControlFlag;
    if (mods & Qt::AltModifier)
        settings.modifierFlags |= OptionFlag;
    if (mods & Qt::ShiftModifier)
        settings.modifierFlags |= ShiftFlag;
    const int key = chord.key();
    for (auto it = specialKeys().constBegin(); it != specialKeys().constEnd(); ++it) {
        if (it.value() == key) {
            settings.characters = it.key();
            return settings;
        }
    }
    settings.characters = QKeySequence(chord.key()).toString(QKeySequence::PortableText);
    return settings;
}

void KeyboardShortcut::setShortcutContext(KeyboardShortcutContext *context)
{
    if (m_context)
        m_context->removeShortcut(this);
    m_context = context;
    if (m_context)
        m_context->addShortcut(this);
}

void KeyboardShortcut::setCurrentSettings(const std::optional<ShortcutSettings> &settings)
{
    m_characters = settings ? settings->characters : std::nullopt;
    if (m_characters && m_characters->isEmpty())
        m_characters.reset();
    m_keyFlags = settings ? settings->modifierFlags : 0;
}

void KeyboardShortcut::setArchiveString(const QString &string)
{
    if (string.isEmpty()) {
        m_characters.reset();
        m_keyFlags = 0;
        return;
    }
    const ShortcutSettings settings = settingsForArchiveString(string);
    m_characters = settings.characters;
    m_keyFlags = settings.modifierFlags;
}

void KeyboardShortcut::loadArchiveDictionary(const PlistDictionary &dictionary)
{
    const QString characters = dictionary.stringValue(QStringLiteral("characters"));
    m_characters = characters.isEmpty() ? std::nullopt : std::optional<QString>(characters);
    m_keyFlags = quint32(dictionary.value(QStringLiteral("keyFlags")).toInteger());
}

QString KeyboardShortcut::shortcutString() const
{
    const QString warning = localizedWarning();
    return (warning.isEmpty() ? QString() : QStringLiteral("⚠️")) + displayStringForSettings(currentSettings());
}

QString KeyboardShortcut::displayStringForSettings(const std::optional<ShortcutSettings> &settings)
{
    if (!settings)
        return {};
    const QString native = keySequenceForSettings(*settings).toString(QKeySequence::NativeText);
    // Keys Qt has no name for keep the characters they were stored with.
    return native.isEmpty() ? archiveStringForSettings(settings) : native;
}

void KeyboardShortcut::setSavedSettings(const std::optional<ShortcutSettings> &settings)
{
    const QString old = savedShortcutString();
    if (m_context)
        m_context->removeShortcutForString(this, old);
    m_saved = settings;
    if (m_context)
        m_context->addShortcutForString(this, savedShortcutString());
}

bool KeyboardShortcut::hasCustomSettings() const
{
    if (!m_saved)
        return true;
    return !m_factory || *m_saved != *m_factory;
}

void KeyboardShortcut::save()
{
    setSavedSettings(currentSettings());
}

void KeyboardShortcut::revert()
{
    setCurrentSettings(m_saved);
}

void KeyboardShortcut::loadFactorySettings(const std::function<void()> &block)
{
    block();
    m_factory = currentSettings();
    setSavedSettings(currentSettings());
}

void KeyboardShortcut::resetToFactorySettings()
{
    const ShortcutSettings factory = m_factory.value_or(ShortcutSettings{});
    if (currentSettings() == factory)
        return;
    setCurrentSettings(factory);
    save();
}

QString KeyboardShortcut::localizedWarning() const
{
    if (!m_context)
        return {};
    const std::vector<KeyboardShortcut *> sharing = m_context->conflictingShortcuts(this);
    if (sharing.empty())
        return {};
    QString text = ToolStrings::localized("⚠️ The following items share this keyboard shortcut:\n\n");
    for (const KeyboardShortcut *shortcut : sharing)
        text += QStringLiteral("•\u00A0%1\n").arg(shortcut->name());
    return text;
}
