// The canvas list on the sidebar outline: its rows and their heights, the selection both ways,
// the context menu's two forms and its commands, and canvases dropped between rows.

#include "support/ViewTestSupport.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineRow.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineViewCoordinator.h>
#include <TavloUI/Sidebar/PaletteOutlineView.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

QStringList titles(const QMenu &menu)
{
    QStringList list;
    for (const QAction *action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

QAction *item(const QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

class CanvasOutlineCoordinatorTest : public ::testing::Test
{
protected:
    CanvasOutlineCoordinatorTest()
    {
        ensureApplication();
        VFWithoutUndo(document.undoManager(), [&] {
            while (portfolio().models().size() < 3)
                portfolio().addModel();
        });
        for (int i = 0; i < 3; ++i)
            canvases[i] = portfolio().models()[size_t(i)].get();
        viewModel->portfolio.set(&portfolio());
        viewModel->setCurrentModel(canvases[0]);
        coordinator = std::make_unique<PaletteCanvasOutlineViewCoordinator>(
            *viewModel, DisplayMode::full, [this](DisplayMode mode) { requested.push_back(mode); });
        host = std::make_unique<PaletteOutlineView>(viewModel.get(), *coordinator);
        host->resize(260, 500);
        host->show();
        QCoreApplication::processEvents();
    }
    ~CanvasOutlineCoordinatorTest() override
    {
        host.reset();
        coordinator.reset();
    }

    VTPortfolio &portfolio() { return *document.portfolio(); }
    static VTModelPtr shared(VTModel *canvas) { return canvas->shared_from_this(); }
    void undo() { document.undoManager()->undo(); }
    PaletteNSOutlineView *outline() const { return host->outlineView(); }
    QModelIndex row(int r) const { return coordinator->index(r); }
    void select(std::initializer_list<int> rows)
    {
        QItemSelection selection;
        for (int r : rows)
            selection.select(row(r), row(r));
        outline()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    std::vector<VTModel *> selectedCanvases() const
    {
        std::vector<VTModel *> models;
        for (const VTModelPtr &model : viewModel->selectedCanvases())
            models.push_back(model.get());
        return models;
    }

    ScopedPreferences preferences;
    GraphDocument document;
    VTModel *canvases[3] = {};
    std::shared_ptr<TavloViewModel> viewModel = TavloViewModel::make();
    std::vector<DisplayMode> requested;
    std::unique_ptr<PaletteCanvasOutlineViewCoordinator> coordinator;
    std::unique_ptr<PaletteOutlineView> host;
};

TEST_F(CanvasOutlineCoordinatorTest, OneFlatRowPerCanvasWithTheHeightOfItsForm)
{
    ASSERT_EQ(coordinator->rowCount(), 3);
    EXPECT_EQ(coordinator->rowCount(row(0)), 0);
    EXPECT_EQ(coordinator->canvasAt(1).get(), canvases[1]);
    EXPECT_EQ(outline()->indentation(), 0);
    EXPECT_EQ(coordinator->autosaveName(),
              QStringLiteral("com.vantaworks.vantatavlo.palette.canvas.")
                  + QString::number(viewModel->currentModel()->uniqueID()));

    struct Case {
        std::optional<bool> thumbnails;
        PaletteControlSize size;
        int height;
    };
    const PaletteControlSize kept = PaletteConstants::shared().controlSize.get();
    for (const Case &c : {Case{std::nullopt, PaletteControlSize::regular, 105}, Case{std::nullopt, PaletteControlSize::small, 81},
                          Case{std::nullopt, PaletteControlSize::mini, 57}, Case{false, PaletteControlSize::regular, 30}}) {
        VFPreference *thumbnails = VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true);
        thumbnails->setObjectValue(c.thumbnails ? QVariant(*c.thumbnails) : QVariant());
        PaletteConstants::shared().controlSize.set(c.size);
        EXPECT_EQ(coordinator->rowHeight(row(0)), c.height);
    }
    PaletteConstants::shared().controlSize.set(kept);
}

TEST_F(CanvasOutlineCoordinatorTest, TheSelectionFollowsTheWindowAndTheWindowFollowsTheSelection)
{
    viewModel->setCurrentModel(canvases[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(coordinator->selectedRowCanvases().size(), 1u);
    EXPECT_EQ(coordinator->selectedRowCanvases().front().get(), canvases[1]);

    // Two rows without the current canvas: the first becomes current, no loop rewrites the list.
    select({0, 2});
    EXPECT_EQ(selectedCanvases(), (std::vector<VTModel *>{canvases[0], canvases[2]}));
    EXPECT_EQ(viewModel->currentModel(), canvases[0]);
    EXPECT_EQ(coordinator->selectedRowCanvases().size(), 2u);

    // With several canvases selected the row of the one shown is framed in white; with one, none is.
    const auto framed = [&](int r) {
        QImage image(260, 105, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        coordinator->drawRowDecoration(painter, image.rect(), row(r), true);
        painter.end();
        return image.pixelColor(40, 2) != QColor(Qt::black);
    };
    EXPECT_TRUE(framed(0));
    EXPECT_FALSE(framed(2)) << "selected, but not the canvas shown";
    select({0});
    EXPECT_FALSE(framed(0));

    // The list never goes empty while a canvas is shown.
    outline()->selectionModel()->clearSelection();
    EXPECT_FALSE(coordinator->selectedRowCanvases().empty());
}

TEST_F(CanvasOutlineCoordinatorTest, TheMenuOfAClickedRowActsOnItOrOnTheSelectionItBelongsTo)
{
    select({0, 1});
    {
        // An unselected row clicked: its canvas alone.
        QMenu menu;
        outline()->buildContextMenu(menu, row(2));
        EXPECT_EQ(coordinator->clickedCanvases().size(), 1u);
        EXPECT_TRUE(item(menu, QStringLiteral("Copy Canvas")));
        EXPECT_FALSE(item(menu, QStringLiteral("Rename Canvas"))) << "two rows are selected";
        EXPECT_TRUE(item(menu, QStringLiteral("Show Canvas Dimensions"))) << "thumbnails are shown at first";
        EXPECT_FALSE(item(menu, QStringLiteral("Paste Canvas"))->isEnabled());
    }
    {
        // A selected row clicked: every selected canvas.
        QMenu menu;
        outline()->buildContextMenu(menu, row(0));
        EXPECT_EQ(coordinator->clickedCanvases().size(), 2u);
        EXPECT_EQ(titles(menu).mid(0, 5), (QStringList{"New Canvas", "Copy Canvases", "Paste Canvas", "Duplicate Canvases",
                                                     "Delete Canvases"}));
        EXPECT_TRUE(item(menu, QStringLiteral("Inspect"))->menu());
        EXPECT_EQ(item(menu, QStringLiteral("Inspect"))->menu()->actions().size(), 8);
    }
    {
        QMenu menu;
        outline()->buildContextMenu(menu, QModelIndex());
        EXPECT_EQ(titles(menu), (QStringList{"New Canvas", "-", "Edit Canvas Styles", "-", "Show Canvas Page Count",
                                             "Show Canvas Dimensions", "Show Canvas Thumbnails", "Compact Mode"}));
        EXPECT_FALSE(item(menu, QStringLiteral("Compact Mode"))->isChecked());
        EXPECT_TRUE(item(menu, QStringLiteral("Show Canvas Thumbnails"))->isChecked());
        item(menu, QStringLiteral("Compact Mode"))->trigger();
        EXPECT_EQ(requested, std::vector<DisplayMode>{DisplayMode::medium});
        item(menu, QStringLiteral("Show Canvas Thumbnails"))->trigger();
        EXPECT_FALSE(VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference)->boolValue());
        EXPECT_EQ(coordinator->rowHeight(row(0)), 30);
    }
    // Without thumbnails there are no dimensions to show.
    QMenu again;
    outline()->buildContextMenu(again, QModelIndex());
    EXPECT_FALSE(item(again, QStringLiteral("Show Canvas Dimensions")));
}

TEST_F(CanvasOutlineCoordinatorTest, DuplicatingTheShownCanvasShowsItsDuplicateInOneUndoStep)
{
    viewModel->setCurrentModel(canvases[1]);
    coordinator->duplicateCanvases({shared(canvases[1])});
    QCoreApplication::processEvents();
    ASSERT_EQ(portfolio().models().size(), 4u);
    EXPECT_EQ(viewModel->currentModel(), portfolio().models()[2].get());
    EXPECT_EQ(coordinator->rowCount(), 4);
    VTModel *duplicate = viewModel->currentModel();
    coordinator->duplicateCanvases({shared(canvases[0])});
    EXPECT_EQ(viewModel->currentModel(), duplicate) << "another canvas: nothing shown anew";
    undo();
    undo();
    EXPECT_EQ(portfolio().models().size(), 3u);
}

TEST_F(CanvasOutlineCoordinatorTest, CanvasesDroppedOnARowLandAfterItAndBelowTheRowsAtTheEnd)
{
    VTModel *first = canvases[0];
    std::unique_ptr<QMimeData> data(CanvasDragPayload::itemProvider({shared(first)}));
    ASSERT_TRUE(data && coordinator->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, row(1)));
    EXPECT_TRUE(coordinator->dropMimeData(data.get(), Qt::MoveAction, -1, 0, row(1)));
    EXPECT_EQ(portfolio().models()[1].get(), first);
    undo();
    EXPECT_EQ(portfolio().models()[0].get(), first) << "one undo step";
    EXPECT_TRUE(coordinator->dropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_EQ(portfolio().models().back().get(), first);

    // Something that is not canvases of this process is refused.
    QMimeData text;
    text.setText(QStringLiteral("canvas"));
    EXPECT_FALSE(coordinator->canDropMimeData(&text, Qt::MoveAction, 0, 0, QModelIndex()));
    viewModel->setReadOnly(true);
    EXPECT_FALSE(coordinator->dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
}

TEST_F(CanvasOutlineCoordinatorTest, GraphicsDroppedOnACanvasRowMoveThereOrAreCopiedAndBelowTheRowsGoToTheCanvasShown)
{
    GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(document.undoManager(), [&] { canvases[0]->addGraphic(shape); });
    std::unique_ptr<QMimeData> data(SidebarDragPayload::graphicsItemProvider({shape}));
    ASSERT_TRUE(data && coordinator->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, row(2)));

    ASSERT_TRUE(coordinator->dropMimeData(data.get(), Qt::MoveAction, -1, 0, row(2)));
    EXPECT_TRUE(canvases[0]->graphics().empty());
    EXPECT_EQ(canvases[2]->graphics().size(), 1u);
    undo();
    EXPECT_EQ(canvases[0]->graphics().size(), 1u) << "one undo step";
    EXPECT_TRUE(canvases[2]->graphics().empty());

    ASSERT_TRUE(coordinator->dropMimeData(data.get(), Qt::CopyAction, -1, 0, row(1)));
    EXPECT_EQ(canvases[0]->graphics().size(), 1u) << "a copy leaves the original";
    EXPECT_EQ(canvases[1]->graphics().size(), 1u);

    viewModel->setCurrentModel(canvases[2]);
    ASSERT_TRUE(coordinator->dropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_EQ(canvases[2]->graphics().size(), 1u);
}

} // namespace
