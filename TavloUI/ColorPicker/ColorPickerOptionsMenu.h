#pragma once
// The options menu's items that work on the colour inspector of the window: adding the colour
// it shows to the favourites (or removing it), and swapping colours between the fill, the stroke
// and the text, offered by which of the three the inspector edits.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>

#include <memory>

class ColorInspectorViewModel;
class QAction;
class QMenu;

namespace ColorPickerOptionsMenu {
/// Puts the items in `menu` in front of `before`; answers them, so the next opening can take
/// them away. `hasNoColor`: the picker has no colour to edit.
TAVLOUI_EXPORT QList<QAction *> addInspectorItems(QMenu *menu, QAction *before,
                                                  const std::shared_ptr<ColorInspectorViewModel> &inspector, bool hasNoColor);
} // namespace ColorPickerOptionsMenu
