// The layers list's context menus and keys in a document window: which rows a command acts on
// and whether it is offered, the three menus as they open, commands run from them (each one
// undo step), the Delete key with its refusals, and the paste onto a layer.

#include "support/InspectorWindowFixture.h"

#include <TavloUI/Controls/NamePanelController.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/LayersSidebarCommands.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <VantaTavlo/Editing/EditingCommandIds.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Themes/StyleOverride.h>
#include <TavloShapes/Themes/ThemeStyle.h>
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

using Commands = LayersSidebarCommands;

class LayersPaletteMenusTest : public InspectorWindowFixture
{
protected:
    // Ink (the two shapes) above Paper (empty).
    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        canvas.addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
        canvas.layerAtIndex(0)->setName(QStringLiteral("Ink"));
    }

    void open()
    {
        content = palette(PaletteType::layers, DisplayMode::full);
        layers = qobject_cast<LayerView *>(content.get());
        ASSERT_TRUE(layers);
        tree = layers->coordinator();
        outline = layers->outline();
        outline->expandAll();
        settle();
    }
    QModelIndex layerRow(int row) const { return tree->index(row, 0); }
    QModelIndex graphicRow(int layer, int row) const { return tree->index(row, 0, layerRow(layer)); }
    void selectRows(const QModelIndexList &rows)
    {
        outline->selectionModel()->clearSelection();
        for (const QModelIndex &row : rows)
            outline->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        settle();
    }
    /// The menu a right-click on `row` (invalid: the empty space) opens.
    std::unique_ptr<QMenu> menuAt(const QModelIndex &row)
    {
        auto menu = std::make_unique<QMenu>();
        outline->buildContextMenu(*menu, row);
        return menu;
    }
    static QStringList titles(const QMenu &menu)
    {
        QStringList shown;
        for (const QAction *action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    }
    static QAction *item(const QMenu &menu, const QString &path)
    {
        const QStringList steps = path.split(QLatin1Char('/'));
        const QMenu *level = &menu;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QAction *found = nullptr;
            for (QAction *action : level->actions())
                if (action->text() == steps[i])
                    found = action;
            if (!found || i + 1 == steps.size())
                return found;
            level = found->menu();
            if (!level)
                return nullptr;
        }
        return nullptr;
    }
    /// Runs the item at `path` of the menu on `row`, as choosing it does.
    void choose(const QModelIndex &row, const QString &path)
    {
        std::unique_ptr<QMenu> menu = menuAt(row);
        QAction *action = item(*menu, path);
        ASSERT_TRUE(action) << path.toStdString() << " in " << titles(*menu).join(QStringLiteral(", ")).toStdString();
        action->trigger();
        settle();
    }
    /// Whether the command is offered for a right-click on `row`; `state` gets its check mark.
    bool offered(const QModelIndex &row, const QString &command, Qt::CheckState *state = nullptr, const QVariant &argument = {})
    {
        std::unique_ptr<QMenu> menu = menuAt(row); // the clicked row, as a right-click sets it
        QAction probe;
        probe.setObjectName(command);
        probe.setData(argument);
        const bool available = tree->commands().validate(probe);
        if (state)
            *state = probe.property("checkState").isValid() ? Qt::CheckState(probe.property("checkState").toInt())
                                                            : (probe.isChecked() ? Qt::Checked : Qt::Unchecked);
        return available;
    }
    /// The canvas as it stands, with what came before out of the undo history.
    PlistDictionary before()
    {
        settle();
        undo()->removeAllActions();
        return savedCanvas();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        outline->setFocus();
        QTest::keyClick(outline, key, modifiers);
        settle();
    }

    std::unique_ptr<QWidget> content;
    LayerView *layers = nullptr;
    PaletteOutlineViewCoordinator *tree = nullptr;
    PaletteNSOutlineView *outline = nullptr;
};

TEST_F(LayersPaletteMenusTest, ACommandActsOnTheClickedRowOrTheWholeSelection)
{
    open();
    Commands &commands = tree->commands();
    // Without a right-click a command has no rows.
    EXPECT_TRUE(commands.targetLayers().empty());

    // A right-click outside the selection: that row alone.
    selectRows({layerRow(1)});
    menuAt(layerRow(0));
    ASSERT_EQ(commands.targetLayers().size(), 1u);
    EXPECT_EQ(commands.targetLayers().front().get(), canvas->layerAtIndex(0));
    EXPECT_TRUE(commands.targetGraphics().empty());

    // Inside the selection: every selected row of the command's kind, in row order.
    selectRows({layerRow(1), graphicRow(0, 1), layerRow(0)});
    menuAt(layerRow(1));
    ASSERT_EQ(commands.targetLayers().size(), 2u);
    EXPECT_EQ(commands.targetLayers()[0].get(), canvas->layerAtIndex(0));
    EXPECT_EQ(commands.targetLayers()[1].get(), canvas->layerAtIndex(1));
    ASSERT_EQ(commands.targetGraphics().size(), 1u);
    EXPECT_EQ(commands.targetGraphics().front(), tree->graphicAt(graphicRow(0, 1)));

    // An unselected graphic row while layers are selected: that graphic, no layer.
    selectRows({layerRow(0), layerRow(1)});
    menuAt(graphicRow(0, 0));
    EXPECT_TRUE(commands.targetLayers().empty());
    EXPECT_EQ(commands.targetGraphics().size(), 1u);
}

