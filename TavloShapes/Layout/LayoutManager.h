#pragma once
// Automatic layout of a canvas. A manager per canvas builds a LayoutGraph from the canvas's
// shapes and the lines connecting them, lets the Graphviz helper program lay it out with the
// engine and settings of the canvas's LayoutInfo, and moves the shapes to the answer: one
// undo group named "Automatic Layout" (nothing is registered while registration is off, as
// imports do with VFWithoutUndo). Lines are given the engine's routes when the line classes
// installed LayoutManagerLineAccess::reroute, else they follow their glued ends.
//
// The canvas posts VTModelLayoutStatusChangeNotification when a layout starts and when it
// ends (user info IsLayingOutKey -> bool). Main thread only; one layout per canvas at a time.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/GraphvizLayoutRunner.h>
#include <TavloShapes/Layout/LayoutGraph.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <Vanta/Error.h>

#include <functional>
#include <memory>
#include <vector>

class LayoutInfo;
class VTModel;

class TAVLOSHAPES_EXPORT LayoutManager
{
public:
    static constexpr const char *IsLayingOutKey = "isLayingOut";
    /// Space between graphics arranged in rows (layout type 0), points.
    static constexpr double ArrangementSpacing = 36.0;

    /// The canvas's manager, made on first use; null for a null canvas or one not held by a
    /// shared pointer. It lives as long as the canvas.
    static LayoutManager *layoutManagerForModel(VTModel *model);
    /// The canvas's manager while it is laying out, else null.
    static LayoutManager *layoutOperationInQueue(VTModel *model);

    ~LayoutManager();
    VTModel *model() const;
    GraphvizLayoutRunner &runner() { return m_runner; }
    bool isLayingOut() const { return m_runner.isRunning(); }

    /// Lays out the canvas as its layout info says (all graphics, or only connected ones);
    /// does nothing without layout info. Returns at once.
    void layout();
    /// Lays out `graphics` (top-level graphics of the canvas); returns at once. With
    /// `canvasBounds` the result is kept inside the canvas (never above or left of its origin).
    /// `completion`, when given, hears the outcome.
    void layoutGraphics(const GraphicList &graphics, bool canvasBounds,
                        std::function<void(const Error &)> completion = {});
    /// Lets a caller that knows more about the graphics than the canvas does (an importer
    /// holding the file's own attributes) refine the request before it runs.
    using RequestAdjuster = std::function<void(LayoutGraph &)>;

    /// The same, waiting for the answer. False with `error` set when the layout failed;
    /// nothing was moved then. Nodes the adjuster marks `sizedByEngine` are given the size
    /// the engine chose, about their new centres. The wait is bounded by `timeoutMs` (see
    /// GraphvizLayoutRunner::run) and ends when `keepWaiting` answers false.
    bool layoutGraphicsNow(const GraphicList &graphics, bool canvasBounds, Error *error,
                           const RequestAdjuster &adjust = {}, int timeoutMs = -1,
                           const GraphvizLayoutRunner::KeepWaiting &keepWaiting = {});
    /// Ends a running layout; nothing is moved.
    void stopLayout();

    /// The request for `graphics`: a node per shape, a cluster per expanded subgraph (its
    /// members laid out inside it, the subgraph's background fitted to them afterwards), an
    /// edge per line whose both ends are glued to shapes among them (or inside them), rank
    /// groups from `info`.
    static LayoutGraph layoutGraphForGraphics(const GraphicList &graphics, const LayoutInfo &info);
    /// The engine and its settings as `info` holds them, as a request carries them.
    static LayoutOptions layoutOptionsFor(const LayoutInfo &info);

    /// An outline of `graphics`: lines lead from their tail's graphic to their head's; every
    /// graphic appears once, under the first graphic leading to it (roots are graphics nothing
    /// leads to, then the first unvisited graphic of each remaining cycle), in list order.
    /// With `wantsStructureOnly` the nodes carry no text.
    static std::vector<VTOutlineNodePtr> outlineForGraphics(const GraphicList &graphics, VTModel *model,
                                                            bool wantsStructureOnly);

private:
    struct Request;
    explicit LayoutManager(const std::shared_ptr<VTModel> &model);
    std::shared_ptr<Request> prepare(const GraphicList &graphics, bool canvasBounds, Error *error,
                                     const RequestAdjuster &adjust = {}) const;
    void apply(const Request &request, LayoutResult result);
    void postStatus(bool layingOut);

    std::weak_ptr<VTModel> m_model;
    GraphvizLayoutRunner m_runner;
};
