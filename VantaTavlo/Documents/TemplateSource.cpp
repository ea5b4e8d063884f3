/*
 * Finds template files by name and keeps the preferences that decide what a new document starts
 * from. Names are mostly paths relative to a template folder, looked up in the user's folder
 * before the installed ones, so a user's file hides an installed one of the same name.
 * setDefaultTemplate stores such a name and defaultDocumentTemplateURL resolves it again on each
 * call. The import side scans the same folders by title, while the groups come from the template
 * picker's own list.
 */
#include "TemplateSource.h"

#include "ResourceFolders.h"

#include "Shell/TemplatePicker.h"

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

// Turns a stored name into an existing path, or an empty string. An absolute path is taken as it
// is, whatever `includeUserFolder` says; a relative one is tried in each folder in turn and the
// first hit wins.
QString findTemplate(const QString &name, bool includeUserFolder)
{
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name) ? name : QString();
    // Relative names must stay inside the folder they are looked up in.
    const QString clean = QDir::cleanPath(name);
    // Cleaning first exposes hidden climbs: "a/../../b" becomes "../b" and is refused, while
    // "a/../b" becomes "b" and is allowed.
    if (clean.startsWith(QLatin1String("../")) || clean == QLatin1String(".."))
        return {};
    QStringList folders;
    if (includeUserFolder)
        folders << ResourceFolders::templatesURL();
    folders << ResourceFolders::installedFolders(ResourceFolders::ApplicationTemplatesName);
    for (const QString &folder : std::as_const(folders)) {
        const QString candidate = QDir(folder).filePath(clean);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

/// Every template file under the template folders with its title, the user's folder first.
QList<QPair<QString, QString>> importTemplates()
{
    QList<QPair<QString, QString>> found;
    QStringList folders {ResourceFolders::templatesURL()};
    folders << ResourceFolders::installedFolders(ResourceFolders::ApplicationTemplatesName);
    QSet<QString> titles;
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QDir root(folder);
        // Folders are matched as well as files, so a template stored as a package folder is found
        // too.
        QDirIterator it(folder, {QStringLiteral("*.ttemplate")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            // Cuts the ten characters of ".ttemplate" and keeps the subfolder: "UX and
            // UI/Blank.ttemplate" has 25 characters, and the first 15 give "UX and UI/Blank".
            const QString title = relative.left(relative.size() - qsizetype(std::char_traits<char>::length(".ttemplate")));
            // The user's folder is scanned first, so its file keeps the title and a later
            // installed one is dropped.
            if (!titles.contains(title)) {
                titles.insert(title);
                found.append({title, path});
            }
        }
    }
    // Sorting waits until the duplicates are settled, because it loses the folder order that
    // decided them. The comparison is by character code, so "Zoo" comes before "apple".
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return found;
}

} // namespace

QStringList TemplateSource::importTemplateTitles()
{
    QStringList titles;
    for (const auto &[title, path] : importTemplates())
        titles << title;
    return titles;
}

// Scans the folders anew on each call, so a title listed earlier gives an empty result once its
// file is gone.
QString TemplateSource::importTemplateNamed(const QString &title)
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
    for (const TemplateChoice &choice : TemplatePickerSource().templates()) {
        const QString name = choice.group.isEmpty() ? QCoreApplication::translate("TemplateSource", "Templates") : choice.group;
        auto group = std::find_if(groups.begin(), groups.end(), [&name](const auto &g) { return g.name == name; });
        // insert may move the list's storage, so the iterator it returns replaces the old one
        // before the file is added.
        if (group == groups.end())
            group = groups.insert(groups.end(), {name, {}});
        group->contents << QUrl::fromLocalFile(choice.path);
    }
    return groups;
}

void TemplateSource::installImportTemplates()
{
    VTImportTemplates::setSource({&TemplateSource::importTemplateTitles,
                                  [](const QString &title) {
                                      const QString path = importTemplateNamed(title);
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
    // An empty path drops the stored choice, and the preference reads as DefaultTemplateName
    // again.
    if (path.isEmpty()) {
        preference->restoreDefaultValue();
        return;
    }
    const QString canonical = QFileInfo(path).absoluteFilePath();
    QStringList folders{ResourceFolders::templatesURL()};
    folders << ResourceFolders::installedFolders(ResourceFolders::ApplicationTemplatesName);
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        const QString relative = QDir(folder).relativeFilePath(canonical);
        // For a folder "/t", "/t/A.ttemplate" gives "A.ttemplate" and is stored so, while
        // "/x/A.ttemplate" gives "../x/A.ttemplate" and is passed over. A path on another Windows
        // drive stays absolute, hence the second test.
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
    setUseDocumentTemplate(!path.isEmpty());
}

QString TemplateSource::defaultTemplateName()
{
    const QString path = defaultDocumentTemplateURL();
    return path.isEmpty() ? QCoreApplication::translate("TemplateNames", "Blank") : QFileInfo(path).completeBaseName();
}

QString TemplateSource::defaultDocumentTemplateURL()
{
    // The preference may name a file that has since been moved or deleted; the built-in template
    // then steps in.
    const QString chosen = findTemplate(
        VFPreference::preferenceForKey(DefaultTemplateKey, DefaultTemplateName)->stringValue(), true);
    return chosen.isEmpty() ? builtInDefaultTemplate() : chosen;
}

QString TemplateSource::builtInDefaultTemplate()
{
    // The user's folder is left out, so a file of the same name there cannot take the built-in
    // template's place.
    return findTemplate(DefaultTemplateName, false);
}
