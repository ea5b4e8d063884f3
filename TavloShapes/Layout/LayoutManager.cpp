#include "LayoutManager.h"

#include "LayoutInfo.h"
#include "LayoutManagerLineAccess.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/ModelErrors.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

struct ManagerEntry
{
    std::weak_ptr<VTModel> model;
    const VTModel *key;
    std::unique_ptr<LayoutManager> manager;
};

std::vector<ManagerEntry> &managers()
{
    static std::vector<ManagerEntry> entries;
    return entries;
}

void pruneManagers()
{
    std::erase_if(managers(), [](const ManagerEntry &e) { return e.model.expired(); });
}

QString nodeID(Graphic &graphic)
{
    return QString::number(graphic.getUID());
}

/// The graphic among `nodes` that `end` is (or is inside of), or null.
Graphic *nodeFor(Graphic *end, const std::unordered_set<const Graphic *> &nodes)
{
    for (Graphic *g = end; g; g = static_cast<Graphic *>(g->group()))
        if (nodes.count(g))
            return g;
    return nullptr;
}

bool isLine(const Graphic &graphic)
{
    return graphic.isConsideredALine();
}

} // namespace

struct LayoutManager::Request
{
    LayoutGraph graph;
    GraphicList nodes;     // in the order of graph.nodes
    GraphicList lines;     // in the order of graph.edges
    std::vector<std::shared_ptr<Subgraph>> subgraphs; // laid out inside, inner ones first
    QPointF origin;        // where the layout's top-left goes
    int layoutType = 1;
};

LayoutManager *LayoutManager::layoutManagerForModel(VTModel *model)
{
    if (!model)
        return nullptr;
    pruneManagers();
    for (ManagerEntry &entry : managers())
        if (entry.key == model)
            return entry.manager.get();
    std::shared_ptr<VTModel> shared = model->weak_from_this().lock();
    if (!shared)
        return nullptr;
    managers().push_back({shared, model, std::unique_ptr<LayoutManager>(new LayoutManager(shared))});
    return managers().back().manager.get();
}

LayoutManager *LayoutManager::layoutOperationInQueue(VTModel *model)
{
    pruneManagers();
    for (ManagerEntry &entry : managers())
        if (entry.key == model && entry.manager->isLayingOut())
            return entry.manager.get();
    return nullptr;
}

LayoutManager::LayoutManager(const std::shared_ptr<VTModel> &model)
    : m_model(model)
{
}

LayoutManager::~LayoutManager() = default;

VTModel *LayoutManager::model() const
{
    return m_model.lock().get();
}

