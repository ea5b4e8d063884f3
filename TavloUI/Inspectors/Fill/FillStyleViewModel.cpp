/*
 * Reads the fill of the inspected graphics into cells a palette can show, and writes edits back as
 * changed copies of each graphic's fill style. updatePalette settles the shared fill type first,
 * and that decides which other cells are gathered and which are reset. Writes mostly go through
 * changeFill, which passes over locked graphics and graphics without a fill. In canvas mode the
 * same cells work on the canvases' background graphics. A drag of gradient stops is a preview
 * between beginStopsDrag and endStopsDrag: the starting fills are kept, then put back when it
 * ends.
 */
#include "FillStyleViewModel.h"

#include <TavloUI/Inspectors/InspectedNumbers.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <Vanta/CachedDowncast.h>
#include <Vanta/UndoManager.h>

#include <algorithm>
#include <cmath>

namespace {

using FillPtr = std::shared_ptr<const FillStyleElement>;
using Colors = MultipleValues<VTColor>;

/// The largest squiggle spacing and marker overlap the fill takes.
constexpr double largestPatternSpacing = 100.0;

/// Stores the fill `change` makes of the graphic's current one; a locked graphic, or one
/// without a fill, keeps its fill.
template<typename Change>
void changeFill(Graphic &graphic, Change change)
{
    const FillPtr fill = graphic.fillStyle();
    if (!fill || graphic.isLocked())
        return;
    // A change may return null to say it has nothing to store; the effect amount does so for a
    // fill without an effect.
    if (FillPtr changed = change(*fill))
        graphic.setFillStyle(std::move(changed));
}

/// A cell over one number of the fill, written only when `accepts` takes it.
ViewModelInspectedValue<Graphic, double> numberCell(double (FillStyleElement::*read)() const,
                                                    FillPtr (FillStyleElement::*write)(double) const,
                                                    bool (*accepts)(double))
{
    return ViewModelInspectedValue<Graphic, double>(
        [read](Graphic &g) -> std::optional<double> {
            // A graphic without a fill gives no value, which is different from giving zero.
            const FillPtr fill = g.fillStyle();
            return fill ? std::optional<double>(((*fill).*read)()) : std::nullopt;
        },
        [write, accepts](Graphic &g, const double &value) {
            // The check is on the value as entered; a refused number leaves the graphics as they
            // were and is not clamped to the nearest allowed one.
            if (accepts(value))
                changeFill(g, [write, value](const FillStyleElement &f) { return (f.*write)(value); });
        });
}

/// A cell over one colour of the fill.
ViewModelInspectedValue<Graphic, VTColor> colorCell(VTColor (*read)(const FillStyleElement &),
                                                    FillPtr (FillStyleElement::*write)(const VTColor &) const)
{
    return ViewModelInspectedValue<Graphic, VTColor>(
        [read](Graphic &g) -> std::optional<VTColor> {
            const FillPtr fill = g.fillStyle();
            return fill ? std::optional<VTColor>(read(*fill)) : std::nullopt;
        },
        [write](Graphic &g, const VTColor &color) {
            changeFill(g, [write, &color](const FillStyleElement &f) { return (f.*write)(color); });
        });
}

/// A cell over one enumeration of the fill.
template<typename Value>
ViewModelInspectedValue<Graphic, Value> enumCell(Value (FillStyleElement::*read)() const,
                                                 FillPtr (FillStyleElement::*write)(Value) const)
{
    return ViewModelInspectedValue<Graphic, Value>(
        [read](Graphic &g) -> std::optional<Value> {
            const FillPtr fill = g.fillStyle();
            return fill ? std::optional<Value>(((*fill).*read)()) : std::nullopt;
        },
        [write](Graphic &g, const Value &value) {
            changeFill(g, [write, value](const FillStyleElement &f) { return (f.*write)(value); });
        });
}

bool isFraction(double value) { return InspectedNumbers::isFraction(value); }
bool isAngle(double value) { return InspectedNumbers::isAngle(value); }
bool isThickness(double value) { return InspectedNumbers::isLength(value) && value > 0; }
bool isHatchSize(double value) { return InspectedNumbers::isLength(value); }
// The lower bound is open and the upper one closed: 0 is refused, 0.5 and 100 are taken, 100.5 is
// refused. The finite test comes first so that infinities and NaN are turned away.
bool isPatternSpacing(double value) { return std::isfinite(value) && value > 0 && value <= largestPatternSpacing; }

/// The stops a gradient fill shows. A gradient that has none yet runs from the fill's colour to
/// its last swatch colour, as it is drawn: those two are shown, so that there is something to
/// edit, and become the fill's stops with the first edit.
std::optional<FillColorStops> stopsOf(const FillStyleElement &fill)
{
    // Stored stops win whatever the fill type is, so the two made-up stops below appear only while
    // the list is empty.
    if (!fill.gradientColorStops().empty())
        return fill.gradientColorStops();
    // Other fill types without stops have no gradient to show, so they give no value and not a
    // made-up pair.
    if (fill.fillType() != VTFillType::Gradient)
        return std::nullopt;
    return FillColorStops {ColorStop::create(VTColorStorage(fill.color()), 0.0),
                           ColorStop::create(VTColorStorage(fill.lastSwatchColor()), 1.0)};
}

/// The canvas whose background `graphic` is, among the inspected canvases; null for others.
using BackgroundCanvases = std::vector<std::pair<const Graphic *, std::weak_ptr<VTModel>>>;
// The background pointer is only compared, not followed, and the canvas is held weakly, so a
// cell's writer that captures this list does not keep a canvas alive. Null therefore means either
// that the graphic is no listed background or that its canvas is gone.
std::shared_ptr<VTModel> canvasOf(const BackgroundCanvases &backgrounds, const Graphic &graphic)
{
    for (const auto &[background, canvas] : backgrounds)
        if (background == &graphic)
            return canvas.lock();
    return nullptr;
}

// Looks at the stored type only: a gradient fill that is turned off still counts as having a
// centre.
bool hasGradientCenter(const Graphic &graphic)
{
    const FillPtr fill = graphic.fillStyle();
    return fill && (fill->fillType() == VTFillType::RadialGradient || fill->fillType() == VTFillType::Gradient);
}

/// The fill type a graphic shows: None for a fill that does not draw.
std::optional<VTFillType> shownFillType(Graphic &g)
{
    const FillPtr fill = g.fillStyle();
    if (!fill)
        return std::nullopt;
    // A fill that is off keeps its stored type, so the draws flag has to be asked first; otherwise
    // a turned-off gradient would show as a gradient.
    return fill->draws() ? fill->fillType() : VTFillType::None;
}

// None is not stored as a type. It switches drawing off and leaves the rest of the fill alone,
// while another type switches drawing on and then sets the type.
void writeFillType(Graphic &g, VTFillType type, bool canvasBackground)
{
    if (type == VTFillType::None) {
        // The canvas always paints its background: turning it off is not offered.
        if (!canvasBackground)
            changeFill(g, [](const FillStyleElement &f) { return f.styleWithDraws(false); });
        return;
    }
    changeFill(g, [type](const FillStyleElement &f) { return f.styleWithDraws(true)->styleWithFillType(type); });
}

// Does not use changeFill because the finished fill is needed twice, for the graphic and for the
// canvas's appearance settings. A null canvas means that only the graphic is written.
void writeSolidColor(Graphic &g, const VTColor &color, VTModel *canvas)
{
    const FillPtr fill = g.fillStyle();
    if (!fill || g.isLocked())
        return;
    FillPtr changed = fill;
    VTColor chosen = color;
    // Choosing a colour for a fill that is off turns it on as a solid fill. solidColorOf shows
    // such a fill as clear, so a colour picked from there can arrive with alpha 0 and would stay
    // invisible; red at alpha 0 becomes red at alpha 1. A fill that already draws keeps the alpha
    // it is given, even 0.
    if (!fill->draws()) {
        changed = fill->styleWithDraws(true)->styleWithFillType(VTFillType::Solid);
        if (chosen.alphaComponent() == 0)
            chosen = chosen.colorWithAlphaComponent(1.0);
    }
    changed = changed->styleWithFirstSwatchColor(chosen);
    g.setFillStyle(changed);
    // The settings get the very fill the background graphic got, after the type and alpha
    // adjustments, so the two agree.
    if (canvas)
        if (const auto settings = canvas->appearanceSettings())
            settings->setCanvasFillStyle(changed);
}

// The first swatch colour is what writeSolidColor writes, so an edit reads back unchanged. A fill
// that is off shows as clear, whatever colour it still stores.
std::optional<VTColor> solidColorOf(Graphic &g)
{
    const FillPtr fill = g.fillStyle();
    if (!fill)
        return std::nullopt;
    return fill->draws() ? fill->firstSwatchColor() : VTColor::clearColor();
}

// The upper limit depends on the effect: magnification has its own, the others share one. Negative
// and non-finite values are refused for each effect.
bool isEffectAmount(VTFillFilterType effect, double value)
{
    if (!std::isfinite(value) || value < 0)
        return false;
    return effect == VTFillFilterType::Magnify ? value <= FillStyleViewModel::largestMagnification
                                               : value <= FillStyleViewModel::largestEffectAmount;
}

/// Stop lists that show the same gradient: the same stops, or stops that look alike.
bool sameGradient(const FillColorStops &stops, const FillColorStops &others)
{
    // Stops are compared place by place, so the same stops in another order count as a different
    // gradient. The pointer test comes first and spares the closer comparison when both lists
    // share a stop.
    if (stops.size() != others.size())
        return false;
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i] != others[i] && !stops[i]->isSimilarToStop(*others[i]))
            return false;
    return true;
}

} // namespace

