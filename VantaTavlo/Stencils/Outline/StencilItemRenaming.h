#pragma once
// Giving a stencil file or a folder of stencils a new name typed by the user. For a stencil the
// name is its new name without its extension (the stencil keeps its extension); a folder's name
// is its whole name, dots and all ("UML 2.0" becomes "UML"). The name must stay a name: no "/",
// no NUL, not "." or "..", not empty. A rename never replaces an item that has the name already.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class Error;

namespace StencilItemRenaming {

/// What is renamed: a stencil keeps its extension, a folder of stencils has none.
enum class Item { stencil, folder };

/// Why `name` cannot be given to a file or folder; empty when it can.
VANTATAVLOAPP_EXPORT QString nameProblem(const QString &name);
/// Where `source` goes when renamed to `name`: its own folder and the name, followed by the
/// stencil's extension.
VANTATAVLOAPP_EXPORT QString destination(const QString &source, const QString &name, Item item);
/// Renames the item at `source` to `name`; the new path, or empty with `error` set.
VANTATAVLOAPP_EXPORT QString rename(const QString &source, const QString &name, Item item, Error *error);

} // namespace StencilItemRenaming
