#include "ScriptCanvas.h"

#include "ScriptCanvasElements.h"
#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptHost.h"
#include "ScriptGraphic.h"
#include "ScriptGroup.h"
#include "ScriptValues.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Styles/StyleType.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include "Documents/VTAbstractDocument.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace {

using Scripting::tr;

template<typename T>
bool is(const Graphic &graphic)
{
    return dynamic_cast<const T *>(&graphic) != nullptr;
}

QJSValue graphicList(ScriptEngine &engine, const GraphicList &graphics)
{
    return engine.elements(ScriptGraphic::makeAll(graphics));
}

QJSValue layerList(ScriptEngine &engine, const VTModel &canvas)
{
    std::vector<std::unique_ptr<ScriptObject>> objects;
    for (const auto &layer : canvas.combinedLayers())
        objects.push_back(std::make_unique<ScriptLayer>(layer));
    return engine.elements(std::move(objects));
}

/// The shared canvas a shared layer shows, or null for a layer of the canvas's own.
VTModel *sharedCanvasOf(const VTLayer &layer)
{
    const auto *clone = dynamic_cast<const VTLayerClone *>(&layer);
    const VTLayerPtr master = clone ? clone->masterLayer() : nullptr;
    return master ? master->model() : nullptr;
}

/// A layer's name as scripts see it: a shared layer is named by its shared canvas.
QString shownName(const VTLayer &layer)
{
    const VTModel *shared = sharedCanvasOf(layer);
    return shared ? shared->sheetTitle() : layer.name();
}

using C = ScriptCanvas;
using L = ScriptLayer;
using GS = ScriptGrid;

/// Changes the canvas's grid (whose settings register their own undo and tell the views).
template<typename F>
void changeGrid(GS &grid, F &&change)
{
    const auto canvas = grid.target();
    if (!canvas->gridInfo())
        canvas->setGridInfo(GridInfo::make());
    change(*canvas->gridInfo());
}

template<typename Get, typename Set>
void addGridFlag(ScriptClass &c, const QString &name, Get get, Set set)
{
    c.property<GS>(
        name, [get](GS &g, ScriptEngine &) { return QJSValue(g.target()->gridInfo() && (*g.target()->gridInfo().*get)()); },
        [set, name](GS &g, ScriptEngine &, const QJSValue &v) {
            const bool on = ScriptValues::requireBool(v, name);
            changeGrid(g, [&](GridInfo &grid) { (grid.*set)(on); });
        },
        tr("Change Grid"));
}

using LS = ScriptLayoutSettings;
using V = ScriptValues::Code;

constexpr std::array<V, 4> LayoutDirections {{{1, "top to bottom", "VTd1"}, {0, "left to right", "VTd2"},
                                              {3, "bottom to top", "VTd3"}, {2, "right to left", "VTd4"}}};
constexpr std::array<V, 4> LayoutTypes {{{0, "hierarchical", "VTl0"}, {1, "force directed", "VTl1"},
                                         {2, "radial", "VTl2"}, {3, "circular", "VTl3"}}};
const char *const LayoutEngines[] = {"dot", "neato", "twopi", "circo"};

/// Changes the canvas's layout settings (which register their own undo and tell observers).
template<typename F>
void changeLayout(LS &settings, F &&change)
{
    const auto canvas = settings.target();
    if (!canvas->layoutInfo())
        canvas->setLayoutInfo(LayoutInfo::make());
    change(*canvas->layoutInfo());
}

template<typename Get, typename Set>
void addSpacing(ScriptClass &c, const QString &name, Get get, Set set, const char *overlapKey = nullptr)
{
    c.property<LS>(
        name, [get](LS &l, ScriptEngine &) { return l.target()->layoutInfo() ? QJSValue((*l.target()->layoutInfo().*get)()) : QJSValue(); },
        [set, name, overlapKey](LS &l, ScriptEngine &, const QJSValue &v) {
            const double value = ScriptValues::requireNumber(v, name);
            changeLayout(l, [&](LayoutInfo &info) {
                (info.*set)(value);
                // A repulsion of 0 lets shapes overlap.
                if (overlapKey && QLatin1String(overlapKey) == QLatin1String("neato"))
                    info.setNeatoOverlap(float(value) == 0.0f);
                else if (overlapKey)
                    info.setTwoPiOverlap(float(value) == 0.0f);
            });
        },
        tr("Change Layout"));
}

