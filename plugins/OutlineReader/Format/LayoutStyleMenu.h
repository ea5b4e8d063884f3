#pragma once
// The menu of layout styles an importer that lays out its diagram offers: a submenu per
// template group that holds a layout style, titled by the group, with an item per style.

#include <TavloShapes/Layout/LayoutStyles.h>

#include <functional>

class QMenu;
class QObject;

namespace LayoutStyleMenu {

/// What choosing a style does; the style carries the opened template document.
using Action = std::function<void(const LayoutStyles::Style &style)>;

/// Replaces the items of `menu` (last to first) with the layout styles, each template opened
/// anew; `action` runs in the context of `target`. Each style item carries the style's URL as
/// its data.
void buildStyleMenu(QMenu &menu, QObject *target, const Action &action);

} // namespace LayoutStyleMenu
