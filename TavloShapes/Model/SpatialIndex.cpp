#include "SpatialIndex.h"

#include "VTModel.h"
#include "VTPortfolio.h"

#include <TavloShapes/Notify/GraphicsChangeQueries.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Cell coordinates are kept in this range so far-away or broken bounds cannot overflow.
constexpr double maximumCellCoordinate = 1 << 28;

bool usableRect(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

SpatialIndex::SpatialIndex(VTModel *model, double cellSize)
    : m_model(model)
    , m_cellSize(cellSize > 0 && std::isfinite(cellSize) ? cellSize : DefaultCellSize)
{
}

SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::observe()
{
    VTPortfolio *portfolio = m_model->portfolio();
    const NotificationCenter *center = portfolio ? portfolio->notificationCenter() : nullptr;
    if (center == m_observedCenter)
        return;
    m_tokens.clear();
    m_observedCenter = center;
    m_stale = true;
    if (!center)
        return;
    auto *mutableCenter = const_cast<NotificationCenter *>(center);
    auto staleOnNotice = [this](const Notification &) { m_stale = true; };
    for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification,
                             ModelNotifications::StructuralChangeNotification})
        m_tokens.push_back(mutableCenter->addObserver(QString::fromLatin1(name), m_model, staleOnNotice));
    m_tokens.push_back(mutableCenter->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsInvalidationNotification), m_model, [this](const Notification &n) {
            GraphicList converted;
            const GraphicList &graphics = NotifiedGraphicList(n, converted);
            // Most of the canvas changed at once (a nudge of everything): reading it all again
            // before the next query costs about what re-entering each would, and looking each
            // up now is saved.
            if (!m_stale && qsizetype(graphics.size()) >= BulkChangeMinimum && 2 * qsizetype(graphics.size()) >= m_entries.size()) {
                m_stale = true;
                return;
            }
            for (const GraphicPtr &graphic : graphics)
                markDirty(graphic.get());
        }));
}

void SpatialIndex::markDirty(const Graphic *graphic)
{
    if (!graphic || m_stale)
        return;
    Graphic *top = const_cast<Graphic *>(graphic)->greatestAncestor();
    auto it = m_entries.find(top);
    if (it == m_entries.end()) {
        m_stale = true;
        return;
    }
    // Once, however often it changes before the next query.
    if (!std::exchange(it.value().dirty, true))
        m_dirty.push_back(&it.value());
}

bool SpatialIndex::cellRange(const QRectF &rect, int *x0, int *y0, int *x1, int *y1) const
{
    if (!usableRect(rect))
        return false;
    const QRectF r = rect.normalized();
    auto cell = [this](double v) {
        return int(std::clamp(std::floor(v / m_cellSize), -maximumCellCoordinate, maximumCellCoordinate));
    };
    *x0 = cell(r.left());
    *y0 = cell(r.top());
    *x1 = cell(r.right());
    *y1 = cell(r.bottom());
    return true;
}

bool SpatialIndex::sameCells(const QRectF &from, const QRectF &to) const
{
    int a[4], b[4];
    return cellRange(from, &a[0], &a[1], &a[2], &a[3]) && cellRange(to, &b[0], &b[1], &b[2], &b[3])
        && std::equal(a, a + 4, b);
}

void SpatialIndex::insert(Entry &entry)
{
    Graphic *graphic = entry.graphic.lock().get();
    int x0, y0, x1, y1;
    if (!cellRange(entry.bounds, &x0, &y0, &x1, &y1) || qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1) > MaximumCellsPerGraphic) {
        entry.oversize = true;
        m_oversize.push_back({entry.rank, graphic});
        return;
    }
    entry.oversize = false;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            m_cells[key(x, y)].push_back({entry.rank, graphic});
}

void SpatialIndex::erase(const Entry &entry, Graphic *graphic)
{
    if (entry.oversize) {
        m_oversize.erase(std::remove(m_oversize.begin(), m_oversize.end(), Item{entry.rank, graphic}), m_oversize.end());
        return;
    }
    int x0, y0, x1, y1;
    if (!cellRange(entry.bounds, &x0, &y0, &x1, &y1))
        return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto it = m_cells.find(key(x, y));
            if (it == m_cells.end())
                continue;
            auto &list = it.value();
            list.erase(std::remove(list.begin(), list.end(), Item{entry.rank, graphic}), list.end());
            if (list.empty())
                m_cells.erase(it);
        }
}

