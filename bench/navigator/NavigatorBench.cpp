// Times what every shown canvas navigator does when the window scrolls: the extent of a canvas
// of generated shapes (fixed seed) and the frame of the visible area. Prints
// "scroll <us> navigators <n> goal 2000" (microseconds for one scroll, all navigators).
#include <TavloUI/ToolPalette/CanvasNavigatorGeometry.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int navigators = argc > 2 ? std::atoi(argv[2]) : 2;
    const int scrolls = argc > 3 ? std::atoi(argv[3]) : 500;
    std::mt19937 random(4711);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };

    NotificationCenter center;
    UndoManager undo(&center);
    VTPortfolio portfolio;
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    VTModel *canvas = nullptr;
    VFWithoutUndo(&undo, [&] {
        canvas = portfolio.addModel();
        GraphicList graphics;
        for (int i = 0; i < count; ++i)
            graphics.push_back(
                ShapedGraphic::make(QRectF(uniform(0, 10000), uniform(0, 10000), uniform(10, 200), uniform(10, 120))));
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
