#pragma once
// Graphics that inherit from a reference graphic repaint and post their change notices when
// the reference changes. A block run through performWithoutInheritanceUpdates() holds those
// refreshes back: each instance is refreshed once when the outermost block ends, which keeps
// a run of edits to a theme from refreshing every themed graphic at each step.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <functional>

class Graphic;

class TAVLOSHAPES_EXPORT GraphicReferenceContext
{
public:
    /// Runs `block`; refreshes of instances wait until the outermost such block returns.
    static void performWithoutInheritanceUpdates(const std::function<void()> &block);
    /// False while a performWithoutInheritanceUpdates() block runs.
    static bool allowInheritanceUpdate();

private:
    friend class Graphic;
    /// Refreshes the instances of `reference` now, or notes them for the end of the block.
    static void referenceDidChange(Graphic &reference, GraphicChangeKind kind);
    static void refreshInstances(Graphic &reference, GraphicChangeKind kind);
};
