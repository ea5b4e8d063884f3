#pragma once
// The commands on stencil files and stencil group folders: duplicating a stencil under a free
// name, moving stencils to the Trash, and making a new empty stencil (from the installed
// template) or a new group folder holding one.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilDomain.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class Error;

namespace StencilFileActions {

/// Whether `path` is a stencil group: a folder that is not a stencil package.
VANTATAVLOAPP_EXPORT bool isGroup(const QString &path);
/// `candidate`, or its name with "-1", "-2"... before the extension until nothing is there.
VANTATAVLOAPP_EXPORT QString uniqueDuplicatePath(const QString &candidate);
/// Where a duplicate of `stencil` goes: beside it when it may be written there, else in the
/// user's stencils folder, under a free name.
VANTATAVLOAPP_EXPORT QString duplicateDestination(const QString &stencil);
/// Copies the stencil (file or package) to its duplicate destination; the new path, or empty
/// with `error` set.
VANTATAVLOAPP_EXPORT QString duplicateStencil(const QString &stencil, Error *error);
/// The source a duplicate `copy` of `stencil` (listed under `domain`) is listed under: the
/// stencil's own when it lies beside it, else the user's own stencils.
VANTATAVLOAPP_EXPORT StencilDomain duplicateDomain(const QString &stencil, const QString &copy, StencilDomain domain);
/// Moves each of `paths` to the Trash; false with `error` naming every one that could not be
/// (the others went).
VANTATAVLOAPP_EXPORT bool moveToTrash(const QStringList &paths, Error *error);

/// The installed empty stencil new stencils are made from; empty when it is not installed.
VANTATAVLOAPP_EXPORT QString stencilTemplatePath();
/// Makes a new empty stencil in `folder` under a free name ("Empty Stencil"); its path, or
/// empty (the problem written to the log).
VANTATAVLOAPP_EXPORT QString createStencil(const QString &folder);
/// Makes a new group folder ("Group", a free name) in the user's stencils folder and an empty
/// stencil in it; the group's path, or empty.
VANTATAVLOAPP_EXPORT QString createStencilGroup();

} // namespace StencilFileActions
