// vantatavlo-sidebar-layers-bench GRAPHICS LAYERS SELECTED: a canvas of GRAPHICS shapes spread over
// LAYERS layers in the layers palette; prints the milliseconds of reading the tree, of showing
// SELECTED graphics selected on the canvas in the list, and of a drop of SELECTED graphics onto
// another layer with the reading of the tree after it. Goals: 16 ms for the selection, 50 ms
// for the reading after a drop.

#include "../support/BenchPortfolio.h"

#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int graphics = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int layers = argc > 2 ? std::max(2, std::atoi(argv[2])) : 50;
    const int selected = argc > 3 ? std::atoi(argv[3]) : 1000;

    BenchPortfolio bench;
    NotificationCenter &center = bench.center;
    VTPortfolio &portfolio = bench.portfolio;
    VTModel *canvas = bench.canvas;
    GraphicList all;
    bench.withoutUndo([&] {
        for (int i = 1; i < layers; ++i)
            canvas->addLayerAtIndex(i);
        for (int i = 0; i < graphics; ++i) {
            GraphicPtr shape = ShapedGraphic::make(QRectF((i % 100) * 20.0, (i / 100) * 20.0, 15, 15));
            canvas->addGraphic(shape, canvas->layerAtIndex(i % layers));
            all.push_back(shape);
        }
    });
    auto viewModel = std::make_shared<TavloViewModel>(&center);
    viewModel->portfolio.set(&portfolio);
    viewModel->setCurrentModel(canvas);

    LayerView view(viewModel.get());
    view.resize(260, 600);
    view.show();
    QApplication::processEvents();
    PaletteOutlineViewCoordinator &tree = *view.coordinator();

    const double reading = milliseconds([&] { tree.reload(); });
    // Open layers: the selected graphics' rows are chosen (hidden ones would only frame their layer).
    view.outline()->expandAll();
    QApplication::processEvents();
    const GraphicList chosen(all.begin(), all.begin() + std::min<qsizetype>(selected, qsizetype(all.size())));
    viewModel->currentSelection()->clearAndSelectGraphics(chosen);
    const double selection = milliseconds([&] { tree.refreshSelection(); });
    view.outline()->collapseAll();
    QApplication::processEvents();
    const QByteArray payload = SidebarDragPayload::encode(*SidebarDragPayload::graphicsDragPropertyList(chosen));
    const double drop = milliseconds([&] { tree.logicProvider().graphicDrop(payload, canvas->layerAtIndex(layers - 1), false); });
    const double after = milliseconds([&] { tree.reload(); });
    std::printf("read %.1f selection %.1f drop %.1f reread %.1f\n", reading, selection, drop, after);
    return 0;
}
