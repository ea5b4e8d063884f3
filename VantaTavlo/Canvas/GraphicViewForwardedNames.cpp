// The canvas view's commands under the names the document window forwards to it (its toolbar
// buttons and the forwarded menu items use them): each name runs and validates the command it
// stands for, in the canvas's own context or, for the commands the window's editing context
// answers, through the command router.

#include "GraphicView.h"

#include "CanvasCommandIds.h"

#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "Window/CanvasCommandForwarding.h"

namespace {

// Builds a table from forwarded name to command id and fixed argument, then registers one canvas
// command per row unless the canvas already handles that name. A registered command has no
// behaviour of its own: when run or validated, it looks for its target first in m_commands, the
// canvas's own command set, and then in m_router, which may be null. Both paths look in the same
// order, so the state shown belongs to the command that would run. The table is constant; what can
// change between calls is which commands m_commands handles and whether a router is set.
struct ForwardedName
{
    // Points at a string literal, so the row owns no text and the pointer stays valid for the life
    // of the program.
    const char16_t *name;
    QString command;
    // An invalid QVariant in the rows written with {}; the add commands keep their direction
    // number here, so that four names can share one command id.
    QVariant argument;
};

// The table is a function-local static, built on the first call and shared by later ones. Two
// names may lead to the same command, as toggleSnapsToGrid and snapsToGridMenuAction do.
// newGraphicRight, for example, becomes AddGraphicInDirection with the argument 2.
const std::vector<ForwardedName> &forwardedNames()
{
    using namespace CommandIds;
    namespace Ids = EditingCommandIds;
    // Directions of the add commands: 0 left, 1 up, 2 right, 3 down.
    static const std::vector<ForwardedName> names = {
        {u"group", GroupSelection, {}},
        {u"groupAsSubgraph", Ids::GroupAsSubgraph, {}},
        {u"ungroup", UngroupSelection, {}},
        {u"lock", Lock, {}},
        {u"unlock", Unlock, {}},
        {u"collapseSubgraph", Ids::CollapseSubgraph, {}},
        {u"expandSubgraph", Ids::ExpandSubgraph, {}},
        {u"makeArtboardForSelectedGraphics", Ids::MakeArtboard, {}},
        {u"makeTable", Ids::MakeTable, {}},
        {u"selectAll", SelectAll, {}},
        {u"selectSimilar", SelectSimilar, {}},
        {u"selectRelated", SelectRelated, {}},
        {u"selectAncestors", SelectAncestors, {}},
        {u"selectDescendents", SelectDescendants, {}},
        {u"selectSimilarGraphicsToTarget", CanvasCommandIds::SelectSimilarToTarget, {}},
        {u"selectNeighborGraphicsToTarget", CanvasCommandIds::SelectNeighborsToTarget, {}},
        {u"selectGraphicAbove", Ids::SelectGraphicAbove, {}},
        {u"selectGraphicBelow", Ids::SelectGraphicBelow, {}},
        {u"selectGraphicLeft", Ids::SelectGraphicLeft, {}},
        {u"selectGraphicRight", Ids::SelectGraphicRight, {}},
        {u"newGraphicLeft", Ids::AddGraphicInDirection, 0},
        {u"newGraphicAbove", Ids::AddGraphicInDirection, 1},
        {u"newGraphicRight", Ids::AddGraphicInDirection, 2},
        {u"newGraphicBelow", Ids::AddGraphicInDirection, 3},
        {u"newConnectedGraphicLeft", Ids::AddConnectedGraphicInDirection, 0},
        {u"newConnectedGraphicAbove", Ids::AddConnectedGraphicInDirection, 1},
        {u"newConnectedGraphicRight", Ids::AddConnectedGraphicInDirection, 2},
        {u"newConnectedGraphicBelow", Ids::AddConnectedGraphicInDirection, 3},
        {u"cut", Cut, {}},
        {u"copy", Copy, {}},
        {u"copyTarget", CanvasCommandIds::CopyTarget, {}},
        {u"cutTarget", CanvasCommandIds::CutTarget, {}},
        {u"saveStyle", CanvasCommandIds::SaveStyle, {}},
        {u"saveTextStyle", CanvasCommandIds::SaveTextStyle, {}},
        {u"paste", Paste, {}},
        {u"duplicate", Duplicate, {}},
        {u"delete", Delete, {}},
        {u"copyAsPDF", Ids::CopyAsPDF, {}},
        {u"copyAsPNG", Ids::CopyAsPNG, {}},
        {u"copyAsTIFF", Ids::CopyAsTIFF, {}},
        {u"copyAsSVG", Ids::CopyAsSVG, {}},
        {u"copyAsJavaScript", Ids::CopyAsJavaScript, {}},
        {u"copyAsVantaLink", Ids::CopyAsVantaLink, {}},
        {u"showGuides", Ids::ShowGuides, {}},
        {u"lockGuides", Ids::LockGuides, {}},
        {u"toggleManualGuides", CanvasCommandIds::ToggleManualGuides, {}},
        {u"clearGuides", Ids::ClearGuides, {}},
        {u"toggleSmartGuides", Ids::SmartGuides, {}},
        {u"toggleDistanceGuides", Ids::DistanceGuides, {}},
        {u"toggleSmartAndDistanceGuides", Ids::SmartAndDistanceGuides, {}},
        {u"toggleSnapsToGrid", QStringLiteral("arrange.toggleSnapsToGrid"), {}},
        {u"snapsToGridMenuAction", QStringLiteral("arrange.toggleSnapsToGrid"), {}},
        {u"showsGridMenuAction", QStringLiteral("view.toggleGrid"), {}},
        {u"togglePageBreaks", QStringLiteral("view.togglePageBreaks"), {}},
        {u"gridSelectedGraphicsAction", Ids::AlignToGrid, {}},
        {u"sizeToGridSelectedGraphicsAction", Ids::SizeToGrid, {}},
        {u"alignLeftEdges", AlignLeftEdges, {}},
        {u"alignRightEdges", AlignRightEdges, {}},
        {u"alignTopEdges", AlignTopEdges, {}},
        {u"alignBottomEdges", AlignBottomEdges, {}},
        {u"alignHorizontalCenters", AlignHorizontalCenters, {}},
        {u"alignVerticalCenters", AlignVerticalCenters, {}},
        {u"distributeRow", DistributeRow, {}},
        {u"distributeColumn", DistributeColumn, {}},
        {u"makeSameWidth", MakeSameWidth, {}},
        {u"makeSameHeight", MakeSameHeight, {}},
        {u"makeSameSize", MakeSameSize, {}},
        {u"alignLeft", Ids::AlignTextLeft, {}},
        {u"alignCenter", Ids::AlignTextCenter, {}},
        {u"alignRight", Ids::AlignTextRight, {}},
        {u"alignJustified", Ids::AlignTextJustified, {}},
        {u"unionShapes", Ids::UnionShapes, {}},
        {u"intersectShapes", Ids::IntersectShapes, {}},
        {u"subtractShapes", Ids::SubtractShapes, {}},
        {u"uncombineShapes", Ids::UncombineShapes, {}},
        {u"convertTextToPaths", Ids::ConvertTextToShapes, {}},
        {u"convertLineToShape", Ids::ConvertLineToShape, {}},
        {u"removePointsAction", Ids::RemovePoints, {}},
        {u"makeNaturalSize", Ids::MakeNaturalSize, {}},
        {u"sizeToFitImage", Ids::SizeToFitImage, {}},
        {u"bringToFront", BringToFront, {}},
        {u"bringForward", BringForward, {}},
        {u"sendBackward", SendBackward, {}},
        {u"sendToBack", SendToBack, {}},
        {u"hideGraphic", Ids::HideGraphics, {}},
        {u"showGraphic", Ids::ShowGraphics, {}},
        {u"zoomToSelection", ZoomToSelection, {}},
        {u"toggleFitInWindow", FitInWindow, {}},
        {u"previousZoom", PreviousZoom, {}},
    };
    return names;
}

} // namespace

