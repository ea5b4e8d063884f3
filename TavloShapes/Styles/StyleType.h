#pragma once
// The kinds of style a graphic carries, as bits of a mask. Style property lists name the kinds
// they hold with this mask under "StyleType"; copying "every style" uses StyleType::All.

#include <QtCore/QtGlobal>

using StyleTypeMask = quint32;

namespace StyleType {
inline constexpr StyleTypeMask None = 0;
inline constexpr StyleTypeMask Fill = 1;
inline constexpr StyleTypeMask Stroke = 2;
inline constexpr StyleTypeMask Shadow = 4;
inline constexpr StyleTypeMask Font = 8;
inline constexpr StyleTypeMask Image = 16;
inline constexpr StyleTypeMask Shape = 32;
/// Line type, corner radius, hops and routing of lines.
inline constexpr StyleTypeMask LineType = 64;
/// Head and tail line ends of lines and their scales.
inline constexpr StyleTypeMask LineEnds = 128;
/// Text placement, flow, offset and scale.
inline constexpr StyleTypeMask TextPosition = 256;
/// Every kind: the 24 low bits.
inline constexpr StyleTypeMask All = 0xFFFFFF;
} // namespace StyleType