ScriptClass makeLayoutClass()
{
    ScriptClass c(QStringLiteral("LayoutSettings"), nullptr);
    c.property<LS>(
        QStringLiteral("automaticLayout"), [](LS &l, ScriptEngine &) { return QJSValue(l.target()->layoutInfo() && l.target()->layoutInfo()->autoLayout() == 2); },
        [](LS &l, ScriptEngine &, const QJSValue &v) {
            const bool on = ScriptValues::requireBool(v, QStringLiteral("automaticLayout"));
            changeLayout(l, [&](LayoutInfo &info) { info.setAutoLayout(on ? 2 : 0); });
        },
        tr("Change Layout"));
    c.property<LS>(
        QStringLiteral("layoutDirection"), [](LS &l, ScriptEngine &) {
            const int orientation = l.target()->layoutInfo() ? l.target()->layoutInfo()->hierarchicalOrientation() : 1;
            return QJSValue(ScriptValues::wordForCode(LayoutDirections, orientation < 0 || orientation > 3 ? 1 : orientation));
        },
        [](LS &l, ScriptEngine &, const QJSValue &v) {
            const int orientation = ScriptValues::requireCode(LayoutDirections, v, QStringLiteral("layoutDirection"));
            changeLayout(l, [&](LayoutInfo &info) { info.setHierarchicalOrientation(orientation); });
        },
        tr("Change Layout"));
    c.property<LS>(
        QStringLiteral("layoutType"), [](LS &l, ScriptEngine &) {
            const QString engine = l.target()->layoutInfo() ? l.target()->layoutInfo()->layoutEngine() : QString();
            int type = 0;
            for (int i = 0; i < 4; ++i)
                if (engine == QLatin1String(LayoutEngines[i]))
                    type = i;
            return QJSValue(ScriptValues::wordForCode(LayoutTypes, type));
        },
        [](LS &l, ScriptEngine &, const QJSValue &v) {
            const int type = ScriptValues::requireCode(LayoutTypes, v, QStringLiteral("layoutType"));
            changeLayout(l, [&](LayoutInfo &info) { info.setLayoutEngine(QString::fromLatin1(LayoutEngines[type])); });
        },
        tr("Change Layout"));
    addSpacing(c, QStringLiteral("hierarchicalRankSeparation"), &LayoutInfo::dotRankSep, &LayoutInfo::setDotRankSep);
    addSpacing(c, QStringLiteral("hierarchicalObjectSeparation"), &LayoutInfo::dotNodeSep, &LayoutInfo::setDotNodeSep);
    addSpacing(c, QStringLiteral("forceDirectedLineLength"), &LayoutInfo::neatoLineLength, &LayoutInfo::setNeatoLineLength);
    addSpacing(c, QStringLiteral("forceDirectedShapeRepulsion"), &LayoutInfo::neatoSeparation, &LayoutInfo::setNeatoSeparation, "neato");
    addSpacing(c, QStringLiteral("radialShapeRepulsion"), &LayoutInfo::twoPiSeparation, &LayoutInfo::setTwoPiSeparation, "twopi");
    addSpacing(c, QStringLiteral("radialLineLength"), &LayoutInfo::twoPiRankSep, &LayoutInfo::setTwoPiRankSep);
    addSpacing(c, QStringLiteral("circularSeparation"), &LayoutInfo::circoMinDist, &LayoutInfo::setCircoMinDist);
    return c;
}

