#pragma once
// Modules installed beside the libraries and loaded the first time they are needed, so that a
// start maps none of the libraries they bring. Each answers, from one entry point
// (`extern "C" const void *entry()`, called through that type only), a table of its functions
// whose first member is the version of the table it was built with. Both sides are built
// together, so C++ types may cross; the version guards against a stale module beside a newer
// library.

#include <Vanta/VantaExport.h>

#include <QtCore/QLoggingCategory>

namespace VFRuntimeModule {

/// The table that the entry `entryName` of the module `fileName` answers, loaded from the
/// folder of this library (an absolute `fileName` is taken as it is); none when the module is
/// missing, has no such entry or answers a table of another version than `version`, which is
/// said in the log under `category`, after `unavailable` (what cannot be done without it). The
/// module stays loaded for the life of the process.
VANTA_EXPORT const void *table(const char *fileName, const char *entryName, int version, const QLoggingCategory &category,
                               const char *unavailable);

} // namespace VFRuntimeModule
