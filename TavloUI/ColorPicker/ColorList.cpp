/*
 * Keeps named colour lists as JSON files and as shared objects in one process-wide registry. The
 * first call that needs the registry reads the shipped files, then the user's, and keys the lists
 * by name; later calls hand out the same objects. Editing a list changes it in memory and calls
 * its observers; saving it needs write(), which also files it in the registry under its current
 * name. The registry sits behind one non-recursive mutex, so code that holds it must not call a
 * function that locks it.
 */
#include "ColorList.h"

#include <Vanta/Error.h>

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr const char *FormatName = "vantatavlo-colors";
constexpr int FormatVersion = 1;
const QString FileSuffix = QStringLiteral(".vtcolors");
const QString FavoritesFileName = QStringLiteral("Favorites.vtcolors");

// `lists` is unset until the first build. That differs from a built but empty registry: unset
// means the folders still have to be read.
struct Registry
{
    std::mutex lock;
    std::optional<std::map<QString, ColorListPtr>> lists;
    std::vector<std::pair<QString, QString>> problems;
    QString userFolder;    // empty: the standard one
    QString generalFolder; // empty: the built-in lists
    bool offersPencils = true;
};

Registry &registry()
{
    static Registry shared;
    return shared;
}

Error listError(int code, const QString &description, const QString &reason = {})
{
    return Error(QString::fromLatin1(ColorListErrors::Domain), code, description, reason);
}

QString problemText(const Error &error)
{
    const QString &reason = error.localizedFailureReason();
    return reason.isEmpty() ? error.localizedDescription() : error.localizedDescription() + QLatin1Char(' ') + reason;
}

// Paths of the folder's list files, sorted by file name; a folder that does not exist gives none.
// The order matters when two files hold the same list name, since the later one replaces the
// earlier in the registry.
QStringList listFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*") + FileSuffix}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

} // namespace

ColorList::ColorList(QString name) : m_name(std::move(name)) {}

// Takes no lock, because availableColorLists() calls this while holding the registry's mutex and a
// second lock on the same thread would deadlock.
QString ColorList::userListsFolder()
{
    const Registry &r = registry();
    if (!r.userFolder.isEmpty())
        return r.userFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Colors"));
}

QString ColorList::userFilePath(const QString &name)
{
    // A name may hold characters a file name cannot; those become "_".
    QString file = name;
    for (QChar &c : file)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // An empty name gives "_.vtcolors" and ".x" gives "_.x.vtcolors". A leading dot would hide the
    // file on Unix systems, and listFiles() would then leave it out.
    if (file.isEmpty() || file.startsWith(QLatin1Char('.')))
        file.prepend(QLatin1Char('_'));
    return QDir(userListsFolder()).filePath(file + FileSuffix);
}

// All or nothing: one bad entry rejects the whole file, so no half-read list is handed out. It
// does not touch the registry, which lets the build call it under the lock.
ColorListPtr ColorList::fromFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, listError(ColorListErrors::Unreadable, QObject::tr("The colour list could not be opened."),
                                  file.errorString()));
        return nullptr;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonObject root = document.object();
    if (parse.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName)
        || !root.value(QStringLiteral("name")).isString() || !root.value(QStringLiteral("colors")).isArray()) {
        setError(error, listError(ColorListErrors::NotAList, QObject::tr("The file is not a colour list."),
                                  parse.error != QJsonParseError::NoError ? parse.errorString() : QString()));
        return nullptr;
    }
    // A missing version reads as 0 and passes; 1 passes and 2 is refused.
    if (root.value(QStringLiteral("version")).toInt() > FormatVersion) {
        setError(error, listError(ColorListErrors::NotAList,
                                  QObject::tr("The colour list was made by a newer version of the application.")));
        return nullptr;
    }
    auto list = std::make_shared<ColorList>(root.value(QStringLiteral("name")).toString());
    for (const QJsonValue &value : root.value(QStringLiteral("colors")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString key = entry.value(QStringLiteral("key")).toString();
        Error colorError;
        const std::optional<VTColor> color =
            VTColor::fromVariantMap(entry.value(QStringLiteral("color")).toObject().toVariantMap(), &colorError);
        if (key.isEmpty() || !color) {
            setError(error, listError(ColorListErrors::NotAList, QObject::tr("The colour list holds an unreadable colour."),
                                      key.isEmpty() ? QObject::tr("A colour has no name.") : colorError.localizedDescription()));
            return nullptr;
        }
        // Keys are unique within a list: of two entries with the same key the first stays and the
        // later one is dropped.
        if (list->indexOfKey(key) < 0)
            list->m_entries.push_back({key, *color});
    }
    list->m_path = path;
    return list;
}

