/*
 * Passes a change of a reference graphic on to its instances, at once or later. Outside a block
 * referenceDidChange() refreshes them straight away; inside one it notes the reference in a
 * pending list, which performWithoutInheritanceUpdates() works off after the outermost block. The
 * depth counter and the list sit in one static shared by all callers.
 */
#include "GraphicReferenceContext.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct PendingRefresh
{
    std::weak_ptr<Graphic> reference;
    Graphic *identity = nullptr;
    GraphicChangeKind kind = GraphicChangeKind::RedrawOnly;
};

struct ContextState
{
    int depth = 0;
    std::vector<PendingRefresh> pending;
};

ContextState &state()
{
    static ContextState instance;
    return instance;
}

// Ends the block even when it throws, so later changes refresh again.
struct DepthGuard
{
    DepthGuard() { ++state().depth; }
    ~DepthGuard() { --state().depth; }
};

} // namespace

bool GraphicReferenceContext::allowInheritanceUpdate()
{
    return state().depth == 0;
}

void GraphicReferenceContext::performWithoutInheritanceUpdates(const std::function<void()> &block)
{
    {
        // Lives in its own scope so that the depth has dropped again before the check below;
        // otherwise the flush would never run.
        DepthGuard guard;
        if (block)
            block();
    }
    if (state().depth > 0)
        return;
    // Refreshing may change further references (instances of instances); they queue behind.
    while (!state().pending.empty()) {
        // Taken out before the loop, since a refresh that runs a nested block may change the
        // shared list during the iteration.
        std::vector<PendingRefresh> pending = std::move(state().pending);
        state().pending.clear();
        for (const PendingRefresh &entry : pending)
            if (GraphicPtr reference = entry.reference.lock())
                refreshInstances(*reference, entry.kind);
    }
}

void GraphicReferenceContext::referenceDidChange(Graphic &reference, GraphicChangeKind kind)
{
    if (allowInheritanceUpdate()) {
        refreshInstances(reference, kind);
        return;
    }
    for (PendingRefresh &entry : state().pending) {
        // The address alone could match a new graphic placed where a deleted one was, hence the
        // expiry test.
        if (entry.identity == &reference && !entry.reference.expired()) {
            entry.kind = entry.kind | kind;
            return;
        }
    }
    std::weak_ptr<Graphic> weak = reference.weak_from_this();
    if (weak.expired()) { // not shared: nothing can hold it until the block ends
        refreshInstances(reference, kind);
        return;
    }
    state().pending.push_back({std::move(weak), &reference, kind});
}

void GraphicReferenceContext::refreshInstances(Graphic &reference, GraphicChangeKind kind)
{
    for (const GraphicPtr &instance : reference.referenceInstances())
        instance->didChange(kind);
}
