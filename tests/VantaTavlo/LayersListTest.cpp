// The layers list of a document window as a person uses it: rows dragged and dropped through
// the list itself (onto a layer, between graphics, between layers), the rows of a shared
// layer's clone, and the list while symbols are edited.

#include "common/TestPictures.h"
#include "support/DropPicture.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/Sidebar/GraphicRowControls.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>
#include <TavloUI/Sidebar/SharedLayerGraphic.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QWindow>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <optional>
#include <QtWidgets/QToolButton>

namespace {

class LayersListTest : public InspectorWindowFixture
{
protected:
    enum class Edge { top, middle, bottom };

    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        canvas.addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
        canvas.layerAtIndex(0)->setName(QStringLiteral("Ink"));
    }
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        content = palette(PaletteType::layers, DisplayMode::full);
        content->resize(360, 600);
        view = qobject_cast<LayerView *>(content.get());
        ASSERT_TRUE(view);
        tree = view->coordinator();
        view->outline()->expandAll();
        settle();
    }
    PaletteNSOutlineView *outline() const { return view->outline(); }
    QPoint at(const QModelIndex &index, Edge edge) const
    {
        const QRect rect = outline()->visualRect(index);
        const int y = edge == Edge::top ? rect.top() + 1 : edge == Edge::bottom ? rect.bottom() - 1 : rect.center().y();
        return {rect.center().x(), y};
    }
    /// The drag's end over the list, as the window system delivers it.
    bool drop(const QMimeData &data, QPoint point, Qt::DropAction action = Qt::MoveAction) const
    {
        return dropAnswering(data, point, Qt::NoModifier, action) != Qt::IgnoreAction;
    }
    /// The same with `keys` held, as the window system proposes the action for them (Ctrl:
    /// copy) unless `action` is given; the action the list answers, or IgnoreAction.
    Qt::DropAction dropAnswering(const QMimeData &data, QPoint point, Qt::KeyboardModifiers keys,
                                 std::optional<Qt::DropAction> action = std::nullopt) const
    {
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(outline()->viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(outline()->viewport(), &move);
        QDropEvent event(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        if (action)
            event.setDropAction(*action);
        QApplication::sendEvent(outline()->viewport(), &event);
        settle();
        view->outline()->expandAll();
        settle();
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    std::unique_ptr<QMimeData> drag(const QModelIndex &row) const { return std::unique_ptr<QMimeData>(tree->mimeData({row})); }
    QModelIndex ink() const { return tree->indexOfLayer(canvas->layerAtIndex(0)); }
    QModelIndex paper() const { return tree->indexOfLayer(canvas->layers().back().get()); }
    PlistDictionary snapshot() const { return document->contentSnapshot(); }

    std::unique_ptr<QWidget> content;
    LayerView *view = nullptr;
    PaletteOutlineViewCoordinator *tree = nullptr;
};

TEST_F(LayersListTest, RowsDroppedOnTheListLandOnALayerBetweenGraphicsOrBetweenLayers)
{
    VTLayer *inkLayer = canvas->layerAtIndex(0);
    VTLayer *paperLayer = canvas->layerAtIndex(1);
    const GraphicPtr front = inkLayer->graphics()[0];
    const GraphicPtr back = inkLayer->graphics()[1];
    const PlistDictionary before = snapshot();

    // Onto the middle of the Paper row: into that layer.
    EXPECT_TRUE(drop(*drag(tree->index(0, 0, ink())), at(paper(), Edge::middle)));
    EXPECT_EQ(paperLayer->graphics(), GraphicList {front});
    EXPECT_EQ(inkLayer->graphics(), GraphicList {back});
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);

    // Onto the top edge of the first graphic row: the front of the layer.
    view->outline()->expandAll();
    settle();
    EXPECT_TRUE(drop(*drag(tree->index(1, 0, ink())), at(tree->index(0, 0, ink()), Edge::top)));
    EXPECT_EQ(inkLayer->graphics(), (GraphicList {back, front}));
    ASSERT_TRUE(undo()->undo());
    settle();
    view->outline()->expandAll();
    settle();

    // Onto the bottom edge of the last graphic row: just behind that graphic.
    EXPECT_TRUE(drop(*drag(tree->index(0, 0, ink())), at(tree->index(1, 0, ink()), Edge::bottom)));
    EXPECT_EQ(inkLayer->graphics(), (GraphicList {back, front}));
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);

    // Onto the middle of a graphic row: just in front of that graphic.
    EXPECT_TRUE(drop(*drag(tree->index(1, 0, ink())), at(tree->index(0, 0, ink()), Edge::middle)));
    EXPECT_EQ(inkLayer->graphics(), (GraphicList {back, front}));
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);
    view->outline()->expandAll();
    settle();

    // A layer row onto the top edge of the first layer row: the layer goes to the top.
    EXPECT_TRUE(drop(*drag(paper()), at(ink(), Edge::top)));
    EXPECT_EQ(canvas->layerAtIndex(0), paperLayer);
    EXPECT_EQ(tree->layerAt(tree->index(0, 0)).get(), paperLayer) << "the list reads the new order";
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);

    // A locked layer takes no drop; nothing changes and no step is left.
    VFWithoutUndo(undo(), [&] { paperLayer->setLocked(true); });
    settle();
    view->outline()->expandAll();
    settle();
    const PlistDictionary locked = snapshot();
    EXPECT_FALSE(drop(*drag(tree->index(0, 0, ink())), at(paper(), Edge::middle)));
    EXPECT_EQ(snapshot(), locked);
}