ColorListPtr ColorList::shippedFromFile(const QString &path, Error *error)
{
    ColorListPtr list = fromFile(path, error);
    if (list) {
        list->m_editable = false;
        list->m_offered = false;
    }
    return list;
}

QString ColorList::favoritesFilePath()
{
    return QDir(userListsFolder()).filePath(FavoritesFileName);
}

// Builds the registry first, so the build's own problems come before this one. That has to happen
// ahead of taking the lock, which availableColorLists() takes itself.
void ColorList::reportLoadProblem(const QString &path, const QString &reason)
{
    availableColorLists();
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    r.problems.emplace_back(path, reason);
}

// Builds the registry on the first call and again after a reset, all under the lock, so a second
// thread waits rather than building twice. The result holds shared pointers to the registry's own
// objects, so an edit shows for everyone who holds the list.
std::vector<ColorListPtr> ColorList::availableColorLists()
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    if (!r.lists) {
        std::map<QString, ColorListPtr> lists;
        // The shipped lists first, so a user's list of the same name takes the place.
        const QString general = r.generalFolder.isEmpty() ? QStringLiteral(":/TavloUI/colors") : r.generalFolder;
        for (const QString &path : listFiles(general)) {
            Error error;
            if (ColorListPtr list = fromFile(path, &error)) {
                list->m_editable = false;
                lists[list->name()] = list;
            } else {
                r.problems.emplace_back(path, problemText(error));
            }
        }
        for (const QString &path : listFiles(userListsFolder())) {
            if (QFileInfo(path).fileName() == FavoritesFileName)
                continue;
            Error error;
            if (ColorListPtr list = fromFile(path, &error))
                lists[list->name()] = list;
            else
                r.problems.emplace_back(path, problemText(error));
        }
        r.lists = std::move(lists);
    }
    std::vector<ColorListPtr> result;
    result.reserve(r.lists->size());
    // With the pencils switched off, only the read-only list of that name is held back here. The
    // registry keeps it, so switching them on again needs no rebuild.
    for (const auto &entry : *r.lists)
        if (r.offersPencils || entry.second->isEditable() || entry.first != QLatin1String(PencilsListName))
            result.push_back(entry.second);
    return result;
}

bool ColorList::offersPencils()
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    return r.offersPencils;
}

void ColorList::setOffersPencils(bool offers)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    r.offersPencils = offers;
}

// The lists arrive in plain string order of their registry keys, and the stable sort keeps that
// order for names the collator finds equal.
std::vector<ColorListPtr> ColorList::sortedAvailableColorLists()
{
    std::vector<ColorListPtr> lists = availableColorLists();
    QCollator collator;
    std::stable_sort(lists.begin(), lists.end(),
                     [&](const ColorListPtr &a, const ColorListPtr &b) { return collator.compare(a->name(), b->name()) < 0; });
    return lists;
}

std::vector<std::pair<QString, QString>> ColorList::loadProblems()
{
    availableColorLists();
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    return r.problems;
}

// Compares the lists' present names, not the registry's keys, so a list renamed in memory is found
// under its new name before it is written. Shipped pencils that are switched off are not found.
ColorListPtr ColorList::named(const QString &name)
{
    for (const ColorListPtr &list : availableColorLists())
        if (list->name() == name)
            return list;
    return nullptr;
}

void ColorList::resetRegistryForTesting(const QString &folder, const QString &generalFolder)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    r.lists.reset();
    r.problems.clear();
    r.userFolder = folder;
    r.generalFolder = generalFolder;
}

void ColorList::setName(const QString &name)
{
    m_name = name;
    changed();
}

int ColorList::indexOfKey(const QString &key) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.key == key; });
    return it == m_entries.end() ? -1 : int(it - m_entries.begin());
}

QStringList ColorList::allKeys() const
{
    QStringList keys;
    keys.reserve(int(m_entries.size()));
    for (const Entry &entry : m_entries)
        keys.append(entry.key);
    return keys;
}

std::optional<VTColor> ColorList::colorWithKey(const QString &key) const
{
    const int index = indexOfKey(key);
    return index < 0 ? std::nullopt : std::optional<VTColor>(m_entries[size_t(index)].color);
}