LayoutGraph LayoutManager::layoutGraphForGraphics(const GraphicList &graphics, const LayoutInfo &info)
{
    LayoutGraph graph;
    std::unordered_set<const Graphic *> visited;
    std::unordered_set<const Graphic *> nodes;
    GraphicList lines;
    // Subgraphs become clusters (by index into graph.clusters, -1 for none): their members are
    // laid out inside them.
    std::function<void(const GraphicPtr &, qsizetype, int)> add = [&](const GraphicPtr &graphic, qsizetype cluster,
                                                                     int depth) {
        if (!graphic || !visited.insert(graphic.get()).second)
            return;
        if (isLine(*graphic)) {
            lines.push_back(graphic);
            return;
        }
        const auto *subgraph = dynamic_cast<const Subgraph *>(graphic.get());
        if (subgraph && depth < LayoutGraph::MaxClusterDepth && !subgraph->isCollapsed()) {
            LayoutCluster layoutCluster;
            layoutCluster.id = nodeID(*graphic);
            if (cluster >= 0)
                layoutCluster.parentId = graph.clusters.at(cluster).id;
            graph.clusters.push_back(layoutCluster);
            const qsizetype index = graph.clusters.size() - 1;
            for (const GraphicPtr &member : subgraph->subGraphics())
                add(member, index, depth + 1);
            return;
        }
        nodes.insert(graphic.get());
        LayoutNode node;
        node.id = nodeID(*graphic);
        const QRectF frame = graphic->geometricBounds();
        node.width = std::clamp(frame.width(), 1.0, LayoutGraph::MaxLength);
        node.height = std::clamp(frame.height(), 1.0, LayoutGraph::MaxLength);
        graph.nodes.push_back(node);
        if (cluster >= 0)
            graph.clusters[cluster].nodeIds.push_back(node.id);
    };
    for (const GraphicPtr &graphic : graphics)
        add(graphic, -1, 0);
    const LayoutManagerLineAccess &access = LayoutManagerLineAccess::current();
    if (access.tail && access.head) {
        for (const GraphicPtr &graphic : lines) {
            Graphic *tail = nodeFor(access.tail(*graphic), nodes);
            Graphic *head = nodeFor(access.head(*graphic), nodes);
            if (!tail || !head)
                continue;
            LayoutEdge edge;
            edge.id = QString::number(graphic->getUID());
            edge.tail = nodeID(*tail);
            edge.head = nodeID(*head);
            graph.edges.push_back(edge);
        }
    }
    for (const LayoutInfo::RankGroup &group : info.rankGroups()) {
        LayoutRankGroup rankGroup;
        rankGroup.kind = group.rank == LayoutRankSetting::Min   ? LayoutRankGroup::Kind::Min
                         : group.rank == LayoutRankSetting::Max ? LayoutRankGroup::Kind::Max
                                                                : LayoutRankGroup::Kind::Same;
        for (int id : group.uniqueIDs) {
            const QString name = QString::number(id);
            if (std::any_of(graph.nodes.begin(), graph.nodes.end(), [&](const LayoutNode &n) { return n.id == name; }))
                rankGroup.nodeIds.push_back(name);
        }
        if (!rankGroup.nodeIds.isEmpty())
            graph.rankGroups.push_back(rankGroup);
    }
    graph.options = layoutOptionsFor(info);
    return graph;
}

LayoutOptions LayoutManager::layoutOptionsFor(const LayoutInfo &info)
{
    LayoutOptions options;
    options.engine = info.layoutEngine();
    options.hierarchicalOrientation = info.hierarchicalOrientation();
    options.dotRankSep = info.dotRankSep();
    options.dotNodeSep = info.dotNodeSep();
    options.neatoLineLength = info.neatoLineLength();
    options.neatoSeparation = info.neatoSeparation();
    options.neatoOverlap = info.neatoOverlap();
    // Circular and radial lengths are kept in points; the engines want inches.
    options.circoMinDist = info.circoMinDist() / 72.0;
    options.twoPiRankSep = info.twoPiRankSep() / 72.0;
    options.twoPiSeparation = info.twoPiSeparation();
    options.twoPiOverlap = info.twoPiOverlap();
    return options;
}

