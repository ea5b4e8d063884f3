/*
 * Reads how text sits in the inspected shapes into cached values and writes edits back to the
 * editable ones. updatePalette gathers the state: compound values for rotation, alignment,
 * placement, flow and linked padding, plus plain caches merged shape by shape. The numeric and
 * rotation setters go the other way: they limit or convert the input, change the graphics through
 * forEachEditable, store the result in the cache and raise a shared change counter. A rotation
 * kind is not stored in a graphic but derived from its relative flag and angle, so those two are
 * written together whenever the kind changes.
 */
#include "TextPositionViewModel.h"

#include <TavloUI/Styles/TextAlignHelper.h>

#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

/// The largest rotation angle, in degrees, a write accepts either way.
constexpr double maximumAngle = 1.0e6;

// Qt looks a string up by context, source text and comment together, so rewording a comment, even
// slightly, can detach an existing translation just as changing the text does.
QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("TextPositionViewModel", text, comment);
}

// Natural has no horizontal counterpart here and becomes Center, as does a value outside the
// enumeration.
VTTextHorizontalAlignment horizontalAlignmentFromTextAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left: return VTTextHorizontalAlignment::Left;
    case TextAlignment::Right: return VTTextHorizontalAlignment::Right;
    case TextAlignment::Justified: return VTTextHorizontalAlignment::Justified;
    case TextAlignment::Centered:
    case TextAlignment::Natural: break;
    }
    return VTTextHorizontalAlignment::Center;
}

/// The alignment of the edited paragraph at the editor's selection, or nothing without an
/// editor holding text.
std::optional<VTTextHorizontalAlignment> editedAlignment(const SolidGraphic &solid)
{
    const VSStyledTextView *editor = solid.textArea()->personalEditor();
    if (!editor)
        return std::nullopt;
    const AttributedString text = editor->contents();
    if (text.isEmpty() || editor->selectedRanges().isEmpty())
        return std::nullopt;
    // Only the start of the first selected range counts. A caret after the last character has no
    // character to ask, so it steps back by one: in a text of 5 characters, location 5 becomes 4.
    // The later max turns a negative location into 0.
    int location = editor->selectedRanges().front().location;
    if (location >= text.length())
        location = text.length() - 1;
    return horizontalAlignmentFromTextAlignment(text.paragraphAttributesAt(std::max(0, location)).alignment);
}

// False for an empty value as well as for NaN and infinities, so callers may dereference the
// optional once this has returned true.
bool finite(std::optional<double> value)
{
    return value && std::isfinite(*value);
}

} // namespace

// Rotation kinds ------------------------------------------------------------------------------------

const std::vector<TextRotationType> &allTextRotationTypes()
{
    static const std::vector<TextRotationType> types = {TextRotationType::none,          TextRotationType::horizontal,
                                                        TextRotationType::verticalLeft,  TextRotationType::verticalRight,
                                                        TextRotationType::canvasRelative, TextRotationType::shapeRelative};
    return types;
}

// The switch has no default, which lets a compiler warn when a new kind lacks a title; a value
// outside the enumeration falls through to a null string.
QString title(TextRotationType type)
{
    switch (type) {
    case TextRotationType::none: return translated("None", "same-as-shape text rotation type");
    case TextRotationType::horizontal: return translated("Keep Horizontal", "keep horizontal text rotation type");
    case TextRotationType::verticalLeft: return translated("Keep Vertical (Left)", "keep vertical (left) text rotation type");
    case TextRotationType::verticalRight:
        return translated("Keep Vertical (Right)", "keep vertical (right) text rotation type");
    case TextRotationType::canvasRelative: return translated("From Canvas", "relative to canvas text rotation type");
    case TextRotationType::shapeRelative: return translated("From Shape", "relative to shape text rotation type");
    }
    return {};
}

