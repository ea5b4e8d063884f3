#pragma once
// Whether a stencil file may be changed: it exists, the user may write it and its folder (saves
// replace the file), and it is not one of the stencils that come with the application.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <optional>

VANTATAVLOAPP_EXPORT bool isStencilURLWritable(const std::optional<QString> &path);

/// One of the stencils that come with the application, which are never changed, renamed or
/// trashed, whatever the file system allows.
VANTATAVLOAPP_EXPORT bool isBuiltInStencil(const QString &path);
