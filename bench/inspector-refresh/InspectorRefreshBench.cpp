// vantatavlo-inspector-refresh-bench N SELECTED: a canvas of N shapes and lines, SELECTED of
// them selected; prints the milliseconds one refresh of every graphic inspector takes (the
// median of 21 selection changes).

#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int selected = argc > 2 ? std::atoi(argv[2]) : 1000;
    NotificationCenter center;
    UndoManager undo(&center);
    VTPortfolio portfolio;
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    VTModel *canvas = nullptr;
    GraphicList graphics;
    VFWithoutUndo(&undo, [&] {
        canvas = portfolio.addModel();
        for (int i = 0; i < count; ++i) {
            const double x = (i % 100) * 30.0;
            const double y = (i / 100) * 30.0;
            GraphicPtr graphic = i % 4 == 3 ? GraphicPtr(LineGraphic::make({QPointF(x, y), QPointF(x + 20, y + 20)}))
                                            : GraphicPtr(ShapedGraphic::make(QRectF(x, y, 20, 20)));
            canvas->addGraphic(graphic, canvas->layers().front().get());
            graphics.push_back(graphic);
        }
    });
    auto window = TavloViewModel::make(&center);
    window->portfolio.set(&portfolio);
    window->setCurrentModel(canvas);
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
        const GraphicList chosen(graphics.begin() + run, graphics.begin() + run + std::min(selected, count - run));
        window->currentSelection()->clearAndSelectGraphics(chosen);
        QElapsedTimer timer;
        timer.start();
        window->updateGraphicPalettes();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%d graphics, %d selected: %.2f ms\n", count, selected, times[times.size() / 2]);
    return 0;
}