QString helpText(TextRotationType type)
{
    switch (type) {
    case TextRotationType::none:
        return translated("The text has no rotation of its own (it rotates with the shape)",
                          "same-as-shape text rotation type help");
    case TextRotationType::horizontal:
        return translated("The text is always horizontal even if the shape is rotated",
                          "keep horizontal text rotation typ help");
    case TextRotationType::verticalLeft:
        return translated("The text is always vertical (with the top of the text towards the left side of the canvas) "
                          "regardless of the shape's rotation angle",
                          "keep vertical (left) type rotation type help");
    case TextRotationType::verticalRight:
        return translated("The text is always vertical (with the top of the text towards the right side of the canvas) "
                          "regardless of the shape's rotation angle",
                          "keep vertical (right) text rotation type help");
    case TextRotationType::canvasRelative:
        return translated("The text uses a custom angle and does not rotate with the shape",
                          "relative to canvas text rotation type help");
    case TextRotationType::shapeRelative:
        return translated("The text rotated with the shape but with an optional custom offset from the shape",
                          "relative to shape text rotation type help");
    }
    return {};
}

// The kinds whose angle is free. For the others the kind itself settles the angle: 0, 90 or 270.
bool usesCustomAngle(TextRotationType type)
{
    return type == TextRotationType::canvasRelative || type == TextRotationType::shapeRelative;
}

// Gives the flag stored in the graphic: true means the angle counts from the shape's own rotation,
// false from the canvas. Together with textRotationType it must stay a matching pair, or a written
// kind would read back with the wrong reference.
bool isRelative(TextRotationType type)
{
    return type == TextRotationType::none || type == TextRotationType::shapeRelative;
}

// Derives the kind from the stored flag and angle with exact comparisons. Relative 0 is none and
// relative 90 is shapeRelative; against the canvas, 0 is horizontal, 90 is verticalRight and 45 is
// canvasRelative.
TextRotationType textRotationType(bool relative, double angle)
{
    if (relative)
        return angle == 0 ? TextRotationType::none : TextRotationType::shapeRelative;
    if (angle == 0)
        return TextRotationType::horizontal;
    // Both spellings of the same quarter turn count, since a graphic may hold -90 while
    // setRotationAngle and the presets use 270.
    if (angle == -90 || angle == 270)
        return TextRotationType::verticalLeft;
    if (angle == 90)
        return TextRotationType::verticalRight;
    return TextRotationType::canvasRelative;
}

// One starting value for each kind, in the order of allTextRotationTypes. The last number fills
// graphicID, which holds a graphic's uniqueID in rotations made by of(); -1 stands there because a
// preset is not read from a graphic.
const std::vector<TextRotation> &TextRotation::presets()
{
    static const std::vector<TextRotation> presets = {
        {TextRotationType::none, 0, -1},          {TextRotationType::horizontal, 0, -1},
        {TextRotationType::verticalLeft, 270, -1}, {TextRotationType::verticalRight, 90, -1},
        {TextRotationType::canvasRelative, 0, -1}, {TextRotationType::shapeRelative, 0, -1},
    };
    return presets;
}

// The angle is taken as stored, without bringing it into 0...360, so a graphic holding -90 gives
// verticalLeft with angle -90.
TextRotation TextRotation::of(const SolidGraphic &graphic)
{
    return {textRotationType(graphic.textUseRelativeRotation(), graphic.textRotation()), graphic.textRotation(),
            graphic.uniqueID()};
}

// TextPositionViewModel ----------------------------------------------------------------------------

