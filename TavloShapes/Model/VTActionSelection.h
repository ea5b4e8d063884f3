#pragma once
// The graphics browse mode acts on: the ones picked whose click runs an action (a link).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/VFSelectionSet.h>

class TAVLOSHAPES_EXPORT VTActionSelection
{
public:
    explicit VTActionSelection(const VFSelectionSet<Graphic> &selectionSet);
    /// The picked graphics still alive, in picking order.
    GraphicList graphics() const { return m_set.objects(); }
    /// Those of them (or of their group members) that carry an action.
    GraphicList graphicsWithActions() const;
    bool containsGraphic(const Graphic *graphic) const { return m_set.contains(graphic); }

private:
    VFSelectionSet<Graphic> m_set;
};
