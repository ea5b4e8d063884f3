#pragma once
// The stencil object commands that go through the clipboard: copying a stencil object, adding
// the clipboard's objects to a stencil's section (the first one placed last, behind the
// others), inserting them next to an object, replacing an object with them, and deleting an
// object after a confirmation. On a stencil, each change is a step of the stencil's undo
// history and the stencil is saved at once; on the document's reference objects the canvas is
// changed directly and the document is saved by the user as usual.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <functional>

class QWidget;
class StencilViewDataSource;
class VTModel;

namespace StencilPasteboardActions {

/// Whether the clipboard holds graphics.
VANTATAVLOAPP_EXPORT bool clipboardHasGraphics();
/// Puts `graphic` of `model` on the clipboard.
VANTATAVLOAPP_EXPORT void copyStencilObject(const GraphicPtr &graphic, VTModel *model);
/// Pastes the clipboard's graphics into the stencil's canvas like `model` (its current one when
/// null) or, for the reference-objects canvas, into `model` itself; the first pasted graphic is
/// moved behind all others. False when nothing was pasted.
VANTATAVLOAPP_EXPORT bool addObjectFromPasteboard(StencilViewDataSource *dataSource, VTModel *model,
                                                  const QString &stencilURL, QWidget *alertParent);
/// Pastes and places the first pasted graphic right behind `graphic`.
VANTATAVLOAPP_EXPORT bool insertFromPasteboard(StencilViewDataSource *dataSource, VTModel *model,
                                               const GraphicPtr &graphic, const QString &stencilURL, QWidget *alertParent);
/// Pastes, puts the first pasted graphic where `graphic` was and takes `graphic` out (stencils only).
VANTATAVLOAPP_EXPORT bool replaceWithPasteboard(StencilViewDataSource *dataSource, const QString &stencilURL,
                                                VTModel *model, const GraphicPtr &graphic, QWidget *alertParent);
/// Takes `graphic` out of the stencil (or the reference objects) once the user confirms over
/// `anchor`'s window; `cleared` runs after a stencil object was taken out.
VANTATAVLOAPP_EXPORT void deleteStencilObject(StencilViewDataSource *dataSource, VTModel *model, const GraphicPtr &graphic,
                                              const QString &stencilURL, QWidget *anchor,
                                              const std::function<void()> &cleared = {});
/// Moves `graphic` of `model` to the canvas-wide position just behind `after` (null: behind
/// every graphic), on `after`'s layer.
VANTATAVLOAPP_EXPORT void placeBehind(VTModel &model, const GraphicPtr &graphic, const GraphicPtr &after);

} // namespace StencilPasteboardActions
