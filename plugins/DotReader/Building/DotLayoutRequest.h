#pragma once
// What the file itself says about the layout, added to the request the canvas's layout manager
// builds from the imported graphics: node labels, fonts and shapes so the engine measures
// nodes as it would for the file on its own (and the graphics take those sizes), edge labels,
// weights and minimum lengths, cluster titles, and the graph attributes that steer the engine.
// Nodes the engine cannot measure the same way (records, HTML-like labels, images) keep the
// sizes the import gave them.

#include <TavloShapes/Layout/LayoutManager.h>

#include <optional>

class DotGraph;
class DotGraphBuilder;
class LayoutInfo;

namespace DotLayoutRequest {

/// An adjuster for LayoutManager::layoutGraphicsNow over the graphics `builder` made from
/// `graph`; both must outlive the layout call.
LayoutManager::RequestAdjuster adjusterFor(const DotGraph &graph, const DotGraphBuilder &builder);

/// The request the canvas's layout manager and adjusterFor() will make for the graphics
/// built from `graph` under `info` (the layout information as the builder leaves it), made
/// from the file alone so the layout can start before the graphics exist; nothing when it
/// depends on the graphics (clusters, rank groups, nodes that keep their own sizes).
std::optional<LayoutGraph> requestFromFile(const DotGraph &graph, const LayoutInfo &info);

} // namespace DotLayoutRequest
