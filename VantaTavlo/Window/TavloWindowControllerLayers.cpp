// The window's services to the sidebar's layers list: the paste onto a layer, the removal of
// layers, copies of graphics it names, the canvas commands it runs on its own rows and the
// menu of a symbol instance, and the popovers it opens beside its rows.

#include "TavloWindowController.h"

#include "Canvas/CanvasCommandIds.h"
#include "Canvas/GraphicStyleClipboard.h"
#include "Canvas/GraphicView.h"
#include "CanvasCommandForwarding.h"
#include "Editing/EditingCommandIds.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "WindowCanvasCommands.h"
#include "PaletteSidebars.h"
#include "VTWindow.h"
#include "WindowCommandIds.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <algorithm>

namespace {

// The switch has no default case, so a compiler that checks enum coverage can point out a new
// enumerator that lacks an id here. The return after it is reached only by a value that matches no
// case.
QString commandFor(WindowControllerInterface::GraphicCommand command)
{
    using Command = WindowControllerInterface::GraphicCommand;
    switch (command) {
    case Command::Cut:
        return CommandIds::Cut;
    case Command::Delete:
        return CommandIds::Delete;
    case Command::PasteAbove:
        return EditingCommandIds::PasteAbove;
    case Command::CopyAsJavaScript:
        return EditingCommandIds::CopyAsJavaScript;
    case Command::CopyAsVantaLink:
        return EditingCommandIds::CopyAsVantaLink;
    case Command::CreateReferenceObjects:
        return EditingCommandIds::CreateReferenceObjects;
    case Command::ThemeVariant:
        return EditingCommandIds::ChangeThemeVariant;
    case Command::MoveToCanvas:
        return CanvasCommandIds::MoveSelectionToCanvas;
    }
    return {};
}

} // namespace

// The canvas is asked first, so when both it and the window's own commands would take an id, the
// canvas gets it. Null means that neither takes the command, and callers must check for it.
CommandContext *TavloWindowController::contextFor(const QString &command) const
{
    if (CommandContext *canvas = m_forwarding ? m_forwarding->receiver(command) : nullptr)
        return canvas;
    return m_commands && m_commands->handles(command) ? m_commands.get() : nullptr;
}

// False means the command was not run, because it has no receiver or its receiver left it
// disabled. True says only that run was called, not that anything changed.
bool TavloWindowController::runIfEnabled(const QString &command, const QVariant &argument)
{
    CommandContext *context = contextFor(command);
    if (!context)
        return false;
    CommandState state;
    // Validation sees the same argument as the run, so the answer holds for that very target and
    // not for the command in general.
    context->validate(command, state, argument);
    if (!state.enabled)
        return false;
    context->run(command, argument);
    return true;
}

WindowControllerInterface::LayerPaste TavloWindowController::layerPalettePasteTo(VTLayer *layer)
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    TavloView *view = tavloView();
    if (!model || !layer || !view)
        return {};
    // The list has to be taken before the command runs, since new layers are found by comparing
    // the lists from before and after.
    const std::vector<VTLayerPtr> before = model->combinedLayers();
    if (!runIfEnabled(EditingCommandIds::PasteOnLayer, model->layerIndexInCombinedLayers(layer)))
        return {};
    LayerPaste pasted;
    // With A and B before and A, X, B after, only X is reported. New layers keep the order of the
    // combined list.
    for (const VTLayerPtr &shown : model->combinedLayers())
        if (std::find(before.begin(), before.end(), shown) == before.end())
            pasted.layers.push_back(shown);
    // No new layer means the content can only have landed on existing ones, so the graphics
    // selected after the command are reported instead.
    if (pasted.layers.empty() && view->selection())
        pasted.graphics = view->selection()->selectedGraphics();
    return pasted;
}

// Without canvas commands the request is dropped, and the caller gets no sign of it.
void TavloWindowController::removeLayersAction(const std::vector<VTLayer *> &layers)
{
    if (m_canvasCommands)
        m_canvasCommands->removeLayers(layers);
}

