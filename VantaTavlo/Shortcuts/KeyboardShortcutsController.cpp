/*
 * Loads and stores the shortcut customisations and switches between named sets. Construction
 * collects the built-in sets, makes the tool shortcuts and applies the state kept in the
 * preferences; the first menu bar with commands then supplies the menu shortcuts, and the menu
 * half of that state is applied again. A change reported by either context queues one write for a
 * later turn of the event loop, unless m_applying marks it as part of a bulk load. Activating a
 * set stores its name, applies it under that flag and writes at once. Preferences are read with a
 * fallback to the earlier keys but written under the new keys only.
 */
#include "KeyboardShortcutsController.h"

#include "CommandShortcuts.h"
#include "KeyboardShortcut.h"

#include "Tools/ToolCatalogue.h"
#include "Tools/ToolStrings.h"
#include "Tools/VTToolManager.h"

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

Q_LOGGING_CATEGORY(lcShortcutSets, "vantatavlo.shortcuts", QtWarningMsg)

const QString MenuKey = QStringLiteral("menu");
const QString ToolsKey = QStringLiteral("tools");

/// Preferences keep plain values: dictionaries, arrays, strings and numbers.
QVariant toVariant(const Plist &value)
{
    // Converts recursively, so nested dictionaries and arrays become plain maps and lists at every
    // depth. A type without a case here turns into an invalid QVariant.
    switch (value.type()) {
    case Plist::Type::Dictionary: {
        QVariantMap map;
        for (const auto &[key, item] : value.toDictionary())
            map.insert(key, toVariant(item));
        return map;
    }
    case Plist::Type::Array: {
        QVariantList list;
        for (const Plist &item : value.toArray())
            list << toVariant(item);
        return list;
    }
    case Plist::Type::String: return value.toString();
    case Plist::Type::Integer: return value.toInteger();
    case Plist::Type::Boolean: return value.toBool();
    case Plist::Type::Real: return value.toReal();
    default: return {};
    }
}

Plist fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        PlistDictionary dictionary;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            dictionary.insert(it.key(), fromVariant(it.value()));
        return dictionary;
    }
    case QMetaType::QVariantList:
    // A list may also arrive as a QStringList; toList() accepts both forms, so they share one
    // branch.
    case QMetaType::QStringList: {
        PlistArray array;
        for (const QVariant &item : value.toList())
            array.push_back(fromVariant(item));
        return array;
    }
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Double: return value.toDouble();
    // The integer widths all become one 64-bit integer, so a number compares alike whichever width
    // the preferences handed back.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    default: return {};
    }
}

Plist preferenceValue(const QString &key, const QString &oldKey, const QVariant &oldDefault)
{
    VFPreference *old = VFPreference::preferenceForKey(oldKey, oldDefault);
    // The value found under the old key is handed over as the default for the new key. A value
    // already stored under the new key therefore wins, and the old one counts only until then.
    VFPreference *current = VFPreference::preferenceForKey(key, old->objectValue());
    return fromVariant(current->objectValue());
}

/// A menu command's shortcut is kept under its menu path; where an earlier version had the
/// command under another submenu, a customisation saved there belongs to today's path.
QString currentMenuIdentifier(const QString &identifier)
{
    // "Spelling and Grammar" became "Spelling" when grammar checking went.
    static const std::pair<QString, QString> moved[] = {
        {MenuKeyboardShortcut::identifierForPath({QStringLiteral("Edit"), QStringLiteral("Spelling and Grammar"), QString()}),
         MenuKeyboardShortcut::identifierForPath({QStringLiteral("Edit"), QStringLiteral("Spelling"), QString()})},
    };
    for (const auto &[before, now] : moved)
        if (identifier.startsWith(before))
            return now + identifier.mid(before.size());
    return identifier;
}

/// A set's menu customisations under today's menu paths; one saved under today's path wins
/// over one saved under an earlier path of the same command.
PlistDictionary withCurrentMenuPaths(const PlistDictionary &menu)
{
    PlistDictionary current;
    for (const QString &identifier : menu.keys()) {
        const QString now = currentMenuIdentifier(identifier);
        // An entry under an earlier path is dropped when the set also holds today's path,
        // whichever of the two comes first in keys(). Entries that were not moved pass through
        // unchanged.
        if (now == identifier || !menu.contains(now))
            current.insert(now, menu.value(identifier));
    }
    return current;
}

