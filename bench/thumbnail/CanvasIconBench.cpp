// A canvas icon of a generated 10,000-graphic canvas: what one moved shape costs the main
// thread per batch (the copy a render takes there), and how long until the new picture is in.
// Usage: tavlo-canvas-icon-bench [GRAPHICS]   (prints one line per measure, best of five)

#include "../render/BenchCanvas.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int graphicCount = std::clamp(argc > 1 ? std::atoi(argv[1]) : 10000, 2, 1000000);
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    VFWithoutUndo(document.undoManager(), [&] {
        canvas = document.portfolio()->addModel();
        fillBenchCanvas(*canvas, graphicCount / 2, graphicCount - graphicCount / 2);
    });
    CanvasIcon icon(canvas->shared_from_this(), QSizeF(72, 72));
    const auto waitForRenders = [&](int renders) {
        QElapsedTimer waited;
        waited.start();
        while ((icon.rendersStarted() < renders || icon.icon().isNull()) && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    icon.requestIcon(PaletteControlSize::regular);
    waitForRenders(1);

    GraphicPtr shape = canvas->graphics().back();
    qint64 bestMainThread = -1;
    qint64 bestPicture = -1;
    for (int run = 0; run < 5; ++run) {
        const QImage before = icon.icon();
        QElapsedTimer picture;
        picture.start();
        VFWithoutUndo(document.undoManager(), [&] { shape->setBounds(shape->geometricBounds().translated(40, 0)); });
        // The batch's main-thread work: what the re-render request does there.
        QElapsedTimer mainThread;
        const int renders = icon.rendersStarted();
        while (icon.rendersStarted() == renders && picture.elapsed() < 20000) {
            mainThread.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const qint64 spent = mainThread.nsecsElapsed() / 1000;
        while (icon.icon().cacheKey() == before.cacheKey() && picture.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 took = picture.elapsed();
        bestMainThread = bestMainThread < 0 ? spent : std::min(bestMainThread, spent);
        bestPicture = bestPicture < 0 ? took : std::min(bestPicture, took);
    }
    std::printf("canvas icon, %d graphics: main thread per batch %.1f ms (goal 16), new picture after %lld ms (goal 500, batches wait 250)\n",
                graphicCount, bestMainThread / 1000.0, static_cast<long long>(bestPicture));
    return 0;
}