ScriptClass makeGridClass()
{
    ScriptClass c(QStringLiteral("GridSettings"), nullptr);
    for (const bool major : {false, true})
        c.property<GS>(
            major ? QStringLiteral("majorGridColor") : QStringLiteral("gridColor"),
            [major](GS &g, ScriptEngine &e) -> QJSValue {
                const auto grid = g.target()->gridInfo();
                const auto color = grid ? VTColor::fromQColor(major ? grid->majorGridColor() : grid->gridColor()) : std::nullopt;
                return color ? ScriptValues::colorValue(e.js(), *color) : QJSValue(QJSValue::NullValue);
            },
            [major](GS &g, ScriptEngine &, const QJSValue &v) {
                const QColor color = ScriptValues::requireColor(v).toQColor();
                changeGrid(g, [&](GridInfo &grid) { major ? grid.setMajorGridColor(color) : grid.setGridColor(color); });
            },
            tr("Change Grid"));
    c.property<GS>(
        QStringLiteral("majorGridSpacing"), [](GS &g, ScriptEngine &) {
            return g.target()->gridInfo() ? QJSValue(g.target()->gridInfo()->majorGridSpacing()) : QJSValue();
        },
        [](GS &g, ScriptEngine &, const QJSValue &v) {
            const double spacing = ScriptValues::requireNumber(v, QStringLiteral("majorGridSpacing"));
            if (spacing <= 0)
                throw ScriptError::wrongType(QStringLiteral("majorGridSpacing"), QString::number(spacing), QStringLiteral("a positive number"));
            changeGrid(g, [&](GridInfo &grid) { grid.setMajorGridSpacing(spacing); });
        },
        tr("Change Grid"));
    c.property<GS>(
        QStringLiteral("minorGridSteps"), [](GS &g, ScriptEngine &) {
            return g.target()->gridInfo() ? QJSValue(g.target()->gridInfo()->minorGridSteps()) : QJSValue();
        },
        [](GS &g, ScriptEngine &, const QJSValue &v) {
            const int steps = ScriptValues::requireWholeNumber(v, QStringLiteral("minorGridSteps"), 1, std::numeric_limits<int>::max());
            changeGrid(g, [&](GridInfo &grid) { grid.setMinorGridSteps(steps); });
        },
        tr("Change Grid"));
    addGridFlag(c, QStringLiteral("snapsToGrid"), &GridInfo::snapsToGrid, &GridInfo::setSnapsToGrid);
    addGridFlag(c, QStringLiteral("showsGrid"), &GridInfo::showsGrid, &GridInfo::setShowsGrid);
    addGridFlag(c, QStringLiteral("drawsMajorGrid"), &GridInfo::drawMajorGrid, &GridInfo::setDrawMajorGrid);
    addGridFlag(c, QStringLiteral("gridInFront"), &GridInfo::gridInFront, &GridInfo::setGridInFront);
    addGridFlag(c, QStringLiteral("printsGrid"), &GridInfo::printsGrid, &GridInfo::setPrintsGrid);
    return c;
}

constexpr std::array<V, 3> RowAlignments {{{0, "top", "VTv0"}, {1, "middle", "VEa1"}, {2, "bottom", "VTv2"}}};
constexpr std::array<V, 3> ColumnAlignments {{{0, "left", "VEa0"}, {1, "center", "VEa1"}, {2, "right", "VEa2"}}};

/// The model value of an alignment word or code; nothing for any other (which changes nothing).
std::optional<int> alignmentOf(std::span<const V> codes, const QJSValue &value, const QString &key)
{
    try {
        return ScriptValues::requireCode(codes, value, key);
    } catch (const ScriptError &) {
        return std::nullopt;
    }
}

/// The layer at `index` of the canvas's layers (its own and the shared ones, top first); error
/// -1728 past the end.
VTLayerPtr layerAt(const VTModel &canvas, const QJSValue &value)
{
    const std::vector<VTLayerPtr> layers = canvas.combinedLayers();
    const double index = ScriptValues::requireNumber(value, QStringLiteral("index"));
    if (index < 0 || index >= double(layers.size()) || index != std::floor(index))
        throw ScriptError(ScriptErrors::NoSuchObject, tr("There is no layer %1 (the canvas has %2).").arg(index).arg(layers.size()));
    return layers[size_t(index)];
}

/// The shared canvas of a shared layer of another canvas of `canvas`'s document, which the
/// canvas can show too; null for any other layer.
VTModel *sharedCanvasToShow(const VTModel &canvas, const VTLayer &layer)
{
    const auto *clone = dynamic_cast<const VTLayerClone *>(&layer);
    const VTLayerPtr master = clone && layer.model() != &canvas ? clone->masterLayer() : nullptr;
    VTModel *shared = master ? master->model() : nullptr;
    return shared && canvas.portfolio() && shared->portfolio() == canvas.portfolio() ? shared : nullptr;
}

/// Puts `layer` at `index` of the canvas's layers: a layer of the canvas moves there; a shared
/// layer of another canvas of the same document shows its shared canvas here as well. Any
/// other layer is not inserted.
void insertLayer(VTModel &canvas, const VTLayerPtr &layer, int index)
{
    if (layer->model() != &canvas) {
        if (VTModel *shared = sharedCanvasToShow(canvas, *layer))
            canvas.addMasterModel(*shared, index);
        return;
    }
    auto *clone = dynamic_cast<VTLayerClone *>(layer.get());
    const VTLayerPtr master = clone ? clone->masterLayer() : nullptr;
    if (clone) {
        if (master && canvas.removeLayerClone(clone))
            canvas.addLayerClone(master, index);
        return;
    }
    // The only layer of a canvas stays where it is.
    if (!canvas.removeLayer(layer.get()))
        return;
    const std::vector<VTLayerPtr> combined = canvas.combinedLayers();
    int own = 0;
    for (int i = 0; i < std::min(index, int(combined.size())); ++i)
        own += combined[size_t(i)]->isClone() ? 0 : 1;
    canvas.insertLayer(layer, own);
}

