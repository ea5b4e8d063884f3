#pragma once
// The themes a document owns, and how a theme from elsewhere (a theme list, another document)
// comes into it: as a copy, so edits and their undo stay in this document and the theme it came
// from stays as it is (and stays the copy's original state, to revert to).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTModel.h>

class VTPortfolio;

namespace DocumentThemes {

/// Whether `theme` is already one of the document's: its shared theme or a canvas's own.
TAVLOSHAPES_EXPORT bool isThemeOfDocument(const VTPortfolio *portfolio, const VTModelPtr &theme);

/// The theme to give the document's canvases for `theme`: `theme` itself when the document
/// already uses it, else a copy of it (one call, one copy: give it to all canvases that are
/// to share it).
TAVLOSHAPES_EXPORT VTModelPtr takeIn(const VTPortfolio *portfolio, const VTModelPtr &theme);

} // namespace DocumentThemes
