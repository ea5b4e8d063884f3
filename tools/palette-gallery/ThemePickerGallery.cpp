/*
 * Saves two sheets, light then dark, of the theme picker's menu for four selections. For each row
 * a document with two shapes is built, both shapes are selected in a view model of their own, and
 * the picker is made from that view model's theme part. The selection has to be in place before
 * the palette is updated, and the application's colours before the picker is made.
 */
#include "ThemePickerGallery.h"

#include "GallerySheet.h"

#include <TavloUI/Inspectors/Themes/GraphicThemePickerPalette.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtWidgets/QApplication>

namespace {

enum class Selection { Variant, Mixed, Locked, NoTheme };

// A canvas of two shapes, following a theme of three variants unless there is none, both
// selected in a window's view model.
struct ThemedDocument
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    // Declared last, so it is released before the portfolio whose address it is given.
    std::shared_ptr<TavloViewModel> viewModel;

    explicit ThemedDocument(Selection selection)
    {
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        GraphicList shapes;
        VFWithoutUndo(&undo, [&] {
            VTModel *canvas = portfolio.addModel();
            shapes = {ShapedGraphic::make(QRectF(20, 20, 80, 40)), ShapedGraphic::make(QRectF(140, 20, 80, 40))};
            canvas->addGraphics(shapes);
            // This leaves only the lambda: the view model below is still set up, with both shapes
            // selected.
            if (selection == Selection::NoTheme)
                return;
            auto theme = std::make_shared<VTModel>();
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
            // The tops are at 40, 80 and 120, below the base shape at 0, so the shapes, 20 high,
            // do not overlap.
            for (int i = 0; i < 3; ++i)
                theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40 * (i + 1), 40, 20)), ThemeStyle::variant(i));
            canvas->setThemeScope(1);
            canvas->setTheme(theme);
            for (const GraphicPtr &shape : shapes) {
                theme->applyToGraphic(*shape);
                // Indexes count from 0, so 1 is the second variant, as in the row title "variant
                // 2".
                shape->setThemeVariantIndex(1);
                shape->setIsLocked(selection == Selection::Locked);
            }
            // Just the second shape stops following the theme; the first still follows it, and so
            // the selection holds two different states.
            if (selection == Selection::Mixed)
                shapes.back()->setFollowTheme(false);
        });
        viewModel = std::make_shared<TavloViewModel>(&center);
        viewModel->portfolio.set(&portfolio);
        viewModel->setCurrentModel(portfolio.models().front().get());
        viewModel->currentSelection()->clearAndSelectGraphics(shapes);
        viewModel->graphicThemeViewModel.get()->updatePalette();
    }
};

} // namespace

bool renderGraphicThemePickerSheets(const QDir &folder)
{
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
        const QString name = QStringLiteral("graphic-theme-picker-%1").arg(QLatin1String(dark ? "dark" : "light"));
        const std::pair<const char *, Selection> rows[] = {
            {"variant 2", Selection::Variant},
            {"mixed selection", Selection::Mixed},
            {"locked", Selection::Locked},
            {"no theme", Selection::NoTheme},
        };
        // Declared before the sheet and so destroyed after it: the view models last as long as the
        // sheet that shows them.
        std::vector<std::unique_ptr<ThemedDocument>> documents;
        GallerySheet sheet(name, false);
        for (const auto &[title, selection] : rows) {
            documents.push_back(std::make_unique<ThemedDocument>(selection));
            sheet.addWideRow(QString::fromLatin1(title),
                             new GraphicThemePickerPalette(documents.back()->viewModel->graphicThemeViewModel.get()));
        }
        ok = sheet.save(folder, name) && ok;
    }
    return ok;
}