/// The earlier array form ({"id", "shortcut"} entries) under today's menu paths.
PlistArray withCurrentMenuPaths(const PlistArray &entries)
{
    PlistArray current;
    for (const Plist &element : entries) {
        if (!element.isDictionary()) {
            // Elements that are not dictionaries are passed on untouched, since
            // setOldArchiveDictionaries skips them itself.
            current.push_back(element);
            continue;
        }
        PlistDictionary entry = element.toDictionary();
        entry.insert(QStringLiteral("id"), currentMenuIdentifier(entry.stringValue(QStringLiteral("id"))));
        current.push_back(entry);
    }
    return current;
}

// Code 1 is used for a file that cannot be read as a set and for an unknown set name in exportSet;
// a failed write there uses code 2. The message shows the file name without its folder.
Error setFileError(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("VantaTavloShortcutsErrorDomain"), 1,
                 ToolStrings::localized("The file “%@” is not a keyboard shortcut set.")
                     .replace(QLatin1String("%@"), QFileInfo(path).fileName()),
                 reason);
}

/// A set is a dictionary whose "menu" and "tools" entries, when present, are dictionaries.
bool isShortcutSet(const Plist &value)
{
    if (!value.isDictionary())
        return false;
    const PlistDictionary &set = value.toDictionary();
    for (const QString &key : {MenuKey, ToolsKey}) {
        const Plist &entry = set.value(key);
        // A missing entry reads as Null and is accepted, so an empty dictionary is a valid set,
        // one without customisations.
        if (entry.type() != Plist::Type::Null && !entry.isDictionary())
            return false;
    }
    return true;
}

} // namespace

KeyboardShortcutsController &KeyboardShortcutsController::sharedController()
{
    // Built once, on the first call, and never deleted, so its destructor does not run at exit.
    // The application object must exist by then, because the folder lookups depend on it.
    static KeyboardShortcutsController *controller = [] {
        QStringList folders;
        for (const QString &base : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
            folders << QDir(base).filePath(QStringLiteral("Shortcuts"));
        // The folder beside the program comes last. As the constructor keeps the first set of each
        // name, a file in an application data folder takes precedence over one of the same name
        // here.
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/vantatavlo/Shortcuts"));
        return new KeyboardShortcutsController(VTToolManager::sharedToolManager(), folders);
    }();
    return *controller;
}

KeyboardShortcutsController::KeyboardShortcutsController(VTToolManager &tools, const QStringList &builtinFolders)
{
    // Built-in sets: "Default" first, then the set files of the resources.
    PlistDictionary defaults;
    defaults.insert(LocalizedNameKey, ToolStrings::localized("Default"));
    defaults.insert(MenuKey, PlistDictionary());
    defaults.insert(ToolsKey, PlistDictionary());
    // "Default" is entered before any folder is read, so a set file with that base name is skipped
    // as a duplicate.
    m_builtinSets.insert(DefaultSetName, defaults);
    m_builtinNames << DefaultSetName;
    for (const QString &folder : builtinFolders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.") + FileExtension}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            const QString name = file.completeBaseName();
            if (m_builtinNames.contains(name)) {
                qCWarning(lcShortcutSets, "Skipping duplicate shortcut set %s", qPrintable(file.filePath()));
                continue;
            }
            Error error;
            const auto set = readSetFile(file.filePath(), &error);
            if (!set) {
                qCWarning(lcShortcutSets, "Unable to parse built-in shortcut set %s: %s", qPrintable(file.filePath()),
                          qPrintable(error.localizedDescription()));
                continue;
            }
            m_builtinSets.insert(name, *set);
            // The name is taken only after the file has been read successfully, so a broken file
            // does not block a good one of the same name in a later folder.
            m_builtinNames << name;
        }
    }

    for (VTTool *tool : tools.toolbarTools()) {
        auto shortcut = std::make_unique<ToolKeyboardShortcut>(*tool);
        shortcut->setShortcutContext(&m_toolContext);
        const QString key = ToolCatalogue::factoryHotKeys().value(tool->label());
        // The raw pointer is taken because the unique_ptr is moved into m_toolShortcuts below; the
        // lambda captures it and the key by value, so neither refers to this loop's variables.
        ToolKeyboardShortcut *raw = shortcut.get();
        shortcut->loadFactorySettings([raw, key] {
            // A tool without a factory hot key gets nullopt, not an empty string.
            raw->setCharacters(key.isEmpty() ? std::nullopt : std::optional<QString>(key));
            raw->save();
        });
        m_toolShortcuts.push_back(std::move(shortcut));
    }
    // The observers are set after the tool shortcuts are built, so loading the factory keys does
    // not count as a change by the user.
    m_toolContext.setChangeObserver([this] { shortcutSaved(); });
    m_menuContext.setChangeObserver([this] { shortcutSaved(); });
    applyStartupState(false);
    // A migrated earlier form is written back in the new form.
    m_needsSave = true;
    // m_queue is the timer's context object, so Qt drops the call if the controller is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, &m_queue, [this] { flushPendingSave(); });
}

