#pragma once
// Finds a canvas's top-level graphics by area without looking at all of them: a uniform
// grid of cells, each listing the graphics whose drawing bounds touch it.
//
// The index follows the canvas's notices: a graphic's change marks it dirty, additions,
// removals and reordering mark the whole index stale; dirty graphics are re-entered (and a
// stale index rebuilt) before the next query. Changes made while the portfolio's notices
// are off leave no trace, so whoever moves graphics that way calls invalidateAll() after.
// Main thread only.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QHash>
#include <QtCore/QRectF>

#include <memory>
#include <vector>

class NotificationCenter;
class VTModel;

class TAVLOSHAPES_EXPORT SpatialIndex
{
public:
    static constexpr double DefaultCellSize = 256.0;
    /// Graphics that would cover more cells than this are kept in one list checked always.
    static constexpr qint64 MaximumCellsPerGraphic = 1024;
    /// A change notice naming at least this many graphics, and half of those indexed, has the
    /// index rebuilt before the next query instead of re-entering each.
    static constexpr qsizetype BulkChangeMinimum = 256;

    explicit SpatialIndex(VTModel *model, double cellSize = DefaultCellSize);
    ~SpatialIndex();
    SpatialIndex(const SpatialIndex &) = delete;
    SpatialIndex &operator=(const SpatialIndex &) = delete;

    /// Top-level graphics whose drawing bounds intersect `rect`, front-most first.
    GraphicList graphicsIntersecting(const QRectF &rect);
    /// The front-most top-level graphic hit at `point` within `padding` (exact hit tests on
    /// the candidates), or null. `accept` (optional) skips graphics it answers false for.
    GraphicPtr topmostGraphicAtPoint(const QPointF &point, double padding, bool clickThrough = false,
                                     const std::function<bool(const Graphic &)> &accept = {});

    /// Marks one graphic (or the top-level graphic holding it) for re-entry.
    void markDirty(const Graphic *graphic);
    /// Rebuilds everything before the next query.
    void invalidateAll() { m_stale = true; }
    /// Number of graphics indexed (after bringing the index up to date).
    qsizetype count();

private:
    struct Entry
    {
        std::weak_ptr<Graphic> graphic;
        QRectF bounds;
        qint64 rank = 0; // 0 = front-most
        bool oversize = false;
        bool dirty = false; // listed in m_dirty
    };
    struct Item
    {
        qint64 rank;
        Graphic *graphic;
        friend bool operator==(const Item &, const Item &) = default;
    };

    void refresh();
    void rebuild();
    void observe();
    void insert(Entry &entry);
    void erase(const Entry &entry, Graphic *graphic);
    bool cellRange(const QRectF &rect, int *x0, int *y0, int *x1, int *y1) const;
    /// Whether two rectangles touch the same cells.
    bool sameCells(const QRectF &from, const QRectF &to) const;
    std::vector<Item> candidates(const QRectF &rect);
    static quint64 key(int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); }

    VTModel *m_model;
    double m_cellSize;
    bool m_stale = true;
    QHash<Graphic *, Entry> m_entries;
    QHash<quint64, std::vector<Item>> m_cells;
    std::vector<Item> m_oversize;
    // The entries to read again; entries are added and taken away only as the index is
    // rebuilt, which empties this too.
    std::vector<Entry *> m_dirty;
    const NotificationCenter *m_observedCenter = nullptr;
    std::vector<NotificationToken> m_tokens;
};
