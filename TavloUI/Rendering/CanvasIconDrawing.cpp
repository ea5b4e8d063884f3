/*
 * Chooses the graphics worth drawing in a small picture of a canvas, and prepares renderers for
 * them. The choice can go straight to a renderer, or through a property list and back into
 * free-standing graphics. IconSnapshot takes the second way in slices: it writes the chosen
 * graphics, rebuilds them from the list, then copies them for the renderer. Its caller repeats
 * advance() until it returns true, then passes takeItems() to sidebarIconRendererOfCopies().
 */
#include "CanvasIconDrawing.h"

#include "VTGraphic2Image.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QThreadPool>

#include <algorithm>
#include <utility>

namespace CanvasIconDrawing {

namespace {

/// Switches the portfolio's change notices off for a scope, and on again however it is left.
class QuietPortfolio
{
public:
    explicit QuietPortfolio(VTPortfolio *portfolio) : m_portfolio(portfolio)
    {
        // A canvas without a portfolio is allowed; there is then nothing to switch off or on.
        if (m_portfolio)
            m_portfolio->disallowNotifications();
    }
    ~QuietPortfolio()
    {
        if (m_portfolio)
            m_portfolio->allowNotifications();
    }
    QuietPortfolio(const QuietPortfolio &) = delete;
    QuietPortfolio &operator=(const QuietPortfolio &) = delete;

private:
    VTPortfolio *m_portfolio;
};

/// One entry of an icon's dictionary made back, read with `context` (made for the whole
/// dictionary); none for an entry that is no graphic.
GraphicPtr restoreIconDrawingGraphic(const Plist &entry, PropertyListImportContext &context)
{
    // One bad entry does not stop the others: the callers skip a null result, and the error is
    // dropped.
    if (!entry.isDictionary())
        return nullptr;
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, false, &error);
}

/// How many graphics an icon snapshot copies between two looks at its deadline.
constexpr size_t CopiesPerLook = 32;

} // namespace

double iconScale(const VTModel &canvas, const QSizeF &size)
{
    const QRectF rect = canvas.finiteCanvasRect();
    // Starting from 1 keeps small canvases from being enlarged. A canvas of 2000 x 1000 in 200 x
    // 200 gives min(1, 0.1, 0.2) = 0.1. A side of zero length is passed over, which also avoids
    // dividing by it.
    double scale = 1.0;
    if (rect.width() > 0)
        scale = std::min(scale, size.width() / rect.width());
    if (rect.height() > 0)
        scale = std::min(scale, size.height() / rect.height());
    return scale;
}

GraphicList iconDrawableGraphics(const VTModel &canvas, const GraphicList &candidates, double scale)
{
    const QRectF rect = canvas.finiteCanvasRect();
    GraphicList drawable;
    // Either side is enough to leave the icon without graphics: a canvas of 1000 x 20 at scale 0.2
    // is only 4 points high.
    if (scale * rect.width() < MinimumIconExtent || scale * rect.height() < MinimumIconExtent)
        return drawable;
    for (const GraphicPtr &graphic : candidates) {
        // Graphics too small to leave a mark at the icon's scale are left out.
        const QRectF drawn = graphic->drawingBounds();
        // The longer side decides, so a long line of no height stays. At scale 0.1 a graphic 2
        // points across gives 0.2 and is dropped, while one of 3 points gives 0.3 and is kept.
        if (std::max(drawn.width(), drawn.height()) * scale < 0.25)
            continue;
        drawable.push_back(graphic);
    }
    return drawable;
}

GraphicList iconDrawableGraphics(const VTModel &canvas, double scale)
{
    GraphicList visible = canvas.graphics();
    // A graphic without a layer counts as visible. The list is this function's own, so the canvas
    // keeps all its graphics.
    std::erase_if(visible, [](const GraphicPtr &graphic) { return graphic->layer() && !graphic->layer()->isVisible(); });
    return iconDrawableGraphics(canvas, visible, scale);
}