// Puts a value worked out by this class into a cell without sending it to the graphics.
// shared_from_this requires that a shared_ptr already owns the view model, so this cannot be
// called from the constructor.
template<typename Value>
void FillStyleViewModel::show(ViewModelInspectedValue<Graphic, Value> &cell, const MultipleValues<Value> &value)
{
    // Without an owner the cell only stores what it shows; the owner comes back for the
    // user's writes.
    cell.setModel(nullptr);
    cell.setWrappedValue(value);
    cell.setModel(shared_from_this());
}

// The type and solid colour cells start with writers that know no canvas. updatePalette configures
// both again with the current canvas backgrounds, so in canvas mode it has to run before an edit
// is made.
FillStyleViewModel::FillStyleViewModel(TavloViewModel *viewModel, bool inspectingCanvasGraphic)
    : SolidGraphicInspectorViewModel(viewModel),
      m_fillType(shownFillType, [](Graphic &g, const VTFillType &type) { writeFillType(g, type, false); }),
      m_solidFillColor(
          solidColorOf, [](Graphic &g, const VTColor &color) { writeSolidColor(g, color, nullptr); }),
      m_gradientColorStops(
          [](Graphic &g) -> std::optional<FillColorStops> {
              const FillPtr fill = g.fillStyle();
              return fill ? stopsOf(*fill) : std::nullopt;
          },
          [](Graphic &g, const FillColorStops &stops) {
              // An empty list is dropped: stored, it would make stopsOf fall back on the two stops
              // made from the fill's colours.
              if (!stops.empty())
                  changeFill(g, [&stops](const FillStyleElement &f) { return f.styleWithGradientColorStops(stops); });
          }),
      m_gradientAngle(numberCell(&FillStyleElement::gradientAngle, &FillStyleElement::styleWithGradientAngle, isAngle)),
      m_linearGradient(enumCell<bool>(&FillStyleElement::linearGradientType, &FillStyleElement::styleWithLinearGradientType)),
      m_backgroundColor(colorCell([](const FillStyleElement &f) { return f.lastSwatchColor(); },
                                  &FillStyleElement::styleWithLastSwatchColor)),
      m_stippleFrequency(numberCell(&FillStyleElement::stippleDensity, &FillStyleElement::styleWithStippleDensity, isFraction)),
      m_stippleWidth(numberCell(&FillStyleElement::stippleWidth, &FillStyleElement::styleWithStippleWidth, isFraction)),
      m_squiggleFrequency(
          numberCell(&FillStyleElement::squiggleSpacing, &FillStyleElement::styleWithSquiggleSpacing, isPatternSpacing)),
      m_squiggleWidth(numberCell(&FillStyleElement::squiggleWidth, &FillStyleElement::styleWithSquiggleWidth, isThickness)),
      m_plasticBackgroundColor(colorCell([](const FillStyleElement &f) { return f.plasticHighlightColor(); },
                                         &FillStyleElement::styleWithPlasticHighlightColor)),
      m_plasticCurve(
          [](Graphic &g) -> std::optional<double> {
              const FillPtr fill = g.fillStyle();
              // The cell shows the curve turned round: a stored 0.25 reads as 0.75, and writing
              // 0.75 stores 0.25 again. Reader and writer must both subtract from 1, or a value
              // would jump after each edit.
              return fill ? std::optional<double>(1.0 - fill->plasticCurve()) : std::nullopt;
          },
          [](Graphic &g, const double &curve) {
              if (isFraction(curve))
                  changeFill(g, [curve](const FillStyleElement &f) { return f.styleWithPlasticCurve(1.0 - curve); });
          }),
      m_markerSpacing(numberCell(&FillStyleElement::markerOverlap, &FillStyleElement::styleWithMarkerOverlap, isPatternSpacing)),
      m_markerPattern(numberCell(&FillStyleElement::crossHatchSize, &FillStyleElement::styleWithCrossHatchSize, isHatchSize)),
      m_markerWidth(numberCell(&FillStyleElement::markerWidth, &FillStyleElement::styleWithMarkerWidth, isThickness)),
      m_blendMode(enumCell<VTBlendMode>(&FillStyleElement::blendMode, &FillStyleElement::styleWithBlendMode)),
      m_effect(enumCell<VTFillFilterType>(&FillStyleElement::filterMode, &FillStyleElement::styleWithFilterMode)),
      m_effectValue(
          [](Graphic &g) -> std::optional<double> {
              const FillPtr fill = g.fillStyle();
              if (!fill)
                  return std::nullopt;
              // The amount has no field of its own; it is the blur radius, pixel width or
              // magnification, whichever the current effect uses. Without an effect it reads as 0.
              switch (fill->filterMode()) {
              case VTFillFilterType::Blur:
                  return double(fill->blurRadius());
              case VTFillFilterType::Pixelate:
                  return double(fill->pixelateWidth());
              case VTFillFilterType::Magnify:
                  return fill->magnificationLevel();
              case VTFillFilterType::None:
                  break;
              }
              return 0.0;
          },
          [](Graphic &g, const double &value) {
              const FillPtr fill = g.fillStyle();
              // The limit is checked against each graphic's own effect, so in a mixed selection
              // one graphic may take a number that another refuses.
              if (!fill || !isEffectAmount(fill->filterMode(), value))
                  return;
              changeFill(g, [value](const FillStyleElement &f) -> FillPtr {
                  switch (f.filterMode()) {
                  case VTFillFilterType::Blur:
                      // Blur radius and pixel width are whole numbers and the fraction is cut off,
                      // not rounded: 7.9 is stored as 7. Magnification below keeps its fraction.
                      return f.styleWithBlurRadius(int(std::trunc(value)));
                  case VTFillFilterType::Pixelate:
                      return f.styleWithPixelateWidth(int(std::trunc(value)));
                  case VTFillFilterType::Magnify:
                      return f.styleWithMagnificationLevel(value);
                  case VTFillFilterType::None:
                      break;
                  }
                  // Null makes changeFill keep the fill, since there is no effect to hold the
                  // amount.
                  return nullptr;
              });
          }),
      m_inspectingCanvasGraphic(inspectingCanvasGraphic)
{
}

