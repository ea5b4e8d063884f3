#pragma once
// The types of what leaves a palette when styles and themes are dragged, copied or saved: a
// single shape, line or text style, a theme variant, and a theme document. Each is the type
// the application declares under its identifier, looked up once on first use (safe from any
// thread) and kept for the process's life. An identifier the application does not declare is
// a build fault: it is reported and the program stops.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/VFTypeRegistry.h>

namespace UTType {

TAVLOUI_EXPORT const VFType &shapeStyle();
TAVLOUI_EXPORT const VFType &lineStyle();
TAVLOUI_EXPORT const VFType &textStyle();
TAVLOUI_EXPORT const VFType &themeVariant();
TAVLOUI_EXPORT const VFType &theme();

} // namespace UTType