namespace {

std::unique_ptr<VTGraphic2Image> setUpSidebarIconRenderer(std::unique_ptr<VTGraphic2Image> renderer, VTModel &canvas,
                                                          const QSizeF &size, bool drawBackground)
{
    // Both public renderer functions end here, so an icon drawn from live graphics and one drawn
    // from a snapshot's copies get the same settings.
    renderer->setUseChitImages(true);
    renderer->setDrawBackground(drawBackground);
    renderer->setScale(iconScale(canvas, size));
    renderer->setBounds(canvas.finiteCanvasRect());
    renderer->setThinnestPossibleLine(SidebarIconThinnestLine);
    if (canvas.isMasterModel()) {
        // The worker draws its own copy: the canvas's grid may change meanwhile.
        renderer->setGrid(canvas.gridInfo() ? canvas.gridInfo()->copy() : nullptr);
        if (const std::optional<CanvasScaleSettings> settings = PasteboardHelper::scaleSettings(canvas))
            renderer->setRulerOrigin(settings->rulerOrigin);
    }
    // The background graphic is copied for the same reason as the grid: the renderer may draw on
    // another thread while the canvas is edited.
    renderer->setBackgroundGraphic(RenderSnapshot::detachedCopy(canvas.canvasBackgroundGraphic()));
    renderer->setBorderType(drawBackground ? 1 : 0);
    return renderer;
}

} // namespace

std::unique_ptr<VTGraphic2Image> sidebarIconRenderer(VTModel &canvas, const QSizeF &size, const GraphicList &graphics,
                                                     bool drawBackground)
{
    return setUpSidebarIconRenderer(std::make_unique<VTGraphic2Image>(graphics, &canvas), canvas, size, drawBackground);
}

std::unique_ptr<VTGraphic2Image> sidebarIconRendererOfCopies(VTModel &canvas, const QSizeF &size, RenderItems copies,
                                                             bool drawBackground)
{
    return setUpSidebarIconRenderer(std::make_unique<VTGraphic2Image>(std::move(copies), &canvas, canvas.finiteCanvasRect()),
                                    canvas, size, drawBackground);
}

QImage drawCanvasSidebarIcon(VTModel &canvas, const QSizeF &size, const GraphicList &graphics, bool drawBackground)
{
    // The renderer lives only for this expression, and the image is drawn on the calling thread
    // before the function returns.
    return sidebarIconRenderer(canvas, size, graphics, drawBackground)->screenImage(1.0);
}

PlistDictionary graphicsDictionaryForIconDrawing(VTModel &canvas, const QSizeF &size)
{
    // Declared before the context so that it is destroyed after it: notices stay off until the
    // export is completely over.
    QuietPortfolio quiet(canvas.portfolio());
    PlistArray list;
    PropertyListExportContext context(canvas.portfolio());
    for (const GraphicPtr &graphic : iconDrawableGraphics(canvas, iconScale(canvas, size)))
        list.push_back(GraphicCoding::propertyListRepresentation(*graphic, context));
    PlistDictionary icon;
    icon.insert(PlistKeys::GraphicsList, std::move(list));
    return icon;
}

GraphicList restoreIconDrawingGraphicsFromDictionary(VTModel &canvas, const PlistDictionary &icon)
{
    // One context serves the whole dictionary, so what it gathers from one entry is there for the
    // others.
    PropertyListImportContext context(icon);
    GraphicList graphics;
    for (const Plist &entry : icon.arrayValue(PlistKeys::GraphicsList))
        if (GraphicPtr graphic = restoreIconDrawingGraphic(entry, context))
            graphics.push_back(std::move(graphic));
    // Runs after the loop, when each entry has been read. The result can be shorter than the list,
    // since entries that make no graphic are left out.
    context.resolveDeferred(canvas);
    return graphics;
}


// IconSnapshot ------------------------------------------------------------------------------

IconSnapshot::IconSnapshot(VTModelPtr canvas, const QSizeF &size)
    : m_canvas(std::move(canvas)), m_size(size),
      m_chosen(m_canvas ? iconDrawableGraphics(*m_canvas, iconScale(*m_canvas, size)) : GraphicList()),
      m_writing(std::make_unique<PropertyListExportContext>(m_canvas ? m_canvas->portfolio() : nullptr))
{
    // The other steps use the canvas without checking it, so a snapshot without one begins as done
    // and has no items.
    if (!m_canvas)
        m_step = Step::done;
}

