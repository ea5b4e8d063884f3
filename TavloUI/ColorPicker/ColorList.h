#pragma once
// Named, ordered colour lists: each entry a unique key with a colour. The user's own lists are
// files of ours in the application's data folder ("Colors/<name>.vtcolors"); the general lists
// shipped with the application are read-only. One list object exists per name in the process,
// so every view of a list sees its changes: each change is announced to the list's observers.
//
// The registry of available lists is built on first use and then lives until the process ends;
// writing a list enters it, removing its file takes it out. A list file that cannot be read is
// left on disk untouched and reported through loadProblems(). The favourites' file in the same
// folder belongs to the colour inspectors and is not one of the offered lists.
//
// File form (UTF-8 JSON): {"format": "vantatavlo-colors", "version": 1, "name": "...",
// "colors": [{"key": "...", "color": <the colour's stored form>}, ...]}.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Error;
class ColorList;
using ColorListPtr = std::shared_ptr<ColorList>;

namespace ColorListErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloui.colorlist";
enum Code { Unreadable = 1, NotAList = 2, Unwritable = 3, Removed = 4 };
} // namespace ColorListErrors

class TAVLOUI_EXPORT ColorList : public std::enable_shared_from_this<ColorList>
{
public:
    /// A new, empty, editable list (not yet in the registry nor on disk); hold it in a
    /// shared pointer, so writing it can enter it in the registry.
    explicit ColorList(QString name);

    /// The available list of that name, or null.
    static ColorListPtr named(const QString &name);
    /// Reads a list file; null (with the reason) when it cannot be read.
    static ColorListPtr fromFile(const QString &path, Error *error = nullptr);
    /// Reads a list shipped with the application: not editable, not among the offered lists.
    static ColorListPtr shippedFromFile(const QString &path, Error *error = nullptr);
    /// The registry's lists in no defined order; built on first use.
    static std::vector<ColorListPtr> availableColorLists();
    /// The available lists, each once, sorted by name in the locale's collation.
    static std::vector<ColorListPtr> sortedAvailableColorLists();
    /// The files that could not be read while the registry was built: (path, reason).
    static std::vector<std::pair<QString, QString>> loadProblems();
    /// Adds a file that could not be read (elsewhere than in the registry) to loadProblems().
    static void reportLoadProblem(const QString &path, const QString &reason);

    /// The name of the shipped list of pencil colours.
    static constexpr const char *PencilsListName = "Pencils";
    /// Whether the shipped pencils are among the available lists (on unless switched off); a
    /// user's list of that name is always offered.
    static bool offersPencils();
    static void setOffersPencils(bool offers);

    /// Where the user's lists live, and a list's file there.
    static QString userListsFolder();
    static QString userFilePath(const QString &name);
    /// The favourites' file in the user's folder, which no other list takes.
    static QString favoritesFilePath();
    /// The file a list of `name` writes to: userFilePath(), or, when another file is there
    /// already, the first free numbered name after it. `ownPath` is the list's own file.
    static QString unusedUserFilePath(const QString &name, const QString &ownPath);
    /// Tests: read the user's lists from `folder` and the shipped lists from `generalFolder`
    /// (empty: the built-in ones) and forget the registry built so far.
    static void resetRegistryForTesting(const QString &folder, const QString &generalFolder = {});

    QString name() const { return m_name; }
    /// Renames the list in memory (announced); the file keeps its place until written.
    void setName(const QString &name);
    bool isEditable() const { return m_editable && !m_removed; }
    /// Whether writing the list enters it among the available lists (true unless switched off,
    /// as for the favourites).
    bool isOffered() const { return m_offered; }
    void setOffered(bool offered) { m_offered = offered; }
    /// The file the list was read from or last written to; empty for a list never saved.
    QString filePath() const { return m_path; }

    QStringList allKeys() const;
    std::optional<VTColor> colorWithKey(const QString &key) const;
    int count() const { return int(m_entries.size()); }
    /// Replaces the colour of an existing key in place, or appends a new key.
    void setColor(const VTColor &color, const QString &key);
    /// Puts the entry at `index` (clamped), moving it when the key is there already.
    void insertColor(const VTColor &color, const QString &key, int index);
    void removeColorWithKey(const QString &key);

    /// Saves the list (to its own file in the user's folder when `path` is empty) and enters it
    /// in the registry under its name.
    bool write(const QString &path = {}, Error *error = nullptr);
    /// Takes the list out of the registry and deletes its file. The list is gone for good:
    /// later writes are refused, so a control still showing it cannot bring it back.
    void removeFile();
    bool isRemoved() const { return m_removed; }

    /// Calls `observer` after each change of the list until the token goes away.
    [[nodiscard]] NotificationToken observeChanges(std::function<void()> observer) { return m_changed.add(std::move(observer)); }

    /// Lists are the same list when their names are equal.
    bool sameListAs(const ColorList &other) const { return m_name == other.m_name; }

private:
    struct Entry
    {
        QString key;
        VTColor color;
    };
    int indexOfKey(const QString &key) const;
    void changed() { m_changed.notify(); }

    QString m_name;
    bool m_editable = true;
    bool m_offered = true;
    bool m_removed = false;
    QString m_path;
    std::vector<Entry> m_entries;
    CallbackList<> m_changed;
};
