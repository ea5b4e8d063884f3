/*
 * Draws solid graphics with their fill, image, stroke, text and shadow, and works out their bounds
 * and hits. Setters register undo closures that call the same setter with the old value; text
 * position lives in a style element that is replaced whole. Drawing, bounds and hit tests share
 * paintValues(), rebuilt when the change stamp differs, and the latest text layout is kept in a
 * similar way. draw() runs drawBody() and then drawOverBody(), which takes over the text when it
 * has tokens, so that a kept picture of the body need not hold values that change.
 */
#include "SolidGraphic.h"

#include "ImageSize.h"

#include <TavloShapes/Drawing/ShadowPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StylePainting.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

// The cast is unchecked, so `g` must really be a SolidGraphic.
SolidGraphic &solid(Graphic &g)
{
    return static_cast<SolidGraphic &>(g);
}

/// Text layout needs a GUI application (fonts); without one, text takes no room.
bool canLayOutText()
{
    // The cast gives null both without an application object and with a plain QCoreApplication.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

TextAlignment paragraphAlignment(VTTextHorizontalAlignment alignment)
{
    switch (alignment) {
    case VTTextHorizontalAlignment::Left: return TextAlignment::Left;
    case VTTextHorizontalAlignment::Center: return TextAlignment::Centered;
    case VTTextHorizontalAlignment::Right: return TextAlignment::Right;
    case VTTextHorizontalAlignment::Justified: return TextAlignment::Justified;
    }
    return TextAlignment::Centered;
}

/// The area a pen covers around a path, as a margin: half the width, or the whole width
/// where mitred corners may reach out (Qt's default miter limit is twice the half width).
double penMargin(const QPen &pen)
{
    // A pen 4 wide gives a margin of 4 with mitred corners and 2 with other joins.
    return pen.joinStyle() == Qt::MiterJoin ? pen.widthF() : pen.widthF() / 2;
}

/// `path` as a rectangle, when it is one closed run of straight sides along the axes.
std::optional<QRectF> axisAlignedRect(const QPainterPath &path)
{
    const int count = path.elementCount();
    // Four points are a run left open, five one that returns to its start, as
    // QPainterPath::addRect() makes it.
    if (count < 4 || count > 5)
        return std::nullopt;
    const QRectF box = path.boundingRect();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // The first element must start the run and the others be straight lines, which rules out
        // curves and second subpaths.
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()))
            return std::nullopt;
        // The comparisons are exact. A corner that rounding puts off the box's edge gives no
        // rectangle, and drawBody() then fills the path instead.
        if ((e.x != box.left() && e.x != box.right()) || (e.y != box.top() && e.y != box.bottom()))
            return std::nullopt;
        // Each side changes one coordinate; the fifth point, if any, closes the run.
        const QPainterPath::Element next = path.elementAt((i + 1) % count);
        if (i + 1 < count || count == 4) {
            // Equal answers mean that both coordinates change, a slanted side, or that neither
            // does, a repeated point.
            if ((e.x != next.x) == (e.y != next.y))
                return std::nullopt;
        } else if (e.x != next.x || e.y != next.y) {
            return std::nullopt;
        }
    }
    // Opposite corners differ in both coordinates, or the run doubles back along a side.
    const auto opposite = [&](int a, int b) {
        return path.elementAt(a).x != path.elementAt(b).x && path.elementAt(a).y != path.elementAt(b).y;
    };
    // The run (0,0), (10,0), (0,0), (0,5) passes the tests on its sides, yet its first and third
    // points coincide and it encloses nothing.
    if (!opposite(0, 2) || !opposite(1, 3))
        return std::nullopt;
    return box;
}

} // namespace

SolidGraphic::SolidGraphic()
    : m_textArea(this)
{
}

// The image fill and text style are duplicated, so neither graphic owns the other's. The kept
// paint values and text layout are not taken over; the copy builds its own when first asked.
SolidGraphic::SolidGraphic(const SolidGraphic &other)
    : Graphic(other)
    , VTMagneticGraphic(other)
    , m_textArea(other.m_textArea)
    , m_textRotation(other.m_textRotation)
    , m_imageFill(other.m_imageFill ? std::make_unique<const ImageFill>(*other.m_imageFill) : nullptr)
    , m_textStyle(other.m_textStyle ? std::make_unique<GraphicTextStyle>(this, *other.m_textStyle) : nullptr)
    , m_keptDisplayText(other.m_keptDisplayText)
    , m_horizontalAlignment(other.m_horizontalAlignment)
    , m_textUseRelativeRotation(other.m_textUseRelativeRotation)
    , m_textUseDefaults(other.m_textUseDefaults)
{
    // The copied text area still points to `other`; without this line, text set through the copy's
    // area would change the original.
    m_textArea.m_graphic = this;
}