void SpatialIndex::rebuild()
{
    m_entries.clear();
    m_cells.clear();
    m_oversize.clear();
    m_dirty.clear();
    qint64 rank = 0;
    for (const VTLayerPtr &layer : m_model->layers())
        for (const GraphicPtr &graphic : layer->graphics()) {
            Entry entry{graphic, graphic->drawingBounds(), rank++, false, false};
            insert(entry);
            m_entries.insert(graphic.get(), entry);
        }
    m_stale = false;
}

void SpatialIndex::refresh()
{
    observe();
    if (!m_observedCenter || m_entries.size() != m_model->graphicCount())
        m_stale = true; // unobserved canvases (or changes made silently) are read afresh
    if (m_stale) {
        rebuild();
        return;
    }
    std::vector<Entry *> dirty;
    dirty.swap(m_dirty);
    for (Entry *it : dirty) {
        it->dirty = false;
        GraphicPtr graphic = it->graphic.lock();
        if (!graphic)
            continue;
        const QRectF bounds = graphic->drawingBounds();
        if (bounds == it->bounds && !it->oversize)
            continue;
        // A graphic that moved or changed within the cells it touched keeps its place in them.
        if (!it->oversize && sameCells(it->bounds, bounds)) {
            it->bounds = bounds;
            continue;
        }
        erase(*it, graphic.get());
        it->bounds = bounds;
        insert(*it);
    }
}

std::vector<SpatialIndex::Item> SpatialIndex::candidates(const QRectF &rect)
{
    std::vector<Item> found(m_oversize);
    int x0, y0, x1, y1;
    if (cellRange(rect, &x0, &y0, &x1, &y1)) {
        // A query over more cells than there are graphics is answered by the entries themselves.
        if (qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1) > qint64(m_cells.size())) {
            for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
                const int x = int(qint32(it.key() >> 32)), y = int(qint32(it.key() & 0xffffffffu));
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                    found.insert(found.end(), it->begin(), it->end());
            }
        } else {
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y) {
                    auto it = m_cells.constFind(key(x, y));
                    if (it != m_cells.cend())
                        found.insert(found.end(), it->begin(), it->end());
                }
        }
    }
    std::sort(found.begin(), found.end(), [](const Item &a, const Item &b) { return a.rank < b.rank; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

GraphicList SpatialIndex::graphicsIntersecting(const QRectF &rect)
{
    refresh();
    GraphicList result;
    for (const Item &candidate : candidates(rect)) {
        const auto found = m_entries.constFind(candidate.graphic);
        if (found == m_entries.cend())
            continue;
        const Entry &entry = *found;
        if (!entry.bounds.intersects(rect))
            continue;
        if (GraphicPtr graphic = entry.graphic.lock())
            result.push_back(std::move(graphic));
    }
    return result;
}

GraphicPtr SpatialIndex::topmostGraphicAtPoint(const QPointF &point, double padding, bool clickThrough,
                                               const std::function<bool(const Graphic &)> &accept)
{
    refresh();
    const double p = std::max(0.0, padding);
    const QRectF probe(point.x() - p, point.y() - p, 2 * p, 2 * p);
    for (const Item &candidate : candidates(probe)) {
        const auto found = m_entries.constFind(candidate.graphic);
        if (found == m_entries.cend())
            continue;
        const Entry &entry = *found;
        // Hits reach at most `padding` beyond what the graphic draws.
        if (!entry.bounds.adjusted(-p, -p, p, p).contains(point))
            continue;
        GraphicPtr graphic = entry.graphic.lock();
        if (!graphic || (accept && !accept(*graphic)))
            continue;
        if (graphic->isHitByPoint(point, p, clickThrough))
            return graphic;
    }
    return nullptr;
}

qsizetype SpatialIndex::count()
{
    refresh();
    return m_entries.size();
}