TextPositionViewModel::TextPositionViewModel(TavloViewModel *viewModel)
    : SolidGraphicInspectorViewModel(viewModel),
      m_compoundRotation([](ShapedGraphic &g) { return std::optional<TextRotation>(TextRotation::of(g)); },
                         [](ShapedGraphic &g, const TextRotation &rotation) {
                             // Flag and angle go together: writing the angle 90 alone would read
                             // back as shapeRelative on a graphic whose flag is still true, not as
                             // verticalRight.
                             g.setTextUseRelativeRotation(isRelative(rotation.type));
                             g.setTextRotation(rotation.angle);
                         }),
      m_alignment(
          [](Graphic &g) {
              const auto *solid = cachedDowncast<SolidGraphic>(&g);
              if (!solid)
                  return std::optional(VTTextHorizontalAlignment::Center);
              // While an editor holds text, the paragraph at its selection decides, so the control
              // follows the caret; otherwise the graphic's own alignment is used.
              return std::optional(editedAlignment(*solid).value_or(solid->horizontalAlignment()));
          },
          [](Graphic &g, const VTTextHorizontalAlignment &alignment) {
              auto *solid = cachedDowncast<SolidGraphic>(&g);
              if (!solid)
                  return;
              // The helper aligns text (the edited paragraphs while an editor is open); a shape
              // without text yet keeps the alignment for the text it will get.
              if (solid->textContents().isEmpty() && !solid->textArea()->personalEditor())
                  solid->setHorizontalAlignment(alignment);
              else
                  TextAlignHelper::sharedTextAlignHelper().align(int(alignment), {g.shared_from_this()});
          }),
      m_placement(
          [](Graphic &g) {
              const auto *solid = cachedDowncast<SolidGraphic>(&g);
              return std::optional(solid ? solid->textPlacement() : VTTextVerticalPlacement::Middle);
          },
          [](Graphic &g, const VTTextVerticalPlacement &placement) {
              // shared_from_this needs the graphic to be owned by a shared_ptr already; one on the
              // stack would throw here.
              TextAlignHelper::sharedTextAlignHelper().place(int(placement), {g.shared_from_this()});
          }),
      m_textFlow(
          [](Graphic &g) {
              const auto *solid = cachedDowncast<SolidGraphic>(&g);
              return std::optional(solid ? solid->textFlow() : VTTextFlow::FillShape);
          },
          [](Graphic &g, const VTTextFlow &flow) {
              auto *solid = cachedDowncast<SolidGraphic>(&g);
              // An instance takes its size from its reference graphic: it does not resize to fit.
              if (solid && !(flow == VTTextFlow::ResizeToFit && g.isReferenceInstance()))
                  solid->setTextFlow(flow);
          }),
      m_linkedPadding(
          [](Graphic &g) -> std::optional<bool> {
              // A graphic that is not solid yields no value here, whereas alignment, placement and
              // flow fall back to a default.
              const auto *solid = cachedDowncast<SolidGraphic>(&g);
              return solid ? std::optional(solid->textArea()->linkVerticalToHorizontalPadding()) : std::nullopt;
          },
          [](Graphic &g, const bool &linked) {
              if (auto *solid = cachedDowncast<SolidGraphic>(&g))
                  solid->textArea()->setLinkVerticalToHorizontalPadding(linked);
          })
{
}

// Narrows the inherited list to shaped graphics. updatePalette relies on this when it casts the
// pointers statically, so loosening the filter would make that cast undefined behaviour.
GraphicList TextPositionViewModel::inspectedGraphics() const
{
    GraphicList shaped;
    for (const GraphicPtr &graphic : SolidGraphicInspectorViewModel::inspectedGraphics())
        if (cachedDowncast<ShapedGraphic>(graphic.get()))
            shaped.push_back(graphic);
    return shaped;
}

bool TextPositionViewModel::inspectingOnlyReferenceInstances() const
{
    const GraphicList graphics = inspectedGraphics();
    // The empty check is needed because all_of is true for an empty list, which would report
    // instances when nothing is inspected.
    return !graphics.empty()
        && std::all_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) { return g->isReferenceInstance(); });
}

