#include "GeometryViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(geometryLog, "vantatavlo.inspectors.geometry", QtWarningMsg)

using Anchor = Graphic::AnchorPoint;

/// A length a write may give a graphic: positive, finite and not absurdly large.
bool acceptableLength(double length)
{
    return std::isfinite(length) && length > 0 && length <= GeometryViewModel::maximumLength;
}

/// A coordinate a write may move to.
bool acceptableCoordinate(double coordinate)
{
    return std::isfinite(coordinate) && std::abs(coordinate) <= GeometryViewModel::maximumLength;
}

/// How far an edge moves when a length grows by `growth` with the anchor at `x`: the anchored
/// edge (or the centre) stays where it is.
double shift(RelativeXPosition x, double growth)
{
    switch (x) {
    case RelativeXPosition::left:
        return 0;
    case RelativeXPosition::center:
        return growth * -0.5;
    case RelativeXPosition::right:
        return -growth;
    }
    return 0;
}

double shift(RelativeYPosition y, double growth)
{
    switch (y) {
    case RelativeYPosition::top:
        return 0;
    case RelativeYPosition::center:
        return growth * -0.5;
    case RelativeYPosition::bottom:
        return -growth;
    }
    return 0;
}

/// Moves or sizes `graphic` by `change`, unless it or its geometry is locked; a group then
/// takes the bounds of its laid-out members again.
void changeGeometry(Graphic &graphic, const std::function<void()> &change)
{
    if (graphic.isLocked() || graphic.geometryLocked())
        return;
    change();
    if (auto *group = cachedDowncast<Group>(&graphic))
        group->resetBoundsIfNeeded();
}

/// A text shape that grows to fit its text wraps it once its width is set, so that the text
/// follows the new size.
void wrapTextToSize(Graphic &graphic)
{
    auto *solid = cachedDowncast<SolidGraphic>(&graphic);
    if (solid && solid->textFlow() == VTTextFlow::ResizeToFit && !solid->autoWrap())
        solid->setAutoWrap(true);
}

/// Gives `graphic` a new width (`horizontal`) or height from `value` with the anchor at `x`,
/// `y`. With proportional scaling the other side follows, unless the graphic's side is 0 and
/// gives no proportion. Lengths that are no positive finite number of sensible size are
/// refused and change nothing, as is any length for a side of a group or line that is 0: it
/// has nothing to stretch.
void resize(Graphic &graphic, const UnitValue &value, bool horizontal, RelativeXPosition x, RelativeYPosition y)
{
    const QRectF bounds = graphic.geometricBounds();
    const double current = horizontal ? bounds.width() : bounds.height();
    const double other = horizontal ? bounds.height() : bounds.width();
    const double length = value.isPercentage ? current * value.value : value.value;
    if (!acceptableLength(length))
        return;
    if (current <= 0 && (graphic.asGroup() || cachedDowncast<LineGraphic>(&graphic)))
        return;
    const bool proportional = (graphic.scalingOptions() & Graphic::MaintainAspectRatio) && current > 0;
    const double factor = proportional ? length / current : 1.0;
    const double otherLength = proportional ? other * factor : other;
    if (proportional && !acceptableLength(otherLength))
        return;
    QRectF target = bounds;
    if (horizontal) {
        target.setRect(bounds.x() + shift(x, length - current), bounds.y(), length, otherLength);
        if (proportional)
            target.moveTop(bounds.y() + shift(y, otherLength - other));
        wrapTextToSize(graphic);
    } else {
        target.setRect(bounds.x(), bounds.y() + shift(y, length - current), otherLength, length);
        if (proportional)
            target.moveLeft(bounds.x() + shift(x, otherLength - other));
    }
    graphic.possiblyScaleGraphicByScalingFactor(factor);
    graphic.setBounds(target);
}

} // namespace

// Anchors -----------------------------------------------------------------------------------------

