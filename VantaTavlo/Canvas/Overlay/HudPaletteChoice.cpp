/*
 * Turns a selection into an ordered list of palette kinds without duplicates. Groups are filtered
 * out first; if nothing is left, or one graphic is left and its text is being edited, a fixed list
 * is returned. Otherwise each graphic appends the kinds it supports, and a locked one ends the
 * walk with its own answer. A selection of lines alone gets one more kind at the end.
 */
#include "HudPaletteChoice.h"

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>

namespace HudPaletteChoice {

const QList<PaletteType> &fullList()
{
    static const QList<PaletteType> list {PaletteType::color, PaletteType::fill,   PaletteType::stroke,
                                          PaletteType::font,  PaletteType::shape,  PaletteType::line,
                                          PaletteType::styles, PaletteType::lineStroke};
    return list;
}

const QList<PaletteType> &textEditingList()
{
    static const QList<PaletteType> list {PaletteType::color, PaletteType::fontSize, PaletteType::fontOnly,
                                          PaletteType::fontEmphasis, PaletteType::editingTextPosition};
    return list;
}

namespace {

bool isEditingText(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid && solid->textArea()->personalEditor();
}

bool isLine(const Graphic &graphic)
{
    return dynamic_cast<const LineGraphic *>(&graphic) || dynamic_cast<const LinelikeConnectingGraphic *>(&graphic);
}

void appendKinds(QList<PaletteType> &list, const Graphic &graphic)
{
    // The first graphic sets the order and later ones only append what is new. A plain line
    // followed by a stroked shape gives color, line, styles, stroke, font, shape.
    auto add = [&](PaletteType type, bool condition) {
        if (condition && !list.contains(type))
            list.append(type);
    };
    const auto *shape = dynamic_cast<const ShapedGraphic *>(&graphic);
    // A graphic without a layer is offered color as well; only an artboard layer withholds it.
    add(PaletteType::color, !graphic.layer() || !graphic.layer()->isArtboardLayer());
    add(PaletteType::stroke, shape && shape->canDrawStroke());
    add(PaletteType::font, shape != nullptr);
    add(PaletteType::shape, shape != nullptr);
    add(PaletteType::line, isLine(graphic));
    add(PaletteType::references, graphic.isReferenceInstance());
    add(PaletteType::styles, true);
}

} // namespace

QList<PaletteType> paletteTypesForSelection(const GraphicList &selection)
{
    GraphicList candidates;
    for (const GraphicPtr &graphic : selection) {
        if (graphic && !dynamic_cast<const Group *>(graphic.get()))
            candidates.push_back(graphic);
    }
    if (candidates.empty())
        return fullList();
    // Tested before the lock, so a lone graphic in text editing gets the text list even when
    // locked.
    if (candidates.size() == 1 && isEditingText(*candidates.front()))
        return textEditingList();

    QList<PaletteType> list;
    bool allLines = true;
    for (const GraphicPtr &graphic : candidates) {
        if (!isLine(*graphic))
            allLines = false;
        // Kinds gathered from earlier graphics are discarded.
        if (graphic->isLocked())
            return {PaletteType::unlock};
        appendKinds(list, *graphic);
    }
    // Index 1 puts it right after the first kind: color, line, styles becomes color, lineStroke,
    // line, styles.
    if (allLines && !list.isEmpty())
        list.insert(1, PaletteType::lineStroke);
    return list;
}

} // namespace HudPaletteChoice
