#pragma once
// The user's trash as documents use it: a copy of a document's file (or package) is put there
// before the document is converted, so that the file as it was can still be taken back.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class Error;

namespace DocumentTrash {

/// Puts a copy of the file or package at `path` into the user's trash under its own name;
/// false with `error` when there is no such file or the copy cannot be made or trashed.
VANTATAVLOAPP_EXPORT bool copyToTrash(const QString &path, Error *error);

} // namespace DocumentTrash
