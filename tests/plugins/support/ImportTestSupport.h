#pragma once
// Helpers for import-filter tests: an application object for fonts and widgets, fixture
// files written into a temporary folder, running a filter into a fresh document, and the
// imported canvas's graphics and lines. Header-only, so only the tests that include it carry it.

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>
#include <vector>

namespace ImportTestSupport {

/// The process's application object (widgets and fonts need one), made on first use.
inline QApplication *application()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "plugin-tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

/// Writes `contents` to `folder`/`relativePath`, making the folders between.
inline void writeFile(const QString &folder, const QString &relativePath, const QByteArray &contents)
{
    const QString path = QDir(folder).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

/// The outcome of running a filter on a path.
struct ImportRun
{
    std::shared_ptr<GraphDocument> document;
    bool ok = false;
    Error error;

    VTModel *canvas() const { return document->portfolio()->models().front().get(); }
    GraphicList graphics() const { return canvas()->graphics(); }
};

/// Runs `filter` on `path` into a new document, keeping what it built even when it fails.
inline ImportRun runImport(VTImportFilter &filter, const QString &path)
{
    application();
    ImportRun run;
    run.document = std::make_shared<GraphDocument>();
    run.ok = filter.readFromLocation(QUrl::fromLocalFile(path), run.document.get(), &run.error);
    return run;
}

/// The lines among `graphics`, in order.
inline std::vector<std::shared_ptr<LineGraphic>> linesOf(const GraphicList &graphics)
{
    std::vector<std::shared_ptr<LineGraphic>> lines;
    for (const GraphicPtr &g : graphics)
        if (auto line = std::dynamic_pointer_cast<LineGraphic>(g))
            lines.push_back(line);
    return lines;
}

} // namespace ImportTestSupport