// Canvas mode gives the background graphic of each inspected canvas that has one. Otherwise the
// base class's list is narrowed to shaped graphics that do not lie on an artboard layer.
GraphicList FillStyleViewModel::inspectedGraphics() const
{
    GraphicList graphics;
    if (m_inspectingCanvasGraphic) {
        for (const VTModelPtr &canvas : inspectedModels())
            if (canvas)
                if (GraphicPtr background = canvas->canvasBackgroundGraphic())
                    graphics.push_back(std::move(background));
        return graphics;
    }
    for (GraphicPtr &graphic : SolidGraphicInspectorViewModel::inspectedGraphics()) {
        const bool onArtboard = graphic->layer() && graphic->layer()->isArtboardLayer();
        // The test must come before the move, which empties the pointer in the temporary list.
        if (cachedDowncast<const ShapedGraphic>(graphic.get()) && !onArtboard)
            graphics.push_back(std::move(graphic));
    }
    return graphics;
}

// Canvas backgrounds do not go through the base class's choice of editable graphics, so the
// read-only check is made here. Without a window's view model nothing is editable.
GraphicList FillStyleViewModel::editableGraphics() const
{
    if (!m_inspectingCanvasGraphic)
        return SolidGraphicInspectorViewModel::editableGraphics();
    if (!viewModel() || viewModel()->readOnly())
        return {};
    return inspectedGraphics();
}

