#pragma once
// A portfolio of one canvas for the benchmarks, with its own notification centre and undo
// manager (an undo step per call, not per event), and random numbers from a fixed seed so every
// run builds the same graphics. Graphics are added with withoutUndo(), as a document read
// from a file has them.

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <functional>
#include <random>

struct BenchPortfolio
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    VTModel *canvas = nullptr;
    std::mt19937 random {4711};

    BenchPortfolio()
    {
        undo.setGroupsByEvent(false);
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        withoutUndo([&] { canvas = portfolio.addModel(); });
    }

    void withoutUndo(const std::function<void()> &body) { VFWithoutUndo(&undo, body); }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
};