RelativeXPosition nextPosition(RelativeXPosition position)
{
    switch (position) {
    case RelativeXPosition::left:
        return RelativeXPosition::center;
    case RelativeXPosition::center:
        return RelativeXPosition::right;
    case RelativeXPosition::right:
        break;
    }
    return RelativeXPosition::left;
}

RelativeYPosition nextPosition(RelativeYPosition position)
{
    switch (position) {
    case RelativeYPosition::top:
        return RelativeYPosition::center;
    case RelativeYPosition::center:
        return RelativeYPosition::bottom;
    case RelativeYPosition::bottom:
        break;
    }
    return RelativeYPosition::top;
}

namespace {

struct AnchorEntry
{
    RelativeXPosition x;
    RelativeYPosition y;
    Anchor anchor;
};

constexpr AnchorEntry anchorTable[] = {
    {RelativeXPosition::left, RelativeYPosition::top, Anchor::TopLeft},
    {RelativeXPosition::left, RelativeYPosition::center, Anchor::LeftMid},
    {RelativeXPosition::left, RelativeYPosition::bottom, Anchor::BottomLeft},
    {RelativeXPosition::center, RelativeYPosition::top, Anchor::TopMid},
    {RelativeXPosition::center, RelativeYPosition::center, Anchor::Center},
    {RelativeXPosition::center, RelativeYPosition::bottom, Anchor::BottomMid},
    {RelativeXPosition::right, RelativeYPosition::top, Anchor::TopRight},
    {RelativeXPosition::right, RelativeYPosition::center, Anchor::RightMid},
    {RelativeXPosition::right, RelativeYPosition::bottom, Anchor::BottomRight},
};

} // namespace

Graphic::AnchorPoint anchorPointFor(RelativeXPosition x, RelativeYPosition y)
{
    for (const AnchorEntry &entry : anchorTable)
        if (entry.x == x && entry.y == y)
            return entry.anchor;
    return Anchor::TopLeft;
}

std::pair<RelativeXPosition, RelativeYPosition> relativePositionsFor(Graphic::AnchorPoint anchor)
{
    for (const AnchorEntry &entry : anchorTable)
        if (entry.anchor == anchor)
            return {entry.x, entry.y};
    return {RelativeXPosition::left, RelativeYPosition::top};
}

// GeometryScaleOptionsViewModel -------------------------------------------------------------------

GeometryScaleOptionsViewModel::GeometryScaleOptionsViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel),
      m_maintainAspectRatio(ViewModelInspectedValue<Graphic, bool>::withAccessors(&Graphic::maintainAspectRatio,
                                                                                  &Graphic::setMaintainAspectRatio)),
      m_scaleStroke(ViewModelInspectedValue<Graphic, bool>::withAccessors(&Graphic::scaleStroke, &Graphic::setScaleStroke)),
      m_scaleFont(ViewModelInspectedValue<Graphic, bool>::withAccessors(&Graphic::scaleFont, &Graphic::setScaleFont))
{
}

bool GeometryScaleOptionsViewModel::noGraphicMaintainsAspectRatio() const
{
    // Catching up may gather the graphics anew: both ends come from the list it leaves.
    const GraphicList &graphics = current(m_graphics);
    return std::none_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) { return graphic->maintainAspectRatio(); });
}

GraphicList GeometryScaleOptionsViewModel::inspectedGraphics() const
{
    GraphicList graphics = GraphicInspectorViewModel::inspectedGraphics();
    std::erase_if(graphics, [](const GraphicPtr &graphic) { return graphic->asGroup() != nullptr; });
    return graphics;
}

std::vector<InspectedObject> GeometryScaleOptionsViewModel::editableObjects() const
{
    if (m_inspectedType != GeometryInspectedType::graphics && m_inspectedType != GeometryInspectedType::labels)
        return {};
    return GraphicInspectorViewModel::editableObjects();
}

void GeometryScaleOptionsViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const bool showsGraphics =
        m_inspectedType == GeometryInspectedType::graphics || m_inspectedType == GeometryInspectedType::artboards;
    m_graphics = showsGraphics ? inspectedGraphics() : GraphicList();
    m_maintainAspectRatio.update(m_graphics, *this);
    m_scaleStroke.update(m_graphics, *this);
    m_scaleFont.update(m_graphics, *this);
    didRefresh();
}

