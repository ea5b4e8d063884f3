/*
 * Turns changed graphics into repaints and gathers the settings and colours used to draw a canvas.
 * Graphics and notices become document rectangles, which are padded in window units, mapped back,
 * and passed through invalidateRect() to markDirty(). That adds to one shared dirty region and
 * schedules a single flush, which hands the region to Qt. For drawing, drawingProperties()
 * collects the answers of the virtual methods, so a subclass changes the result by overriding
 * those, and drawGraphics() passes the settings on to the painter.
 */
#include "VTAbstractDrawingView.h"

#include "DrawingViewPreferences.h"

#include <TavloShapes/Drawing/GraphicPictureCache.h>
#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace {

// Replaces the colour's own alpha instead of multiplying it, so a translucent palette colour also
// ends up at exactly `alpha`.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Grows `rect` (window units) by `padding` on every side and rounds outwards to whole units.
QRectF padIntegral(const QRectF &rect, double padding)
{
    const QRectF padded = rect.adjusted(-padding, -padding, padding, padding);
    const double left = std::floor(padded.left());
    const double top = std::floor(padded.top());
    // Each edge is rounded on its own so that partly covered units at both ends count: x from 10.3
    // to 14.8 padded by 7 spans 3.3 to 21.8, which becomes 3 to 22, a width of 19.
    return QRectF(left, top, std::ceil(padded.right()) - left, std::ceil(padded.bottom()) - top);
}

} // namespace

// The callback captures a plain `this`, so the registration must not outlive the view. It calls a
// virtual method, so a subclass's override is the one that runs once the view is constructed.
VTAbstractDrawingView::VTAbstractDrawingView(QWidget *parent)
    : QWidget(parent),
      m_dictionaryLoaded(NotificationCenter::defaultCenter().addObserver(
          TextHyphenator::DictionaryLoadedNotification, nullptr, [this](const Notification &) { hyphenationDictionaryLoaded(); }))
{
}

void VTAbstractDrawingView::hyphenationDictionaryLoaded()
{
    // The graphics themselves have not changed, so pictures left in the cache could be reused with
    // the old line breaks. The base view has no cache, hence the null check.
    if (GraphicPictureCache *pictures = drawingCache())
        pictures->clear();
    invalidateAll();
}

VTAbstractDrawingView::~VTAbstractDrawingView() = default;

double VTAbstractDrawingView::selectionHighlightThickness() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the ratio counts as 1, giving 4; a ratio of 2 gives 8.
    return 4.0 * (screen ? screen->devicePixelRatio() : 1.0);
}

bool VTAbstractDrawingView::isEmphasised() const
{
    return isActiveWindow() && hasFocus();
}

QColor VTAbstractDrawingView::emphasisedOr(const QColor &emphasised) const
{
    // Without emphasis the colour passed in is ignored, so selection, master and artboard
    // highlights all look the same.
    if (!isEmphasised())
        return withAlpha(palette().color(QPalette::Inactive, QPalette::Highlight), 0.6);
    return withAlpha(emphasised, 0.6);
}

QColor VTAbstractDrawingView::selectionHighlightColor() const
{
    return emphasisedOr(palette().color(QPalette::Active, QPalette::Highlight));
}

QColor VTAbstractDrawingView::selectionMasterHighlightColor() const
{
    return emphasisedOr(VTLayerClone::masterLayerColor());
}

QColor VTAbstractDrawingView::artboardsHighlightColor() const
{
    return emphasisedOr(VTLayer::artboardLayerColor());
}

QColor VTAbstractDrawingView::lockedHighlightColor()
{
    return QColor::fromRgbF(0.3f, 0.3f, 0.8f, 0.4f);
}

bool VTAbstractDrawingView::graphicHasSelectionHighlight(const Graphic &graphic) const
{
    return false;
}

QPointF VTAbstractDrawingView::documentToView(const QPointF &point) const
{
    return point * pixelsPerPoint();
}

QPointF VTAbstractDrawingView::viewToDocument(const QPointF &point) const
{
    const double scale = pixelsPerPoint();
    // A zoom of zero or less cannot be inverted, so the point is returned unchanged instead of
    // being divided by it.
    return scale > 0 ? point / scale : point;
}

QRectF VTAbstractDrawingView::documentToView(const QRectF &rect) const
{
    // Both corners go through the virtual point mapping, so an offset added by a subclass applies
    // to rectangles too.
    return QRectF(documentToView(rect.topLeft()), documentToView(rect.bottomRight()));
}

QRectF VTAbstractDrawingView::viewToDocument(const QRectF &rect) const
{
    return QRectF(viewToDocument(rect.topLeft()), viewToDocument(rect.bottomRight()));
}