/// Takes the layer off the canvas: a shared layer stops showing here; the last own layer stays.
void removeLayer(VTModel &canvas, const VTLayerPtr &layer)
{
    const bool removed = layer->isClone() ? SharedLayerCommands::deleteSharedLayer(canvas, static_cast<VTLayerClone *>(layer.get()))
                                          : canvas.removeLayer(layer.get());
    if (!removed)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The last layer of a canvas cannot be removed."));
}

/// The version of the grid settings' property lists that are copied between canvases.
constexpr int GridSettingsVersion = 17;

/// A settings value, or the first of a list of them (an empty list gives none).
QJSValue settingsOf(const QJSValue &value)
{
    return value.isArray() ? value.property(0) : value;
}

/// The graphic painting a canvas's background: a shape on no layer, there while its canvas is.
class ScriptCanvasBackground : public ScriptShape
{
public:
    explicit ScriptCanvasBackground(const std::shared_ptr<VTModel> &canvas)
        : ScriptShape(canvas->canvasBackgroundGraphic()), m_canvas(canvas) {}

protected:
    bool isAttached(const Graphic &graphic) const override
    {
        const auto canvas = m_canvas.lock();
        return canvas && !canvas->isInvalid() && canvas->canvasBackgroundGraphic().get() == &graphic;
    }

private:
    std::weak_ptr<VTModel> m_canvas;
};

/// The open document the canvas belongs to, or null.
std::shared_ptr<VTAbstractDocument> documentOf(ScriptEngine &engine, const VTModel &canvas)
{
    std::vector<std::shared_ptr<VTAbstractDocument>> documents = engine.host().documents();
    if (const auto own = engine.document())
        documents.insert(documents.begin(), own);
    for (const auto &document : documents)
        if (document->portfolio() == canvas.portfolio())
            return document;
    return nullptr;
}