// GeometryViewModel -------------------------------------------------------------------------------

GeometryViewModel::GeometryViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel), m_scaleOptions(std::make_shared<GeometryScaleOptionsViewModel>(viewModel))
{
}

void GeometryViewModel::invalidate()
{
    m_scaleOptions->invalidate();
    GraphicInspectorViewModel::invalidate();
}

GeometryInspectedType GeometryViewModel::inspectedType() const
{
    if (!inspectedGuides().empty())
        return GeometryInspectedType::guides;
    const GraphicList graphics = inspectedGraphics();
    if (!inspectedKnobs().empty() && !graphics.empty())
        return GeometryInspectedType::points;
    const bool onArtboard = std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
        return graphic->layer() && graphic->layer()->isArtboardLayer();
    });
    return onArtboard ? GeometryInspectedType::artboards : GeometryInspectedType::graphics;
}

void GeometryViewModel::setRelativeXPosition(RelativeXPosition position)
{
    m_relativeX = position;
    updatePalette();
}

void GeometryViewModel::setRelativeYPosition(RelativeYPosition position)
{
    m_relativeY = position;
    updatePalette();
}

void GeometryViewModel::setAnchorPoint(Graphic::AnchorPoint anchor)
{
    const auto [x, y] = relativePositionsFor(anchor);
    setRelativeXPosition(x);
    setRelativeYPosition(y);
}

std::vector<std::shared_ptr<VTKnob>> GeometryViewModel::knobObjects() const
{
    std::vector<std::shared_ptr<VTKnob>> knobs;
    for (const VTKnob &knob : inspectedKnobs())
        knobs.push_back(std::make_shared<VTKnob>(knob));
    return knobs;
}

std::vector<InspectedObject> GeometryViewModel::editableObjects() const
{
    std::vector<InspectedObject> objects;
    switch (inspectedType()) {
    case GeometryInspectedType::points:
        if (viewModel() && !viewModel()->readOnly())
            for (const std::shared_ptr<VTKnob> &knob : knobObjects())
                objects.emplace_back(knob);
        return objects;
    case GeometryInspectedType::guides:
        if (viewModel() && !viewModel()->readOnly())
            for (const std::shared_ptr<VTManualGuide> &guide : inspectedGuides())
                objects.emplace_back(guide);
        return objects;
    default:
        return GraphicInspectorViewModel::editableObjects();
    }
}

void GeometryViewModel::flipHorizontally()
{
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics())
            graphic->flipHorizontally();
    });
}

void GeometryViewModel::flipVertically()
{
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics())
            graphic->flipVertically();
    });
}

