// vantatavlo-stencil-grid-bench OBJECTS FRAMES: a stencil canvas of OBJECTS shapes (each its own
// colour and size, so no two thumbnails are alike) shown as the stencil palette's grid in a palette
// 280 points wide and 600 high; prints the milliseconds until the first tiles are drawn, then the
// median and 95th percentile of the milliseconds per frame over FRAMES scroll steps to the end.
// Goals: first tiles within 200 ms, scrolling at most 16 ms a frame at the 95th percentile.

#include "Stencils/Views/StencilCollectionHost.h"
#include "Stencils/Views/StencilGridView.h"

#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class BenchHost : public StencilCollectionHost
{
public:
    bool isSelected(const Graphic &) const override { return false; }
    void select(const GraphicPtr &) override {}
    void toggleSelection(const GraphicPtr &) override {}
    NotificationToken observeSelection(std::function<void()>) override { return {}; }
    void insertCopy(const GraphicPtr &, bool) override {}
    bool isWritable() const override { return false; }
    bool dropGraphics(const QMimeData &, VTModel &, int, QWidget *) override { return false; }
    void fillObjectMenu(QMenu &, VTModel &, const GraphicPtr &) override {}
    bool hasEmptyCanvasMenu(const VTModel &) const override { return false; }
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int objects = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

    NotificationCenter center;
    UndoManager undo{&center};
    VTPortfolio portfolio;
    portfolio.setNotificationCenter(&center);
    portfolio.setUndoManager(&undo);
    VTModelPtr canvas;
    VFWithoutUndo(&undo, [&] {
        VTModel *model = portfolio.addModel();
        for (int i = 0; i < objects; ++i) {
            GraphicPtr shape = ShapedGraphic::make(QRectF((i % 40) * 30.0, (i / 40) * 30.0, 10 + i % 17, 10 + i % 23));
            shape->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(
                VTColor::srgb((i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0)));
            model->addGraphic(shape);
        }
        canvas = portfolio.models().front();
    });

    QElapsedTimer timer;
    timer.start();
    GraphicCollectionViewModel collection(canvas);
    BenchHost host;
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(280, 600);
    auto *grid = new StencilGridView(collection, host);
    area.setWidget(grid);
    area.show();
    area.repaint();
    QApplication::processEvents();
    const double firstTiles = double(timer.nsecsElapsed()) / 1e6;

    QScrollBar *bar = area.verticalScrollBar();
    const int step = std::max(1, (bar->maximum() - bar->minimum()) / frames);
    std::vector<double> times;
    for (int frame = 0; frame < frames && bar->value() < bar->maximum(); ++frame) {
        QElapsedTimer each;
        each.start();
        bar->setValue(bar->value() + step);
        area.viewport()->repaint();
        times.push_back(double(each.nsecsElapsed()) / 1e6);
    }
    std::printf("first-tiles %.2f scroll-median %.2f scroll-p95 %.2f tiles %d columns %d\n", firstTiles,
                percentile(times, 0.5), percentile(times, 0.95), objects, grid->columnCount());
    return 0;
}