// Graphics go into a layer: dropped between layer rows, above the first layer or on the empty
// area of the list they are refused and nothing moves. Layers dropped there still reorder.
TEST_F(LayersListTest, GraphicsDroppedAtTheTopLevelAreRefusedWhileLayersReorder)
{
    VTLayer *inkLayer = canvas->layerAtIndex(0);
    VTLayer *paperLayer = canvas->layerAtIndex(1);
    const QRect lastRow = outline()->visualRect(paper());
    const QPoint empty(outline()->viewport()->width() / 2, outline()->viewport()->height() - 4);
    ASSERT_GT(empty.y(), lastRow.bottom() + 4) << "the list has room below its rows";
    ASSERT_FALSE(outline()->indexAt(empty).isValid());
    ASSERT_GT(tree->rowCount(ink()), 0);
    const PlistDictionary before = snapshot();
    struct Case
    {
        const char *where;
        QPoint point;
    };
    const Case cases[] = {
        {"between the layer rows", at(paper(), Edge::top)},
        {"above the first layer", at(ink(), Edge::top)},
        {"on the empty area", empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const QModelIndex dragged = tree->index(0, 0, ink());
        ASSERT_TRUE(tree->graphicAt(dragged));
        auto data = drag(dragged);
        QDragEnterEvent enter(c.point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline()->viewport(), &enter);
        QDragMoveEvent move(c.point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline()->viewport(), &move);
        EXPECT_FALSE(move.isAccepted()) << "the list shows no place for the graphic";
        QDragLeaveEvent leave;
        QApplication::sendEvent(outline()->viewport(), &leave);
        EXPECT_FALSE(drop(*data, c.point));
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(undo()->canUndo());
    }

    // A layer row dropped on the empty area goes after the last layer.
    EXPECT_TRUE(drop(*drag(ink()), empty));
    EXPECT_EQ(canvas->layers().back().get(), inkLayer);
    EXPECT_EQ(canvas->layerAtIndex(0), paperLayer);
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);
}

