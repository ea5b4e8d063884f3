#pragma once
// A window's view model over a document with the graphics the inspector tests need: plain
// shapes and lines, a locked one, one on a locked layer, an artboard, a group, guides. Undo
// groups by event as in the application; an "edit" closes the group like the end of the event.

#include "ViewModelTestSupport.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <Vanta/Plist.h>

#include <functional>

struct InspectorFixture : WindowFixture
{
    InspectorFixture();

    std::shared_ptr<LineGraphic> addLine(VTModel *canvas, const QPointF &from = QPointF(0, 0), const QPointF &to = QPointF(100, 0));
    /// A shape on a new locked layer of the first canvas.
    GraphicPtr addShapeOnLockedLayer();
    /// A shape on a new artboard layer of the first canvas.
    GraphicPtr addArtboard();
    /// Selects `graphics` on the first canvas (graphics on locked layers included).
    void select(const GraphicList &graphics);
    /// Runs `edit` as one event of the application: its changes form one undo step.
    void edit(const std::function<void()> &edit);
    /// How many undo steps there are (undoes them all, then redoes them all).
    int undoSteps();
    /// The graphic as the file stores it.
    PlistDictionary plist(const Graphic &graphic);

    VTModel *canvas = nullptr;
};
