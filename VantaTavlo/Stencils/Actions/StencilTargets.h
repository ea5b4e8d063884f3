#pragma once
// Reaching the stencils the palette shows so that a command can change them: the loaded copy
// of a stencil file in a window's stencil data source with the canvas and graphic a command
// names resolved in it, whether a stencil file may be changed at all, and saving a changed
// stencil at once (a failed write is shown and leaves the file as it was).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <functional>
#include <optional>

class GraphDocument;
class QWidget;
class StencilViewData;
class StencilViewDataSource;
class UndoManager;
class VTIStencilPresenter;
class VTModel;

/// A loaded stencil and what a command is about in it.
struct VANTATAVLOAPP_EXPORT StencilTarget
{
    StencilViewDataSource *dataSource = nullptr;
    QString path;
    GraphDocument *document = nullptr;
    VTIStencilPresenter *presenter = nullptr;
    /// The loaded stencil's view data; null while the stencil is shown on its own presenter.
    StencilViewData *viewData = nullptr;
    /// The stencil's canvas with the unique identifier of the one asked for, else its current one.
    VTModel *canvas = nullptr;
    /// The graphic of `canvas` with the identifier of the one asked for, or null.
    GraphicPtr graphic;
};

namespace StencilTargets {

/// The stencil at `path` as `dataSource` has it loaded, with `model` and `graphic` resolved in
/// it; nothing when it is not loaded (or either argument is missing).
VANTATAVLOAPP_EXPORT std::optional<StencilTarget> find(StencilViewDataSource *dataSource, const QString &path,
                                                       const VTModel *model = nullptr, const Graphic *graphic = nullptr);
/// Whether the stencil file at `path` may be changed (the stencil library's test).
VANTATAVLOAPP_EXPORT bool isStencilURLWritable(const QString &path);
/// Whether `path` is a stencil document (flat file or package) by its type.
VANTATAVLOAPP_EXPORT bool isStencilFile(const QString &path);

/// Runs `change` on the stencil as one step of its own undo history named `actionName`, then
/// saves the stencil (and has its views show it again when its sections changed); false
/// (nothing changed) for a stencil that may not be changed. The stencil is saved even when
/// `change` made nothing to undo.
VANTATAVLOAPP_EXPORT bool change(const StencilTarget &target, const QString &actionName,
                                 const std::function<void()> &change, QWidget *alertParent);
/// Writes the stencil now; a failure is shown over `alertParent` and answers false.
VANTATAVLOAPP_EXPORT bool save(const StencilTarget &target, QWidget *alertParent);
/// Saves after `change` ran outside an undo step of its own (an undo or redo), and has the
/// stencil's views show it again when its sections changed.
VANTATAVLOAPP_EXPORT void saveAfter(const StencilTarget &target, const std::function<void()> &change, QWidget *alertParent);
/// The stencil's undo history, or null.
VANTATAVLOAPP_EXPORT UndoManager *undoManager(const StencilTarget &target);

} // namespace StencilTargets