// Rebuilds the values from the current selection. The list of shapes must be filled before the
// compound values are updated from it, and the observers are told last, when the caches agree with
// one another.
void TextPositionViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    // With no shape inspected the loop below does not run, so the paddings are emptied here to
    // keep the previous selection's numbers from staying.
    m_cachedVerticalPadding.set(std::nullopt);
    m_cachedHorizontalPadding.set(std::nullopt);
    m_shapedGraphics.clear();
    for (const GraphicPtr &graphic : inspectedGraphics())
        m_shapedGraphics.push_back(std::static_pointer_cast<ShapedGraphic>(graphic));
    m_compoundRotation.update(m_shapedGraphics, *this, MultipleValuesGathering::StopAtFirstDifference);
    m_linkedPadding.update(m_shapedGraphics, *this);
    m_alignment.update(m_shapedGraphics, *this);
    m_placement.update(m_shapedGraphics, *this);
    m_textFlow.update(m_shapedGraphics, *this);

    bool first = true;
    // Keeps a value only while the shapes agree: the first shape sets it and a differing one
    // empties it. Once empty it stays empty, so paddings 4, 6, 4 go 4, nothing, nothing.
    auto merge = [&first](ObservableValue<std::optional<double>> &cache, double value) {
        if (first)
            cache.set(value);
        else if (cache.get() && *cache.get() != value)
            cache.set(std::nullopt);
    };
    auto mergeFlag = [&first](ObservableValue<std::optional<bool>> &cache, bool value) {
        if (first)
            cache.set(value);
        else if (cache.get() && *cache.get() != value)
            cache.set(std::nullopt);
    };
    for (const std::shared_ptr<ShapedGraphic> &shape : m_shapedGraphics) {
        // Rotation and wrapping have no mixed state in these caches: they show the first shape's
        // values even where later shapes differ. Differences in rotation are gathered by
        // m_compoundRotation.
        if (first) {
            storeRotation(TextRotation::of(*shape));
            m_cachedAutoWrap.set(shape->autoWrap());
        }
        mergeFlag(m_cachedUseDefaultScale, hasDefaultScale(*shape));
        mergeFlag(m_cachedUseDefaultOffset, hasDefaultOffset(*shape));
        merge(m_cachedVerticalPadding, shape->textArea()->verticalPaddingWithScale(1.0));
        merge(m_cachedHorizontalPadding, shape->textArea()->paddingAroundTextInModelPoints());
        const QPointF offset = shape->textOffsetProportionalToGraphicCenter();
        merge(m_cachedXOffset, offset.x());
        merge(m_cachedYOffset, offset.y());
        const QSizeF scale = shape->textScaleFactor();
        merge(m_cachedWidthScale, scale.width());
        merge(m_cachedHeightScale, scale.height());
        // Must follow the merges, which capture this flag by reference. Cleared earlier, the first
        // shape would be compared with values left from the previous selection instead of
        // replacing them.
        first = false;
    }
    cachedValuesChanged();
    didRefresh();
}

// Going from canvasRelative 30 to canvasRelative 45 takes the quiet path, while going from
// canvasRelative to none notifies.
void TextPositionViewModel::storeRotation(const TextRotation &rotation)
{
    // Rotations are equal by kind: observers hear of a new kind, the angle is stored anyway.
    if (!m_cachedRotation.set(rotation))
        m_cachedRotation.setQuietly(rotation);
}

// The counter's value is dropped: an observer learns only that something was stored and has to
// read the caches itself.
NotificationToken TextPositionViewModel::observeCachedValues(std::function<void()> observer)
{
    return m_cachedChanges.observe([observer = std::move(observer)](int) { observer(); });
}

// Raising the counter makes its value differ from the last one, so a change is reported even where
// the cache concerned was set quietly or to an equal value.
void TextPositionViewModel::cachedValuesChanged()
{
    m_cachedChanges.set(m_cachedChanges.get() + 1);
}

// Runs all changes inside one performEdit call and skips graphics that are not solid. The block
// must have finished when this returns: callers pass lambdas that capture their locals by
// reference, and setCurrentRotation reads one afterwards.
void TextPositionViewModel::forEachEditable(const std::function<void(SolidGraphic &)> &change)
{
    const GraphicList editable = editableGraphics(); // kept alive while they change
    performEdit([&] {
        for (const GraphicPtr &graphic : editable)
            if (auto *solid = cachedDowncast<SolidGraphic>(graphic.get()))
                change(*solid);
    });
}

// QPointF compares approximately, so tiny rounding differences still count as the default, unlike
// the exact comparison used when merging the caches. QSizeF does the same for the scale.
bool TextPositionViewModel::hasDefaultOffset(const SolidGraphic &graphic)
{
    return graphic.defaultTextOffset() == graphic.textOffsetProportionalToGraphicCenter();
}