KeyboardShortcutsController::~KeyboardShortcutsController()
{
    // The observers go first, so that shortcuts leaving their contexts while being destroyed
    // cannot call shortcutSaved on a controller that is going away.
    m_toolContext.setChangeObserver({});
    m_menuContext.setChangeObserver({});
    m_toolShortcuts.clear();
    m_menuShortcuts.clear();
}

void KeyboardShortcutsController::adoptMenuBar(QMenuBar &menuBar)
{
    // Menu bars destroyed since the last call have left null pointers behind.
    m_menuBars.removeAll(nullptr);
    if (!m_menuBars.contains(&menuBar))
        m_menuBars << &menuBar;
    // The commands are collected once. If a bar yields none, the list stays empty and the next bar
    // adopted supplies them instead.
    if (m_menuShortcuts.empty()) {
        forEachMenuItem(menuBar, [this](QAction &action, const QStringList &path) {
            const QString identifier = MenuKeyboardShortcut::identifierForPath(path);
            // When two items have the same path, the first one gets the shortcut and the later one
            // is passed over.
            if (m_menuContext.shortcutWithIdentifier(identifier))
                return;
            auto shortcut = std::make_unique<MenuKeyboardShortcut>(identifier);
            shortcut->setName(path.constLast());
            shortcut->setShortcutContext(&m_menuContext);
            // The factory settings are taken from the action itself, so the first menu bar must
            // arrive with its built-in keys still set; keys changed beforehand would become the
            // factory ones.
            const ShortcutSettings factory = MenuKeyboardShortcut::factorySettingsForAction(action);
            MenuKeyboardShortcut *raw = shortcut.get();
            raw->loadFactorySettings([raw, factory] { raw->setCurrentSettings(factory); });
            raw->setMenuBars(&m_menuBars);
            m_menuShortcuts.push_back(std::move(shortcut));
        });
        // The constructor applied the stored state while the menu context was still empty, so its
        // menu entries matched nothing. They are applied again now, with the tools left as they
        // are.
        applyStartupState(true);
    }
    for (const auto &shortcut : m_menuShortcuts) {
        // Only customised shortcuts are pushed, and only into the bar just given, as the others
        // already match the keys its actions were made with.
        if (shortcut->hasCustomSettings())
            shortcut->updateMenuItems({QPointer<QMenuBar>(&menuBar)});
    }
}

void KeyboardShortcutsController::updateMenuItems() const
{
    const std::function<void(QMenu &)> update = [&update](QMenu &menu) {
        // The signal comes before the actions are read, so submenus that a handler adds or
        // replaces are visited as well. The lambda captures update by reference in order to call
        // itself.
        Q_EMIT menu.aboutToShow();
        for (QAction *action : menu.actions())
            if (QMenu *submenu = action->menu())
                update(*submenu);
    };
    for (const QPointer<QMenuBar> &bar : m_menuBars)
        if (bar)
            for (QAction *top : bar->actions())
                if (QMenu *menu = top->menu())
                    update(*menu);
}

