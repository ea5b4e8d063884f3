#pragma once
// The commands on the sections (canvases) of a stencil: adding one at the end or at a place,
// deleting one, and whether the sections keep their own background or take the background of
// the canvas they are shown over. Each is a step of the stencil's undo history, saved at once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;
class StencilViewDataSource;
class VTModel;

namespace StencilSectionActions {

/// Appends a section to the loaded stencil; false when it is not loaded or may not be changed.
VANTATAVLOAPP_EXPORT bool newSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model,
                                     QWidget *alertParent);
/// Adds a section at the place of the stencil's canvas like `model`.
VANTATAVLOAPP_EXPORT bool addStencilSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model,
                                            QWidget *alertParent);
/// Deletes the stencil's canvas like `model` (never the last one).
VANTATAVLOAPP_EXPORT bool deleteSection(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model,
                                        QWidget *alertParent);

/// Whether the background of `model` (else of the first section of the first stencil) takes
/// the background of the canvas it is shown over.
VANTATAVLOAPP_EXPORT bool backgroundMatchesCanvas(StencilViewDataSource *dataSource, const QStringList &stencils,
                                                  VTModel *model);
/// Whether any of `stencils` may be changed.
VANTATAVLOAPP_EXPORT bool anyWritable(const QStringList &stencils);
/// Sets it for the canvas like `model` of each stencil (every canvas without `model`); stencils
/// that may not be changed or are not loaded are passed over.
VANTATAVLOAPP_EXPORT void setBackgroundMatchesCanvas(StencilViewDataSource *dataSource, const QStringList &stencils,
                                                     VTModel *model, bool matches, QWidget *alertParent);

} // namespace StencilSectionActions
