#pragma once
// Graphics dropped onto a stencil's section in the palette: a graphic of the same section is
// moved to the place dropped on, one from another section of the stencil is moved there, and
// graphics from another document are copied in. The stencil is changed as one step of its own
// undo history and saved at once. A stencil the user may not change refuses the drop, and so
// does one without a file (the search results, the document's reference objects).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class QMimeData;
class QWidget;
class StencilViewDataSource;
class VTModel;

namespace StencilGraphicDrop {

/// Whether `data` is graphics the stencil at `stencilURL` (loaded) may take.
VANTATAVLOAPP_EXPORT bool canDrop(StencilViewDataSource *dataSource, const QString &stencilURL, const QMimeData &data);
/// Takes the dropped graphics into the stencil's canvas like `dropModel`, the first one at
/// `dropTargetIndex` (a position in the canvas's graphics list); false when nothing was taken,
/// the stencil unchanged and unsaved.
VANTATAVLOAPP_EXPORT bool dropGraphic(StencilViewDataSource *dataSource, const QString &stencilURL, const QMimeData &data,
                                      const VTModel &dropModel, int dropTargetIndex, QWidget *alertParent);

} // namespace StencilGraphicDrop