ScriptClass makeCanvasClass()
{
    ScriptClass c(QStringLiteral("Canvas"), nullptr);
    c.property<C>(QStringLiteral("id"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->uniqueID()); });
    c.property<C>(
        QStringLiteral("name"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->sheetTitle()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            m.target()->setSheetTitle(ScriptValues::requireText(v, QStringLiteral("name")));
        },
        tr("Rename Canvas"));
    c.property<C>(QStringLiteral("shared"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->isMasterModel()); });
    c.property<C>(
        QStringLiteral("layers"), [](C &m, ScriptEngine &e) { return layerList(e, *m.target()); },
        [](C &, ScriptEngine &, const QJSValue &) {
            throw ScriptError(ScriptErrors::CannotHandle, tr("Cannot directly assign to layers array."));
        },
        QString());
    c.method<C>(QStringLiteral("insertLayer"), 1, [](C &m, ScriptEngine &e, const QJSValueList &a) {
        auto *layer = e.unwrapAs<ScriptLayer>(a[0]);
        if (!layer)
            throw ScriptError::wrongType(QStringLiteral("layer"), ScriptValues::typeName(a[0]), QStringLiteral("layer"));
        const auto canvas = m.target();
        const int count = int(canvas->combinedLayers().size());
        const double index = a.size() > 1 && !ScriptValues::isMissing(a[1]) ? ScriptValues::requireNumber(a[1], QStringLiteral("index")) : count;
        if (index < 0 || index > count || index != std::floor(index))
            throw ScriptError(ScriptErrors::NoSuchObject, tr("There is no place %1 among %2 layers.").arg(index).arg(count));
        insertLayer(*canvas, layer->target(), int(index));
        return QJSValue();
    }, tr("Insert Layer"));
    c.method<C>(QStringLiteral("removeLayer"), 1, [](C &m, ScriptEngine &, const QJSValueList &a) {
        const auto canvas = m.target();
        removeLayer(*canvas, layerAt(*canvas, a[0]));
        return QJSValue();
    }, tr("Delete Layer"));
    c.method<C>(QStringLiteral("replaceLayer"), 2, [](C &m, ScriptEngine &e, const QJSValueList &a) {
        auto *layer = e.unwrapAs<ScriptLayer>(a[1]);
        if (!layer)
            throw ScriptError::wrongType(QStringLiteral("layer"), ScriptValues::typeName(a[1]), QStringLiteral("layer"));
        const auto canvas = m.target();
        const VTLayerPtr replaced = layerAt(*canvas, a[0]);
        const VTLayerPtr with = layer->target();
        if (replaced == with)
            return QJSValue();
        // Checked first: a layer that cannot go here must not take the replaced one away.
        if (with->model() != canvas.get() && !sharedCanvasToShow(*canvas, *with))
            throw ScriptError(ScriptErrors::CannotHandle, tr("Only a layer of this canvas, or a shared layer of its document, can take the place."));
        const int index = int(a[0].toNumber());
        removeLayer(*canvas, replaced);
        insertLayer(*canvas, with, index);
        return QJSValue();
    }, tr("Replace Layer"));
    c.property<C>(
        QStringLiteral("canvasBackground"), [](C &m, ScriptEngine &e) {
            return e.wrap(std::make_unique<ScriptCanvasBackground>(m.target()));
        },
        [](C &m, ScriptEngine &e, const QJSValue &v) {
            // The graphic's fill becomes the background's; the graphic itself stays where it is.
            auto *graphic = e.unwrapAs<ScriptGraphic>(v);
            if (!graphic)
                throw ScriptError::wrongType(QStringLiteral("canvasBackground"), ScriptValues::typeName(v), QStringLiteral("graphic"));
            PlistDictionary style;
            graphic->target()->addStyle(StyleType::Fill, style);
            m.target()->canvasBackgroundGraphic()->applyStyle(style);
        },
        tr("Change Canvas Background"));
    c.property<C>(QStringLiteral("pageSize"), [](C &m, ScriptEngine &e) {
        const QSizeF size = m.target()->pageSize();
        return ScriptValues::pointValue(e.js(), QPointF(size.width(), size.height()));
    });
    c.property<C>(
        QStringLiteral("autoAdjustCanvasSize"),
        [](C &m, ScriptEngine &) { return QJSValue(m.target()->canvasSizingMode() != VTCanvasSizingMode::Fixed); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            const bool adjusts = ScriptValues::requireBool(v, QStringLiteral("autoAdjustCanvasSize"));
            if (adjusts != (m.target()->canvasSizingMode() != VTCanvasSizingMode::Fixed))
                m.target()->setCanvasSizingMode(adjusts ? VTCanvasSizingMode::Autosizing : VTCanvasSizingMode::Fixed);
        },
        tr("Change Canvas Size"));
    c.property<C>(
        QStringLiteral("rowAlignment"), [](C &m, ScriptEngine &) {
            const int alignment = m.target()->rowAlignment();
            return alignment < 0 || alignment > 2 ? QJSValue(QJSValue::NullValue) : QJSValue(ScriptValues::wordForCode(RowAlignments, alignment));
        },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            if (const auto alignment = alignmentOf(RowAlignments, v, QStringLiteral("rowAlignment")))
                m.target()->setRowAlignment(*alignment);
        },
        tr("Change Alignment"));
    c.property<C>(
        QStringLiteral("columnAlignment"), [](C &m, ScriptEngine &) {
            return QJSValue(ScriptValues::wordForCode(ColumnAlignments, m.target()->columnAlignment()));
        },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            if (const auto alignment = alignmentOf(ColumnAlignments, v, QStringLiteral("columnAlignment")))
                m.target()->setColumnAlignment(*alignment);
        },
        tr("Change Alignment"));
    c.property<C>(
        QStringLiteral("rowSpacing"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->spaceBetweenObjectsInRow()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            m.target()->setSpaceBetweenObjectsInRow(ScriptValues::requireNumber(v, QStringLiteral("rowSpacing")));
        },
        tr("Change Spacing"));
    c.property<C>(
        QStringLiteral("columnSpacing"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->spaceBetweenObjectsInColumn()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            m.target()->setSpaceBetweenObjectsInColumn(ScriptValues::requireNumber(v, QStringLiteral("columnSpacing")));
        },
        tr("Change Spacing"));
    // The graphics of the file's canvases come onto this canvas, into the layer new graphics go to.
    c.method<C>(QStringLiteral("import"), 1, [](C &m, ScriptEngine &e, const QJSValueList &a) {
        const auto canvas = m.target();
        const auto document = documentOf(e, *canvas);
        VTLayer *layer = canvas->layerToAddGraphics();
        if (!document || !layer)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot take imported graphics."));
        GraphicList imported;
        for (VTModel *copy : ScriptDocument::importCanvases(e, *document, a[0], a.value(1))) {
            const GraphicList graphics = copy->graphics();
            copy->removeGraphics(graphics);
            canvas->insertGraphics(graphics, layer->graphicCount(), layer);
            imported.insert(imported.end(), graphics.begin(), graphics.end());
            document->portfolio()->deleteModel(copy);
        }
        return graphicList(e, imported);
    }, tr("Import"));
    c.method<C>(QStringLiteral("pageAdjust"), 0, [](C &m, ScriptEngine &, const QJSValueList &) {
        m.target()->autoAdjustPageCount();
        return QJSValue();
    }, tr("Adjust Pages"));
    // Setting the layout or grid settings copies those of another canvas (the first of a list).
    c.property<C>(
        QStringLiteral("layoutInfo"), [](C &m, ScriptEngine &e) { return e.wrap(std::make_unique<ScriptLayoutSettings>(m.target())); },
        [](C &m, ScriptEngine &e, const QJSValue &v) {
            auto *from = e.unwrapAs<ScriptLayoutSettings>(settingsOf(v));
            const auto source = from ? from->target()->layoutInfo() : nullptr;
            if (source && from->target() != m.target())
                m.target()->setLayoutInfo(LayoutInfo::fromPropertyList(source->propertyListRepresentation()));
        },
        tr("Change Layout"));
    c.method<C>(QStringLiteral("layout"), 0, [](C &m, ScriptEngine &e, const QJSValueList &) {
        ScriptCanvas::layout(e, *m.target(), m.target()->graphics());
        return QJSValue();
    }, tr("Layout"));
    c.property<C>(
        QStringLiteral("gridInfo"), [](C &m, ScriptEngine &e) { return e.wrap(std::make_unique<ScriptGrid>(m.target())); },
        [](C &m, ScriptEngine &e, const QJSValue &v) {
            auto *from = e.unwrapAs<ScriptGrid>(settingsOf(v));
            const auto source = from ? from->target()->gridInfo() : nullptr;
            if (source && from->target() != m.target())
                m.target()->setGridInfo(GridInfo::fromPropertyList(source->propertyListRepresentation(), GridSettingsVersion));
        },
        tr("Change Grid"));
    for (const QString &key : ScriptCanvas::classKeys())
        c.property<C>(key, [key](C &m, ScriptEngine &e) {
            return graphicList(e, ScriptCanvas::graphicsOfKey(m.target()->graphics(), key));
        });
    c.property<C>(
        QStringLiteral("canvasSize"), [](C &m, ScriptEngine &e) {
            const QSizeF size = m.target()->canvasSize();
            return ScriptValues::pointValue(e.js(), QPointF(size.width(), size.height()));
        },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            const QPointF size = ScriptValues::requirePoint(v, QStringLiteral("canvasSize"));
            if (size.x() <= 0 || size.y() <= 0)
                throw ScriptError::wrongType(QStringLiteral("canvasSize"), QStringLiteral("empty size"), QStringLiteral("size"));
            m.target()->setCanvasSize(QSizeF(size.x(), size.y()));
        },
        tr("Change Canvas Size"));
    c.property<C>(
        QStringLiteral("horizontalPages"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->horizontalPages()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            const int across = ScriptValues::requireWholeNumber(v, QStringLiteral("horizontalPages"), 1, VTModel::maximumPagesPerSide);
            m.target()->setHorizontalPages(across, m.target()->verticalPages());
        },
        tr("Change Canvas Size"));
    c.property<C>(
        QStringLiteral("verticalPages"), [](C &m, ScriptEngine &) { return QJSValue(m.target()->verticalPages()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            const int down = ScriptValues::requireWholeNumber(v, QStringLiteral("verticalPages"), 1, VTModel::maximumPagesPerSide);
            m.target()->setHorizontalPages(m.target()->horizontalPages(), down);
        },
        tr("Change Canvas Size"));
    c.property<C>(
        QStringLiteral("userData"), [](C &m, ScriptEngine &e) { return ScriptValues::userDataValue(e.js(), m.target()->userData()); },
        [](C &m, ScriptEngine &, const QJSValue &v) {
            m.target()->setUserData(ScriptValues::requireUserData(v, QStringLiteral("userData")));
        },
        tr("Change User Data"));
    c.method<C>(QStringLiteral("remove"), 0, [](C &m, ScriptEngine &, const QJSValueList &) {
        const auto canvas = m.target();
        VTPortfolio *portfolio = canvas->portfolio();
        const bool removed = canvas->isMasterModel() ? portfolio->deleteMasterModel(canvas.get()) : portfolio->deleteModel(canvas.get());
        if (!removed)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The last canvas of a document cannot be removed."));
        return QJSValue();
    }, tr("Delete Canvas"));
    c.method<C>(QStringLiteral("replace"), 2, [](C &m, ScriptEngine &, const QJSValueList &a) {
        return QJSValue(ScriptGraphic::replaceText(m.target()->graphics(), ScriptValues::requireText(a[0], QStringLiteral("find")),
                                                   ScriptValues::requireText(a[1], QStringLiteral("with"))));
    }, tr("Replace"));
    ScriptCanvasElements::addCanvasCommands(c);
    return c;
}