std::vector<KeyboardShortcut *> KeyboardShortcutsController::allShortcuts() const
{
    std::vector<KeyboardShortcut *> all;
    for (const auto &shortcut : m_toolShortcuts)
        all.push_back(shortcut.get());
    for (const auto &shortcut : m_menuShortcuts)
        all.push_back(shortcut.get());
    return all;
}

void KeyboardShortcutsController::applyStartupState(bool menusOnly)
{
    const QString active = activeSetName();
    PlistDictionary set;
    bool old = false;
    PlistArray oldArray;
    // A built-in active set is taken from the built-ins. For any other name the stored
    // customisations are used, without looking the name up among the user's own sets.
    if (m_builtinSets.value(active).isDictionary()) {
        set = m_builtinSets.dictionaryValue(active);
    } else {
        const Plist stored = preferenceValue(CustomShortcutsKey, OldCustomShortcutsKey, QVariantList());
        if (stored.isDictionary())
            set = stored.toDictionary();
        else if (stored.isArray()) {
            // An array is the earlier format, recognised by its type alone. It mixes menu and tool
            // entries in one list, so both contexts get all of it and each ignores the identifiers
            // it does not know. Only the menu context needs the paths brought up to date.
            old = true;
            oldArray = stored.toArray();
        }
    }
    // Applying a set saves many shortcuts one by one; the flag keeps shortcutSaved from taking
    // these for changes to be written.
    m_applying = true;
    if (old) {
        m_menuContext.setOldArchiveDictionaries(withCurrentMenuPaths(oldArray));
        if (!menusOnly)
            m_toolContext.setOldArchiveDictionaries(oldArray);
    } else {
        m_menuContext.setArchiveDictionary(withCurrentMenuPaths(set.dictionaryValue(MenuKey)));
        if (!menusOnly)
            m_toolContext.setArchiveDictionary(set.dictionaryValue(ToolsKey));
    }
    m_applying = false;
    // Called once after the whole state is in place, not for each shortcut.
    VTToolManager::sharedToolManager().hotKeysChanged();
}

PlistDictionary KeyboardShortcutsController::archivedShortcutsDictionary() const
{
    PlistDictionary set;
    set.insert(MenuKey, m_menuContext.archiveDictionary());
    set.insert(ToolsKey, m_toolContext.archiveDictionary());
    return set;
}

void KeyboardShortcutsController::setArchivedShortcutsDictionary(const PlistDictionary &set)
{
    // As in applyStartupState, the saves made here queue nothing, so a caller that wants the
    // result stored must set m_needsSave and flush, as activateSet does.
    m_applying = true;
    m_menuContext.setArchiveDictionary(withCurrentMenuPaths(set.dictionaryValue(MenuKey)));
    m_toolContext.setArchiveDictionary(set.dictionaryValue(ToolsKey));
    m_applying = false;
    VTToolManager::sharedToolManager().hotKeysChanged();
}

void KeyboardShortcutsController::shortcutSaved()
{
    // While a write is pending, further changes need no timer of their own. Three shortcuts saved
    // in one turn queue one call, and m_saveCount rises by 1.
    if (m_applying || m_needsSave)
        return;
    m_needsSave = true;
    QTimer::singleShot(0, &m_queue, [this] { flushPendingSave(); });
}

void KeyboardShortcutsController::flushPendingSave()
{
    // A direct call may have written already; the timer queued earlier then finds the flag cleared
    // and does nothing.
    if (!m_needsSave)
        return;
    // Cleared before writing, so a change reported during the write queues a new one instead of
    // being swallowed.
    m_needsSave = false;
    writeCustomizations();
}

void KeyboardShortcutsController::writeCustomizations()
{
    VFPreference::preferenceForKey(CustomShortcutsKey)->setObjectValue(toVariant(archivedShortcutsDictionary()));
    ++m_saveCount;
}

PlistDictionary KeyboardShortcutsController::userSets() const
{
    return preferenceValue(SetsKey, OldSetsKey, QVariantMap()).toDictionary();
}

void KeyboardShortcutsController::setUserSets(const PlistDictionary &sets)
{
    VFPreference::preferenceForKey(SetsKey)->setObjectValue(toVariant(sets));
}

