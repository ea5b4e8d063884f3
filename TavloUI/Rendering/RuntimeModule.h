#pragma once
// What the renderer says of its PDF modules (loaded with VFRuntimeModule) when one is missing.

#include <QtCore/QString>

namespace RuntimeModule {

/// What a person is told when the PDF module `fileName` could not be loaded.
QString pdfSupportMissing(const char *fileName);

} // namespace RuntimeModule
