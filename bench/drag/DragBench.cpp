// Drags graphics across a canvas of generated shapes in a real canvas view and times each
// mouse move from the event to the painted frame.
// Usage: vantatavlo-drag-bench SHAPES SELECTED MOVES
// Prints: "one P95_MS many P95_MS" (milliseconds, 95th percentile per move).

#include "BenchWindow.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void send(GraphicView &view, QEvent::Type type, const QPointF &point)
{
    const QPointF at = view.documentToView(point);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The pointer goes along: the drag reads it to scroll the view when it nears an edge.
    QCursor::setPos(view.mapToGlobal(at.toPoint()));
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

/// Milliseconds of each move of a drag from `from` by `step` per move, until painted.
std::vector<double> drag(GraphicView &view, PaintCounter &counter, const QPointF &from, const QPointF &step, int moves)
{
    std::vector<double> times;
    send(view, QEvent::MouseButtonPress, from);
    QCoreApplication::processEvents();
    QPointF at = from;
    for (int i = 0; i < moves; ++i) {
        at += step;
        QElapsedTimer timer;
        timer.start();
        const int before = counter.paints;
        send(view, QEvent::MouseMove, at);
        for (int turn = 0; turn < 50 && counter.paints == before; ++turn)
            QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // VT_DRAG_SHOT names a picture of the view as the drag ends, to look at.
    if (const QString shot = qEnvironmentVariable("VT_DRAG_SHOT"); !shot.isEmpty())
        view.grab().save(shot);
    send(view, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
    return times;
}

double percentile95(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[std::min(times.size() - 1, size_t(double(times.size()) * 0.95))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int shapes = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    const int selected = argc > 2 ? std::clamp(atoi(argv[2]), 1, shapes) : 1000;
    const int moves = argc > 3 ? std::max(1, atoi(argv[3])) : 100;

    BenchCanvasDocument bench(shapes);
    GraphDocument &document = bench.document;
    VTModel *canvas = bench.canvas;
    const std::shared_ptr<TavloViewModel> &viewModel = bench.viewModel;
    QScrollArea scroll;
    auto *view = new GraphicView;
    scroll.setWidget(view);
    view->setViewModel(viewModel);
    scroll.resize(1200, 900);
    scroll.show();
    PaintCounter counter("VT_DRAG_TRACE");
    view->installEventFilter(&counter);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // The shapes sit in 20-point cells, in rows, front-most last added.
    const GraphicList all = canvas->graphics();
    GraphicList byPosition(all.begin(), all.end());
    std::sort(byPosition.begin(), byPosition.end(), [](const GraphicPtr &a, const GraphicPtr &b) {
        const QPointF pa = a->bounds().topLeft(), pb = b->bounds().topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    VTSelection &selection = *viewModel->currentSelection();

    // Each drag starts on the graphic nearest the middle of the visible area: a drag that
    // starts by the view's edge scrolls the view as well, and would time the scrolling.
    const QPointF middle = view->viewToDocument(QRectF(view->visibleRegion().boundingRect()).center());
    const auto nearestMiddle = [&](GraphicList::const_iterator begin, GraphicList::const_iterator end) {
        return std::min_element(begin, end, [&](const GraphicPtr &a, const GraphicPtr &b) {
            const auto distance = [&](const GraphicPtr &g) {
                const QPointF d = g->bounds().center() - middle;
                return QPointF::dotProduct(d, d);
            };
            return distance(a) < distance(b);
        });
    };

    const GraphicPtr alone = *nearestMiddle(byPosition.begin(), byPosition.end());
    selection.clearAndSelectGraphic(alone);
    const std::vector<double> one = drag(*view, counter, alone->bounds().center(), QPointF(3, 2), moves);

    // The front rows: with 10,000 shapes, 1,000 of them are ten rows reaching past the view.
    const GraphicList many(byPosition.begin(), byPosition.begin() + selected);
    selection.clearAndSelectGraphics(many);
    const QPointF manyStart = (*nearestMiddle(many.begin(), many.end()))->bounds().center();
    const std::vector<double> manyTimes = drag(*view, counter, manyStart, QPointF(3, 2), moves);
    document.undoManager()->closeAutomaticGroup();

    std::printf("one %.3f many %.3f\n", percentile95(one), percentile95(manyTimes));
    return 0;
}
