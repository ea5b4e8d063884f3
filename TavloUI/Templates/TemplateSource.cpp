/*
 * Finds template files on disk and keeps the user's choice of default template in the preferences.
 * Two callbacks held in one static record supply the folder lists. Lookups, titles and groups ask
 * them again and read the disk on each call, so nothing here goes stale, but no call is free.
 * setFolders has to run first, since without callbacks the folder lists are empty and only an
 * absolute preference path can be found. Import filters reach the same scan through the source
 * that installImportTemplates registers.
 */
#include "TemplateSource.h"

#include <TavloShapes/Import/VTImportTemplates.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <algorithm>
#include <string>

namespace {

struct Folders
{
    TemplateSource::FolderList builtIn;
    TemplateSource::FolderList added;
};

// The record is a function-local static, so it is built on first use and does not depend on the
// order in which other statics are initialised.
Folders &folders()
{
    static Folders lists;
    return lists;
}

// Resolves a preference value to an existing path, or to an empty string. An absolute name is
// returned as it stands if it exists; a relative one is tried in each folder in turn, and the
// first hit wins.
QString findTemplate(const QString &name, bool includeAddedFolders)
{
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name) ? name : QString();
    // Relative names must stay inside the folder they are looked up in.
    const QString clean = QDir::cleanPath(name);
    // Cleaning comes first so that inner steps count too: "a/../../b" becomes "../b" and is
    // refused, while "a/../b" becomes "b" and is looked up.
    if (clean.startsWith(QLatin1String("../")) || clean == QLatin1String(".."))
        return {};
    const QStringList searched =
        includeAddedFolders ? TemplateSource::templateFolders() : TemplateSource::builtInFolders();
    for (const QString &folder : searched) {
        const QString candidate = QDir(folder).filePath(clean);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

/// Every template file under the template folders with its title; where folders share a title,
/// the first folder's.
QList<QPair<QString, QString>> importTemplates()
{
    QList<QPair<QString, QString>> found;
    QSet<QString> titles;
    for (const QString &folder : TemplateSource::templateFolders()) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QDir root(folder);
        // Directories match the pattern as well as plain files, so a template stored as a folder
        // is also found.
        QDirIterator it(folder, {QStringLiteral("*.ttemplate")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            // Takes the 10 characters of ".ttemplate" off the relative path: "UX and
            // UI/Blank.ttemplate" has 25 characters and leaves the 15 of "UX and UI/Blank".
            const QString title = relative.left(relative.size() - qsizetype(std::char_traits<char>::length(".ttemplate")));
            if (!titles.contains(title)) {
                titles.insert(title);
                found.append({title, path});
            }
        }
    }
    // Titles are unique by now, so the order is fully determined. The comparison is by character
    // code, which puts capitals before small letters.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return found;
}

} // namespace

void TemplateSource::setFolders(FolderList builtIn, FolderList added)
{
    folders() = {std::move(builtIn), std::move(added)};
}

QStringList TemplateSource::builtInFolders()
{
    // Calling an empty std::function throws, so an unset callback has to count as no folders.
    QStringList found = folders().builtIn ? folders().builtIn() : QStringList();
    found.removeAll(QString());
    found.removeDuplicates();
    return found;
}

QStringList TemplateSource::templateFolders()
{
    QStringList found = builtInFolders();
    if (folders().added)
        found << folders().added();
    found.removeAll(QString());
    // The first occurrence is the one kept, so a folder that is both built in and added stays
    // among the built-in ones.
    found.removeDuplicates();
    return found;
}

QStringList TemplateSource::importTemplateTitles()
{
    QStringList titles;
    for (const auto &[title, path] : importTemplates())
        titles << title;
    return titles;
}

QString TemplateSource::templateNamed(const QString &title)
{
    for (const auto &[known, path] : importTemplates()) {
        if (known == title)
            return path;
    }
    return {};
}

QList<VTImportTemplates::Group> TemplateSource::importTemplateGroups()
{
    QList<VTImportTemplates::Group> groups;
    for (const auto &[title, path] : importTemplates()) {
        // The group is everything before the last slash: "A/B/C" belongs to "A/B", not to "A".
        const qsizetype slash = title.lastIndexOf(QLatin1Char('/'));
        const QString name =
            slash < 0 ? QCoreApplication::translate("TemplateSource", "Templates") : title.left(slash);
        // The search covers all groups, not just the last, because sorted titles can leave a group
        // and return to it: "A/A", "A/B/x", "A/C" give "A", "A/B" and "A" again.
        auto group = std::find_if(groups.begin(), groups.end(), [&name](const auto &g) { return g.name == name; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {name, {}});
        group->contents << QUrl::fromLocalFile(path);
    }
    return groups;
}

void TemplateSource::installImportTemplates()
{
    VTImportTemplates::setSource({&TemplateSource::importTemplateTitles,
                                  [](const QString &title) {
                                      const QString path = templateNamed(title);
                                      return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
                                  },
                                  &TemplateSource::importTemplateGroups});
}

bool TemplateSource::useDocumentTemplate()
{
    return VFPreference::preferenceForKey(UseDefaultTemplateKey, false)->boolValue();
}

void TemplateSource::setUseDocumentTemplate(bool use)
{
    VFPreference::preferenceForKey(UseDefaultTemplateKey, false)->setBoolValue(use);
}

void TemplateSource::setDefaultTemplate(const QString &path)
{
    VFPreference *preference = VFPreference::preferenceForKey(DefaultTemplateKey, DefaultTemplateName);
    if (path.isEmpty()) {
        // Back to DefaultTemplateName, so the preference still names a template after the user's
        // choice is cleared.
        preference->restoreDefaultValue();
        return;
    }
    // Only a built-in template is kept by its path in the built-in folders: a relative name
    // is looked up there first, so a user's template of the same name would come back as
    // the built-in one.
    const QString canonical = QFileInfo(path).absoluteFilePath();
    for (const QString &folder : builtInFolders()) {
        const QString relative = QDir(folder).relativeFilePath(canonical);
        // A file outside the folder gives a path starting with "..", and one on another Windows
        // drive stays absolute; both move on to the next folder.
        if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative)) {
            preference->setStringValue(relative);
            return;
        }
    }
    preference->setStringValue(canonical);
}

void TemplateSource::makeDefaultTemplate(const QString &path)
{
    setDefaultTemplate(path);
    // Clearing the path also turns the flag off, which is what brings the picker back.
    setUseDocumentTemplate(!path.isEmpty());
}

QString TemplateSource::defaultTemplateName()
{
    const QString path = defaultDocumentTemplateURL();
    return path.isEmpty() ? QCoreApplication::translate("TemplateNames", "Blank") : QFileInfo(path).completeBaseName();
}

QString TemplateSource::defaultDocumentTemplateURL()
{
    // The stored file may have been moved or deleted since it was chosen, hence the fallback to
    // the built-in template.
    const QString chosen = findTemplate(
        VFPreference::preferenceForKey(DefaultTemplateKey, DefaultTemplateName)->stringValue(), true);
    return chosen.isEmpty() ? builtInDefaultTemplate() : chosen;
}

QString TemplateSource::builtInDefaultTemplate()
{
    // Added folders are left out, so a user's file with the same relative name cannot stand in for
    // the built-in one.
    return findTemplate(DefaultTemplateName, false);
}
