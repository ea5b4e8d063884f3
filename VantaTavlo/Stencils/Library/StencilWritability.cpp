#include "StencilWritability.h"

#include "StencilResourceManager.h"

#include <QtCore/QFileInfo>

bool isStencilURLWritable(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return false;
    const QFileInfo file(*path);
    if (!file.exists() || !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return false;
    return !isBuiltInStencil(file.absoluteFilePath());
}

bool isBuiltInStencil(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const ResourceGroupPtr &group : StencilResourceManager::shared().builtInStencils())
        if (group->allStencilURLs().contains(absolute))
            return true;
    return false;
}