std::shared_ptr<LayoutManager::Request> LayoutManager::prepare(const GraphicList &graphics, bool canvasBounds,
                                                               Error *error, const RequestAdjuster &adjust) const
{
    VTModel *canvas = model();
    if (!canvas) {
        setError(error, Error(QString::fromLatin1(TavloShapesErrors::Domain), TavloShapesErrors::LayoutFailed,
                              UndoStrings::tr("The canvas to lay out no longer exists.")));
        return nullptr;
    }
    std::shared_ptr<LayoutInfo> info = canvas->layoutInfo();
    if (!info)
        info = LayoutInfo::make();
    auto request = std::make_shared<Request>();
    request->graph = layoutGraphForGraphics(graphics, *info);
    if (adjust)
        adjust(request->graph);
    request->layoutType = info->layoutType();
    QHash<QString, GraphicPtr> byID;
    QRectF united;
    std::unordered_set<QString> distinct;
    // Members of subgraphs are laid out too; their subgraphs fit them afterwards, inner first.
    std::function<void(const GraphicPtr &, int)> index = [&](const GraphicPtr &graphic, int depth) {
        if (!graphic)
            return;
        byID.insert(QString::number(graphic->uniqueID()), graphic);
        auto subgraph = std::dynamic_pointer_cast<Subgraph>(graphic);
        if (!subgraph || depth >= LayoutGraph::MaxClusterDepth || subgraph->isCollapsed())
            return;
        for (const GraphicPtr &member : subgraph->subGraphics())
            index(member, depth + 1);
        request->subgraphs.push_back(subgraph);
    };
    for (const GraphicPtr &graphic : graphics)
        index(graphic, 0);
    for (const LayoutNode &node : request->graph.nodes) {
        GraphicPtr graphic = byID.value(node.id);
        if (!graphic || graphic->uniqueID() == 0 || !distinct.insert(node.id).second) {
            // Graphics off a canvas have no identifiers to tell them apart.
            setError(error, Error(QString::fromLatin1(TavloShapesErrors::Domain), TavloShapesErrors::LayoutGraphInvalid,
                                  UndoStrings::tr("Only graphics of the canvas can be laid out.")));
            return nullptr;
        }
        request->nodes.push_back(graphic);
        const QRectF frame = graphic->geometricBounds();
        united = united.isNull() ? frame : united.united(frame);
    }
    for (const LayoutEdge &edge : request->graph.edges)
        request->lines.push_back(byID.value(edge.id));
    request->origin = united.topLeft();
    if (canvasBounds)
        request->origin = QPointF(std::max(0.0, request->origin.x()), std::max(0.0, request->origin.y()));
    return request;
}

namespace {

/// Layout type 0: rows of graphics in list order, about as many columns as rows.
LayoutResult arrangeInRows(const LayoutGraph &graph)
{
    LayoutResult result;
    const qsizetype count = graph.nodes.size();
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(count)))));
    double y = 0;
    for (qsizetype start = 0; start < count; start += columns) {
        double x = 0, rowHeight = 0;
        for (qsizetype i = start; i < std::min(count, start + columns); ++i) {
            const LayoutNode &node = graph.nodes.at(i);
            result.nodes.push_back({node.id, QPointF(x + node.width / 2, y + node.height / 2),
                                    QSizeF(node.width, node.height), std::nullopt});
            x += node.width + LayoutManager::ArrangementSpacing;
            rowHeight = std::max(rowHeight, node.height);
        }
        y += rowHeight + LayoutManager::ArrangementSpacing;
    }
    result.index();
    return result;
}

} // namespace