TEST_F(LayersPaletteMenusTest, CommandsAreOfferedByTheirTargets)
{
    open();
    VTLayer *ink = canvas->layerAtIndex(0);
    VTLayer *paper = canvas->layerAtIndex(1);
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        std::vector<int> selected; // layer rows
        int clicked;               // a layer row; -1: the empty space
        QString command;
        bool available;
        Qt::CheckState state = Qt::Unchecked;
        bool checkState = false;
    };
    const auto nothing = [] {};
    const auto lockInk = [ink] { ink->setLocked(true); };
    const auto lockBoth = [ink, paper] {
        ink->setLocked(true);
        paper->setLocked(true);
    };
    const auto readOnly = [this] {
        window->setReadOnly(true);
        document->portfolio()->setReadOnly(true);
    };
    const Case cases[] = {
        {"one of two layers", nothing, {}, 0, Commands::DeleteLayers, true},
        {"both layers", nothing, {0, 1}, 0, Commands::DeleteLayers, false},
        {"both layers, cut", nothing, {0, 1}, 1, Commands::CutLayers, false},
        {"a locked first target", lockInk, {0, 1}, 0, Commands::DeleteLayers, false},
        {"a locked layer alone", lockInk, {}, 0, Commands::CutLayers, false},
        {"the empty space", nothing, {}, -1, Commands::DeleteLayers, false},
        {"the empty space, new layer", nothing, {}, -1, Commands::NewLayerAtLayer, true},
        {"the empty space, thumbnails", nothing, {}, -1, Commands::DisplayThumbnails, true},
        {"copy two layers", nothing, {0, 1}, 0, Commands::CopyLayers, true},
        {"merge the top layer", nothing, {}, 0, Commands::MergeLayerDown, true},
        {"merge the bottom layer", nothing, {}, 1, Commands::MergeLayerDown, false},
        {"a plain layer is no shared one", nothing, {}, 0, Commands::DeleteClonedLayers, false},
        {"both unlocked", nothing, {0, 1}, 0, Commands::ToggleLayerLocked, true, Qt::Checked, true},
        {"one locked", lockInk, {0, 1}, 0, Commands::ToggleLayerLocked, true, Qt::PartiallyChecked, true},
        {"both locked", lockBoth, {0, 1}, 0, Commands::ToggleLayerLocked, true, Qt::Unchecked, true},
        {"all visible", nothing, {0, 1}, 1, Commands::ToggleLayerVisible, true, Qt::Checked, true},
        {"read-only: delete", readOnly, {}, 0, Commands::DeleteLayers, false},
        {"read-only: visible", readOnly, {}, 0, Commands::ToggleLayerVisible, false, Qt::Checked, true},
        {"read-only: copy", readOnly, {}, 0, Commands::CopyLayers, true},
        {"read-only: new layer", readOnly, {}, -1, Commands::NewLayerAtLayer, false},
    };
    for (const Case &c : cases) {
        ink->setLocked(false);
        paper->setLocked(false);
        window->setReadOnly(false);
        document->portfolio()->setReadOnly(false);
        c.arrange();
        settle();
        QModelIndexList rows;
        for (int row : c.selected)
            rows << layerRow(row);
        selectRows(rows);
        Qt::CheckState state = Qt::Unchecked;
        EXPECT_EQ(offered(c.clicked < 0 ? QModelIndex() : layerRow(c.clicked), c.command, &state), c.available) << c.what;
        if (c.checkState) {
            EXPECT_EQ(state, c.state) << c.what;
        }
    }
    window->setReadOnly(false);
    document->portfolio()->setReadOnly(false);
    ink->setLocked(false);

    // Paste takes layers, graphics and pictures, not text.
    const auto offer = [](const QString &type) {
        auto *data = new QMimeData;
        data->setData(type, QByteArrayLiteral("x"));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    offer(QStringLiteral("image/tiff"));
    EXPECT_TRUE(offered(layerRow(0), Commands::PasteLayers)) << "a picture alone";
    EXPECT_TRUE(offered(QModelIndex(), Commands::PasteLayers)) << "onto the active layer";
    offer(QStringLiteral("text/plain"));
    EXPECT_FALSE(offered(layerRow(0), Commands::PasteLayers)) << "text alone";

    // A canvas of a single layer keeps it.
    canvas->deleteLayers({paper});
    settle();
    EXPECT_FALSE(offered(layerRow(0), Commands::DeleteLayers));
    EXPECT_FALSE(offered(layerRow(0), Commands::CutLayers));

    // A shared layer's instance may leave this canvas or all of them.
    VTLayerClone *shared = canvas->newSharedLayer();
    ASSERT_TRUE(shared);
    settle();
    const QModelIndex sharedRow = tree->indexOfLayer(shared);
    ASSERT_TRUE(sharedRow.isValid());
    EXPECT_TRUE(offered(sharedRow, Commands::DeleteClonedLayers));
    EXPECT_TRUE(offered(sharedRow, Commands::DeleteAllClonedLayers));
    Qt::CheckState state = Qt::Unchecked;
    EXPECT_TRUE(offered(sharedRow, Commands::ToggleLayerShared, &state));
    EXPECT_EQ(state, Qt::Checked);
    EXPECT_FALSE(offered(tree->indexOfLayer(ink), Commands::MergeLayerDown)) << "Ink is now the bottom layer";

    // Graphics: lock and unlock by the targets' own flags.
    const QModelIndex inkRow = tree->indexOfLayer(ink);
    outline->expandAll();
    const QModelIndex first = tree->index(0, 0, inkRow);
    EXPECT_TRUE(offered(first, Commands::Lock));
    EXPECT_FALSE(offered(first, Commands::Unlock));
    EXPECT_FALSE(offered(first, Commands::Group)) << "one graphic is no group";
    selectRows({tree->index(0, 0, inkRow), tree->index(1, 0, inkRow)});
    EXPECT_TRUE(offered(first, Commands::Group));
    EXPECT_TRUE(offered(first, Commands::MoveGraphicsToLayer, &state, QVariant::fromValue(ink)));
    EXPECT_EQ(state, Qt::Checked) << "both graphics are on Ink";
}

TEST_F(LayersPaletteMenusTest, OnTheCanvasOfSymbolsGraphicsStayWhereTheyAre)
{
    open();
    VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
    const GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    symbols->addGraphic(shape, symbols->layerAtIndex(0));
    window->setCurrentModel(symbols);
    window->setFocusedGraphics(GraphicList {shape});
    settle();
    const QModelIndex row = tree->indexOfGraphic(shape.get());
    ASSERT_TRUE(row.isValid());
    Qt::CheckState state = Qt::Unchecked;
    EXPECT_FALSE(offered(row, Commands::MoveGraphicsToLayer, &state, QVariant::fromValue(symbols->layerAtIndex(0))));
    EXPECT_EQ(state, Qt::Checked) << "the check mark still shows where the graphic is";
    EXPECT_FALSE(offered(row, Commands::NewLayerFromGraphics));
    EXPECT_FALSE(offered(row, Commands::NewCanvasFromGraphics));
    EXPECT_TRUE(offered(row, Commands::CopyGraphics));
    std::unique_ptr<QMenu> menu = menuAt(row);
    EXPECT_FALSE(item(*menu, QStringLiteral("Move to Layer"))) << "no moves from the canvas of symbols";
}

TEST_F(LayersPaletteMenusTest, WithoutACanvasNothingIsOffered)
{
    TavloViewModel empty;
    PaletteOutlineViewCoordinator coordinator(&empty);
    for (const QString &command : {Commands::NewLayerAtLayer, Commands::DisplayThumbnails, Commands::PasteLayers,
                                   Commands::RevealCanvasSelection, Commands::CopyGraphics}) {
        QAction probe;
        probe.setObjectName(command);
        EXPECT_FALSE(coordinator.commands().validate(probe)) << command.toStdString();
    }
}

