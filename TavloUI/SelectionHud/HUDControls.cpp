/*
 * Paints the round glyph buttons of a selection HUD and the menus that some of them open.
 * previewOf boils the view models' state down to a glyph and a colour, and both the textual kind
 * and the painting start from that, so they agree. HUDButton keeps the painted glyph as an image
 * and renders it again when its size, pixel ratio or colours no longer fit, or when a queued
 * comparison finds a different picture. The hover circle is drawn separately beneath the glyph, so
 * hovering leaves the kept image valid. HUDMenuButton runs its fill function each time a menu is
 * about to open.
 */
#include "HUDControls.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/Inspectors/Shape/ShapeViewModel.h>
#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Drawing/PatternTiles.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

namespace {

using InkedPicture::palettePicture;

/// Red, orange, yellow, green, blue, indigo, purple.
const QList<QColor> &rainbowColors()
{
    static const QList<QColor> colors {QColor(255, 59, 48), QColor(255, 149, 0), QColor(255, 204, 0), QColor(52, 199, 89),
                                       QColor(0, 122, 255), QColor(88, 86, 214), QColor(175, 82, 222)};
    return colors;
}

/// `shape` filled with `brush` and ringed by a thin grey rim.
void paintRimmed(QPainter &painter, const QPainterPath &shape, const QBrush &brush)
{
    painter.save();
    painter.setPen(QPen(QColor(142, 142, 147, 200), 1));
    painter.setBrush(brush);
    painter.drawPath(shape);
    painter.restore();
}

/// An icon's opaque parts filled with `brush`.
void paintThrough(QPainter &painter, const QRectF &frame, const QIcon &icon, const QBrush &brush)
{
    // The mask is made in device pixels to stay sharp: a 20 by 20 frame at ratio 2 needs a 40 by
    // 40 image that still counts as 20 by 20 when drawn.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage mask(frame.size().toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        QPainter inked(&mask);
        icon.paint(&inked, QRect(QPoint(0, 0), frame.size().toSize()));
        // SourceIn keeps the brush only where the icon has already left opaque pixels, so the icon
        // must be painted first. Its own colour is lost.
        inked.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The brush is given in the outer painter's coordinates. Without this shift a gradient
        // placed around the frame would miss the mask, which starts at (0, 0).
        inked.translate(-frame.topLeft());
        inked.fillRect(frame, brush);
    }
    painter.drawImage(frame.topLeft(), mask);
}

QImage patternImage(const VTColor &color)
{
    return PatternTiles::tile(color.patternIndex(), color.patternForeground().toQColor(), color.patternBackground().toQColor());
}

// Index 0 or below means a plain colour.
bool isPattern(const VTColor &color) { return color.patternIndex() > 0; }

// The first four values describe a fill, the next four a stroke. The value image stands for a
// fixed picture that depends on the palette type and not on the selection.
enum class Glyph { color, pattern, mixed, none, stroke, strokePattern, strokeMixed, noStroke, shape, image };

// The colour carries meaning only for color, pattern, stroke and strokePattern; the other glyphs
// leave it at its default.
struct Preview
{
    Glyph glyph = Glyph::image;
    VTColor color;
};

// Only the color, stroke and shape palettes look at the selection. A missing view model is treated
// like a selection without a colour, so callers get a drawable glyph in either case.
Preview previewOf(PaletteType palette, const TavloViewModel &viewModel)
{
    if (palette == PaletteType::color) {
        const ColorInspectorViewModel *colors = viewModel.selectionColorViewModel.get().get();
        if (!colors)
            return {Glyph::none, {}};
        const MultipleValues<VTColor> value = colors->colorFor(colors->colorDisplaySettingFromSelection());
        if (value.isOne() && value.singleValue())
            return {isPattern(*value.singleValue()) ? Glyph::pattern : Glyph::color, *value.singleValue()};
        // A single value that holds no colour ends up here too and shows as none, since only
        // differing values count as mixed.
        return {value.isMultiple() ? Glyph::mixed : Glyph::none, {}};
    }
    if (palette == PaletteType::stroke) {
        const std::shared_ptr<StrokeStyleViewModel> &stroke = viewModel.strokeStyleViewModel.get();
        if (!stroke)
            return {Glyph::noStroke, {}};
        const MultipleValues<VTColor> &value = stroke->strokeColor().currentValue();
        // A stroke in the clear colour is shown as no stroke. Fills have no such test, so a clear
        // fill keeps the color glyph.
        if (value.isOne() && value.singleValue() && !value.singleValue()->isSimilarToColor(VTColor::clearColor()))
            return {isPattern(*value.singleValue()) ? Glyph::strokePattern : Glyph::stroke, *value.singleValue()};
        return {value.isMultiple() ? Glyph::strokeMixed : Glyph::noStroke, {}};
    }
    if (palette == PaletteType::shape)
        return {Glyph::shape, {}};
    return {Glyph::image, {}};
}

} // namespace

