/*
 * Walks a folder tree breadth first and records each entry with the index of its parent. gather()
 * calls nextLevel() on the deepest level so far and lowers the budget by what came back, until a
 * level is empty, passes the budget or the depth is reached. The set of visited folders lives in
 * the result object, so it covers all levels of one walk.
 */
#include "FolderLevels.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <sys/stat.h>

namespace {

const QStringList &packageExtensions()
{
    static const QStringList extensions = {
        QStringLiteral("tavlo"),     QStringLiteral("ttemplate"),   QStringLiteral("tstencil"),
        QStringLiteral("app"),       QStringLiteral("bundle"),      QStringLiteral("framework"),
        QStringLiteral("plugin"),    QStringLiteral("eomodeld"),    QStringLiteral("xcdatamodel"),
        QStringLiteral("xcdatamodeld"), QStringLiteral("diagram2"), QStringLiteral("tl3"),
    };
    return extensions;
}

bool isHiddenByName(const QString &name)
{
    return name.startsWith(u'.') || name.endsWith(QChar(13));
}

} // namespace

// Looks at the last suffix alone, whatever its case, so a plain file named "x.APP" matches too;
// nextLevel() tests for a directory first.
bool FolderLevels::isPackage(const QString &path)
{
    return packageExtensions().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QStringList FolderLevels::hiddenNames(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral(".hidden")));
    const QFileInfo info(file.fileName());
    // A missing file, a link or something that is not a regular file, such as a pipe, counts as an
    // empty list.
    if (!info.isFile() || info.isSymLink() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(MaximumHiddenFileBytes)).split(u'\n');
}

bool FolderLevels::markVisited(quint64 device, quint64 inode)
{
    return m_visited.insert({device, inode}).second;
}

std::vector<FolderEntry> FolderLevels::nextLevel(const std::vector<FolderEntry> &level, qint64 budget, bool *abandoned)
{
    *abandoned = false;
    std::vector<FolderEntry> next;
    for (int index = 0; index < int(level.size()); ++index) {
        const QString &path = level[size_t(index)].path;
        struct stat status {};
        const QByteArray native = QFile::encodeName(path);
        // The opened folder may itself be a link the user chose; below it, links are leaves.
        const int statResult = level[size_t(index)].parent < 0 ? ::stat(native.constData(), &status)
                                                               : ::lstat(native.constData(), &status);
        if (statResult != 0 || !S_ISDIR(status.st_mode) || isPackage(path))
            continue;
        // A folder is marked before it is listed, so meeting it again, even below itself, leaves
        // it as a leaf.
        if (!markVisited(quint64(status.st_dev), quint64(status.st_ino)))
            continue;
        const QStringList hidden = hiddenNames(path);
        const QSet<QString> hiddenSet(hidden.begin(), hidden.end());
        QStringList names;
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            if (isHiddenByName(name) || hiddenSet.contains(name))
                continue;
            names.append(name);
            // The level is dropped whole once it passes the budget; stop listing there.
            if (qint64(next.size()) + names.size() > budget) {
                *abandoned = true;
                return {};
            }
        }
        // Sorting happens per folder, not per level, which keeps siblings together and parent
        // indices ascending.
        names.sort();
        for (const QString &name : names)
            next.push_back(FolderEntry{QDir(path).filePath(name), name, index});
    }
    return next;
}

FolderLevels FolderLevels::gather(const QString &folder, qint64 *maximumCount, qint64 maximumDepth)
{
    FolderLevels result;
    result.levels.push_back({FolderEntry{folder, QDir(folder).dirName(), -1}});
    // The opened folder takes one place. Starting from 500, levels of 20 and 100 entries leave
    // 379, and the count handed back is 500 - 379 = 121. A limit of 1 leaves a budget of 0, so the
    // first name found ends the walk.
    qint64 budget = *maximumCount - 1;
    for (qint64 depth = 1; depth < maximumDepth; ++depth) {
        bool abandoned = false;
        std::vector<FolderEntry> next = result.nextLevel(result.levels.back(), budget, &abandoned);
        if (next.empty() || abandoned)
            break;
        budget -= qint64(next.size());
        result.levels.push_back(std::move(next));
    }
    *maximumCount -= budget;
    return result;
}