// A symbol instance takes no graphics into it, but graphics dropped just below its row go beside
// it, behind it in its layer. A Ctrl-drag within the canvas moves, as a plain drag does.
TEST_F(LayersListTest, GraphicsDroppedBelowASymbolInstanceLandBesideItAndCtrlDragMoves)
{
    VTLayer *inkLayer = canvas->layerAtIndex(0);
    VTLayer *paperLayer = canvas->layerAtIndex(1);
    GraphicPtr instance;
    VFWithoutUndo(undo(), [&] {
        VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
        const auto master = std::make_shared<Group>(
            GraphicList {ShapedGraphic::make(QRectF(0, 0, 20, 20)), ShapedGraphic::make(QRectF(30, 0, 20, 20))});
        symbols->addGraphic(master, symbols->layerAtIndex(0));
        instance = std::make_shared<Group>(
            GraphicList {ShapedGraphic::make(QRectF(500, 300, 20, 20)), ShapedGraphic::make(QRectF(530, 300, 20, 20))});
        canvas->addGraphic(instance, paperLayer);
        ASSERT_TRUE(instance->setReferenceGraphic(master));
    });
    ASSERT_TRUE(instance && instance->isReferenceInstance());
    settle();
    view->outline()->expandAll();
    settle();
    const GraphicPtr moved = inkLayer->graphics()[0];
    const GraphicPtr stays = inkLayer->graphics()[1];
    const auto row = [&](const GraphicPtr &graphic) { return tree->indexOfGraphic(graphic.get()); };
    ASSERT_TRUE(row(instance).isValid());
    const PlistDictionary before = snapshot();

    EXPECT_FALSE(drop(*drag(row(moved)), at(row(instance), Edge::middle))) << "not into the instance";
    EXPECT_EQ(snapshot(), before);

    EXPECT_TRUE(drop(*drag(row(moved)), at(row(instance), Edge::bottom)));
    EXPECT_EQ(paperLayer->graphics(), (GraphicList {instance, moved})) << "beside the instance, behind it";
    EXPECT_EQ(inkLayer->graphics(), GraphicList {stays});
    EXPECT_EQ(instance->asGroup()->graphics().size(), 2u);
    ASSERT_TRUE(undo()->undo());
    settle();
    EXPECT_EQ(snapshot(), before);
    view->outline()->expandAll();
    settle();

    // Ctrl held over the list, the drop on the Paper row still moves the graphic there.
    EXPECT_EQ(dropAnswering(*drag(row(moved)), at(paper(), Edge::middle), Qt::ControlModifier), Qt::MoveAction);
    EXPECT_EQ(inkLayer->graphics(), GraphicList {stays});
    ASSERT_EQ(paperLayer->graphicCount(), 2);
    EXPECT_TRUE(std::find(paperLayer->graphics().begin(), paperLayer->graphics().end(), moved) != paperLayer->graphics().end())
        << "the graphic itself, no copy";
}

