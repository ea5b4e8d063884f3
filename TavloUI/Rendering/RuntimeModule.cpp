/*
 * Builds the message naming a PDF module that is missing.
 */
#include "RuntimeModule.h"

namespace RuntimeModule {

QString pdfSupportMissing(const char *fileName)
{
    // The name's bytes are read as Latin-1, not UTF-8.
    return QStringLiteral("The PDF support of VantaTavlo (%1) is missing.").arg(QLatin1String(fileName));
}

} // namespace RuntimeModule
