#pragma once
// The fill palette's view model: the fill of the selected shapes (lines, groups and artboards
// left out; groups looked through), or with `inspectingCanvasGraphic` the background graphic of
// each inspected canvas.
//
// Every edit rebuilds a graphic's fill element with one builder and stores it with
// setFillStyle(), which registers the undo; one edit over many graphics is one undo step. Only
// the values the current fill type shows are gathered; the others stay none. The gradient
// commands (reverse, distribute, recolour a stop) work on the one shown stop list and write new
// stops, never the document's stops in place. Numbers that are not finite, or outside what the
// fill takes, are refused.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Color/ColorStop.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FillStyleElement;
class Graphic;
class VTModel;

/// A gradient's stops, as the fill holds them (compared by identity of the stops).
using FillColorStops = std::vector<std::shared_ptr<const ColorStop>>;

inline size_t qHash(const FillColorStops &stops, size_t seed = 0)
{
    for (const auto &stop : stops)
        seed = qHashMulti(seed, stop.get());
    return seed;
}

class TAVLOUI_EXPORT FillStyleViewModel : public SolidGraphicInspectorViewModel
{
public:
    /// The largest blur radius and pixel width written, in points.
    static constexpr double largestEffectAmount = 1000.0;
    /// The largest magnification written.
    static constexpr double largestMagnification = 100.0;

    FillStyleViewModel(TavloViewModel *viewModel, bool inspectingCanvasGraphic);

    /// Shaped graphics not on an artboard layer, or the inspected canvases' backgrounds.
    GraphicList inspectedGraphics() const override;
    /// The inspected canvas backgrounds (none in a read-only document), or the base's.
    GraphicList editableGraphics() const override;
    /// Gathers what the fill type shows, then works out whether the canvas's centre handle edits
    /// these graphics.
    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }

    /// None for a fill that does not draw. Writing None turns the fill off (a canvas background
    /// keeps its fill); any other type turns it on with that type, keeping colours and stops.
    ViewModelInspectedValue<Graphic, VTFillType> &fillType() { return m_fillType; }
    /// The first swatch colour of a fill that draws, the clear colour otherwise. Writing turns a
    /// fill that does not draw on as a solid fill (a fully clear colour then made opaque); a
    /// canvas background's fill also becomes its canvas's appearance fill.
    ViewModelInspectedValue<Graphic, VTColor> &solidFillColor() { return m_solidFillColor; }
    /// The one stop list of the inspected gradients (lists that only look alike show the first
    /// graphic's); several when a graphic's differs.
    ViewModelInspectedValue<Graphic, FillColorStops> &gradientColorStops() { return m_gradientColorStops; }
    /// Degrees; also the angle of squiggle, plastic and marker fills.
    ViewModelInspectedValue<Graphic, double> &gradientAngle() { return m_gradientAngle; }
    ViewModelInspectedValue<Graphic, bool> &linearGradient() { return m_linearGradient; }
    ViewModelInspectedValue<Graphic, VTColor> &backgroundColor() { return m_backgroundColor; }
    ViewModelInspectedValue<Graphic, double> &stippleFrequency() { return m_stippleFrequency; }
    ViewModelInspectedValue<Graphic, double> &stippleWidth() { return m_stippleWidth; }
    ViewModelInspectedValue<Graphic, double> &squiggleFrequency() { return m_squiggleFrequency; }
    ViewModelInspectedValue<Graphic, double> &squiggleWidth() { return m_squiggleWidth; }
    ViewModelInspectedValue<Graphic, VTColor> &plasticBackgroundColor() { return m_plasticBackgroundColor; }
    /// How steep the shading is, 0 to 1: one minus the stored curve.
    ViewModelInspectedValue<Graphic, double> &plasticCurve() { return m_plasticCurve; }
    ViewModelInspectedValue<Graphic, double> &markerSpacing() { return m_markerSpacing; }
    ViewModelInspectedValue<Graphic, double> &markerPattern() { return m_markerPattern; }
    ViewModelInspectedValue<Graphic, double> &markerWidth() { return m_markerWidth; }
    ViewModelInspectedValue<Graphic, VTBlendMode> &blendMode() { return m_blendMode; }
    ViewModelInspectedValue<Graphic, VTFillFilterType> &effect() { return m_effect; }
    /// The amount of the fill's effect: blur radius, pixel width (both written as whole
    /// numbers) or magnification; 0 and never written without an effect.
    ViewModelInspectedValue<Graphic, double> &effectValue() { return m_effectValue; }

    /// The inspected graphics with a gradient fill (fill types 3 and 8) that are not locked.
    GraphicList gradientCenterGraphics() const;
    bool isCenteringGradient() const { return m_centeringGradient.get(); }
    [[nodiscard]] NotificationToken observeCenteringGradient(std::function<void(bool)> observer)
    {
        return m_centeringGradient.observe(std::move(observer));
    }
    /// Starts the canvas's centre handle on the first of gradientCenterGraphics() for all of
    /// them, or takes it away.
    void setIsCenteringGradient(bool centering);
    /// Puts the gradient centre of every graphic of gradientCenterGraphics() in the middle.
    void resetGradientCenter();

    /// The stops mirrored along the gradient, each keeping its colour and midpoint.
    void reverseGradient();
    /// The same colours at even distances with even midpoints. A single stop stays as it is:
    /// there is no distance to spread it over.
    void distributeColorsEvenly();
    /// Gives `stop` (found by identity in the shown list) a new colour.
    void setColor(const ColorStop &stop, const VTColor &color);
    /// Turns off the fill of every editable solid graphic.
    void clearFill();
    /// A drag in the gradient editor: from its start to its end the stops written are shown on
    /// the canvas but not recorded; the end puts every fill back as it was, so that what the
    /// drag then writes, if anything, is one undo step. Meanwhile the window's
    /// previewingControlDrag is on.
    void beginStopsDrag();
    void endStopsDrag();
    bool isDraggingStops() const { return m_stopsDrag.has_value(); }
    /// The base's edit; during a stops drag its changes are told of in one notice.
    void performEdit(const std::function<void()> &edit) const override;

    /// Whether the palette is editing the canvas backgrounds.
    bool inspectingCanvasGraphic() const { return m_inspectingCanvasGraphic; }

