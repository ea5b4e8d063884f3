// Times what a person waits for in the sidebar's canvas list: with the list shown over a
// document of ten canvases, the first holding SHAPES graphics spread over LAYERS layers, the
// list brought up to date after the selection on the canvas shown changes between two sets of
// SELECTED graphics (the time beyond what the window's view model takes without the list); and
// the list reloaded after a canvas is dropped elsewhere in it (one undo step, undone after each
// round).
// Usage: vantatavlo-sidebar-bench SHAPES LAYERS SELECTED ROUNDS
// Prints: "selection MEDIAN_MS WORST_MS drop MEDIAN_MS WORST_MS".

#include "BenchWindow.h"

#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::pair<double, double> medianAndWorst(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int shapes = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    const int layers = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    const int selected = argc > 3 ? std::clamp(atoi(argv[3]), 1, shapes / 2) : 1000;
    const int rounds = argc > 4 ? std::max(1, atoi(argv[4])) : 20;

    BenchCanvasDocument bench(shapes);
    VTPortfolio &portfolio = *bench.document.portfolio();
    VFWithoutUndo(bench.document.undoManager(), [&] {
        // The graphics spread over the layers, a run of them per layer.
        const GraphicList all = bench.canvas->graphics();
        std::vector<VTLayer *> targets {bench.canvas->layerAtIndex(0)};
        while (int(targets.size()) < layers)
            targets.push_back(bench.canvas->addLayerAtIndex(int(targets.size())));
        const size_t run = (all.size() + targets.size() - 1) / targets.size();
        if (run < all.size())
            bench.canvas->removeGraphics(GraphicList(all.begin() + qsizetype(run), all.end()));
        for (size_t i = run; i < all.size(); ++i)
            bench.canvas->addGraphic(all[i], targets[i / run]);
        for (int i = 1; i < 10; ++i)
            portfolio.addModel();
    });

    const GraphicList all = bench.canvas->graphics();
    const GraphicList first(all.begin(), all.begin() + selected);
    const GraphicList second(all.begin() + selected, all.begin() + 2 * selected);
    VTSelection *selection = bench.viewModel->currentSelection();
    const auto selectionRounds = [&] {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            selection->clearAndSelectGraphics(round % 2 ? second : first);
            QCoreApplication::processEvents();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        return times;
    };
    // What the window's own inspectors take without the list, then with it: the list's share is
    // the difference.
    const std::vector<double> withoutList = selectionRounds();

    CanvasListView list(*bench.viewModel);
    list.resize(260, 900);
    list.show();
    QCoreApplication::processEvents();
    list.outlineView()->installVisibleRowViews();
    std::vector<double> selectionTimes = selectionRounds();
    std::vector<double> baseline = withoutList;
    std::sort(baseline.begin(), baseline.end());
    for (double &time : selectionTimes)
        time = std::max(0.0, time - baseline[baseline.size() / 2]);

    std::vector<double> dropTimes;
    for (int round = 0; round < rounds; ++round) {
        std::unique_ptr<QMimeData> dragged(CanvasDragPayload::itemProvider({portfolio.models()[1]}));
        QElapsedTimer timer;
        timer.start();
        list.dropCanvases(*dragged, 6);
        QCoreApplication::processEvents();
        list.outlineView()->installVisibleRowViews();
        dropTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        bench.document.undoManager()->undo();
        QCoreApplication::processEvents();
    }
    const auto [selectionMedian, selectionWorst] = medianAndWorst(selectionTimes);
    const auto [dropMedian, dropWorst] = medianAndWorst(dropTimes);
    std::printf("selection %.2f %.2f drop %.2f %.2f\n", selectionMedian, selectionWorst, dropMedian, dropWorst);
    return 0;
}