TEST_F(LayersPaletteMenusTest, TheMenuFollowsTheClickedRow)
{
    open();
    QGuiApplication::clipboard()->clear();
    // A layer row.
    std::unique_ptr<QMenu> menu = menuAt(layerRow(0));
    EXPECT_EQ(titles(*menu), QStringList({QStringLiteral("New Layer"), QStringLiteral("New Shared Layer"), QStringLiteral("-"),
                                          QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Duplicate"),
                                          QStringLiteral("Delete"), QStringLiteral("-"), QStringLiteral("Select All in Layer"),
                                          QStringLiteral("Merge Layer Down"), QStringLiteral("Layer Settings"),
                                          QStringLiteral("-"), QStringLiteral("Active Layer"),
                                          QStringLiteral("Show Layer Thumbnails")}));
    QAction *settings = item(*menu, QStringLiteral("Layer Settings"));
    ASSERT_TRUE(settings && settings->menu());
    EXPECT_EQ(titles(*settings->menu()), QStringList({QStringLiteral("Visible"), QStringLiteral("Printable"),
                                                      QStringLiteral("Unlocked"), QStringLiteral("-"),
                                                      QStringLiteral("Shared Layer"), QStringLiteral("Artboard Layer")}));
    EXPECT_TRUE(item(*menu, QStringLiteral("Layer Settings/Visible"))->isChecked());
    QAction *active = item(*menu, QStringLiteral("Active Layer"));
    ASSERT_TRUE(active && active->menu());
    EXPECT_EQ(titles(*active->menu()), QStringList({QStringLiteral("Ink"), QStringLiteral("Paper")}));
    EXPECT_TRUE(item(*menu, QStringLiteral("Active Layer/") + canvas->activeLayer()->name())->isChecked());

    // Targets that differ show a dash rather than a check mark.
    canvas->layerAtIndex(1)->setLocked(true);
    selectRows({layerRow(0), layerRow(1)});
    menu = menuAt(layerRow(0));
    QAction *unlocked = item(*menu, QStringLiteral("Layer Settings/Unlocked"));
    ASSERT_TRUE(unlocked);
    EXPECT_FALSE(unlocked->isChecked());
    EXPECT_FALSE(unlocked->icon().isNull());
    canvas->layerAtIndex(1)->setLocked(false);

    // A graphic row: the graphics menu, whatever the selection.
    selectRows({layerRow(1)});
    menu = menuAt(graphicRow(0, 0));
    const QStringList graphicItems = titles(*menu);
    for (const char *expected : {"Cut", "Copy", "Copy As", "Duplicate", "Delete", "Lock", "Format", "Select", "Arrange",
                                 "Move to Layer", "Move to Canvas", "Create Symbol…", "Inspect", "Reveal on Canvas",
                                 "Zoom to Selection", "New Layer", "New Shared Layer"})
        EXPECT_TRUE(graphicItems.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(graphicItems.contains(QStringLiteral("Unlock"))) << "nothing to unlock";
    EXPECT_FALSE(graphicItems.contains(QStringLiteral("Group"))) << "one graphic is no group";
    EXPECT_EQ(titles(*item(*menu, QStringLiteral("Copy As"))->menu()),
              QStringList({QStringLiteral("PDF"), QStringLiteral("PNG"), QStringLiteral("TIFF"), QStringLiteral("SVG"),
                           QStringLiteral("Javascript"), QStringLiteral("Vanta Link")}));
    EXPECT_TRUE(item(*menu, QStringLiteral("Move to Layer/Ink"))->isChecked());
    EXPECT_FALSE(item(*menu, QStringLiteral("Move to Layer/Paper"))->isChecked());

    // The empty space: the canvas menu.
    menu = menuAt(QModelIndex());
    EXPECT_EQ(titles(*menu), QStringList({QStringLiteral("New Layer"), QStringLiteral("New Shared Layer"), QStringLiteral("-"),
                                          QStringLiteral("-"), QStringLiteral("Active Layer"), QStringLiteral("-"),
                                          QStringLiteral("Show Layer Thumbnails")}));
}

TEST_F(LayersPaletteMenusTest, ARightClickOpensTheMenuOfTheRowUnderThePointer)
{
    open();
    outline->installVisibleRowViews();
    QStringList shown;
    QTimer::singleShot(100, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = titles(*menu);
            menu->close();
        }
    });
    const QRect row = outline->visualRect(layerRow(1));
    QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(), outline->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(outline->viewport(), &click);
    settle();
    EXPECT_TRUE(shown.contains(QStringLiteral("Select All in Layer"))) << shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Merge Layer Down"))) << "Paper is the bottom layer";
    EXPECT_FALSE(outline->clickedIndex().isValid()) << "the clicked row goes with the menu";

    // On a layer's name (a text field of the row) as well, while the name is not being typed.
    QLineEdit *name = outline->rowView(layerRow(0)) ? outline->rowView(layerRow(0))->findChild<QLineEdit *>() : nullptr;
    ASSERT_TRUE(name);
    shown.clear();
    QTimer::singleShot(100, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = titles(*menu);
            menu->close();
        }
    });
    QContextMenuEvent onName(QContextMenuEvent::Mouse, QPoint(4, 4), name->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(name, &onName);
    settle();
    EXPECT_TRUE(shown.contains(QStringLiteral("Merge Layer Down"))) << shown.join(QStringLiteral(", ")).toStdString();

    // A right click with the mouse, outside the selection: the menu of that row, and the chosen
    // rows stay as they were.
    outline->expandAll();
    selectRows({layerRow(1)});
    shown.clear();
    QTimer::singleShot(100, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = titles(*menu);
            menu->close();
        }
    });
    // The press, then the context menu event the platform sends with it, then the release.
    const QPoint at = outline->visualRect(graphicRow(0, 0)).center();
    QTest::mousePress(outline->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent onShape(QContextMenuEvent::Mouse, at, outline->viewport()->mapToGlobal(at));
    QApplication::sendEvent(outline->viewport(), &onShape);
    QTest::mouseRelease(outline->viewport(), Qt::RightButton, {}, at);
    settle();
    EXPECT_TRUE(shown.contains(QStringLiteral("Lock"))) << "shown: " << shown.join(QStringLiteral(", ")).toStdString();
    const QModelIndexList chosen = outline->selectionModel()->selectedRows();
    EXPECT_EQ(chosen, (QModelIndexList {layerRow(1)})) << "the right click chooses no row";
}

TEST_F(LayersPaletteMenusTest, CommandsFromTheMenuAreOneStepEach)
{
    open();
    VTLayer *ink = canvas->layerAtIndex(0);
    VTLayer *paper = canvas->layerAtIndex(1);

    // Duplicate: a copy of Ink with its graphics.
    PlistDictionary saved = before();
    choose(layerRow(0), QStringLiteral("Duplicate"));
    ASSERT_EQ(canvas->layers().size(), 3u);
    EXPECT_EQ(canvas->activeLayer()->graphicCount(), 2);
    expectOneStepBackTo(saved);

    // Visible on both layers, the first visible and the second hidden: both end hidden.
    paper->setVisible(false);
    settle();
    saved = before();
    selectRows({layerRow(0), layerRow(1)});
    choose(layerRow(0), QStringLiteral("Layer Settings/Visible"));
    EXPECT_FALSE(ink->isVisible());
    EXPECT_FALSE(paper->isVisible());
    expectOneStepBackTo(saved);

    // Delete on a row outside the selection deletes that row only.
    selectRows({layerRow(1)});
    saved = before();
    choose(layerRow(0), QStringLiteral("Delete"));
    ASSERT_EQ(canvas->layers().size(), 1u);
    EXPECT_EQ(canvas->layerAtIndex(0)->name(), QStringLiteral("Paper"));
    expectOneStepBackTo(saved);

    // Graphics: lock one, then group the two.
    outline->expandAll();
    settle();
    saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Lock"));
    EXPECT_TRUE(tree->graphicAt(graphicRow(0, 0))->isLocked());
    expectOneStepBackTo(saved);
    outline->expandAll();
    selectRows({graphicRow(0, 0), graphicRow(0, 1)});
    saved = before();
    choose(graphicRow(0, 1), QStringLiteral("Group"));
    ASSERT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1);
    EXPECT_TRUE(canvas->layerAtIndex(0)->graphics().front()->asGroup());
    expectOneStepBackTo(saved);

    // Move to Layer: the graphic goes onto Paper.
    outline->expandAll();
    selectRows({});
    saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Move to Layer/Paper"));
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1);
    EXPECT_EQ(canvas->layerAtIndex(1)->graphicCount(), 1);
    expectOneStepBackTo(saved);

    // Move to Canvas: onto another canvas of the document, the current one checked.
    VTModel *other = document->portfolio()->addModel();
    ASSERT_TRUE(other);
    outline->expandAll();
    selectRows({});
    saved = before();
    std::unique_ptr<QMenu> menu = menuAt(graphicRow(0, 0));
    QAction *here = item(*menu, QStringLiteral("Move to Canvas/") + canvas->sheetTitle());
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->isChecked());
    const GraphicPtr moving = tree->graphicAt(graphicRow(0, 0));
    choose(graphicRow(0, 0), QStringLiteral("Move to Canvas/") + other->sheetTitle());
    ASSERT_TRUE(moving->layer());
    EXPECT_EQ(moving->layer()->model(), other);
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1);
    expectOneStepBackTo(saved);
}

