// The selection HUD: which palette buttons it offers for a selection, where it goes next to
// the selection, and the HUD over a canvas as a person selects and drags graphics.

#include "support/CanvasTestSupport.h"
#include "support/PaintCounter.h"

#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Canvas/Overlay/HudPaletteChoice.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudController.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPlacement.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>

#include <TavloUI/SelectionHud/HUDControls.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using P = PaletteType;

namespace {

struct Pieces
{
    Pieces()
    {
        artboard.setIsArtboardLayer(true);
        artShape->setLayer(&artboard);
        artLine->setLayer(&artboard);
        locked->setIsLocked(true);
        group = std::make_shared<Group>();
    }
    VTLayer artboard;
    GraphicPtr shape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    GraphicPtr shape2 = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    GraphicPtr line = LineGraphic::make({QPointF(0, 0), QPointF(40, 40)});
    GraphicPtr line2 = LineGraphic::make({QPointF(0, 10), QPointF(40, 50)});
    GraphicPtr artShape = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    GraphicPtr artLine = LineGraphic::make({QPointF(0, 0), QPointF(5, 5)});
    GraphicPtr locked = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    GraphicPtr group;
};

/// The bar's frame in the canvas area's coordinates.
QRect frameIn(const QWidget *area, const QWidget *bar)
{
    return QRect(bar->mapTo(area, QPoint(0, 0)), bar->size());
}

} // namespace

