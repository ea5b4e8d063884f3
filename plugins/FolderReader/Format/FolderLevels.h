#pragma once
// The entries of a folder tree, level by level, within a count and a depth limit. Level 0 is
// the opened folder alone; level k + 1 holds the entries of the folders of level k, in the
// order of those folders, so the entries of one folder are contiguous. A level that would
// pass the count limit is dropped whole and the tree ends before it.
//
// Entries are listed without following symbolic links (a link is a leaf), each folder at
// most once (by device and inode, so bind mounts cannot loop), sorted by name. Left out:
// names starting with "." or ending with a carriage return, and the names listed in the
// folder's ".hidden" file. Packages (folders with a document-like extension) are leaves.
// Names are only ever appended to their folder's path; nothing read from a file becomes a path.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <set>
#include <utility>
#include <vector>

struct FolderEntry
{
    QString path;
    /// The entry's name as listed.
    QString name;
    /// Index of the folder holding it in the level above; -1 for the opened folder.
    int parent = -1;
};

struct FolderLevels
{
    /// The most bytes of a ".hidden" file that are read.
    static constexpr qint64 MaximumHiddenFileBytes = 1024 * 1024;

    std::vector<std::vector<FolderEntry>> levels;

    /// Gathers the levels below `folder`: at most `maximumDepth` levels (the opened folder is
    /// level 1) and `*maximumCount` entries (the opened folder included). `*maximumCount`
    /// becomes the number of entries gathered.
    static FolderLevels gather(const QString &folder, qint64 *maximumCount, qint64 maximumDepth);

    /// The entries of the folders of `level`, or nothing when more than `budget` would come.
    /// `abandoned` tells the two empty answers apart.
    std::vector<FolderEntry> nextLevel(const std::vector<FolderEntry> &level, qint64 budget, bool *abandoned);

    /// Whether `path` is shown as a leaf though it is a folder.
    static bool isPackage(const QString &path);
    /// The names the folder's ".hidden" file lists (one a line).
    static QStringList hiddenNames(const QString &folder);

private:
    std::set<std::pair<quint64, quint64>> m_visited;
    bool markVisited(quint64 device, quint64 inode);
};
