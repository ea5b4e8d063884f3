#include "ScriptCanvasElements.h"

#include "ScriptCanvas.h"
#include "ScriptEngine.h"
#include "ScriptError.h"
#include "ScriptGraphic.h"
#include "ScriptValues.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>

#include <algorithm>
#include <cmath>

namespace {

using Scripting::tr;

/// The graphics list a command works on: a canvas's (all its own layers, in its order) or one
/// layer's.
struct Elements
{
    VTModel *canvas = nullptr;
    /// Null for the canvas's list.
    VTLayer *layer = nullptr;

    GraphicList graphics() const { return layer ? layer->graphics() : canvas->graphics(); }
};

/// A layer's list; a shared layer's graphics are those of its shared canvas's layer.
Elements layerElements(VTLayer &layer)
{
    VTLayer *holder = &layer;
    if (auto *clone = dynamic_cast<VTLayerClone *>(&layer))
        holder = clone->masterLayer().get();
    if (!holder || !holder->model())
        throw ScriptError(ScriptErrors::NoSuchObject, tr("The shared layer's canvas no longer exists."));
    return {holder->model(), holder};
}

/// Where a graphic goes: a layer, and an index among its graphics.
struct Place
{
    VTLayer *layer = nullptr;
    qsizetype index = 0;
};

/// The place of `position` in the list: just before the graphic there, or after the last one.
Place placeAt(const Elements &elements, qsizetype position)
{
    if (elements.layer)
        return {elements.layer, position};
    const std::vector<VTLayerPtr> &layers = elements.canvas->layers();
    if (layers.empty())
        throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas has no layer to take the graphic."));
    qsizetype start = 0;
    for (const VTLayerPtr &layer : layers) {
        if (position < start + layer->graphicCount())
            return {layer.get(), position - start};
        start += layer->graphicCount();
    }
    return {layers.back().get(), layers.back()->graphicCount()};
}

/// Where a graphic given without an index goes: in front of the canvas's first visible unlocked
/// layer, or in front of the layer.
Place frontPlace(const Elements &elements)
{
    VTLayer *layer = elements.layer ? elements.layer : elements.canvas->firstVisibleUnlockedLayer();
    if (!layer)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas has no visible unlocked layer to take the graphic."));
    return {layer, 0};
}

/// The class key of a command's arguments at `at`; "graphics" when it is left out.
QString keyAt(const QJSValueList &arguments, int at)
{
    if (qsizetype(at) >= arguments.size() || ScriptValues::isMissing(arguments[at]))
        return QStringLiteral("graphics");
    const QString key = ScriptValues::requireText(arguments[at], QStringLiteral("key"));
    ScriptCanvas::classNameOfKey(key);
    return key;
}

/// The position in `graphics` of the `index`-th graphic of `key`'s class; error -1728 past them.
/// With `orEnd`, the index just past the last of "graphics" is the end of the list.
qsizetype positionOf(const GraphicList &graphics, const QString &key, const QJSValue &index, bool orEnd = false)
{
    const GraphicList ofKey = ScriptCanvas::graphicsOfKey(graphics, key);
    const bool end = orEnd && key == QLatin1String("graphics");
    const size_t i = ScriptCanvas::elementIndex(index, ofKey.size() + (end ? 1 : 0), key);
    if (i == ofKey.size())
        return qsizetype(graphics.size());
    return std::find(graphics.begin(), graphics.end(), ofKey[i]) - graphics.begin();
}

/// The graphic a command puts into the list of `key`; error 4 ("Property "shapes" requires a
/// Shape, not a Line.") for a value of another class.
GraphicPtr requireOfKey(ScriptEngine &engine, const QJSValue &value, const QString &key)
{
    ScriptObject *object = engine.unwrap(value);
    auto *given = dynamic_cast<ScriptGraphic *>(object);
    if (!given || !ScriptCanvas::isOfKey(*given->target(), key)) {
        const QString kind = object ? object->scriptClass().name() : ScriptValues::typeName(value);
        throw ScriptError(ScriptErrors::CannotHandle, tr("Property \"%1\" requires a %2, not a %3.")
                                                          .arg(key, ScriptCanvas::classNameOfKey(key), kind));
    }
    return given->target();
}

/// Puts `graphic` at `place` on `canvas`, in place of `replaced` when there is one. A graphic of
/// the canvas moves there; one of another canvas of the document moves too (a copy takes its
/// place here and the original leaves, as dragging it in the layers list does); one of another
/// document is copied, its images joining this document. Everything is checked before anything
/// changes. Answers the graphic now at the place.
GraphicPtr put(const GraphicPtr &graphic, Place place, VTModel &canvas, const GraphicPtr &replaced = nullptr)
{
    if (graphic == replaced)
        return graphic;
    VTModel *from = graphic->model();
    if (!from || !graphic->greatestAncestor()->layer())
        throw ScriptError(ScriptErrors::CannotHandle, tr("Only a graphic on a layer of a canvas can be put there."));
    const bool here = from == &canvas;
    const bool sameDocument = from->portfolio() == canvas.portfolio();
    if (sameDocument && graphic->group())
        throw ScriptError(ScriptErrors::CannotHandle, tr("A member of a group cannot be moved on its own."));
    GraphicPtr placed = graphic;
    if (!here) {
        const GraphicList copies = PasteboardHelper::copiesFor({graphic}, canvas);
        if (copies.empty())
            throw ScriptError(ScriptErrors::WrongType, tr("The graphic cannot be copied."));
        placed = copies.front();
    }
    if (replaced)
        canvas.removeGraphics({replaced});
    if (here) {
        qsizetype index = place.index;
        if (graphic->layer() == place.layer && place.layer->indexOfGraphic(graphic.get()) < index)
            --index;
        canvas.moveGraphic(graphic, index, place.layer);
        return graphic;
    }
    canvas.insertGraphics({placed}, place.index, place.layer);
    if (sameDocument)
        from->removeGraphics({graphic});
    return placed;
}

template<typename T, typename ElementsOf>
void addCommands(ScriptClass &c, ElementsOf elementsOf)
{
    // insertGraphic(graphic, index, key): before the index-th graphic of the key's class (at the
    // end of "graphics" for an index one past its last); in front without an index.
    c.method<T>(QStringLiteral("insertGraphic"), 1, [elementsOf](T &o, ScriptEngine &e, const QJSValueList &a) {
        const Elements elements = elementsOf(o);
        const QString key = keyAt(a, 2);
        const GraphicPtr graphic = requireOfKey(e, a[0], key);
        const Place place = a.size() < 2 || ScriptValues::isMissing(a[1])
                                ? frontPlace(elements)
                                : placeAt(elements, positionOf(elements.graphics(), key, a[1], true));
        return e.wrap(ScriptGraphic::make(put(graphic, place, *elements.canvas)));
    }, tr("Insert Graphic"));
    // replaceGraphic(index, graphic, key): the index-th graphic of the key's class goes, the
    // graphic takes its place.
    c.method<T>(QStringLiteral("replaceGraphic"), 2, [elementsOf](T &o, ScriptEngine &e, const QJSValueList &a) {
        const Elements elements = elementsOf(o);
        const QString key = keyAt(a, 2);
        const GraphicPtr graphic = requireOfKey(e, a[1], key);
        const GraphicList graphics = elements.graphics();
        const GraphicPtr replaced = graphics[size_t(positionOf(graphics, key, a[0]))];
        const Place place {replaced->layer(), replaced->layer()->indexOfGraphic(replaced.get())};
        return e.wrap(ScriptGraphic::make(put(graphic, place, *elements.canvas, replaced)));
    }, tr("Replace Graphic"));
    c.method<T>(QStringLiteral("removeGraphic"), 1, [elementsOf](T &o, ScriptEngine &, const QJSValueList &a) {
        const Elements elements = elementsOf(o);
        const GraphicList graphics = elements.graphics();
        const GraphicPtr removed = graphics[size_t(positionOf(graphics, keyAt(a, 1), a[0]))];
        elements.canvas->removeGraphics({removed});
        return QJSValue();
    }, tr("Delete"));
}

} // namespace

namespace ScriptCanvasElements {

void addCanvasCommands(ScriptClass &canvasClass)
{
    addCommands<ScriptCanvas>(canvasClass, [](ScriptCanvas &canvas) { return Elements {canvas.target().get(), nullptr}; });
    // The i-th graphic of a class, bounds-checked: an index past the class's graphics is a
    // range error, never a read past the end.
    canvasClass.method<ScriptCanvas>(QStringLiteral("graphicAt"), 2, [](ScriptCanvas &m, ScriptEngine &e, const QJSValueList &a) {
        const QString key = ScriptValues::requireText(a[0], QStringLiteral("key"));
        const GraphicList graphics = m.target()->graphics();
        return e.wrap(ScriptGraphic::make(graphics[size_t(positionOf(graphics, key, a[1]))]));
    });
}

void addLayerCommands(ScriptClass &layerClass)
{
    addCommands<ScriptLayer>(layerClass, [](ScriptLayer &layer) { return layerElements(*layer.target()); });
}

} // namespace ScriptCanvasElements
