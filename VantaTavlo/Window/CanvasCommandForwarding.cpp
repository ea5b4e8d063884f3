#include "CanvasCommandForwarding.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <QtWidgets/QWidget>

#include <utility>

namespace CanvasCommands {

const QStringList &forwardedCommands()
{
    static const QStringList commands = {
        // Grouping, locking and subgraphs
        u"smartGroup"_qs, u"smartUngroup"_qs, u"smartLock"_qs, u"smartUnlock"_qs, u"group"_qs, u"groupAsSubgraph"_qs,
        u"ungroup"_qs, u"lock"_qs, u"unlock"_qs, u"collapseSubgraph"_qs, u"expandSubgraph"_qs,
        u"makeArtboardForSelectedGraphics"_qs,
        // Tables
        u"makeTable"_qs, u"insertTableRow"_qs, u"insertTableColumn"_qs, u"selectRow"_qs, u"selectColumn"_qs,
        // Selection
        u"selectAll"_qs, u"selectSimilar"_qs, u"selectRelated"_qs, u"selectAncestors"_qs, u"selectDescendents"_qs,
        u"selectRelatedGraphicsToTarget"_qs, u"selectAncestorGraphicsToTarget"_qs,
        u"selectDescendentGraphicsToTarget"_qs, u"selectGraphicAbove"_qs, u"selectGraphicBelow"_qs,
        u"selectGraphicLeft"_qs, u"selectGraphicRight"_qs,
        // New graphics beside the selection
        u"newGraphicAbove"_qs, u"newGraphicBelow"_qs, u"newGraphicLeft"_qs, u"newGraphicRight"_qs,
        u"newConnectedGraphicAbove"_qs, u"newConnectedGraphicBelow"_qs, u"newConnectedGraphicLeft"_qs,
        u"newConnectedGraphicRight"_qs,
        // Clipboard
        u"cut"_qs, u"copy"_qs, u"paste"_qs, u"duplicate"_qs, u"delete"_qs, u"copyAsPDF"_qs, u"copyAsPNG"_qs,
        u"copyAsTIFF"_qs, u"copyAsSVG"_qs, u"copyAsAppleScript"_qs, u"copyAsJavaScript"_qs, u"copyAsVantaLink"_qs,
        // Guides, grid and page breaks
        u"showGuides"_qs, u"lockGuides"_qs, u"clearGuides"_qs, u"toggleSmartGuides"_qs, u"toggleDistanceGuides"_qs,
        u"toggleSmartAndDistanceGuides"_qs, u"toggleSnapsToGrid"_qs, u"snapsToGridMenuAction"_qs,
        u"showsGridMenuAction"_qs, u"togglePageBreaks"_qs, u"gridSelectedGraphicsAction"_qs,
        u"sizeToGridSelectedGraphicsAction"_qs,
        // Aligning and sizing objects
        u"alignLeftEdges"_qs, u"alignRightEdges"_qs, u"alignTopEdges"_qs, u"alignBottomEdges"_qs,
        u"alignHorizontalCenters"_qs, u"alignVerticalCenters"_qs, u"distributeRow"_qs, u"distributeColumn"_qs,
        u"makeSameWidth"_qs, u"makeSameHeight"_qs, u"makeSameSize"_qs,
        // Text placement
        u"alignLeft"_qs, u"alignCenter"_qs, u"alignRight"_qs, u"alignJustified"_qs, u"alignTop"_qs,
        u"alignMiddle"_qs, u"alignBottom"_qs, u"alignMiddleCenter"_qs, u"toggleHyphenation"_qs,
        // Shapes, points and images
        u"toggleShapePointsEditable"_qs, u"removePointsAction"_qs, u"unionShapes"_qs, u"intersectShapes"_qs,
        u"subtractShapes"_qs, u"uncombineShapes"_qs, u"convertTextToPaths"_qs, u"convertLineToShape"_qs,
        u"makeNaturalSize"_qs, u"sizeToFitImage"_qs, u"editCropping"_qs, u"editLinkBack"_qs, u"placeImage"_qs,
        // Stacking order and visibility
        u"bringToFront"_qs, u"bringForward"_qs, u"sendBackward"_qs, u"sendToBack"_qs, u"hideGraphic"_qs,
        u"showGraphic"_qs,
        // Automatic layout
        u"autoLayout"_qs, u"autoLayoutSelection"_qs,
        // The inspector HUD
        u"toggleHUD"_qs,
        // Zoom and scrolling
        u"zoomIn"_qs, u"zoomOut"_qs, u"zoomTo100Percent"_qs, u"previousZoom"_qs, u"toggleFitInWindow"_qs,
        u"zoomToSelection"_qs, u"scrollSelectionToVisible"_qs,
        // Passed on like the others, though no view here answers them
        u"copyAsEPS"_qs, u"combineShapes"_qs, u"recombineShapes"_qs,
    };
    return commands;
}

const QStringList &arrangeMenuCommands()
{
    using namespace CommandIds;
    static const QStringList commands = {
        BringToFront, BringForward, SendBackward, SendToBack, GroupSelection, UngroupSelection, Lock, Unlock,
        FlipHorizontally, FlipVertically, MakeSameWidth, MakeSameHeight, MakeSameSize,
    };
    return commands;
}

QString id(const QString &name)
{
    return QStringLiteral("canvas.") + name;
}

} // namespace CanvasCommands

CanvasCommandForwarding::CanvasCommandForwarding(CommandRouter &router, CanvasProvider canvas)
    : m_router(router), m_canvas(std::move(canvas))
{
}

CommandContext *CanvasCommandForwarding::receiver(const QString &identifier) const
{
    QWidget *canvas = m_canvas ? m_canvas() : nullptr;
    if (!canvas)
        return nullptr;
    if (CommandContext *own = m_router.contextForWidget(canvas); own && own->handles(identifier))
        return own;
    // The scroll view around the canvas: the first parent with a context of its own, short of
    // the window (whose context is the one forwarding).
    QWidget *window = canvas->window();
    for (QWidget *parent = canvas->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (CommandContext *context = m_router.contextForWidget(parent))
            return context->handles(identifier) ? context : nullptr;
    }
    return nullptr;
}

void CanvasCommandForwarding::install(CommandContext &window) const
{
    QStringList identifiers;
    for (const QString &name : CanvasCommands::forwardedCommands())
        identifiers.append(CanvasCommands::id(name));
    identifiers.append(CanvasCommands::arrangeMenuCommands());
    for (const QString &identifier : std::as_const(identifiers)) {
        window.addCommand(
            identifier,
            [this, identifier](const QVariant &argument) {
                if (CommandContext *target = receiver(identifier))
                    target->run(identifier, argument);
            },
            [this, identifier](CommandState &state, const QVariant &argument) {
                CommandContext *target = receiver(identifier);
                if (!target) {
                    state.enabled = false;
                    return;
                }
                target->validate(identifier, state, argument);
            });
    }
}