// Lock, Unlock, Hide and Show change each row's own switch as the row's buttons do: also of a
// locked graphic and of a graphic on a locked layer, each in one undo step.
TEST_F(LayersPaletteMenusTest, LockAndHideInTheMenuChangeTheRowsOwnSwitches)
{
    open();
    VTLayer *ink = canvas->layerAtIndex(0);
    const GraphicPtr first = tree->graphicAt(graphicRow(0, 0));
    const GraphicPtr second = tree->graphicAt(graphicRow(0, 1));
    ASSERT_TRUE(first && second);
    VFWithoutUndo(undo(), [&] { first->setIsLocked(true); });
    struct Case
    {
        const char *what;
        bool lockLayer;
        GraphicPtr row;
        const char *title;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"hide a locked graphic", false, first, "Arrange/Hide", [&] { return !first->isVisible() && first->isLocked(); }},
        {"lock on a locked layer", true, second, "Lock", [&] { return second->isLocked(); }},
        {"unlock on a locked layer", true, first, "Unlock", [&] { return !first->isLocked(); }},
        {"hide on a locked layer", true, second, "Arrange/Hide", [&] { return !second->isVisible(); }},
    };
    for (const Case &c : cases) {
        VFWithoutUndo(undo(), [&] { ink->setLocked(c.lockLayer); });
        outline->expandAll();
        selectRows({});
        const PlistDictionary saved = before();
        choose(tree->indexOfGraphic(c.row.get()), QString::fromUtf8(c.title));
        EXPECT_TRUE(c.done()) << c.what;
        expectOneStepBackTo(saved);
    }
    // Show brings back a hidden locked graphic.
    VFWithoutUndo(undo(), [&] {
        ink->setLocked(false);
        first->setIsVisible(false);
    });
    outline->expandAll();
    choose(tree->indexOfGraphic(first.get()), QStringLiteral("Arrange/Show"));
    EXPECT_TRUE(first->isVisible());
}

// Ungroup is offered for the groups the canvas takes apart: not for a locked group nor for a
// group inside it. Chosen on an unlocked group row it takes that group apart; on a group inside
// another group, its members take its place in the group around it.
TEST_F(LayersPaletteMenusTest, UngroupIsOfferedForTheGroupsItTakesApart)
{
    open();
    VTSelection &selection = *window->currentSelection();
    const GraphicPtr extra = ShapedGraphic::make(QRectF(100, 300, 40, 40));
    std::shared_ptr<Group> inner, outer;
    VFWithoutUndo(undo(), [&] {
        canvas->addGraphic(extra, canvas->layerAtIndex(0));
        inner = canvas->groupGraphics({wide, narrow}, selection);
        ASSERT_TRUE(inner);
        outer = canvas->groupGraphics({inner, extra}, selection);
        ASSERT_TRUE(outer);
        outer->setIsLocked(true);
    });
    settle();
    outline->expandAll();
    selectRows({});
    EXPECT_FALSE(offered(tree->indexOfGraphic(outer.get()), Commands::Ungroup)) << "a locked group";
    EXPECT_FALSE(offered(tree->indexOfGraphic(inner.get()), Commands::Ungroup)) << "a group in a locked group";
    VFWithoutUndo(undo(), [&] { outer->setIsLocked(false); });
    settle();

    // The group inside: its two shapes go where it was among the outer group's members.
    outline->expandAll();
    const GraphicList outerMembers = outer->graphics();
    ASSERT_EQ(outerMembers.size(), 2u);
    const qsizetype innerAt = std::find(outerMembers.begin(), outerMembers.end(), inner) - outerMembers.begin();
    GraphicList expected = outerMembers;
    expected.erase(expected.begin() + innerAt);
    expected.insert(expected.begin() + innerAt, inner->graphics().begin(), inner->graphics().end());
    PlistDictionary saved = before();
    EXPECT_TRUE(offered(tree->indexOfGraphic(inner.get()), Commands::Ungroup)) << "a group in a group";
    choose(tree->indexOfGraphic(inner.get()), QStringLiteral("Ungroup"));
    EXPECT_EQ(outer->graphics(), expected);
    EXPECT_EQ(wide->group(), outer.get());
    EXPECT_EQ(narrow->group(), outer.get());
    EXPECT_FALSE(inner->layer() || inner->group()) << "the inner group is gone";
    ASSERT_EQ(canvas->layerAtIndex(0)->graphics(), GraphicList {outer});
    expectOneStepBackTo(saved);
    EXPECT_EQ(outer->graphics(), outerMembers);
    EXPECT_EQ(wide->group(), inner.get());

    // The outer group: its members go onto the layer.
    outline->expandAll();
    saved = before();
    choose(tree->indexOfGraphic(outer.get()), QStringLiteral("Ungroup"));
    EXPECT_FALSE(inner->group());
    EXPECT_FALSE(extra->group());
    expectOneStepBackTo(saved);
}

