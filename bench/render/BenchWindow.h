#pragma once
// What the canvas-view benchmarks share: a document with one generated canvas shown through a
// window's view model, and a counter of a widget's paints.

#include "BenchCanvas.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QPaintEvent>

#include <cstdio>
#include <memory>

/// A document whose one canvas holds `shapes` generated shapes, current in a view model.
struct BenchCanvasDocument
{
    GraphDocument document;
    VTModel *canvas = nullptr;
    std::shared_ptr<TavloViewModel> viewModel = TavloViewModel::make();

    explicit BenchCanvasDocument(int shapes)
    {
        VFWithoutUndo(document.undoManager(), [&] {
            canvas = document.portfolio()->addModel();
            fillBenchCanvas(*canvas, shapes, 0);
        });
        viewModel->portfolio.set(document.portfolio());
        viewModel->setCurrentModel(canvas);
    }
};

/// Counts the paints of the widget it filters; with `traceVariable` set in the environment it
/// also prints each painted rectangle.
struct PaintCounter : QObject
{
    explicit PaintCounter(const char *traceVariable = nullptr)
        : trace(traceVariable && qEnvironmentVariableIsSet(traceVariable))
    {
    }

    int paints = 0;
    bool trace;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        if (trace) {
            const QRect r = static_cast<QPaintEvent *>(event)->rect();
            std::fprintf(stderr, "paint %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
        }
        return false;
    }
};
