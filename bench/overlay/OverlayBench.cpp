// Pulses a target highlight over a canvas of generated shapes in a real canvas area and
// measures the process's CPU time and the canvas view's paints while it runs.
// Usage: vantatavlo-overlay-bench SHAPES SECONDS
// Prints: "kept CPU_MS_PER_S PAINTS redrawn CPU_MS_PER_S PAINTS".

#include "BenchWindow.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

double cpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the event loop, sleeping while idle, for `milliseconds`.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

/// CPU milliseconds per second of pulsing, and the canvas paints it took.
std::pair<double, int> pulse(GraphicViewController &area, PaintCounter &counter, const GraphicPtr &target, bool keep,
                             int seconds)
{
    OverlayView *overlay = area.overlayView();
    overlay->setKeepsCanvasFrame(keep);
    runFor(200);
    const int before = counter.paints;
    const double start = cpuMilliseconds();
    overlay->animateTargetGraphic(target, QColor(Qt::red));
    runFor(seconds * 1000);
    const double spent = cpuMilliseconds() - start;
    overlay->clearAnimations();
    return {spent / seconds, counter.paints - before};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int shapes = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    BenchCanvasDocument bench(shapes);
    VTModel *canvas = bench.canvas;
    const std::shared_ptr<TavloViewModel> &viewModel = bench.viewModel;
    GraphicViewController area;
    GraphicView *view = area.graphicView();
    view->setViewModel(viewModel);
    area.view()->resize(1200, 900);
    area.view()->show();
    runFor(300);
    // The overlay's filter sees the paints first, so the counter sees only those reaching the canvas.
    PaintCounter counter;
    view->installEventFilter(&counter);
    view->removeEventFilter(area.overlayView());
    view->installEventFilter(area.overlayView());

    const GraphicList all = canvas->graphics();
    const GraphicPtr target = all[std::min(all.size() - 1, size_t(5))];
    const auto [kept, keptPaints] = pulse(area, counter, target, true, seconds);
    const auto [redrawn, redrawnPaints] = pulse(area, counter, target, false, seconds);
    std::printf("kept %.1f %d redrawn %.1f %d\n", kept, keptPaints, redrawn, redrawnPaints);
    return 0;
}
