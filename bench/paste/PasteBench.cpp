// vantatavlo-paste-bench N LINES: copies N shapes, pastes them into a fresh canvas, then pastes
// LINES lines of text as an outline; prints the seconds of each paste on stdout.

#include "../support/BenchPortfolio.h"

#include "Editing/CanvasClipboard.h"
#include "Editing/EditingHost.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Joins the portfolio's canvas with the EditingHost interface, so that a CanvasClipboard can copy
// from it and paste into it without a window. main builds two: one supplies the shapes, the other
// receives both pastes.
struct BenchCanvas : BenchPortfolio, EditingHost
{
    VTSelection canvasSelection {&center};

    BenchCanvas() { canvasSelection.setGraphModel(canvas); }

    VTModel *graphModel() const override { return canvas; }
    // In a const method the member is const too, while the interface wants a mutable pointer,
    // hence the cast.
    VTSelection *selection() const override { return const_cast<VTSelection *>(&canvasSelection); }
    QRectF visibleRect() const override { return {0, 0, 2000, 2000}; }
    void showMessage(const QString &message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

// Runs one paste as a single undo group and returns its seconds. Closing the group falls inside
// the measured time, so undo bookkeeping counts; `count` receives the number of graphics the paste
// returned.
double timed(BenchCanvas &target, CanvasClipboard &clipboard, CanvasClipboard::PasteOptions options, size_t *count)
{
    QElapsedTimer timer;
    timer.start();
    target.undo.beginUndoGrouping();
    *count = clipboard.paste(options).size();
    target.undo.endUndoGrouping();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int shapes = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 10000;

    BenchCanvas source;
    GraphicList graphics;
    // Lays 15-point squares on a 20-point grid, 100 to a row, so none overlap: shape 250 lands at
    // x 1000, y 40.
    for (int i = 0; i < shapes; ++i)
        graphics.push_back(ShapedGraphic::make(QRectF((i % 100) * 20.0, (i / 100) * 20.0, 15, 15)));
    source.withoutUndo([&] { source.canvas->addGraphics(graphics); });
    source.canvasSelection.selectGraphics(graphics);
    CanvasClipboard(source).copy();

    BenchCanvas target;
    CanvasClipboard clipboard(target);
    size_t pasted = 0;
    const double graphicsSeconds = timed(target, clipboard, {}, &pasted);
    std::printf("graphics %d %.3f %zu\n", shapes, graphicsSeconds, pasted);

    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("- item %1\n").arg(i);
    // The clipboard takes ownership in setMimeData, so nothing here deletes it.
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    // Pastes into the same target, so the outline arrives on a canvas that already received the
    // shapes.
    const double outlineSeconds = timed(target, clipboard, {true, true}, &pasted);
    std::printf("outline %d %.3f %zu\n", lines, outlineSeconds, pasted);
    return 0;
}