SolidGraphic::~SolidGraphic() = default;

// Text -------------------------------------------------------------------------------------

void SolidGraphic::setTextContents(const AttributedString &contents)
{
    if (m_textArea.m_contents == contents)
        return;
    const AttributedString old = m_textArea.m_contents;
    willChange();
    m_textArea.m_contents = contents;
    // The kept display text belongs to the contents just replaced.
    m_keptDisplayText.reset();
    registerUndo([old](Graphic &g) { solid(g).setTextContents(old); }, UndoStrings::tr("Change Text"));
    didChange(GraphicChangeKind::Text);
    // Fitting comes after the new contents are stored, because it measures them.
    if (textFlow() == VTTextFlow::ResizeToFit)
        sizeToFitText();
    else if (m_autosizing != 0)
        sizeToFitTextWithTokensResolved(true);
}

VTTextVerticalPlacement SolidGraphic::textPlacement() const
{
    return textPositionStyle()->textPlacement();
}

void SolidGraphic::setTextPlacement(VTTextVerticalPlacement placement)
{
    changeTextPosition(textPositionStyle()->styleWithTextPlacement(placement), UndoStrings::tr("Change Text Placement"));
}

VTTextFlow SolidGraphic::textFlow() const
{
    return textPositionStyle()->textFlow();
}

bool SolidGraphic::autoWrap() const
{
    return textPositionStyle()->autoWrap();
}

QSizeF SolidGraphic::textScaleFactor() const
{
    return textPositionStyle()->defaultTextScale();
}

QPointF SolidGraphic::textOffsetProportionalToGraphicCenter() const
{
    return textPositionStyle()->defaultTextOffset();
}

