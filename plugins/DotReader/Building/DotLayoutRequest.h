#pragma once
// What the file itself says about the layout, added to the request the canvas's layout manager
// builds from the imported graphics: node labels, fonts and shapes so the engine measures
// nodes as it would for the file on its own (and the graphics take those sizes), edge labels,
// weights and minimum lengths, cluster titles, and the graph attributes that steer the engine.
// Nodes the engine cannot measure the same way (records, HTML-like labels, images) keep the
// sizes the import gave them.

#include <TavloShapes/Layout/LayoutManager.h>

class DotGraph;
class DotGraphBuilder;

namespace DotLayoutRequest {

/// An adjuster for LayoutManager::layoutGraphicsNow over the graphics `builder` made from
/// `graph`; both must outlive the layout call.
LayoutManager::RequestAdjuster adjusterFor(const DotGraph &graph, const DotGraphBuilder &builder);

} // namespace DotLayoutRequest
