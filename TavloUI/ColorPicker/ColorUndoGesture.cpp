/*
 * Supplies begin and end callbacks that hold a document's undo group open for one drag. Each
 * gesture keeps its state in a shared object that both callbacks capture, so end closes what begin
 * opened.
 */
#include "ColorUndoGesture.h"

#include <TavloUI/ViewModel/ColorPanelHolders.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <memory>

ColorEditGesture ColorUndoGesture::forViewModel(TavloViewModel *viewModel)
{
    if (!viewModel)
        return {};
    struct Open
    {
        UndoManager *manager = nullptr;
    };
    auto open = std::make_shared<Open>();
    const std::weak_ptr<const bool> lifetime = viewModel->lifetime();
    return {[open, viewModel, lifetime] {
                // A second begin without an end is ignored, so groups do not nest.
                if (open->manager || !TavloViewModel::isAlive(lifetime))
                    return;
                VTPortfolio *portfolio = viewModel->portfolio.get();
                open->manager = portfolio ? portfolio->undoManager() : nullptr;
                if (open->manager)
                    open->manager->beginUndoGrouping();
            },
            [open, lifetime] {
                // The manager is used only while the view model lives, but is forgotten either
                // way, so the next drag starts afresh.
                if (open->manager && TavloViewModel::isAlive(lifetime))
                    open->manager->endUndoGrouping();
                open->manager = nullptr;
            }};
}

ColorEditGesture ColorUndoGesture::forColorPanel(const SharedColorPanel &panel)
{
    // The holder is looked up at each drag's start: the panel changes hands between drags.
    auto current = std::make_shared<ColorEditGesture>();
    // Kept as a plain pointer, so the panel must outlive the gesture.
    const SharedColorPanel *watched = &panel;
    return {[current, watched] {
                if (current->begin)
                    return;
                *current = forViewModel(ColorPanelHolders::holder(*watched));
                if (current->begin)
                    current->begin();
            },
            [current] {
                // Ends the gesture begun earlier, even if the panel has since changed hands.
                if (current->end)
                    current->end();
                *current = {};
            }};
}