void LayoutManager::apply(const Request &request, LayoutResult result)
{
    VTModel *canvas = model();
    if (!canvas)
        return;
    result.translate(request.origin - result.boundingBox.topLeft());
    UndoManager *undo = canvas->undoManager();
    const bool grouping = undo && undo->isUndoRegistrationEnabled();
    if (grouping)
        undo->beginUndoGrouping();
    // Glued lines follow their moved ends once, after every graphic is in place (and within
    // the undo group), instead of after each move.
    std::optional<LineGraphic::DeferredEndUpdates> deferLines;
    deferLines.emplace();
    QVariantList startFrames;
    for (const GraphicPtr &graphic : request.nodes)
        startFrames.push_back(graphic->frame());
    for (qsizetype i = 0; i < qsizetype(request.nodes.size()); ++i) {
        const LayoutNode &node = request.graph.nodes.at(i);
        const LayoutNodePlacement *placement = result.node(node.id);
        if (!placement)
            continue;
        const GraphicPtr &graphic = request.nodes.at(i);
        if (node.sizedByEngine && placement->size.width() >= 1.0 && placement->size.height() >= 1.0) {
            // The engine's size is kept: the text no longer resizes the graphic.
            if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()))
                solid->setTextFlow(VTTextFlow::ShowOverflow);
            QRectF bounds(QPointF(), placement->size.boundedTo(QSizeF(LayoutGraph::MaxLength, LayoutGraph::MaxLength)));
            bounds.moveCenter(placement->center);
            graphic->setBounds(bounds);
        }
        graphic->setCenterPoint(placement->center);
    }
    // A rerouted line follows its ends as it takes its route, which settles it: only the
    // lines left without a route follow their moved ends when the deferral ends.
    const LayoutManagerLineAccess &access = LayoutManagerLineAccess::current();
    if (access.reroute) {
        for (qsizetype i = 0; i < qsizetype(request.lines.size()); ++i) {
            const LayoutEdgeRoute *route = result.edge(request.graph.edges.at(i).id);
            if (!route || route->splines.isEmpty())
                continue;
            QList<QPointF> points;
            for (const LayoutSpline &spline : route->splines)
                points += spline.points;
            access.reroute(*request.lines.at(i), points);
        }
    }
    deferLines.reset();
    for (const std::shared_ptr<Subgraph> &subgraph : request.subgraphs)
        subgraph->fitBackground();
    // After the lines moved (members refit their subgraphs); inner subgraphs come first, so an
    // outer frame set here is the last word.
    QSet<QString> framed;
    for (const LayoutCluster &cluster : request.graph.clusters) {
        if (cluster.framedByEngine)
            framed.insert(cluster.id);
    }
    for (const std::shared_ptr<Subgraph> &subgraph : request.subgraphs) {
        const QString id = nodeID(*subgraph);
        const LayoutClusterFrame *frame = framed.contains(id) ? result.cluster(id) : nullptr;
        if (frame && !frame->rect.isEmpty() && subgraph->backgroundGraphic())
            subgraph->backgroundGraphic()->setBounds(frame->rect);
    }
    if (grouping) {
        undo->setActionName(UndoStrings::tr("Automatic Layout"));
        undo->endUndoGrouping();
    }
    QVariantList endFrames;
    for (const GraphicPtr &graphic : request.nodes)
        endFrames.push_back(graphic->frame());
    canvas->post(ModelNotifications::VTModelGraphicsDidMoveNotification,
                 {{QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList(request.nodes))},
                  {QString::fromLatin1(ModelNotifications::StartFramesKey), startFrames},
                  {QString::fromLatin1(ModelNotifications::EndFramesKey), endFrames}});
}

bool LayoutManager::layoutGraphicsNow(const GraphicList &graphics, bool canvasBounds, Error *error,
                                      const RequestAdjuster &adjust, int timeoutMs,
                                      const GraphvizLayoutRunner::KeepWaiting &keepWaiting)
{
    std::shared_ptr<Request> request = prepare(graphics, canvasBounds, error, adjust);
    if (!request)
        return false;
    if (request->graph.nodes.isEmpty())
        return true;
    postStatus(true);
    std::optional<LayoutResult> result;
    if (request->layoutType == 0)
        result = arrangeInRows(request->graph);
    else
        result = m_runner.run(request->graph, error, timeoutMs, keepWaiting);
    if (result)
        apply(*request, std::move(*result));
    postStatus(false);
    return result.has_value();
}

void LayoutManager::layoutGraphics(const GraphicList &graphics, bool canvasBounds,
                                   std::function<void(const Error &)> completion)
{
    Error error;
    std::shared_ptr<Request> request = prepare(graphics, canvasBounds, &error);
    if (!request || request->graph.nodes.isEmpty() || request->layoutType == 0) {
        if (request && !request->graph.nodes.isEmpty()) {
            postStatus(true);
            apply(*request, arrangeInRows(request->graph));
            postStatus(false);
        }
        if (completion)
            completion(error);
        return;
    }
    if (m_runner.isRunning())
        m_runner.cancel();
    postStatus(true);
    std::weak_ptr<VTModel> alive = m_model;
    m_runner.start(request->graph, [this, alive, request, completion](const LayoutResult &result, const Error &failure) {
        if (alive.expired())
            return;
        if (failure.isNull())
            apply(*request, result);
        postStatus(false);
        if (completion)
            completion(failure);
    });
}