// Style elements are const and shared, so a change swaps in another element instead of editing the
// current one. An equal element ends the call before anything is registered or named.
void SolidGraphic::changeTextPosition(std::shared_ptr<const TextPositionStyleElement> style, const QString &actionName)
{
    if (*style == *textPositionStyle())
        return;
    setTextPositionStyle(std::move(style));
    UndoManager *manager = undoManager();
    // During undo and redo the step already has its name, and with registration off there is no
    // new step to name.
    if (manager && manager->isUndoRegistrationEnabled() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(actionName);
}

// Stores the flow without resizing the graphic, unlike setTextFlow().
void SolidGraphic::setTextFlowValue(VTTextFlow flow)
{
    changeTextPosition(textPositionStyle()->styleWithTextFlow(flow), UndoStrings::tr("Change Text Flow"));
}

void SolidGraphic::setTextFlow(VTTextFlow flow)
{
    setTextFlowValue(flow);
    // Fits even when the flow was ResizeToFit already, so calling this again refits the graphic to
    // its text.
    if (flow == VTTextFlow::ResizeToFit)
        sizeToFitText();
}

void SolidGraphic::setTextFlow(VTTextFlow flow, bool autoWrap)
{
    // Wrapping has to be set first: the fitting in setTextFlow() keeps the graphic's width for
    // wrapped text and works out a new one for unwrapped text.
    setAutoWrap(autoWrap);
    setTextFlow(flow);
}

void SolidGraphic::setAutoWrap(bool autoWrap)
{
    changeTextPosition(textPositionStyle()->styleWithAutoWrap(autoWrap), UndoStrings::tr("Change Text Wrapping"));
}

void SolidGraphic::setHorizontalAlignment(VTTextHorizontalAlignment alignment)
{
    changeValue(m_horizontalAlignment, alignment,
                [](Graphic &g, VTTextHorizontalAlignment v) { solid(g).setHorizontalAlignment(v); }, GraphicChangeKind::Text,
                UndoStrings::tr("Change Alignment"));
    // The alignment is kept twice, as the graphic's own value and in each paragraph. The runs are
    // read from the stored text while a copy is changed, and setTextContents() ends early if the
    // paragraphs were aligned this way already.
    AttributedString aligned = m_textArea.m_contents;
    for (const ParagraphRun &run : m_textArea.m_contents.paragraphRuns()) {
        ParagraphAttributes attributes = run.value;
        attributes.alignment = paragraphAlignment(alignment);
        aligned.setParagraphAttributes(run.start, run.length, attributes);
    }
    setTextContents(aligned);
}

namespace {
// One list serves all solid graphics. Its weak pointers let a graphic be destroyed while it waits.
std::vector<std::weak_ptr<Graphic>> &pendingStylePostProcessing()
{
    static std::vector<std::weak_ptr<Graphic>> pending;
    return pending;
}
} // namespace

// Queues a graphic that stands outside layers and groups, so that several requests before the next
// turn of the event loop lead to one postProcessStyle(). The flag keeps a graphic from being
// queued twice.
void SolidGraphic::graphicNeedsStylePostProcessed(SolidGraphic &graphic)
{
    if (graphic.layer() || graphic.group() || graphic.m_needsStylePostProcessing)
        return;
    const std::weak_ptr<Graphic> weak = graphic.weak_from_this();
    // No shared pointer owns the graphic, as with one on the stack or still under construction, so
    // it can't be queued and is processed at once.
    if (weak.expired()) {
        graphic.postProcessStyle();
        return;
    }
    graphic.m_needsStylePostProcessing = true;
    auto &pending = pendingStylePostProcessing();
    pending.push_back(weak);
    // Only the first entry starts a timer; later ones are handled by the same run. Without an
    // application object no timer starts, and the list waits for a direct call of
    // postProcessPendingStyles().
    if (pending.size() == 1 && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { postProcessPendingStyles(); });
}

void SolidGraphic::postProcessPendingStyles()
{
    // The list is taken away before the loop, so graphics queued during processing go into a fresh
    // list with a timer of its own and can't disturb the iteration. clear() is needed because a
    // moved-from vector has no guaranteed contents.
    auto pending = std::move(pendingStylePostProcessing());
    pendingStylePostProcessing().clear();
    for (const std::weak_ptr<Graphic> &weak : pending)
        if (const GraphicPtr graphic = weak.lock())
            static_cast<SolidGraphic &>(*graphic).postProcessStyle();
}

void SolidGraphic::postProcessStyle()
{
    // Cleared before the style is touched, so a request raised by setValue() below can be queued
    // again.
    m_needsStylePostProcessing = false;
    const std::shared_ptr<VSStyle> style = textStyle();
    const QVariant alignment(int(paragraphAlignment(m_horizontalAlignment)));
    // Writing only a differing value keeps a style that already agrees with the graphic's
    // alignment untouched.
    if (style && style->valueForAttribute(VSStyleAttribute::paragraphAlignment()) != alignment)
        style->setValue(alignment, VSStyleAttribute::paragraphAlignment(), false);
}

void SolidGraphic::setTextUseRelativeRotation(bool relative)
{
    changeValue(m_textUseRelativeRotation, relative, [](Graphic &g, bool v) { solid(g).setTextUseRelativeRotation(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Rotation"));
}

void SolidGraphic::setTextRotation(double degrees)
{
    // A NaN would also differ from itself in each comparison, so it must not get into the stored
    // value.
    if (!std::isfinite(degrees))
        return;
    changeValue(m_textRotation, degrees, [](Graphic &g, double v) { solid(g).setTextRotation(v); }, GraphicChangeKind::Text,
                UndoStrings::tr("Change Text Rotation"));
}

void SolidGraphic::setTextScaleFactor(const QSizeF &scale)
{
    // Zero is refused as well as negative and non-finite values, because sizeRequiredForText()
    // divides by these factors. Larger ones are cut, so 5000 becomes 1000.
    auto usable = [](double v) { return std::isfinite(v) && v > 0; };
    if (!usable(scale.width()) || !usable(scale.height()))
        return;
    const QSizeF clamped(std::min(scale.width(), 1e3), std::min(scale.height(), 1e3));
    changeTextPosition(textPositionStyle()->styleWithDefaultTextScale(clamped), UndoStrings::tr("Change Text Scale"));
}

void SolidGraphic::setTextUseDefaultTextScaleAndOffset(bool useDefaults)
{
    changeValue(m_textUseDefaults, useDefaults, [](Graphic &g, bool v) { solid(g).setTextUseDefaultTextScaleAndOffset(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Position"));
}

void SolidGraphic::setTextOffsetProportionalToGraphicCenter(const QPointF &offset)
{
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    // The range is measured in half sizes: 1 puts the container's centre on the graphic's right or
    // bottom edge, -1 on the left or top one.
    const QPointF clamped(std::clamp(offset.x(), -1.0, 1.0), std::clamp(offset.y(), -1.0, 1.0));
    changeTextPosition(textPositionStyle()->styleWithDefaultTextOffset(clamped), UndoStrings::tr("Move Text"));
}

void SolidGraphic::setHorizontalTextPadding(double padding)
{
    // Unusable paddings are ignored, not clamped. There is no upper limit here;
    // textContainerRect() cuts a padding that is too large for its container.
    if (!std::isfinite(padding) || padding < 0)
        return;
    changeValue(m_textArea.m_horizontalPadding, padding, [](Graphic &g, double v) { solid(g).setHorizontalTextPadding(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Padding"));
}

void SolidGraphic::setVerticalTextPadding(double padding)
{
    if (!std::isfinite(padding) || padding < 0)
        return;
    changeValue(m_textArea.m_verticalPadding, padding, [](Graphic &g, double v) { solid(g).setVerticalTextPadding(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Padding"));
}

// Stores only the flag. The vertical padding keeps its value until setPaddingAroundTextInPixels()
// next writes both.
void SolidGraphic::setLinkedTextPadding(bool linked)
{
    changeValue(m_textArea.m_linkedPadding, linked, [](Graphic &g, bool v) { solid(g).setLinkedTextPadding(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Padding"));
}

void SolidGraphic::setTextAllowsHyphenation(bool allows)
{
    changeValue(m_textArea.m_allowsHyphenation, allows,
                [](Graphic &g, bool v) { solid(g).setTextAllowsHyphenation(v); }, GraphicChangeKind::Text,
                allows ? UndoStrings::tr("Allow Hyphenation") : UndoStrings::tr("Disallow Hyphenation"));
    // Text being typed is shown as the graphic draws it.
    m_textArea.updateEditorDisplay();
}

// The text area's setters pass through its graphic, which registers the undo step and announces
// the change.
void TextArea::setContents(const AttributedString &contents)
{
    m_graphic->setTextContents(contents);
}

// With linked paddings this makes two changes, one through each setter of the graphic.
void TextArea::setPaddingAroundTextInPixels(double padding)
{
    m_graphic->setHorizontalTextPadding(padding);
    if (m_linkedPadding)
        m_graphic->setVerticalTextPadding(padding);
}

void TextArea::setVerticalPadding(double padding)
{
    m_graphic->setVerticalTextPadding(padding);
}

void TextArea::setLinkVerticalToHorizontalPadding(bool linked)
{
    m_graphic->setLinkedTextPadding(linked);
}

void TextArea::setAllowsHyphenation(bool allows)
{
    m_graphic->setTextAllowsHyphenation(allows);
}

// Works in the graphic's unrotated coordinates. For bounds of 100 by 60 at the origin, scale 0.5,
// offset (1, 0) and padding 5, the container is 50 by 30 about (100, 30), and the padding leaves
// (80, 20) to (120, 40).
QRectF SolidGraphic::textContainerRect() const
{
    const QRectF r = bounds();
    const QSizeF scale = textScaleFactor();
    const QPointF offset = textOffsetProportionalToGraphicCenter();
    QRectF container(QPointF(), QSizeF(r.width() * scale.width(), r.height() * scale.height()));
    container.moveCenter(r.center() + QPointF(offset.x() * r.width() / 2, offset.y() * r.height() / 2));
    // Half the container is the most a padding may take: 40 in a container 50 wide becomes 25 and
    // leaves no width, where the full value would turn the rectangle inside out.
    const double dx = std::min(paddingAroundTextInModelPoints(), container.width() / 2);
    const double dy = std::min(verticalPaddingInModelPoints(), container.height() / 2);
    return container.adjusted(dx, dy, -dx, -dy);
}

qreal SolidGraphic::textLayoutWidth() const
{
    if (!autoWrap())
        return 0; // unwrapped
    return textContainerRect().width();
}

// Maps a layout whose top left is at the origin into the graphic's unrotated coordinates; callers
// apply transform() on top of it.
QTransform SolidGraphic::textTransform(const QSizeF &layoutSize) const
{
    const QRectF container = textContainerRect();
    const QSizeF size = layoutSize;
    double x = container.left();
    // Unwrapped text is laid out without a width to align within, so its whole box is shifted
    // instead. In a container from 20 to 80, text 30 wide starts at 35 when centred and at 50 when
    // right-aligned.
    if (!autoWrap()) {
        if (m_horizontalAlignment == VTTextHorizontalAlignment::Center)
            x = container.center().x() - size.width() / 2;
        else if (m_horizontalAlignment == VTTextHorizontalAlignment::Right)
            x = container.right() - size.width();
    }
    // Starts from the middle placement, where text taller than the container reaches out equally
    // above and below.
    double y = container.center().y() - size.height() / 2;
    const VTTextVerticalPlacement placement = textPlacement();
    if (placement == VTTextVerticalPlacement::Top)
        y = container.top();
    else if (placement == VTTextVerticalPlacement::Bottom)
        y = container.bottom() - size.height();
    const QPointF centre(x + size.width() / 2, y + size.height() / 2);

    // The graphic's transform turns and mirrors the text with it; undo the mirroring always,
    // and the turning when the text stays upright.
    const double angle = m_textRotation - (m_textUseRelativeRotation ? 0.0 : rotation());
    // Applied from the last call to the first: the box is centred on the origin, mirrored, turned
    // and put in place. In a graphic turned by 30 degrees, upright text with a rotation of 10 gets
    // -20 here, and the graphic's own turn brings it to 10 on the canvas.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.scale(isFlippedHorizontally() ? -1 : 1, isFlippedVertically() ? -1 : 1);
    t.translate(-layoutSize.width() / 2, -layoutSize.height() / 2);
    return t;
}

std::shared_ptr<const AttributedTextLayout> SolidGraphic::laidOutText(const AttributedString &text, qreal width) const
{
    const bool hyphenate = m_textArea.allowsHyphenation();
    // NaN is unequal to itself, so without the second test a NaN width would cause a new layout at
    // each call.
    const bool sameWidth = m_laidOutText && (m_laidOutText->width == width || (std::isnan(width) && std::isnan(m_laidOutText->width)));
    // The text is compared last, after the cheaper tests. A layout still waiting for its
    // hyphenation dictionary is made again at each call until it no longer waits.
    if (!sameWidth || m_laidOutText->layout->hyphenates() != hyphenate || m_laidOutText->layout->awaitsDictionary()
        || !(m_laidOutText->contents == text)) {
        LaidOutText laidOut {text, width, std::make_shared<const AttributedTextLayout>(text, width, hyphenate)};
        if (m_laidOutText)
            *m_laidOutText = std::move(laidOut);
        else
            m_laidOutText = std::make_unique<LaidOutText>(std::move(laidOut));
    }
    // Sharing ownership keeps the layout alive for a caller even when a later call with other text
    // or another width replaces the kept one.
    return m_laidOutText->layout;
}

// Measures the text as stored, tokens included, while m_measureStoredText is set, and the text as
// displayed otherwise.
QSizeF SolidGraphic::laidOutTextSize(qreal width) const
{
    return laidOutText(m_measureStoredText ? m_textArea.contents() : displayText(), width)->size();
}

QRectF SolidGraphic::textDrawingBounds() const
{
    if (m_textArea.isEmpty() || !canLayOutText())
        return {};
    if (textFlow() == VTTextFlow::FollowPath) {
        // Along the outline the glyphs reach up to a line's height either side of it.
        const double reach = laidOutTextSize(0).height();
        return transform().mapRect(solidPath().boundingRect().adjusted(-reach, -reach, reach, reach));
    }
    const QSizeF size = laidOutTextSize(textLayoutWidth());
    // Two mappings follow each other: the text's box into the graphic, then the graphic onto the
    // canvas.
    const QRectF local = textTransform(size).mapRect(QRectF(QPointF(), size));
    return transform().mapRect(local);
}

bool SolidGraphic::textCouldDrawOutsideGraphicFrame() const
{
    if (m_textArea.isEmpty())
        return false;
    // These two flows are the ones drawText() leaves unclipped; the others cut the text at the
    // shape or at the container.
    const VTTextFlow flow = textFlow();
    return flow == VTTextFlow::ShowOverflow || flow == VTTextFlow::FollowPath;
}

QSizeF SolidGraphic::sizeRequiredForText() const
{
    // The container is a fraction of the graphic: undo that fraction for the graphic's size.
    const double sx = textScaleFactor().width(), sy = textScaleFactor().height();
    const double horizontal = 2 * paddingAroundTextInModelPoints(), vertical = 2 * verticalPaddingInModelPoints();
    // With no text to measure, the width stays and the height shrinks to the padding alone.
    if (m_textArea.isEmpty() || !canLayOutText())
        return QSizeF(bounds().width(), vertical / sy);
    const QSizeF size = laidOutTextSize(textLayoutWidth());
    // Wrapped text keeps the graphic's width and asks only for height. Text 40 high with a
    // vertical padding of 5 and a scale of 0.5 needs (40 + 10) / 0.5 = 100.
    const double width = autoWrap() ? bounds().width() : (size.width() + horizontal) / sx;
    return QSizeF(width, (size.height() + vertical) / sy);
}

void SolidGraphic::sizeToFitText()
{
    const QSizeF needed = sizeRequiredForText();
    // At least 1 high, so empty text without padding doesn't flatten the graphic to nothing. The
    // centre is kept, so the graphic grows or shrinks evenly on opposite sides.
    QRectF fitted(QPointF(), QSizeF(needed.width(), std::max(needed.height(), 1.0)));
    fitted.moveCenter(bounds().center());
    setBounds(fitted);
}

// Image ------------------------------------------------------------------------------------

void SolidGraphic::setIsResizingImageCrop(bool resizing)
{
    if (resizing == m_resizingImageCrop)
        return;
    // No undo step is registered: the flag affects how the image is shown and how far the bounds
    // reach, not the fill itself.
    willChange();
    m_resizingImageCrop = resizing;
    didChange(GraphicChangeKind::RedrawOnly);
}

void SolidGraphic::setImageFill(const std::optional<ImageFill> &fill)
{
    const std::optional<ImageFill> old = imageFill();
    if (old == fill)
        return;
    willChange();
    // A new const object replaces the old one, and the undo closure holds its own copy of the
    // previous fill.
    m_imageFill = fill ? std::make_unique<const ImageFill>(*fill) : nullptr;
    registerUndo([old](Graphic &g) { solid(g).setImageFill(old); }, UndoStrings::tr("Change Image"));
    didChange(GraphicChangeKind::Style);
}

void SolidGraphic::setImageReference(const ImageReferencePtr &image)
{
    if (!image) {
        setImageFill(std::nullopt);
        return;
    }
    // An existing fill supplies its variant with the new image; only a graphic without one starts
    // from a new ImageFill.
    setImageFill(m_imageFill ? m_imageFill->withImageReference(image) : ImageFill(image));
}

// Drawing ----------------------------------------------------------------------------------

const SolidGraphic::PaintValues &SolidGraphic::paintValues() const
{
    const ChangeStamp stamp = changeStamp();
    // The kept object is overwritten in place, so a returned reference must not be used across a
    // change of the graphic.
    if (!m_paintValues || !(m_paintValues->stamp == stamp)) {
        QPainterPath area = solidPath();
        // The rectangle has to be found before `area` is moved into the values.
        const std::optional<QRectF> rect = axisAlignedRect(area);
        PaintValues values {stamp, effectivePaint(), std::move(area), unrotatedStrokePath(), rect};
        if (m_paintValues)
            *m_paintValues = std::move(values);
        else
            m_paintValues = std::make_unique<PaintValues>(std::move(values));
    }
    return *m_paintValues;
}

void SolidGraphic::draw(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    drawBody(painter, properties);
    drawOverBody(painter, properties);
}

bool SolidGraphic::canKeepBodyPicture() const
{
    // Images may arrive or change after the graphic was drawn; inner shadows and other fill
    // blends mix with what lies under the graphic.
    if (m_imageFill || m_resizingImageCrop)
        return false;
    const SolidGraphicPaint &paint = paintValues().paint;
    // Without a fill its blend mode has no effect, so it doesn't prevent keeping the picture.
    return !paint.hasInnerShadow() && (!paint.fills || paint.fillComposition == QPainter::CompositionMode_SourceOver);
}

bool SolidGraphic::textHasTokens() const
{
    // An opening mark alone is enough. Text that merely contains these characters is treated as
    // changing: it is drawn over the body and its bounds are not cached.
    return !m_textArea.isEmpty() && m_textArea.contents().text().contains(QLatin1String("<%"));
}

bool SolidGraphic::drawsOverBody(const VTDrawingViewProperties &properties) const
{
    // The counterpart of the test at the end of drawBody(): text is drawn by exactly one of the
    // two, and by neither while this graphic is being edited.
    return properties.editingGraphic != this && textHasTokens();
}

void SolidGraphic::drawOverBody(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    if (!drawsOverBody(properties))
        return;
    painter.save();
    // drawBody() has put the painter back by now, so the graphic's transform must be applied
    // again.
    painter.setTransform(transform(), true);
    painter.setRenderHint(QPainter::Antialiasing);
    drawText(painter, properties);
    painter.restore();
}

void SolidGraphic::drawBody(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    // Nothing below changes the graphic, so what was kept stays in place while it draws.
    const PaintValues &values = paintValues();
    const SolidGraphicPaint &paint = values.paint;
    const QPainterPath &area = values.area;
    // Most graphics are neither turned nor flipped and draw into an antialiased painter: with
    // no image to draw, which may change the painter, they leave its state as they found it
    // without saving it.
    const QTransform turned = transform();
    const bool saves = !turned.isIdentity() || !painter.testRenderHint(QPainter::Antialiasing) || m_imageFill;
    if (saves) {
        painter.save();
        painter.setTransform(turned, true);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    if (paint.fills) {
        // Put back by hand below, since the painter's state may not have been saved.
        const QPainter::CompositionMode mode = painter.compositionMode();
        painter.setCompositionMode(paint.fillComposition);
        // A plain rectangle fill is right only while the painter at most moves and scales; a
        // turned or skewed one takes the path.
        if (values.rect && painter.transform().type() <= QTransform::TxScale)
            painter.fillRect(*values.rect, paint.fill);
        else
            painter.fillPath(StylePainting::drawingCopy(area), paint.fill);
        painter.setCompositionMode(mode);
    }
    // While the crop is being changed, the part of the image outside the area shows at 30 percent
    // of the current opacity; the visible part follows at full strength.
    if (m_imageFill && m_resizingImageCrop) {
        QPainterPath whole;
        whole.addRect(m_imageFill->imageBounds(bounds()));
        painter.save();
        painter.setOpacity(painter.opacity() * 0.3);
        m_imageFill->draw(painter, bounds(), whole.subtracted(area));
        painter.restore();
    }
    if (m_imageFill)
        m_imageFill->draw(painter, bounds(), area,
                          properties.useChitImages || properties.useDownscaledImages ? properties.pixelsPerPoint : 0.0);
    // Inner shadows lie on the fill, under the stroke.
    if (paint.hasInnerShadow() && (paint.fills || m_imageFill))
        StylePainting::drawShadow(painter, area, *shadowStyle(), properties.pixelsPerPoint);
    if (paint.strokes && paint.stroke.widthF() >= 0) {
        QPen pen = paint.stroke;
        // Never thinner than the thinnest line the surface shows.
        const double deviceWidth = pen.widthF() * properties.scale;
        // With a scale of 0.5 and a thinnest line of 1, a pen 0.5 wide would cover 0.25 and is
        // widened to 2. The test on the scale avoids a division by zero.
        if (deviceWidth < properties.thinnestLine && properties.scale > 0)
            pen.setWidthF(properties.thinnestLine / properties.scale);
        const QPainterPath outline = StylePainting::drawingCopy(values.stroke);
        // Only inside and outside strokes clip; a plain stroke needs no saved state.
        const bool clips = paint.strokeType == VTStrokeType::Inside || paint.strokeType == VTStrokeType::Outside;
        if (clips)
            painter.save();
        // The pen is centred on the outline, so clipping to the area leaves the inner half of the
        // stroke.
        if (paint.strokeType == VTStrokeType::Inside) {
            painter.setClipPath(StylePainting::drawingCopy(area), Qt::IntersectClip);
        } else if (paint.strokeType == VTStrokeType::Outside) {
            QPainterPath outside;
            // The clip is a box around the area with the area cut out. It reaches one unit further
            // than the full pen width, so mitred corners that penMargin() allows for still fit.
            const double reach = pen.widthF() + 1;
            outside.addRect(area.boundingRect().adjusted(-reach, -reach, reach, reach));
            painter.setClipPath(outside.subtracted(area), Qt::IntersectClip);
        }
        painter.strokePath(outline, pen);
        // Runs along the same outline after the stroke, so the gap's pen lies on top of it.
        if (paint.gap.style() != Qt::NoPen)
            painter.strokePath(outline, paint.gap);
        if (clips)
            painter.restore();
    }
    if (!m_textArea.isEmpty() && properties.editingGraphic != this && !textHasTokens())
        drawText(painter, properties);
    if (saves)
        painter.restore();
}

void SolidGraphic::drawText(QPainter &painter, const VTDrawingViewProperties &) const
{
    if (m_textArea.isEmpty())
        return;
    if (textFlow() == VTTextFlow::FollowPath) {
        // Along the outline, on one line, however wide the text is.
        AttributedTextLayout line(displayText(), 0);
        line.drawAlongPath(&painter, solidPath(), textOnPathAnchor());
        return;
    }
    const std::shared_ptr<const AttributedTextLayout> layout = laidOutText(displayText(), textLayoutWidth());
    painter.save();
    switch (textFlow()) {
    case VTTextFlow::ShowOverflow:
        break;
    case VTTextFlow::FillShape:
        // Clips are set in the graphic's coordinates, so they must come before the text's own
        // transform is applied below.
        painter.setClipPath(solidPath(), Qt::IntersectClip);
        break;
    case VTTextFlow::ClipOverflow:
    case VTTextFlow::ResizeToFit:
    case VTTextFlow::FollowPath:
        painter.setClipRect(textContainerRect(), Qt::IntersectClip);
        break;
    }
    painter.setTransform(textTransform(layout->size()), true);
    layout->draw(&painter, QPointF());
    painter.restore();
}

int SolidGraphic::shadowType() const
{
    return int(paintValues().paint.shadowType);
}

void SolidGraphic::drawShadow(QPainter &painter, const VTDrawingViewProperties &properties) const
{
    const PaintValues &values = paintValues();
    const SolidGraphicPaint &paint = values.paint;
    if (!paint.hasShadow())
        return;
    QPainterPath silhouette;
    // Without a fill or an image the interior stays out of the silhouette, and only the stroke
    // casts a shadow.
    if (paint.fills || m_imageFill)
        silhouette = values.area;
    if (paint.strokes && paint.stroke.widthF() > 0) {
        QPainterPathStroker stroker(paint.stroke);
        silhouette = silhouette.united(stroker.createStroke(values.stroke));
    }
    // Mapped to the canvas first, so the shadow's offset keeps its direction when the graphic is
    // turned, as drawingBounds() also assumes.
    silhouette = transform().map(silhouette);
    ShadowPainter::drawShadow(painter, silhouette, paint.shadowColor, paint.shadowOffset, paint.shadowBlur, properties);
}

// Bounds and hits --------------------------------------------------------------------------

QPainterPath SolidGraphic::outlinePath() const
{
    return transform().map(solidPath());
}

QRectF SolidGraphic::shapeDrawingBounds() const
{
    return cachedBounds(BoundsSlot::DrawingWithoutShadow, [this] {
        // The outline the graphic strokes when it draws.
        const PaintValues &values = paintValues();
        const SolidGraphicPaint &paint = values.paint;
        QRectF r = geometricBounds();
        // While cropping, the dimmed rest of the image is drawn as well, so the bounds must cover
        // all of it.
        if (m_resizingImageCrop && m_imageFill)
            r = r.united(transform().mapRect(m_imageFill->imageBounds(bounds())));
        if (paint.strokes && paint.stroke.widthF() > 0) {
            const double m = penMargin(paint.stroke);
            r = r.united(transform().map(values.stroke).boundingRect().adjusted(-m, -m, m, m));
        }
        return r;
    });
}

QRectF SolidGraphic::drawingBoundsWithoutShadow() const
{
    // Overflowing text with tokens is measured each time: their values (canvas names, dates)
    // change with no change of the graphic.
    const auto measure = [this] {
        return textCouldDrawOutsideGraphicFrame() ? shapeDrawingBounds().united(textDrawingBounds()) : shapeDrawingBounds();
    };
    // Returns before the cache is reached, but shapeDrawingBounds() inside still uses its own
    // slot, so only the text is measured anew.
    if (textHasTokens())
        return measure();
    return cachedBounds(BoundsSlot::DrawingWithText, measure);
}

QRectF SolidGraphic::drawingBounds() const
{
    const auto withShadow = [this](const QRectF &r) {
        const SolidGraphicPaint &paint = paintValues().paint;
        if (!paint.hasShadow())
            return r;
        const double blur = std::max(0.0, paint.shadowBlur);
        // Bounds from (0, 0) to (100, 50) with offset (5, 5) and blur 10 have a shadow from (-5,
        // -5) to (115, 65), and the union covers both.
        return r.united(r.translated(paint.shadowOffset).adjusted(-blur, -blur, blur, blur));
    };
    // A cached result would hold on to old token values here too, although the bounds without
    // shadow are measured afresh.
    if (textHasTokens())
        return withShadow(drawingBoundsWithoutShadow());
    return cachedBounds(BoundsSlot::Drawing, [&] { return withShadow(drawingBoundsWithoutShadow()); });
}

bool SolidGraphic::isStrokeHitByPoint(const QPointF &point, double padding) const
{
    const SolidGraphicPaint &paint = paintValues().paint;
    // The padding counts on both sides of the line: a stroke 2 wide with padding 3 is tested as 8
    // wide and catches points up to 4 from the outline.
    const double width = paint.strokeWidth() + 2 * std::max(0.0, padding);
    if (width <= 0)
        return false;
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    // The point is taken back into the graphic's unrotated coordinates, where the stroke path
    // lies.
    const QPointF local = transform().inverted().map(point);
    return stroker.createStroke(unrotatedStrokePath()).contains(local);
}

bool SolidGraphic::isHitByPoint(const QPointF &point, double padding, bool clickThrough) const
{
    const double reach = std::max(0.0, padding) + paintValues().paint.strokeWidth();
    // A quick rejection before the path tests. The shadow is left out of the box, so a click on
    // the shadow alone doesn't hit the graphic.
    if (!drawingBoundsWithoutShadow().adjusted(-reach, -reach, reach, reach).contains(point))
        return false;
    const QPointF local = transform().inverted().map(point);
    // An empty interior with `clickThrough` set doesn't end the test: the text and then the stroke
    // may still catch the point.
    if (solidPath().contains(local)) {
        // Unfilled interiors let clicks through when asked to; images and text still catch them.
        if (!clickThrough || paintValues().paint.fills || m_imageFill)
            return true;
    }
    if (!m_textArea.isEmpty()) {
        // Text along the outline is caught on its glyphs, not in the box around the whole outline.
        const bool onText = textFlow() == VTTextFlow::FollowPath ? m_textArea.textHitAtPoint(point)
                                                                  : textDrawingBounds().contains(point);
        if (onText)
            return true;
    }
    return isStrokeHitByPoint(point, padding);
}

bool hasImageSize(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    // False for graphics that are not solid, for solid ones without an image, and for images whose
    // natural size is empty.
    return solid && solid->image() && !solid->image()->naturalSize().isEmpty();
}
