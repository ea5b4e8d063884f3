/*
 * Shows and edits the automatic layout settings of the inspected canvases and starts a layout on
 * request. Most values are built by layoutValue, which reads a canvas's LayoutInfo without
 * creating one and creates it on a write. updatePalette passes one list of canvases to those
 * values, refreshes the nested object rank view model and then announces the refresh. layOutNow
 * works separately: it marks the editable canvases inside an edit and leaves the layout itself to
 * a timer.
 */
#include "DocumentLayoutViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Layout/LayoutManager.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <cmath>

namespace {

using Cell = ViewModelInspectedValue<VTModel, double>;

// A setting of the canvas's layout settings: `fallback` (or nothing) without them; a write
// gives the canvas its settings first.
template<typename Value>
ViewModelInspectedValue<VTModel, Value> layoutValue(std::function<std::optional<Value>(const LayoutInfo &)> getter,
                                                   std::function<void(LayoutInfo &, const Value &)> setter,
                                                   std::optional<Value> fallback)
{
    return ViewModelInspectedValue<VTModel, Value>(
        [getter, fallback](VTModel &canvas) -> std::optional<Value> {
            // Reading leaves a canvas without settings as it is, so merely showing the palette
            // does not change the document. The fallback is what such a canvas displays, and with
            // nullopt it contributes no value.
            const std::shared_ptr<LayoutInfo> info = canvas.layoutInfo();
            return info ? getter(*info) : fallback;
        },
        [setter](VTModel &canvas, const Value &value) { setter(CanvasInspectorViewModel::ensureLayoutInfo(canvas), value); });
}

// A length kept in inches, shown in points; lengths that are not positive numbers are refused.
Cell inchLength(double (LayoutInfo::*getter)() const, void (LayoutInfo::*setter)(double))
{
    return layoutValue<double>([getter](const LayoutInfo &info) { return std::optional((info.*getter)() * DocumentLayoutViewModel::pointsPerInch); },
                               [setter](LayoutInfo &info, const double &points) {
                                   // Zero is accepted; negative, infinite and NaN lengths are
                                   // dropped and the stored length stays. A value equal to
                                   // pointsPerInch is stored as 1.
                                   if (std::isfinite(points) && points >= 0)
                                       (info.*setter)(points / DocumentLayoutViewModel::pointsPerInch);
                               },
                               std::nullopt);
}

Cell storedLength(double (LayoutInfo::*getter)() const, void (LayoutInfo::*setter)(double), std::optional<double> fallback)
{
    // The number is passed through in the unit LayoutInfo keeps, without the conversion inchLength
    // does. The caller picks the fallback: 2.0 for the circular line length, for instance, and
    // none for the force-directed separation.
    return layoutValue<double>([getter](const LayoutInfo &info) { return std::optional((info.*getter)()); },
                               [setter](LayoutInfo &info, const double &value) {
                                   if (std::isfinite(value) && value >= 0)
                                       (info.*setter)(value);
                               },
                               fallback);
}

} // namespace

QString LayoutTypes::rawValue(LayoutType type)
{
    // These are Graphviz engine names and the form in which LayoutInfo keeps the choice, so a
    // changed spelling would no longer match settings already written. The return after the switch
    // serves only values outside the enumeration.
    switch (type) {
    case LayoutType::hierarchical: return QStringLiteral("dot");
    case LayoutType::forceDirected: return QStringLiteral("neato");
    case LayoutType::circular: return QStringLiteral("circo");
    case LayoutType::radial: return QStringLiteral("twopi");
    }
    return QStringLiteral("dot");
}

std::optional<LayoutType> LayoutTypes::fromRawValue(const QString &engine)
{
    // Searching through rawValue keeps the spellings in one place, but a new layout type must also
    // be added to this list. The match is exact. A name such as "fdp" gives nullopt, which the
    // layoutType value then shows as hierarchical.
    for (LayoutType type : {LayoutType::hierarchical, LayoutType::forceDirected, LayoutType::circular, LayoutType::radial})
        if (rawValue(type) == engine)
            return type;
    return std::nullopt;
}

// Object rank --------------------------------------------------------------------------------------

LayoutObjectRankViewModel::LayoutObjectRankViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel)
    , objectRank(
          [](Graphic &graphic) -> std::optional<LayoutRankSetting> {
              // Ranks are kept in the canvas's settings, not in the graphic. A graphic without a
              // canvas, or on a canvas without settings, therefore reads as Any.
              const VTModel *canvas = graphic.model();
              const std::shared_ptr<LayoutInfo> info = canvas ? canvas->layoutInfo() : nullptr;
              return info ? info->rankForGraphic(graphic) : LayoutRankSetting::Any;
          },
          [](Graphic &graphic, const LayoutRankSetting &rank) {
              VTModel *canvas = graphic.model();
              // Without a canvas there is nowhere to keep a rank, so the write is dropped before
              // ensureLayoutInfo needs one.
              if (!canvas)
                  return;
              LayoutInfo &info = CanvasInspectorViewModel::ensureLayoutInfo(*canvas);
              const std::vector<Graphic *> one {&graphic};
              switch (rank) {
              case LayoutRankSetting::Any: info.makeGraphicsAnyRank(one); break;
              case LayoutRankSetting::Min: info.makeGraphicsMinRank(one); break;
              case LayoutRankSetting::Max: info.makeGraphicsMaxRank(one); break;
              case LayoutRankSetting::Same: info.makeGraphicsSameRank(one); break;
              }
          })
{
}

void LayoutObjectRankViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    objectRank.update(inspectedGraphics(), *this);
}

// Layout settings ------------------------------------------------------------------------------------

DocumentLayoutViewModel::DocumentLayoutViewModel(TavloViewModel *viewModel)
    : CanvasInspectorViewModel(viewModel, WithoutSelection::showsNothing)
    , layoutType(layoutValue<LayoutType>(
          [](const LayoutInfo &info) { return std::optional(LayoutTypes::fromRawValue(info.layoutEngine()).value_or(LayoutType::hierarchical)); },
          [](LayoutInfo &info, const LayoutType &type) { info.setLayoutEngine(LayoutTypes::rawValue(type)); },
          LayoutType::hierarchical))
    , layoutOrientation(layoutValue<LayoutOrientation>(
          [](const LayoutInfo &info) -> std::optional<LayoutOrientation> {
              // The stored orientation is a plain int, so it is checked before the cast. A 4, for
              // example, gives no value instead of an orientation the enumeration does not have.
              const int orientation = info.hierarchicalOrientation();
              if (orientation < 0 || orientation > 3)
                  return std::nullopt;
              return LayoutOrientation(orientation);
          },
          [](LayoutInfo &info, const LayoutOrientation &orientation) { info.setHierarchicalOrientation(int(orientation)); },
          LayoutOrientation::topToBottom))
    , verticalSpacing(layoutValue<double>(
          [](const LayoutInfo &info) { return std::optional((info.isVertical() ? info.dotRankSep() : info.dotNodeSep()) * pointsPerInch); },
          [](LayoutInfo &info, const double &points) {
              if (!std::isfinite(points) || points < 0)
                  return;
              // Ranks follow one another along the layout direction, so the vertical gap is the
              // rank separation in a vertical layout and the node separation otherwise. With ranks
              // 1 inch and nodes 0.5 inch apart, turning the layout swaps the two displayed
              // spacings while the stored numbers stay. The getter must branch the same way.
              if (info.isVertical())
                  info.setDotRankSep(points / pointsPerInch);
              else
                  info.setDotNodeSep(points / pointsPerInch);
          },
          std::nullopt))
    , horizontalSpacing(layoutValue<double>(
          [](const LayoutInfo &info) { return std::optional((info.isVertical() ? info.dotNodeSep() : info.dotRankSep()) * pointsPerInch); },
          [](LayoutInfo &info, const double &points) {
              if (!std::isfinite(points) || points < 0)
                  return;
              // The mirror image of verticalSpacing: the two must always pick opposite
              // separations, or editing one spacing would change the other.
              if (info.isVertical())
                  info.setDotNodeSep(points / pointsPerInch);
              else
                  info.setDotRankSep(points / pointsPerInch);
          },
          std::nullopt))
    , forceDirectedLineLength(inchLength(&LayoutInfo::neatoLineLength, &LayoutInfo::setNeatoLineLength))
    , forceDirectedSeparationLength(storedLength(&LayoutInfo::neatoSeparation, &LayoutInfo::setNeatoSeparation, std::nullopt))
    , circularLineLength(storedLength(&LayoutInfo::circoMinDist, &LayoutInfo::setCircoMinDist, 2.0))
    , radialLineLength(storedLength(&LayoutInfo::twoPiRankSep, &LayoutInfo::setTwoPiRankSep, 2.0))
    , radialSeparationLength(storedLength(&LayoutInfo::twoPiSeparation, &LayoutInfo::setTwoPiSeparation, 0.0))
    , autoLayout(ViewModelInspectedValue<VTModel, bool>::withValueGetter(
          [](VTModel &canvas) { return autolayoutToggle(canvas); },
          [](VTModel &canvas, const bool &on) { setAutolayoutToggle(canvas, on); }))
    , includeUnconnected(ViewModelInspectedValue<VTModel, bool>::withValueGetter(
          [](VTModel &canvas) { return layoutTargetToggle(canvas); },
          [](VTModel &canvas, const bool &on) { setLayoutTargetToggle(canvas, on); }))
    , forceDirectedPreventOverlap(layoutValue<bool>([](const LayoutInfo &info) { return std::optional(!info.neatoOverlap()); },
                                                    [](LayoutInfo &info, const bool &prevent) { info.setNeatoOverlap(!prevent); },
                                                    std::nullopt))
    , radialPreventOverlap(layoutValue<bool>([](const LayoutInfo &info) { return std::optional(!info.twoPiOverlap()); },
                                             [](LayoutInfo &info, const bool &prevent) { info.setTwoPiOverlap(!prevent); },
                                             std::nullopt))
    , m_objectRank(std::make_shared<LayoutObjectRankViewModel>(viewModel))
{
}

