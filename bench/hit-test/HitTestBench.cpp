// Times hit tests on a canvas of generated shapes (fixed seed): front-most graphic at a
// point and graphics meeting a rectangle, through the canvas's spatial index, with a scan
// of every graphic as the reference. Prints "points <us> rects <us> scan <us> build <ms>"
// (microseconds per query, milliseconds for the first index build).
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/SpatialIndex.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int queries = argc > 2 ? std::atoi(argv[2]) : 20000;
    std::mt19937 random(4711);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };

    NotificationCenter center;
    UndoManager undo(&center);
    VTPortfolio portfolio;
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    VTModel *canvas = nullptr;
    const QStringList shapes = {"Rectangle", "Circle", "Diamond", "RoundRect", "AdjustableStar"};
    VFWithoutUndo(&undo, [&] {
        canvas = portfolio.addModel();
        GraphicList graphics;
        for (int i = 0; i < count; ++i) {
            auto g = ShapedGraphic::make(QRectF(uniform(0, 10000), uniform(0, 10000), uniform(10, 200), uniform(10, 120)),
                                         shapes[int(uniform(0, shapes.size() - 0.001))]);
            if (uniform(0, 1) < 0.2)
                g->setRotation(uniform(0, 360));
            graphics.push_back(g);
        }
        canvas->addGraphics(graphics);
    });

    QElapsedTimer timer;
    timer.start();
    SpatialIndex &index = canvas->spatialIndex();
    index.count();
    const double buildMs = timer.nsecsElapsed() / 1e6;

    std::vector<QPointF> points;
    std::vector<QRectF> rects;
    for (int i = 0; i < queries; ++i) {
        points.emplace_back(uniform(0, 10000), uniform(0, 10000));
        rects.emplace_back(uniform(0, 10000), uniform(0, 10000), uniform(50, 400), uniform(50, 400));
    }
    size_t found = 0;
    timer.restart();
    for (const QPointF &p : points)
        found += canvas->graphicAtPoint(p, 3) ? 1 : 0;
    const double pointUs = timer.nsecsElapsed() / 1e3 / queries;
    timer.restart();
    for (const QRectF &r : rects)
        found += canvas->graphicsInRect(r).size();
    const double rectUs = timer.nsecsElapsed() / 1e3 / queries;

    // The reference: every graphic's bounds for each of a few point queries.
    const int scans = std::min(queries, 200);
    const GraphicList all = canvas->graphics();
    timer.restart();
    for (int i = 0; i < scans; ++i)
        for (const GraphicPtr &g : all)
            if (g->isHitByPoint(points[size_t(i)], 3, false)) {
                ++found;
                break;
            }
    const double scanUs = timer.nsecsElapsed() / 1e3 / scans;

    std::printf("points %.3f rects %.3f scan %.3f build %.2f found %zu\n", pointUs, rectUs, scanUs, buildMs, found);
    return 0;
}
