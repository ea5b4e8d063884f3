#pragma once
// Modules installed beside the rendering library and loaded the first time they are needed,
// so that a start maps none of the libraries they bring. Each answers, from one entry point, a
// table of its functions whose first member is the version of the table it was built with.

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

namespace RuntimeModule {

/// The table that the entry `entryName` of the module `fileName` answers, loaded from the
/// folder of this library; none when the module is missing, has no such entry or answers a
/// table of another version than `version`, which is said in the log under `category`, after
/// `unavailable` (what cannot be done without it). The module stays loaded.
const void *table(const char *fileName, const char *entryName, int version, const QLoggingCategory &category,
                  const char *unavailable);

/// What a person is told when the PDF module `fileName` could not be loaded.
QString pdfSupportMissing(const char *fileName);

} // namespace RuntimeModule
