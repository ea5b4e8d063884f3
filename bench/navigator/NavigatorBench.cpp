// Times what every shown canvas navigator does when the window scrolls: the extent of a canvas
// of generated shapes (fixed seed) and the frame of the visible area. Prints
// "scroll <us> navigators <n> goal 2000" (microseconds for one scroll, all navigators).
#include "../support/BenchPortfolio.h"

#include <TavloUI/ToolPalette/CanvasNavigatorGeometry.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int navigators = argc > 2 ? std::atoi(argv[2]) : 2;
    const int scrolls = argc > 3 ? std::atoi(argv[3]) : 500;
    BenchPortfolio bench;
    VTModel *canvas = bench.canvas;
    bench.withoutUndo([&] {
        GraphicList graphics;
        for (int i = 0; i < count; ++i)
            graphics.push_back(ShapedGraphic::make(QRectF(bench.uniform(0, 10000), bench.uniform(0, 10000),
                                                          bench.uniform(10, 200), bench.uniform(10, 120))));
        canvas->addGraphics(graphics);
    });

    double sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int s = 0; s < scrolls; ++s) {
        const QRectF visible(s * 7 % 9000, s * 3 % 9000, 1200, 800);
        for (int n = 0; n < navigators; ++n) {
            const QRectF extent = CanvasNavigatorGeometry::canvasExtent(*canvas);
            sink += CanvasNavigatorGeometry::visibleFrame(QSizeF(268, 134), extent, visible, extent).width();
        }
    }
    const double perScroll = timer.nsecsElapsed() / 1e3 / scrolls;
    std::printf("scroll %.1f navigators %d goal 2000 (%g)\n", perScroll, navigators, sink > 0 ? 1.0 : 0.0);
    return 0;
}
