/*
 * Fills a command context with the Edit menu's commands and registers it with the router for one
 * widget. The constructor decides who does the work: either a data source answers Copy, Cut and
 * Delete, or this object does so itself on the graphics a callback reports as selected. Each
 * change made by this object follows one path: check that the stencil may be written, alter the
 * document through its undo history, then save. The router is given the address of a context that
 * lives inside this object, so the destructor has to withdraw it.
 */
#include "StencilEditCommands.h"

#include "Actions/StencilTargets.h"
#include "Preferences/VTIStencilPresenter.h"
#include "Shell/CommandIds.h"
#include "Stencils/StencilViewDataSource.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Stencils/StencilPaletteView.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

namespace {

GraphicList selectedGraphics(const StencilPaletteView *view)
{
    // A view that is gone, or has no view model or selection, counts as nothing selected, so
    // callers only need to test for an empty list.
    VTSelection *selection = view && view->myViewModel() ? view->myViewModel()->currentSelection() : nullptr;
    return selection ? selection->selectedGraphics() : GraphicList();
}

} // namespace

StencilEditCommands::StencilEditCommands(StencilPaletteView &view, VTIStencilPresenter &presenter, CommandRouter &router)
    : StencilEditCommands(
          view, [view = QPointer<StencilPaletteView>(&view)] { return selectedGraphics(view); },
          [view = QPointer<StencilPaletteView>(&view)] {
              // The callbacks hold the view through a QPointer, which turns null when the view is
              // destroyed, so a late call does nothing.
              if (view && view->myViewModel())
                  view->myViewModel()->currentSelection()->clearSelection();
          },
          presenter, router)
{
}

StencilEditCommands::StencilEditCommands(QWidget &widget, std::function<GraphicList()> selection,
                                         std::function<void()> clearSelection, VTIStencilPresenter &presenter,
                                         CommandRouter &router)
    : QObject(&widget), m_widget(&widget), m_selection(std::move(selection)), m_clearSelection(std::move(clearSelection)),
      m_presenter(&presenter), m_router(&router)
{
    addCommands(widget, router);
}

StencilEditCommands::StencilEditCommands(QWidget &widget, StencilViewDataSource &dataSource, VTIStencilPresenter *presenter,
                                         CommandRouter &router)
    : QObject(&widget), m_widget(&widget), m_dataSource(&dataSource), m_presenter(presenter), m_router(&router)
{
    // addCommands() chooses its branch by m_dataSource, so that member has to be set before this
    // call. m_selection and m_clearSelection stay unset with this constructor, and calling an
    // unset std::function throws; copy(), cut() and deleteSelection() therefore belong to the
    // other constructors.
    addCommands(widget, router);
}

void StencilEditCommands::addCommands(QWidget &widget, CommandRouter &router)
{
    if (m_dataSource) {
        // The state callbacks look at the data source anew on each call, so the commands follow
        // the current pick and turn off once the data source is destroyed.
        const auto hasPick = [this](CommandState &state, const QVariant &) {
            state.enabled = m_dataSource && !m_dataSource->selectedStencilGraphics().empty();
        };
        const auto canTakeOut = [this](CommandState &state, const QVariant &) {
            state.enabled = m_dataSource && m_dataSource->canRemoveSelection();
        };
        m_context.addCommand(CommandIds::Copy, [this](const QVariant &) { if (m_dataSource) m_dataSource->copy(); }, hasPick);
        m_context.addCommand(CommandIds::Cut, [this](const QVariant &) { if (m_dataSource) m_dataSource->cut(); }, canTakeOut);
        m_context.addCommand(CommandIds::Delete, [this](const QVariant &) { if (m_dataSource) m_dataSource->deleteSelection(); },
                             canTakeOut);
        // Without a stencil file there is no stencil history: Undo and Redo stay the window's.
        if (m_presenter)
            addHistoryCommands();
        router.setContextForWidget(&widget, &m_context);
        return;
    }
    const auto hasSelection = [this](CommandState &state, const QVariant &) { state.enabled = !m_selection().empty(); };
    // Copy needs only a selection, whereas Cut and Delete also need a stencil that may be written,
    // so a read-only stencil can still be copied from.
    const auto canRemove = [this](CommandState &state, const QVariant &) {
        state.enabled = !m_selection().empty() && isWritable();
    };
    m_context.addCommand(CommandIds::Copy, [this](const QVariant &) { copy(); }, hasSelection);
    m_context.addCommand(CommandIds::Cut, [this](const QVariant &) { cut(); }, canRemove);
    m_context.addCommand(CommandIds::Delete, [this](const QVariant &) { deleteSelection(); }, canRemove);
    addHistoryCommands();
    router.setContextForWidget(&widget, &m_context);
}

