// Repaints a real canvas view in its scroll view over canvases of generated shapes: the whole
// visible area, then a 50 × 50 window-unit area, at several zooms, timing each repaint.
// Usage: vantatavlo-frame-bench REPEATS SHAPES...
// VT_FRAME_ZOOMS (for example "1") narrows the zooms, for profiling one of them.
// VT_FRAME_SHOTS names a folder to write each full repaint to (SHAPES-ZOOM.png), to compare
// pictures drawn before and after a change to the drawing code.
// Prints one line per canvas and zoom: "SHAPES ZOOM full P50_MS small P50_MS drawn N best
// FULL_MS SMALL_MS pictures N MB making MS" (the medians, the fastest repaints, the pictures of
// unchanged graphics the view keeps and what they take, then the first full repaint timed:
// the one that makes the pictures, after the untimed one that drew every graphic directly).

#include "BenchWindow.h"

#include <VantaTavlo/Canvas/Drawing/CanvasDrawingPass.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Drawing/GraphicPictureCache.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

// Milliseconds of each synchronous repaint of `area` (window units of the view).
std::vector<double> time(GraphicView &view, const QRect &area, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        view.repaint(area);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::max(1, atoi(argv[i])));
    if (counts.empty())
        counts = {1000, 10000, 50000};

    std::vector<double> zooms;
    for (const QString &zoom : qEnvironmentVariable("VT_FRAME_ZOOMS").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        zooms.push_back(zoom.toDouble());
    if (zooms.empty())
        zooms = {0.25, 1.0, 4.0};

    for (int shapes : counts) {
        BenchCanvasDocument bench(shapes);
        const std::shared_ptr<TavloViewModel> &viewModel = bench.viewModel;
        ZoomScrollView scroll;
        auto *view = new GraphicView;
        scroll.setWidget(view);
        view->setViewModel(viewModel);
        scroll.resize(1200, 900);
        scroll.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        for (double zoom : zooms) {
            scroll.setZoom(zoom, QPointF(0, 0));
            scroll.horizontalScrollBar()->setValue(scroll.horizontalScrollBar()->maximum() / 3);
            scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum() / 3);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            const QRect visible = view->visibleRegion().boundingRect();
            const std::vector<double> fullTimes = time(*view, visible, repeats);
            const QRect small(visible.center(), QSize(50, 50));
            const std::vector<double> smallTimes = time(*view, small, repeats * 5);
            if (const QString shots = qEnvironmentVariable("VT_FRAME_SHOTS"); !shots.isEmpty())
                view->grab(visible).save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(shapes).arg(zoom)));
            const GraphicPictureCache &pictures = *view->drawingCache();
            std::printf("%d %.2f full %.3f small %.3f drawn %d best %.3f %.3f pictures %d %.1f MB making %.3f\n",
                        shapes, zoom, median(fullTimes), median(smallTimes), view->drawingPass().graphicsDrawn(),
                        *std::min_element(fullTimes.begin(), fullTimes.end()),
                        *std::min_element(smallTimes.begin(), smallTimes.end()), pictures.pictureCount(),
                        double(pictures.bytes()) / (1024 * 1024), fullTimes.front());
            std::fflush(stdout);
        }
    }
    return 0;
}
