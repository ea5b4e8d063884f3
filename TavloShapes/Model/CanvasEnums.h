#pragma once
// Small enumerations of a canvas's page and zoom settings, with the raw values files hold.

/// How the canvas sits on the printer paper.
enum class VTPageOrientation : int { Portrait = 0, Landscape = 1 };

/// What a zoom of 100 % means on a canvas: 0 one canvas point per screen point, 1 actual
/// physical size on the screen, 2 one canvas point per device pixel.
enum class VTBaseZoomSetting : int { Points = 0, PhysicalSize = 1, DevicePixels = 2 };

namespace CanvasEnums {
/// "Portrait" or "Landscape".
inline const char *name(VTPageOrientation orientation)
{
    return orientation == VTPageOrientation::Landscape ? "Landscape" : "Portrait";
}
inline bool isValid(VTBaseZoomSetting setting)
{
    return int(setting) >= 0 && int(setting) <= 2;
}
} // namespace CanvasEnums
