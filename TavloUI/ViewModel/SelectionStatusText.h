#pragma once
// The text of a window's selection status, which its status bar and the selection button at
// the foot of the window both show: "Canvas selected" while nothing is selected, else "2 of 7
// objects selected".

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

class VTModel;
class VTSelection;

namespace SelectionStatusText {

/// The text for `selection` on `canvas`. The total counts the graphics directly in `openGroup`
/// while a group is edited, else the `focused` graphics, else the graphics on the canvas's
/// visible layers; the noun follows the total. Empty without a canvas.
TAVLOUI_EXPORT QString text(const VTModel *canvas, const VTSelection *selection, const Graphic *openGroup,
                            const GraphicList &focused);

} // namespace SelectionStatusText
