#pragma once
// The eyedropper: lets the user pick a colour anywhere on the screen and hands it to a handler,
// or nothing when the user cancels. Under X11 (and other platforms that let an application read
// the screen) the screen is grabbed and shown under a full-screen overlay with a magnifier: a
// click picks the pixel under the pointer, Escape or a right click cancels. Under Wayland the
// desktop portal's colour picker is asked over D-Bus (the Screenshot portal's PickColor).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <functional>
#include <optional>

class QWidget;

namespace ScreenColorSampler {
using Handler = std::function<void(const std::optional<VTColor> &)>;
/// Starts a pick; `handler` runs once, later, on the main thread.
TAVLOUI_EXPORT void show(QWidget *parent, Handler handler);
/// Whether picks go through the desktop portal (a Wayland session).
TAVLOUI_EXPORT bool usesPortal();
/// The colour the portal's answer carries: response 0 and a "color" of three doubles.
TAVLOUI_EXPORT std::optional<VTColor> colorFromPortalResponse(uint response, const QVariantMap &results);
} // namespace ScreenColorSampler
