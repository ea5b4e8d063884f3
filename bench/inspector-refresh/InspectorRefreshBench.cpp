// Times what a person waits for in the inspector palettes: with the geometry, shape,
// autoresizing, fill, colour, image, object data, action, alignment, line, stroke, shadow, styles,
// font and text position palettes shown (full size), or with only the first nine when a fifth
// argument "four" is given, the window's inspectors refreshed and the
// palettes brought up to date after the selection changes between two sets of 1,000 of the
// canvas's graphics; the first opening of the shape picker, every preview drawn afresh; and a
// drag of a gradient stop in the fill palette with SELECTED gradient shapes selected: each
// move of the drag, and its end, which writes the stops to every shape; and a regrouping of the
// selection palette's bins over every graphic.
// Each refresh is timed on the clock and in the main thread's own processor time: where the
// two part, the machine was busy with others.
// Usage: vantatavlo-inspector-refresh-bench SHAPES SELECTED ROUNDS [four]
// Prints two lines: "palettes KIND,KIND,..." (the kinds shown) and
// "refresh MEDIAN_MS WORST_MS cpu MEDIAN_MS picker MS stopdrag MOVE_MEDIAN_MS MOVE_WORST_MS END_MS regroup MS".

#include "BenchWindow.h"

#include <TavloUI/Inspectors/Fill/GradientColorPicker.h>
#include <TavloUI/Inspectors/InspectorPalettes.h>
#include <TavloUI/Inspectors/Shape/ShapePalette.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

/// The processor time the calling thread has used, in milliseconds.
double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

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
    std::vector<PaletteType> shownTypes {PaletteType::geometry, PaletteType::shape, PaletteType::autoresizing, PaletteType::fill,
                                         PaletteType::color, PaletteType::image, PaletteType::metadata,
                                         PaletteType::action, PaletteType::align};
    if (argc <= 4 || std::string(argv[4]) != "four")
        shownTypes.insert(shownTypes.end(), {PaletteType::line, PaletteType::stroke, PaletteType::shadow, PaletteType::styles,
                                             PaletteType::font, PaletteType::position, PaletteType::selection});
    for (PaletteType type : shownTypes)
        layout->addWidget(Palette(type, DisplayMode::full, false).contentView(environment));
    column.resize(320, 900);
    column.show();
    QCoreApplication::processEvents();

    const GraphicList all = bench.canvas->graphics();
    const GraphicList first(all.begin(), all.begin() + selected);
    const GraphicList second(all.begin() + selected, all.begin() + 2 * selected);
    VTSelection *selection = viewModel->currentSelection();
    std::vector<double> times;
    std::vector<double> processorTimes;
    for (int round = 0; round < rounds; ++round) {
        selection->clearAndSelectGraphics(round % 2 ? second : first);
        QElapsedTimer timer;
        timer.start();
        const double processorStart = threadMilliseconds();
        viewModel->updateGraphicPalettes();
        QCoreApplication::processEvents();
        processorTimes.push_back(threadMilliseconds() - processorStart);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::sort(processorTimes.begin(), processorTimes.end());

    // The selection palette's bins regrouped over every graphic of the canvas.
    const std::shared_ptr<SelectionViewModel> bins = viewModel->selectionViewModel.get();
    QElapsedTimer regroup;
    regroup.start();
    bins->applyFilter(bins->filter());
    bins->updateSelectionHelper();
    const double regroupMs = double(regroup.nsecsElapsed()) / 1e6;

    const std::shared_ptr<ShapeViewModel> shapeModel = viewModel->shapeViewModel.get();
    shapeModel->resetPreviews();
    QElapsedTimer picker;
    picker.start();
    ShapePicker shown(shapeModel);
    shown.show();
    QCoreApplication::processEvents();
    const double pickerMs = double(picker.nsecsElapsed()) / 1e6;

    // A stop dragged across the fill palette's gradient editor over SELECTED gradient shapes.
    const FillColorStops stops {ColorStop::create(VTColorStorage(VTColor::srgb(1, 0, 0, 1)), 0.0),
                                ColorStop::create(VTColorStorage(VTColor::srgb(0, 1, 0, 1)), 0.5),
                                ColorStop::create(VTColorStorage(VTColor::srgb(0, 0, 1, 1)), 1.0)};
    for (const GraphicPtr &graphic : first)
        if (const auto fill = graphic->fillStyle())
            graphic->setFillStyle(
                fill->styleWithDraws(true)->styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(stops));
    selection->clearAndSelectGraphics(first);
    viewModel->updateGraphicPalettes();
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    auto *editor = column.findChild<GradientColorPicker *>();
    if (!editor) {
        std::fprintf(stderr, "no gradient editor shown\n");
        return 1;
    }
    const auto send = [editor](QEvent::Type type, double x) {
        const QPointF at(x, editor->height() / 2.0);
        QMouseEvent event(type, at, editor->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &event);
    };
    const double start = editor->stopX(1);
    send(QEvent::MouseButtonPress, start);
    std::vector<double> moves;
    for (int step = 1; step <= 40; ++step) {
        QElapsedTimer timer;
        timer.start();
        send(QEvent::MouseMove, start + step * 2.0);
        QCoreApplication::processEvents();
        moves.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer ending;
    ending.start();
    send(QEvent::MouseButtonRelease, start + 80.0);
    QCoreApplication::processEvents();
    const double endMs = double(ending.nsecsElapsed()) / 1e6;
    std::sort(moves.begin(), moves.end());

    QStringList shownNames;
    for (PaletteType type : shownTypes)
        shownNames << PaletteTypes::rawValue(type);
    std::printf("palettes %s\n", qPrintable(shownNames.join(u',')));
    std::printf("refresh %.2f %.2f cpu %.2f picker %.2f stopdrag %.2f %.2f %.2f regroup %.2f\n", times[times.size() / 2],
                times.back(), processorTimes[processorTimes.size() / 2], pickerMs, moves[moves.size() / 2], moves.back(), endMs,
                regroupMs);
    return 0;
}
