/*
 * Draws sidebar rows onto two sheets, first in the light palette and then in the dark, and saves
 * them in the given folder. Each pass builds small documents in memory, puts a row control for
 * each on the sheet, adds rows with drop marks and a style menu, and then saves. The palette is
 * set before the widgets are made, and the documents stay alive until the sheet is saved. A failed
 * save makes the result false but does not stop the other pass.
 */
#include "SidebarGallery.h"

#include "GallerySheet.h"

#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Sidebar/GraphicRowControls.h>
#include <TavloUI/Sidebar/RowDropViews.h>
#include <TavloUI/Sidebar/ThemeStyleMenu.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// A canvas with one shape on a layer, the layer and shape set as a case asks.
struct ShapeOnLayer
{
    NotificationCenter center;
    // The undo manager is given the address of `center`, so the center is declared first: it is
    // constructed before the manager and destroyed after it.
    UndoManager undo {&center};
    VTPortfolio portfolio;
    GraphicPtr shape;

    ShapeOnLayer(bool shapeHidden, bool layerHidden, bool shapeLocked, bool layerLocked)
    {
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] {
            VTModel *canvas = portfolio.addModel();
            shape = ShapedGraphic::make(QRectF(0, 0, 20, 20));
            canvas->addGraphic(shape);
            shape->setIsVisible(!shapeHidden);
            shape->setIsLocked(shapeLocked);
            canvas->layerAtIndex(0)->setVisible(!layerHidden);
            canvas->layerAtIndex(0)->setLocked(layerLocked);
        });
    }
};

QWidget *labelled(const QString &text, QWidget *content)
{
    auto *row = new QWidget;
    // Made with `row` as its parent, the layout is installed on it, so the label and `content`
    // become children of `row` and are deleted with it. `row` itself has no parent yet; the caller
    // must hand it on.
    auto *line = new QHBoxLayout(row);
    line->addWidget(new QLabel(text));
    line->addStretch(1);
    line->addWidget(content);
    row->setFixedSize(240, 28);
    return row;
}

} // namespace

bool renderSidebarRowSheets(const QDir &folder)
{
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
        const QString name = QStringLiteral("sidebar-rows-%1").arg(QLatin1String(dark ? "dark" : "light"));
        GallerySheet sheet(name, false);
        // Each case sets just one of the five flags, so a row shows the effect of that state
        // alone.
        const struct
        {
            const char *title;
            bool hover, shapeHidden, layerHidden, shapeLocked, layerLocked;
        } cases[] = {{"hovered", true, false, false, false, false},
                     {"hidden", false, true, false, false, false},
                     {"on a hidden layer", false, false, true, false, false},
                     {"locked", false, false, false, true, false},
                     {"on a locked layer", false, false, false, false, true}};
        // Documents are held by pointer because their members keep each other's addresses; growing
        // the vector must not move them.
        std::vector<std::unique_ptr<ShapeOnLayer>> documents;
        for (const auto &c : cases) {
            documents.push_back(std::make_unique<ShapeOnLayer>(c.shapeHidden, c.layerHidden, c.shapeLocked, c.layerLocked));
            auto *controls = new GraphicRowControls(documents.back()->shape);
            controls->setDisplay(c.hover);
            sheet.addWideRow(QStringLiteral("controls, %1").arg(QLatin1String(c.title)),
                             labelled(QStringLiteral("Rectangle"), controls));
        }
        // The drop marks: an insertion position the drag is over, and a row the drag is over.
        RowDropIndex dropIndex;
        // The drag is at {1}: this equals the position of the first row below and not the {0} of
        // the second, so one row is over and one is not.
        dropIndex.setValue({1});
        const QStringList types = {QStringLiteral("application/x-vantatavlo-graphics")};
        sheet.addWideRow(QStringLiteral("insert after, over"),
                         RowDrops::onRowInsertAfter(labelled(QStringLiteral("Layer 2"), new QWidget), types, {1}, dropIndex, 16, {}));
        sheet.addWideRow(QStringLiteral("insert after, not over"),
                         RowDrops::onRowInsertAfter(labelled(QStringLiteral("Layer 1"), new QWidget), types, {0}, dropIndex, 16, {}));
        sheet.addWideRow(QStringLiteral("row outline"), RowDrops::onRowDrop(labelled(QStringLiteral("Group"), new QWidget),
                                                                          types, false, 0, {}, true));
        sheet.addWideRow(QStringLiteral("group insert"), RowDrops::onRowDrop(labelled(QStringLiteral("Group"), new QWidget),
                                                                           types, true, 16, {}, true));
        sheet.addWideRow(QStringLiteral("canvas styles"), new ThemeStyleMenu(std::make_shared<GraphicThemeViewModel>(nullptr)));
        // `save` stands on the left so that it runs even when `ok` is already false from the light
        // pass.
        ok = sheet.save(folder, name) && ok;
    }
    return ok;
}