void DocumentLayoutViewModel::setViewModel(TavloViewModel *viewModel)
{
    CanvasInspectorViewModel::setViewModel(viewModel);
    // The rank view model is a separate object with its own view model pointer, so a change of
    // window has to be passed on to it, as does invalidate below.
    m_objectRank->setViewModel(viewModel);
}

void DocumentLayoutViewModel::invalidate()
{
    CanvasInspectorViewModel::invalidate();
    m_objectRank->invalidate();
}

void DocumentLayoutViewModel::updatePalette()
{
    CanvasInspectorViewModel::updatePalette();
    // One list serves all the canvas values, so they describe the same canvases. A newly added
    // value needs its own update call here, or it will not follow the selection.
    const std::vector<VTModelPtr> canvases = inspectedCanvases();
    layoutType.update(canvases, *this);
    layoutOrientation.update(canvases, *this);
    verticalSpacing.update(canvases, *this);
    horizontalSpacing.update(canvases, *this);
    forceDirectedLineLength.update(canvases, *this);
    forceDirectedSeparationLength.update(canvases, *this);
    circularLineLength.update(canvases, *this);
    radialLineLength.update(canvases, *this);
    radialSeparationLength.update(canvases, *this);
    autoLayout.update(canvases, *this);
    includeUnconnected.update(canvases, *this);
    forceDirectedPreventOverlap.update(canvases, *this);
    radialPreventOverlap.update(canvases, *this);
    // The ranks are refreshed before didRefresh, so observers that read them find them up to date.
    m_objectRank->updatePalette();
    didRefresh();
}

bool DocumentLayoutViewModel::autolayoutToggle(const VTModel &canvas)
{
    // Only 2 counts as on. A canvas without settings, or with another number such as 1, reads as
    // off, and the setter writes 2 or 0.
    return canvas.layoutInfo() && canvas.layoutInfo()->autoLayout() == 2;
}

void DocumentLayoutViewModel::setAutolayoutToggle(VTModel &canvas, bool on)
{
    ensureLayoutInfo(canvas).setAutoLayout(on ? 2 : 0);
}

bool DocumentLayoutViewModel::layoutTargetToggle(const VTModel &canvas)
{
    // Target 0 takes in every graphic of the canvas and 1 only the connected ones, as
    // scheduleLayout applies it. Without settings the toggle reads as off.
    return canvas.layoutInfo() && canvas.layoutInfo()->layoutTarget() == 0;
}

void DocumentLayoutViewModel::setLayoutTargetToggle(VTModel &canvas, bool on)
{
    ensureLayoutInfo(canvas).setLayoutTarget(on ? 0 : 1);
}

void DocumentLayoutViewModel::layOutNow()
{
    const double delay = VFPreference::preferenceForKey(QString::fromLatin1(DelayPreferenceKey))->doubleValue();
    // The lambda captures the local delay by reference, so performEdit has to run it before
    // returning.
    performEdit([&] {
        for (const VTModelPtr &canvas : editableCanvases()) {
            // A canvas whose layout is already queued is skipped, so repeated requests do not pile
            // up timers for it.
            if (LayoutManager::layoutOperationInQueue(canvas.get()))
                continue;
            ensureLayoutInfo(*canvas).setLayoutNow(true);
            // A NaN, infinite or negative preference becomes a delay of 0. Even then the layout
            // starts from the event loop and not inside this edit.
            scheduleLayout(canvas, std::isfinite(delay) && delay > 0 ? delay : 0.0);
        }
    });
}

void DocumentLayoutViewModel::scheduleLayout(const VTModelPtr &canvas, double seconds)
{
    // The cap of 3600 seconds keeps the milliseconds at 3,600,000 or less, well within an int;
    // 0.25 seconds becomes 250. The callback holds its own canvas pointer and runs in the context
    // of qApp, so it does not need this view model to exist when it fires.
    QTimer::singleShot(int(std::min(seconds, 3600.0) * 1000), qApp, [canvas] {
        LayoutManager *manager = LayoutManager::layoutManagerForModel(canvas.get());
        const std::shared_ptr<LayoutInfo> info = canvas->layoutInfo();
        // Manager, settings and validity are looked up when the timer fires, because the canvas
        // may have changed during the delay. The layout target below is read then too, so a toggle
        // switched in the meantime takes effect.
        if (!manager || !info || canvas->isInvalid())
            return;
        manager->layoutGraphics(info->layoutTarget() == 1 ? canvas->connectedGraphics() : canvas->graphics(), true);
    });
}
