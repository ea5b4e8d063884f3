/*
 * Picks the translation table for a resource type and looks the name up there, with templates as
 * the default.
 */
#include "ResourceNames.h"

#include <QtCore/QCoreApplication>

namespace ResourceNames {

QString localizedNameForResource(const QString &name)
{
    return localizedNameForResource(name, int(ResourceType::Template));
}

QString localizedNameForResource(const QString &name, int resourceType)
{
    const char *table = resourceType == int(ResourceType::Template) ? "TemplateNames"
                        : resourceType == int(ResourceType::Stencil) ? "StencilNames"
                                                                     : nullptr;
    if (!table || name.isEmpty())
        return name;
    const QByteArray key = name.toUtf8();
    // translate() returns the source text when it finds no translation, so an unknown name comes
    // back unchanged.
    return QCoreApplication::translate(table, key.constData());
}

} // namespace ResourceNames