// Refreshes the cells from the current selection. The order matters: the writers are configured
// and the fill type is read before the cells that depend on the type are gathered or reset.
void FillStyleViewModel::updatePalette()
{
    // While this is set, setIsCenteringGradient stores its value but gives the window no command,
    // so a refresh cannot start or stop centring on the canvas.
    m_updatingPalette = true;
    SolidGraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    // Canvas backgrounds keep drawing, and their colour is also the canvas's.
    BackgroundCanvases backgrounds;
    if (m_inspectingCanvasGraphic)
        for (const VTModelPtr &canvas : inspectedModels())
            if (canvas)
                backgrounds.emplace_back(canvas->canvasBackgroundGraphic().get(), canvas);
    // The background list is captured by copy, because the writer runs later, when the user edits
    // and this function has long returned.
    m_fillType.configure(shownFillType, [backgrounds](Graphic &g, const VTFillType &type) {
        writeFillType(g, type, canvasOf(backgrounds, g) != nullptr);
    });
    m_solidFillColor.configure(solidColorOf, [backgrounds](Graphic &g, const VTColor &color) {
        writeSolidColor(g, color, canvasOf(backgrounds, g).get());
    });
    setDisabled(editableGraphics().empty() || !viewModel() || viewModel()->readOnly());

    m_fillType.update(graphics, *this);
    m_solidFillColor.update(graphics, *this);
    // A mixed selection has no single type, so typeIs answers no to each question below and the
    // type-specific cells are reset.
    const std::optional<VTFillType> type = m_fillType.wrappedValue().singleValue();
    const auto typeIs = [&type](std::initializer_list<VTFillType> types) {
        return type && std::find(types.begin(), types.end(), *type) != types.end();
    };
    // Resetting a cell that does not apply keeps it from still showing a number of the previous
    // selection.
    const auto gather = [&](auto &cell, bool shown) {
        if (shown)
            cell.update(graphics, *this);
        else
            cell.reset();
    };

    // The reset comes first because gatherStops may return without showing anything, which must
    // leave the cell empty and not with the last selection's stops.
    m_gradientColorStops.reset();
    if (typeIs({VTFillType::Gradient})) {
        gatherStops(graphics);
        m_linearGradient.update(graphics, *this);
        m_gradientAngle.update(graphics, *this);
    } else {
        m_linearGradient.reset();
        // One angle cell serves the gradient and these three patterns, so it is gathered in either
        // branch.
        gather(m_gradientAngle, typeIs({VTFillType::Squiggle, VTFillType::Plastic, VTFillType::Marker}));
    }
    gather(m_backgroundColor, typeIs({VTFillType::Stipple, VTFillType::Squiggle, VTFillType::Marker}));
    const bool stipple = typeIs({VTFillType::Stipple});
    gather(m_stippleFrequency, stipple);
    gather(m_stippleWidth, stipple);
    const bool squiggle = typeIs({VTFillType::Squiggle});
    gather(m_squiggleFrequency, squiggle);
    gather(m_squiggleWidth, squiggle);
    const bool plastic = typeIs({VTFillType::Plastic});
    gather(m_plasticBackgroundColor, plastic);
    gather(m_plasticCurve, plastic);
    const bool marker = typeIs({VTFillType::Marker});
    gather(m_markerSpacing, marker);
    gather(m_markerPattern, marker);
    gather(m_markerWidth, marker);

    // Applies only when the whole selection shows no fill. A selection of mixed types takes the
    // other branch, where blend mode and effect are still gathered.
    if (typeIs({VTFillType::None})) {
        m_blendMode.reset();
        m_effectValue.reset();
        // Nothing fills: the effect shows "none" without writing it anywhere.
        show(m_effect, MultipleValues<VTFillFilterType>::one(VTFillFilterType::None));
    } else {
        m_blendMode.update(graphics, *this);
        m_effect.update(graphics, *this);
        m_effectValue.update(graphics, *this);
    }

    // Whether the canvas's handle edits these graphics, as far as the window can say.
    WindowControllerInterface *window = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    if (window) {
        const GraphicList centered = gradientCenterGraphics();
        // Only the first graphic is compared, because setIsCenteringGradient hands the window the
        // first one as its target. If nothing has a gradient centre the toggle goes off.
        m_centeringGradient.set(!centered.empty() && centered.front().get() == window->centerGradientTarget());
    }
    // Cleared before didRefresh, so that a centring change made in answer to the refresh reaches
    // the window again.
    m_updatingPalette = false;
    didRefresh();
}