ScriptClass makeLayerClass()
{
    ScriptClass c(QStringLiteral("Layer"), nullptr);
    c.property<L>(QStringLiteral("id"), [](L &l, ScriptEngine &) { return QJSValue(l.target()->identifier()); });
    // A shared layer is named by its shared canvas: renaming it renames that canvas.
    c.property<L>(
        QStringLiteral("name"), [](L &l, ScriptEngine &) { return QJSValue(shownName(*l.target())); },
        [](L &l, ScriptEngine &, const QJSValue &v) {
            const QString name = ScriptValues::requireText(v, QStringLiteral("name"));
            const auto layer = l.target();
            if (VTModel *shared = sharedCanvasOf(*layer))
                shared->setSheetTitle(name);
            else
                layer->setName(name);
        },
        tr("Rename Layer"));
    c.property<L>(QStringLiteral("shared"), [](L &l, ScriptEngine &) { return QJSValue(l.target()->isClone()); });
    c.property<L>(
        QStringLiteral("visible"), [](L &l, ScriptEngine &) { return QJSValue(l.target()->isVisible()); },
        [](L &l, ScriptEngine &, const QJSValue &v) { l.target()->setVisible(ScriptValues::requireBool(v, QStringLiteral("visible"))); },
        tr("Change Layer"));
    c.property<L>(
        QStringLiteral("printable"), [](L &l, ScriptEngine &) { return QJSValue(l.target()->isPrintable()); },
        [](L &l, ScriptEngine &, const QJSValue &v) {
            l.target()->setPrintable(ScriptValues::requireBool(v, QStringLiteral("printable")));
        },
        tr("Change Layer"));
    c.property<L>(
        QStringLiteral("locked"), [](L &l, ScriptEngine &) { return QJSValue(l.target()->isLocked()); },
        [](L &l, ScriptEngine &, const QJSValue &v) { l.target()->setLocked(ScriptValues::requireBool(v, QStringLiteral("locked"))); },
        tr("Change Layer"));
    c.property<L>(QStringLiteral("canvas"), [](L &l, ScriptEngine &e) -> QJSValue {
        const auto canvas = ScriptCanvas::sharedCanvas(l.target()->model());
        return canvas ? e.wrap(std::make_unique<ScriptCanvas>(canvas)) : QJSValue(QJSValue::NullValue);
    });
    c.method<L>(QStringLiteral("layout"), 0, [](L &l, ScriptEngine &e, const QJSValueList &) {
        ScriptCanvas::layout(e, *l.target()->model(), l.target()->graphics());
        return QJSValue();
    }, tr("Layout"));
    // A shared layer's graphics are those of its shared canvas's layer.
    for (const QString &key : ScriptCanvas::classKeys())
        c.property<L>(key, [key](L &l, ScriptEngine &e) {
            return graphicList(e, ScriptCanvas::graphicsOfKey(shownGraphics(*l.target()), key));
        });
    ScriptCanvasElements::addLayerCommands(c);
    return c;
}

} // namespace