// What the rows' commands do to the canvas: Copy Object Style copies the rows' styles without
// selecting them, a command the canvas refuses leaves its selection as it was, Move to Layer
// moves the row and selects nothing, and a new layer for the rows leaves the active layer where
// it was.
TEST_F(LayersPaletteMenusTest, RowCommandsLeaveTheCanvasSelectionAndTheActiveLayerAlone)
{
    const VTColor red = VTColor::srgb(1, 0, 0, 1), blue = VTColor::srgb(0, 0, 1, 1);
    GraphicPtr onPaper;
    VFWithoutUndo(undo(), [&] {
        wide->setFillStyle(wide->fillStyle()->styleWithDraws(true)->styleWithColor(red));
        narrow->setFillStyle(narrow->fillStyle()->styleWithDraws(true)->styleWithColor(blue));
        onPaper = ShapedGraphic::make(QRectF(100, 300, 40, 40));
        canvas->addGraphic(onPaper, canvas->layerAtIndex(1));
    });
    open();
    VTSelection *canvasSelection = view->selection();

    // Copy Object Style on both rows: each row's style in turn, the last row's kept; Paste
    // Object Style then gives it to the first row. Both on rows outside the selection while
    // the canvas holds another graphic: neither selects anything.
    selectRows({graphicRow(0, 0), graphicRow(0, 1)});
    const GraphicPtr first = tree->graphicAt(graphicRow(0, 0));
    const GraphicPtr last = tree->graphicAt(graphicRow(0, 1));
    const VTColor lastColor = last->fillStyle()->color();
    ASSERT_NE(first->fillStyle()->color(), lastColor);
    QGuiApplication::clipboard()->clear();
    choose(graphicRow(0, 1), QStringLiteral("Format/Copy Object Style"));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasFormat(VTStyleMatrix::GraphicStyleType)) << "a style was copied";
    selectRows({});
    select({onPaper});
    const GraphicList elsewhere = {onPaper};
    choose(graphicRow(0, 1), QStringLiteral("Format/Copy Object Style"));
    EXPECT_EQ(canvasSelection->orderedSelectedGraphics(), elsewhere) << "copying selects nothing";
    choose(graphicRow(0, 0), QStringLiteral("Format/Paste Object Style"));
    EXPECT_EQ(first->fillStyle()->color(), lastColor);
    EXPECT_EQ(canvasSelection->orderedSelectedGraphics(), elsewhere) << "pasting selects nothing";

    // Paste Object Style on two rows of which the last is locked: one undo step, named after
    // the paste all the same.
    choose(graphicRow(1, 0), QStringLiteral("Format/Copy Object Style"));
    VFWithoutUndo(undo(), [&] { last->setIsLocked(true); });
    selectRows({graphicRow(0, 0), graphicRow(0, 1)});
    undo()->removeAllActions();
    choose(graphicRow(0, 0), QStringLiteral("Format/Paste Object Style"));
    EXPECT_EQ(first->fillStyle()->color(), onPaper->fillStyle()->color());
    EXPECT_EQ(last->fillStyle()->color(), lastColor) << "a locked graphic keeps its style";
    EXPECT_EQ(undo()->undoActionName(), UndoStrings::tr("Paste Style"));
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "one step";
    VFWithoutUndo(undo(), [&] { last->setIsLocked(false); });
    settle();

    // Delete on a row of a locked layer: offered, refused by the canvas; nothing goes and the
    // canvas selection is the one it was.
    selectRows({});
    select({onPaper});
    const GraphicList chosen = {onPaper};
    VFWithoutUndo(undo(), [&] { canvas->layerAtIndex(0)->setLocked(true); });
    settle();
    outline->expandAll();
    PlistDictionary saved = before();
    ASSERT_TRUE(offered(graphicRow(0, 0), Commands::DeleteGraphics));
    choose(graphicRow(0, 0), QStringLiteral("Delete"));
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_EQ(canvasSelection->selectedGraphics(), chosen) << "a refused command leaves the selection alone";
    VFWithoutUndo(undo(), [&] { canvas->layerAtIndex(0)->setLocked(false); });
    settle();

    // Move to Layer on a row: the row's graphic goes onto Paper and the canvas selection stays
    // as it was: another graphic's, or the row's with a locked graphic that does not move.
    const GraphicPtr row = tree->graphicAt(graphicRow(0, 0));
    const GraphicPtr other = tree->graphicAt(graphicRow(0, 1));
    ASSERT_TRUE(row && other);
    struct MoveCase
    {
        const char *what;
        GraphicList selection;
        bool otherLocked;
    };
    const MoveCase moves[] = {
        {"a row outside the selection", {onPaper}, false},
        {"a row of the selection with a locked one", {other, row}, true},
    };
    for (const MoveCase &c : moves) {
        SCOPED_TRACE(c.what);
        VFWithoutUndo(undo(), [&] { other->setIsLocked(c.otherLocked); });
        selectRows({});
        select(c.selection);
        outline->expandAll();
        saved = before();
        choose(tree->indexOfGraphic(row.get()), QStringLiteral("Move to Layer/Paper"));
        EXPECT_EQ(row->layer(), canvas->layerAtIndex(1));
        EXPECT_EQ(other->layer(), canvas->layerAtIndex(0));
        EXPECT_EQ(canvasSelection->selectedGraphics(), c.selection) << "moving the row selects nothing";
        expectOneStepBackTo(saved);
        EXPECT_EQ(row->layer(), canvas->layerAtIndex(0));
    }
    VFWithoutUndo(undo(), [&] { other->setIsLocked(false); });
    selectRows({});
    select({onPaper});

    // Move to Layer > New Layer: a layer of its own for the row, and Paper stays active, also
    // after undo and redo.
    VTLayer *paper = canvas->layerAtIndex(1);
    canvas->setActiveLayer(paper);
    outline->expandAll();
    const GraphicPtr moving = tree->graphicAt(graphicRow(0, 0));
    saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Move to Layer/New Layer"));
    ASSERT_EQ(canvas->layers().size(), 3u);
    ASSERT_TRUE(moving->layer());
    EXPECT_EQ(moving->layer()->graphicCount(), 1);
    EXPECT_NE(moving->layer(), paper);
    EXPECT_EQ(canvas->activeLayer(), paper);
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_EQ(canvas->activeLayer(), paper);
    undo()->redo();
    settle();
    EXPECT_EQ(canvas->layers().size(), 3u);
    EXPECT_EQ(canvas->activeLayer(), paper);
}

