// Swapping the colours of the fill, the stroke and the text of the selection.

#include "ColorInspectorViewModel.h"

#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/UndoManager.h>

// Runs the callable that does a swap's writes inside one explicit undo group, then refreshes the
// palette. With no view model, current canvas or undo manager there is nothing to group in, so the
// writes simply run.
void ColorInspectorViewModel::performSwap(const std::function<void()> &swap)
{
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    UndoManager *undo = canvas ? canvas->undoManager() : nullptr;
    if (!undo) {
        swap();
        return;
    }
    // The writes of a swap share one group, so one undo puts every side back.
    undo->closeAutomaticGroup();
    // A return inside the callable leaves only the callable, so the matching end call below is
    // still reached.
    undo->beginUndoGrouping();
    swap();
    undo->endUndoGrouping();
    undo->closeAutomaticGroup();
    updatePalette();
}

// Takes one of two routes. A drawn fill goes through m_fillColor, whose writer uses just the
// element's colour and turns the fill on. That writer cannot turn a fill off, so the other route
// edits the graphics directly.
void ColorInspectorViewModel::writeFill(const FillElement &element, bool draws)
{
    if (!element)
        return;
    if (draws) {
        m_fillColor.setWrappedValue(MultipleValues<FillElement>::one(element));
        return;
    }
    // Only the draw flag changes here: the element's colour is not used, and each graphic keeps
    // its own. Solids on an artboard layer are passed over, as the writer of m_fillColor does.
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (dynamic_cast<SolidGraphic *>(graphic.get()) && !(graphic->layer() && graphic->layer()->isArtboardLayer()))
                if (const auto fill = graphic->fillStyle())
                    graphic->setFillStyle(fill->styleWithDraws(false));
    });
}

void ColorInspectorViewModel::writeStroke(const StrokeElement &element, bool draws)
{
    if (!element)
        return;
    if (draws) {
        m_strokeColor.setWrappedValue(MultipleValues<StrokeElement>::one(element));
        return;
    }
    // Works as in writeFill, but lines count too and there is no artboard test.
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (dynamic_cast<SolidGraphic *>(graphic.get()) || dynamic_cast<LineGraphic *>(graphic.get()))
                if (const auto stroke = graphic->strokeStyle())
                    graphic->setStrokeStyle(stroke->styleWithDraws(false));
    });
}

void ColorInspectorViewModel::writeFont(const VTColor &color)
{
    if (m_textStyleViewModel)
        m_textStyleViewModel->fontColor().setWrappedValue(MultipleValues<VTColor>::one(color));
}

ColorInspectorViewModel::SwapSides ColorInspectorViewModel::swapSides() const
{
    SwapSides sides;
    // A mixed or missing value becomes a null pointer, so the swaps can test each side with one
    // check. The elements are const and shared, so later writes leave this snapshot as it was.
    sides.fill = m_fillColor.wrappedValue().singleValue().value_or(nullptr);
    sides.stroke = m_strokeColor.wrappedValue().singleValue().value_or(nullptr);
    if (m_textStyleViewModel)
        sides.font = m_textStyleViewModel->fontColor().wrappedValue().singleValue();
    return sides;
}

void ColorInspectorViewModel::swapFillAndStroke()
{
    // Both sides must be read before the first write. With a red fill and a blue stroke, the fill
    // turns blue and the stroke then takes red from the snapshot; reading the fill again at that
    // point would give blue.
    const SwapSides was = swapSides();
    if (!was.fill || !was.stroke)
        return;
    performSwap([&] {
        // Each side takes the draw flag of its partner. If the stroke is off, the fill is turned
        // off, while the stroke is drawn in the fill's colour.
        writeFill(was.fill->styleWithColor(was.stroke->color()), was.stroke->draws());
        writeStroke(was.stroke->styleWithColor(was.fill->color()), was.fill->draws());
    });
}

void ColorInspectorViewModel::swapFillAndFont()
{
    const SwapSides was = swapSides();
    if (!was.fill || !was.font)
        return;
    performSwap([&] {
        // Text has no draw flag to pass on, so the fill ends up drawn.
        writeFill(was.fill->styleWithColor(*was.font), true);
        writeFont(was.fill->color());
    });
}

void ColorInspectorViewModel::swapStrokeAndFont()
{
    const SwapSides was = swapSides();
    if (!was.stroke || !was.font)
        return;
    performSwap([&] {
        writeStroke(was.stroke->styleWithColor(*was.font), true);
        writeFont(was.stroke->color());
    });
}

void ColorInspectorViewModel::swapFillWithStrokeAndFont()
{
    const SwapSides was = swapSides();
    // The text colour is not tested because it is only written: mixed text simply takes the old
    // fill colour.
    if (!was.fill || !was.stroke)
        return;
    performSwap([&] {
        writeFill(was.fill->styleWithColor(was.stroke->color()), was.stroke->draws());
        writeStroke(was.stroke->styleWithColor(was.fill->color()), was.fill->draws());
        writeFont(was.fill->color());
    });
}

void ColorInspectorViewModel::swapFontWithFillAndStroke()
{
    const SwapSides was = swapSides();
    if (!was.fill || !was.stroke || !was.font)
        return;
    performSwap([&] {
        // The text colour goes to both sides and the text takes the fill's. Red fill, blue stroke
        // and green text become green, green and red; the blue is not carried over.
        writeFill(was.fill->styleWithColor(*was.font), true);
        writeStroke(was.stroke->styleWithColor(*was.font), true);
        writeFont(was.fill->color());
    });
}