namespace HUDButtonPreview {

// A value added to Glyph needs a case here and in paint. Without one it would be reported as
// "image" here and paint nothing there.
QString kind(PaletteType palette, const TavloViewModel &viewModel)
{
    switch (previewOf(palette, viewModel).glyph) {
    case Glyph::color:
        return QStringLiteral("color");
    case Glyph::pattern:
        return QStringLiteral("pattern");
    case Glyph::mixed:
        return QStringLiteral("mixed");
    case Glyph::none:
        return QStringLiteral("none");
    case Glyph::stroke:
        return QStringLiteral("stroke");
    case Glyph::strokePattern:
        return QStringLiteral("stroke pattern");
    case Glyph::strokeMixed:
        return QStringLiteral("stroke mixed");
    case Glyph::noStroke:
        return QStringLiteral("no stroke");
    case Glyph::shape:
        return QStringLiteral("shape");
    case Glyph::image:
        break;
    }
    return QStringLiteral("image");
}

void paint(QPainter &painter, const QRectF &frame, PaletteType palette, const TavloViewModel &viewModel, const QPalette &colours)
{
    const qreal side = HUDGlyphSize;
    const QRectF glyph(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const Preview preview = previewOf(palette, viewModel);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    // The half-unit inset makes room for the rim, whose 1-wide pen is centred on the edge. In a
    // square of 20 the circle is 19 wide and reaches 20 with its rim.
    circle.addEllipse(glyph.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor text = PaletteColors::controlText(colours);
    switch (preview.glyph) {
    case Glyph::color:
        paintRimmed(painter, circle, preview.color.toQColor());
        break;
    case Glyph::pattern:
        paintRimmed(painter, circle, QBrush(patternImage(preview.color)));
        break;
    case Glyph::mixed: {
        QConicalGradient rainbow(glyph.center(), 0);
        const QList<QColor> &colors = rainbowColors();
        // Seven colours sit at 0, 1/7 and so on up to 6/7. The first colour is repeated at 1 so
        // that the sweep closes without a hard seam between purple and red.
        for (int i = 0; i < colors.size(); ++i)
            rainbow.setColorAt(double(i) / colors.size(), colors[i]);
        rainbow.setColorAt(1, colors.front());
        paintThrough(painter, glyph, palettePicture(QStringLiteral("ColorPicker"), text), rainbow);
        break;
    }
    case Glyph::none:
        palettePicture(QStringLiteral("circle.slash"), QColor(255, 59, 48)).paint(&painter, glyph.toRect());
        break;
    case Glyph::stroke:
        palettePicture(QStringLiteral("line.diagonal"), preview.color.toQColor()).paint(&painter, glyph.toRect());
        break;
    case Glyph::strokePattern: {
        // A 6 by 16 capsule of the pattern, tilted 45 degrees.
        painter.translate(glyph.center());
        painter.rotate(45);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(-3, -8, 6, 16), 3, 3);
        paintRimmed(painter, capsule, QBrush(patternImage(preview.color)));
        break;
    }
    case Glyph::strokeMixed: {
        QLinearGradient rainbow(glyph.bottomLeft(), glyph.topLeft());
        const QList<QColor> &colors = rainbowColors();
        // A straight gradient has two ends and needs no closing colour: dividing by 6 puts red at
        // 0, at the bottom, and purple at 1, at the top.
        for (int i = 0; i < colors.size(); ++i)
            rainbow.setColorAt(double(i) / (colors.size() - 1), colors[i]);
        paintThrough(painter, glyph, palettePicture(QStringLiteral("line.diagonal"), text), rainbow);
        break;
    }
    case Glyph::noStroke:
        palettePicture(QStringLiteral("stroke.line.diagonal.slash"), text).paint(&painter, glyph.toRect());
        break;
    case Glyph::shape: {
        // The shape's silhouette in the text colour.
        const ShapeViewModel *shape = viewModel.shapeViewModel.get().get();
        // With no view model or no preview the palette's own picture is used instead.
        const QImage image = shape ? shape->hudPreview() : QImage();
        if (image.isNull()) {
            PaletteTypes::image(palette).paint(&painter, glyph.toRect());
            break;
        }
        // The tint needs an alpha channel to cut the silhouette out. It is applied to a separate
        // image, so the one from hudPreview keeps its colours.
        QImage silhouette = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter inked(&silhouette);
            inked.setCompositionMode(QPainter::CompositionMode_SourceIn);
            inked.fillRect(silhouette.rect(), text);
        }
        // The image is stretched to the square glyph, whatever its own proportions.
        painter.drawImage(glyph, silhouette);
        break;
    }
    case Glyph::image:
        if (palette == PaletteType::line)
            palettePicture(QStringLiteral("line.diagonal.arrow"), text).paint(&painter, glyph.toRect());
        else if (palette == PaletteType::references)
            palettePicture(QStringLiteral("squareshape.controlhandles.on.squareshape.controlhandles"), text).paint(&painter, glyph.toRect());
        else
            PaletteTypes::image(palette).paint(&painter, glyph.toRect());
        break;
    }
    // Undoes the capsule's rotation as well, so a case above must end with break and not return.
    painter.restore();
}

} // namespace HUDButtonPreview

