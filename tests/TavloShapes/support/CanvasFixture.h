#pragma once
// A portfolio with one canvas, its own notification centre and an undo manager grouped by hand.

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

struct CanvasFixture
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    VTModel *canvas = nullptr;

    CanvasFixture()
    {
        undo.setGroupsByEvent(false);
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] { canvas = portfolio.addModel(); });
    }

    // One undo group per step, as one user action makes.
    template<typename F>
    void step(F &&f)
    {
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    }
};