void ColorList::setColor(const VTColor &color, const QString &key)
{
    const int index = indexOfKey(key);
    if (index >= 0)
        m_entries[size_t(index)].color = color;
    else
        m_entries.push_back({key, color});
    changed();
}

void ColorList::insertColor(const VTColor &color, const QString &key, int index)
{
    const int existing = indexOfKey(key);
    if (existing >= 0)
        m_entries.erase(m_entries.begin() + existing);
    // Clamped after the old entry is gone, so `index` counts the remaining entries: with A, B, C,
    // putting A at 2 leaves B, C, clamps to 0..2 and gives B, C, A.
    index = std::clamp(index, 0, int(m_entries.size()));
    m_entries.insert(m_entries.begin() + index, Entry{key, color});
    changed();
}

void ColorList::removeColorWithKey(const QString &key)
{
    const int index = indexOfKey(key);
    if (index < 0)
        return;
    m_entries.erase(m_entries.begin() + index);
    changed();
}

QString ColorList::unusedUserFilePath(const QString &name, const QString &ownPath)
{
    // Another file of the name's (an unreadable list, or a list whose name gives the same
    // file name) is never overwritten: the list takes the next free "<name> 2", "<name> 3".
    const QString first = userFilePath(name);
    const QString suffix = FileSuffix;
    const QString stem = first.left(first.size() - suffix.size());
    QString candidate = first;
    const QString favorites = QFileInfo(favoritesFilePath()).absoluteFilePath();
    // The list's own file does not count as taken: a list saved as "Warm 2" stays there while
    // another file holds "Warm". The favourites' path is taken even before that file exists, so a
    // list named "Favorites" gets "Favorites 2.vtcolors".
    const auto taken = [&](const QString &path) {
        const bool favoritesFile = QFileInfo(path).absoluteFilePath() == favorites;
        return (QFileInfo::exists(path) || favoritesFile) && (favoritesFile || QFileInfo(path) != QFileInfo(ownPath));
    };
    for (int number = 2; taken(candidate); ++number)
        candidate = stem + QStringLiteral(" %1").arg(number) + suffix;
    return candidate;
}

bool ColorList::write(const QString &path, Error *error)
{
    if (m_removed)
        return setError(error, listError(ColorListErrors::Removed, QObject::tr("The colour list could not be saved."),
                                         QObject::tr("The list \"%1\" has been deleted.").arg(m_name)));
    const QString target = path.isEmpty() ? unusedUserFilePath(m_name, m_path) : path;
    QJsonArray colors;
    for (const Entry &entry : m_entries)
        colors.append(QJsonObject{{QStringLiteral("key"), entry.key},
                                  {QStringLiteral("color"), QJsonObject::fromVariantMap(entry.color.toVariantMap())}});
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(FormatName)},
                           {QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("name"), m_name},
                           {QStringLiteral("colors"), colors}};
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed save
    // leaves the earlier file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0
        || !file.commit())
        return setError(error, listError(ColorListErrors::Unwritable, QObject::tr("The colour list could not be saved."),
                                         file.errorString()));
    // A renamed list leaves its old file behind unless we take it away.
    if (!m_path.isEmpty() && m_path != target && m_editable && QFileInfo(m_path).absolutePath() == QFileInfo(target).absolutePath())
        QFile::remove(m_path);
    // Set only now, since the step above compares the old path and asks whether the list was
    // editable before this save; a shipped list's file is not deleted.
    m_path = target;
    m_editable = true;
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    // After a rename from "Warm" to "Cool", the entry "Warm" still points to this list and is
    // erased before "Cool" is set, replacing any other list there. A list that no shared pointer
    // holds gives a null `self` and is not entered.
    if (r.lists && m_offered) {
        for (auto it = r.lists->begin(); it != r.lists->end();)
            it = it->second.get() == this && it->first != m_name ? r.lists->erase(it) : std::next(it);
        if (ColorListPtr self = weak_from_this().lock())
            (*r.lists)[m_name] = self;
    }
    return true;
}

void ColorList::removeFile()
{
    {
        Registry &r = registry();
        std::lock_guard guard(r.lock);
        if (r.lists)
            r.lists->erase(m_name);
    }
    // A read-only list leaves the registry but its file stays. The path is needed for the
    // deletion, so it is cleared afterwards.
    if (!m_path.isEmpty() && m_editable)
        QFile::remove(m_path);
    m_path.clear();
    m_removed = true;
}
