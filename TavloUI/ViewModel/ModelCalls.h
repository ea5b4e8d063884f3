#pragma once
// Questions the window's view model asks of the document model that the model does not answer
// itself yet: what a graphics-change notice touches, and a few kinds of graphic. Kept in one
// place so that the model's own answers can take their place.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

struct Notification;
class VTModel;

namespace ViewModelModelCalls {

/// Whether a GraphicsDidChangeNotification is about more than a redraw.
TAVLOUI_EXPORT bool GraphicsDidChangeShouldUpdatePalettes(const Notification &notification);
/// Whether the notice concerns `graphic`: it, one of its groups or one of its members changed.
TAVLOUI_EXPORT bool GraphicsDidChangeNotificationAffectsGraphic(const Notification &notification, const Graphic *graphic);
/// Whether a graphic of `model` changed.
TAVLOUI_EXPORT bool GraphicsDidChangeNotificationAffectsModel(const Notification &notification, const VTModel *model);
/// The graphics a GraphicsDidChangeNotification names ("graphic" or "graphics").
TAVLOUI_EXPORT GraphicList changedGraphics(const Notification &notification);
/// The graphic under "graphic" in a notice's user info, or null (a value of another type too).
TAVLOUI_EXPORT Graphic *graphicInUserInfo(const Notification &notification);

/// A tool's prototype: a graphic in no layer and no group.
TAVLOUI_EXPORT bool isToolGraphic(const Graphic &graphic);
/// A reference object: a graphic of its document's reference-graphics canvas.
TAVLOUI_EXPORT bool isReference(const Graphic &graphic);
/// Whether `graphic` paints the background of `model` (or of any canvas, when its theme role
/// says so).
TAVLOUI_EXPORT bool isCanvasBackgroundGraphic(const Graphic &graphic, VTModel *model);

} // namespace ViewModelModelCalls
