#include "StrokeStyleViewModel.h"

#include <TavloUI/Inspectors/InspectedNumbers.h>
#include <TavloUI/Inspectors/StyleColorCell.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/ManualGuideColors.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <Vanta/CachedDowncast.h>

#include <algorithm>

namespace {

using StrokePtr = std::shared_ptr<const StrokeStyleElement>;

/// Stores the stroke `change` makes of the graphic's current one.
template<typename Change>
void changeStroke(Graphic &graphic, Change change)
{
    graphic.setStrokeStyle(change(*graphic.strokeStyle()));
}

/// The stroke types and their effect on drawing: None only stops drawing.
StrokePtr strokeWithType(const StrokeStyleElement &stroke, VTStrokeType type)
{
    if (type == VTStrokeType::None)
        return stroke.styleWithDraws(false);
    return stroke.styleWithDraws(true)->styleWithStrokeType(type);
}

bool isPositionType(VTStrokeType type)
{
    const auto &positions = positionTypes();
    return std::find(positions.begin(), positions.end(), type) != positions.end();
}

/// A colour picked for an unstroked graphic gives it a single stroke to show.
StrokePtr strokeTurnedOn(const StrokeStyleElement &stroke)
{
    return stroke.styleWithDraws(true)->styleWithStrokeType(VTStrokeType::Single);
}

} // namespace

StrokeStyleViewModel::StrokeStyleViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel),
      m_strokeType(ViewModelInspectedValue<Graphic, VTStrokeType>::withValueGetter(
          [](Graphic &g) {
              const VTStrokeType type = g.strokeStyle()->strokeType();
              return isPositionType(type) ? VTStrokeType::Single : type;
          },
          [](Graphic &g, const VTStrokeType &type) { changeStroke(g, [type](const auto &s) { return strokeWithType(s, type); }); })),
      m_chosenStrokeType(ViewModelInspectedValue<Graphic, VTStrokeType>::withValueGetter(
          [](Graphic &g) {
              const StrokeStyleElement &stroke = *g.strokeStyle();
              const VTStrokeType type = stroke.strokeType();
              return !stroke.draws() ? VTStrokeType::None : isPositionType(type) ? VTStrokeType::Single : type;
          },
          [](Graphic &g, const VTStrokeType &type) { changeStroke(g, [type](const auto &s) { return strokeWithType(s, type); }); })),
      m_strokePositionalType(
          [](Graphic &g) -> std::optional<VTStrokeType> {
              const VTStrokeType type = g.strokeStyle()->strokeType();
              return cachedDowncast<ShapedGraphic>(&g) && isPositionType(type) ? type : VTStrokeType::None;
          },
          [](Graphic &g, const VTStrokeType &type) {
              // Only the three positions are offered; None is no position to set.
              if (cachedDowncast<ShapedGraphic>(&g) && isPositionType(type))
                  changeStroke(g, [type](const auto &s) { return strokeWithType(s, type); });
          }),
      m_strokeColor(styleColorCell(&Graphic::strokeStyle, &Graphic::setStrokeStyle, &strokeTurnedOn)),
      m_gapColor(ViewModelInspectedValue<Graphic, VTColor>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->gapColor(); },
          [](Graphic &g, const VTColor &color) { changeStroke(g, [&color](const auto &s) { return s.styleWithGapColor(color); }); })),
      m_plasticHighlightColor(ViewModelInspectedValue<Graphic, VTColor>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->plasticHighlightColor(); },
          [](Graphic &g, const VTColor &color) {
              changeStroke(g, [&color](const auto &s) { return s.styleWithPlasticHighlightColor(color); });
          })),
      m_linePattern(ViewModelInspectedValue<Graphic, VTStrokeDashType>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->linePattern(); },
          [](Graphic &g, const VTStrokeDashType &pattern) {
              changeStroke(g, [pattern](const auto &s) { return s.styleWithLinePattern(pattern); });
          })),
      m_lineJoin(ViewModelInspectedValue<Graphic, VTLineJoinStyle>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->lineJoin(); },
          [](Graphic &g, const VTLineJoinStyle &join) { changeStroke(g, [join](const auto &s) { return s.styleWithLineJoin(join); }); })),
      m_lineCap(ViewModelInspectedValue<Graphic, VTLineCapStyle>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->lineCap(); },
          [](Graphic &g, const VTLineCapStyle &cap) { changeStroke(g, [cap](const auto &s) { return s.styleWithLineCap(cap); }); })),
      m_plasticCurve(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &g) { return 1.0 - g.strokeStyle()->plasticCurve(); },
          [](Graphic &g, const double &curve) {
              if (InspectedNumbers::isFraction(curve))
                  changeStroke(g, [curve](const auto &s) { return s.styleWithPlasticCurve(1.0 - curve); });
          })),
      m_plasticHighlightAngle(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &g) { return g.strokeStyle()->plasticHighlightAngle(); },
          [](Graphic &g, const double &angle) {
              if (InspectedNumbers::isAngle(angle))
                  changeStroke(g, [angle](const auto &s) { return s.styleWithPlasticHighlightAngle(angle); });
          })),
      m_guideColor(ViewModelInspectedValue<VTManualGuide, VTColor>::withValueGetter(
          [](VTManualGuide &guide) { return VTColor::fromQColor(guide.guideColor()).value_or(VTColor::clearColor()); },
          [](VTManualGuide &, const VTColor &) {}))
{
}