TEST(SelectionHud, PaletteChoiceFollowsTheSelection)
{
    Pieces p;
    const QList<P> full = HudPaletteChoice::fullList();
    const struct
    {
        const char *name;
        GraphicList selection;
        QList<P> expected;
    } cases[] = {
        {"nothing", {}, full},
        {"only a group", {p.group}, full},
        {"one shape", {p.shape}, {P::color, P::stroke, P::font, P::shape, P::styles}},
        {"shape on an artboard", {p.artShape}, {P::stroke, P::font, P::shape, P::styles}},
        {"one line", {p.line}, {P::color, P::lineStroke, P::line, P::styles}},
        {"two lines", {p.line, p.line2}, {P::color, P::lineStroke, P::line, P::styles}},
        {"line on an artboard", {p.artLine}, {P::line, P::lineStroke, P::styles}},
        {"shape then line", {p.shape, p.line}, {P::color, P::stroke, P::font, P::shape, P::styles, P::line}},
        {"line then shape", {p.line, p.shape}, {P::color, P::line, P::styles, P::stroke, P::font, P::shape}},
        {"group and a shape", {p.group, p.shape}, {P::color, P::stroke, P::font, P::shape, P::styles}},
        {"locked last", {p.shape, p.line, p.locked}, {P::unlock}},
        {"two shapes", {p.shape, p.shape2}, {P::color, P::stroke, P::font, P::shape, P::styles}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HudPaletteChoice::paletteTypesForSelection(c.selection), c.expected) << c.name;
}

TEST(SelectionHud, PlacementAboveBelowOrFallback)
{
    const QRectF visible(0, 0, 600, 400); // y grows upwards
    const QSizeF bar(200, 30);
    using Side = SelectionHudPlacement::Side;
    const struct
    {
        const char *name;
        QRectF selection;
        bool editing;
        Side side;
        QPointF origin;
    } cases[] = {
        {"room below", QRectF(200, 200, 100, 50), false, Side::Below, QPointF(150, 157)},
        {"editing prefers above", QRectF(200, 200, 100, 50), true, Side::Above, QPointF(150, 263)},
        {"near the bottom goes above", QRectF(200, 40, 100, 50), false, Side::Above, QPointF(150, 103)},
        {"no room either side", QRectF(200, 40, 100, 320), false, Side::Fallback, QPointF(200, 43)},
        {"left clamp", QRectF(0, 200, 20, 20), false, Side::Below, QPointF(8, 157)},
        {"right clamp", QRectF(580, 200, 20, 20), false, Side::Below, QPointF(392, 157)},
    };
    for (const auto &c : cases) {
        const SelectionHudPlacement placed = SelectionHudPlacement::place(c.selection, visible, bar, c.editing);
        EXPECT_FALSE(placed.hidden) << c.name;
        EXPECT_EQ(placed.side, c.side) << c.name;
        EXPECT_EQ(placed.frame.topLeft(), c.origin) << c.name;
        EXPECT_EQ(placed.arrowOnBottomEdge(), c.side == Side::Below) << c.name;
    }
    EXPECT_TRUE(SelectionHudPlacement::place(QRectF(700, 100, 10, 10), visible, bar, false).hidden);
}

TEST(SelectionHud, ControllerKeepsTheListAndMovesTheBar)
{
    CanvasHarness h;
    SelectionHudController hud(h.viewModel);
    EXPECT_EQ(hud.hudPaletteTypes(), HudPaletteChoice::fullList());
    EXPECT_FALSE(hud.showingPopover());
    int notices = 0;
    QObject::connect(&hud, &SelectionHudController::hudPaletteTypesChanged, [&] { ++notices; });
    hud.setHudPaletteTypes(HudPaletteChoice::fullList());
    EXPECT_EQ(notices, 0);
    QList<P> reordered = HudPaletteChoice::fullList();
    std::swap(reordered[0], reordered[1]);
    hud.setHudPaletteTypes(reordered);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(hud.hudView()->findChildren<HUDButton *>().size(), reordered.size());

    // The frame's origin is its bottom left in the layer, which counts y downwards; the
    // container widget lies over the bar alone, wherever the layer is.
    hud.view()->setArea(QRect(10, 20, 600, 400));
    hud.setHudFrame(QRectF(100, 40, 220, 30));
    EXPECT_EQ(hud.view()->barFrame(), QRect(100, 330, 220, 30));
    EXPECT_EQ(hud.view()->geometry(), QRect(110, 350, 220, 30));
    EXPECT_EQ(hud.hudView()->geometry(), QRect(0, 0, 220, 30));
    hud.view()->setArea(QRect(0, 0, 600, 300));
    EXPECT_EQ(hud.view()->geometry(), QRect(100, 330, 220, 30)) << "placed anew once the layer is resized";
}

TEST(SelectionHud, ShowsBelowTheSelectionAndFollowsIt)
{
    CanvasHarness h;
    GraphicPtr shape = h.addShape(QRectF(100, 100, 120, 80));
    SelectionHudPresenter *presenter = h.area.selectionHud();
    ASSERT_NE(presenter, nullptr);
    EXPECT_FALSE(presenter->isShown());

    h.click(QPointF(160, 140));
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());
    QWidget *bar = presenter->controller()->hudView();
    auto shapeInArea = [&] {
        const QRectF r = shape->geometricBounds();
        return QRectF(h.view->mapTo(h.area.scrollArea(), h.view->documentToView(r.topLeft()).toPoint()), r.size());
    };
    QRectF s = shapeInArea();
    EXPECT_NEAR(frameIn(h.area.scrollArea(), bar).center().x(), s.center().x(), 1.0);
    EXPECT_EQ(frameIn(h.area.scrollArea(), bar).bottom() + 1, qRound(s.bottom() + 43))
        << "43 points under the selection's lower edge";
    EXPECT_TRUE(presenter->arrowOnBottomEdge());
    // The canvas under the layer still takes clicks beside the bar, and the bar those on it.
    const QWidget *container = presenter->controller()->view();
    const auto takenBy = [&](const QPoint &inArea) {
        const QWidget *w = h.area.scrollArea()->childAt(inArea);
        return w == container || container->isAncestorOf(w);
    };
    EXPECT_FALSE(takenBy(QPoint(5, 5)));
    EXPECT_FALSE(takenBy(s.center().toPoint()));
    EXPECT_TRUE(takenBy(frameIn(h.area.scrollArea(), bar).center()));
    bar->hide();
    EXPECT_FALSE(takenBy(frameIn(h.area.scrollArea(), bar).center())) << "a hidden bar leaves the canvas the clicks";
    bar->show();

    // Hidden while the shape is dragged, back under it after the drop.
    h.press(QPointF(160, 140));
    h.drag(QPointF(190, 160));
    h.drag(QPointF(220, 180));
    EXPECT_FALSE(presenter->isShown());
    h.release(QPointF(220, 180));
    h.settle();
    QCoreApplication::processEvents();
    s = shapeInArea();
    ASSERT_EQ(shape->frame().topLeft(), QPointF(160, 140));
    EXPECT_TRUE(presenter->isShown());
    EXPECT_NEAR(frameIn(h.area.scrollArea(), bar).center().x(), s.center().x(), 1.0);
    EXPECT_EQ(frameIn(h.area.scrollArea(), bar).bottom() + 1, qRound(s.bottom() + 43));
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty())
        h.area.view()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/selection-hud.png"));

    // Clicking empty canvas clears the selection and with it the HUD.
    h.click(QPointF(700, 600));
    QCoreApplication::processEvents();
    EXPECT_FALSE(presenter->isShown());
}