// Copy As from a row's menu: one picture of that row in the chosen type, the canvas selection
// left alone; without a clicked row the clipboard keeps what it held.
// Duplicate on rows: the rows' unlocked graphics, or, when every row is locked, the whole canvas
// selection with its locked graphics; each copy lies over its original on the original's
// layer, and the copies are one undo step.
TEST_F(LayersPaletteMenusTest, DuplicateKeepsEachCopyOnItsLayerAndTakesLockedGraphicsFromTheSelection)
{
    GraphicPtr onPaper;
    VFWithoutUndo(undo(), [&] {
        onPaper = ShapedGraphic::make(QRectF(100, 300, 40, 40));
        canvas->addGraphic(onPaper, canvas->layerAtIndex(1));
        wide->setIsLocked(true);
        onPaper->setIsLocked(true);
    });
    open();
    VTLayer *ink = canvas->layerAtIndex(0);
    VTLayer *paper = canvas->layerAtIndex(1);
    const QModelIndex wideRow = tree->indexOfGraphic(wide.get());
    const QModelIndex narrowRow = tree->indexOfGraphic(narrow.get());
    ASSERT_TRUE(wideRow.isValid() && narrowRow.isValid());
    const auto copyOf = [](const VTLayer &layer, const GraphicPtr &original) {
        for (const GraphicPtr &g : layer.graphics())
            if (g != original && g->frame() == original->frame())
                return g;
        return GraphicPtr();
    };

    // A locked and an unlocked row: the unlocked graphic alone.
    selectRows({wideRow, narrowRow});
    PlistDictionary saved = before();
    choose(narrowRow, QStringLiteral("Duplicate"));
    EXPECT_EQ(ink->graphicCount(), 3);
    EXPECT_EQ(paper->graphicCount(), 1);
    const GraphicPtr narrowCopy = copyOf(*ink, narrow);
    ASSERT_TRUE(narrowCopy) << "a copy over the original";
    EXPECT_EQ(ink->indexOfGraphic(narrowCopy.get()), 0) << "in front";
    EXPECT_FALSE(copyOf(*ink, wide)) << "the locked row is not copied";
    expectOneStepBackTo(saved);

    // Every row locked: the canvas selection, locked graphics of two layers included.
    selectRows({});
    select({wide, onPaper});
    saved = before();
    choose(tree->indexOfGraphic(wide.get()), QStringLiteral("Duplicate"));
    ASSERT_EQ(ink->graphicCount(), 3);
    ASSERT_EQ(paper->graphicCount(), 2);
    const GraphicPtr wideCopy = copyOf(*ink, wide);
    const GraphicPtr paperCopy = copyOf(*paper, onPaper);
    ASSERT_TRUE(wideCopy && paperCopy) << "each copy on its original's layer";
    EXPECT_TRUE(wideCopy->isLocked() && paperCopy->isLocked()) << "copies of locked graphics stay locked";
    EXPECT_EQ(view->selection()->selectedGraphicsSet(),
              (std::unordered_set<const Graphic *> {wideCopy.get(), paperCopy.get()}))
        << "the copies are selected";
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteMenusTest, CopyAsPutsOnePictureOfTheRowOnTheClipboard)
{
    open();
    const GraphicPtr row = tree->graphicAt(graphicRow(0, 0));
    const GraphicList elsewhere = {row == wide ? narrow : wide};
    select(elsewhere);
    struct Case
    {
        const char *item;
        QString type;
        std::function<bool(const QByteArray &)> looksRight;
    };
    const Case cases[] = {
        {"Copy As/PDF", QStringLiteral("application/pdf"), [](const QByteArray &b) { return b.startsWith("%PDF"); }},
        {"Copy As/PNG", QStringLiteral("image/png"), [](const QByteArray &b) { return b.startsWith("\x89PNG"); }},
        {"Copy As/TIFF", QStringLiteral("image/tiff"),
         [](const QByteArray &b) { return b.startsWith("II*") || b.startsWith("MM"); }},
        {"Copy As/SVG", QStringLiteral("image/svg+xml"), [](const QByteArray &b) { return b.contains("<svg"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QGuiApplication::clipboard()->clear();
        choose(graphicRow(0, 0), QString::fromLatin1(c.item));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->formats(), QStringList {c.type});
        EXPECT_TRUE(c.looksRight(data->data(c.type)));
        EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    }

    auto *kept = new QMimeData;
    kept->setText(QStringLiteral("kept"));
    QGuiApplication::clipboard()->setMimeData(kept);
    menuAt(QModelIndex());
    tree->commands().perform(Commands::CopyAsSVG);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("kept"));
}

// Saving a row's style among the favourites asks for a name, also in a read-only document (the
// favourites are the application's), and leaves the canvas and its selection as they were.
TEST_F(LayersPaletteMenusTest, SavingARowsStyleAsksForANameAlsoInAReadOnlyDocument)
{
    open();
    const GraphicPtr row = tree->graphicAt(graphicRow(0, 0));
    const GraphicList elsewhere = {row == wide ? narrow : wide};
    select(elsewhere);
    window->setReadOnly(true);
    document->portfolio()->setReadOnly(true);
    settle();
    const PlistDictionary saved = savedCanvas();
    choose(graphicRow(0, 0), QStringLiteral("Format/Save to Favorite Object Styles"));
    auto *panel = view->window()->findChild<NamePanelController *>();
    ASSERT_TRUE(panel) << "a name is asked for";
    panel->nameField()->setText(QStringLiteral("Row Style"));
    panel->saveButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(StylesManager::shared().styleNamed(StylesManager::Kind::Shape, QStringLiteral("Row Style")));
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    EXPECT_EQ(savedCanvas(), saved);
}

// The canvas-style commands change the row they are chosen on, as one undo step, and select
// nothing: Base Style drops the variant but keeps the graphic's own changes, Clear Local Changes
// drops those (a locked graphic keeps them), Don't Use Canvas Styles leaves the theme.
TEST_F(LayersPaletteMenusTest, CanvasStyleCommandsChangeTheRowAlone)
{
    auto theme = std::make_shared<VTModel>();
    GraphicPtr onPaper;
    VFWithoutUndo(undo(), [&] {
        theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)), ThemeStyle::shape());
        for (int i = 0; i < 2; ++i)
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 40 * (i + 1), 40, 20)), ThemeStyle::variant(i));
        canvas->setThemeScope(1);
        canvas->setTheme(theme);
        onPaper = ShapedGraphic::make(QRectF(100, 300, 40, 40));
        canvas->addGraphic(onPaper, canvas->layerAtIndex(1));
        for (const GraphicPtr &g : {wide, narrow}) {
            g->setFollowTheme(true);
            g->setThemeVariantIndex(1);
            theme->applyToGraphic(*g);
            g->setStyleOverrides(StyleOverrides::bit(StyleOverride::Fill));
        }
    });
    open();
    const GraphicList elsewhere = {onPaper};
    select(elsewhere);
    const GraphicPtr row = tree->graphicAt(graphicRow(0, 0));
    const GraphicPtr lockedRow = tree->graphicAt(graphicRow(0, 1));

    PlistDictionary saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Format/    Base Style"));
    EXPECT_TRUE(row->followTheme());
    EXPECT_EQ(row->themeVariantIndex(), Graphic::noThemeVariant);
    EXPECT_TRUE(row->hasStyleOverrides()) << "the graphic's own changes stay";
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    expectOneStepBackTo(saved);

    saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Format/Clear Local Changes"));
    EXPECT_FALSE(row->hasStyleOverrides());
    EXPECT_TRUE(row->followTheme());
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    expectOneStepBackTo(saved);

    VFWithoutUndo(undo(), [&] { lockedRow->setIsLocked(true); });
    saved = before();
    ASSERT_TRUE(offered(graphicRow(0, 1), Commands::ClearLocalChanges));
    choose(graphicRow(0, 1), QStringLiteral("Format/Clear Local Changes"));
    EXPECT_TRUE(lockedRow->hasStyleOverrides()) << "a locked graphic is spared";
    EXPECT_EQ(savedCanvas(), saved);
    VFWithoutUndo(undo(), [&] { lockedRow->setIsLocked(false); });

    saved = before();
    choose(graphicRow(0, 0), QStringLiteral("Format/    Don't Use Canvas Styles"));
    EXPECT_FALSE(row->followTheme());
    EXPECT_EQ(row->themeVariantIndex(), Graphic::noThemeVariant);
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    expectOneStepBackTo(saved);
}

// Collapse Subgraph and Expand Subgraph change the subgraph of the row they are chosen on when
// it is open (or collapsed), as one undo step, and select nothing.
TEST_F(LayersPaletteMenusTest, CollapsingAndExpandingASubgraphRowSelectNothing)
{
    GraphicPtr loose;
    std::shared_ptr<Subgraph> opened, collapsed;
    VFWithoutUndo(undo(), [&] {
        opened = canvas->groupAsSubgraph({wide, narrow}, *view->selection());
        const GraphicPtr a = ShapedGraphic::make(QRectF(100, 300, 40, 40));
        const GraphicPtr b = ShapedGraphic::make(QRectF(200, 300, 40, 40));
        loose = ShapedGraphic::make(QRectF(300, 300, 40, 40));
        for (const GraphicPtr &g : {a, b, loose})
            canvas->addGraphic(g, canvas->layerAtIndex(1));
        collapsed = canvas->groupAsSubgraph({a, b}, *view->selection());
        collapsed->collapse();
    });
    ASSERT_TRUE(opened && collapsed);
    open();
    const GraphicList elsewhere = {loose};
    select(elsewhere);
    const QModelIndex openRow = tree->indexOfGraphic(opened.get());
    const QModelIndex collapsedRow = tree->indexOfGraphic(collapsed.get());
    ASSERT_TRUE(openRow.isValid() && collapsedRow.isValid());

    PlistDictionary saved = before();
    choose(openRow, QStringLiteral("Arrange/Collapse Subgraph"));
    EXPECT_TRUE(opened->isCollapsed());
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    expectOneStepBackTo(saved);

    saved = before();
    choose(collapsedRow, QStringLiteral("Arrange/Expand Subgraph"));
    EXPECT_FALSE(collapsed->isCollapsed());
    EXPECT_EQ(view->selection()->orderedSelectedGraphics(), elsewhere);
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteMenusTest, DeleteKeepsALayerAndSparesLockedOnes)
{
    open();
    VTLayer *paper = canvas->layerAtIndex(1);
    // Both layers: the canvas would have none left, so nothing goes.
    selectRows({layerRow(0), layerRow(1)});
    PlistDictionary saved = before();
    press(Qt::Key_Delete);
    EXPECT_EQ(savedCanvas(), saved);

    // A locked layer stays.
    paper->setLocked(true);
    settle();
    selectRows({layerRow(1)});
    saved = before();
    press(Qt::Key_Delete);
    EXPECT_EQ(savedCanvas(), saved) << "a locked layer is not deleted";

    // The Delete key acts on the selection, not on a row right-clicked before.
    paper->setLocked(false);
    settle();
    selectRows({layerRow(1)});
    saved = before();
    press(Qt::Key_Delete);
    ASSERT_EQ(canvas->layers().size(), 1u);
    EXPECT_EQ(canvas->layerAtIndex(0)->name(), QStringLiteral("Ink"));
    expectOneStepBackTo(saved);

    // Graphic rows: the editable ones go, in one step.
    outline->expandAll();
    settle();
    tree->graphicAt(graphicRow(0, 1))->setIsLocked(true);
    selectRows({graphicRow(0, 0), graphicRow(0, 1)});
    saved = before();
    press(Qt::Key_Backspace);
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1) << "the locked graphic stays";
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteMenusTest, TheMenusDeleteAndCutSpareALockedLayerLaterInTheSelection)
{
    open();
    canvas->addLayerAtIndex(2)->setName(QStringLiteral("Spare"));
    VTLayer *paper = canvas->layerAtIndex(1);
    paper->setLocked(true);
    settle();
    for (const QString &title : {QStringLiteral("Delete"), QStringLiteral("Cut")}) {
        SCOPED_TRACE(title.toStdString());
        // Ink (unlocked) first, Paper (locked) after it: only Ink goes.
        selectRows({layerRow(0), layerRow(1)});
        const PlistDictionary saved = before();
        choose(layerRow(0), title);
        ASSERT_EQ(canvas->layers().size(), 2u);
        EXPECT_EQ(canvas->layerAtIndex(0), paper) << "the locked layer stays";
        expectOneStepBackTo(saved);
    }
}