// The graphics under a clone's row are the shared layer's, shown through that clone: a drop
// between them goes to the shared layer, unless the clone is locked on this canvas.
TEST_F(LayersListTest, RowsOfASharedLayerFollowTheLockOfItsCloneOnThisCanvas)
{
    auto master = std::make_shared<VTModel>();
    std::shared_ptr<VTLayerClone> clone;
    GraphicPtr shared;
    VFWithoutUndo(undo(), [&] {
        document->portfolio()->insertMasterModel(master, 0);
        VTLayer *layer = master->addLayerAtIndex(0);
        shared = ShapedGraphic::make(QRectF(0, 0, 30, 30));
        master->addGraphic(shared, layer);
        clone = canvas->addLayerClone(master->layers().front());
    });
    ASSERT_TRUE(clone);
    settle();
    view->outline()->expandAll();
    settle();
    const QModelIndex cloneRow = tree->indexOfLayer(clone.get());
    ASSERT_TRUE(cloneRow.isValid());
    ASSERT_EQ(tree->rowCount(cloneRow), 1);
    const QModelIndex sharedRow = tree->index(0, 0, cloneRow);
    EXPECT_EQ(tree->graphicAt(sharedRow), shared);

    // Between rows below it: the graphic as the clone shows it.
    bool below = false;
    Graphic *belowGraphic = nullptr;
    const SidebarDropTarget target = tree->dropTarget(cloneRow, 1, &below, &belowGraphic);
    auto *const *onRow = std::get_if<SharedLayerGraphic *>(&target);
    ASSERT_TRUE(onRow && *onRow);
    EXPECT_EQ((*onRow)->graphic(), shared);
    EXPECT_EQ((*onRow)->layer(), clone);
    EXPECT_EQ((*onRow)->displayModel(), canvas);
    // On the row: in front of the graphic, at the top of the clone's layer.
    const SidebarDropTarget onto = tree->dropTarget(sharedRow, -1, &below, &belowGraphic);
    auto *const *layer = std::get_if<VTLayer *>(&onto);
    ASSERT_TRUE(layer);
    EXPECT_EQ(*layer, clone.get());
    EXPECT_FALSE(below);

    VFWithoutUndo(undo(), [&] { clone->setLocked(true); });
    settle();
    view->outline()->expandAll();
    settle();
    const PlistDictionary before = snapshot();
    auto dragged = drag(tree->index(0, 0, ink()));
    EXPECT_FALSE(tree->canDropMimeData(dragged.get(), Qt::MoveAction, 1, 0, tree->indexOfLayer(clone.get())));
    EXPECT_FALSE(drop(*dragged, at(tree->index(0, 0, tree->indexOfLayer(clone.get())), Edge::bottom)));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(master->layers().front()->graphicCount(), 1);

    VFWithoutUndo(undo(), [&] { clone->setLocked(false); });
    settle();
    view->outline()->expandAll();
    settle();
    dragged = drag(tree->index(0, 0, ink()));
    EXPECT_TRUE(drop(*dragged, at(tree->index(0, 0, tree->indexOfLayer(clone.get())), Edge::bottom)));
    EXPECT_EQ(master->layers().front()->graphicCount(), 2) << "into the shared layer, behind its graphic";
}

// While a symbol is edited the list shows the symbol's graphics, and neither its bar nor its
// rows change anything.
TEST_F(LayersListTest, WhileASymbolIsEditedTheListShowsItAndChangesNothing)
{
    VTModel *symbols = nullptr;
    GraphicPtr symbol;
    VFWithoutUndo(undo(), [&] {
        symbols = document->portfolio()->makeReferenceGraphicsModel();
        symbol = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        symbols->addGraphic(symbol, symbols->layerAtIndex(0));
        symbol->setIsVisible(false);
    });
    window->setCurrentModel(symbols);
    window->setFocusedGraphics(GraphicList {symbol});
    settle();
    ASSERT_TRUE(window->isEditingReferenceGraphics());
    ASSERT_EQ(tree->rowCount(), 1);
    EXPECT_EQ(tree->graphicAt(tree->index(0, 0)), symbol);

    const PlistDictionary before = snapshot();
    EXPECT_FALSE(view->toolbar()->isEnabled());
    QTest::mouseClick(view->addLayerButton(), Qt::LeftButton);
    view->addLayer();
    settle();
    EXPECT_EQ(symbols->layers().size(), 1u);

    outline()->installVisibleRowViews();
    auto *row = qobject_cast<PaletteGraphicOutlineRow *>(outline()->rowView(tree->index(0, 0)));
    ASSERT_TRUE(row);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(row, &enter);
    EXPECT_FALSE(row->displayControls()) << "no eye or padlock on hover";
    // The hidden symbol's eye shows, inert and saying why.
    auto *controls = row->findChild<GraphicRowControls *>();
    ASSERT_TRUE(controls && controls->eyeButton()->isVisible());
    EXPECT_FALSE(controls->eyeButton()->isEnabled());
    EXPECT_FALSE(controls->eyeButton()->toolTip().isEmpty());
    QTest::mouseClick(controls->eyeButton(), Qt::LeftButton);
    EXPECT_FALSE(symbol->isVisible());
    EXPECT_FALSE(tree->flags(tree->index(0, 0)).testFlag(Qt::ItemIsDropEnabled));
    EXPECT_FALSE(tree->setData(tree->index(0, 0), QStringLiteral("Renamed"), Qt::EditRole));
    std::unique_ptr<QMimeData> dragged(tree->mimeData({tree->index(0, 0)}));
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(drop(*dragged, at(tree->index(0, 0), Edge::middle)));
    EXPECT_EQ(snapshot(), before);
}

