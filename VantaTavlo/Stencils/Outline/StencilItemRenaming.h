#pragma once
// Giving a stencil file or a folder of stencils a new name typed by the user. The name is the
// item's new name without its extension (the item keeps its extension) and must stay a name: no
// "/", no NUL, not "." or "..", not empty. A rename never replaces an item that has the name
// already.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class Error;

namespace StencilItemRenaming {

/// Why `name` cannot be given to a file or folder; empty when it can.
VANTATAVLOAPP_EXPORT QString nameProblem(const QString &name);
/// Where `source` goes when renamed to `name`: its own folder, the name and its extension.
VANTATAVLOAPP_EXPORT QString destination(const QString &source, const QString &name);
/// Renames the item at `source` to `name`; the new path, or empty with `error` set.
VANTATAVLOAPP_EXPORT QString rename(const QString &source, const QString &name, Error *error);

} // namespace StencilItemRenaming