std::shared_ptr<VTModel> ScriptCanvas::sharedCanvas(VTModel *canvas)
{
    if (!canvas || !canvas->portfolio())
        return nullptr;
    for (const auto &list : {canvas->portfolio()->models(), canvas->portfolio()->masterModels()})
        for (const auto &candidate : list)
            if (candidate.get() == canvas)
                return candidate;
    return nullptr;
}

const QStringList &ScriptCanvas::classKeys()
{
    static const QStringList keys {QStringLiteral("graphics"), QStringLiteral("solids"), QStringLiteral("shapes"),
                                   QStringLiteral("polygons"), QStringLiteral("lines"), QStringLiteral("groups"),
                                   QStringLiteral("subgraphs")};
    return keys;
}

bool ScriptCanvas::isOfKey(const Graphic &graphic, const QString &key)
{
    if (key == QLatin1String("graphics"))
        return true;
    if (key == QLatin1String("solids"))
        return is<SolidGraphic>(graphic);
    if (key == QLatin1String("shapes") || key == QLatin1String("polygons"))
        return is<ShapedGraphic>(graphic);
    if (key == QLatin1String("lines"))
        return is<LineGraphic>(graphic);
    if (key == QLatin1String("groups"))
        return is<Group>(graphic);
    if (key == QLatin1String("subgraphs"))
        return is<Subgraph>(graphic);
    return false;
}