void FillStyleViewModel::gatherStops(const GraphicList &graphics)
{
    // The gradient shown is the first graphic's; the others must have the same stops or stops
    // that look alike, else the stops are mixed.
    const FillPtr first = graphics.empty() ? nullptr : graphics.front()->fillStyle();
    const std::optional<FillColorStops> shown = first ? stopsOf(*first) : std::nullopt;
    // With no graphics, or a first graphic without stops to show, the cell stays as updatePalette
    // reset it.
    if (!shown)
        return;
    for (const GraphicPtr &graphic : graphics) {
        const FillPtr fill = graphic->fillStyle();
        const std::optional<FillColorStops> stops = fill ? stopsOf(*fill) : std::nullopt;
        // One graphic that differs or has no stops is enough to make the whole value mixed, so the
        // search ends there.
        if (!stops || !sameGradient(*shown, *stops)) {
            show(m_gradientColorStops, MultipleValues<FillColorStops>::multiple());
            return;
        }
    }
    show(m_gradientColorStops, MultipleValues<FillColorStops>::one(*shown));
}

void FillStyleViewModel::beginStopsDrag()
{
    // A drag still open is finished first, so its fills are put back and its preview closed before
    // new ones are recorded.
    endStopsDrag();
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    UndoManager *undo = canvas ? canvas->undoManager() : nullptr;
    // Without a current canvas and its undo manager no drag begins, and endStopsDrag then has
    // nothing to do.
    if (!undo)
        return;
    StopsDrag drag;
    drag.canvas = canvas->shared_from_this();
    drag.window = viewModel();
    // The window is kept as a plain pointer; this token tells at the end whether it may still be
    // used.
    drag.windowAlive = drag.window->lifetime();
    // Keeping the pointer is enough to remember a fill: styles are held as const, and an edit
    // gives the graphic a changed copy instead of altering this one.
    for (const GraphicPtr &graphic : editableGraphics())
        drag.fills.emplace_back(graphic, graphic->fillStyle());
    // The moves are shown, not recorded: the drag's end is written as one step. They are
    // still a person's edits, which a read-only document refuses.
    ReadOnlyRule::beginPreview(undo);
    m_stopsDrag = std::move(drag);
    m_stopsDrag->window->previewingControlDrag.set(true);
}

