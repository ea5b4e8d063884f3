#pragma once
// The names the resources (templates, stencils) show in the user's language: looked up in the
// "TemplateNames" and "StencilNames" translation tables, the name itself when a table has none.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

namespace ResourceNames {

/// The resource types that have a table of names.
enum class ResourceType { Template = 1, Stencil = 2 };

/// A template's name in the user's language ("TemplateNames").
VANTATAVLOAPP_EXPORT QString localizedNameForResource(const QString &name);
/// A resource's name in the user's language, from its type's table; other types keep the name.
VANTATAVLOAPP_EXPORT QString localizedNameForResource(const QString &name, int resourceType);

} // namespace ResourceNames
