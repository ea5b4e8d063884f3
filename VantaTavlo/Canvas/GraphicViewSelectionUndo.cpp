// Undo and redo put the selection back: every outermost undo group of the canvas's undo
// manager starts with a record of the selection as the group opened and ends with one of the
// selection as it closed (its graphics, selected points and guides). Undo restores the first,
// redo the last; a record of another canvas is never restored into this one. Groups closed
// while a text is being typed record nothing: the editor keeps its own selection. The first
// group closed on a canvas that lays itself out also takes that layout back (FirstLayoutPass.h).

#include "GraphicView.h"

#include "FirstLayoutPass.h"

#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

struct GraphicView::SelectionRestorer
{
    const VTModel *model = nullptr;
    std::vector<std::weak_ptr<Graphic>> graphics;
    std::vector<VTKnob> knobs;
    std::vector<std::shared_ptr<VTManualGuide>> guides;
};

void GraphicView::observeUndoGroups()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    auto filtered = [this](void (GraphicView::*handler)(UndoManager &)) {
        return [this, handler](const Notification &notification) {
            VTModel *model = graphModel();
            UndoManager *undo = model ? model->undoManager() : nullptr;
            if (undo && notification.sender == undo)
                (this->*handler)(*undo);
        };
    };
    m_undoTokens.push_back(center.addObserver(QString::fromLatin1(UndoManagerDidOpenUndoGroupNotification), nullptr,
                                              filtered(&GraphicView::undoGroupDidOpen)));
    m_undoTokens.push_back(center.addObserver(QString::fromLatin1(UndoManagerWillCloseUndoGroupNotification), nullptr,
                                              filtered(&GraphicView::undoGroupWillClose)));
}

std::shared_ptr<GraphicView::SelectionRestorer> GraphicView::currentSelectionRestorer() const
{
    // Each nudge of a run opens and closes an undo group on the same selection: it is listed
    // once, until it changes.
    const VTSelection *sel = selection();
    const auto shared = viewModel();
    if (m_keptRestorer && m_keptRestorer->model == graphModel() && m_keptRestorerSelection == sel
        && shared && m_keptRestorerViewModel.lock() == shared)
        return m_keptRestorer;
    auto restorer = std::make_shared<SelectionRestorer>();
    restorer->model = graphModel();
    for (const GraphicPtr &g : selectedGraphics())
        restorer->graphics.push_back(g);
    if (sel) {
        restorer->knobs = sel->selectedKnobs();
        restorer->guides = sel->selectedGuides();
    }
    // In the middle of a change the selection may change again without a notice.
    if (sel && !sel->doingSelectionChange()) {
        m_keptRestorer = restorer;
        m_keptRestorerViewModel = shared;
        m_keptRestorerSelection = sel;
    }
    return restorer;
}

void GraphicView::undoGroupDidOpen(UndoManager &undo)
{
    if (undo.groupingLevel() != 1)
        return;
    if (VTModel *canvas = graphModel())
        FirstLayoutPass::undoGroupDidOpen(*canvas, undo);
    if (!editingGraphic())
        registerSelectionRestorer(undo, currentSelectionRestorer(), true);
}

void GraphicView::undoGroupWillClose(UndoManager &undo)
{
    if (undo.groupingLevel() != 1 || editingGraphic())
        return;
    registerSelectionRestorer(undo, currentSelectionRestorer(), false);
    // Undoing this group may have to take the canvas's first automatic layout back too.
    if (VTModel *canvas = graphModel())
        FirstLayoutPass::registerFirstAutoLayoutUndoIfNeeded(*canvas, undo);
}

void GraphicView::registerSelectionRestorer(UndoManager &undo, std::shared_ptr<SelectionRestorer> restorer, bool initial)
{
    QPointer<GraphicView> view(this);
    undo.registerUndo(this, [view, &undo, restorer, initial] {
        if (!view)
            return;
        // Registering again moves the record to the other stack.
        view->registerSelectionRestorer(undo, restorer, initial);
        const bool applies = initial ? undo.isUndoing() : undo.isRedoing();
        if (applies && !view->presentationMode() && restorer->model == view->graphModel())
            view->restoreSelection(*restorer);
    });
}

void GraphicView::restoreSelection(const SelectionRestorer &restorer)
{
    VTSelection *sel = selection();
    if (!sel)
        return;
    GraphicList graphics;
    for (const auto &weak : restorer.graphics) {
        if (GraphicPtr g = weak.lock(); g && g->model() == restorer.model)
            graphics.push_back(g);
    }
    // One change: the graphics, then the points of the one graphic, then the guides.
    sel->beginSelectionChange();
    sel->clearAndSelectGraphics(graphics);
    sel->clearKnobSelection();
    for (const VTKnob &knob : restorer.knobs)
        sel->addSelectedKnob(knob);
    // Guides removed since are left out.
    const std::vector<std::shared_ptr<VTManualGuide>> present =
        restorer.model ? restorer.model->allGuides() : std::vector<std::shared_ptr<VTManualGuide>> {};
    for (const auto &guide : restorer.guides)
        if (std::find(present.begin(), present.end(), guide) != present.end())
            sel->selectGuide(guide);
    sel->endSelectionChange();
}
