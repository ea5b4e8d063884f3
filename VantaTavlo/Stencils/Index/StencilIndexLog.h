#pragma once
// What goes wrong in keeping and searching the stencil index, shared by the index and the
// stencil search that reads it.

#include <TavloStencilIndex/TavloStencilIndexExport.h>

#include <QtCore/QLoggingCategory>

/// Problems of the stencil index and of the searches through it, at debug level (warnings only
/// show).
TAVLOSTENCILINDEX_EXPORT const QLoggingCategory &lcStencilIndex();
