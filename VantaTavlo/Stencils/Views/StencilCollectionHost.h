#pragma once
// What a grid or list of one stencil canvas asks of the palette around it: the selection of
// stencil graphics (shared by every canvas the palette shows), the copy into the window's
// current canvas, whether the stencil may be changed, drops into the stencil, and the menus of
// its graphics.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <functional>

class QMenu;
class QMimeData;
class QWidget;
class VTModel;

class VANTATAVLOAPP_EXPORT StencilCollectionHost
{
public:
    virtual ~StencilCollectionHost();

    virtual bool isSelected(const Graphic &graphic) const = 0;
    /// Makes `graphic` the only selected stencil graphic.
    virtual void select(const GraphicPtr &graphic) = 0;
    /// Empties the selection when `graphic` is selected; else selects it alone.
    virtual void toggleSelection(const GraphicPtr &graphic) = 0;
    /// Told after every change of the selection.
    [[nodiscard]] virtual NotificationToken observeSelection(std::function<void()> observer) = 0;

    /// Adds a copy of `graphic` to the window's current canvas, as one step to undo.
    virtual void insertCopy(const GraphicPtr &graphic, bool resetInheritance) = 0;

    /// Whether the stencil's file may be changed (drops are taken only then).
    virtual bool isWritable() const = 0;
    /// Puts the dragged graphics of `data` into `canvas` at `index` (among its visible
    /// graphics) and saves the stencil; false when nothing was put in. Problems show over
    /// `alertParent`'s window.
    virtual bool dropGraphics(const QMimeData &data, VTModel &canvas, int index, QWidget *alertParent) = 0;

    /// Fills the menu of `graphic` of `canvas` (null: the menu of the empty canvas).
    virtual void fillObjectMenu(QMenu &menu, VTModel &canvas, const GraphicPtr &graphic) = 0;
    /// Whether the empty canvas has a menu.
    virtual bool hasEmptyCanvasMenu(const VTModel &canvas) const = 0;
};
