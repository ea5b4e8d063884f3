// The Edit, Arrange and View commands of the canvas view, as its command context answers them.

#include "GraphicView.h"

#include "Overlay/SelectionHudPresenter.h"

#include "CanvasCommandIds.h"
#include "GraphicStyleClipboard.h"

#include "Editing/CanvasClipboard.h"
#include "Editing/EditingCommandIds.h"
#include "Editing/EditingHost.h"
#include "Editing/StructureCommands.h"
#include "Window/TavloWindowController.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Layout/AlignHelper.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <memory>
#include <tuple>

namespace {

// Undecided counts as disabled here. Duplicate, which has a rule of its own for that answer, does
// not use this helper.
void setEnabledByAnswer(CommandState &state, CommandAnswer answer)
{
    state.enabled = answer == CommandAnswer::Enabled;
}

/// The view itself as the editing rules see it, for the commands it shares with a document
/// window's editing commands.
class OwnViewHost final : public EditingHost
{
public:
    // The host keeps a plain reference, so the view has to outlive it. It holds no state of its
    // own: each answer is read from the view at the moment it is asked for.
    explicit OwnViewHost(GraphicView &view) : m_view(view) {}

    VTModel *graphModel() const override { return m_view.graphModel(); }
    VTSelection *selection() const override { return m_view.selection(); }
    QRectF visibleRect() const override { return m_view.visibleDocumentRect(); }
    bool isReadOnly() const override { return m_view.isReadOnly(); }
    void redisplay() override { m_view.invalidateAll(); }
    void scrollSelectionToVisible() override { m_view.scrollSelectionToVisible(); }
    void beep() override { m_view.beep(); }
    // Null when the view's model is of another type, so callers have to expect a missing view
    // model.
    TavloViewModel *viewModel() const override { return dynamic_cast<TavloViewModel *>(m_view.viewModel().get()); }
    QWidget *dialogParent() const override { return m_view.window(); }
    Group *innermostOpenGroup() const override { return m_view.innermostOpenGroup(); }

private:
    GraphicView &m_view;
};

} // namespace