bool TextPositionViewModel::hasDefaultScale(const SolidGraphic &graphic)
{
    return graphic.defaultTextScale() == graphic.textScaleFactor();
}

// Changes the angle alone and leaves the relative flag as it is. Angles that are not finite or lie
// beyond the limit are dropped without touching graphics or cache.
void TextPositionViewModel::setRotationAngle(double angle)
{
    if (!std::isfinite(angle) || std::abs(angle) > maximumAngle)
        return;
    // Negative angles come round to 0...360; larger ones stay as given.
    if (angle < 0) {
        // fmod keeps the sign, so -450 gives -90 and then 270. An exact multiple such as -360
        // gives 0 and then 360, which the next step brings back to 0.
        angle = std::fmod(angle, 360.0) + 360.0;
        if (angle >= 360.0)
            angle -= 360.0;
    }
    forEachEditable([angle](SolidGraphic &graphic) { graphic.setTextRotation(angle); });
    TextRotation rotation = m_cachedRotation.get();
    rotation.angle = angle;
    m_cachedRotation.setQuietly(rotation); // the kind stays: nobody needs telling
    cachedValuesChanged();
}

// Switches the kind and, between canvas and shape angles, converts the angle so that the text
// keeps its direction. Other changes take the written angle, or 0 if it is not finite, apart from
// the vertical case below.
void TextPositionViewModel::setCurrentRotation(const TextRotation &written)
{
    const TextRotation cached = m_cachedRotation.get();
    const TextRotationType type = written.type;
    const auto isVertical = [](TextRotationType t) {
        return t == TextRotationType::verticalLeft || t == TextRotationType::verticalRight;
    };
    double kept = std::isfinite(written.angle) ? written.angle : 0;
    // Text standing vertical keeps its angle as a custom angle of the canvas.
    if (type == TextRotationType::canvasRelative && isVertical(cached.type))
        kept = cached.angle;
    // Conversion is per graphic, because each has its own rotation. A canvas angle of 90 on a
    // shape turned by 30 becomes 60 from the shape, and going back gives 60 + 30 = 90. The
    // conversions start from the cached angle, not the graphic's own.
    forEachEditable([&](SolidGraphic &graphic) {
        double angle = kept;
        if (type == TextRotationType::shapeRelative
            && (isVertical(cached.type) || cached.type == TextRotationType::canvasRelative))
            angle = cached.angle - graphic.rotation(); // the canvas angle as a turn from the shape's
        else if (type == TextRotationType::canvasRelative && cached.type == TextRotationType::shapeRelative)
            angle = cached.angle + graphic.rotation();
        graphic.setTextUseRelativeRotation(isRelative(type));
        graphic.setTextRotation(angle);
        // Carries the angle out for the cache. After a conversion over several graphics with
        // different rotations, the cache holds the last one's angle.
        kept = angle;
    });
    // The cached graphicID is kept, so the rotation still names the shape it was read from and not
    // the preset's -1.
    storeRotation(TextRotation {type, kept, cached.graphicID});
    cachedValuesChanged();
}

void TextPositionViewModel::setAutoWrap(bool wrap)
{
    forEachEditable([wrap](SolidGraphic &graphic) { graphic.setAutoWrap(wrap); });
    m_cachedAutoWrap.set(wrap);
    cachedValuesChanged();
}

// Empty, non-finite or too large input is ignored entirely, while a negative number is taken as 0:
// -3 writes 0, but a value above maximumPadding leaves the old padding.
void TextPositionViewModel::setVerticalPadding(std::optional<double> padding)
{
    if (!finite(padding) || *padding > maximumPadding)
        return;
    const double value = std::max(0.0, *padding);
    forEachEditable([value](SolidGraphic &graphic) { graphic.textArea()->setVerticalPadding(value); });
    m_cachedVerticalPadding.set(value);
    cachedValuesChanged();
}

