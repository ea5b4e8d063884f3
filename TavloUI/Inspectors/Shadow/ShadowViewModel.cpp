/*
 * Gathers the shadow properties of the inspected graphics and writes edits back to them. The
 * setters defined here derive a new style from each graphic's current one and store it, so the
 * other properties carry over. updatePalette gathers all the values from one list of graphics
 * before it announces the refresh. An offset drag runs through beginOffsetDrag, dragOffset and
 * endOffsetDrag, which share the undo manager and the state of its group.
 */
#include "ShadowViewModel.h"

#include <TavloUI/Inspectors/InspectedNumbers.h>
#include <TavloUI/Inspectors/StyleColorCell.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Styles/ShadowStyleElement.h>

#include <Vanta/UndoManager.h>

#include <algorithm>
#include <utility>

namespace {

/// Stores the shadow `change` makes of the graphic's current one.
template<typename Change>
void changeShadow(Graphic &graphic, Change change)
{
    // The style is dereferenced unchecked, here and in the getters, so a graphic without a shadow
    // must still have a style object.
    graphic.setShadowStyle(change(*graphic.shadowStyle()));
}

/// A colour picked for a graphic without shadow gives it one that casts on what is below.
std::shared_ptr<const ShadowStyleElement> shadowTurnedOn(const ShadowStyleElement &shadow)
{
    return shadow.styleWithDraws(true)->styleWithShadowType(VTShadowType::BelowEverything);
}

} // namespace

ShadowViewModel::ShadowViewModel(TavloViewModel *viewModel)
    : GraphicInspectorViewModel(viewModel),
      m_shadowType(ViewModelInspectedValue<Graphic, VTShadowType>::withValueGetter(
          [](Graphic &g) { return g.shadowStyle()->shadowType(); },
          [](Graphic &g, const VTShadowType &type) { changeShadow(g, [type](const auto &s) { return s.styleWithShadowType(type); }); })),
      m_fuzziness(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &g) { return g.shadowStyle()->fuzziness(); },
          [](Graphic &g, const double &blur) {
              // A value that fails the check is dropped silently and the graphic keeps its blur;
              // the offset setters work the same way.
              if (InspectedNumbers::isLength(blur))
                  changeShadow(g, [blur](const auto &s) { return s.styleWithFuzziness(blur); });
          })),
      m_shadowColor(styleColorCell(&Graphic::shadowStyle, &Graphic::setShadowStyle, &shadowTurnedOn)),
      m_xOffset(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &g) { return g.shadowStyle()->shadowVector().x(); },
          [](Graphic &g, const double &x) {
              // Each graphic keeps its own y: setting x to 4 on shadows at (2, 3) and (5, 7) gives
              // (4, 3) and (4, 7).
              if (InspectedNumbers::isOffset(x))
                  changeShadow(g, [x](const auto &s) { return s.styleWithShadowVector(x, s.shadowVector().y()); });
          })),
      m_yOffset(ViewModelInspectedValue<Graphic, double>::withValueGetter(
          [](Graphic &g) { return g.shadowStyle()->shadowVector().y(); },
          [](Graphic &g, const double &y) {
              if (InspectedNumbers::isOffset(y))
                  changeShadow(g, [y](const auto &s) { return s.styleWithShadowVector(s.shadowVector().x(), y); });
          })),
      m_shadowOffset(ViewModelInspectedValue<Graphic, QPointF>::withValueGetter(
          [](Graphic &g) { return g.shadowStyle()->shadowVector(); },
          [](Graphic &g, const QPointF &offset) {
              if (InspectedNumbers::isOffset(offset.x()) && InspectedNumbers::isOffset(offset.y()))
                  changeShadow(g, [&offset](const auto &s) { return s.styleWithShadowVector(offset); });
          }))
{
}

ShadowViewModel::~ShadowViewModel()
{
    // Closes an undo group still open if the view model goes in the middle of a drag.
    endOffsetDrag();
}

void ShadowViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    m_shadowType.update(graphics, *this);
    m_fuzziness.update(graphics, *this);
    m_shadowColor.update(graphics, *this);
    m_shadowOffset.update(graphics, *this);
    m_xOffset.update(graphics, *this);
    m_yOffset.update(graphics, *this);
    // Comes last because observers read the gathered values, which must all be new by then.
    didRefresh();
}

bool ShadowViewModel::hasShadow() const
{
    const auto types = m_shadowType.wrappedValue().allValues();
    // A single None among the types is enough for false: Inner with LowerLayers gives true, Inner
    // with None gives false, and so does an empty set.
    return types && !types->empty() && types->count(VTShadowType::None) == 0;
}

void ShadowViewModel::clearShadow()
{
    performEdit([this] {
        for (const GraphicPtr &graphic : editableGraphics())
            changeShadow(*graphic, [](const auto &s) { return s.styleWithDraws(false); });
    });
}

void ShadowViewModel::beginOffsetDrag()
{
    // Ends a drag whose release never arrived, so its group cannot enclose the new one.
    endOffsetDrag();
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    if (!canvas || !canvas->undoManager())
        return;
    // Kept for the whole drag, so the group is closed on the manager that opened it even if the
    // current canvas changes.
    m_dragUndo = canvas->undoManager();
    m_dragging = true;
}

void ShadowViewModel::dragOffset(QPointF offset)
{
    offset = QPointF(std::clamp(offset.x(), -maxDraggableOffset, maxDraggableOffset),
                     std::clamp(offset.y(), -maxDraggableOffset, maxDraggableOffset));
    // Without a drag under way the offset is still set, only without a group of its own.
    UndoManager *undo = m_dragging ? m_dragUndo : nullptr;
    // The group opens with the first move: a click without a move leaves no step.
    if (undo && !m_dragGroupOpen) {
        undo->beginUndoGrouping();
        m_dragGroupOpen = true;
    }
    m_shadowOffset.setWrappedValue(MultipleValues<QPointF>::one(offset));
}

void ShadowViewModel::endOffsetDrag()
{
    // The release, the next press and the destructor can all call this; clearing the flag as it is
    // read makes a repeated call do nothing.
    if (!std::exchange(m_dragging, false))
        return;
    UndoManager *undo = std::exchange(m_dragUndo, nullptr);
    // The group closes even when the canvas went during the drag.
    if (std::exchange(m_dragGroupOpen, false) && undo)
        undo->endUndoGrouping();
}