void GeometryViewModel::configureGraphics(const QPointF &origin)
{
    // The cells hold the view model weakly: once it is gone, they read 0 and write nothing.
    const std::weak_ptr<InspectorViewModel> weak = weak_from_this();
    auto alive = [weak] { return std::static_pointer_cast<GeometryViewModel>(weak.lock()); };
    auto position = [alive, origin](bool horizontal) {
        return std::make_pair(
            [alive, origin, horizontal](Graphic &graphic) -> std::optional<double> {
                const auto self = alive();
                if (!self)
                    return 0.0;
                const QPointF knob = graphic.knobPoint(self->anchorPoint());
                return horizontal ? knob.x() - origin.x() : knob.y() - origin.y();
            },
            [alive, horizontal](Graphic &graphic, const double &value) {
                const auto self = alive();
                VTModel *canvas = graphic.model();
                if (!self || !canvas)
                    return;
                // Measured from the canvas's own origin at the time of the write.
                const QPointF o = canvas->rulerOrigin();
                if (!acceptableCoordinate(value) || !acceptableCoordinate((horizontal ? o.x() : o.y()) + value))
                    return;
                changeGeometry(graphic, [&] {
                    const QRectF bounds = graphic.geometricBounds();
                    const QPointF knob = graphic.knobPoint(self->anchorPoint());
                    const double d = horizontal ? (knob.x() - o.x()) - value : (knob.y() - o.y()) - value;
                    graphic.setBounds(bounds.translated(horizontal ? -d : 0, horizontal ? 0 : -d));
                });
            });
    };
    auto [xGet, xSet] = position(true);
    m_graphicX.configure(xGet, xSet);
    auto [yGet, ySet] = position(false);
    m_graphicY.configure(yGet, ySet);

    auto size = [alive](bool horizontal) {
        return std::make_pair(
            [horizontal](Graphic &graphic) -> std::optional<UnitValue> {
                const QRectF bounds = graphic.geometricBounds();
                return UnitValue::length(horizontal ? bounds.width() : bounds.height());
            },
            [alive, horizontal](Graphic &graphic, const UnitValue &value) {
                const auto self = alive();
                if (!self)
                    return;
                changeGeometry(graphic, [&] {
                    resize(graphic, value, horizontal, self->relativeXPosition(), self->relativeYPosition());
                });
            });
    };
    auto [wGet, wSet] = size(true);
    m_width.configure(wGet, wSet);
    auto [hGet, hSet] = size(false);
    m_height.configure(hGet, hSet);

    auto angle = [alive](bool rotation) {
        return std::make_pair(
            [rotation](Graphic &graphic) -> std::optional<double> {
                return rotation ? graphic.rotation() : graphic.skewX();
            },
            [alive, rotation](Graphic &graphic, const double &degrees) {
                const auto self = alive();
                if (!self || graphic.isLocked() || !std::isfinite(degrees))
                    return;
                if (rotation) {
                    // rotate() turns further by its angle: the field gives the angle to stand at.
                    graphic.rotate(degrees - graphic.rotation(), self->anchorPoint());
                    if (const auto &connection = graphic.labelConnection())
                        connection->setRotationType(VTRotationType::Custom);
                } else {
                    graphic.skew(degrees - graphic.skewX(), self->anchorPoint());
                }
                if (auto *group = cachedDowncast<Group>(&graphic))
                    group->resetBoundsIfNeeded();
            });
    };
    auto [rGet, rSet] = angle(true);
    m_rotation.configure(rGet, rSet);
    auto [sGet, sSet] = angle(false);
    m_skewX.configure(sGet, sSet);
}

void GeometryViewModel::configureGuides(const QPointF &origin)
{
    auto guide = [this, origin](bool vertical) {
        const std::weak_ptr<InspectorViewModel> weak = weak_from_this();
        return std::make_pair(
            [origin, vertical](VTManualGuide &guide) -> std::optional<double> {
                if (guide.isVertical() != vertical)
                    return std::nullopt;
                return guide.position() - (vertical ? origin.x() : origin.y());
            },
            [weak, origin, vertical](VTManualGuide &guide, const double &value) {
                const auto self = weak.lock();
                VTModel *canvas = self && self->viewModel() ? self->viewModel()->currentModel() : nullptr;
                const double target = (vertical ? origin.x() : origin.y()) + value;
                if (!canvas || guide.isVertical() != vertical || !acceptableCoordinate(value)
                    || !acceptableCoordinate(target))
                    return;
                const double d = guide.position() - target;
                NotificationCenter::defaultCenter().post(QString::fromLatin1(VTManualGuide::VTManualGuideWillChangeNotification));
                const std::vector<std::shared_ptr<VTManualGuide>> guides = canvas->allGuides();
                const auto found = std::find_if(guides.begin(), guides.end(),
                                                [&](const auto &candidate) { return candidate.get() == &guide; });
                if (found != guides.end())
                    canvas->setGuidePosition(*found, guide.position() - d);
            });
    };
    auto [xGet, xSet] = guide(true);
    m_guideX.configure(xGet, xSet);
    auto [yGet, ySet] = guide(false);
    m_guideY.configure(yGet, ySet);
}

