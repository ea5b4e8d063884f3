// Times what a person waits for in the inspector palettes: with the geometry, shape, image,
// object data, autoresizing and fill palettes shown (full size), the window's inspectors
// refreshed and the palettes brought up to date after the selection changes between two sets
// of 1,000 of the canvas's graphics; and the first opening of the shape picker, every preview
// drawn afresh.
// Usage: vantatavlo-inspector-refresh-bench SHAPES SELECTED ROUNDS
// Prints: "refresh MEDIAN_MS WORST_MS picker MS".

#include "BenchWindow.h"

#include <TavloUI/Inspectors/InspectorPalettes.h>
#include <TavloUI/Inspectors/Shape/ShapePalette.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int shapes = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    const int selected = argc > 2 ? std::clamp(atoi(argv[2]), 1, shapes / 2) : 1000;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 20;

    BenchCanvasDocument bench(shapes);
    const std::shared_ptr<TavloViewModel> &viewModel = bench.viewModel;
    InspectorPalettes::registerContent();
    PaletteEnvironment environment;
    environment.viewModel = viewModel.get();
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    for (PaletteType type : {PaletteType::geometry, PaletteType::shape, PaletteType::autoresizing, PaletteType::fill,
                             PaletteType::image, PaletteType::metadata})
        layout->addWidget(Palette(type, DisplayMode::full, false).contentView(environment));
    column.resize(320, 900);
    column.show();
    QCoreApplication::processEvents();

    const GraphicList all = bench.canvas->graphics();
    const GraphicList first(all.begin(), all.begin() + selected);
    const GraphicList second(all.begin() + selected, all.begin() + 2 * selected);
    VTSelection *selection = viewModel->currentSelection();
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        selection->clearAndSelectGraphics(round % 2 ? second : first);
        QElapsedTimer timer;
        timer.start();
        viewModel->updateGraphicPalettes();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());

    const std::shared_ptr<ShapeViewModel> shapeModel = viewModel->shapeViewModel.get();
    shapeModel->resetPreviews();
    QElapsedTimer picker;
    picker.start();
    ShapePicker shown(shapeModel);
    shown.show();
    QCoreApplication::processEvents();
    const double pickerMs = double(picker.nsecsElapsed()) / 1e6;

    std::printf("refresh %.2f %.2f picker %.2f\n", times[times.size() / 2], times.back(), pickerMs);
    return 0;
}
