#include "ColorUndoGesture.h"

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
                if (open->manager || !TavloViewModel::isAlive(lifetime))
                    return;
                VTPortfolio *portfolio = viewModel->portfolio.get();
                open->manager = portfolio ? portfolio->undoManager() : nullptr;
                if (open->manager)
                    open->manager->beginUndoGrouping();
            },
            [open, lifetime] {
                if (open->manager && TavloViewModel::isAlive(lifetime))
                    open->manager->endUndoGrouping();
                open->manager = nullptr;
            }};
}