// On false, data is left untouched. The graphics come from the caller, so the selection is not
// consulted here.
bool TavloWindowController::copyGraphics(const GraphicList &graphics, const QStringList &types, double pixelsPerPoint,
                                         QMimeData &data)
{
    const TavloView *view = tavloView();
    if (!view || graphics.empty())
        return false;
    view->copyGraphics(graphics, types, pixelsPerPoint, data, false);
    return true;
}

// This repeats the steps of runIfEnabled instead of calling it, because the selection must be
// settled between validating and running.
bool TavloWindowController::runGraphicCommand(GraphicCommand command, const GraphicList &graphics, int argument)
{
    TavloView *view = tavloView();
    VTSelection *selection = view ? view->selection() : nullptr;
    const QString id = commandFor(command);
    CommandContext *context = contextFor(id);
    if (!selection || !context || graphics.empty())
        return false;
    // Only these two commands receive the caller's number; for the others it is ignored and an
    // invalid QVariant is passed.
    const bool takesArgument = command == GraphicCommand::ThemeVariant || command == GraphicCommand::MoveToCanvas;
    const QVariant value = takesArgument ? QVariant(argument) : QVariant();
    // The canvas judges its command on the graphics as its selection; when it refuses, the
    // selection it had comes back, and its observers hear of no change.
    const GraphicList previous = selection->orderedSelectedGraphics();
    selection->beginSelectionChange();
    selection->clearAndSelectGraphics(graphics);
    CommandState state;
    context->validate(id, state, value);
    if (!state.enabled)
        selection->clearAndSelectGraphics(previous);
    // The change is closed before the early return below, so a refused command also leaves begin
    // and end paired.
    selection->endSelectionChange();
    if (!state.enabled)
        return false;
    // The command runs on the new selection, which this method does not put back afterwards.
    context->run(id, value);
    return true;
}

void TavloWindowController::copyGraphicStyle(const Graphic &graphic)
{
    GraphicStyleClipboard::copyStyleOf(graphic);
}

// A read-only view model blocks the paste. The undo manager comes from the graphic's own model, so
// a graphic without a model is skipped.
void TavloWindowController::pasteGraphicStyle(const GraphicPtr &graphic)
{
    VTModel *model = graphic ? graphic->model() : nullptr;
    if (model && !(m_viewModel && m_viewModel->readOnly()))
        GraphicStyleClipboard::pasteStyleOnto({graphic}, model->undoManager());
}

void TavloWindowController::saveTextStyle(const GraphicPtr &graphic)
{
    // The cast gives null both for a missing view and for one of another kind, and nothing is
    // saved in either case.
    if (auto *view = dynamic_cast<GraphicView *>(tavloView()))
        view->saveStyleOf(graphic, true);
}

void TavloWindowController::saveShapeStyle(const GraphicPtr &graphic)
{
    if (auto *view = dynamic_cast<GraphicView *>(tavloView()))
        view->saveStyleOf(graphic, false);
}

// Returns null unless the graphic is a reference instance shown in a GraphicView, so callers must
// be ready to have no menu.
QMenu *TavloWindowController::instancePopupMenu(const GraphicPtr &instance, QWidget *parent)
{
    auto *view = dynamic_cast<GraphicView *>(tavloView());
    if (!view || !instance || !instance->isReferenceInstance())
        return nullptr;
    return view->instanceMenu(instance, parent);
}

void TavloWindowController::presentPalettePopoverBeside(const QString &paletteType, const QRect &area)
{
    // The type arrives as a raw string, and one that matches no palette type opens nothing.
    const std::optional<PaletteType> type = PaletteTypes::fromRawValue(paletteType);
    if (!type || !m_paletteSidebars || !m_window)
        return;
    // The area comes in global coordinates and is shifted into the window's own, keeping its size.
    // With the window's origin at (100, 50), an area at (340, 250) lands at (240, 200).
    m_paletteSidebars->openPalettePopover(*type, QRect(m_window->mapFromGlobal(area.topLeft()), area.size()));
}
