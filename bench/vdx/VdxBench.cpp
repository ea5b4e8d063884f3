// vanta-vdx-bench IN: imports a Visio XML drawing into a new document and prints the read
// time in seconds and the number of canvases and top-level graphics on stdout.

#include <XML/TPVisioXMLImporter.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vanta-vdx-bench IN\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    VTPortfolio portfolio;
    VTModel *canvas = portfolio.addModel();
    QElapsedTimer timer;
    timer.start();
    TPVisioXMLImporter importer(&portfolio, canvas);
    Error error;
    if (!importer.readFile(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    size_t graphics = 0;
    for (const VTModelPtr &model : portfolio.models())
        graphics += model->graphics().size();
    std::printf("read %.3f s, %zu canvases, %zu graphics\n", timer.nsecsElapsed() / 1e9, portfolio.models().size(),
                graphics);
    return 0;
}