void GeometryViewModel::configurePoints(const QPointF &origin, const GraphicPtr &graphic)
{
    const std::weak_ptr<Graphic> weakGraphic = graphic;
    auto point = [origin, weakGraphic](bool horizontal) {
        return std::make_pair(
            [origin, weakGraphic, horizontal](VTKnob &knob) -> std::optional<double> {
                const GraphicPtr owner = weakGraphic.lock();
                if (!owner || knob.knobType != VTKnob::PathPoint)
                    return std::nullopt;
                const QPointF p = owner->pointForSelectedKnob(knob);
                return horizontal ? p.x() - origin.x() : p.y() - origin.y();
            },
            [origin, weakGraphic, horizontal](VTKnob &knob, const double &value) {
                const GraphicPtr owner = weakGraphic.lock();
                const double target = (horizontal ? origin.x() : origin.y()) + value;
                if (!owner || owner->isLocked() || !acceptableCoordinate(value) || !acceptableCoordinate(target))
                    return;
                const QPointF p = owner->pointForSelectedKnob(knob);
                owner->setPointForSelectedKnob(horizontal ? QPointF(target, p.y()) : QPointF(p.x(), target), knob, false,
                                               false);
            });
    };
    auto [xGet, xSet] = point(true);
    m_pointX.configure(xGet, xSet);
    auto [yGet, ySet] = point(false);
    m_pointY.configure(yGet, ySet);
}

void GeometryViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    if (!graphics.empty()) {
        const Graphic &first = *graphics.front();
        if (first.model() && first.model()->isTheme())
            setDisabled(true);
        else if (first.isReferenceInstance() && first.group() && first.group()->isReferenceInstance())
            setDisabled(true);
    }
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    const QPointF origin = canvas ? canvas->rulerOrigin() : QPointF();
    constexpr auto stopAtDifference = MultipleValuesGathering::StopAtFirstDifference;

    const GeometryInspectedType type = inspectedType();
    switch (type) {
    case GeometryInspectedType::graphics:
    case GeometryInspectedType::artboards:
        configureGraphics(origin);
        m_graphicX.update(graphics, *this, stopAtDifference);
        m_graphicY.update(graphics, *this, stopAtDifference);
        m_guideX.reset();
        m_pointX.reset();
        m_guideY.reset();
        m_pointY.reset();
        m_width.update(graphics, *this, stopAtDifference);
        m_height.update(graphics, *this, stopAtDifference);
        m_rotation.update(graphics, *this, stopAtDifference);
        m_skewX.update(graphics, *this, stopAtDifference);
        break;
    case GeometryInspectedType::guides:
        // Guides are never locked; in a read-only document they stay where they are.
        setDisabled(viewModel() && viewModel()->readOnly());
        configureGuides(origin);
        m_guideX.update(inspectedVerticalGuides(), *this, stopAtDifference);
        m_guideY.update(inspectedHorizontalGuides(), *this, stopAtDifference);
        m_graphicX.reset();
        m_pointX.reset();
        m_graphicY.reset();
        m_pointY.reset();
        m_width.reset();
        m_height.reset();
        m_rotation.reset();
        m_skewX.reset();
        break;
    case GeometryInspectedType::points: {
        configurePoints(origin, graphics.back());
        const std::vector<std::shared_ptr<VTKnob>> knobs = knobObjects();
        m_pointX.update(knobs, *this, stopAtDifference);
        m_pointY.update(knobs, *this, stopAtDifference);
        if (viewModel() && viewModel()->readOnly())
            setDisabled(true);
        m_graphicX.reset();
        m_guideX.reset();
        m_graphicY.reset();
        m_guideY.reset();
        m_width.reset();
        m_height.reset();
        m_rotation.reset();
        m_skewX.reset();
        break;
    }
    case GeometryInspectedType::labels:
        qCDebug(geometryLog) << "unknown geometry inspector type";
        break;
    }
    m_scaleOptions->setInspectedType(type);
    m_scaleOptions->updatePalette();
    didRefresh();
}
