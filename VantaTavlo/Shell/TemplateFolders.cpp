/*
 * Hands the template source two callbacks rather than fixed lists, so a folder connected after
 * install() is found the next time the source calls them.
 */
#include "TemplateFolders.h"

#include "ConnectedFolderRegistry.h"

#include "Documents/ResourceFolders.h"

#include <TavloUI/Templates/TemplateSource.h>

namespace TemplateFolders {

void install()
{
    TemplateSource::setFolders(
        [] { return ResourceFolders::installedFolders(ResourceFolders::ApplicationTemplatesName); },
        [] {
            QStringList folders{ResourceFolders::templatesURL()};
            // Without a registry, the user's own folder alone is answered.
            if (ConnectedFolderRegistry *registry = ConnectedFolderRegistry::defaultRegistry())
                folders << registry->folderURLs(ConnectedFolderUse::Templates);
            return folders;
        });
    TemplateSource::installImportTemplates();
}

} // namespace TemplateFolders