// The list as it reads in the light and the dark palette: layers, a shared layer's clone, a
// group and its members, a selected graphic row; the pictures are kept beside the tests. Every
// row's name stands out from the row's background.
TEST_F(LayersListTest, TheListReadsInLightAndDark)
{
    auto master = std::make_shared<VTModel>();
    VFWithoutUndo(undo(), [&] {
        document->portfolio()->insertMasterModel(master, 0);
        master->addLayerAtIndex(0)->setName(QStringLiteral("Shared"));
        master->addGraphic(ShapedGraphic::make(QRectF(0, 0, 30, 30)), master->layerAtIndex(0));
        canvas->addLayerClone(master->layers().front());
        auto group = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(0, 200, 20, 20)),
                                                          ShapedGraphic::make(QRectF(40, 200, 20, 20))});
        canvas->addGraphic(group, canvas->layerAtIndex(1));
    });
    settle();
    outline()->expandAll();
    outline()->selectionModel()->select(tree->index(0, 0, ink()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    settle();
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : light);
        settle();
        outline()->installVisibleRowViews();
        settle();
        const QImage image = content->grab().toImage();
        TestPictures::save(image, QStringLiteral("layers-list-%1.png").arg(dark ? "dark" : "light"));
        // The name as drawn: its letters against the background at the field's far end.
        for (QLineEdit *name : outline()->viewport()->findChildren<QLineEdit *>()) {
            if (!name->isVisible())
                continue;
            const QRect field = QRect(name->mapTo(content.get(), QPoint(0, 0)), name->size()).intersected(image.rect());
            const QColor background = image.pixelColor(field.right() - 1, field.center().y());
            float contrast = 0;
            for (int y = field.top(); y <= field.bottom(); ++y)
                for (int x = field.left(); x < field.left() + field.width() / 3; ++x)
                    contrast = std::max(contrast, std::abs(image.pixelColor(x, y).lightnessF() - background.lightnessF()));
            EXPECT_GT(contrast, 0.4) << name->text().toStdString() << (dark ? " dark" : " light");
        }
    }
    QApplication::setPalette(light);
}