VTDrawingViewProperties VTAbstractDrawingView::drawingProperties() const
{
    VTDrawingViewProperties settings;
    settings.thinnestLine = thinnestPossibleLine();
    settings.scale = pixelsPerPoint();
    // `scale` is the zoom alone, while this value also counts the device's pixels: zoom 2 on a
    // display of ratio 2 gives 2 and 4.
    settings.pixelsPerPoint = pixelsPerPoint() * devicePixelRatioF();
    const QColor background = canvasColor();
    // An invalid colour means no background, so the settings keep their own default.
    if (background.isValid())
        settings.canvasColor = background;
    settings.printing = isPrinting();
    settings.vector = isRenderingVectorGraphics() || isEPS();
    settings.useChitImages = useChitImages();
    settings.useDownscaledImages = useDownscaledImages();
    settings.exporting = isExporting();
    settings.showEditingMarks = !isPrinting() && !isExporting();
    settings.selectionHighlightWidth = selectionHighlightThickness();
    settings.highlightColor = selectionHighlightColor();
    settings.masterHighlightColor = selectionMasterHighlightColor();
    settings.lockedHighlightColor = lockedHighlightColor();
    settings.artboardsHighlightColor = artboardsHighlightColor();
    settings.editingGraphic = editingGraphic();
    settings.drawingCache = drawingCache();
    return settings;
}

void VTAbstractDrawingView::drawGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                         const VTDrawingViewProperties &settings, GraphicsPainter::LayerKind layer) const
{
    GraphicsPainter::Options options;
    // Asks the view for each graphic as it is drawn; the base answer is false, so highlights
    // appear only where a subclass overrides it.
    options.isSelected = [this](const Graphic &graphic) { return graphicHasSelectionHighlight(graphic); };
    options.layer = layer;
    GraphicsPainter::drawLayerGraphics(painter, frontMostFirst, settings, options);
}

// Invalidation --------------------------------------------------------------------------------

void VTAbstractDrawingView::invalidateRect(const QRectF &rect)
{
    // Rectangles without area stop here and do not move the dirty counts. A flat line's bounds
    // pass only because the invalidationRect methods pad them first.
    if (rect.isNull() || !rect.isValid())
        return;
    // toRect() alone rounds to the nearest unit and could cut off a partly covered edge, so the
    // rectangle is rounded outwards first.
    markDirty(padIntegral(documentToView(rect), 0.0).toRect());
}

QRectF VTAbstractDrawingView::rawInvalidationRectForGraphic(const Graphic &graphic) const
{
    return graphic.invalidationBounds();
}

QRectF VTAbstractDrawingView::invalidationRectForGraphicRect(const QRectF &rect) const
{
    double padding = InvalidationPadding;
    if (m_targetHighlightMode & (PresentationHighlightOutline | PresentationHighlightFill)) {
        // The presentation width is a document length; compare it in window units.
        const double width = presentationHighlightWidth() * pixelsPerPoint();
        // At zoom 2 a width of 5 becomes 10 and replaces the 7; at zoom 1 it stays 5 and the 7 is
        // kept.
        padding = std::max(padding, width);
    }
    // Padding in window units keeps the margin the same on screen at any zoom: at zoom 2, x from
    // 10 to 20 maps to 20 to 40, grows to 13 to 47, and returns as 6.5 to 23.5.
    return viewToDocument(padIntegral(documentToView(rect), padding));
}

QRectF VTAbstractDrawingView::invalidationRectForGraphic(const Graphic &graphic) const
{
    return invalidationRectForGraphicRect(rawInvalidationRectForGraphic(graphic));
}

QRectF VTAbstractDrawingView::invalidationRectForGraphics(const GraphicList &graphics) const
{
    QRectF united;
    // Null entries are skipped, and a list that yields no bounds gives a null rectangle, which
    // invalidateRect() ignores.
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            united = united.united(rawInvalidationRectForGraphic(*graphic));
    if (united.isNull())
        return {};
    return viewToDocument(padIntegral(documentToView(united), InvalidationPadding));
}

namespace {

/// Whether the notice names `graphic` alone and every area it gives is one and the same: the
/// graphic draws where it drew.
bool staysInPlace(const Notification &notification, const Graphic &graphic)
{
    const QVariantMap &info = notification.userInfo;
    if (info.contains(QString::fromLatin1(ModelNotifications::GraphicKey)))
        return false;
    GraphicList converted;
    // The returned reference may point into `converted`, so that list has to live as long as
    // `graphics`.
    const GraphicList &graphics = NotifiedGraphicList(notification, converted);
    if (graphics.size() != 1 || graphics.front().get() != &graphic)
        return false;
    const QVariantList areas = info.value(QString::fromLatin1(ModelNotifications::DrawingBoundsKey)).toList();
    // A single area offers nothing to compare, so it cannot show that the graphic stayed in place.
    if (areas.size() < 2)
        return false;
    return std::all_of(areas.begin(), areas.end(), [&](const QVariant &area) {
        // The type check matters because values that are not rectangles would convert to null
        // rectangles and compare equal to each other.
        return area.metaType() == QMetaType::fromType<QRectF>() && area.toRectF() == areas.front().toRectF();
    });
}

} // namespace