// A nudge moves the selection's frames only: the bar follows them with the palettes it had.
// A change of what the selected graphics are (one locked in place) changes the palettes
// although the selection stays.
TEST(SelectionHud, FollowsANudgedSelectionAndItsPalettesFollowWhatTheGraphicsBecome)
{
    CanvasHarness h;
    GraphicPtr shape = h.addShape(QRectF(100, 100, 120, 80));
    SelectionHudPresenter *presenter = h.area.selectionHud();
    h.click(QPointF(160, 140));
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());
    SelectionHudController *controller = presenter->controller();
    const QList<PaletteType> types = controller->hudPaletteTypes();
    ASSERT_FALSE(types.contains(P::unlock));
    QWidget *bar = controller->hudView();
    const int left = frameIn(h.area.scrollArea(), bar).left();

    for (int i = 0; i < 10; ++i)
        h.key(Qt::Key_Right, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    const double moved = shape->frame().left() - 100;
    ASSERT_GT(moved, 0);
    EXPECT_NEAR(frameIn(h.area.scrollArea(), bar).left() - left, moved, 1.0) << "the bar goes along";
    EXPECT_EQ(controller->hudPaletteTypes(), types);

    VFWithoutUndo(&h.undo(), [&] { shape->setIsLocked(true); });
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->hudPaletteTypes(), QList<PaletteType>({P::unlock}));
}

// Text that runs out of its shape counts as part of the selection: the bar goes under the
// text, not over it.
TEST(SelectionHud, StaysClearOfTextThatOverflowsItsShape)
{
    CanvasHarness h;
    GraphicPtr shape = h.addShape(QRectF(100, 100, 120, 30));
    auto *solid = dynamic_cast<SolidGraphic *>(shape.get());
    ASSERT_NE(solid, nullptr);
    h.withoutUndo([&] {
        solid->setTextFlow(VTTextFlow::ShowOverflow);
        solid->textArea()->setContents(AttributedString(QStringLiteral("One\nTwo\nThree\nFour\nFive\nSix\nSeven")));
    });
    const QRectF text = solid->textDrawingBounds();
    ASSERT_GT(text.bottom(), shape->geometricBounds().bottom() + 20) << "the text runs out below the shape";
    SelectionHudPresenter *presenter = h.area.selectionHud();
    h.click(QPointF(160, 115));
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());
    QWidget *bar = presenter->controller()->hudView();
    const double textBottom =
        h.view->mapTo(h.area.scrollArea(), h.view->documentToView(text.bottomRight()).toPoint()).y();
    EXPECT_EQ(frameIn(h.area.scrollArea(), bar).bottom() + 1, qRound(textBottom + 43))
        << "43 points under the text's lower edge";
    EXPECT_TRUE(presenter->arrowOnBottomEdge());
}

// The bar floats over the canvas without making it repaint: where the bar was, the canvas is
// repainted when it moves, and left as it is when the bar is placed again where it stands (as
// each letter typed into the selection's text places it).
TEST(SelectionHud, TheCanvasUnderTheBarRepaintsOnlyWhenTheBarMoves)
{
    CanvasHarness h;
    h.addShape(QRectF(100, 100, 120, 80));
    SelectionHudPresenter *presenter = h.area.selectionHud();
    h.click(QPointF(160, 140));
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());
    QWidget *bar = presenter->controller()->hudView();
    const auto barOnCanvas = [&] { return QRect(h.view->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size()); };
    h.settle();
    QCoreApplication::processEvents();

    PaintCounter canvas;
    h.view->installEventFilter(&canvas);
    const QRect placed = barOnCanvas();
    presenter->positionSelectionHud();
    QCoreApplication::processEvents();
    EXPECT_EQ(barOnCanvas(), placed);
    EXPECT_FALSE(canvas.area.intersects(placed)) << "placed again where it was";

    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.settle();
    QCoreApplication::processEvents();
    ASSERT_NE(barOnCanvas(), placed) << "the bar follows the nudged shape";
    EXPECT_TRUE(canvas.area.contains(placed)) << "the canvas shows again where the bar was";
    h.view->removeEventFilter(&canvas);
}

