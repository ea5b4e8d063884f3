#include "VTGraphic2Image.h"

#include "BitmapEncoder.h"
#include "EPSOutput.h"
#include "GridDrawing.h"
#include "HelperThreads.h"
#include "LargeImage.h"
#include "RenderingView.h"
#include "SVGWriter.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <typeinfo>

namespace {

/// Bitmaps above this many bytes are refused rather than allocated.
constexpr qint64 MaximumBitmapBytes = qint64(1) << 31;
/// Bitmaps of at least this many pixels are made in memory that may come in large pages.
constexpr qint64 LargeImagePixels = 1024 * 1024;
/// Fewer graphics are drawn sooner than bands are shared out among threads.
constexpr size_t GraphicsWorthBands = 512;
/// Bands a thread draws, one after another: threads that finish theirs early take the next.
constexpr int BandsPerThread = 4;
/// Slices of the graphics a thread works out the bands of, one after another.
constexpr int SlicesPerThread = 4;
/// Texts in different fonts whose fonts the helpers load before they draw.
constexpr size_t FontsWarmedUp = 4;
/// Rows of its neighbours drawn with each band, on either side.
constexpr int SeamRows = 8;

Error renderError(int code, const QString &reason)
{
    return Error(BitmapEncoder::ErrorDomain, code, QObject::tr("The drawing could not be rendered."), reason);
}

// The export settings of the document `model` belongs to, or null.
const VTExportSettings *documentExportSettings(const VTModel *model)
{
    const VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    return document ? &document->exportSettings() : nullptr;
}

/// Copies of `graphics` as they show on `model`: the graphics of its shared layers name it,
/// not their own canvas, in their text tags.
RenderItems snapshotShownOn(const VTModel *model, const GraphicList &graphics, RenderSnapshot::DrawnOn drawnOn)
{
    RenderItems items;
    GraphicDisplay::withTemporaryDisplayModel(model, graphics, [&] { items = RenderSnapshot::take(graphics, drawnOn); });
    return items;
}

bool isEmptyArea(const QRectF &r)
{
    return !(r.width() > 0.0) || !(r.height() > 0.0) || !std::isfinite(r.width()) || !std::isfinite(r.height());
}

/// Whether a graphic of drawing bounds `bounds` draws in `area`: a graphic with bounds of no
/// area is drawn regardless.
bool drawsIn(const QRectF &bounds, const QRectF &area)
{
    return !(bounds.width() > 0 && bounds.height() > 0) || bounds.intersects(area);
}

/// Clears `image` to `pixel` on helper threads while this thread measures the graphics of
/// `items`, its share of the measuring being the texts laid out in its own fonts: the bounds.
std::vector<QRectF> measureWhileClearing(QImage &image, quint32 pixel, const RenderItems &items)
{
    std::atomic<bool> cleared {false};
    std::optional<std::jthread> clearing;
    try {
        clearing.emplace([&] {
            try {
                LargeImage::clear(image, pixel);
                cleared = true;
            } catch (...) {
                // Cleared here once the measuring is done.
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had: cleared here.
    }
    std::vector<QRectF> bounds = RenderSnapshot::measureDrawingBoundsToDrawHere(items);
    if (clearing)
        clearing->join();
    if (!cleared)
        LargeImage::clear(image, pixel);
    return bounds;
}

QRectF integralUnion(const std::vector<QRectF> &bounds)
{
    QRectF united;
    for (const QRectF &rect : bounds)
        united = united.united(rect);
    if (united.isNull())
        return {};
    const double left = std::floor(united.left());
    const double top = std::floor(united.top());
    return QRectF(QPointF(left, top), QPointF(std::ceil(united.right()), std::ceil(united.bottom())));
}

} // namespace

VTGraphic2Image::VTGraphic2Image(const GraphicList &graphics, const VTModel *model, bool forExport,
                                 RenderSnapshot::DrawnOn drawnOn, BandHelpers helpers)
    : VTGraphic2Image(Snapshot {}, prepare(model, graphics, drawnOn, helpers), model, forExport)
{
    // The document's choices (resolutions, borders, notes), copied like the graphics on the
    // thread that owns them.
    if (const VTExportSettings *settings = documentExportSettings(model))
        m_exportSettings = *settings;
    if (!forExport)
        m_bounds = integralDrawingBoundsForGraphics(graphics);
}

VTGraphic2Image::VTGraphic2Image(RenderItems items, const VTModel *model, bool forExport)
    : VTGraphic2Image(Snapshot {}, std::move(items), model, forExport)
{
    if (!forExport)
        m_bounds = integralDrawingBoundsForGraphics(graphics());
}

VTGraphic2Image::VTGraphic2Image(RenderItems items, const VTModel *model, const QRectF &bounds)
    : VTGraphic2Image(Snapshot {}, std::move(items), model, false)
{
    m_bounds = bounds;
}

// The bounds are left to the public constructors: those of fresh copies cost a measuring of
// every graphic again, where the originals have theirs at hand.
VTGraphic2Image::VTGraphic2Image(Snapshot, RenderItems items, const VTModel *model, bool forExport)
    : m_items(std::move(items))
    , m_model(model)
    , m_forExport(forExport)
    , m_preferences(RenderPreferences::fromUserDefaults())
{
    if (forExport && model && model->gridInfo() && model->gridInfo()->printsGrid())
        m_grid = model->gridInfo()->copy();
    if (model) {
        m_resizableCanvas = model->canvasSizingMode() != VTCanvasSizingMode::Fixed;
        m_canvasDocumentInfo = PDFDocumentInfo::forDocument(model->portfolio() ? model->portfolio()->document() : nullptr);
    } else {
        m_canvasDocumentInfo = PDFDocumentInfo::forDocument(nullptr);
    }
}

VTGraphic2Image::VTGraphic2Image(Snapshot, Prepared prepared, const VTModel *model, bool forExport)
    : VTGraphic2Image(Snapshot {}, std::move(prepared.items), model, forExport)
{
    m_crew = std::move(prepared.crew);
}

VTGraphic2Image::Prepared VTGraphic2Image::prepare(const VTModel *model, const GraphicList &graphics,
                                                   RenderSnapshot::DrawnOn drawnOn, BandHelpers helpers)
{
    Prepared prepared;
    // A bitmap of many graphics is likely drawn in bands: the helpers that will measure and
    // draw them start now, each loading the fonts of the first texts and making room in its
    // heap while this thread copies the graphics.
    const unsigned threads = RenderSnapshot::PrivateCopyMeasuring::threadsFor(graphics.size());
    if (helpers == BandHelpers::StartedNow && graphics.size() >= GraphicsWorthBands && threads > 1) {
        std::vector<AttributedString> texts;
        for (size_t i = 0; i < graphics.size() && i < GraphicsWorthBands && texts.size() < FontsWarmedUp; ++i) {
            const auto *solid = graphics[i] ? graphics[i]->asSolid() : nullptr;
            if (!solid || solid->textContents().isEmpty())
                continue;
            const AttributedString &text = solid->textContents();
            const auto sameFonts = [&](const AttributedString &other) {
                return other.attributesAt(0).character == text.attributesAt(0).character;
            };
            if (std::none_of(texts.begin(), texts.end(), sameFonts))
                texts.push_back(text);
        }
        prepared.crew = std::make_unique<HelperThreads::Crew>(
            threads,
            [texts = std::move(texts)] {
                for (const AttributedString &text : texts)
                    (void)AttributedTextLayout(text, 100.0).size();
            },
            RenderSnapshot::PrivateCopyMeasuring::heapRoomPerThread(graphics.size(), threads));
    }
    prepared.items = snapshotShownOn(model, graphics, drawnOn);
    return prepared;
}

VTGraphic2Image::~VTGraphic2Image() = default;

QRectF VTGraphic2Image::integralDrawingBoundsForGraphics(const GraphicList &graphics)
{
    std::vector<QRectF> bounds;
    bounds.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            bounds.push_back(graphic->drawingBounds());
    return integralUnion(bounds);
}

QRectF VTGraphic2Image::integralDrawingBoundsForExport(const GraphicList &graphics, const VTModel *model)
{
    if (graphics.size() >= GraphicsWorthBands && HelperThreads::threadsFor(graphics.size()) > 1) {
        const RenderItems items = snapshotShownOn(model, graphics, RenderSnapshot::DrawnOn::anyThread);
        if (RenderSnapshot::drawsInBands(items))
            return integralUnion(RenderSnapshot::measureDrawingBoundsInPrivateCopies(items));
    }
    return integralDrawingBoundsForGraphics(graphics);
}

QSize VTGraphic2Image::pixelSizeFor(const QRectF &bounds, double pixelScale)
{
    const double w = std::floor(bounds.width() * pixelScale);
    const double h = std::floor(bounds.height() * pixelScale);
    return QSize(w > 0.0 && w < 1e9 ? int(w) : (w > 0.0 ? 1000000000 : 1), h > 0.0 && h < 1e9 ? int(h) : (h > 0.0 ? 1000000000 : 1));
}

QPointF VTGraphic2Image::rulerOrigin() const
{
    std::lock_guard lock(m_originMutex);
    return m_rulerOrigin;
}

void VTGraphic2Image::setRulerOrigin(const QPointF &origin)
{
    std::lock_guard lock(m_originMutex);
    m_rulerOrigin = origin;
}

VTDrawingViewProperties VTGraphic2Image::drawingProperties(double pixelScale) const
{
    VTDrawingViewProperties properties;
    properties.exporting = m_forExport;
    properties.scale = pixelScale;
    properties.pixelsPerPoint = pixelScale;
    properties.thinnestLine = m_thinnestLine;
    properties.showEditingMarks = false;
    properties.drawBackground = m_drawBackground;
    properties.canvasColor = m_backgroundColor.value_or(QColor(Qt::white));
    return properties;
}

QImage VTGraphic2Image::newImage() const
{
    return renderImage(m_backingScale * m_scale);
}

QImage VTGraphic2Image::renderImage(double pixelScale) const
{
    if (isEmptyArea(m_bounds) || !(pixelScale > 0.0) || !std::isfinite(pixelScale))
        return {};
    const QSize size = pixelSizeFor(m_bounds, pixelScale);
    if (qint64(size.width()) * qint64(size.height()) * 4 > MaximumBitmapBytes) {
        qWarning("Could not create bitmap context for image sized {%d, %d}", size.width(), size.height());
        return {};
    }
    // The raster engine's own format: its fills and blends run on fast paths, where any other
    // format goes through generic conversions spread over a thread pool, span by span.
    // An export's white ground is laid as the image is cleared, rather than filled over it: the
    // bounds cover every pixel, whose size is rounded down.
    const bool whiteGround = m_drawBackground && m_forExport;
    // Measuring the graphics (their texts laid out, their outlines and paint worked out) is
    // much of what drawing them costs: many are measured on several threads, and while a large
    // image is cleared.
    QImage image = qint64(size.width()) * size.height() >= LargeImagePixels ? LargeImage::make(size) : QImage();
    const VTDrawingViewProperties properties = drawingProperties(pixelScale);
    const quint32 ground = whiteGround ? 0xffffffffu : 0u;
    if (shouldDrawInBands(image)) {
        if (!drawInBands(image, pixelScale, properties, ground))
            return {};
    } else {
        m_crew.reset(); // not wanted: this thread draws alone
        std::vector<QRectF> bounds;
        if (!image.isNull()) {
            bounds = measureWhileClearing(image, ground, m_items);
        } else {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            if (image.isNull())
                return {};
            image.fill(whiteGround ? Qt::white : Qt::transparent);
            bounds = RenderSnapshot::measureDrawingBoundsToDrawHere(m_items);
        }
        QPainter painter(&image);
        beginDrawing(painter, pixelScale, 0, properties, m_backgroundGraphic.get());
        if (m_clippingGraphic)
            painter.setClipPath(m_clippingGraphic->outlinePath());
        const bool gridInFront = m_grid && m_grid->gridInFront();
        if (!gridInFront)
            drawGrid(painter, m_bounds, pixelScale);
        drawGraphics(painter, properties, shownIndices(bounds), [this](size_t index) { return m_items[index].graphic; });
        if (gridInFront)
            drawGrid(painter, m_bounds, pixelScale);
        painter.end();
    }
    if (m_borderType != 0) {
        QPainter border(&image);
        drawBorder(border, m_borderType, size);
    }
    return image;
}

QImage VTGraphic2Image::screenImage(double devicePixelRatio)
{
    const bool doubleDensity = devicePixelRatio == 2.0;
    if (doubleDensity)
        setBackingScale(2.0);
    QImage image = newImage();
    if (!image.isNull() && m_backingScale == 2.0)
        image.setDevicePixelRatio(2.0);
    return image;
}

void VTGraphic2Image::drawGraphic(QPainter &painter, const Graphic *graphic, const VTDrawingViewProperties &properties) const
{
    if (!graphic)
        return;
    // Shapes and lines without labels leave the painter as they found it; a saved state costs
    // the raster engine a copy of its own and setting the pen and brush up again after.
    const std::type_info &type = typeid(*graphic);
    if (type == typeid(ShapedGraphic)
        || (type == typeid(LineGraphic) && static_cast<const LineGraphic *>(graphic)->labels().empty())) {
        graphic->draw(painter, properties);
        return;
    }
    painter.save();
    graphic->draw(painter, properties);
    painter.restore();
}

void VTGraphic2Image::drawShadowForGraphic(QPainter &painter, const Graphic &graphic, GraphicsPainter::LayerKind layer) const
{
    if (m_scale < 0.25)
        return;
    const VTDrawingViewProperties properties;
    if (graphic.asGroup()) {
        // A group casts its members' shadows.
        GraphicsPainter::drawShadowForGraphic(painter, graphic, GraphicsPainter::ShadowOnLowerLayersOnly, properties, layer);
        GraphicsPainter::drawShadowForGraphic(painter, graphic, GraphicsPainter::ShadowBelow, properties, layer);
        return;
    }
    if (graphic.shadowType() == 0 || (layer == GraphicsPainter::LayerKind::Artboard && dynamic_cast<const ShapedGraphic *>(&graphic)))
        return;
    painter.save();
    graphic.drawShadow(painter, properties);
    painter.restore();
}

void VTGraphic2Image::beginDrawing(QPainter &painter, double pixelScale, int firstRow,
                                   const VTDrawingViewProperties &properties, const Graphic *background) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(0, -firstRow);
    painter.scale(pixelScale, pixelScale);
    painter.translate(-m_bounds.topLeft());
    if (m_drawBackground) {
        if (background)
            drawGraphic(painter, background, properties);
        else if (m_backgroundColor)
            painter.fillRect(m_bounds, *m_backgroundColor);
    }
}

bool VTGraphic2Image::shouldDrawInBands(const QImage &image) const
{
    // A clip or a grid is drawn across the bands' seams by this thread alone. The background
    // graphic is drawn in every band, from copies, which would not show its text as it does.
    return m_drawsInBands && !image.isNull() && !m_clippingGraphic && !m_grid && m_items.size() >= GraphicsWorthBands
           && HelperThreads::threadsFor(m_items.size()) > 1 && RenderSnapshot::drawsInBands(m_items)
           && !(m_drawBackground && m_backgroundGraphic
                && (!RenderSnapshot::drawsInBands(RenderSnapshot::wrap({m_backgroundGraphic}))
                    || RenderSnapshot::mayLayOutText(*m_backgroundGraphic)));
}

bool VTGraphic2Image::drawInBands(QImage &image, double pixelScale, const VTDrawingViewProperties &properties,
                                  quint32 ground) const
{
    // The threads that measure the graphics then draw the bands: the fonts each loaded to lay
    // texts out in its copies, and the room its heap grew to, serve its drawing as well.
    RenderSnapshot::PrivateCopyMeasuring measuring(m_items);
    const int height = image.height();
    // The helpers started for this renderer, or as many as the graphics are worth.
    std::unique_ptr<HelperThreads::Crew> crew = std::move(m_crew);
    if (!crew) {
        const unsigned threads = measuring.threads();
        crew = std::make_unique<HelperThreads::Crew>(threads, std::function<void()>(),
                                                     RenderSnapshot::PrivateCopyMeasuring::heapRoomPerThread(m_items.size(), threads));
    }
    const unsigned threads = crew->threads();
    const int bandCount = std::min(height, BandsPerThread * int(threads));
    const int rowsPerBand = (height + bandCount - 1) / bandCount;
    uchar *const bits = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    // Which bands each graphic is drawn in is worked out by every thread for slices of the
    // items, each slice's in the items' order: a band's graphics are its slices' one after
    // another. Which graphics another band draws too is kept a byte each, written by the
    // thread of its slice.
    const size_t sliceCount = std::min(m_items.size(), size_t(SlicesPerThread) * threads);
    const size_t sliceSize = sliceCount > 0 ? (m_items.size() + sliceCount - 1) / sliceCount : 0;
    std::vector<std::vector<std::vector<size_t>>> slices(sliceCount, std::vector<std::vector<size_t>>(size_t(bandCount)));
    std::vector<char> shared(m_items.size(), 0);
    // The background is drawn in every band, each from a copy made here, where it belongs.
    std::vector<GraphicPtr> backgrounds(static_cast<size_t>(bandCount));
    if (m_drawBackground && m_backgroundGraphic)
        for (GraphicPtr &background : backgrounds)
            background = m_backgroundGraphic->copy();
    std::atomic<size_t> nextSlice {0};
    const auto shareOut = [&] {
        const std::vector<QRectF> &bounds = measuring.bounds();
        const std::vector<std::optional<double>> &textReaches = measuring.textReaches();
        // A graphic is drawn in each band whose rows it reaches, antialiasing a pixel beyond its
        // bounds included.
        const double reach = 2 / pixelScale;
        const auto bandOf = [&](double y) {
            return std::clamp(int(std::floor((y - m_bounds.top()) * pixelScale / rowsPerBand)), 0, bandCount - 1);
        };
        for (size_t slice = nextSlice++; slice < sliceCount; slice = nextSlice++) {
            std::vector<std::vector<size_t>> &banded = slices[slice];
            const size_t end = std::min(m_items.size(), (slice + 1) * sliceSize);
            for (size_t index = slice * sliceSize; index < end; ++index) {
                if (!isShown(index, bounds))
                    continue;
                const QRectF &b = bounds[index];
                const std::optional<double> &text = textReaches[index];
                const bool everywhere = !(b.width() > 0 && b.height() > 0) || !text;
                const double margin = reach + text.value_or(0);
                const int first = everywhere ? 0 : bandOf(b.top() - margin);
                const int last = everywhere ? bandCount - 1 : bandOf(b.bottom() + margin);
                for (int band = first; band <= last; ++band)
                    banded[size_t(band)].push_back(index);
                shared[index] = first != last;
            }
        }
    };
    std::atomic<int> next {0};
    std::atomic<bool> failed {false};
    const auto drawBands = [&] {
        const AttributedTextLayout::StyleReuse sameStyles;
        // One strip serves all the bands a thread draws: each of a new one would be memory of
        // its own, faulted in page by page and handed back after.
        QImage strip;
        for (int band = next++; band < bandCount && !failed; band = next++) {
            const int top = band * rowsPerBand;
            const int rows = std::min(rowsPerBand, height - top);
            if (rows <= 0)
                continue;
            // Drawn with rows of its neighbours about it (not beyond the image's own edges),
            // so that its own rows come out as they would drawn whole: the rasteriser works
            // shapes that the edge of its picture cuts off a little differently.
            const int above = std::min(SeamRows, top);
            const int below = std::min(SeamRows, height - top - rows);
            if (strip.height() != above + rows + below)
                strip = QImage(image.width(), above + rows + below, QImage::Format_ARGB32_Premultiplied);
            if (strip.isNull()) {
                failed = true;
                return;
            }
            strip.fill(ground);
            QPainter painter(&strip);
            beginDrawing(painter, pixelScale, top - above, properties, backgrounds[size_t(band)].get());
            // A shape that lays text out, or that another band draws as well, is drawn from a
            // copy of this thread's own: a text is laid out in the fonts of the thread that
            // draws it, and a shape works out its paint as it is drawn. Lines draw what they
            // kept when they were measured.
            std::vector<size_t> drawn;
            for (const std::vector<std::vector<size_t>> &slice : slices)
                drawn.insert(drawn.end(), slice[size_t(band)].begin(), slice[size_t(band)].end());
            drawGraphics(painter, properties, drawn, [&](size_t index) -> GraphicPtr {
                const GraphicPtr &graphic = m_items[index].graphic;
                if (graphic->asLine() || (!shared[index] && !RenderSnapshot::mayLayOutText(*graphic)))
                    return graphic;
                return graphic->copy();
            });
            painter.end();
            for (int row = 0; row < rows; ++row)
                std::memcpy(bits + rowBytes * (top + row), strip.constScanLine(above + row), size_t(image.width()) * 4);
        }
    };
    crew->runInSteps({[&] { measuring.measureShares(); }, shareOut, drawBands});
    return !failed;
}

bool VTGraphic2Image::isShown(size_t index, const std::vector<QRectF> &bounds) const
{
    // Graphics wholly outside the area are left out.
    return m_items[index].graphic->isVisible() && drawsIn(bounds[index], m_bounds);
}

std::vector<size_t> VTGraphic2Image::shownIndices(const std::vector<QRectF> &bounds) const
{
    std::vector<size_t> shown;
    shown.reserve(m_items.size());
    for (size_t index = 0; index < m_items.size(); ++index)
        if (isShown(index, bounds))
            shown.push_back(index);
    return shown;
}

void VTGraphic2Image::drawGraphics(QPainter &painter, const VTDrawingViewProperties &settings,
                                   const std::vector<size_t> &drawn,
                                   const std::function<GraphicPtr(size_t index)> &drawnGraphic) const
{
    const TextHyphenator::Waiting hyphenated;
    VTDrawingViewProperties properties = settings;
    double opacity = properties.opacity;
    for (const LayerRuns::Run &run : LayerRuns::backToFront(m_items)) {
        if (run.layer)
            opacity = run.layer->opacity;
        if (run.layer && !run.layer->visible && !m_ignoreVisibility)
            continue;
        const auto from = std::lower_bound(drawn.begin(), drawn.end(), size_t(run.first));
        const auto to = std::upper_bound(from, drawn.end(), size_t(run.last));
        if (from == to)
            continue;
        properties.opacity = opacity;
        painter.save();
        painter.setOpacity(opacity);
        // Shadows go under every graphic of the layer, so each graphic is looked at twice;
        // the items are front-most first.
        std::vector<GraphicPtr> shown;
        shown.reserve(size_t(to - from));
        for (auto it = from; it != to; ++it)
            shown.push_back(drawnGraphic(*it));
        const auto kind = run.layer && run.layer->artboard ? GraphicsPainter::LayerKind::Artboard
                                                           : GraphicsPainter::LayerKind::Ordinary;
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            drawShadowForGraphic(painter, **it, kind);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            drawGraphic(painter, it->get(), properties);
        painter.restore();
    }
}

void VTGraphic2Image::drawGrid(QPainter &painter, const QRectF &rect, double pixelsPerPoint) const
{
    if (!m_model || !m_grid || !m_grid->showsGrid() || !(pixelsPerPoint > 0.0))
        return;
    const double pointsPerPixel = 1.0 / pixelsPerPoint;
    const double lineWidth = std::min(pointsPerPixel, 1.0);
    GridDrawing::drawGrid(painter, *m_grid, rect, rulerOrigin(), pixelsPerPoint, lineWidth);
}

void VTGraphic2Image::drawBorder(QPainter &painter, unsigned borderType, const QSize &pixelSize)
{
    if (borderType == 0 || borderType > 4)
        return;
    painter.save();
    painter.resetTransform();
    // Device pixels with the origin at the bottom left, y upwards.
    painter.translate(0, pixelSize.height());
    painter.scale(1, -1);
    QPen pen(QColor(128, 128, 128), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (borderType == 2 || borderType == 4)
        pen.setDashPattern({2.0, 3.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(QPointF(), QSizeF(pixelSize)).adjusted(0.5, 0.5, -0.5, -0.5);
    if (borderType == 1 || borderType == 2) {
        painter.drawRect(r);
    } else {
        const QRectF inner(r.x(), r.y() + 2.0, r.width() - 2.0, r.height() - 2.0);
        painter.drawRect(inner);
        painter.drawRect(inner.translated(2.0, -2.0));
    }
    painter.restore();
}

void VTGraphic2Image::configureRenderingView(RenderingView &view) const
{
    view.setBounds(m_bounds);
    view.setUseChitImages(m_useChitImages);
    view.setUseDownscaledImages(m_useDownscaledImages);
    view.setUseOldGradients(m_useOldGradients);
    GraphicPtr background = m_backgroundGraphic;
    if (background && m_resizableCanvas && m_drawBackground
        && background->geometricBounds() != m_bounds) {
        GraphicPtr copy = background->copy();
        copy->disallowNotifications();
        copy->setBounds(m_bounds);
        background = copy;
    }
    view.setBackgroundGraphic(background);
    view.setBackgroundColor(m_backgroundColor);
    view.setDrawBackground(m_drawBackground);
    view.setThinnestPossibleLine(m_thinnestLine);
    view.setRulerOrigin(rulerOrigin());
    if (m_grid)
        view.setGrid(m_grid);
    view.setIgnoreVisibility(m_ignoreVisibility);
    view.setIgnorePrintableSetting(m_ignorePrintable);
    view.setIsExporting(m_forExport);
    view.setBackingScale(m_backingScale);
    view.setClippingGraphic(m_clippingGraphic);
    view.setFillVoidSpaceWithWhite(m_drawBackground && m_forExport);
    if (m_forExport)
        view.setExportScale(m_backingScale * m_scale);
}

std::unique_ptr<RenderingView> VTGraphic2Image::pdfRenderingView() const
{
    QSizeF size = m_clippingGraphic ? m_clippingGraphic->frame().size() : m_bounds.size();
    if (m_scale != 1.0)
        size *= m_scale;
    auto view = std::make_unique<RenderingView>(QRectF(QPointF(), size), m_items);
    configureRenderingView(*view);
    view->setIsRenderingVectorGraphics(true);
    return view;
}

std::optional<QByteArray> VTGraphic2Image::pdfData(double scale, bool forEPS, Error *error) const
{
    if (isEmptyArea(m_bounds)) {
        setError(error, renderError(BitmapEncoder::EncodingFailed, QStringLiteral("The area to render is empty.")));
        return std::nullopt;
    }
    std::unique_ptr<RenderingView> view = pdfRenderingView();
    if (scale != m_scale) {
        QSizeF size = m_clippingGraphic ? m_clippingGraphic->frame().size() : m_bounds.size();
        view->setFrame(QRectF(QPointF(), size * scale));
    }
    if (forEPS) {
        view->setIsPrinting(true);
        view->setIsEPS(true);
        view->setUseOldGradients(true);
    }
    const QSizeF pageSize = view->frame().size();
    if (isEmptyArea(QRectF(QPointF(), pageSize)) || pageSize.width() > 14400.0 * 200 || pageSize.height() > 14400.0 * 200) {
        setError(error, renderError(BitmapEncoder::ImageTooLarge, QStringLiteral("The page size is out of range.")));
        return std::nullopt;
    }

    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("VantaTavlo"));
        const QSizeF drawnSize(std::ceil(pageSize.width()), std::ceil(pageSize.height()));
        writer.setPageLayout(QPageLayout(QPageSize(drawnSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        const QSizeF written = writer.pageLayout().fullRectPoints().size();
        QPainter painter;
        if (!painter.begin(&writer)) {
            setError(error, renderError(BitmapEncoder::EncodingFailed, QStringLiteral("The PDF writer could not start.")));
            return std::nullopt;
        }
        // The page box becomes the exact size below; keep the drawing at its bottom left.
        painter.translate(0, written.height() - pageSize.height());
        view->render(painter);
        painter.end();
    }

    PDFFixupPage page;
    page.model = m_model;
    page.graphics = graphics();
    page.renderingSize = m_bounds.size();
    page.canvasRect = m_bounds;
    page.drawnPageSize = pageSize;
    VTPDFFixup fixup(pdf, {page});
    fixup.restrictToGraphics(page.graphics);
    fixup.setScale(scale);
    fixup.setExportRegion(m_bounds);
    fixup.setExportNotes(!forEPS && m_exportSettings.exportNotes);
    if (!forEPS) {
        // Every PDF says where it comes from, whether or not the caller said so.
        fixup.setDocumentInfo(m_documentInfo ? *m_documentInfo : m_canvasDocumentInfo);
    }
    if (fixup.fixup(error) && fixup.fixedPDF())
        return fixup.fixedPDF();
    return pdf;
}

std::optional<QByteArray> VTGraphic2Image::pdfRepresentation(Error *error) const
{
    return pdfData(m_scale, false, error);
}

std::optional<QByteArray> VTGraphic2Image::epsRepresentation(Error *error) const
{
    // PostScript is measured in the canvas's own points whatever the scale.
    const std::optional<QByteArray> pdf = pdfData(1.0, true, error);
    if (!pdf)
        return std::nullopt;
    const std::optional<QByteArray> postScript = EPSOutput::postScriptFromPDF(*pdf, error);
    if (!postScript)
        return std::nullopt;
    return EPSOutput::removeFontSubsetTags(EPSOutput::rewriteHeader(*postScript, m_bounds.size()));
}

std::optional<QByteArray> VTGraphic2Image::tiffRepresentation(Error *error) const
{
    const QImage image = newImage();
    if (image.isNull()) {
        setError(error, renderError(BitmapEncoder::EncodingFailed,
                                    QStringLiteral("Unable to create an image at %1 by %2 pixels")
                                        .arg(m_bounds.width() * m_backingScale * m_scale)
                                        .arg(m_bounds.height() * m_backingScale * m_scale)));
        return std::nullopt;
    }
    BitmapEncodeOptions options;
    options.dpi = 72.0 * m_backingScale;
    return BitmapEncoder::encode(image, ExportType::TIFF, options, error);
}

QByteArray VTGraphic2Image::svgRepresentation() const
{
    // An artboard's drawing shows the artboard; other drawings what their graphics cover.
    QRectF area = m_clippingGraphic ? m_bounds : integralUnion(RenderSnapshot::measureDrawingBounds(m_items));
    if (area.isNull())
        area = m_bounds;
    return SVGWriter::svgDataFor(m_items, nullptr, area);
}

std::optional<QByteArray> VTGraphic2Image::bitmapData(ExportType type, Error *error) const
{
    // The pixels per point of the file type apply to this call only: a second call on the
    // same renderer gives the same image.
    const double filePixelsPerPoint = m_forExport ? m_exportSettings.pixelsPerPointForFileType(type) : 1.0;
    const double pixelScale = m_backingScale * m_scale * double(float(filePixelsPerPoint));
    BitmapEncodeOptions options;
    options.dpi = 72.0 * (m_forExport ? filePixelsPerPoint * m_backingScale : m_backingScale);
    options.quality = m_preferences.jpegQuality;
    options.opaque = m_drawBackground && m_forExport;
    const QImage image = renderImage(pixelScale);
    if (image.isNull()) {
        setError(error, renderError(BitmapEncoder::EncodingFailed, QStringLiteral("There is nothing to render.")));
        return std::nullopt;
    }
    return BitmapEncoder::encode(image, type, options, error);
}

std::optional<QByteArray> VTGraphic2Image::dataRepresentationOfType(qint64 rawType, double scale, Error *error)
{
    const std::optional<ExportType> type = ExportTypes::fromRawValue(rawType);
    if (m_forExport && type) {
        setScale(scale);
        setDrawBackground(*type == ExportType::JPEG || *type == ExportType::GIF || m_exportSettings.drawTIFFBackground);
    }
    if (type == ExportType::PDF)
        return pdfRepresentation(error);
    if (type == ExportType::SVG)
        return svgRepresentation();
    if (type == ExportType::EPS) {
        std::optional<QByteArray> eps = epsRepresentation(error);
        if (!eps || m_preferences.epsPreview != EPSOutput::PreviewKind::DOSTIFF)
            return eps;
        const std::optional<QByteArray> tiff = tiffRepresentation(error);
        const std::optional<QByteArray> preview = tiff ? EPSOutput::previewTIFFFromTIFFData(*tiff) : std::nullopt;
        return EPSOutput::addDOSPreview(*eps, QByteArray(), preview.value_or(QByteArray()), error);
    }
    if (type && BitmapEncoder::isBitmapType(*type))
        return bitmapData(*type, error);
    setError(error, Error(BitmapEncoder::ErrorDomain, BitmapEncoder::UnsupportedType,
                          QObject::tr("The drawing cannot be exported in this format."),
                          QStringLiteral("Export type %1 has no renderer.").arg(rawType)));
    return std::nullopt;
}

std::optional<QByteArray> VTGraphic2Image::dataRepresentationOfType(qint64 type, const GraphicList &graphics,
                                                                    const QRectF &bounds, const GraphicPtr &backgroundGraphic,
                                                                    Error *error)
{
    setGraphics(graphics);
    setBounds(bounds);
    setBackgroundGraphic(backgroundGraphic);
    setForExport(true);
    return dataRepresentationOfType(type, 1.0, error);
}

std::optional<QByteArray> VTGraphic2Image::dataRepresentationOfType(qint64 type, const GraphicList &graphics,
                                                                    const ExportImageSpecifier &specifier,
                                                                    const GraphicPtr &backgroundGraphic, Error *error)
{
    setGraphics(graphics);
    setBackgroundGraphic(backgroundGraphic);
    if (!specifier.clippingBounds.isNull()) {
        // Graphics of another canvas than the renderer's are framed by their own document's settings.
        const VTModel *canvas = !graphics.empty() && graphics.front() ? graphics.front()->model() : nullptr;
        if (canvas && canvas != m_model)
            if (const VTExportSettings *settings = documentExportSettings(canvas))
                m_exportSettings = *settings;
        QRectF area = specifier.clippingBounds;
        if (m_exportSettings.borderSpace) {
            const double a = m_exportSettings.borderAmount;
            area.adjust(-a, -a, a, a);
        }
        setBounds(area);
    }
    setForExport(true);
    setClippingGraphic(specifier.clippingGraphic);
    return dataRepresentationOfType(type, double(specifier.scale), error);
}