// Defined here because the header only declares the two context classes, and their unique_ptr
// members need the full types to be destroyed.
IconSnapshot::~IconSnapshot() = default;

// The steps follow one another in a single call while time remains. The deadline is looked at
// after a piece of work, not before it, so even a call with an expired deadline moves on and
// repeated calls come to an end.
bool IconSnapshot::advance(const QDeadlineTimer &deadline)
{
    if (m_step == Step::write) {
        // As graphicsDictionaryForIconDrawing: written without change notices.
        QuietPortfolio quiet(m_canvas->portfolio());
        while (m_next < m_chosen.size()) {
            // m_next keeps the place between calls: if time runs out after 40 of 100 graphics, it
            // is 40 and the next call writes the 41st. The rebuild and copy steps count with it
            // too, so each must begin with it at 0.
            m_written.push_back(GraphicCoding::propertyListRepresentation(*m_chosen[m_next++], *m_writing));
            if (deadline.hasExpired())
                return false;
        }
        finishWriting();
    }
    if (m_step == Step::rebuild) {
        // As restoreIconDrawingGraphicsFromDictionary.
        const PlistArray &entries = m_icon.arrayValue(PlistKeys::GraphicsList);
        while (m_next < entries.size()) {
            if (GraphicPtr graphic = restoreIconDrawingGraphic(entries[m_next++], *m_reading))
                m_rebuilt.push_back(std::move(graphic));
            if (deadline.hasExpired())
                return false;
        }
        m_reading->resolveDeferred(*m_canvas);
        // The reading context was made from m_icon, so it goes before m_icon is handed away. The
        // reference to the entries is not used after this either.
        m_reading.reset();
        // Thousands of property lists take a while to free: a worker frees them (they are
        // plain data, shared with nothing of the document's).
        QThreadPool::globalInstance()->start([icon = std::exchange(m_icon, PlistDictionary())]() mutable {
            // Assigning an empty dictionary frees the old contents on the worker's thread; the
            // lambda is mutable to allow it.
            icon = PlistDictionary();
        });
        m_step = Step::copy;
        m_next = 0;
        if (deadline.hasExpired())
            return false;
    }
    if (m_step == Step::copy) {
        // The renderer's copies, taken as VTGraphic2Image takes them, a few at a time.
        while (m_next < m_rebuilt.size()) {
            // With 70 graphics the parts are 0 to 32, 32 to 64 and 64 to 70, and the deadline is
            // looked at between them.
            const size_t end = std::min(m_rebuilt.size(), m_next + CopiesPerLook);
            const GraphicList part(m_rebuilt.begin() + qsizetype(m_next), m_rebuilt.begin() + qsizetype(end));
            // The copies are taken inside the call, while the part has the canvas as its temporary
            // display model.
            GraphicDisplay::withTemporaryDisplayModel(m_canvas.get(), part, [&] {
                RenderItems copies = RenderSnapshot::take(part);
                m_items.insert(m_items.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
            });
            // The rebuilt graphics go as their copies are made, not all at once at the end.
            std::fill(m_rebuilt.begin() + qsizetype(m_next), m_rebuilt.begin() + qsizetype(end), nullptr);
            m_next = end;
            // After the last part the deadline no longer matters, so the step ends in this call
            // instead of costing another turn.
            if (m_next < m_rebuilt.size() && deadline.hasExpired())
                return false;
        }
        // Only null entries are left by now; this drops the list itself.
        m_rebuilt.clear();
        m_step = Step::done;
    }
    return true;
}

void IconSnapshot::finishWriting()
{
    // The chosen graphics and the writing context are needed no longer, so the snapshot lets go of
    // them before the rebuild begins.
    m_chosen.clear();
    m_writing.reset();
    m_icon.insert(PlistKeys::GraphicsList, std::move(m_written));
    m_written = PlistArray();
    // Made only once the list is in m_icon, because the context is built from the whole
    // dictionary.
    m_reading = std::make_unique<PropertyListImportContext>(m_icon);
    m_step = Step::rebuild;
    m_next = 0;
}

} // namespace CanvasIconDrawing
