#pragma once
// What the stencil menus need of the place they are opened in: the window's stencil data
// source and view model, the widget they are opened over (whose palette area's confirmation
// they arm, and over whose window they show problems), and what the surrounding views do for
// them: the graphics selected in the stencils shown, starting to edit a section's title or the
// outline's selected row, and the outline's scrolling to a new stencil or group to name it.
// Views that open stencil menus fill in what they can; a hook left empty offers nothing.

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class StencilViewDataSource;
class TavloViewModel;
class VTModel;

struct StencilMenuEnvironment
{
    std::shared_ptr<StencilViewDataSource> dataSource;
    std::weak_ptr<TavloViewModel> viewModel;
    /// The widget the menu belongs to; its palette area's StencilAlert asks the confirmations.
    QPointer<QWidget> anchor;

    /// The stencil objects selected in the stencils shown, first chosen first.
    std::function<GraphicList()> selectedStencilGraphics;
    /// Selects stencil objects (an empty list clears the selection).
    std::function<void(const GraphicList &)> setSelectedStencilGraphics;
    /// Makes the title of `canvas` (a section of a shown stencil) editable in place.
    std::function<void(VTModel *canvas)> editSectionTitle;
    /// Starts editing the name of the outline's selected row.
    std::function<void()> renameSelectedRow;
    /// The outline shows the new stencil (or group) at `path` once it is listed, and opens its
    /// name for editing.
    std::function<void(const QString &path)> scrollToAndRenameStencil;
    std::function<void(const QString &path)> scrollToAndRenameGroup;
};
