#pragma once
// What a renderer draws: copies of graphics together with the state of the layers they sat
// on when the copies were taken. Renderers read only these copies, so a rendering can run on
// any thread while the canvas goes on being edited on the main thread. A copy of a graphic
// that takes its look from a master takes it from a private copy of that master, so nothing
// of the snapshot reaches back into the document.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class VTLayer;
struct VTDrawingViewProperties;

struct RenderLayerState
{
    /// Which layer it was; compared by identity only, never dereferenced.
    const VTLayer *identity = nullptr;
    bool visible = true;
    bool printable = true;
    bool artboard = false;
    double opacity = 1.0;

    static RenderLayerState of(const VTLayer &layer);
};

struct RenderItem
{
    GraphicPtr graphic;
    /// Absent for graphics that belong to no layer.
    std::optional<RenderLayerState> layer;
};

/// Front-most first, as canvases list their graphics.
using RenderItems = std::vector<RenderItem>;

namespace RenderSnapshot {

/// Where a snapshot is drawn: on any thread, or only on the thread that takes it (which owns
/// the graphics), where the copies draw the texts their originals have laid out already.
enum class DrawnOn { anyThread, thisThread };

/// Copies `graphics` (front-most first) with their layers' state. Call it on the thread
/// that owns the graphics (the main thread for open documents).
TAVLOUI_EXPORT RenderItems take(const GraphicList &graphics, DrawnOn drawnOn = DrawnOn::anyThread);
/// A copy of one graphic that shares nothing with its document (none for none); the private
/// masters it inherits from live as long as the answer does. Call it where `take` is called.
TAVLOUI_EXPORT GraphicPtr detachedCopy(const GraphicPtr &graphic);
/// Wraps graphics that nobody else changes (copies already, pasteboard documents) without copying.
TAVLOUI_EXPORT RenderItems wrap(const GraphicList &graphics);
TAVLOUI_EXPORT GraphicList graphicsOf(const RenderItems &items);
/// Whether `graphic`, or a graphic inside it, takes its look from a master: copies of it in
/// one snapshot share their private master.
TAVLOUI_EXPORT bool takesLookFromMaster(const Graphic &graphic);
/// The drawing bounds of the items' graphics, in order, measured on several threads at once
/// for many graphics (laying their text out is most of it). For copies no other thread touches
/// meanwhile; those sharing a master are measured on this thread. What a copy keeps from its
/// measuring (its text laid out, in fonts of the thread that measured it) serves one thread at a
/// time: copies drawn on several threads at once are copies of their own.
TAVLOUI_EXPORT std::vector<QRectF> measureDrawingBounds(const RenderItems &items);
/// The same bounds, for graphics about to be drawn on this thread into a bitmap: the glyphs of
/// a text are drawn in the fonts it was laid out in, which live only as long as their thread.
/// Graphics whose measuring may lay text out are measured here; the others, many of them, on
/// several threads meanwhile.
TAVLOUI_EXPORT std::vector<QRectF> measureDrawingBoundsToDrawHere(const RenderItems &items);

/// Whether the items may be drawn on several threads at once, each drawing a band of one
/// picture: each is a plain shape without shadow or a plain line without labels or shadow,
/// none taking its look from a master. A line measured for drawing then draws only what it kept,
/// whatever thread reads it; a shape is drawn from a private copy of the thread that draws it
/// wherever it lays text out or another thread may draw it too.
TAVLOUI_EXPORT bool drawsInBands(const RenderItems &items);
/// How far past its drawing bounds, in points, the glyphs of the graphic's text may reach
/// (its largest font size: lines set closer than their fonts, letters leaning past their
/// advance); none when its text casts shadows, which may reach farther still.
TAVLOUI_EXPORT std::optional<double> textReach(const Graphic &graphic);
/// Whether drawing `graphic` may lay text out: shapes with text, lines with labels, and
/// whatever else might hold either.
TAVLOUI_EXPORT bool mayLayOutText(const Graphic &graphic);
/// The measuring of the drawing bounds of items that drawsInBands(), shared out among threads
/// the caller runs: a graphic that lays text out is measured in a private copy, dropped on the
/// thread that made it with the text it laid out in that thread's fonts. The others keep what
/// drawing takes from them. The textReach() of each is worked out on the same threads.
class TAVLOUI_EXPORT PrivateCopyMeasuring
{
public:
    explicit PrivateCopyMeasuring(const RenderItems &items);
    PrivateCopyMeasuring(const PrivateCopyMeasuring &) = delete;
    PrivateCopyMeasuring &operator=(const PrivateCopyMeasuring &) = delete;

    /// How many threads the items are worth, at most, or `count` items.
    unsigned threads() const { return threadsFor(m_items.size()); }
    static unsigned threadsFor(std::size_t count);
    /// The room each of `threads` threads measuring `count` items takes in its heap.
    static std::size_t heapRoomPerThread(std::size_t count, unsigned threads);
    /// Measures the items no thread has taken yet, a share at a time, until none is left: on
    /// each of the threads at once, the measurements read once all have returned.
    void measureShares();

    const std::vector<QRectF> &bounds() const { return m_bounds; }
    const std::vector<std::optional<double>> &textReaches() const { return m_textReaches; }

private:
    const RenderItems &m_items;
    std::vector<QRectF> m_bounds;
    std::vector<std::optional<double>> m_textReaches;
    /// The indexes of the items that lay text out when measured, and of the others.
    std::vector<std::size_t> m_texts;
    std::vector<std::size_t> m_plain;
    /// The next share of each to be measured.
    std::atomic<std::size_t> m_nextText {0};
    std::atomic<std::size_t> m_nextPlain {0};
    /// How many threads have started measuring, and how many of them have their fonts.
    std::atomic<unsigned> m_arrived {0};
    std::atomic<unsigned> m_fontTurn {0};
};

/// The drawing bounds of items that drawsInBands(), measured on several threads, this one
/// among them, as PrivateCopyMeasuring measures them.
TAVLOUI_EXPORT std::vector<QRectF> measureDrawingBoundsInPrivateCopies(const RenderItems &items);

} // namespace RenderSnapshot

namespace LayerRuns {

/// A run of neighbouring items that share one layer: indices `first` (front-most) to `last`.
struct Run
{
    qsizetype first = 0;
    qsizetype last = 0;
    std::optional<RenderLayerState> layer;
};

/// The runs of `items` from the back (highest index) to the front.
TAVLOUI_EXPORT std::vector<Run> backToFront(const RenderItems &items);

} // namespace LayerRuns