TEST_F(LayersPaletteMenusTest, PasteGoesOntoTheLayer)
{
    open();
    // Graphics copied from the list go onto the selected layer.
    choose(graphicRow(0, 0), QStringLiteral("Copy"));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasFormat(QStringLiteral("application/x-vantatavlo-graphics")));
    selectRows({layerRow(1)});
    PlistDictionary saved = before();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(canvas->layerAtIndex(1)->graphicCount(), 1);
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 2);
    expectOneStepBackTo(saved);

    // A copied layer pastes as a layer.
    choose(layerRow(0), QStringLiteral("Copy"));
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-vantatavlo-layers")));
    selectRows({layerRow(1)});
    saved = before();
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(canvas->layers().size(), 3u);
    expectOneStepBackTo(saved);

    // Plain text is not pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    saved = before();
    auto *data = new QMimeData;
    data->setText(QStringLiteral("words"));
    EXPECT_FALSE(tree->commands().addItemsFromPasteboard(*data));
    delete data;
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(savedCanvas(), saved);
}

TEST_F(LayersPaletteMenusTest, PasteItemsFollowTheClipboard)
{
    open();
    const QModelIndex shape = graphicRow(0, 0);
    const auto pasteItems = [&] {
        std::unique_ptr<QMenu> menu = menuAt(shape);
        return std::make_pair(item(*menu, QStringLiteral("Paste Above")) != nullptr,
                              item(*menu, QStringLiteral("Format/Paste Object Style")) != nullptr);
    };
    QGuiApplication::clipboard()->clear();
    settle();
    EXPECT_EQ(pasteItems(), std::make_pair(false, false)) << "an empty clipboard";

    choose(shape, QStringLiteral("Copy"));
    EXPECT_EQ(pasteItems(), std::make_pair(true, false)) << "graphics, no style";

    choose(shape, QStringLiteral("Format/Copy Object Style"));
    EXPECT_TRUE(pasteItems().second) << "a copied style";
    tree->graphicAt(shape)->setIsLocked(true);
    settle();
    EXPECT_FALSE(pasteItems().second) << "a locked graphic takes no style";
}

