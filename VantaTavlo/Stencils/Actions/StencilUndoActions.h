#pragma once
// Undo and Redo of one stencil's own history (separate from the drawing window's), for the
// stencil menus: each step is saved at once, and the items are enabled only while there is a
// step to take.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

class QMenu;
class QWidget;
class StencilViewDataSource;

namespace StencilUndoActions {

/// Adds "Undo" and "Redo" for the stencil at `stencilURL` to `menu`.
VANTATAVLOAPP_EXPORT void addTo(QMenu &menu, StencilViewDataSource *dataSource, const QString &stencilURL,
                                QWidget *alertParent);
/// One step back (or forward) in the stencil's history, then the save; false when there was
/// no step to take.
VANTATAVLOAPP_EXPORT bool perform(StencilViewDataSource *dataSource, const QString &stencilURL, bool undo,
                                  QWidget *alertParent);

} // namespace StencilUndoActions
