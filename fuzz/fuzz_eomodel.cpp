// fuzz-links: EOModelFormat
// Feeds arbitrary model folders to the EOModel import: the input is split at lines "--" into
// the index file and the entity files "E0.plist", "E1.plist", ... (name entities E0, E1, ...
// in the index to reach them). The import must build or fail with an Error, and what it built
// must survive the tidy-up of its lines.

#include "GuiFuzzing.h"

#include <EOModelReader/Format/EntityDiagram.h>
#include <EOModelReader/Format/VTEOModelFilter.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {


void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startGuiFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\n');
    QList<QByteArray> files{QByteArray()};
    for (const QByteArray &line : parts) {
        if (line == "--")
            files.append(QByteArray());
        else
            files.back() += line + '\n';
    }
    const QString model = QDir(fuzzScratchFolder()).filePath(QStringLiteral("M.eomodeld"));
    QDir(model).removeRecursively();
    QDir().mkpath(model);
    writeFile(QDir(model).filePath(QStringLiteral("index.eomodeld")), files.front());
    for (qsizetype i = 1; i < files.size() && i <= 64; ++i)
        writeFile(QDir(model).filePath(QStringLiteral("E%1.plist").arg(i - 1)), files[i]);

    auto document = std::make_shared<GraphDocument>();
    VTModel *canvas = document->portfolio()->addModel();
    VTEOModelFilter filter;
    filter.setModel(canvas);
    Error error;
    if (!filter.loadIndexFile(model, &error) && error.isNull())
        abort();
    EntityDiagram::tidyLines(canvas->graphics());
    return 0;
}