QString KeyboardShortcutsController::activeSetName() const
{
    const QString name = preferenceValue(ActiveSetKey, OldActiveSetKey, DefaultSetName).toString();
    // An empty stored name counts as "Default", so callers get a name that is not empty.
    return name.isEmpty() ? DefaultSetName : name;
}

void KeyboardShortcutsController::setActiveSetName(const QString &name)
{
    VFPreference::preferenceForKey(ActiveSetKey)->setStringValue(name);
}

std::optional<PlistDictionary> KeyboardShortcutsController::setNamed(const QString &name) const
{
    // The user's own set of a name comes before a built-in one only when no built-in has it.
    if (m_builtinSets.value(name).isDictionary())
        return m_builtinSets.dictionaryValue(name);
    const PlistDictionary own = userSets();
    if (own.value(name).isDictionary())
        return own.dictionaryValue(name);
    return std::nullopt;
}

bool KeyboardShortcutsController::activateSet(const QString &name)
{
    // The set is looked up before anything is changed, so an unknown name leaves the active set
    // and the current keys as they were.
    const auto set = setNamed(name);
    if (!set)
        return false;
    setActiveSetName(name);
    setArchivedShortcutsDictionary(*set);
    // Applying the set queued no save, so the flag is raised by hand and the customisations are
    // written before returning.
    m_needsSave = true;
    flushPendingSave();
    return true;
}

void KeyboardShortcutsController::saveCurrentAsSet(const QString &name)
{
    PlistDictionary sets = userSets();
    // An own set already stored under this name is replaced. The current keys stay as they are, so
    // nothing has to be applied afterwards.
    sets.insert(name, archivedShortcutsDictionary());
    setUserSets(sets);
    setActiveSetName(name);
}

std::optional<PlistDictionary> KeyboardShortcutsController::readSetFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = setFileError(path, file.errorString());
        return std::nullopt;
    }
    Error parseError;
    const Plist value = PlistIO::read(file.readAll(), &parseError);
    if (!isShortcutSet(value)) {
        // A Null value means that parsing produced nothing, so the parser's reason is passed on;
        // otherwise the file was a readable property list of the wrong shape.
        if (error)
            *error = setFileError(path, value.type() == Plist::Type::Null
                                            ? parseError.localizedDescription()
                                            : ToolStrings::localized("It does not hold a set of shortcuts."));
        return std::nullopt;
    }
    return value.toDictionary();
}

bool KeyboardShortcutsController::importSetFile(const QString &path, bool keepBoth, Error *error, bool activate)
{
    const auto set = readSetFile(path, error);
    if (!set)
        return false;
    QString name = QFileInfo(path).completeBaseName();
    PlistDictionary sets = userSets();
    if (keepBoth && sets.value(name).isDictionary()) {
        int number = 1;
        // Counts up to the first free number: with "Work" and "Work 1" taken, the import becomes
        // "Work 2". Without keepBoth the existing set is overwritten.
        while (sets.value(QStringLiteral("%1 %2").arg(name).arg(number)).isDictionary())
            ++number;
        name = QStringLiteral("%1 %2").arg(name).arg(number);
    }
    PlistDictionary stored = *set;
    // The display name carried by the file is dropped, as the stored set goes by the name it is
    // filed under.
    stored.remove(LocalizedNameKey);
    sets.insert(name, stored);
    setUserSets(sets);
    // Without activation only the list of own sets has changed; the active name and the current
    // keys stay.
    if (!activate)
        return true;
    setActiveSetName(name);
    setArchivedShortcutsDictionary(stored);
    m_needsSave = true;
    flushPendingSave();
    return true;
}

bool KeyboardShortcutsController::exportSet(const QString &name, const QString &path, Error *error) const
{
    const auto set = setNamed(name);
    if (!set) {
        if (error)
            *error = setFileError(path, ToolStrings::localized("There is no set of shortcuts by that name."));
        return false;
    }
    QSaveFile file(path);
    const QByteArray data = PlistIO::write(Plist(*set), PlistIO::Format::XML);
    // The tests run in order and stop at the first failure. QSaveFile writes to a temporary file
    // and replaces the target only in commit(), so a failed export leaves an existing file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = Error(QStringLiteral("VantaTavloShortcutsErrorDomain"), 2, file.errorString(), QString());
        return false;
    }
    return true;
}