TEST_F(LayersPaletteMenusTest, CopyAsJavascriptCopiesTheEditMenusScriptOfTheRows)
{
    open();
    const auto editMenuText = [&](const GraphicList &graphics) {
        view->selection()->clearAndSelectGraphics(graphics);
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(delegate.router().perform(EditingCommandIds::CopyAsJavaScript, {}, view));
        return QGuiApplication::clipboard()->text();
    };
    const QModelIndex first = graphicRow(0, 0);
    const QModelIndex second = graphicRow(0, 1);
    struct Case
    {
        const char *name;
        QModelIndexList chosen;
        QModelIndex clicked;
        GraphicList copied;
    };
    const Case cases[] = {
        {"a row outside the selection alone", {first}, second, {tree->graphicAt(second)}},
        {"the chosen rows", {first, second}, first, {tree->graphicAt(first), tree->graphicAt(second)}},
    };
    for (const Case &c : cases) {
        const QString expected = editMenuText(c.copied);
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        selectRows(c.chosen);
        QGuiApplication::clipboard()->clear();
        choose(c.clicked, QStringLiteral("Copy As/Javascript"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << c.name;
    }
}

TEST_F(LayersPaletteMenusTest, MergingDownMakesTheLayerBelowActive)
{
    open();
    VTLayer *paper = canvas->layerAtIndex(1);
    VTLayer *spare = canvas->addLayerAtIndex(2);
    spare->setName(QStringLiteral("Spare"));
    canvas->setActiveLayer(spare);
    const PlistDictionary saved = before();
    choose(layerRow(0), QStringLiteral("Merge Layer Down"));
    ASSERT_EQ(canvas->layers().size(), 2u);
    EXPECT_EQ(canvas->layerAtIndex(0), paper);
    EXPECT_EQ(paper->graphicCount(), 2);
    EXPECT_EQ(canvas->activeLayer(), paper) << "the merged layer is the active one";
    expectOneStepBackTo(saved);
    EXPECT_EQ(canvas->activeLayer(), spare) << "undo brings the active layer back";
}

TEST_F(LayersPaletteMenusTest, ASymbolInstanceOffersTheCanvasSymbolMenu)
{
    open();
    VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
    ASSERT_TRUE(symbols);
    const GraphicPtr master = ShapedGraphic::make(QRectF(0, 0, 200, 100));
    symbols->addGraphic(master, symbols->layerAtIndex(0));
    ASSERT_TRUE(wide->setReferenceGraphic(master));
    ASSERT_TRUE(wide->isReferenceInstance());
    settle();
    const QModelIndex instance = tree->indexOfGraphic(wide.get());
    const QModelIndex plain = tree->indexOfGraphic(narrow.get());
    ASSERT_TRUE(instance.isValid() && plain.isValid());

    std::unique_ptr<QMenu> menu = menuAt(plain);
    EXPECT_FALSE(item(*menu, QStringLiteral("Symbol"))) << "a graphic that is no instance";

    // The instance's row: the canvas's items, and opening the menu leaves the selection alone.
    view->selection()->clearAndSelectGraphic(narrow);
    settle();
    menu = menuAt(instance);
    QAction *holder = item(*menu, QStringLiteral("Symbol"));
    ASSERT_TRUE(holder && holder->menu());
    EXPECT_EQ(titles(*holder->menu()), (QStringList {QStringLiteral("Edit Symbol"), QStringLiteral("Copy Style to Symbol")}));
    const QStringList shown = titles(*menu);
    EXPECT_EQ(shown.indexOf(QStringLiteral("Symbol")) + 2, shown.indexOf(QStringLiteral("Inspect")))
        << "after the move items, before the separator above Inspect: " << shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {narrow});
    menu.reset();

    // On a selection of both rows the first graphic decides.
    selectRows({instance, plain});
    menu = menuAt(plain);
    EXPECT_EQ(item(*menu, QStringLiteral("Symbol")) != nullptr, instance.row() < plain.row());
    menu.reset();

    selectRows({});
    choose(instance, QStringLiteral("Symbol/Edit Symbol"));
    EXPECT_EQ(window->currentModel(), symbols) << "the symbol is edited";
    EXPECT_EQ(window->focusedGraphics(), GraphicList {master});
}

TEST_F(LayersPaletteMenusTest, GraphicsStayOffASharedLayersInstance)
{
    open();
    VTLayerClone *shared = canvas->newSharedLayer();
    ASSERT_TRUE(shared);
    settle();
    outline->expandAll();
    settle();
    const QModelIndex sharedRow = tree->indexOfLayer(shared);
    ASSERT_TRUE(sharedRow.isValid());
    view->selection()->clearAndSelectGraphic(wide);
    settle();
    const PlistDictionary saved = before();
    // The instance shows the shared layer's own graphics: the canvas's graphics cannot go onto it.
    EXPECT_FALSE(offered(sharedRow, Commands::MoveSelectedGraphicsToLayer));
    tree->commands().perform(Commands::MoveSelectedGraphicsToLayer);
    EXPECT_FALSE(offered(tree->indexOfGraphic(narrow.get()), Commands::MoveGraphicsToLayer, nullptr,
                         QVariant::fromValue(static_cast<VTLayer *>(shared))));
    tree->commands().perform(Commands::MoveGraphicsToLayer, QVariant::fromValue(static_cast<VTLayer *>(shared)));
    settle();
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(canvas->moveSelection(*view->selection(), shared)) << "nor through the canvas";
    for (const GraphicPtr &graphic : {wide, narrow}) {
        ASSERT_TRUE(graphic->layer());
        EXPECT_EQ(graphic->layer(), canvas->layerAtIndex(0)) << "still on Ink";
    }
}

TEST_F(LayersPaletteMenusTest, InspectOpensTheInspectorBesideTheRow)
{
    open();
    const QModelIndex row = graphicRow(0, 1);
    const GraphicPtr graphic = tree->graphicAt(row);
    view->selection()->clearAndSelectGraphic(tree->graphicAt(graphicRow(0, 0)));
    settle();
    const qsizetype before = PalettePopovers::openPopovers().size();
    choose(row, QStringLiteral("Inspect"));
    const QList<QWidget *> popovers = PalettePopovers::openPopovers();
    ASSERT_EQ(popovers.size(), before + 1);
    QWidget *popover = popovers.last();
    EXPECT_EQ(popover->property("paletteType").toString(), QStringLiteral("smart"));
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {graphic}) << "the row's graphic is inspected";
    const QRect shown = outline->visualRect(row);
    const QPoint rowRight = outline->viewport()->mapToGlobal(QPoint(outline->viewport()->width(), shown.center().y()));
    EXPECT_GE(popover->mapToGlobal(QPoint(0, 0)).x(), rowRight.x() - 1) << "at the right of the row";
    const QRect rowOnScreen(outline->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    const int top = popover->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_TRUE(top >= rowOnScreen.top() && top <= rowOnScreen.bottom())
        << "level with the row: " << top << " for a row at " << rowOnScreen.top() << ".." << rowOnScreen.bottom();
    popover->close();
    settle();

    // A row scrolled out of sight: no popover, and the canvas selection stays as it was.
    for (int i = 0; i < 60; ++i)
        canvas->addGraphic(ShapedGraphic::make(QRectF(10 * i, 500, 8, 8)), canvas->layerAtIndex(1));
    outline->expandAll();
    settle();
    outline->scrollToBottom();
    settle();
    const QModelIndex hidden = graphicRow(0, 0);
    ASSERT_FALSE(outline->viewport()->rect().intersects(outline->visualRect(hidden))) << "the row is out of sight";
    const GraphicPtr other = tree->graphicAt(graphicRow(0, 1));
    view->selection()->clearAndSelectGraphic(other);
    settle();
    choose(hidden, QStringLiteral("Inspect"));
    EXPECT_EQ(PalettePopovers::openPopovers().size(), before);
    EXPECT_EQ(view->selection()->selectedGraphics(), GraphicList {other});
}

TEST_F(LayersPaletteMenusTest, LayersDraggedTogetherMoveTogether)
{
    open();
    VTLayer *ink = canvas->layerAtIndex(0);
    VTLayer *paper = canvas->layerAtIndex(1);
    VTLayer *spare = canvas->addLayerAtIndex(2);
    spare->setName(QStringLiteral("Spare"));
    settle();
    const auto order = [this] {
        std::vector<const VTLayer *> shown;
        for (const VTLayerPtr &layer : canvas->layers())
            shown.push_back(layer.get());
        return shown;
    };
    const PlistDictionary saved = before();
    // Both rows (picked bottom first), dropped onto Spare: after it, in the list's order.
    std::unique_ptr<QMimeData> drag(tree->mimeData({layerRow(1), layerRow(0)}));
    ASSERT_TRUE(drag);
    const QModelIndex onto = tree->indexOfLayer(spare);
    ASSERT_TRUE(tree->canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, onto));
    ASSERT_TRUE(tree->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, onto));
    settle();
    EXPECT_EQ(order(), (std::vector<const VTLayer *> {spare, ink, paper}));
    expectOneStepBackTo(saved);

    // One layer dragged down onto the next: just after it, not further.
    drag.reset(tree->mimeData({layerRow(0)}));
    ASSERT_TRUE(tree->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, tree->indexOfLayer(paper)));
    settle();
    EXPECT_EQ(order(), (std::vector<const VTLayer *> {paper, ink, spare}));
    expectOneStepBackTo(saved);

    // Onto another canvas (as on its row of the canvases list): both go there, in order.
    VTModel *other = document->portfolio()->addModel();
    ASSERT_TRUE(other);
    drag.reset(tree->mimeData({layerRow(0), layerRow(1)}));
    ASSERT_TRUE(tree->logicProvider().layerDrop(*drag, SidebarDropTarget(other), false));
    settle();
    ASSERT_GE(other->layers().size(), 2u);
    EXPECT_EQ(other->layerAtIndex(0)->name(), QStringLiteral("Ink"));
    EXPECT_EQ(other->layerAtIndex(1)->name(), QStringLiteral("Paper"));
    EXPECT_EQ(order(), (std::vector<const VTLayer *> {spare})) << "moved, not copied";
    ASSERT_TRUE(undo()->canUndo());
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), saved);

    // A list that does not read moves nothing, not even the first layer.
    drag.reset(tree->mimeData({layerRow(0), layerRow(1)}));
    ASSERT_TRUE(drag);
    drag->setData(SidebarDragPayload::LayerListMimeType, QByteArrayLiteral("not a list"));
    EXPECT_FALSE(tree->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, tree->indexOfLayer(spare)));
    settle();
    EXPECT_EQ(savedCanvas(), saved);
}

} // namespace