// Call this after the canvas's own commands are in m_commands: whether a name is already taken is
// tested once, here. The target commands may be added later, since they are looked up when a name
// is used.
void GraphicView::installForwardedNames()
{
    for (const ForwardedName &forwarded : forwardedNames()) {
        // The table holds bare names; the id made here serves both the test and the registration,
        // so the two cannot disagree.
        const QString name = CanvasCommands::id(QString::fromUtf16(forwarded.name));
        // Keeps a handler the canvas registered itself under this id instead of putting a forward
        // in its place.
        if (m_commands->handles(name))
            continue;
        // Copied so that the lambdas can capture by value; they outlive this loop and its
        // reference.
        const QString command = forwarded.command;
        const QVariant argument = forwarded.argument;
        m_commands->addCommand(
            name,
            [this, command, argument](const QVariant &) {
                // The argument that comes with the call is ignored and the row's own is passed on,
                // so newGraphicLeft goes left whatever the caller sends. With neither a canvas
                // command nor a router, the call does nothing.
                if (m_commands->handles(command))
                    m_commands->run(command, argument);
                else if (m_router)
                    m_router->perform(command, argument);
            },
            [this, command, argument](CommandState &state, const QVariant &) {
                // A canvas command edits the state it is given, while the router returns a state
                // that replaces it whole. With neither, nothing could run, so the command is
                // disabled explicitly rather than left as the state came in.
                if (m_commands->handles(command))
                    m_commands->validate(command, state, argument);
                else if (m_router)
                    state = m_router->validate(command, argument);
                else
                    state.enabled = false;
            });
    }
}