// A click that takes the bar to another shape repaints the canvas area where the bar was and
// where it goes, and nothing else of it: not the scroll bars, not the area around the bar.
TEST(SelectionHud, MovingTheBarRepaintsOnlyWhereItWasAndWhereItGoes)
{
    CanvasHarness h;
    h.addShape(QRectF(100, 100, 120, 80));
    h.addShape(QRectF(400, 300, 120, 80));
    SelectionHudPresenter *presenter = h.area.selectionHud();
    h.click(QPointF(160, 140));
    h.settle();
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());
    QAbstractScrollArea *area = h.area.scrollArea();
    QWidget *bar = presenter->controller()->hudView();
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible());
    const QRect was = frameIn(area, bar);

    PaintCounter scrollBars;
    area->horizontalScrollBar()->installEventFilter(&scrollBars);
    area->verticalScrollBar()->installEventFilter(&scrollBars);
    PaintCounter around(*area);
    h.click(QPointF(460, 340));
    h.settle();
    QCoreApplication::processEvents();
    const QRect goes = frameIn(area, bar);
    ASSERT_NE(goes, was) << "the bar follows the selection";
    EXPECT_EQ(scrollBars.paints, 0);
    EXPECT_TRUE((around.area - QRegion(was) - QRegion(goes)).isEmpty())
        << "repainted beside the bar: " << (around.area - QRegion(was) - QRegion(goes)).boundingRect().width() << " x "
        << (around.area - QRegion(was) - QRegion(goes)).boundingRect().height();
}

// After a press the HUD a drag hid comes back, unless Alt was held; and a nudge that lines the
// shape up at an equal distance hides the HUD, which would cover the distance marks.
TEST(SelectionHud, ComesBackAfterAPressUnlessAltAndGivesWayToDistanceGuides)
{
    CanvasHarness h;
    h.addShape(QRectF(100, 100, 40, 40));
    h.addShape(QRectF(300, 100, 40, 40));
    GraphicPtr moving = h.addShape(QRectF(230, 100, 40, 40));
    h.withoutUndo([&] {
        VTPortfolio *portfolio = h.document.portfolio();
        portfolio->setSmartGuidesEnabled(true);
        portfolio->setDistanceGuidesEnabled(true);
        portfolio->setOriginVisible(true);
        h.canvas->setRulerOrigin(QPointF(600, 500));
    });
    SelectionHudPresenter *presenter = h.area.selectionHud();
    h.click(QPointF(250, 120));
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->isShown());

    // Presses on the origin marker change no selection.
    presenter->temporarilyHideSelectionHud();
    h.click(QPointF(600, 500), Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(presenter->isShown()) << "Alt was held at the press";
    h.click(QPointF(600, 500));
    QCoreApplication::processEvents();
    EXPECT_TRUE(presenter->isShown());
    ASSERT_EQ(h.selected(), std::set<Graphic *> {moving.get()});

    // Held Left: the shape comes to the middle between the others, 60 points from each.
    bool hidden = false;
    for (int i = 0; i < 40 && !hidden; ++i) {
        h.key(Qt::Key_Left, {}, i > 0);
        hidden = !presenter->isShown();
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(moving->frame().left(), 200.0) << "the nudge snapped to the equal gaps";
    h.key(Qt::Key_Left, {}, true);
    EXPECT_FALSE(presenter->isShown()) << "resting on the guide, the HUD stays away";
    // The run ends a second after the last key, and its guides with it.
    for (int i = 0; i < 30 && h.view->nudgeRun().isRunning(); ++i)
        QTest::qWait(100);
    EXPECT_TRUE(presenter->isShown()) << "back once the guides go";
}
