#include "ScriptMake.h"

#include "ScriptCanvas.h"
#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptGraphic.h"
#include "ScriptGraphicParts.h"
#include "ScriptHost.h"
#include "ScriptUndoStep.h"
#include "ScriptValues.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtQml/QJSValueIterator>

namespace {

using Scripting::tr;

/// Where a new graphic goes: a canvas (the layer graphics are added to, at its end), a layer
/// (at its end) or a graphic (just before it, in its layer).
struct Place
{
    std::shared_ptr<VTModel> canvas;
    VTLayer *layer = nullptr;
    qsizetype index = 0;
};

Place placeOf(ScriptEngine &engine, const QJSValue &at)
{
    ScriptObject *object = engine.unwrap(at);
    if (!object && ScriptValues::isMissing(at))
        if (const auto document = engine.document(); document && !document->portfolio()->models().empty()) {
            VTModel *active = document->portfolio()->activeModel();
            const VTModelPtr canvas = ScriptCanvas::sharedCanvas(active ? active : document->portfolio()->models().front().get());
            VTLayer *layer = canvas->layerToAddGraphics();
            return {canvas, layer, layer->graphicCount()};
        }
    if (auto *canvas = dynamic_cast<ScriptCanvas *>(object)) {
        const auto target = canvas->target();
        VTLayer *layer = target->layerToAddGraphics();
        return {target, layer, layer->graphicCount()};
    }
    if (auto *layer = dynamic_cast<ScriptLayer *>(object)) {
        const auto target = layer->target();
        return {ScriptCanvas::sharedCanvas(target->model()), target.get(), target->graphicCount()};
    }
    if (auto *graphic = dynamic_cast<ScriptGraphic *>(object)) {
        const auto target = graphic->target();
        if (target->group())
            throw ScriptError(ScriptErrors::CannotHandle, tr("A new graphic cannot go inside a group."));
        VTLayer *layer = target->layer();
        return {ScriptCanvas::sharedCanvas(target->model()), layer, layer->indexOfGraphic(target.get())};
    }
    throw ScriptError::wrongType(QStringLiteral("at"), ScriptValues::typeName(at), QStringLiteral("canvas, layer or graphic"));
}

QJSValue makeGraphic(ScriptEngine &engine, const QString &kind, const QJSValue &options)
{
    const Place place = placeOf(engine, options.property(QStringLiteral("at")));
    if (!place.canvas || !place.layer)
        throw ScriptError(ScriptErrors::CannotHandle, tr("There is no canvas to make the graphic on."));
    const QJSValue properties = options.property(QStringLiteral("properties"));
    GraphicPtr graphic;
    if (kind == QLatin1String("line")) {
        std::vector<QPointF> points {QPointF(0, 0), QPointF(100, 100)};
        graphic = LineGraphic::make(points);
    } else {
        graphic = ShapedGraphic::make(QRectF(0, 0, 100, 100));
    }
    graphic->setFollowTheme(true);
    ScriptUndoStep step(place.canvas->undoManager(), kind == QLatin1String("line") ? tr("New Line") : tr("New Shape"));
    place.canvas->insertGraphics({graphic}, place.index, place.layer);
    std::unique_ptr<ScriptObject> object = ScriptGraphic::make(graphic);
    if (!ScriptValues::isMissing(properties)) {
        try {
            ScriptGraphic::applyProperties(*object, engine, properties);
        } catch (...) {
            // A property that fails takes the new graphic back out: nothing half made stays, and
            // nothing is left to undo.
            place.canvas->removeGraphics({graphic});
            step.discard();
            throw;
        }
    }
    return engine.wrap(std::move(object));
}

/// The canvas `at` names; error 6 for anything else.
std::shared_ptr<VTModel> canvasAt(ScriptEngine &engine, const QJSValue &options)
{
    const QJSValue at = options.property(QStringLiteral("at"));
    auto *canvas = engine.unwrapAs<ScriptCanvas>(at);
    if (!canvas)
        throw ScriptError::wrongType(QStringLiteral("at"), ScriptValues::typeName(at), QStringLiteral("canvas"));
    return canvas->target();
}

/// Error 6 unless `properties` is a record or left out.
void checkPropertiesRecord(ScriptEngine &engine, const QJSValue &properties)
{
    if (!ScriptValues::isMissing(properties) && (!properties.isObject() || properties.isArray() || engine.unwrap(properties)))
        throw ScriptError::wrongType(QStringLiteral("properties"), ScriptValues::typeName(properties), QStringLiteral("record"));
}

/// The record of a new object's properties but its name, which the maker gives it itself (one
/// not taken yet); error 6 for a value that is no record.
QJSValue propertiesBesidesName(ScriptEngine &engine, const QJSValue &properties)
{
    checkPropertiesRecord(engine, properties);
    if (ScriptValues::isMissing(properties))
        return properties;
    QJSValue rest = engine.js().newObject();
    QJSValueIterator it(properties);
    while (it.hasNext()) {
        it.next();
        if (it.name() != QLatin1String("name"))
            rest.setProperty(it.name(), it.value());
    }
    return rest;
}

/// Applies `properties` to a new object, each through its setter; when one fails, `takeBack`
/// removes the object again, so nothing half made stays and `step` leaves nothing to undo.
template<typename F>
void applyOrTakeBack(ScriptObject &object, ScriptEngine &engine, const QJSValue &properties, ScriptUndoStep &step, F &&takeBack)
{
    try {
        ScriptGraphic::applyProperties(object, engine, properties);
    } catch (...) {
        takeBack();
        step.discard();
        throw;
    }
}

QJSValue makeLayer(ScriptEngine &engine, const QJSValue &options)
{
    const auto target = canvasAt(engine, options);
    const QJSValue properties = options.property(QStringLiteral("properties"));
    const QString name = ScriptValues::requireText(properties.property(QStringLiteral("name")), QStringLiteral("name"));
    const QJSValue others = propertiesBesidesName(engine, properties);
    ScriptUndoStep step(target->undoManager(), tr("New Layer"));
    VTLayer *layer = target->addLayerAtIndex(0);
    if (!layer)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot take another layer."));
    if (!name.isEmpty())
        layer->setName(target->uniqueNameForLayer(name));
    for (const auto &made : target->layers())
        if (made.get() == layer) {
            auto object = std::make_unique<ScriptLayer>(made);
            applyOrTakeBack(*object, engine, others, step, [&] { target->removeLayer(layer); });
            return engine.wrap(std::move(object));
        }
    return QJSValue(QJSValue::NullValue);
}

/// A new shared canvas, shown on the canvas as a shared layer; its properties go to that layer.
QJSValue makeSharedLayer(ScriptEngine &engine, const QJSValue &options)
{
    const auto target = canvasAt(engine, options);
    ScriptUndoStep step(target->undoManager(), tr("New Shared Layer"));
    VTLayerClone *clone = target->newSharedLayer();
    if (!clone)
        throw ScriptError(ScriptErrors::CannotHandle, tr("A shared canvas cannot show shared layers."));
    QJSValue made;
    for (const auto &layer : target->combinedLayers())
        if (layer.get() == clone)
            made = engine.wrap(std::make_unique<ScriptLayer>(layer));
    if (ScriptObject *object = engine.unwrap(made)) {
        try {
            ScriptGraphic::applyProperties(*object, engine, options.property(QStringLiteral("properties")));
        } catch (...) {
            // Nothing half made stays: the shared layer and its shared canvas go again.
            SharedLayerCommands::deleteSharedLayer(*target, clone);
            step.discard();
            throw;
        }
    }
    return made;
}

QJSValue makeCanvas(ScriptEngine &engine, const QJSValue &options)
{
    const QJSValue at = options.property(QStringLiteral("at"));
    std::shared_ptr<VTAbstractDocument> document;
    if (auto *given = engine.unwrapAs<ScriptDocument>(at))
        document = given->target();
    else if (ScriptValues::isMissing(at))
        document = engine.document();
    if (!document)
        throw ScriptError::wrongType(QStringLiteral("at"), ScriptValues::typeName(at), QStringLiteral("document"));
    const QJSValue properties = options.property(QStringLiteral("properties"));
    const QString name = ScriptValues::requireText(properties.property(QStringLiteral("name")), QStringLiteral("name"));
    const QJSValue others = propertiesBesidesName(engine, properties);
    ScriptUndoStep step(document->undoManager(), tr("New Canvas"));
    VTPortfolio *portfolio = document->portfolio();
    VTModel *canvas = portfolio->addModelAtIndex(int(portfolio->models().size()));
    if (!canvas)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The document cannot take another canvas."));
    if (!name.isEmpty())
        canvas->setSheetTitle(portfolio->uniqueSheetTitle(name));
    auto object = std::make_unique<ScriptCanvas>(ScriptCanvas::sharedCanvas(canvas));
    applyOrTakeBack(*object, engine, others, step, [&] { portfolio->deleteModel(canvas); });
    return engine.wrap(std::move(object));
}

QJSValue makeDocument(ScriptEngine &engine, const QJSValue &options)
{
    const QString name = ScriptValues::requireText(options.property(QStringLiteral("template")), QStringLiteral("template"));
    // A title of the template list first (a template in a folder is titled "Folder/Name"), then
    // a path; a path that names no file makes no document (never an empty one in its stead).
    QString path = name.isEmpty() ? QString() : engine.host().templatePath(name);
    if (path.isEmpty() && name.contains(QLatin1Char('/'))) {
        path = name;
        if (!QFileInfo::exists(path))
            throw ScriptError(ScriptErrors::WrongType, QStringLiteral("%1: %2").arg(path, tr("There is no such file.")));
    } else if (path.isEmpty() && !name.isEmpty()) {
        throw ScriptError(ScriptErrors::CannotEvaluate, tr("No template named %1").arg(name));
    }
    const QJSValue properties = options.property(QStringLiteral("properties"));
    checkPropertiesRecord(engine, properties);
    Error error;
    const auto document = engine.host().newDocument(path, &error);
    if (!document)
        throw ScriptError(ScriptErrors::WrongType, path.isEmpty() ? error.localizedDescription()
                                                                  : QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
    auto object = std::make_unique<ScriptDocument>(document);
    // The new document starts with its properties set, not with steps to undo them.
    try {
        VFWithoutUndo(document->undoManager(), [&] { ScriptGraphic::applyProperties(*object, engine, properties); });
    } catch (...) {
        engine.host().discardDocument(document);
        throw;
    }
    return engine.wrap(std::move(object));
}

/// Rows and columns from a table shape of one or two positive numbers; error 6 otherwise.
std::pair<int, int> tableShape(const QJSValue &shape, qsizetype count)
{
    if (!shape.isArray())
        throw ScriptError(ScriptErrors::WrongType, tr("Must fully specify table shape"));
    const int length = shape.property(QStringLiteral("length")).toInt();
    if (length != 1 && length != 2)
        throw ScriptError(ScriptErrors::WrongType, tr("Table shape argument must be a list of 1 or 2 numbers {rows, columns}"));
    double numbers[2] = {0, 0};
    for (int i = 0; i < length; ++i) {
        const QJSValue item = shape.property(quint32(i));
        numbers[i] = item.isNumber() ? item.toNumber() : 0;
        if (!(numbers[i] > 0) || numbers[i] > TableGroup::MaximumCells)
            throw ScriptError(ScriptErrors::WrongType, tr("Table shape argument must be a list of positive numbers"));
    }
    const qsizetype rows = qsizetype(numbers[0]);
    if (length == 1 && count % rows != 0)
        throw ScriptError(ScriptErrors::WrongType, tr("Must fully specify table shape"));
    const qsizetype columns = length == 1 ? count / rows : qsizetype(numbers[1]);
    if (rows * columns != count)
        throw ScriptError(ScriptErrors::WrongType, tr("Table shape (%1 by %2) must match the number of graphics (%3)")
                                                       .arg(columns).arg(rows).arg(count));
    return {int(rows), int(columns)};
}

} // namespace

namespace ScriptMake {

QJSValue assemble(ScriptEngine &engine, const QJSValue &list, const QJSValue &options)
{
    const GraphicList graphics = ScriptGraphic::listOf(engine, list);
    if (graphics.empty())
        return QJSValue(QJSValue::NullValue);
    VTModel *canvas = graphics.front()->model();
    for (const GraphicPtr &graphic : graphics)
        if (graphic->model() != canvas || graphic->group())
            throw ScriptError(ScriptErrors::CannotHandle, tr("Only graphics of one canvas, in no group, can be assembled."));
    const QJSValue subgraph = options.property(QStringLiteral("subgraph"));
    const QJSValue shape = options.property(QStringLiteral("tableShape"));
    VTSelection selection;
    selection.setGraphModel(canvas);
    GraphicPtr result;
    if (subgraph.isBool() && subgraph.toBool()) {
        result = canvas->groupAsSubgraph(graphics, selection);
    } else if (ScriptValues::isMissing(shape) || (shape.isBool() && !shape.toBool())) {
        if (graphics.size() == 1)
            return engine.wrap(ScriptGraphic::make(graphics.front()));
        result = canvas->groupGraphics(graphics, selection);
    } else {
        const auto [rows, columns] = tableShape(shape, qsizetype(graphics.size()));
        if (graphics.size() > size_t(TableGroup::MaximumCells))
            throw ScriptError(ScriptErrors::WrongType, tr("A table holds %1 cells at most.").arg(TableGroup::MaximumCells));
        // The table takes the place of its first cell; the cells leave the canvas before
        // they become the table's.
        VTLayer *layer = graphics.front()->layer();
        const qsizetype index = layer->indexOfGraphic(graphics.front().get());
        ScriptUndoStep step(canvas->undoManager(), tr("Make Table"));
        canvas->removeGraphics(graphics);
        auto table = TableGroup::tableWithGraphics(graphics, rows, columns);
        canvas->insertGraphics({table}, std::min(index, layer->graphicCount()), layer);
        result = table;
    }
    if (!result)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The graphics cannot be assembled (are some locked?)."));
    return engine.wrap(ScriptGraphic::make(result));
}


QJSValue make(ScriptEngine &engine, const QString &kind, const QJSValue &options)
{
    if (!ScriptValues::isMissing(options) && (!options.isObject() || options.isArray()))
        throw ScriptError::wrongType(QStringLiteral("options"), ScriptValues::typeName(options), QStringLiteral("record"));
    if (kind == QLatin1String("document"))
        return makeDocument(engine, options);
    if (kind == QLatin1String("canvas"))
        return makeCanvas(engine, options);
    if (kind == QLatin1String("layer"))
        return makeLayer(engine, options);
    if (kind == QLatin1String("label"))
        return ScriptGraphicParts::makeLabel(engine, options);
    if (kind == QLatin1String("shared layer"))
        return makeSharedLayer(engine, options);
    if (kind == QLatin1String("shape") || kind == QLatin1String("solid") || kind == QLatin1String("polygon") ||
        kind == QLatin1String("line"))
        return makeGraphic(engine, kind, options);
    throw ScriptError(ScriptErrors::CannotHandle, tr("Cannot make a %1.").arg(kind));
}

} // namespace ScriptMake
