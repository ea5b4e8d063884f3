#pragma once
// Tells the template source where this application's templates lie: the installed template
// folders, then the user's own templates folder and the connected folders that serve templates.

#include <VantaTavloApp/VantaTavloAppExport.h>

namespace TemplateFolders {

/// Sets the folders of the template source and lets import filters find templates there.
VANTATAVLOAPP_EXPORT void install();

} // namespace TemplateFolders