// A row drags from its name as from the rest of it (the name field fills most of the row); a
// click on the name still selects the row, and a double click still renames it. The mouse goes
// through the window, as the window system delivers it.
TEST_F(LayersListTest, ARowDragsFromItsName)
{
    // The drag the list starts is made on the list; its data is read before the drag goes.
    struct DragWatch : QObject {
        QList<QPointer<QObject>> made;
        QStringList formats;
        QStringList dragged()
        {
            for (const QPointer<QObject> &object : made)
                if (auto *drag = qobject_cast<QDrag *>(object.data()); drag && drag->mimeData())
                    formats = drag->mimeData()->formats();
            return formats;
        }
        void forget()
        {
            for (const QPointer<QObject> &object : made)
                if (auto *drag = qobject_cast<QDrag *>(object.data()))
                    delete drag;
            made.clear();
            formats.clear();
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ChildAdded) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                made.push_back(child);
                child->installEventFilter(this);
            } else if (event->type() == QEvent::DeferredDelete) {
                dragged();
            }
            return false;
        }
    } watch;
    outline()->installEventFilter(&watch);
    QWindow *window = content->windowHandle();
    ASSERT_TRUE(window);
    const QPoint away(QApplication::startDragDistance() + 6, 0);
    const struct {
        const char *row;
        QModelIndex index;
        QString type;
    } rows[] = {{"layer", ink(), QStringLiteral("application/x-vantatavlo-layers")},
                {"graphic", tree->index(0, 0, ink()), QStringLiteral("application/x-vantatavlo-graphics")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        outline()->clearSelection();
        outline()->installVisibleRowViews();
        settle();
        QWidget *rowView = outline()->rowView(row.index);
        ASSERT_TRUE(rowView);
        auto *name = rowView->findChild<QLineEdit *>();
        ASSERT_TRUE(name && !name->isReadOnly());
        const QPoint onName = name->mapTo(content.get(), name->rect().center());

        // A plain click selects the row and leaves the name alone.
        QTest::mouseClick(window, Qt::LeftButton, {}, onName);
        settle();
        EXPECT_TRUE(outline()->selectionModel()->isRowSelected(row.index.row(), row.index.parent()));
        EXPECT_FALSE(name->hasFocus());
        EXPECT_TRUE(watch.dragged().isEmpty()) << "a click starts no drag";

        // Pressed and moved past the drag distance: the row is dragged.
        outline()->clearSelection();
        settle();
        QTest::mousePress(window, Qt::LeftButton, {}, onName);
        QTest::mouseMove(window, onName + away / 2);
        EXPECT_TRUE(watch.dragged().isEmpty()) << "not yet past the drag distance";
        QTest::mouseMove(window, onName + away);
        EXPECT_TRUE(watch.dragged().contains(row.type)) << "no drag of the row started from its name";
        EXPECT_EQ(outline()->selectionModel()->selectedRows(), QModelIndexList {row.index.siblingAtColumn(0)});
        EXPECT_TRUE(name->selectedText().isEmpty()) << "the name's text is not selected by the move";
        QTest::mouseRelease(window, Qt::LeftButton, {}, onName + away);
        settle();
        watch.forget();

        // A double click on the name edits it.
        QTest::mouseDClick(window, Qt::LeftButton, {}, onName);
        settle();
        EXPECT_TRUE(name->hasFocus()) << "a double click renames the row";
        outline()->takeFocus();
        settle();
    }
}

// A chosen layer that goes away (deleted here; dragged out to another window alike) passes the
// choice to the canvas's active layer; the list then shows that layer's row alone, not beside
// rows of the graphics the canvas still has selected.
TEST_F(LayersListTest, WhenTheChosenLayerGoesTheRowsStayOfOneKind)
{
    VTLayer *inkLayer = canvas->layerAtIndex(0);
    VTLayer *paperLayer = canvas->layerAtIndex(1);
    select(GraphicList {inkLayer->graphics()[0]});
    settle();
    QTest::mouseClick(content->windowHandle(), Qt::LeftButton, {},
                      outline()->viewport()->mapTo(content.get(), at(paper(), Edge::middle)));
    settle();
    ASSERT_EQ(outline()->selectionModel()->selectedRows(), QModelIndexList {paper()});
    ASSERT_EQ(canvas->activeLayer(), paperLayer);
    ASSERT_TRUE(canvas->deleteLayers({paperLayer}));
    settle();
    const QModelIndexList rows = outline()->selectionModel()->selectedRows();
    ASSERT_FALSE(rows.isEmpty());
    for (const QModelIndex &row : rows)
        EXPECT_TRUE(tree->layerAt(row)) << "a graphic row is selected beside a layer row";
}

// While rows are dragged over the list, it marks where they would land: on a layer's row, or
// between two graphic rows; pictures in both palettes are kept beside the tests.
TEST_F(LayersListTest, TheListMarksWhereADropWouldLand)
{
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : light);
        settle();
        outline()->expandAll();
        outline()->installVisibleRowViews();
        settle();
        const auto dragged = drag(tree->index(1, 0, ink()));
        const QString suffix = QLatin1String(dark ? "dark" : "light");
        pictureOfDragOver(*outline(), *content, *dragged, at(paper(), Edge::middle))
            .save(QStringLiteral(VT_BINARY_DIR "/tests/layers-list-drop-on-row-%1.png").arg(suffix));
        pictureOfDragOver(*outline(), *content, *dragged, at(tree->index(0, 0, ink()), Edge::bottom))
            .save(QStringLiteral(VT_BINARY_DIR "/tests/layers-list-drop-between-rows-%1.png").arg(suffix));
    }
    QApplication::setPalette(light);
}

} // namespace
