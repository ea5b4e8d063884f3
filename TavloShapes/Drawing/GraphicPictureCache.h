#pragma once
// Pictures of graphics' bodies that a screen keeps between repaints. A repaint that finds a
// graphic unchanged (Graphic::changeStamp), drawn at the same scale and pixel phase, copies
// its picture instead of drawing it again; what lies over the body (text showing tokens) is
// drawn afresh.
// A picture is made the second time a graphic is drawn alike, so a zoom that changes every
// frame, or a graphic that changes every frame, is drawn directly without the extra cost.
// Strokes (selection highlights) are kept by what they look like instead: outlines that are
// the same in device pixels share one picture, whichever graphic they belong to, so the
// highlights of a large selection, nudged a pixel at a time, are copied instead of stroked.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QTransform>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QPainterPath;
struct VTDrawingViewProperties;

class TAVLOSHAPES_EXPORT GraphicPictureCache
{
public:
    /// Bodies covering more device pixels than this are drawn directly.
    static constexpr qint64 MaximumPicturePixels = 256 * 256;
    /// What all pictures together may take by default; the least recently shown go first.
    static constexpr qint64 DefaultBudgetBytes = 64ll * 1024 * 1024;

    explicit GraphicPictureCache(qint64 budgetBytes = DefaultBudgetBytes);
    GraphicPictureCache(const GraphicPictureCache &) = delete;
    GraphicPictureCache &operator=(const GraphicPictureCache &) = delete;

    /// Draws `graphic` as its draw() would, from a kept picture of its body. False when the
    /// graphic or the painter allows no picture, or when none is kept yet: the caller then
    /// draws the graphic itself.
    bool draw(QPainter &painter, const Graphic &graphic, const VTDrawingViewProperties &properties);
    /// Strokes `outline` with `pen`, antialiased, as QPainter::strokePath() would, from a kept
    /// picture of the same stroke in the same device pixels (to a thousandth of a pixel). False
    /// when the painter allows no picture, or when none is kept yet: the caller then strokes.
    bool drawStroke(QPainter &painter, const QPainterPath &outline, const QPen &pen);
    /// What the kept strokes may take; past it they are all forgotten.
    static constexpr qint64 StrokeBudgetBytes = 8ll * 1024 * 1024;
    int strokePictureCount() const { return m_strokePictures; }

    /// Pictures shown one after the other are copied with one transform that maps them pixel
    /// for pixel; the painter keeps it after draw() until this puts back the one it had.
    /// Whoever paints anything else with the painter after draw() calls this first.
    void finishCopying(QPainter &painter);
    /// Forgets every picture.
    void clear();

    qint64 bytes() const { return m_bytes; }
    int pictureCount() const { return m_pictures; }
    /// How many times a kept picture was shown.
    qint64 reuses() const { return m_reuses; }

private:
    static constexpr quint32 None = 0xffffffffu;
    struct Entry
    {
        /// Null for a free slot.
        const Graphic *graphic = nullptr;
        std::weak_ptr<const Graphic> owner;
        Graphic::ChangeStamp stamp;
        /// The device transform with the picture's top left at the origin.
        QTransform placement;
        QSize size;
        double thinnestLine = 0;
        /// Whether the graphic's text was being edited (the editor shows it then).
        bool editing = false;
        /// Made the second time the graphic was drawn alike; only its painted pixels (none
        /// for a body that paints nothing), `offset` from the top left of the area measured.
        bool made = false;
        QImage picture;
        QPoint offset;
        /// Neighbours in the order of showing, most recent first.
        quint32 newer = None;
        quint32 older = None;
    };

    struct Stroke
    {
        /// The outline in device pixels from the picture's top left, to a thousandth of a
        /// pixel: element types and coordinates.
        std::vector<qint32> outline;
        /// The device scale and the pen, which is scaled with it.
        double scaleX = 1;
        double scaleY = 1;
        QPen pen;
        QSize size;
        bool made = false;
        QImage picture;
        QPoint offset;
    };

    /// Copies `picture` onto the device pixels at `at` under the copying transform.
    void copy(QPainter &painter, const QTransform &device, const QPointF &at, const QImage &picture);

    /// The slot of `graphic`'s entry, or None.
    quint32 find(const Graphic &graphic) const;
    quint32 add(const Graphic &graphic);
    /// Takes the entry's picture and its cost out; the entry stays, as seen once.
    void dropPicture(Entry &entry);
    void forget(quint32 index);
    void unlink(quint32 index);
    void pushNewest(quint32 index);
    void keepWithinBudget();
    static qint64 entryBytes(const Entry &entry);
    static void make(Entry &entry, QPainter &painter, const Graphic &graphic, const VTDrawingViewProperties &properties);

    /// The painter left with the copying transform, and what it had before.
    QPainter *m_copying = nullptr;
    QTransform m_world;
    QTransform m_device;

    qint64 m_budget;
    qint64 m_bytes = 0;
    int m_pictures = 0;
    qint64 m_reuses = 0;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_free;
    /// For graphics whose own slot names another cache (two views of one canvas).
    std::unordered_map<const Graphic *, quint32> m_index;
    /// By the hash of their outlines and sizes.
    std::unordered_multimap<std::size_t, Stroke> m_strokes;
    qint64 m_strokeBytes = 0;
    int m_strokePictures = 0;
    quint32 m_newest = None;
    quint32 m_oldest = None;
};