// Gives m_commands a run handler and a validate handler for each command. The handlers look up the
// model, the selection and the menu's target when they are called, so they follow the canvas shown
// then and need no new registration when it changes. Commands that go through `add` take their
// enabled state from validateCommand; the others bring a rule of their own.
void GraphicView::installCommands()
{
    using namespace CommandIds;
    // A command whose rule is the canvas's validation.
    auto add = [this](const QString &id, std::function<void(VTModel &, VTSelection &)> run) {
        // The wrapper checks for a model and a selection, which is why the handlers given to `add`
        // can take both as references. The same id goes to validateCommand, so a command added
        // this way needs an answer of Enabled there; Undecided leaves it disabled.
        m_commands->addCommand(
            id,
            [this, run](const QVariant &) {
                if (VTModel *model = graphModel(); model && selection())
                    run(*model, *selection());
            },
            [this, id](CommandState &state, const QVariant &) { setEnabledByAnswer(state, validateCommand(id)); });
    };

    // Delete, Select All and the clipboard commands run the rules of a document window's
    // editing commands (which take their place in a window), with the view itself as their
    // host; the clipboard's cascade lasts as long as the view.
    add(Delete, [this](VTModel &, VTSelection &) {
        // A host on the stack is enough here, because nothing has to last beyond the one call. The
        // clipboard below needs one that stays.
        OwnViewHost host(*this);
        StructureCommands::deleteSelection(host);
    });
    // The order of the members matters: the clipboard is built from the host, and members are
    // initialised in the order they are declared and destroyed in reverse.
    struct OwnClipboard
    {
        explicit OwnClipboard(GraphicView &view) : host(view), clipboard(host) {}
        OwnViewHost host;
        CanvasClipboard clipboard;
    };
    // Copy, Cut, Paste and Duplicate share this one object, so what the clipboard remembers
    // between calls is common to the four. The handlers hold it by shared pointer, and it goes
    // when the last of them does.
    const auto own = std::make_shared<OwnClipboard>(*this);
    add(Copy, [own](VTModel &, VTSelection &) { own->clipboard.copy(); });
    add(Cut, [own](VTModel &, VTSelection &) { own->clipboard.cut(); });
    add(Paste, [own](VTModel &, VTSelection &) { own->clipboard.paste(); });
    add(SelectAll, [this](VTModel &, VTSelection &) {
        OwnViewHost host(*this);
        StructureCommands::selectAll(host);
    });
    // The stacking order of the selection, or of the graphic a context menu was opened on.
    using Reorder = bool (VTModel::*)(const GraphicList &, VTSelection &);
    // Each row ties a command on the selection and its counterpart on the menu's target to one
    // method of the model. The two differ just in the list they pass: the selected graphics in
    // order, or the single target.
    const std::tuple<QString, QString, Reorder> reorders[] = {
        {BringToFront, CanvasCommandIds::BringTargetToFront, &VTModel::bringGraphicsToFront},
        {BringForward, CanvasCommandIds::BringTargetForward, &VTModel::bringGraphicsForward},
        {SendBackward, CanvasCommandIds::SendTargetBackward, &VTModel::sendGraphicsBackward},
        {SendToBack, CanvasCommandIds::SendTargetToBack, &VTModel::sendGraphicsToBack},
    };
    for (const auto &[id, targetId, reorder] : reorders) {
        // The method pointer is copied into the handler, since the table is a local that is gone
        // when the command runs.
        add(id, [reorder = reorder](VTModel &model, VTSelection &sel) { (model.*reorder)(sel.orderedSelectedGraphics(), sel); });
        add(targetId, [this, reorder = reorder](VTModel &model, VTSelection &sel) {
            // The target is null when no graphic's context menu is alive, and the command then
            // does nothing. The selection is passed along but is not what gets reordered.
            if (m_targetGraphic)
                (model.*reorder)({m_targetGraphic}, sel);
        });
    }
    // A refusal of the canvas beeps.
    add(GroupSelection, [this](VTModel &model, VTSelection &sel) {
        if (!model.groupSelection(sel))
            beep();
    });
    add(UngroupSelection, [](VTModel &model, VTSelection &sel) { model.ungroupSelection(sel); });
    add(Lock, [](VTModel &model, VTSelection &sel) { model.lockSelection(sel); });
    add(Unlock, [](VTModel &model, VTSelection &sel) { model.unlockGraphics(sel.selectedGraphics()); });
    // The graphic a context menu was opened on alone, whatever else is selected; the selection
    // stays as it is.
    add(CanvasCommandIds::UngroupTarget, [this](VTModel &model, VTSelection &sel) {
        if (m_targetGraphic)
            model.ungroupGraphics({m_targetGraphic}, sel);
    });
    using Change = bool (VTModel::*)(const GraphicList &);
    // These change the target by itself, so they are not given the selection. A method answering
    // false changed nothing to show, and the redraw is left out.
    const std::pair<QString, Change> targetChanges[] = {
        {CanvasCommandIds::LockTarget, &VTModel::lockGraphics},
        {CanvasCommandIds::UnlockTarget, &VTModel::unlockGraphics},
        {CanvasCommandIds::HideTarget, &VTModel::hideGraphics},
        {CanvasCommandIds::ShowTarget, &VTModel::showGraphics},
    };
    for (const auto &[id, change] : targetChanges)
        add(id, [this, change = change](VTModel &model, VTSelection &) {
            if (m_targetGraphic && (model.*change)({m_targetGraphic}))
                invalidateAll();
        });
    add(FlipHorizontally, [](VTModel &model, VTSelection &sel) { model.flipSelectionHorizontally(sel); });
    add(FlipVertically, [](VTModel &model, VTSelection &sel) { model.flipSelectionVertically(sel); });
    // The first flag asks for equal widths, the second for equal heights; Make Same Size sets
    // both. A refusal by the model beeps.
    const std::tuple<QString, bool, bool> sameSizes[] = {
        {MakeSameWidth, true, false}, {MakeSameHeight, false, true}, {MakeSameSize, true, true}};
    for (const auto &[id, width, height] : sameSizes)
        add(id, [this, width = width, height = height](VTModel &model, VTSelection &sel) {
            if (!model.makeSameWidth(width, height, sel))
                beep();
        });
    add(ZoomToSelection, [this](VTModel &, VTSelection &) { zoomToSelection(); });
    // Mask Image flips crop editing; its title says which way.
    m_commands->addCommand(
        EditingCommandIds::EditCropping, [this](const QVariant &) { setIsCropping(!isCropping()); },
        [this](CommandState &state, const QVariant &) {
            setEnabledByAnswer(state, validateCommand(EditingCommandIds::EditCropping));
            // The title is worked out at each validation, so it names what the next run would do:
            // End Masking while cropping, Mask Image otherwise.
            state.title = isCropping() ? tr("End Masking") : tr("Mask Image");
        });
    // The canvas styles editor above the canvas; the title says which way it goes.
    m_commands->addCommand(
        CanvasCommandIds::EditCanvasTheme,
        [this](const QVariant &) {
            if (m_controller)
                m_controller->toggleThemeEditor();
        },
        [this](CommandState &state, const QVariant &) {
            const bool shown = m_controller && m_controller->isThemeEditorVisible();
            // This command does not ask validateCommand. It needs a controller to carry the editor
            // and is off during a presentation, whether or not the editor is shown.
            state.enabled = m_controller && !presentationMode();
            state.title = shown ? tr("Close Canvas Styles Editor") : tr("Edit Canvas Styles");
        });
    m_commands->addCommand(
        CanvasCommandIds::ToggleHUD,
        [this](const QVariant &) {
            if (m_controller && m_controller->selectionHud())
                m_controller->selectionHud()->toggleHud();
        },
        [this](CommandState &state, const QVariant &) {
            const SelectionHudPresenter *hud = m_controller ? m_controller->selectionHud() : nullptr;
            // Running needs just the presenter, but the command is offered only while a graphic is
            // selected.
            state.enabled = hud && !selectedGraphics().empty();
            state.title = hud && hud->isShown() ? tr("Hide Inspector HUD") : tr("Show Inspector HUD");
        });
    add(EditingCommandIds::EndCropEditing, [this](VTModel &, VTSelection &) { setIsCropping(false); });
    add(SelectSimilar, [](VTModel &model, VTSelection &sel) {
        // Selected guides take precedence: as soon as there is one, the command works on guides
        // and the selected graphics play no part.
        if (sel.selectedGuides().empty()) {
            sel.clearAndSelectGraphics(model.similarGraphics(sel.selectedGraphics()));
            return;
        }
        // Guides of a colour like a selected guide's.
        std::vector<std::shared_ptr<VTManualGuide>> guides;
        for (const auto &chosen : sel.selectedGuides()) {
            for (const auto &guide : model.allGuides()) {
                // The chosen guide is matched by identity as well as by colour, so it stays in the
                // result whatever the colour comparison says.
                if (guide == chosen || chosen->hasColorLikeGuide(*guide))
                    guides.push_back(guide);
            }
        }
        sel.clearAndSelectGuides(guides);
    });
    add(SelectRelated, [](VTModel &model, VTSelection &sel) { sel.clearAndSelectGraphics(model.relatedGraphics(sel.selectedGraphics())); });
    add(SelectAncestors, [](VTModel &model, VTSelection &sel) { sel.clearAndSelectGraphics(model.ancestorGraphics(sel.selectedGraphics())); });
    add(SelectDescendants, [](VTModel &model, VTSelection &sel) { sel.clearAndSelectGraphics(model.descendentGraphics(sel.selectedGraphics())); });
    // The same for the graphic a context menu was opened on.
    const std::pair<QString, GraphicList (VTModel::*)(const GraphicList &) const> toTarget[] = {
        {EditingCommandIds::SelectRelatedToTarget, &VTModel::relatedGraphics},
        {EditingCommandIds::SelectAncestorsToTarget, &VTModel::ancestorGraphics},
        {EditingCommandIds::SelectDescendantsToTarget, &VTModel::descendentGraphics},
    };
    // Each entry hands the model a list of one, the target, and makes the answer the new
    // selection. Without a target the selection stays as it was.
    for (const auto &[id, graphicsOf] : toTarget)
        add(id, [this, graphicsOf = graphicsOf](VTModel &model, VTSelection &sel) {
            if (m_targetGraphic)
                sel.clearAndSelectGraphics((model.*graphicsOf)({m_targetGraphic}));
        });
    add(CopyGraphicStyle, [](VTModel &, VTSelection &sel) { GraphicStyleClipboard::copyStyleOf(*sel.selectedGraphics().front()); });
    add(PasteGraphicStyle, [](VTModel &model, VTSelection &sel) {
        // The undo manager of the model goes along with the graphics, so the change of style is
        // recorded with this canvas's own.
        GraphicStyleClipboard::pasteStyleOnto(sel.selectedGraphics(), model.undoManager());
    });

    // Commands the canvas validation leaves to their own rule.
    m_commands->addCommand(
        Duplicate,
        [this, own](const QVariant &) {
            if (graphModel() && selection())
                own->clipboard.duplicate();
        },
        [this](CommandState &state, const QVariant &) {
            // A definite answer of the validation stands. Undecided is settled here by whether any
            // selected graphic can be moved, so a selection made up of immovable graphics leaves
            // Duplicate off.
            const CommandAnswer answer = validateCommand(Duplicate);
            state.enabled = answer == CommandAnswer::Undecided ? !movableSelectedGraphics().empty()
                                                               : answer == CommandAnswer::Enabled;
        });
    m_commands->addCommand(
        SelectNone,
        [this](const QVariant &) {
            // When this answers true the command is finished, and the selection is not cleared.
            // Otherwise graphics and guides are both cleared and the open groups are reset, so
            // that no group stays open without a selection in it.
            if (selectFocusInsteadOfNothing())
                return;
            if (VTSelection *sel = selection()) {
                sel->clearSelection();
                sel->clearSelectedGuides();
            }
            resetOpenGroups(nullptr);
        },
        [this](CommandState &state, const QVariant &) {
            // Guides count as well as graphics, in line with the run handler, which clears both.
            state.enabled = selection() && (selection()->count() > 0 || !selection()->selectedGuides().empty());
        });
    // The limits are the two ends of zoomValues, which therefore has to be non-empty and in rising
    // order. The comparison is strict: at the last value Zoom In is off, and at the first Zoom Out
    // is.
    m_commands->addCommand(
        ZoomIn, [this](const QVariant &) { zoomIn(); },
        [this](CommandState &state, const QVariant &) { state.enabled = graphModel() && zoomLevel() < zoomValues().back(); });
    m_commands->addCommand(
        ZoomOut, [this](const QVariant &) { zoomOut(); },
        [this](CommandState &state, const QVariant &) { state.enabled = graphModel() && zoomLevel() > zoomValues().front(); });
    m_commands->addCommand(
        ActualSize, [this](const QVariant &) { zoomTo100Percent(); },
        [this](CommandState &state, const QVariant &) { state.enabled = graphModel() && zoomLevel() != 1.0; });
    m_commands->addCommand(
        FitInWindow, [this](const QVariant &) { toggleFitInWindow(); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = graphModel() != nullptr;
            // The check mark follows the view's fitting state and is set even when there is no
            // canvas and the command is disabled.
            state.state = fitsInWindow() ? CommandState::Check::On : CommandState::Check::Off;
        });
    // Previous Zoom once the canvas has a zoom to go back to.
    m_commands->addCommand(
        PreviousZoom, [this](const QVariant &) { previousZoom(); },
        [this](CommandState &state, const QVariant &) {
            // A last zoom level of zero means that there is nothing to go back to. A view model of
            // another type makes the cast null and leaves the command off too.
            const auto windowModel = std::dynamic_pointer_cast<TavloViewModel>(viewModel());
            state.enabled = graphModel() && windowModel && windowModel->lastZoomLevel() != 0.0;
        });
    // The remaining groups of commands are registered by methods of their own. New ones belong
    // before the forwarded names, which refer to commands already present.
    installTableCommands();
    installLayoutCommands();
    installMoveCommands();
    installTargetAndStyleCommands();
    installTextTagCommand();
    // Last: the forwarded names stand for the commands above.
    installForwardedNames();
}