// Puts the fills back as they were when the drag began and does not write the final stops itself.
// If a stop went from 0.2 to 0.6, the fill is at 0.2 again afterwards, so writing 0.6 then makes
// one undo step that leads back to 0.2.
void FillStyleViewModel::endStopsDrag()
{
    if (!m_stopsDrag)
        return;
    const StopsDrag drag = std::move(*m_stopsDrag);
    // Moving the contents out leaves the optional engaged, so it is reset too. This happens before
    // the fills are restored, so that code reached from there finds no drag in progress.
    m_stopsDrag.reset();
    // The preview ends before the fills go back as they were: that is no edit of a person's,
    // which a document made read-only meanwhile would refuse. A canvas that went during the
    // drag took the preview of its undo with it.
    const std::shared_ptr<VTModel> canvas = drag.canvas.lock();
    UndoManager *undo = canvas ? canvas->undoManager() : nullptr;
    ReadOnlyRule::endPreview(undo);
    VFWithoutUndo(undo, [&drag] {
        // Graphics deleted during the drag are passed over, and so are those whose fill did not
        // change. The fill is set directly, not through changeFill, so a graphic locked meanwhile
        // is restored as well.
        for (const auto &[weak, fill] : drag.fills)
            if (const GraphicPtr graphic = weak.lock(); graphic && graphic->fillStyle() != fill)
                graphic->setFillStyle(fill);
    });
    // Off on the window the drag began in, even when this view model was taken from it since.
    if (TavloViewModel::isAlive(drag.windowAlive))
        drag.window->previewingControlDrag.set(false);
    // The cells still hold the last previewed stops; reading the graphics again brings them back
    // in line with the restored fills.
    updatePalette();
}

