#pragma once
// Text in a shade of its own (secondary, tertiary…) worked out from the palette a widget
// inherits, again whenever that palette changes, so that it stays readable in light and dark.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtGui/QColor>
#include <QtGui/QPalette>

#include <functional>

class QWidget;

namespace StencilTextColors {

using Shade = std::function<QColor(const QPalette &inherited)>;

/// Gives `widget` the text colour `shade` answers, now and on every change of its palette.
VANTATAVLOAPP_EXPORT void follow(QWidget &widget, Shade shade);
/// Works the colour out again (the shade answers differently now).
VANTATAVLOAPP_EXPORT void refresh(QWidget &widget);

} // namespace StencilTextColors
