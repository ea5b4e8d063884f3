#pragma once
// The "ZoomValues" entry of a document's window information: for each canvas its title, its
// zoom (0 for fit in window) and its custom zoom, written from and read into the window view
// model's per-canvas records.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

class TavloViewModel;
class VTPortfolio;

namespace WindowZoomValues {

/// Zooms read from a file are kept within this range.
inline constexpr double MinimumZoom = 0.05000000074505806;
inline constexpr double MaximumZoom = 64.0;

/// One [title, zoom or 0, custom zoom] entry per canvas of `portfolio`.
VANTATAVLOAPP_EXPORT PlistArray zoomPropertyList(TavloViewModel &viewModel, const VTPortfolio &portfolio);
/// Applies entries to the canvases of the same title. Entries not of that form are skipped and
/// zooms are clamped: the array comes from a file.
VANTATAVLOAPP_EXPORT void reloadZoomValues(TavloViewModel &viewModel, const VTPortfolio &portfolio, const PlistArray &values);

} // namespace WindowZoomValues