GraphicList StrokeStyleViewModel::inspectedGraphics() const
{
    return inspectedGraphicsWithoutGroups();
}

GraphicList StrokeStyleViewModel::inspectedGraphicsWithoutGroups() const
{
    GraphicList graphics = GraphicInspectorViewModel::inspectedGraphics();
    std::erase_if(graphics, [](const GraphicPtr &g) { return g->asGroup() != nullptr; });
    return graphics;
}

std::vector<InspectedObject> StrokeStyleViewModel::editableObjects() const
{
    if (!isInspectingGuides())
        return GraphicInspectorViewModel::editableObjects();
    std::vector<InspectedObject> guides;
    if (viewModel() && !viewModel()->readOnly())
        for (const auto &guide : inspectedGuides())
            guides.emplace_back(guide);
    return guides;
}

void StrokeStyleViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    using Colors = MultipleValues<VTColor>;
    // The width leaves out artboards and the first inspected canvas's artboard prototype.
    const std::vector<VTModelPtr> models = inspectedModels();
    const Graphic *artboardPrototype =
        !models.empty() && models.front() ? models.front()->prototypeManager().artboardPrototype().get() : nullptr;
    m_strokeWidth.configure(
        [artboardPrototype](Graphic &g) -> std::optional<double> {
            if ((g.layer() && g.layer()->isArtboardLayer()) || &g == artboardPrototype)
                return std::nullopt;
            return g.strokeStyle()->lineWidth();
        },
        [](Graphic &g, const double &width) {
            if (InspectedNumbers::isLength(width))
                changeStroke(g, [width](const auto &s) { return s.styleWithLineWidth(width); });
        });
    // Guides are recoloured through their canvas, which keeps the undo.
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    const std::weak_ptr<VTModel> guideCanvas = canvas ? canvas->shared_from_this() : nullptr;
    m_guideColor.configure(
        [](VTManualGuide &guide) { return VTColor::fromQColor(guide.guideColor()).value_or(VTColor::clearColor()); },
        [guideCanvas](VTManualGuide &guide, const VTColor &color) {
            if (const std::shared_ptr<VTModel> owner = guideCanvas.lock())
                ManualGuideColors::setGuideColor(*owner, guide, color.toQColor());
        });
    if (isInspectingGuides()) {
        // Guides have only a colour; a read-only document keeps it.
        setDisabled(!viewModel() || viewModel()->readOnly());
        m_strokeType.show(MultipleValues<VTStrokeType>::one(VTStrokeType::Single));
        m_chosenStrokeType.show(MultipleValues<VTStrokeType>::one(VTStrokeType::Single));
        m_guideColor.update(inspectedGuides(), *this);
        m_strokeWidth.reset();
        m_strokePositionalType.reset();
        m_strokeColor.reset();
        m_gapColor.reset();
        m_plasticHighlightColor.reset();
        m_linePattern.reset();
        m_lineJoin.reset();
        m_lineCap.reset();
        m_plasticCurve.reset();
        m_plasticHighlightAngle.reset();
    } else {
        const GraphicList graphics = inspectedGraphicsWithoutGroups();
        m_strokeType.update(graphics, *this);
        m_chosenStrokeType.update(graphics, *this);
        m_strokeWidth.update(graphics, *this);
        m_strokePositionalType.update(graphics, *this);
        m_strokeColor.update(graphics, *this);
        m_gapColor.update(graphics, *this);
        m_plasticHighlightColor.update(graphics, *this);
        m_linePattern.update(graphics, *this);
        if (hasUnstrokedGraphics()) {
            m_lineJoin.reset();
            m_lineCap.reset();
        } else {
            m_lineJoin.update(graphics, *this);
            m_lineCap.update(graphics, *this);
        }
        m_plasticCurve.update(graphics, *this);
        m_plasticHighlightAngle.update(graphics, *this);
        m_guideColor.show(Colors::one(VTColor::clearColor()));
    }
    didRefresh();
}

bool StrokeStyleViewModel::hasUnstrokedGraphics() const
{
    const auto types = m_strokeType.wrappedValue().allValues();
    return types && types->count(VTStrokeType::None) > 0;
}

double StrokeStyleViewModel::plasticCurveValue() const
{
    return m_plasticCurve.wrappedValue().singleValue().value_or(0.0);
}

void StrokeStyleViewModel::setPlasticCurveValue(double curve)
{
    m_plasticCurve.setWrappedValue(MultipleValues<double>::one(curve));
}

const MultipleValues<VTColor> &StrokeStyleViewModel::strokeOrGuideColor() const
{
    return isInspectingGuides() ? m_guideColor.wrappedValue() : m_strokeColor.wrappedValue();
}

void StrokeStyleViewModel::setStrokeOrGuideColor(const MultipleValues<VTColor> &color)
{
    if (isInspectingGuides())
        m_guideColor.setWrappedValue(color);
    else
        m_strokeColor.setWrappedValue(color);
}

void StrokeStyleViewModel::clearStroke()
{
    if (isInspectingGuides())
        return;
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            changeStroke(*graphic, [](const auto &s) { return s.styleWithDraws(false); });
    });
}