// Outside a drag, or when the drag's canvas is gone, this is just the base class's edit. The
// canvas is held by a shared_ptr for the whole call, and the flag is turned off on the same
// portfolio it was turned on for.
void FillStyleViewModel::performEdit(const std::function<void()> &edit) const
{
    // Each move of a drag writes every selected fill: one notice for all of them, not one each.
    const std::shared_ptr<VTModel> canvas = m_stopsDrag ? m_stopsDrag->canvas.lock() : nullptr;
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(true);
    SolidGraphicInspectorViewModel::performEdit(edit);
    if (portfolio)
        portfolio->setIsAccumulatingGraphicChanges(false);
}

// Goes through the cell, so the cell's shown value and its writer both get the new list. Callers
// pass the complete list, not just the changed stop.
void FillStyleViewModel::writeStops(FillColorStops stops)
{
    m_gradientColorStops.setWrappedValue(MultipleValues<FillColorStops>::one(std::move(stops)));
}

// Starts from the inspected graphics, so locked ones have to be left out here. The order is kept,
// since the first graphic becomes the window's target.
GraphicList FillStyleViewModel::gradientCenterGraphics() const
{
    GraphicList graphics;
    for (const GraphicPtr &graphic : inspectedGraphics())
        if (hasGradientCenter(*graphic) && !graphic->isLocked())
            graphics.push_back(graphic);
    return graphics;
}