void paintHUDHighlight(QPainter &painter, const QRect &square, const QPalette &colours)
{
    const int side = HUDHighlightSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaletteColors::tertiarySystemFill(colours));
    // QRect::center names a pixel, whose middle lies half a unit further on, hence the 0.5. In a
    // square 29 wide the centre is 14, and a circle 20 wide runs from 4.5 to 24.5, exactly around
    // 14.5.
    painter.drawEllipse(QRectF(QPointF(square.center()) - QPointF(side / 2.0 - 0.5, side / 2.0 - 0.5), QSizeF(side, side)));
    painter.restore();
}

// Palette button -----------------------------------------------------------------------------------

HUDButton::HUDButton(PaletteType type, std::weak_ptr<TavloViewModel> viewModel, QWidget *parent)
    : QAbstractButton(parent), m_type(type), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("hud.") + PaletteTypes::rawValue(type));
    setToolTip(PaletteTypes::title(type));
    setAccessibleName(PaletteTypes::title(type));
    // A click must not take keyboard focus away from the widget being edited.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void HUDButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HUDButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The view model is held weakly and may be gone; the palette's picture then stands in at 14 by 14.
// The background stays transparent so the hover circle shows through.
QImage HUDButton::renderPreview() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock())
        HUDButtonPreview::paint(painter, rect(), m_type, *viewModel, palette());
    else
        PaletteTypes::image(m_type).paint(&painter, QRect(rect().center() - QPoint(7, 7), QSize(14, 14)));
    return image;
}

void HUDButton::previewMayHaveChanged()
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    // Palettes with a fixed picture leave early, as no change of the selection can alter it. A
    // check already queued covers this call too.
    if (m_previewCheckQueued || !viewModel || previewOf(m_type, *viewModel).glyph == Glyph::image)
        return;
    // Several view models refresh in one turn: the picture is compared once, after them all.
    m_previewCheckQueued = true;
    // Passing this as the context drops the call if the button is destroyed before the event loop
    // reaches it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rendering, so a change reported from here on queues a check of its
            // own.
            m_previewCheckQueued = false;
            if (QImage preview = renderPreview(); preview != m_shownPreview) {
                m_shownPreview = std::move(preview);
                update();
            }
        },
        Qt::QueuedConnection);
}

// The size is computed with the same rounding as in renderPreview: 31 at ratio 1.5 gives 47 in
// both places. Any other formula here could make the test fail on each paint and render every
// time.
bool HUDButton::previewFits() const
{
    const qreal ratio = devicePixelRatioF();
    return !m_shownPreview.isNull() && !m_previewColoursChanged && m_shownPreview.devicePixelRatio() == ratio
        && m_shownPreview.size() == size() * ratio;
}

void HUDButton::changeEvent(QEvent *event)
{
    // A new palette leaves size and ratio as they were, so previewFits could not notice it without
    // this flag. Rendering waits for the next paint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_previewColoursChanged = true;
    QAbstractButton::changeEvent(event);
}

void HUDButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn first so that the circle lies under the glyph.
    if (m_hover)
        paintHUDHighlight(painter, rect(), palette());
    if (!previewFits()) {
        m_shownPreview = renderPreview();
        m_previewColoursChanged = false;
    }
    painter.drawImage(QPointF(0, 0), m_shownPreview);
}

// Menu button ----------------------------------------------------------------------------------------

HUDMenuButton::HUDMenuButton(const QIcon &label, std::function<void(QMenu &)> fill, QWidget *parent)
    : QToolButton(parent), m_label(label), m_fill(std::move(fill)), m_menu(new QMenu(this))
{
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setAttribute(Qt::WA_Hover);
    // The menu is filled just before it shows, so its entries reflect the state at that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &HUDMenuButton::refillMenu);
}

void HUDMenuButton::refillMenu()
{
    // Clearing drops the actions only: the submenus of the last filling go too.
    m_menu->clear();
    // Only direct children are deleted, because each takes its own nested submenus with it. A
    // recursive search would list those as well and delete them twice.
    qDeleteAll(m_menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    if (m_fill)
        m_fill(*m_menu);
}

void HUDMenuButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QToolButton::enterEvent(event);
}

void HUDMenuButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QToolButton::leaveEvent(event);
}

void HUDMenuButton::paintEvent(QPaintEvent *)
{
    // No frame and no arrow: the glyph alone, with the hover circle.
    QPainter painter(this);
    if (m_hover)
        paintHUDHighlight(painter, rect(), palette());
    m_label.paint(&painter, QRect(rect().center() - QPoint(7, 7), QSize(14, 14)));
}

void HUDMenuButton::contextMenuEvent(QContextMenuEvent *event)
{
    // The context menu is a separate one on the stack, so the button's own menu is not disturbed.
    // The fill function must add its entries to the menu it is given, as that is not always the
    // same one.
    QMenu menu;
    if (m_fill)
        m_fill(menu);
    // A fill that adds nothing, or no fill function at all, opens no empty popup.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}