private:
    /// Shows `value` in `cell` without writing it to any graphic.
    template<typename Value>
    void show(ViewModelInspectedValue<Graphic, Value> &cell, const MultipleValues<Value> &value);
    void gatherStops(const GraphicList &graphics);
    void writeStops(FillColorStops stops);

    ViewModelInspectedValue<Graphic, VTFillType> m_fillType;
    ViewModelInspectedValue<Graphic, VTColor> m_solidFillColor;
    ViewModelInspectedValue<Graphic, FillColorStops> m_gradientColorStops;
    ViewModelInspectedValue<Graphic, double> m_gradientAngle;
    ViewModelInspectedValue<Graphic, bool> m_linearGradient;
    ViewModelInspectedValue<Graphic, VTColor> m_backgroundColor;
    ViewModelInspectedValue<Graphic, double> m_stippleFrequency;
    ViewModelInspectedValue<Graphic, double> m_stippleWidth;
    ViewModelInspectedValue<Graphic, double> m_squiggleFrequency;
    ViewModelInspectedValue<Graphic, double> m_squiggleWidth;
    ViewModelInspectedValue<Graphic, VTColor> m_plasticBackgroundColor;
    ViewModelInspectedValue<Graphic, double> m_plasticCurve;
    ViewModelInspectedValue<Graphic, double> m_markerSpacing;
    ViewModelInspectedValue<Graphic, double> m_markerPattern;
    ViewModelInspectedValue<Graphic, double> m_markerWidth;
    ViewModelInspectedValue<Graphic, VTBlendMode> m_blendMode;
    ViewModelInspectedValue<Graphic, VTFillFilterType> m_effect;
    ViewModelInspectedValue<Graphic, double> m_effectValue;

    struct StopsDrag
    {
        std::weak_ptr<VTModel> canvas; ///< whose undo registration is off during the drag
        TavloViewModel *window = nullptr; ///< whose previewingControlDrag is on, while it lives
        std::weak_ptr<const bool> windowAlive;
        std::vector<std::pair<std::weak_ptr<Graphic>, std::shared_ptr<const FillStyleElement>>> fills;
    };
    std::optional<StopsDrag> m_stopsDrag;

    bool m_inspectingCanvasGraphic;
    ObservableValue<bool> m_centeringGradient {false};
    bool m_updatingPalette = false;
};