void FillStyleViewModel::setIsCenteringGradient(bool centering)
{
    m_centeringGradient.set(centering);
    WindowControllerInterface *window = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    // The value is stored above in either case; a refresh, or a view model without a window, stops
    // here.
    if (m_updatingPalette || !window)
        return;
    const GraphicList graphics = gradientCenterGraphics();
    // Turning centring on with no suitable graphic clears the window's centring, so that an
    // earlier target does not stay active.
    if (centering && !graphics.empty())
        window->centerGradientWithTarget(graphics.front(), graphics);
    else
        window->clearCenteringGradient();
}

void FillStyleViewModel::resetGradientCenter()
{
    // One performEdit goes around the whole loop, so the graphics are reset within a single edit.
    performEdit([this] {
        for (const GraphicPtr &graphic : gradientCenterGraphics())
            changeFill(*graphic, [](const FillStyleElement &f) { return f.styleWithGradientCenter(QPointF(0, 0)); });
    });
}

void FillStyleViewModel::reverseGradient()
{
    const std::optional<FillColorStops> stops = m_gradientColorStops.wrappedValue().singleValue();
    if (!stops)
        return;
    FillColorStops reversed;
    // Each location is mirrored and the list walked backwards: colours A, B, C at 0, 0.25 and 1
    // become C, B, A at 0, 0.75 and 1.
    for (auto stop = stops->rbegin(); stop != stops->rend(); ++stop)
        reversed.push_back(ColorStop::create((*stop)->colorStorage(), 1.0 - (*stop)->location(), (*stop)->midpoint()));
    // Walking backwards gives rising locations only if the stops were in order, so the result is
    // sorted. The sort is stable because stops at the same location must keep their reversed
    // order, or a hard colour edge would not turn round.
    std::stable_sort(reversed.begin(), reversed.end(),
                     [](const auto &a, const auto &b) { return a->location() < b->location(); });
    writeStops(std::move(reversed));
}

void FillStyleViewModel::distributeColorsEvenly()
{
    const std::optional<FillColorStops> stops = m_gradientColorStops.wrappedValue().singleValue();
    // A single stop would make the divisor below 0, and there is nothing to spread.
    if (!stops || stops->size() < 2)
        return;
    FillColorStops spread;
    const double last = double(stops->size() - 1);
    // Colours keep their list order and the ends land on 0 and 1: four stops go to 0, 1/3, 2/3 and
    // 1. Midpoints return to the default, so earlier adjustments between colours are lost.
    for (size_t i = 0; i < stops->size(); ++i)
        spread.push_back(ColorStop::create((*stops)[i]->colorStorage(), double(i) / last, ColorStop::DefaultMidpoint));
    writeStops(std::move(spread));
}

void FillStyleViewModel::setColor(const ColorStop &stop, const VTColor &color)
{
    const std::optional<FillColorStops> stops = m_gradientColorStops.wrappedValue().singleValue();
    if (!stops)
        return;
    // The stop itself, not the first at its location: two stops may stand at one place.
    const auto found = std::find_if(stops->begin(), stops->end(), [&stop](const auto &s) { return s.get() == &stop; });
    // The stop must come from the list the cell holds now; one from before a refresh may not be
    // found, and then nothing is written. An unchanged colour is also left alone, which avoids an
    // empty edit.
    if (found == stops->end() || (*found)->color() == color)
        return;
    FillColorStops recoloured;
    // Only the colour of the matching stop differs; locations and midpoints are carried over for
    // the whole list.
    for (const auto &s : *stops)
        recoloured.push_back(s.get() == &stop ? ColorStop::create(VTColorStorage(color), s->location(), s->midpoint())
                                              : ColorStop::create(s->colorStorage(), s->location(), s->midpoint()));
    writeStops(std::move(recoloured));
}

// Switches drawing off and keeps the rest of the fill, so its colours and type are still there
// when it is turned on again. Graphics that are not SolidGraphic are left out.
void FillStyleViewModel::clearFill()
{
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (cachedDowncast<SolidGraphic>(graphic.get()))
                changeFill(*graphic, [](const FillStyleElement &f) { return f.styleWithDraws(false); });
    });
}
