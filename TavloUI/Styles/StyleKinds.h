#pragma once
// What palettes show of the nine kinds of style (StyleType bits): a picture and a help text per
// kind. Their order is StyleCollector::allCases(). Any other value (none, several kinds, a bit
// outside the nine) is no kind: no picture of its own, an empty help text.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Styles/StyleType.h>

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtCore/QString>

#include <optional>

namespace StyleKinds {

/// "Differentiate by fill style" and so on, as the selection palette's kind toggles show them.
TAVLOUI_EXPORT QString helpText(StyleTypeMask kind);
/// The name of the kind's picture in the palettes' pictures; empty for no kind.
TAVLOUI_EXPORT QString imageName(StyleTypeMask kind);
/// The kind's picture inked with `ink`; none for no kind.
TAVLOUI_EXPORT std::optional<QIcon> platformImage(StyleTypeMask kind, const QColor &ink);
/// The kind's picture, or the question mark for no kind.
TAVLOUI_EXPORT QIcon image(StyleTypeMask kind, const QColor &ink);

} // namespace StyleKinds
