#pragma once
// The display options the stencil menus offer: the preview size of stencil objects, the lines
// a stencil list shows per object, and the search-results option. Each adds its items to a
// menu, bound to the stored settings the stencil views read, so a choice takes effect in every
// view at once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtCore/QString>

class QMenu;

namespace StencilDisplayControls {

inline const QString ShowNameKey = QStringLiteral("VTStencilListViewShowNamePreference");
inline const QString ShowDimensionsKey = QStringLiteral("VTStencilListViewShowDimensionsPreference");
inline const QString ShowNotesKey = QStringLiteral("VTStencilListViewShowNotesPreference");
inline const QString ShowMetadataKey = QStringLiteral("VTStencilListViewShowMetadataPreference");

/// The stored preview size for a size chosen: mini and small store 1, regular 2, large 3.
VANTATAVLOAPP_EXPORT int storedImageSize(PaletteControlSize size);

/// "Preview Size": Small, Medium, Large, the current size marked.
VANTATAVLOAPP_EXPORT void addPreviewSizeControls(QMenu &menu);
/// The heading "Metadata" and the four list line toggles.
VANTATAVLOAPP_EXPORT void addStencilListControls(QMenu &menu);
/// The heading "Search Results" and "Hide Duplicate Matching Objects", always on: identical
/// matching objects are always shown once.
VANTATAVLOAPP_EXPORT void addSearchResultsControls(QMenu &menu);
/// A heading that cannot be chosen.
VANTATAVLOAPP_EXPORT void addHeading(QMenu &menu, const QString &title);

} // namespace StencilDisplayControls