void VTAbstractDrawingView::invalidateGraphicsNotification(const Notification &notification)
{
    const QVariantMap &info = notification.userInfo;
    // The typed graphic is a plain pointer and is dereferenced only after it matches the graphic
    // being edited.
    if (m_typedGraphic && m_typedGraphic == editingGraphic() && staysInPlace(notification, *m_typedGraphic))
        return;
    // The single graphic may arrive as a shared or a raw pointer. The three keys are handled
    // independently, so one notice can mark areas through several of them.
    if (const QVariant one = info.value(QString::fromLatin1(ModelNotifications::GraphicKey)); one.isValid()) {
        if (one.canConvert<GraphicPtr>())
            invalidateGraphic(one.value<GraphicPtr>().get());
        else if (one.canConvert<Graphic *>())
            invalidateGraphic(one.value<Graphic *>());
    }
    if (info.contains(QString::fromLatin1(ModelNotifications::GraphicsKey))) {
        GraphicList converted;
        invalidateGraphics(NotifiedGraphicList(notification, converted));
    }
    const QVariant areas = info.value(QString::fromLatin1(ModelNotifications::DrawingBoundsKey));
    // The graphics' current bounds do not cover places they have left, so the areas listed in the
    // notice are marked as well.
    for (const QVariant &area : areas.toList())
        if (area.metaType() == QMetaType::fromType<QRectF>())
            invalidateRect(invalidationRectForGraphicRect(area.toRectF()));
}

void VTAbstractDrawingView::invalidateGraphic(const Graphic *graphic)
{
    if (graphic)
        invalidateRect(invalidationRectForGraphic(*graphic));
}

void VTAbstractDrawingView::invalidateGraphics(const GraphicList &graphics)
{
    if (QThread::currentThread() != thread())
        return;
    // All the graphics share one bounding rectangle, so the space between two distant ones is
    // repainted too.
    invalidateRect(invalidationRectForGraphics(graphics));
}

void VTAbstractDrawingView::invalidateAll()
{
    // markDirty() also raises the other count, so marking the whole view moves both.
    ++m_wholeMarks;
    markDirty(rect());
}

void VTAbstractDrawingView::markDirty(const QRect &area)
{
    // Counted before clipping, because a change out of sight still makes a kept picture stale.
    ++m_dirtyMarks;
    const QRect clipped = area.intersected(rect());
    if (clipped.isEmpty())
        return;
    m_dirty += clipped;
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // Later marks in the same turn only add to the region. Passing `this` as context cancels the
    // call if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { flushDirtyRegion(); });
}

void VTAbstractDrawingView::flushDirtyRegion()
{
    // Cleared before the early return; if it stayed set, markDirty() would never schedule another
    // flush.
    m_flushScheduled = false;
    if (m_dirty.isEmpty())
        return;
    update(m_dirty);
    m_dirty = QRegion();
}

// Presentation highlight ---------------------------------------------------------------------------

QColor VTAbstractDrawingView::presentationHighlightColor()
{
    VFPreference *preference = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightColor);
    if (!preference->objectValue().isValid())
        return Qt::red;
    const VFColorValue c = preference->colorValue();
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

double VTAbstractDrawingView::presentationHighlightWidth()
{
    const double width = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightWidth)->doubleValue();
    // Zero, infinite and NaN widths fall back to 1. A negative width passes through, but the
    // padding then stays at 7.
    return (width == 0.0 || !std::isfinite(width)) ? 1.0 : width;
}

quint64 VTAbstractDrawingView::presentationHighlightMode()
{
    const qint64 behavior =
        VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior)->integerValue();
    const bool badge = VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBadge)->boolValue();
    // The badge adds bit 8 to the base bit 1. Outline with a badge gives 9 | 0x80 = 137, and fill
    // without one gives 1 | 0x100 = 257.
    const quint64 base = badge ? 9 : 1;
    switch (behavior) {
    case 0:
        return base | PresentationHighlightOutline;
    case 1:
        return base | PresentationHighlightFill;
    case 2:
        // This behaviour ignores the badge setting, whereas unknown values below keep it; neither
        // sets a bit that widens invalidation.
        return 1;
    default:
        return base;
    }
}
