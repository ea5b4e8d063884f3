#include "TemplateSource.h"

#include "ResourceFolders.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

QString findTemplate(const QString &name, bool includeUserFolder)
{
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name) ? name : QString();
    // Relative names must stay inside the folder they are looked up in.
    const QString clean = QDir::cleanPath(name);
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

} // namespace

bool TemplateSource::useDocumentTemplate()
{
    return VFPreference::preferenceForKey(UseDefaultTemplateKey, false)->boolValue();
}

QString TemplateSource::defaultDocumentTemplateURL()
{
    const QString chosen = findTemplate(
        VFPreference::preferenceForKey(DefaultTemplateKey, DefaultTemplateName)->stringValue(), true);
    return chosen.isEmpty() ? builtInDefaultTemplate() : chosen;
}

QString TemplateSource::builtInDefaultTemplate()
{
    return findTemplate(DefaultTemplateName, false);
}
