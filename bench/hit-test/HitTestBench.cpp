// Times hit tests on a canvas of generated shapes (fixed seed): front-most graphic at a
// point and graphics meeting a rectangle, through the canvas's spatial index, with a scan
// of every graphic as the reference. Prints "points <us> rects <us> scan <us> build <ms>"
// (microseconds per query, milliseconds for the first index build), then a drag of one shape
// across the canvas: "drag <us> knobs <us> guides <us> cache <ms>" (per move: the move, the
// handle hit test of the dragged shape and the smart-guide lookup; the guide cache's set-up).
#include "../support/BenchPortfolio.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Guides/VTGuideCache.h>
#include <TavloShapes/Model/SpatialIndex.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int queries = argc > 2 ? std::atoi(argv[2]) : 20000;
    BenchPortfolio bench;
    auto uniform = [&](double low, double high) { return bench.uniform(low, high); };
    VTModel *canvas = bench.canvas;
    const QStringList shapes = {"Rectangle", "Circle", "Diamond", "RoundRect", "AdjustableStar"};
    bench.withoutUndo([&] {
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

    // Dragging one shape: every other graphic may give guides.
    GraphicList others = canvas->graphics();
    const GraphicPtr dragged = others.front();
    others.erase(others.begin());
    timer.restart();
    VTGuideCache cache(others, canvas);
    const double cacheMs = timer.nsecsElapsed() / 1e6;
    const int moves = std::min(queries, 5000);
    double knobNs = 0, guideNs = 0;
    size_t guides = 0;
    timer.restart();
    bench.withoutUndo([&] {
        QElapsedTimer part;
        for (int i = 0; i < moves; ++i) {
            const QPointF step(uniform(-3, 3), uniform(-3, 3));
            dragged->moveBy(step);
            part.start();
            found += dragged->knobUnderPoint(points[size_t(i)], 1.0, nullptr) ? 1 : 0;
            knobNs += double(part.nsecsElapsed());
            part.restart();
            guides += cache.guidesWithDelta(step, *dragged, 4.0).size();
            guideNs += double(part.nsecsElapsed());
        }
    });
    const double dragUs = timer.nsecsElapsed() / 1e3 / moves;
    std::printf("drag %.3f knobs %.3f guides %.3f cache %.2f found %zu\n", dragUs, knobNs / 1e3 / moves,
                guideNs / 1e3 / moves, cacheMs, guides);
    return 0;
}
