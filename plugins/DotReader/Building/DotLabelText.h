#pragma once
// The styled text of node and line labels: plain or HTML-like label text with the colour,
// font and size the attributes give.

#include <DotReader/Parser/DotAttributes.h>

#include <TavloShapes/Text/AttributedString.h>

#include <optional>

namespace DotLabelText {

/// Points, when an attribute gives no size.
inline constexpr double DefaultFontSize = 14.0;

/// An HTML-like value's text as styled text. Only markup is read: no image, style sheet or
/// other resource is ever loaded.
AttributedString textFromHtml(const QString &html);

/// `label` (plain or HTML-like) styled by "fontcolor", "fontname" and "fontsize" of
/// `attributes`: the colour and the font are set on the whole text.
AttributedString label(const DotValue &label, const DotAttributes &attributes);

/// The styled text of "headlabel" (`isHead`) or "taillabel" with "labelfontcolor",
/// "labelfontname" and "labelfontsize"; nothing when the attribute is absent.
std::optional<AttributedString> lineLabelForAttributes(const DotAttributes &attributes, bool isHead);

} // namespace DotLabelText