void StencilEditCommands::addHistoryCommands()
{
    // Gives the history only while the stencil may be written, because each step is followed by a
    // save. The state callbacks capture this lambda by value, as they outlive this method.
    const auto undoManager = [this]() -> UndoManager * {
        GraphDocument *document = m_presenter ? m_presenter->document() : nullptr;
        return document && isWritable() ? document->undoManager() : nullptr;
    };
    m_context.addCommand(CommandIds::Undo, [this](const QVariant &) { undo(); }, [undoManager](CommandState &state, const QVariant &) {
        UndoManager *undo = undoManager();
        state.enabled = undo && undo->canUndo();
        // The title is replaced only when there is a step to name; otherwise the state keeps the
        // title it came with.
        if (undo && undo->canUndo())
            state.title = undo->undoMenuItemTitle();
    });
    m_context.addCommand(CommandIds::Redo, [this](const QVariant &) { redo(); }, [undoManager](CommandState &state, const QVariant &) {
        UndoManager *undo = undoManager();
        state.enabled = undo && undo->canRedo();
        if (undo && undo->canRedo())
            state.title = undo->redoMenuItemTitle();
    });
}

StencilEditCommands::~StencilEditCommands()
{
    // The context is a member and dies with this object, so the router must drop its address
    // first. The router may already be gone, in which case the QPointer is null.
    if (m_router)
        m_router->removeContext(&m_context);
}

bool StencilEditCommands::isWritable() const
{
    GraphDocument *document = m_presenter ? m_presenter->document() : nullptr;
    if (!document || document->readOnly())
        return false;
    return StencilTargets::isStencilURLWritable(m_presenter->fileURL());
}

void StencilEditCommands::copy()
{
    const GraphicList graphics = m_selection();
    // The first graphic's model stands for the whole selection, so the callback must report
    // graphics of a single model.
    VTModel *model = graphics.empty() ? nullptr : graphics.front()->model();
    if (!model) {
        QApplication::beep();
        return;
    }
    auto data = std::make_unique<QMimeData>();
    PasteboardHelper::pasteboardHelper()->loadGraphics(graphics, model, QColor(Qt::white), 1.0, *data, model->isReferenceModel());
    // The clipboard takes ownership of the data, hence the release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void StencilEditCommands::cut()
{
    // Tested before copy(), although remove() tests again: otherwise a Cut that cannot remove
    // anything would still replace what is on the clipboard.
    if (m_selection().empty() || !isWritable()) {
        QApplication::beep();
        return;
    }
    copy();
    remove(tr("Cut"));
}

void StencilEditCommands::deleteSelection()
{
    remove(tr("Delete"));
}

bool StencilEditCommands::remove(const QString &actionName)
{
    const GraphicList graphics = m_selection();
    VTModel *model = graphics.empty() ? nullptr : graphics.front()->model();
    // A true isWritable() also means that the presenter and its document exist, which the lines
    // below rely on.
    if (!model || !isWritable()) {
        QApplication::beep();
        return false;
    }
    UndoManager *undo = m_presenter->document()->undoManager();
    // The group makes the whole removal one undo step, so deleting five graphics takes one Undo to
    // bring back. The name is set while the group is open so that it belongs to this step.
    undo->beginUndoGrouping();
    model->removeGraphics(graphics);
    undo->setActionName(actionName);
    undo->endUndoGrouping();
    // Cleared after the removal so that the selection does not go on holding graphics that have
    // left the model, and before the save.
    m_clearSelection();
    save();
    return true;
}

void StencilEditCommands::undo()
{
    replay(true);
}

void StencilEditCommands::redo()
{
    replay(false);
}

void StencilEditCommands::replay(bool undoing)
{
    GraphDocument *document = m_presenter ? m_presenter->document() : nullptr;
    UndoManager *history = document && isWritable() ? document->undoManager() : nullptr;
    // Checked here as well as in the command states, because undo() and redo() are public and can
    // be called without the menu.
    if (!history || !(undoing ? history->canUndo() : history->canRedo())) {
        QApplication::beep();
        return;
    }
    undoing ? history->undo() : history->redo();
    save();
}

void StencilEditCommands::save()
{
    if (!m_presenter)
        return;
    // The target is put together anew for each save, so it carries the path and document the
    // presenter has at that moment.
    StencilTarget target;
    target.path = m_presenter->fileURL();
    target.document = m_presenter->document();
    target.presenter = m_presenter;
    StencilTargets::save(target, m_widget);
}