QString ScriptCanvas::classNameOfKey(const QString &key)
{
    if (key == QLatin1String("graphics"))
        return ScriptGraphic::classInfo().name();
    if (key == QLatin1String("solids"))
        return ScriptSolid::classInfo().name();
    if (key == QLatin1String("shapes") || key == QLatin1String("polygons"))
        return ScriptShape::classInfo().name();
    if (key == QLatin1String("lines"))
        return ScriptLine::classInfo().name();
    if (key == QLatin1String("groups"))
        return ScriptGroup::classInfo().name();
    if (key == QLatin1String("subgraphs"))
        return ScriptSubgraph::classInfo().name();
    throw ScriptError(ScriptErrors::WrongType, tr("\"%1\" names no kind of graphic.").arg(key));
}

size_t ScriptCanvas::elementIndex(const QJSValue &index, size_t count, const QString &key)
{
    const double i = ScriptValues::requireNumber(index, QStringLiteral("index"));
    if (i < 0 || i >= double(count) || i != std::floor(i))
        throw ScriptError(ScriptErrors::NoSuchObject, tr("There is no item %1 of the %2 (it has %3).").arg(i).arg(key).arg(count));
    return size_t(i);
}

GraphicList ScriptCanvas::graphicsOfKey(const GraphicList &graphics, const QString &key)
{
    classNameOfKey(key);
    GraphicList result;
    for (const GraphicPtr &graphic : graphics)
        if (isOfKey(*graphic, key))
            result.push_back(graphic);
    return result;
}

const ScriptClass &ScriptCanvas::classInfo()
{
    static const ScriptClass scriptClass = makeCanvasClass();
    return scriptClass;
}

UndoManager *ScriptCanvas::undoManager() const
{
    const auto canvas = weakTarget().lock();
    return canvas ? canvas->undoManager() : nullptr;
}

QJsonObject ScriptCanvas::describe() const
{
    QJsonObject description = ScriptObject::describe();
    description.insert(QStringLiteral("id"), target()->uniqueID());
    description.insert(QStringLiteral("name"), target()->sheetTitle());
    return description;
}

bool ScriptCanvas::matchesName(const QString &name) const
{
    return target()->sheetTitle() == name;
}

bool ScriptCanvas::isAttached(const VTModel &canvas) const
{
    // A deleted canvas keeps its portfolio (for undo) but is no longer among its canvases.
    return !canvas.isInvalid() && sharedCanvas(const_cast<VTModel *>(&canvas)) != nullptr;
}

void ScriptCanvas::layout(ScriptEngine &engine, VTModel &canvas, const GraphicList &graphics)
{
    LayoutManager *manager = LayoutManager::layoutManagerForModel(&canvas);
    if (!manager)
        throw ScriptError(ScriptErrors::CannotHandle, tr("The canvas cannot be laid out."));
    if (!canvas.layoutInfo())
        canvas.setLayoutInfo(LayoutInfo::make());
    Error error;
    // The layout ends early when the script is stopped.
    QJSEngine *js = &engine.js();
    if (!manager->layoutGraphicsNow(graphics, true, &error, {}, -1, [js] { return !js->isInterrupted(); }))
        throw ScriptError(ScriptErrors::WrongType, error.localizedDescription());
}

const ScriptClass &ScriptLayoutSettings::classInfo()
{
    static const ScriptClass scriptClass = makeLayoutClass();
    return scriptClass;
}

const ScriptClass &ScriptGrid::classInfo()
{
    static const ScriptClass scriptClass = makeGridClass();
    return scriptClass;
}

const ScriptClass &ScriptLayer::classInfo()
{
    static const ScriptClass scriptClass = makeLayerClass();
    return scriptClass;
}

UndoManager *ScriptLayer::undoManager() const
{
    const auto layer = weakTarget().lock();
    return layer && layer->model() ? layer->model()->undoManager() : nullptr;
}

QJsonObject ScriptLayer::describe() const
{
    QJsonObject description = ScriptObject::describe();
    description.insert(QStringLiteral("name"), shownName(*target()));
    return description;
}

bool ScriptLayer::matchesName(const QString &name) const
{
    return shownName(*target()) == name;
}

bool ScriptLayer::isAttached(const VTLayer &layer) const
{
    if (!layer.model())
        return false;
    for (const auto &candidate : layer.model()->combinedLayers())
        if (candidate.get() == &layer)
            return true;
    return false;
}
