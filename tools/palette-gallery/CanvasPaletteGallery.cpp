#include "CanvasPaletteGallery.h"

#include "GallerySheet.h"

#include <TavloUI/CanvasPalette/CanvasView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QElapsedTimer>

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
            // Something to see in the thumbnails.
            portfolio.models()[0]->addGraphic(ShapedGraphic::make(QRectF(40, 40, 300, 200)));
            portfolio.models()[1]->addGraphic(ShapedGraphic::make(QRectF(100, 60, 120, 400)));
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

// The list makes its rows as they come into sight, and its thumbnails arrive from a worker.
QWidget *shown(QWidget *widget)
{
    widget->show();
    for (auto *list : widget->findChildren<PaletteNSOutlineView *>())
        list->installVisibleRowViews();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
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
        // The rows follow the thumbnails preference at once, so each form has a sheet of its own.
        VFPreference *thumbnails = VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true);
        thumbnails->setBoolValue(false);
        {
            const QString compactName = name + QStringLiteral("-no-thumbnails");
            GallerySheet rows(compactName);
            rows.addWideRow(QStringLiteral("list, no thumbnails"),
                            shown(sized(new CanvasView(DisplayMode::full, environment), 260, 160)));
            ok = rows.save(folder, compactName) && ok;
        }
        thumbnails->setBoolValue(true);
        sheet.addWideRow(QStringLiteral("list"), shown(sized(new CanvasView(DisplayMode::full, environment), 260, 380)));
        sheet.addWideRow(QStringLiteral("compact"), sized(new CanvasView(DisplayMode::medium, environment), 260, 30));
        ok = sheet.save(folder, name) && ok;
    }
    return ok;
}

namespace {

// A canvas of four layers in their four states (one of them a shared layer), with shapes and a
// group in the first.
struct LayersDocument : CanvasDocument
{
    LayersDocument()
    {
        VTModel *canvas = portfolio.models()[1].get();
        VFWithoutUndo(&undo, [&] {
            auto master = std::make_shared<VTModel>();
            portfolio.insertMasterModel(master, 0);
            master->addLayerAtIndex(0)->setName(QStringLiteral("Title block"));
            canvas->layerAtIndex(0)->setName(QStringLiteral("Furniture"));
            canvas->addLayerAtIndex(1)->setName(QStringLiteral("Walls"));
            canvas->addLayerAtIndex(2)->setName(QStringLiteral("Notes"));
            canvas->layerAtIndex(1)->setLocked(true);
            canvas->layerAtIndex(2)->setVisible(false);
            canvas->layerAtIndex(2)->setPrintable(false);
            canvas->addLayerClone(master->layers().front(), 3);
            auto table = ShapedGraphic::make(QRectF(10, 10, 80, 40));
            auto chair = ShapedGraphic::make(QRectF(20, 60, 20, 20), QStringLiteral("Circle"));
            canvas->addGraphic(std::make_shared<Group>(GraphicList {table, chair}), canvas->layerAtIndex(0));
            canvas->addGraphic(ShapedGraphic::make(QRectF(120, 10, 40, 40)), canvas->layerAtIndex(0));
            canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 300, 5)), canvas->layerAtIndex(1));
            canvas->setActiveLayer(canvas->layerAtIndex(0));
        });
    }
};

} // namespace

bool renderLayersPaletteSheets(const QDir &folder)
{
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
        const QString name = QStringLiteral("layers-palette-%1").arg(QLatin1String(dark ? "dark" : "light"));
        LayersDocument document;
        auto *view = new LayerView(document.viewModel.get());
        sized(view, 260, 300);
        view->show();
        QApplication::processEvents();
        view->outline()->expandAll();
        QApplication::processEvents();
        GallerySheet sheet(name);
        sheet.addWideRow(QStringLiteral("layers"), view);
        ok = sheet.save(folder, name) && ok;
    }
    return ok;
}