void LayoutManager::layout()
{
    VTModel *canvas = model();
    if (!canvas || !canvas->layoutInfo())
        return;
    std::shared_ptr<LayoutInfo> info = canvas->layoutInfo();
    GraphicList targets = canvas->graphics();
    if (info->layoutTarget() == 1) {
        const LayoutManagerLineAccess &access = LayoutManagerLineAccess::current();
        std::unordered_set<const Graphic *> connected;
        if (access.tail && access.head)
            for (const GraphicPtr &g : targets)
                if (isLine(*g)) {
                    connected.insert(g.get());
                    for (Graphic *end : {access.tail(*g), access.head(*g)})
                        if (end)
                            connected.insert(end->greatestAncestor());
                }
        std::erase_if(targets, [&](const GraphicPtr &g) { return !connected.count(g.get()); });
    }
    info->setLayoutNow(false);
    layoutGraphics(targets, true);
}

void LayoutManager::stopLayout()
{
    if (m_runner.isRunning())
        m_runner.cancel();
}

void LayoutManager::postStatus(bool layingOut)
{
    if (VTModel *canvas = model())
        canvas->post(ModelNotifications::VTModelLayoutStatusChangeNotification,
                     {{QString::fromLatin1(IsLayingOutKey), layingOut}});
}

std::vector<VTOutlineNodePtr> LayoutManager::outlineForGraphics(const GraphicList &graphics, VTModel *,
                                                                bool wantsStructureOnly)
{
    std::vector<GraphicPtr> shapes;
    std::unordered_set<const Graphic *> members;
    for (const GraphicPtr &g : graphics)
        if (g && !isLine(*g) && members.insert(g.get()).second)
            shapes.push_back(g);
    std::unordered_map<const Graphic *, std::vector<Graphic *>> targets;
    std::unordered_set<const Graphic *> hasIncoming;
    const LayoutManagerLineAccess &access = LayoutManagerLineAccess::current();
    if (access.tail && access.head)
        for (const GraphicPtr &g : graphics) {
            if (!g || !isLine(*g))
                continue;
            Graphic *tail = nodeFor(access.tail(*g), members);
            Graphic *head = nodeFor(access.head(*g), members);
            if (!tail || !head || tail == head)
                continue;
            targets[tail].push_back(head);
            hasIncoming.insert(head);
        }
    std::unordered_map<const Graphic *, GraphicPtr> owners;
    for (const GraphicPtr &g : shapes)
        owners[g.get()] = g;
    std::unordered_set<const Graphic *> visited;
    std::vector<VTOutlineNodePtr> roots;
    auto makeNode = [&](const GraphicPtr &g) {
        VTOutlineNodePtr node = VTOutlineNode::withGraphic(g);
        if (wantsStructureOnly)
            node->setText({});
        return node;
    };
    // Breadth first, so every graphic hangs under the nearest graphic leading to it.
    auto grow = [&](const GraphicPtr &start) {
        VTOutlineNodePtr root = makeNode(start);
        visited.insert(start.get());
        std::vector<VTOutlineNodePtr> queue{root};
        for (size_t i = 0; i < queue.size(); ++i) {
            const Graphic *from = queue[i]->graphic().get();
            for (Graphic *to : targets[from])
                if (visited.insert(to).second) {
                    VTOutlineNodePtr child = makeNode(owners[to]);
                    queue[i]->addChild(child);
                    queue.push_back(child);
                }
        }
        roots.push_back(root);
    };
    for (const GraphicPtr &g : shapes)
        if (!hasIncoming.count(g.get()))
            grow(g);
    for (const GraphicPtr &g : shapes)
        if (!visited.count(g.get()))
            grow(g);
    return roots;
}
