#pragma once
// Where a stencil, or a section of the stencil outline, comes from. The raw words are stored in
// the user's preferences, so they never change; they compare byte for byte.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <optional>

enum class StencilDomain {
    local = 0,            ///< the user's stencil folders on this machine
    icloud = 1,           ///< a synced cloud folder; there is none on this system (always empty)
    favorites = 2,
    related = 3,          ///< the stencils the open document lists as its own
    search = 4,           ///< the stencil of search results
    builtIn = 5,          ///< the stencils that come with the application
    referenceObjects = 6, ///< the document's reference objects, shown as a stencil (no file)
    linked = 7,           ///< connected folders
    single = 8,           ///< a stencil shown on its own
    getMore = 9,          ///< the outline's entry for getting more stencils
    none = 10,
};

namespace StencilDomains {

inline constexpr int count = 11;

VANTATAVLOAPP_EXPORT QString rawValue(StencilDomain domain);
/// The domain whose raw word is exactly `raw`; nothing for any other text (also another case).
VANTATAVLOAPP_EXPORT std::optional<StencilDomain> fromRawValue(const QString &raw);
/// The section title the outline shows: translated for eight domains, the raw word for
/// search, single and none.
VANTATAVLOAPP_EXPORT QString title(StencilDomain domain);

} // namespace StencilDomains