void TextPositionViewModel::setHorizontalPadding(std::optional<double> padding)
{
    if (!finite(padding) || *padding > maximumPadding)
        return;
    const double value = std::max(0.0, *padding);
    forEachEditable([value](SolidGraphic &graphic) { graphic.textArea()->setPaddingAroundTextInPixels(value); });
    m_cachedHorizontalPadding.set(value);
    cachedValuesChanged();
}

// Offsets are limited to -1...1 rather than refused, so 1.5 is written as 1. An empty value, as
// from a field showing mixed values, changes nothing.
void TextPositionViewModel::setXOffset(std::optional<double> offset)
{
    if (!finite(offset))
        return;
    const double x = std::clamp(*offset, -1.0, 1.0);
    forEachEditable([x](SolidGraphic &graphic) {
        // The other coordinate is read from each graphic in turn, so shapes with different
        // vertical offsets keep them when they are given a common horizontal one.
        const QPointF current = graphic.textOffsetProportionalToGraphicCenter();
        // One flag covers both scale and offset, so a custom value for either has to switch it
        // off.
        graphic.setTextUseDefaultTextScaleAndOffset(false);
        graphic.setTextOffsetProportionalToGraphicCenter(QPointF(x, current.y()));
    });
    m_cachedXOffset.set(x);
    cachedValuesChanged();
}

void TextPositionViewModel::setYOffset(std::optional<double> offset)
{
    if (!finite(offset))
        return;
    const double y = std::clamp(*offset, -1.0, 1.0);
    forEachEditable([y](SolidGraphic &graphic) {
        const QPointF current = graphic.textOffsetProportionalToGraphicCenter();
        graphic.setTextUseDefaultTextScaleAndOffset(false);
        graphic.setTextOffsetProportionalToGraphicCenter(QPointF(current.x(), y));
    });
    m_cachedYOffset.set(y);
    cachedValuesChanged();
}

void TextPositionViewModel::setWidthScale(std::optional<double> scale)
{
    if (!finite(scale))
        return;
    // The scale stays within 0.2...2, so 0 becomes 0.2 and the text area cannot be given a zero or
    // negative width here.
    const double width = std::clamp(*scale, 0.2, 2.0);
    forEachEditable([width](SolidGraphic &graphic) {
        const QSizeF current = graphic.textScaleFactor();
        graphic.setTextUseDefaultTextScaleAndOffset(false);
        graphic.setTextScaleFactor(QSizeF(width, current.height()));
    });
    m_cachedWidthScale.set(width);
    cachedValuesChanged();
}

void TextPositionViewModel::setHeightScale(std::optional<double> scale)
{
    if (!finite(scale))
        return;
    const double height = std::clamp(*scale, 0.2, 2.0);
    forEachEditable([height](SolidGraphic &graphic) {
        // Each graphic keeps its own width; only the height becomes common to all.
        const QSizeF current = graphic.textScaleFactor();
        graphic.setTextUseDefaultTextScaleAndOffset(false);
        graphic.setTextScaleFactor(QSizeF(current.width(), height));
    });
    m_cachedHeightScale.set(height);
    cachedValuesChanged();
}

void TextPositionViewModel::resetOffset()
{
    forEachEditable([](SolidGraphic &graphic) {
        graphic.setTextOffsetProportionalToGraphicCenter(graphic.defaultTextOffset());
        // The shared flag may return only when the scale is at its default too. A shape with a
        // custom width scale gets the default offset but keeps the flag off, so that its scale
        // goes on counting.
        if (hasDefaultScale(graphic))
            graphic.setTextUseDefaultTextScaleAndOffset(true);
    });
    m_cachedUseDefaultOffset.set(true);
    cachedValuesChanged();
}

// Mirror of resetOffset: the default scale is written first, and the shared flag is set only for
// graphics whose offset is also the default. Resetting both, in either order, therefore ends with
// the flag on.
void TextPositionViewModel::resetScale()
{
    forEachEditable([](SolidGraphic &graphic) {
        graphic.setTextScaleFactor(graphic.defaultTextScale());
        if (hasDefaultOffset(graphic))
            graphic.setTextUseDefaultTextScaleAndOffset(true);
    });
    m_cachedUseDefaultScale.set(true);
    cachedValuesChanged();
}
