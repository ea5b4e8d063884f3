#include "CanvasPaletteGallery.h"

#include "GallerySheet.h"

#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtWidgets/QApplication>

namespace {

// A document of three canvases shown in a window's view model, the second one current.
struct CanvasDocument
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    std::shared_ptr<TavloViewModel> viewModel;

    CanvasDocument()
    {
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] {
            for (const char *title : {"Site plan", "Ground floor", "A rather long canvas name for the row"})
                portfolio.addModel()->setSheetTitle(QString::fromLatin1(title));
        });
        viewModel = std::make_shared<TavloViewModel>(&center);
        viewModel->portfolio.set(&portfolio);
        viewModel->setCurrentModel(portfolio.models()[1].get());
    }
};

QWidget *sized(QWidget *widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

} // namespace

bool renderCanvasPaletteSheets(const QDir &folder)
{
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
        const QString name = QStringLiteral("canvases-palette-%1").arg(QLatin1String(dark ? "dark" : "light"));
        CanvasDocument document;
        PaletteEnvironment environment;
        environment.viewModel = document.viewModel.get();
        GallerySheet sheet(name);
        sheet.addWideRow(QStringLiteral("list"), sized(new CanvasView(DisplayMode::full, environment), 260, 260));
        sheet.addWideRow(QStringLiteral("compact"), sized(new CanvasView(DisplayMode::medium, environment), 260, 30));
        ok = sheet.save(folder, name) && ok;
    }
    return ok;
}
