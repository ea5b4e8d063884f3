#pragma once
// Questions the window's view model asks of a notice or a graphic that the document model does
// not answer itself: which graphic a notice names, and whether a graphic paints a canvas's
// background. The model answers the rest (GraphicsChangeQueries.h, Graphic::isReference).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

struct Notification;
class VTModel;

namespace ViewModelModelCalls {

/// The graphic under "graphic" in a notice's user info, or null (a value of another type too).
TAVLOUI_EXPORT Graphic *graphicInUserInfo(const Notification &notification);

/// Whether `graphic` paints the background of `model` (or of any canvas, when its theme role
/// says so).
TAVLOUI_EXPORT bool isCanvasBackgroundGraphic(const Graphic &graphic, VTModel *model);

} // namespace ViewModelModelCalls
