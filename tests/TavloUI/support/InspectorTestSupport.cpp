/*
 * Fills an inspector test's document with graphics and drives its selection and undo. The add
 * methods work inside VFWithoutUndo, so that this preparation leaves no steps for undoSteps to
 * count. A test then selects graphics, makes its changes through edit and compares undoSteps or
 * plist.
 */
#include "InspectorTestSupport.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>

InspectorFixture::InspectorFixture()
{
    canvas = canvases[0];
    viewModel->setCurrentModel(canvas);
    undo.setGroupsByEvent(true);
}

std::shared_ptr<LineGraphic> InspectorFixture::addLine(VTModel *on, const QPointF &from, const QPointF &to)
{
    auto line = LineGraphic::make({from, to});
    VFWithoutUndo(&undo, [&] { on->addGraphic(line, on->layers().front().get()); });
    return line;
}

GraphicPtr InspectorFixture::addShapeOnLockedLayer()
{
    GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    VFWithoutUndo(&undo, [&] {
        // An index equal to the number of layers puts the new layer after the existing ones.
        VTLayer *layer = canvas->addLayerAtIndex(int(canvas->layers().size()));
        canvas->addGraphic(shape, layer);
        layer->setLocked(true);
    });
    return shape;
}

GraphicPtr InspectorFixture::addArtboard()
{
    GraphicPtr board = ShapedGraphic::make(QRectF(0, 0, 50, 50));
    VFWithoutUndo(&undo, [&] {
        VTLayer *layer = canvas->addLayerAtIndex(int(canvas->layers().size()));
        canvas->addGraphic(board, layer);
        canvas->convertLayerToArtboards(layer);
    });
    return board;
}

void InspectorFixture::select(const GraphicList &graphics)
{
    VTSelection &selection = *viewModel->currentSelection();
    selection.clearSelection();
    for (const GraphicPtr &graphic : graphics) {
        // The call that ignores the lock also clears the selection, so it is used only while
        // nothing is selected; later it would drop the graphics already chosen.
        if (graphic->layer() && graphic->layer()->isLocked() && selection.selectedGraphics().empty())
            selection.clearAndSelectGraphicIgnoringLockedLayer(graphic);
        else
            selection.selectGraphic(graphic);
    }
}

void InspectorFixture::edit(const std::function<void()> &change)
{
    change();
    undo.closeAutomaticGroup();
}

int InspectorFixture::undoSteps()
{
    int steps = 0;
    // Ends at the first undo that returns false. With four steps of which one is already undone,
    // it counts three and redoes three, leaving the fourth undone as before.
    while (undo.undo())
        ++steps;
    for (int i = 0; i < steps; ++i)
        undo.redo();
    return steps;
}

PlistDictionary InspectorFixture::plist(const Graphic &graphic)
{
    PropertyListExportContext context(&portfolio);
    return GraphicCoding::propertyListRepresentation(graphic, context);
}
