// The document window's canvas as a person uses it: the View menu's zoom commands, guides
// pulled out of the rulers, the rulers echoing a move, the handles and guides drawn by the
// overlay above the canvas, the radial gradient handle and the fill palette that starts it,
// the cues of the tools' targets (outline, line handles, magnets), graphics flying to their
// new places after a layout, a window focused on one group, locked guides, Zoom to Selection
// and zoom steps over the canvases list, and badges whose clicks act in the window.

#include "common/TestPictures.h"
#include "support/DocumentWindowFixture.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Canvas/Overlay/GroupEditingBadge.h>
#include <VantaTavlo/Canvas/Overlay/OverlayView.h>
#include <VantaTavlo/Canvas/Overlay/RadialGradientOffsetHandle.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudController.h>
#include <VantaTavlo/Canvas/Overlay/SelectionHudPresenter.h>
#include <VantaTavlo/Canvas/Rulers/RulerEcho.h>
#include <VantaTavlo/Canvas/Rulers/VTRulerView.h>
#include <VantaTavlo/Canvas/ScrollView/CanvasZoom.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Canvas/Overlay/HudPaletteChoice.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/TextEditor/CanvasTextEditing.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTGraphicTool.h>
#include <VantaTavlo/Tools/VTToolManager.h>
#include <VantaTavlo/Canvas/Drawing/CanvasDrawingPass.h>
#include <VantaTavlo/Canvas/Overlay/OverlayCueImages.h>
#include <TavloUI/Inspectors/Fill/FillPalette.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <VantaTavlo/Canvas/NudgeRun.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/ConnectionMagnet.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StyleEnums.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QVariantAnimation>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One saved document with one shape, opened in its window.
class CanvasWindow : public DocumentWindowFixture
{
protected:
    // Supplies the single shape the fixture's document starts with: 200 by 100 at (100, 100), so
    // its centre is (200, 150). Many tests rely on those numbers, and the gradient tests rely on
    // its radial fill.
    void fillCanvas(VTModel &canvas) override
    {
        auto made = ShapedGraphic::make(QRectF(100, 100, 200, 100));
        // A new shape may come without a fill style, in which case a default one is used as the
        // base. Styles are shared as const, so a changed copy is set on the shape instead of
        // editing the style in place.
        auto fill = made->fillStyle() ? made->fillStyle() : std::make_shared<const FillStyleElement>();
        made->setFillStyle(fill->styleWithFillType(VTFillType::RadialGradient));
        canvas.addGraphic(made, canvas.layerAtIndex(0));
    }
    QSize windowSize() const override { return {900, 700}; }
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function. Without this
        // check the lines below would run on a window that may not have been made.
        if (HasFatalFailure())
            return;
        controller->window()->activateWindow();
        scroll = qobject_cast<ZoomScrollView *>(controller->window()->scrollArea());
        ASSERT_TRUE(scroll);
        shape = canvas->allGraphics().front();
    }

    /// What the overlay draws of the selection, on a clear picture of the canvas view's size.
    QImage drawnHandles() const
    {
        // The picture has the view's size so that view coordinates apply to it directly. It starts
        // fully transparent, which lets isBlank take any pixel with some alpha as something drawn.
        QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        view->drawHandles(painter);
        return picture;
    }
    // Looks at alpha only, so it suits pictures that started transparent, such as those from
    // drawnHandles. It stops at the first pixel that is not clear.
    static bool isBlank(const QImage &picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    return false;
        return true;
    }

    // `buttons` is the state after the event: a press or a drag passes the left button, a release
    // passes none. A move reports no button of its own, as Qt expects. The event is delivered
    // before the call returns.
    void send(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    /// Clicks the canvas at `point` (canvas points) and answers the window's selection HUD.
    SelectionHudPresenter *clickForHud(const QPointF &point)
    {
        // The point is converted through the view, so it stays right at any zoom. Events are
        // processed after the click because the HUD may show itself later than the click; callers
        // still check the result for null.
        const QPointF at = view->documentToView(point);
        send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCoreApplication::processEvents();
        return controller->window()->graphicViewController()->selectionHud();
    }
    /// A canvas point as a point of `widget`.
    QPointF canvasPointIn(QWidget *widget, const QPointF &point) const
    {
        // Goes by way of global coordinates because the rulers and their corner are not ancestors
        // of the canvas view. The answer may lie outside the widget, as it does for a drag that
        // began on a ruler and went on over the canvas.
        return widget->mapFromGlobal(view->mapToGlobal(view->documentToView(point)));
    }

    // Borrowed from the window and null until SetUp has found it. The shape below is held by a
    // shared pointer and stays alive even when it leaves the canvas.
    ZoomScrollView *scroll = nullptr;
    GraphicPtr shape;
};

} // namespace

TEST(CanvasZoomArithmetic, KeptAreaAndFitting)
{
    const QRectF old(0, 0, 400, 300);
    // Zooming out keeps the old centre; zooming in keeps the part of the selection in sight
    // when the centred rectangle would cut it.
    const struct
    {
        const char *name;
        QRectF anchor;
        double from, to;
        QRectF expected;
    } cases[] = {
        {"out, centre kept", QRectF(350, 250, 40, 40), 1.0, 0.5, QRectF(-200, -150, 800, 600)},
        {"in, no selection", QRectF(), 1.0, 2.0, QRectF(100, 75, 200, 150)},
        {"in, selection inside", QRectF(150, 100, 50, 50), 1.0, 2.0, QRectF(100, 75, 200, 150)},
        {"in, selection at the edge", QRectF(350, 250, 40, 40), 1.0, 2.0, QRectF(350, 250, 40, 40)},
    };
    for (const auto &c : cases) {
        // The visible size shrinks as the zoom grows: from 1.0 to 0.5 the 400 by 300 area becomes
        // 800 by 600, placed around the centre (200, 150), which gives (-200, -150). From 1.0 to
        // 2.0 it becomes 200 by 150 at (100, 75), and only an anchor cut by that rectangle is
        // returned instead.
        const QSizeF size = old.size() * c.from / c.to;
        EXPECT_EQ(CanvasZoom::rectToKeepVisible(old, size, c.anchor, c.from, c.to), c.expected) << c.name;
    }
    // The smaller of the two ratios wins: 800 / 1600 is 0.5 and 600 / 600 is 1, so the whole width
    // fits at 0.5.
    EXPECT_DOUBLE_EQ(CanvasZoom::zoomLevelToFit(QSizeF(800, 600), QRectF(0, 0, 1600, 600)), 0.5);
    EXPECT_DOUBLE_EQ(CanvasZoom::zoomLevelToFit(QSizeF(800, 600), QRectF()), 0.0) << "no canvas, no fit";
    // Base zoom 2 on a 2x screen: 100 % is one canvas point per device pixel.
    EXPECT_DOUBLE_EQ(1.0 / CanvasZoom::scaleFactorForBaseZoomSetting(2, 72, 2.0), 0.5);
    // A zero in either measure gives a plain scale of 1 instead of a zero or infinite zoom.
    EXPECT_DOUBLE_EQ(CanvasZoom::scaleFactorForBaseZoomSetting(2, 72, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(CanvasZoom::scaleFactorForBaseZoomSetting(1, 0.0, 2.0), 1.0);
}

TEST(CanvasZoomArithmetic, SmallCanvasPlacement)
{
    // Growing to either side puts the canvas at the left, and growing up or down puts it at the
    // top; a direction that does not grow is centred. When the canvas is fitted to the window, it
    // is centred whatever the autosizing says.
    const struct
    {
        int autosizing;
        bool fit;
        Qt::Alignment expected;
    } cases[] = {
        {0, false, Qt::AlignHCenter | Qt::AlignVCenter},
        {VTModel::AutosizeLeft, false, Qt::AlignLeft | Qt::AlignVCenter},
        {VTModel::AutosizeRight | VTModel::AutosizeBottom, false, Qt::AlignLeft | Qt::AlignTop},
        {VTModel::AutosizeTop, false, Qt::AlignHCenter | Qt::AlignTop},
        {VTModel::AutosizeAll, true, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZoomScrollView::canvasAlignment(c.autosizing, c.fit), c.expected) << c.autosizing << " " << c.fit;
}

TEST(RulerEchoLines, SpansAndChanges)
{
    using L = RulerEcho::Lines;
    // The three numbers are the start rounded down, the middle rounded to the nearest and the end
    // rounded up. For 10 and 1 they are 10, 10.5 and 11; the middle becomes 11, meets the end, and
    // the end is given as -1 for no line.
    EXPECT_EQ(RulerEcho::spanLines(10.0, 1.0), (L {10, 11, -1})) << "10.5 rounds up onto the max, which goes";
    EXPECT_EQ(RulerEcho::spanLines(10.0, 0.0), (L {10, -1, -1})) << "all three in one place show one line";
    EXPECT_EQ(RulerEcho::spanLines(10.0, 0.4), (L {10, 10, 11})) << "only a middle on the max goes";
    // From 10.2 over 20 the end is 30.2, rounded up to 31, and the middle 20.2 goes down to 20.
    // The next case shows the same rounding below zero: -10.5 becomes -11 and -7.5 becomes -7.
    EXPECT_EQ(RulerEcho::spanLines(10.2, 20.0), (L {10, 20, 31}));
    EXPECT_EQ(RulerEcho::spanLines(-10.5, 3.0), (L {-11, -9, -7}));

    std::vector<std::tuple<Qt::Orientation, double, double>> moves;
    // Records each line that changes as its ruler, its old place and its new one. A count of the
    // records thus tells how many lines were touched, and lines that stay put must not be
    // reported.
    const RulerEcho::Mover record = [&](Qt::Orientation o, double from, double to) { moves.emplace_back(o, from, to); };
    RulerEcho echo;
    echo.update(QRectF(10, 20, 30, 40), {}, false, record);
    EXPECT_EQ(moves.size(), 6u) << "three lines on each ruler";
    moves.clear();
    // The start goes from 10 to 12, which shifts all three lines of the horizontal ruler by 2. The
    // vertical span is the same as before, so that ruler gets no moves at all.
    echo.update(QRectF(12, 20, 30, 40), {}, false, record);
    EXPECT_EQ(moves.size(), 3u) << "only the horizontal lines moved";
    moves.clear();
    // A width of zero is enough to make the frame empty, although its height is still 40. Both
    // rulers lose their three lines, each reported as a move to -1.
    echo.update(QRectF(12, 20, 0, 40), {}, false, record);
    EXPECT_EQ(moves.size(), 6u) << "an empty frame takes every line away";
    for (const auto &[o, from, to] : moves)
        EXPECT_EQ(to, -1);
}

TEST_F(CanvasWindow, ZoomCommandsFitAndGoBack)
{
    CommandRouter &router = delegate.router();
    auto model = controller->viewModel();
    ASSERT_EQ(view->zoom(), 1.0);
    ASSERT_TRUE(router.perform(CommandIds::ZoomIn));
    EXPECT_EQ(view->zoom(), 1.5) << "the next listed level";
    EXPECT_EQ(model->zoomLevel(), 1.5);

    ASSERT_TRUE(router.validate(CommandIds::FitInWindow).enabled);
    ASSERT_TRUE(router.perform(CommandIds::FitInWindow));
    const double fit = scroll->zoomLevelToFit();
    ASSERT_GT(fit, 0.0);
    // The fitting zoom is held to the range the canvas allows. The lower bound is written as the
    // value 0.05 has in single precision, so that the comparison is exact.
    EXPECT_DOUBLE_EQ(view->zoom(), std::clamp(fit, 0.05000000074505806, 64.0));
    EXPECT_TRUE(model->fitInWindow());
    EXPECT_EQ(router.validate(CommandIds::FitInWindow).state, CommandState::Check::On);
    const double canvasWidth = canvas->drawingRectWithPageSize(canvas->pageSize(), canvas->canvasSizeIsMeasuredInPages()).width();
    // The view's width is a whole number of pixels, so the room is rounded up and one more pixel
    // is granted before the canvas counts as too wide.
    EXPECT_LE(view->width(), std::ceil(scroll->contentSizeWithoutRulers().width()) + 1) << "the canvas fits";
    EXPECT_GT(canvasWidth, 0.0);

    // The same command works as a switch. Turned off, it only stops following the window; the zoom
    // it had reached stays until another command changes it.
    ASSERT_TRUE(router.perform(CommandIds::FitInWindow));
    EXPECT_FALSE(model->fitInWindow());
    EXPECT_DOUBLE_EQ(view->zoom(), fit) << "turning fitting off keeps the fit zoom";
    // Previous Zoom skips the fitted zoom and returns to 1.5, the level set by Zoom In. Turning
    // fitting on and off therefore must not push further levels in between.
    ASSERT_TRUE(router.perform(CommandIds::PreviousZoom));
    EXPECT_EQ(view->zoom(), 1.5) << "back to the zoom before fitting";
}

TEST_F(CanvasWindow, SmallCanvasSitsCentredUnlessItAutosizes)
{
    canvas->setAutosizingBehavior(0);
    view->applyZoom(0.25);
    QCoreApplication::processEvents();
    const QRect port = scroll->viewport()->rect();
    // Gives the canvas rectangle in the coordinates of the viewport, which is what a person sees.
    // Only the corner is rounded to whole pixels, hence the tolerance of up to one pixel in the
    // checks.
    const auto shownCanvas = [&] {
        const QRectF inView = view->documentToView(canvas->finiteCanvasRect());
        return QRectF(view->mapTo(scroll->viewport(), inView.topLeft().toPoint()), inView.size());
    };
    ASSERT_LT(shownCanvas().width(), port.width());
    EXPECT_GE(view->width(), port.width()) << "the view fills the window";
    EXPECT_NEAR(shownCanvas().center().x(), port.center().x(), 1.0) << "centred across";
    // Growing to the right leaves the free room on that side and pins the canvas to the left edge.
    // The zoom that follows stays small enough for free room to remain.
    canvas->setAutosizingBehavior(VTModel::AutosizeRight);
    view->applyZoom(0.3);
    QCoreApplication::processEvents();
    EXPECT_NEAR(shownCanvas().left(), 0, 0.5) << "the room lies beyond the far edge";
}

TEST_F(CanvasWindow, ZoomingInKeepsTheSelectionInSight)
{
    view->selection()->clearAndSelectGraphic(shape);
    // Scroll so that the shape sits at the bottom-right edge of the visible area.
    view->applyZoom(2.0);
    QCoreApplication::processEvents();
    const QRectF frame = shape->frame();
    // A scroll bar keeps any value within its own range, so the computed place may not be reached
    // in a large window. The assertion below makes sure that part of the shape is in sight before
    // the zoom, whatever the bars did.
    scroll->horizontalScrollBar()->setValue(int(frame.left() * 2 - scroll->viewport()->width() + 60));
    scroll->verticalScrollBar()->setValue(int(frame.top() * 2 - scroll->viewport()->height() + 60));
    ASSERT_TRUE(view->visibleDocumentRect().intersects(frame));
    view->applyZoom(4.0);
    EXPECT_TRUE(view->visibleDocumentRect().intersects(frame)) << "the visible part of the selection stays in view";
}

TEST_F(CanvasWindow, GuidesArePulledOutOfTheRulers)
{
    scroll->setRulersVisible(true);
    QCoreApplication::processEvents();
    VTRulerView *vertical = scroll->verticalRuler();
    ASSERT_TRUE(vertical);
    // Counted at the start, so the checks speak only of guides made by the drags and would hold
    // with guides already on the canvas.
    const size_t before = canvas->allGuides().size();

    // Press on the vertical ruler, drag into the canvas, let go there.
    const QPointF press(vertical->width() / 2.0, 100);
    send(vertical, QEvent::MouseButtonPress, press, Qt::LeftButton);
    ASSERT_EQ(canvas->allGuides().size(), before + 1) << "the guide shows as soon as it is pulled";
    // The ruler took the press and so receives the rest of the drag too. The drop point is
    // therefore given in the ruler's coordinates, even though it lies over the canvas.
    const QPointF drop = canvasPointIn(vertical, QPointF(150, 150));
    send(vertical, QEvent::MouseMove, drop, Qt::LeftButton);
    send(vertical, QEvent::MouseButtonRelease, drop, Qt::NoButton);
    ASSERT_EQ(canvas->allGuides().size(), before + 1);
    const auto guide = canvas->allGuides().back();
    EXPECT_TRUE(guide->isVertical());
    // The vertical guide takes only the x of the drop point. One point of tolerance covers the
    // rounding to whole pixels on the way.
    EXPECT_NEAR(guide->position(), 150.0, 1.0);
    // The overlay draws the guides; a selected one gets a wide band in the selection colour.
    view->selection()->clearAndSelectGuide(guide);
    // The overlay lies beside the canvas view under a common parent, so the parent is grabbed to
    // have both in one picture. The sample is taken at y 300, below the shape, where only canvas
    // and guide can be seen.
    QWidget *shown = view->overlayView()->parentWidget();
    const QPoint onGuide = view->mapTo(shown, view->documentToView(QPointF(guide->position(), 300)).toPoint());
    const QImage image = shown->grab().toImage();
    // The pixel 20 to the right serves as plain canvas. Against it, 2 pixels beside the line must
    // differ and 4 pixels must not, which brackets the edge of the selection band.
    const QColor canvasColour = image.pixelColor(onGuide + QPoint(20, 0));
    EXPECT_NE(image.pixelColor(onGuide + QPoint(2, 0)), canvasColour) << "the band reaches two pixels beside the line";
    EXPECT_EQ(image.pixelColor(onGuide + QPoint(4, 0)), canvasColour) << "and no further";
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-ruler-guide.png"));
    view->selection()->clearSelectedGuides();

    ASSERT_TRUE(undo()->canUndo());
    // One undo has to remove the guide altogether. Creating it at the press and placing it at the
    // release must thus end up in the same step.
    undo()->undo();
    EXPECT_EQ(canvas->allGuides().size(), before) << "pulling a guide is one undoable change";
    undo()->redo();
    EXPECT_EQ(canvas->allGuides().size(), before + 1);

    // Let go over the ruler again: no guide.
    VTRulerView *horizontal = scroll->horizontalRuler();
    // The press makes a guide at once, as above, and letting go while still over the ruler must
    // take it away again. The count stays at the one the redo brought back.
    send(horizontal, QEvent::MouseButtonPress, QPointF(200, horizontal->height() / 2.0), Qt::LeftButton);
    send(horizontal, QEvent::MouseButtonRelease, QPointF(200, horizontal->height() / 2.0), Qt::NoButton);
    EXPECT_EQ(canvas->allGuides().size(), before + 1);

    // A read-only document gives none.
    canvas->portfolio()->setReadOnly(true);
    // The same press and a drop over the canvas, which made a guide earlier. The only difference
    // now is the read-only flag.
    send(vertical, QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(vertical, QEvent::MouseButtonRelease, canvasPointIn(vertical, QPointF(200, 150)), Qt::NoButton);
    EXPECT_EQ(canvas->allGuides().size(), before + 1);
}

TEST_F(CanvasWindow, RulerMenuOffersTheGuideCommands)
{
    scroll->setRulersVisible(true);
    // The ruler's menu is asked for anew on each call, so the entries follow the guide flags as
    // they are at that moment. The return type is spelled out because one path returns a menu and
    // the other a bare nullptr, which could not be deduced together.
    const auto guidesMenu = [&]() -> QMenu * {
        for (QAction *item : scroll->horizontalRuler()->contextMenu()->actions())
            if (item->menu() && item->text() == QStringLiteral("Guides"))
                return item->menu();
        return nullptr;
    };
    // Separators are not filtered out here, so they count in the sizes compared below. A missing
    // Guides submenu gives an empty list and fails the count instead of crashing.
    const auto guideItems = [&] {
        QStringList titles;
        if (QMenu *menu = guidesMenu())
            for (QAction *entry : menu->actions())
                titles << entry->text();
        return titles;
    };
    const QStringList all = guideItems();
    EXPECT_EQ(all.size(), 6) << all.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("New Vertical Guide")));
    canvas->portfolio()->setViewFlag(VTPortfolio::ViewFlag::LockGuides, true);
    EXPECT_EQ(guideItems().size(), 2) << "locked guides offer only showing and locking";

    // Choosing an item runs the canvas's command.
    const size_t before = canvas->allGuides().size();
    canvas->portfolio()->setViewFlag(VTPortfolio::ViewFlag::LockGuides, false);
    // Fetched after the guides were unlocked. While they are locked the menu has only two entries,
    // and the one for a new guide is not among them.
    QMenu *menu = guidesMenu();
    ASSERT_TRUE(menu);
    for (QAction *entry : menu->actions())
        if (entry->text() == QStringLiteral("New Horizontal Guide"))
            entry->trigger();
    EXPECT_EQ(canvas->allGuides().size(), before + 1);
}

TEST_F(CanvasWindow, MovingEchoesOnTheRulersAndTheOverlayDrawsTheHandles)
{
    scroll->setRulersVisible(true);
    view->selection()->clearAndSelectGraphic(shape);
    QCoreApplication::processEvents();
    OverlayView *overlay = view->overlayView();
    ASSERT_TRUE(overlay);

    // The handles are the overlay's: the canvas alone draws none of them.
    const QImage canvasOnly = view->grab(QRect(view->documentToView(QPointF(96, 96)).toPoint(), QSize(10, 10))).toImage();
    // Looks for the plain blue of a knob in a patch of 10 by 10 pixels that starts 4 points before
    // the shape's top left corner, which is where a knob would sit. The shape is selected, so a
    // canvas that drew handles itself would be caught.
    bool knobPixel = false;
    for (int y = 0; y < canvasOnly.height(); ++y)
        for (int x = 0; x < canvasOnly.width(); ++x)
            knobPixel |= canvasOnly.pixelColor(x, y) == QColor(0, 120, 255);
    EXPECT_FALSE(knobPixel);
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-handles.png"));

    // The drag starts at the centre of the shape, well away from its knobs, so that it moves the
    // shape and does not resize it.
    const QPointF start = view->documentToView(QPointF(200, 150));
    send(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(view, QEvent::MouseMove, start + QPointF(20, 10), Qt::LeftButton);
    send(view, QEvent::MouseMove, start + QPointF(40, 20), Qt::LeftButton);
    // Checked while the button is still down. The lines exist only during the move, and the same
    // two questions asked after the release must find none.
    EXPECT_FALSE(scroll->horizontalRuler()->rulerlines().empty()) << "the moving frame shows on the rulers";
    EXPECT_FALSE(scroll->verticalRuler()->rulerlines().empty());
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-move-echo.png"));
    send(view, QEvent::MouseButtonRelease, start + QPointF(40, 20), Qt::NoButton);
    EXPECT_TRUE(scroll->horizontalRuler()->rulerlines().empty()) << "the echo goes with the move";
    EXPECT_TRUE(scroll->verticalRuler()->rulerlines().empty());
}

TEST_F(CanvasWindow, GradientHandleDragsTheCentreUndoably)
{
    view->selection()->clearAndSelectGraphic(shape);
    // Started the way the fill palette does: through the window's controller.
    WindowControllerInterface *window = controller->viewModel()->tavloWindowController();
    ASSERT_TRUE(window);
    // The first argument is the graphic that carries the handle, the second the list of graphics
    // to be changed; here they are the same shape.
    window->centerGradientWithTarget(shape, {shape});
    ASSERT_TRUE(view->isCenteringGradient());
    EXPECT_EQ(window->centerGradientTarget(), shape.get());
    OverlayView *overlay = view->overlayView();
    // A gradient centre of (0, 0) means the middle of the shape, so the handle starts at (200,
    // 150).
    const QPointF handle = overlay->gradientOffsetHandle()->geometricHandleCenter();
    EXPECT_EQ(handle, QPointF(200, 150));
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-gradient-handle.png"));

    // Drag the handle half-way to the right edge: the centre goes to x 50 %.
    const QPointF at = view->documentToView(handle);
    send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(view, QEvent::MouseMove, view->documentToView(QPointF(250, 150)), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, view->documentToView(QPointF(250, 150)), Qt::NoButton);
    // The centre is measured in halves of the shape's size. The handle moved 50 points to the
    // right and half the width is 100, which gives 0.5; the height did not change, so y stays 0.
    EXPECT_NEAR(shape->fillStyle()->gradientCenter().x(), 0.5, 1e-9);
    EXPECT_NEAR(shape->fillStyle()->gradientCenter().y(), 0.0, 1e-9);
    EXPECT_TRUE(view->selection()->graphicIsSelected(shape.get())) << "the press went to the handle, not the shape";
    EXPECT_EQ(shape->frame(), QRectF(100, 100, 200, 100)) << "the shape did not move";

    ASSERT_TRUE(undo()->canUndo());
    // Press, move and release must make a single step, for one undo returns the centre to the
    // middle.
    undo()->undo();
    EXPECT_EQ(shape->fillStyle()->gradientCenter(), QPointF(0, 0)) << "the drag is one undoable change";

    view->selection()->clearSelection();
    EXPECT_FALSE(view->isCenteringGradient()) << "a new selection drops the handle";
}

TEST_F(CanvasWindow, ToolTargetsPulseOnTheOverlay)
{
    VTModeController *modes = controller->modeController();
    ASSERT_TRUE(modes);
    OverlayView *overlay = view->overlayView();
    modes->setTargetGraphic(shape.get(), 0, 4);
    EXPECT_TRUE(overlay->hasAnimations()) << "the target's outline pulses";
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-target.png"));
    modes->setTargetGraphic(nullptr);
    EXPECT_FALSE(overlay->hasAnimations());

    modes->setTargetGraphic(shape.get(), 0, 4);
    // Checked once more before scrolling, because the next expectation would pass without meaning
    // if no cue were running.
    ASSERT_TRUE(overlay->hasAnimations());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 40);
    EXPECT_FALSE(overlay->hasAnimations()) << "scrolling drops the cues";
}

TEST_F(CanvasWindow, AGraphicChangedUnderAPulsingCueShowsItsChangeOnScreen)
{
    // The pulse around the shape keeps the canvas's pixels under it. A smaller shape on it,
    // recoloured and then moved just as the pulse steps, must still show its change on screen.
    QWidget *top = controller->window();
    // Reads the real screen and not a grab of the widget. A grab would paint everything afresh and
    // hide pixels that were left behind under the pulse. The point is scaled by the device pixel
    // ratio because the picture is in device pixels.
    auto shown = [&](const QPointF &point) {
        const QImage screen = top->screen()->grabWindow(top->winId()).toImage();
        const QPoint at = top->mapFromGlobal(view->mapToGlobal(view->documentToView(point).toPoint()));
        return screen.pixelColor(at * screen.devicePixelRatio()).name().toStdString();
    };
    // Keeps the event loop turning for the given time so that the animation can step. A plain
    // sleep would stop the pulse and the repaints with it.
    auto runFor = [](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    auto fillWith = [](Graphic &graphic, double r, double g, double b) {
        graphic.setFillStyle(
            graphic.fillStyle()->styleWithFillType(VTFillType::Solid)->styleWithColor(VTColor::srgb(r, g, b)));
    };
    // Lies in the middle of the larger shape, over x 170 to 230 and y 130 to 170. Its own area is
    // thus wholly surrounded by blue, and the pulse runs around the outer shape.
    const GraphicPtr small = ShapedGraphic::make(QRectF(170, 130, 60, 40));
    canvas->addGraphic(small, canvas->layerAtIndex(0));
    fillWith(*shape, 0, 0, 1);
    fillWith(*small, 0, 1, 0);
    // Nothing may be selected, since knobs or a HUD over the shapes would change the sampled
    // colours.
    select({});

    controller->modeController()->setTargetGraphic(shape.get(), 0, 0);
    OverlayView *overlay = view->overlayView();
    ASSERT_TRUE(overlay->hasAnimations());
    // The overlay keeps its animations as child objects, so the one running now is the pulse. It
    // is needed to tie the changes below to its steps.
    QVariantAnimation *pulse = nullptr;
    for (QVariantAnimation *animation : overlay->findChildren<QVariantAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            pulse = animation;
    ASSERT_TRUE(pulse);
    runFor(200);
    // Confirms that green has really reached the screen. Without this baseline, a later wrong
    // colour could not be put down to the change.
    ASSERT_EQ(shown(QPointF(200, 150)), "#00ff00");

    struct Step
    {
        const char *change;
        std::function<void()> make;
        std::vector<std::pair<QPointF, std::string>> shows;
    };
    // Red replaces green in place in the first step. In the second the small shape goes 40 to the
    // right and covers 210 to 270, so the point at 180 must show the blue beneath and the point at
    // 260 must be red.
    const Step steps[] = {
        {"recoloured", [&] { fillWith(*small, 1, 0, 0); }, {{QPointF(200, 150), "#ff0000"}}},
        {"moved",
         [&] { small->setBounds(small->frame().translated(40, 0)); },
         {{QPointF(180, 150), "#0000ff"}, {QPointF(260, 150), "#ff0000"}}},
    };
    for (const Step &step : steps) {
        bool made = false;
        // The change is made from inside a step of the animation, the moment at which the kept
        // pixels and the new ones can clash. std::exchange lets only the first step after
        // connecting make it.
        const QMetaObject::Connection tick = QObject::connect(pulse, &QVariantAnimation::valueChanged, overlay, [&] {
            if (!std::exchange(made, true))
                step.make();
        });
        runFor(200);
        // Disconnected before the end of the round, because the handler refers to `made` and
        // `step`, which do not outlive it.
        QObject::disconnect(tick);
        ASSERT_TRUE(made) << step.change;
        // The pulse must still be running, or the screen might show the right colour merely
        // because the cue had gone.
        ASSERT_TRUE(overlay->hasAnimations()) << step.change;
        for (const auto &[point, colour] : step.shows)
            EXPECT_EQ(shown(point), colour) << step.change << " at " << point.x() << "," << point.y();
    }
}

TEST_F(CanvasWindow, TheMagnetToolsTargetShowsItsMagnetsOnACanvasThatHidesThem)
{
    auto *solid = dynamic_cast<SolidGraphic *>(shape.get());
    ASSERT_TRUE(solid);
    VFWithoutUndo(undo(), [&] {
        solid->setMagnets({ConnectionMagnet(QPointF(0.25, 0.25))});
        canvas->portfolio()->setMagnetsVisible(false);
    });
    VTModeController *modes = controller->modeController();
    const QPoint at = view->documentToView(solid->actualMagnetLocation(0)).toPoint();
    // Repaints and then grabs a square of 13 by 13 pixels centred on the magnet. The grab is of
    // the canvas view, so a difference comes from what the canvas draws there.
    const auto around = [&] {
        view->repaint();
        return view->grab(QRect(at - QPoint(6, 6), QSize(13, 13))).toImage();
    };
    const QImage plain = around();
    // The last number tells the modes apart: with 2 the patch must equal the plain one, with 4 the
    // magnet has to appear. The portfolio's setting hides magnets throughout.
    modes->setTargetGraphic(shape.get(), 0, 2);
    EXPECT_EQ(around(), plain) << "another tool's target shows no magnets";
    modes->setTargetGraphic(shape.get(), 0, 4);
    const QImage marked = around();
    TestPictures::save(marked, QStringLiteral("canvas-magnet-tool-target.png"));
    EXPECT_NE(marked, plain) << "the magnet tool's target shows its magnet";
    modes->setTargetGraphic(nullptr);
}

TEST_F(CanvasWindow, SmartGuidesShowOnTheOverlayWhileAMoveSnaps)
{
    auto other = ShapedGraphic::make(QRectF(100, 400, 50, 50));
    // The second shape and the setting are put in place without undo steps. The new shape starts
    // with its left edge in line with the first one's, so moving it slightly aside brings it into
    // reach of that edge.
    VFWithoutUndo(undo(), [&] {
        canvas->addGraphic(other, canvas->layerAtIndex(0));
        canvas->portfolio()->setSmartGuidesEnabled(true);
    });
    OverlayView *overlay = view->overlayView();
    // Its left edge comes within 3 points of the first shape's left edge at 100.
    send(view, QEvent::MouseButtonPress, view->documentToView(QPointF(125, 425)), Qt::LeftButton);
    send(view, QEvent::MouseMove, view->documentToView(QPointF(127, 400)), Qt::LeftButton);
    // The pointer is now 3 points right of where it pressed, which would put the left edge at 103.
    // Snapping pulls it back to 100, and the frame after the release must show exactly that.
    send(view, QEvent::MouseMove, view->documentToView(QPointF(128, 380)), Qt::LeftButton);
    EXPECT_FALSE(overlay->activeGuides().empty()) << "the guide it snaps to shows";
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-window-smart-guide.png"));
    send(view, QEvent::MouseButtonRelease, view->documentToView(QPointF(128, 380)), Qt::NoButton);
    EXPECT_EQ(other->frame().left(), 100.0);
    EXPECT_TRUE(overlay->activeGuides().empty()) << "and goes with the move";
}

namespace {

// The picture cues of the overlay, in its coordinates.
std::vector<OverlayView::CueInfo> pictures(const OverlayView &overlay)
{
    // Returns copies, so the list stays usable after the overlay has replaced its cues. Outlines
    // and other kinds are dropped, which lets the tests count handles, rings and flying pictures
    // alone.
    std::vector<OverlayView::CueInfo> found;
    for (const OverlayView::CueInfo &cue : overlay.cues())
        if (cue.kind == OverlayView::CueKind::Picture)
            found.push_back(cue);
    return found;
}

// `first` and a new shape at `second`, grouped on the fixture's canvas (selected).
GraphicPtr groupWithin(VTModel &canvas, GraphicView &view, const GraphicPtr &first, const QRectF &second)
{
    // Adds both graphics to the first layer itself, so `first` must not be on the canvas yet.
    // Grouping works on the selection and leaves the new group selected, which is where the result
    // is read from.
    auto other = ShapedGraphic::make(second);
    GraphicPtr group;
    VFWithoutUndo(canvas.undoManager(), [&] {
        canvas.addGraphic(first, canvas.layerAtIndex(0));
        canvas.addGraphic(other, canvas.layerAtIndex(0));
        view.selection()->clearAndSelectGraphics({first, other});
        canvas.groupSelection(*view.selection());
        group = view.selection()->selectedGraphics().front();
    });
    return group;
}

void runEventsFor(int milliseconds)
{
    // Handles events in slices of up to 20 milliseconds until the time is over. It may return a
    // little late but not early, so waits based on it should allow some room.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST_F(CanvasWindow, LineTargetsPulseAHandleWhereTheConnectionLands)
{
    auto line = LineGraphic::make({QPointF(100, 400), QPointF(200, 450), QPointF(300, 400)});
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(line, canvas->layerAtIndex(0)); });
    VTModeController *modes = controller->modeController();
    OverlayView *overlay = view->overlayView();
    // The first number picks the point of the line: 0 is the start at (100, 400), 2 the end at
    // (300, 400) and 1 the corner between them. Each has its own colour in the cue pictures.
    const struct
    {
        int info;
        QPointF at;
        QColor color;
    } cases[] = {
        {0, QPointF(100, 400), OverlayCueImages::firstPointColor()},
        {2, QPointF(300, 400), OverlayCueImages::lastPointColor()},
        {1, QPointF(200, 450), OverlayCueImages::middlePointColor()},
    };
    for (const auto &c : cases) {
        modes->setTargetGraphic(line.get(), c.info, 2);
        const auto handles = pictures(*overlay);
        ASSERT_EQ(handles.size(), 1u) << c.info;
        EXPECT_TRUE(handles[0].pulses) << "the handle pulses";
        // Cue areas are in the overlay's coordinates, so the canvas point is mapped before the
        // comparison. The distance may be up to one pixel because of rounding.
        const QPointF expected = overlay->canvasToOverlay().map(c.at);
        EXPECT_LT(QLineF(handles[0].area.center(), expected).length(), 1.0) << c.info;
        const auto cues = overlay->cues();
        EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [](const auto &cue) {
            return cue.kind == OverlayView::CueKind::Outline && !cue.pulses;
        })) << "the line's outline stays steady";
        const QImage shot = overlay->grab().toImage();
        const QColor seen = shot.pixelColor((expected * shot.devicePixelRatio()).toPoint());
        EXPECT_GT(seen.alpha(), 0) << c.info;
        if (c.info == 0)
            TestPictures::save(shot, QStringLiteral("canvas-line-target-handle.png"));
    }
    // Drawing the canvas again leaves the cue pulsing rather than starting it over.
    const auto before = overlay->cues();
    // The canvas is painted again while the same target stands. The number of cues must not
    // change, since painting is no reason to add or drop one.
    view->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->cues().size(), before.size());
    // A shape takes the line's place as the target. Its outline may pulse, but the picture of a
    // line point must be gone.
    modes->setTargetGraphic(shape.get(), 0, 2);
    EXPECT_TRUE(pictures(*overlay).empty()) << "a new target takes the handle away";
}

TEST_F(CanvasWindow, AMagnetAboutToTakeAConnectionPulsesAmongTheOthers)
{
    auto *solid = dynamic_cast<SolidGraphic *>(shape.get());
    ASSERT_TRUE(solid);
    VFWithoutUndo(undo(), [&] {
        solid->setMagnets({ConnectionMagnet(QPointF(-1, 0)), ConnectionMagnet(QPointF(1, 0)), ConnectionMagnet(QPointF(0, 1))});
        canvas->portfolio()->setMagnetsVisible(false);
    });
    VTModeController *modes = controller->modeController();
    modes->switchToTool(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTConnectionTool")), false);
    OverlayView *overlay = view->overlayView();
    // Hovering the connection tool over the second magnet.
    const QPointF magnet = solid->actualMagnetLocation(1);
    // A move without any button is a hover. It must be enough for the connection tool to choose
    // the target, as the following assertion shows.
    send(view, QEvent::MouseMove, view->documentToView(magnet), Qt::NoButton);
    ASSERT_EQ(modes->targetGraphic(), shape.get());
    const auto shown = pictures(*overlay);
    ASSERT_FALSE(shown.empty());
    // Several pictures may be showing, one for each magnet and one for the ring. The ring is the
    // widest, so it is found by size and not by its place in the list.
    const auto ring = std::max_element(shown.begin(), shown.end(),
                                       [](const auto &a, const auto &b) { return a.area.width() < b.area.width(); });
    EXPECT_TRUE(ring->pulses) << "the magnet the line would glue to pulses";
    EXPECT_LT(QLineF(ring->area.center(), overlay->canvasToOverlay().map(magnet)).length(), 1.0);
    TestPictures::save(overlay->grab(), QStringLiteral("canvas-magnet-target.png"));

    // The magnet tool's mode shows the other magnets on a canvas that hides them, and only then.
    modes->setTargetGraphic(shape.get(), 2, 4);
    view->animateTargetWithMagnet(&solid->magnets()[1], shape.get());
    // Three magnets are set on the shape. The ring stands at the chosen one and the other two get
    // pictures of their own, which makes three.
    EXPECT_EQ(pictures(*overlay).size(), 3u) << "the ring and the two other magnets";
    VFWithoutUndo(undo(), [&] { canvas->portfolio()->setMagnetsVisible(true); });
    // Asked again after the setting changed, so that the cues are built anew. The canvas now draws
    // the magnets itself and the overlay must add just the ring.
    view->animateTargetWithMagnet(&solid->magnets()[1], shape.get());
    EXPECT_EQ(pictures(*overlay).size(), 1u) << "with magnets on the canvas only the ring is added";
    modes->setTargetGraphic(nullptr);
}

TEST_F(CanvasWindow, GraphicsFlyToTheirNewPlacesAfterALayout)
{
    OverlayView *overlay = view->overlayView();
    const QRectF start = shape->frame();
    // Moves the shape first and then posts the notice a layout would send. The three lists run in
    // parallel: the graphic, where it started and where it ended stand at the same index. The
    // start frame has to be taken before the move.
    const auto moveAndAnnounce = [&](const QPointF &by) {
        const QRectF from = shape->frame();
        VFWithoutUndo(undo(), [&] { shape->setCenterPoint(from.center() + by); });
        canvas->post(ModelNotifications::VTModelGraphicsDidMoveNotification,
                     {{QString::fromLatin1(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList {shape})},
                      {QString::fromLatin1(ModelNotifications::StartFramesKey), QVariantList {from}},
                      {QString::fromLatin1(ModelNotifications::EndFramesKey), QVariantList {shape->frame()}}});
    };
    moveAndAnnounce(QPointF(150, 0));
    ASSERT_TRUE(view->isAnimatingGraphic(shape.get()));
    ASSERT_EQ(pictures(*overlay).size(), 1u) << "the overlay flies its picture";
    // Stops half-way through the flight, while the picture is still under way and the canvas must
    // leave its graphic out.
    runEventsFor(OverlayView::FlightMilliseconds / 2);
    TestPictures::save(controller->window()->grab(), QStringLiteral("canvas-graphic-flying.png"));
    view->repaint();
    // The shape is the only graphic on this canvas, so nothing at all is drawn while it flies.
    // After the landing the count must rise above zero again.
    EXPECT_EQ(view->drawingPass().graphicsDrawn(), 0) << "the canvas leaves the flying graphic out";
    // A canvas-size check asked for meanwhile waits for the landing.
    const QSize sizeBefore = view->size();
    // An infinite canvas should give the view another size. The size is compared right after the
    // check, to show that it waits, and once more after the landing, to show that it was not
    // forgotten.
    VFWithoutUndo(undo(), [&] { canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); });
    view->checkCanvasSize();
    EXPECT_EQ(view->size(), sizeBefore);
    // Twice the flight time and a little more leaves room for the landing and for the picture to
    // fade afterwards.
    runEventsFor(OverlayView::FlightMilliseconds * 2 + 100);
    EXPECT_FALSE(view->isAnimatingGraphic(shape.get()));
    EXPECT_TRUE(pictures(*overlay).empty()) << "the picture is gone once it faded";
    EXPECT_NE(view->size(), sizeBefore) << "the deferred check ran at the landing";
    view->repaint();
    EXPECT_GT(view->drawingPass().graphicsDrawn(), 0);

    // Moves under a point are not flown; scrolling during a flight ends it all the same.
    const QRectF same = shape->frame();
    // The frames differ by half a point both ways. That is below the limit of one point, so no
    // flight begins.
    view->animateGraphic(shape, same.translated(0.5, 0.5), same);
    EXPECT_FALSE(view->isAnimatingGraphic(shape.get()));
    moveAndAnnounce(QPointF(-150, 0));
    ASSERT_TRUE(view->isAnimatingGraphic(shape.get()));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 30);
    EXPECT_FALSE(view->isAnimatingGraphic(shape.get()));
    // The second move undid the first, 150 points to the right and 150 back. Ending the flight by
    // scrolling must leave the shape at its true place and not somewhere along the way.
    EXPECT_EQ(shape->frame(), start);
}

TEST_F(CanvasWindow, ScrollingGraphicsIntoViewLeavesRoomAroundThem)
{
    // Lies far beyond the 900 by 700 window. The canvas is made infinite so that the view can grow
    // to reach it, and checkCanvasSize puts that growth into effect.
    auto far = ShapedGraphic::make(QRectF(1500, 1200, 80, 60));
    VFWithoutUndo(undo(), [&] {
        canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite);
        canvas->addGraphic(far, canvas->layerAtIndex(0));
    });
    view->checkCanvasSize();
    ASSERT_FALSE(view->visibleDocumentRect().contains(far->drawingBounds()));
    view->selection()->clearAndSelectGraphic(far);
    view->scrollSelectionToVisible();
    const QRectF visible = view->visibleDocumentRect();
    // The margin is five points on the screen, so it is divided by the pixels per point to give
    // canvas points. The check then allows half a point less on each side for rounding.
    const double room = 5.0 / view->pixelsPerPoint();
    EXPECT_TRUE(visible.contains(far->drawingBounds().adjusted(-room + 0.5, -room + 0.5, room - 0.5, room - 0.5)))
        << "the graphic and five screen points around it are in sight";
    // The corner is kept so that the second request can be shown to change nothing. Scrolling to
    // something already in sight should not make the canvas jump.
    const QPointF seenFrom = visible.topLeft();
    view->scrollGraphicsToVisible({far});
    EXPECT_EQ(view->visibleDocumentRect().topLeft(), seenFrom) << "in sight already: no scroll";
}

TEST_F(CanvasWindow, TheFillPaletteStartsAndStopsTheGradientHandle)
{
    VFWithoutUndo(undo(), [&] {
        // A gradient that is not linear has a centre to adjust. The second call starts from the
        // style just set, and the centre of (0.5, -0.25) makes sure that the later reset to (0, 0)
        // is a visible change.
        shape->setFillStyle(shape->fillStyle()->styleWithFillType(VTFillType::Gradient)->styleWithLinearGradientType(false));
        shape->setFillStyle(shape->fillStyle()->styleWithGradientCenter(QPointF(0.5, -0.25)));
    });
    view->selection()->clearAndSelectGraphic(shape);
    auto viewModel = controller->viewModel();
    // The palette reads its state from this view model. It is brought up to date by hand after the
    // shape was changed and selected, and again after each later change.
    viewModel->fillStyleViewModel.get()->updatePalette();
    PaletteEnvironment environment;
    environment.viewModel = viewModel.get();
    // The widget is owned here. The environment it was made from is declared before it, so it is
    // destroyed after it and remains valid as long as the palette.
    std::unique_ptr<QWidget> content(Palette(PaletteType::fill, DisplayMode::full, false).contentView(environment));
    auto *palette = qobject_cast<FillPalette *>(content.get());
    ASSERT_TRUE(palette) << "Window > Palettes > Fill shows the fill palette";
    content->show();
    auto *toggle = content->findChild<QToolButton *>(QStringLiteral("gradientCenterToggle"));
    ASSERT_TRUE(toggle && toggle->isVisible() && toggle->isEnabled());
    toggle->click();
    EXPECT_TRUE(view->isCenteringGradient()) << "the Center toggle shows the handle";
    EXPECT_EQ(view->centerGradientTarget(), shape.get());
    TestPictures::save(content->grab(), QStringLiteral("fill-palette-gradient-center.png"));

    QMenu menu;
    // The menu is filled after the toggle was pressed, so its third entry offers to stop. The
    // fourth resets the centre and is triggered first, while the handle is still showing.
    palette->fillOptionsMenu(menu);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Stop Adjusting the Gradient Center"));
    menu.actions()[3]->trigger();
    EXPECT_EQ(shape->fillStyle()->gradientCenter(), QPointF(0, 0)) << "Reset the Gradient Center";
    menu.actions()[2]->trigger();
    EXPECT_FALSE(view->isCenteringGradient());
    EXPECT_FALSE(toggle->isChecked()) << "the toggle follows the handle";

    // A locked shape's centre cannot be adjusted; a linear gradient shows no centre controls.
    VFWithoutUndo(undo(), [&] { shape->setIsLocked(true); });
    viewModel->fillStyleViewModel.get()->updatePalette();
    EXPECT_FALSE(toggle->isEnabled());
    VFWithoutUndo(undo(), [&] {
        shape->setIsLocked(false);
        shape->setFillStyle(shape->fillStyle()->styleWithLinearGradientType(true));
    });
    viewModel->fillStyleViewModel.get()->updatePalette();
    // Lets the palette finish exchanging its controls. The toggle is then looked up by name again,
    // because the old pointer may no longer lead to a live button.
    QCoreApplication::processEvents();
    EXPECT_FALSE(content->findChild<QToolButton *>(QStringLiteral("gradientCenterToggle")))
        << "a linear gradient has an angle instead";
}

TEST_F(CanvasWindow, ARulerOriginDraggedFromTheCornerShowsAFaintCrossHair)
{
    scroll->setRulersVisible(true);
    QCoreApplication::processEvents();
    VTZoomCornerView *corner = scroll->cornerView();
    ASSERT_TRUE(corner);
    const QPointF target(250, 300);
    send(corner, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    // The corner keeps receiving the drag, so the point over the canvas is given in the corner's
    // coordinates. Until the release the new origin is only temporary and the canvas's own stays
    // unchanged.
    send(corner, QEvent::MouseMove, canvasPointIn(corner, target), Qt::LeftButton);
    ASSERT_TRUE(view->temporaryOrigin());
    EXPECT_LT(QLineF(*view->temporaryOrigin(), target).length(), 1.0);
    const QImage shot = view->grab().toImage();
    TestPictures::save(shot, QStringLiteral("canvas-temporary-origin.png"));
    // Sampled at x 150 on the line through y 300. That is below the shape, so the blue seen there
    // can only come from the cross hair.
    const QPoint onLine = (view->documentToView(QPointF(150, target.y())) * shot.devicePixelRatio()).toPoint();
    const QColor seen = shot.pixelColor(onLine);
    // The line is half transparent, so its exact colour depends on the canvas behind it. A clear
    // lead of blue over red is all that is asked.
    EXPECT_GT(seen.blue(), seen.red() + 40) << "a half-transparent blue line crosses the canvas";
    send(corner, QEvent::MouseButtonRelease, canvasPointIn(corner, target), Qt::NoButton);
    EXPECT_FALSE(view->temporaryOrigin());
    EXPECT_LT(QLineF(canvas->rulerOrigin(), target).length(), 1.0);
}

TEST_F(CanvasWindow, AFocusedGroupFillsTheCanvasAndStaysSelected)
{
    auto a = ShapedGraphic::make(QRectF(500, 500, 40, 40));
    const GraphicPtr group = groupWithin(*canvas, *view, a, QRectF(560, 520, 40, 40));
    ASSERT_TRUE(dynamic_cast<Group *>(group.get()));
    auto viewModel = controller->viewModel();
    viewModel->setFocusedGraphics(GraphicList {group});
    view->checkCanvasSize();
    // Smaller than the visible area: centred in it.
    const QRectF visible = view->visibleDocumentRect();
    // The group spans 100 by 60 points and is much smaller than the window, so its centre should
    // meet the centre of the visible area.
    EXPECT_NEAR(visible.center().x(), group->geometricBounds().center().x(), 1.0);
    EXPECT_NEAR(visible.center().y(), group->geometricBounds().center().y(), 1.0);

    // The focus stands in for the canvas here: the search must answer the two members and not the
    // group as one graphic. Select All below follows the same rule.
    EXPECT_EQ(view->graphicsIntersectingRect(group->geometricBounds()).size(), 2u) << "a band finds the members";
    ASSERT_TRUE(view->performCommand(CommandIds::SelectAll));
    EXPECT_EQ(view->selection()->count(), 2u) << "Select All selects the group's members";
    view->selection()->clearSelection();
    // Five points in from the corner of the visible area, far from the centred group. On an
    // ordinary canvas a click there would leave nothing selected; here the focused group is
    // selected instead.
    send(view, QEvent::MouseButtonPress, view->documentToView(visible.topLeft() + QPointF(5, 5)), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, view->documentToView(visible.topLeft() + QPointF(5, 5)), Qt::NoButton);
    EXPECT_TRUE(view->selection()->graphicIsSelected(group.get())) << "a click on empty canvas leaves the focus selected";

    // A shape drawn in the focused window goes into the focused group, as one undoable step.
    VTModeController *modes = controller->modeController();
    modes->switchToTool(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTShapeTool")), false);
    const QPointF from = visible.topLeft() + QPointF(20, 20), to = from + QPointF(60, 40);
    send(view, QEvent::MouseButtonPress, view->documentToView(from), Qt::LeftButton);
    send(view, QEvent::MouseMove, view->documentToView(to), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, view->documentToView(to), Qt::NoButton);
    auto *focusGroup = static_cast<Group *>(group.get());
    ASSERT_EQ(focusGroup->graphics().size(), 3u) << "the new shape is a member of the focused group";
    // A single undo takes the new shape away again. Being drawn and joining the group must
    // therefore form one step.
    undo()->undo();
    EXPECT_EQ(focusGroup->graphics().size(), 2u);
    modes->switchToSelectionMode();
    // So does a pasted one, with the group closed before.
    view->resetOpenGroups(nullptr);
    // The member is selected again for copying, after its group was closed. The paste must still
    // find the focused group, so it cannot depend on the group being open.
    view->selection()->clearAndSelectGraphic(a);
    ASSERT_TRUE(delegate.router().perform(EditingCommandIds::Copy));
    ASSERT_TRUE(delegate.router().perform(EditingCommandIds::Paste));
    EXPECT_EQ(focusGroup->graphics().size(), 3u) << "pasted into the focused group";
    undo()->undo();

    // The open focused group gets no dashed outline; a group inside it would.
    view->resetOpenGroups(a.get());
    view->repaint();
    const QImage shot = view->grab().toImage();
    TestPictures::save(shot, QStringLiteral("canvas-focused-group.png"));
    // This is the lower left corner of the group at (500, 560). Neither member covers it, so an
    // outline would be the only thing to give it the border colour.
    const QPoint edge = (view->documentToView(QPointF(group->geometricBounds().left(), 560)) * shot.devicePixelRatio()).toPoint();
    EXPECT_NE(shot.pixelColor(edge), CanvasDrawingPass::graphBorderColor());
    // Ends the focus, so that the window shows the whole canvas again.
    viewModel->setFocusedGraphics(std::nullopt);
}

TEST_F(CanvasWindow, AnOpenGroupGetsADashedOutline)
{
    auto a = ShapedGraphic::make(QRectF(500, 500, 40, 40));
    const GraphicPtr group = groupWithin(*canvas, *view, a, QRectF(600, 560, 40, 40));
    const QRectF frame = group->geometricBounds();
    // Counts the samples along the group's left edge that look like the border. The group runs
    // from y 500 to 600 and the samples from 545 to 594, below the first member, which gives 50 of
    // them.
    const auto outlinePixels = [&] {
        view->repaint();
        const QImage shot = view->grab().toImage();
        int border = 0;
        // Below the first member, where only an outline can be.
        for (double y = frame.top() + 45; y < frame.bottom() - 5; y += 1) {
            const QPoint at = (view->documentToView(QPointF(frame.left(), y)) * shot.devicePixelRatio()).toPoint();
            const QColor c = shot.pixelColor(at);
            // The dash may be blended with the canvas, so its red need only come within 40 of the
            // border's. Staying under 200 as well keeps a light background from being counted.
            border += std::abs(c.red() - CanvasDrawingPass::graphBorderColor().red()) < 40 && c.red() < 200;
        }
        return border;
    };
    EXPECT_EQ(outlinePixels(), 0) << "a closed group has none";
    view->resetOpenGroups(a.get());
    const int dashed = outlinePixels();
    TestPictures::save(view->grab(), QStringLiteral("canvas-open-group-outline.png"));
    EXPECT_GT(dashed, 5) << "the open group's left edge is dashed";
    // The group is 100 high, so fewer than 40 of the 50 samples may be border. A solid line would
    // hit all 50 and fail.
    EXPECT_LT(dashed, int(frame.height()) - 60) << "with gaps";
}

TEST_F(CanvasWindow, TheGraphicBeingCreatedIsDrawnLastOnTheActiveLayer)
{
    VTModeController *modes = controller->modeController();
    modes->switchToTool(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTShapeTool")), false);
    const QPointF from(400, 300), to(480, 360);
    send(view, QEvent::MouseButtonPress, view->documentToView(from), Qt::LeftButton);
    // The button is not released yet, so the tool still holds the shape it is making. That is the
    // state the drawing plan is asked for.
    send(view, QEvent::MouseMove, view->documentToView(to), Qt::LeftButton);
    auto *tool = dynamic_cast<VTGraphicTool *>(modes->currentTool());
    ASSERT_TRUE(tool && tool->graphicBeingCreated());
    const GraphicPtr creating = tool->graphicBeingCreated();
    // The plan names the unfinished graphic apart from the layer's others. The two checks together
    // show that it is drawn once, and not a second time in its usual place.
    const CanvasDrawingPass::LayerPlan plan = view->drawingPass().planLayer(*creating->layer(), view->visibleDocumentRect());
    EXPECT_EQ(plan.creating, creating);
    EXPECT_EQ(std::count(plan.drawn.begin(), plan.drawn.end(), creating), 0) << "not among the layer's other graphics";
    send(view, QEvent::MouseButtonRelease, view->documentToView(to), Qt::NoButton);
    EXPECT_FALSE(view->drawingPass().planLayer(*creating->layer(), view->visibleDocumentRect()).creating);
}

// Dragged from the corner with Shift, the origin moves along one axis only, from where it was.
// A click in the corner then hides the origin marker and resets the origin; a second click
// shows the marker again at the origin as it is. A read-only document's origin stays.
TEST_F(CanvasWindow, TheRulerCornerMovesShowsAndResetsTheOrigin)
{
    scroll->setRulersVisible(true);
    QCoreApplication::processEvents();
    VTZoomCornerView *corner = scroll->cornerView();
    ASSERT_TRUE(corner);
    VTPortfolio *portfolio = canvas->portfolio();
    const QPointF start = canvas->rulerOrigin();
    // The change of 260 down is larger than the 150 across, so with Shift held only y may follow.
    // The x is compared exactly, because it must not have been touched at all.
    const QPointF target(start.x() + 150, start.y() + 260);
    send(corner, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::ShiftModifier);
    send(corner, QEvent::MouseMove, canvasPointIn(corner, target), Qt::LeftButton, Qt::ShiftModifier);
    send(corner, QEvent::MouseButtonRelease, canvasPointIn(corner, target), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(canvas->rulerOrigin().x(), start.x()) << "only the larger change counts";
    EXPECT_NEAR(canvas->rulerOrigin().y(), target.y(), 1.0);
    EXPECT_TRUE(portfolio->originVisible());

    const QPointF moved = canvas->rulerOrigin();
    // Press and release at the same spot without a move between them make this a click and not a
    // drag. It hides the marker and resets the origin in one go.
    send(corner, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    send(corner, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::NoButton);
    EXPECT_FALSE(portfolio->originVisible());
    EXPECT_NE(canvas->rulerOrigin(), moved) << "reset";
    const QPointF reset = canvas->rulerOrigin();
    send(corner, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    send(corner, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::NoButton);
    EXPECT_TRUE(portfolio->originVisible());
    // The second click only shows the marker. An origin that moved here would mean that every
    // click resets it.
    EXPECT_EQ(canvas->rulerOrigin(), reset);

    portfolio->setReadOnly(true);
    send(corner, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    // The same drag that moved the origin before, now in a read-only document. No temporary origin
    // may appear, so the refusal comes before the release.
    send(corner, QEvent::MouseMove, canvasPointIn(corner, target), Qt::LeftButton);
    EXPECT_FALSE(view->temporaryOrigin());
    send(corner, QEvent::MouseButtonRelease, canvasPointIn(corner, target), Qt::NoButton);
    EXPECT_EQ(canvas->rulerOrigin(), reset);
}

// With nothing selected, a tool that inspects its style offers its prototype to the commands
// on the inspected graphics; a selection always comes first.
TEST_F(CanvasWindow, InspectableGraphicsFallBackOnAnInspectingToolsPrototype)
{
    GraphicViewController *area = controller->window()->graphicViewController();
    VTModeController *modes = VTModeController::forView(view);
    ASSERT_TRUE(area && modes);
    VTTool *shapeTool = modes->toolOfClass(QStringLiteral("VTShapeTool"));
    ASSERT_TRUE(shapeTool);
    // Choosing the tool is what makes it inspect its style, and the selection is emptied
    // afterwards so that only the prototype is left to offer.
    modes->switchToTool(shapeTool, true);
    view->selection()->clearSelection();
    ASSERT_TRUE(shapeTool->isInspecting()) << "chosen, a drawing tool inspects its style";
    const GraphicList prototype = area->inspectableGraphics();
    ASSERT_EQ(prototype.size(), 1u);
    // Must be the very prototype the tool keeps for this canvas, so that a command on it changes
    // the style of the next shape drawn.
    EXPECT_EQ(prototype.front(), shapeTool->prototypeInModel(canvas));
    view->selection()->clearAndSelectGraphic(shape);
    EXPECT_EQ(area->inspectableGraphics(), GraphicList {shape});
    view->selection()->clearSelection();
    // The tool stays chosen and only stops inspecting. That shows the offer depends on inspecting
    // and not on which tool is current.
    shapeTool->setInspectTool(false);
    EXPECT_TRUE(area->inspectableGraphics().empty()) << "a tool that does not inspect offers nothing";
}

// The shown origin marker is grabbed on the canvas within two points of the origin, edges
// included; hidden, or with the guides locked, the press selects as any other.
TEST_F(CanvasWindow, PressingTheOriginMarkerOnTheCanvasDragsTheOrigin)
{
    VTPortfolio *portfolio = canvas->portfolio();
    const QPointF origin(40, 400);
    // A band from the origin to here would take the shape.
    const QPointF target(520, 60);
    struct Case
    {
        const char *name;
        QPointF press;
        bool shown;
        bool locked;
        bool drags;
    };
    // The limit of two points counts separately for each direction: (42, 398) is still on the
    // marker although it lies almost three points away in a straight line, while (43, 400) is off
    // it.
    const Case cases[] = {
        {"on the marker", origin, true, false, true},
        {"two points off, both ways", origin + QPointF(2, -2), true, false, true},
        {"three points off", origin + QPointF(3, 0), true, false, false},
        {"marker hidden", origin, false, false, false},
        {"guides locked", origin, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every round puts the origin and both flags in place again, because a round that dragged
        // the marker has moved it.
        canvas->setRulerOrigin(origin);
        portfolio->setOriginVisible(c.shown);
        portfolio->setLockGuides(c.locked);
        const QRectF shapeBefore = shape->bounds();
        const QPointF press = view->documentToView(c.press);
        send(view, QEvent::MouseButtonPress, press, Qt::LeftButton);
        EXPECT_EQ(view->originDrag() != nullptr, c.drags);
        if (c.drags) {
            EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
        }
        send(view, QEvent::MouseMove, view->documentToView(target), Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, view->documentToView(target), Qt::NoButton);
        EXPECT_FALSE(view->originDrag());
        EXPECT_FALSE(view->temporaryOrigin());
        EXPECT_EQ(shape->bounds(), shapeBefore);
        if (c.drags) {
            // The press may be up to two points off in each direction, and that offset can remain
            // in the result. Five points cover it together with the rounding to pixels.
            EXPECT_LT(QLineF(canvas->rulerOrigin(), target).length(), 5.0);
            EXPECT_TRUE(portfolio->originVisible());
            EXPECT_NE(view->cursor().shape(), Qt::SizeAllCursor);
            EXPECT_TRUE(view->selectedGraphics().empty()) << "no rubber band ran";
        } else {
            EXPECT_EQ(canvas->rulerOrigin(), origin);
            // The band runs from about (40, 400) to (520, 60) and so encloses the shape at (100,
            // 100) to (300, 200). Finding it selected proves that an ordinary press began.
            EXPECT_EQ(view->selectedGraphics().size(), 1u) << "the rubber band reached the shape";
        }
        // Cleared so that the next round's check for an empty selection is not upset by this one.
        view->selection()->clearSelection();
    }
}

// A canvas shown for the first time that is larger than the visible area shows its top left
// corner, wherever the view was scrolled to before.
TEST_F(CanvasWindow, ANewlyShownLargeCanvasShowsItsTopLeftCorner)
{
    GraphicViewController *canvasArea = controller->window()->graphicViewController();
    ASSERT_TRUE(canvasArea);
    view->setZoom(4.0);
    view->checkCanvasSize();
    QCoreApplication::processEvents();
    const QRectF canvasRect = view->drawingBounds();
    // The canvas has to be larger than what can be seen, or it would be placed as a small one and
    // the corner rule would not apply.
    ASSERT_GT(canvasRect.width(), view->visibleDocumentRect().width());
    // Both bars go to their far ends first. The view is then at the opposite corner, so arriving
    // at the top left cannot be chance.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    canvasArea->scrollCanvasToVisible();
    const QRectF visible = view->visibleDocumentRect();
    EXPECT_NEAR(visible.left(), canvasRect.left(), 1.0);
    EXPECT_NEAR(visible.top(), canvasRect.top(), 1.0);
}

// Focusing on a wide graphic zooms until its width fills the visible width, centres it, and
// holds the canvas still until fitting the canvas's content lets it scroll again.
TEST_F(CanvasWindow, FocusingFillsTheViewAndHoldsTheCanvasStill)
{
    GraphicViewController *canvasArea = controller->window()->graphicViewController();
    ASSERT_TRUE(canvasArea);
    canvasArea->focusOnGraphics({shape});
    const QSize viewport = scroll->viewport()->size();
    // The drawing bounds are widened to whole points before the zoom is worked out, and the test
    // does the same so that the two agree to within a millionth.
    const QRectF bounds = QRectF(shape->drawingBounds().toAlignedRect());
    // The smaller ratio decides. The shape is about twice as wide as it is high, wider in
    // proportion than the window, so the width is the limit here.
    EXPECT_NEAR(view->zoom(), std::min(viewport.width() / bounds.width(), viewport.height() / bounds.height()), 1e-6);
    EXPECT_TRUE(scroll->disableScrolling());
    const QPointF centre = view->visibleDocumentRect().center();
    EXPECT_NEAR(centre.y(), bounds.center().y(), 2.0) << "centred across";
    canvasArea->zoomCanvasToFitOnCanvasGraphics();
    EXPECT_FALSE(scroll->disableScrolling());
    // Called after scrolling was allowed again. With an empty list the canvas must not be held
    // still, since there would be nothing on show to hold it for.
    canvasArea->focusOnGraphics({});
    EXPECT_FALSE(scroll->disableScrolling()) << "nothing to focus on changes nothing";
}

// Pastes cascade from where the last pasted graphic was dragged: a drag of the selection
// teaches the cascade its step, as an arrow-key nudge does.
TEST_F(CanvasWindow, APasteLandsOneStepFromWhereThePreviousOneWasDragged)
{
    view->setFocus();
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(delegate.router().perform(EditingCommandIds::Copy));
    ASSERT_TRUE(delegate.router().perform(EditingCommandIds::Paste));
    ASSERT_EQ(view->selection()->count(), 1);
    const GraphicPtr first = view->selection()->selectedGraphics().front();
    // The step the paste used on its own, measured and not assumed, so the test holds whatever
    // distance the cascade starts with.
    const QPointF step = first->bounds().topLeft() - shape->bounds().topLeft();
    const QPointF from = first->bounds().center(), to = from + QPointF(40, 0);
    send(view, QEvent::MouseButtonPress, view->documentToView(from), Qt::LeftButton);
    send(view, QEvent::MouseMove, view->documentToView(from + QPointF(20, 0)), Qt::LeftButton);
    send(view, QEvent::MouseMove, view->documentToView(to), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, view->documentToView(to), Qt::NoButton);
    // How far the drag moved the copy from where the paste had put it. It is measured because
    // snapping may change the 40 points asked for; the assertion only wants clearly more than 30.
    const QPointF dragged = first->bounds().topLeft() - (shape->bounds().topLeft() + step);
    ASSERT_GT(dragged.x(), 30.0);
    ASSERT_TRUE(delegate.router().perform(EditingCommandIds::Paste));
    const GraphicPtr second = view->selection()->selectedGraphics().front();
    // With a step of s and a drag of 40 to the right, the second copy lies s + 40 to the right of
    // the first and s below it. The drag is added to the cascade and does not replace its step.
    EXPECT_EQ(second->bounds().topLeft(), first->bounds().topLeft() + step + dragged);
}

namespace {

// Sends both halves of the click and returns without waiting for a menu. The release reports no
// buttons held, as a real one does.
void rightClick(QWidget *widget, const QPointF &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Delivers only the key press, and straight to the widget, so it arrives whether or not the widget
// has the keyboard focus.
void press(QWidget *widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST_F(CanvasWindow, LockedGuidesCanBeNeitherSelectedNorDeleted)
{
    CommandRouter &router = delegate.router();
    canvas->portfolio()->setShowGuides(true);
    const auto guide = canvas->addHorizontalGuide(300);
    view->setFocus();
    // At x 400 the guide runs clear of the shape, which also ends above it at y 200. A click there
    // can only mean the guide or empty canvas.
    const QPointF onGuide = view->documentToView(QPointF(400, 300));
    const auto clickGuide = [&] {
        send(view, QEvent::MouseButtonPress, onGuide, Qt::LeftButton);
        send(view, QEvent::MouseButtonRelease, onGuide, Qt::NoButton);
    };
    // This command is a switch: the first call locks the guides, and the same call further down
    // unlocks them for the second half.
    ASSERT_TRUE(router.perform(EditingCommandIds::LockGuides));
    ASSERT_TRUE(canvas->portfolio()->lockGuides());
    clickGuide();
    EXPECT_TRUE(view->selection()->selectedGuides().empty()) << "a click";
    rightClick(view, onGuide);
    EXPECT_TRUE(view->selection()->selectedGuides().empty()) << "a right click";
    press(view, Qt::Key_Delete);
    EXPECT_EQ(canvas->allGuides().size(), 1u) << "Delete leaves the locked guide";

    ASSERT_TRUE(router.perform(EditingCommandIds::LockGuides));
    clickGuide();
    ASSERT_EQ(view->selection()->selectedGuides().size(), 1u) << "unlocked, a click takes it";
    press(view, Qt::Key_Delete);
    // The same click and the same key as before, now with effect. This shows that the lock alone
    // had stopped them.
    EXPECT_TRUE(canvas->allGuides().empty());
    (void)guide;
}

TEST_F(CanvasWindow, ZoomToSelectionLeavesTheCanvasScrolling)
{
    CommandRouter &router = delegate.router();
    view->setFocus();
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(router.perform(CommandIds::ZoomToSelection));
    // The room is measured without the rulers, and the zoom is the smaller of the two ratios, so
    // the whole selection fits. The tolerance of 0.02 leaves space for rounding.
    const QSizeF room = scroll->contentSizeWithoutRulers();
    const QRectF bounds = shape->drawingBounds().toAlignedRect();
    EXPECT_NEAR(view->zoomLevel(), std::min(room.width() / bounds.width(), room.height() / bounds.height()), 0.02);
    EXPECT_EQ(controller->viewModel()->zoomLevel(), view->zoomLevel()) << "the canvas keeps the zoom";
    EXPECT_FALSE(scroll->disableScrolling());

    // The wheel still scrolls, and Ctrl with the wheel still zooms.
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        const QPointF at(scroll->viewport()->width() / 2.0, scroll->viewport()->height() / 2.0);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user. The event
        // goes to the middle of the viewport, where a person's pointer would be.
        QWheelEvent event(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &event);
    };
    const int before = scroll->verticalScrollBar()->value();
    // Zooming to a selection and focusing on graphics both fit something into the view, but only
    // focusing holds the canvas still. A wheel without effect here would mean the two had been
    // mixed up.
    wheel(Qt::NoModifier);
    EXPECT_NE(scroll->verticalScrollBar()->value(), before) << "the wheel scrolls";
    const double zoomed = view->zoomLevel();
    wheel(Qt::ControlModifier);
    EXPECT_NE(view->zoomLevel(), zoomed) << "Ctrl and the wheel zoom";
}

TEST_F(CanvasWindow, ZoomStepsChangeEveryCanvasSelectedInTheCanvasesList)
{
    CommandRouter &router = delegate.router();
    VTModel *second = document->portfolio()->addModel();
    auto model = controller->viewModel();
    // The view model wants shared pointers while the test holds plain ones, so the portfolio's
    // list is searched by address. A canvas that does not belong to the document gives an empty
    // pointer.
    const auto shared = [&](VTModel *m) {
        for (const VTModelPtr &p : document->portfolio()->models())
            if (p.get() == m)
                return p;
        return VTModelPtr();
    };
    model->setSelectedCanvases({shared(canvas), shared(second)});
    view->setFocus();
    ASSERT_TRUE(router.perform(CommandIds::ZoomIn));
    EXPECT_EQ(view->zoomLevel(), 1.5);
    EXPECT_EQ(model->zoomLevelForModel(canvas), 1.5);
    EXPECT_EQ(model->zoomLevelForModel(second), 1.5) << "the other selected canvas zooms too";
    ASSERT_TRUE(router.perform(CommandIds::ZoomOut));
    // Two steps down from 1.5 have to pass 1.0, which is why the zoom is expected below it. Both
    // canvases are compared with each other, so the exact level does not matter.
    ASSERT_TRUE(router.perform(CommandIds::ZoomOut));
    EXPECT_EQ(model->zoomLevelForModel(second), model->zoomLevelForModel(canvas));
    EXPECT_EQ(view->zoomLevel(), model->zoomLevelForModel(canvas));
    EXPECT_LT(view->zoomLevel(), 1.0);
    ASSERT_TRUE(router.perform(CommandIds::ActualSize));
    EXPECT_EQ(view->zoomLevel(), 1.0);
    EXPECT_EQ(model->zoomLevelForModel(second), 1.0);
}

TEST_F(CanvasWindow, ALinkBadgeClickedPerformsItsActionInTheWindow)
{
    VTModel *second = document->portfolio()->addModel();
    VTModelPtr target;
    // The link needs a shared pointer to its target. It is taken from the portfolio's own list
    // instead of being wrapped anew around the plain pointer, which would give the canvas a second
    // owner.
    for (const VTModelPtr &p : document->portfolio()->models())
        if (p.get() == second)
            target = p;
    VFWithoutUndo(undo(), [&] {
        shape->setLink(std::make_shared<const Link>(Link::withDocumentJump(DocumentJump(target, CanvasJumpRegion::AsIs))));
    });
    canvas->portfolio()->setLinksVisible(true);
    QCoreApplication::processEvents();
    OverlayView *overlay = view->overlayView();
    // Where the badge sits depends on the scale of the overlay, so its place is asked for with the
    // scale now in use. The points in the layout are canvas points, as the later conversions show.
    const auto layout = OverlayView::badgeLayout(*shape, overlay->drawingScale());
    ASSERT_FALSE(layout.empty());
    const QPointF badge = layout.front().rect.center();
    // A shape without an action on top of the badge.
    auto cover = ShapedGraphic::make(layout.front().rect.adjusted(-4, -4, 4, 4));
    VFWithoutUndo(undo(), [&] { canvas->addGraphic(cover, canvas->layerAtIndex(0)); });
    // Makes sure the covering shape is what an ordinary click at this point would hit. The badge
    // must win all the same, both for the browse tool's highlight and for the click.
    ASSERT_EQ(view->hitGraphic(badge), cover);

    // The browse tool highlights the graphic whose badge is under the pointer.
    VTModeController *modes = controller->modeController();
    ASSERT_TRUE(modes);
    modes->updateActionTarget(badge);
    EXPECT_EQ(modes->targetGraphic(), shape.get());
    // The highlight is removed so that the click below is handled without a target left over from
    // the browse tool.
    modes->setTargetGraphic(nullptr);

    send(view, QEvent::MouseButtonPress, view->documentToView(badge), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, view->documentToView(badge), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->currentModel(), second) << "the jump went to the other canvas";
}

// The group-editing badge follows the window as a person changes it: a narrower window cuts the
// head off the path so the open group's name stays in sight, a wider one shows the path whole
// again, and the rulers shown from the View menu push the badge clear of them.
TEST_F(CanvasWindow, TheGroupEditingBadgeFollowsTheWindowAndTheRulers)
{
    // Groups graphics that are already on the canvas and names the result. In contrast to
    // groupWithin it adds nothing, so groups made before can be members and the path can grow
    // level by level.
    const auto grouped = [&](const GraphicList &members, const QString &name) {
        GraphicPtr group;
        VFWithoutUndo(undo(), [&] {
            view->selection()->clearAndSelectGraphics(members);
            canvas->groupSelection(*view->selection());
            group = view->selection()->selectedGraphics().front();
            group->setGraphicName(name);
        });
        return group;
    };
    auto a = ShapedGraphic::make(QRectF(400, 300, 40, 40));
    const GraphicPtr inner = groupWithin(*canvas, *view, a, QRectF(460, 300, 40, 40));
    VFWithoutUndo(undo(), [&] { inner->setGraphicName(QStringLiteral("Open group")); });
    auto c = ShapedGraphic::make(QRectF(400, 400, 40, 40));
    auto d = ShapedGraphic::make(QRectF(460, 400, 40, 40));
    VFWithoutUndo(undo(), [&] {
        canvas->addGraphic(c, canvas->layerAtIndex(0));
        canvas->addGraphic(d, canvas->layerAtIndex(0));
    });
    const GraphicPtr middle = grouped({inner, c}, QStringLiteral("A middle group whose name is rather long"));
    grouped({middle, d}, QStringLiteral("The outermost group of all the groups here"));
    // Opens the groups around a, three deep: the inner one, the middle one and the outermost.
    // Their names make up the path in the badge, with the innermost last.
    view->resetOpenGroups(a.get());
    select({a});

    GroupEditingBadge *badge = controller->window()->graphicViewController()->groupEditingBadge();
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->isVisible());
    ASSERT_EQ(badge->parentWidget(), scroll);
    const auto shown = [&] { return badge->textLabel()->text(); };
    const auto whole = [&] { return shown().contains(QStringLiteral("The outermost group of all the groups here")); };
    // Clear of the canvas area's right edge (less its scroller) by 8 points.
    const auto fitsTheArea = [&] {
        // The limit is the left edge of the vertical scroll bar when it shows, and otherwise the
        // first pixel after the viewport. QRect::right() gives the last pixel inside, hence the 1
        // added here and to the badge's own edge.
        const int right = scroll->verticalScrollBar()->isVisible()
                              ? scroll->verticalScrollBar()->mapTo(scroll, QPoint(0, 0)).x()
                              : scroll->viewport()->geometry().right() + 1;
        return badge->geometry().right() + 1 + 8 <= right;
    };

    controller->window()->resize(1800, 700);
    settle();
    EXPECT_TRUE(whole()) << shown().toStdString();
    EXPECT_TRUE(fitsTheArea());

    // Narrowed: only the head of the path goes.
    controller->window()->resize(900, 700);
    settle();
    EXPECT_FALSE(whole()) << shown().toStdString();
    // The text now begins with an ellipsis in place of the names cut away. The end must still read
    // as an arrow and the name of the open group, the part the badge exists to show.
    EXPECT_TRUE(shown().startsWith(QChar(0x2026))) << shown().toStdString();
    EXPECT_TRUE(shown().endsWith(QStringLiteral(" \u2192 Open group"))) << shown().toStdString();
    EXPECT_TRUE(fitsTheArea()) << "the badge stays off the scroller";

    // Widened again: the whole path is back.
    controller->window()->resize(1800, 700);
    settle();
    EXPECT_TRUE(whole()) << shown().toStdString();
    // Kept from the wide window without rulers. Hiding the rulers at the end has to bring the
    // badge back to exactly this place.
    const QPoint plainPlace = badge->pos();

    // The View menu's rulers command: the badge moves right of the vertical ruler and stays
    // below the horizontal one, 8 points clear; hidden again, it goes back.
    QAction *rulers = nullptr;
    // Looks for the action by its object name, which holds the command's id, so the search does
    // not depend on the text of the menu.
    for (QAction *top : controller->window()->menuBar()->actions())
        if (top->menu())
            for (QAction *item : top->menu()->actions())
                if (item->objectName() == CommandIds::ToggleRulers)
                    rulers = item;
    ASSERT_TRUE(rulers) << "the View menu has the rulers command";
    rulers->trigger();
    settle();
    ASSERT_TRUE(scroll->rulersVisible());
    ASSERT_TRUE(scroll->verticalRuler() && scroll->verticalRuler()->isVisible());
    // The x is exact: 8 points after the ruler's last pixel. For y only the least distance is
    // asked, since the badge need not touch that limit.
    EXPECT_EQ(badge->x(), scroll->verticalRuler()->geometry().right() + 1 + 8);
    EXPECT_GE(badge->y(), scroll->horizontalRuler()->geometry().bottom() + 1 + 8);
    EXPECT_TRUE(fitsTheArea());
    rulers->trigger();
    settle();
    ASSERT_FALSE(scroll->rulersVisible());
    EXPECT_EQ(badge->pos(), plainPlace);
}

TEST_F(CanvasWindow, TheSelectionHudStepsAsideFromTheToolPaletteOnTheCanvas)
{
    QWidget tools;
    tools.resize(150, 400);
    // The palette is an ordinary widget on this function's stack, lent to the scroll view for the
    // test. It must be taken back at the end, before it is destroyed.
    scroll->setToolView(&tools);
    scroll->setToolViewLocation(ZoomScrollView::ToolViewLocation::NorthWest);
    // The palette has to be in its place before the click, because the HUD chooses its own place
    // around what is there when it appears.
    scroll->tileToolView();
    SelectionHudPresenter *presenter = clickForHud(QPointF(200, 150));
    ASSERT_TRUE(presenter && presenter->isShown());
    QWidget *bar = presenter->controller()->hudView();
    // Both widgets are mapped to the scroll view's parent, since mapTo needs an ancestor and the
    // two rectangles can be compared only in one coordinate system.
    QWidget *common = scroll->parentWidget();
    const QRect barThere(bar->mapTo(common, QPoint(0, 0)), bar->size());
    const QRect toolsThere(tools.mapTo(common, QPoint(0, 0)), tools.size());
    EXPECT_FALSE(barThere.intersects(toolsThere));
    EXPECT_GE(barThere.left(), toolsThere.right()) << "beside a palette in the top left corner, to its right";
    scroll->setToolView(nullptr);
}

// Typing in the selected shape offers the text palettes; when the typing ends, even with the
// text unchanged, the shape's palettes come back.
TEST_F(CanvasWindow, TypingOffersTheTextPalettesUntilItEnds)
{
    SelectionHudPresenter *presenter = clickForHud(QPointF(200, 150));
    ASSERT_TRUE(presenter && presenter->controller());
    // Remembered as the list for the shape itself. The assertion that it differs from the text
    // list keeps the later comparisons from passing by accident.
    const QList<PaletteType> shapeList = presenter->controller()->hudPaletteTypes();
    ASSERT_NE(shapeList, HudPaletteChoice::textEditingList());

    const QPointF at = view->documentToView(QPointF(200, 150));
    // A double click as the platform delivers it: press, release, the double-click event in place
    // of the second press, and a last release. It opens the text of the shape for typing.
    send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    send(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->editingGraphic(), shape.get());
    EXPECT_EQ(presenter->controller()->hudPaletteTypes(), HudPaletteChoice::textEditingList());
    // Leaves the typing without having changed the text. The palettes must go back because the
    // typing ended, not because some text was altered.
    QTest::keyClick(view, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->editingGraphic(), nullptr);
    EXPECT_EQ(presenter->controller()->hudPaletteTypes(), shapeList) << "the unchanged text left the HUD as it was";
}

TEST_F(CanvasWindow, DragsOverGroupsReachTheMemberAndHideTheHud)
{
    auto other = ShapedGraphic::make(QRectF(100, 300, 100, 50));
    VFWithoutUndo(undo(), [&] {
        canvas->addGraphic(other, canvas->layerAtIndex(0));
        canvas->groupGraphics({shape, other}, *view->selection());
    });
    // Held by a shared pointer, as the group is needed again near the end to be locked.
    const auto group = shape->group()->shared_from_this();
    SelectionHudPresenter *presenter = clickForHud(QPointF(150, 150));
    ASSERT_TRUE(presenter && presenter->isShown());
    const QPointF inShape = view->documentToView(QPointF(150, 150));

    // Created before the drag events and kept on the stack, because each event holds only a
    // pointer to it. Its colour is changed later for the second drag.
    QMimeData data;
    data.setColorData(QColor(Qt::blue));
    QDragEnterEvent enter(inShape.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_FALSE(presenter->isShown()) << "out of the way while something is dragged over the canvas";
    EXPECT_EQ(view->overlayView()->highlightedTarget(), shape) << "the member under the pointer, not the group";
    QDropEvent drop(inShape, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    QCoreApplication::processEvents();
    const auto &member = dynamic_cast<const SolidGraphic &>(*shape);
    ASSERT_TRUE(member.fillStyle());
    EXPECT_EQ(member.fillStyle()->color().toQColor(), QColor(Qt::blue));
    // The other member may have no fill at all, and that counts as not blue. The check stops there
    // and does not read a colour from a missing style.
    EXPECT_TRUE(!other->fillStyle() || other->fillStyle()->color().toQColor() != QColor(Qt::blue));
    EXPECT_TRUE(presenter->isShown()) << "back after the drop";

    // Inside a locked group nothing takes the colour.
    VFWithoutUndo(undo(), [&] { group->setIsLocked(true); });
    data.setColorData(QColor(Qt::red));
    // The colour is red this time, so that a fill taken by mistake could be told from the blue of
    // the first drop. The lock is on the group only, and the member inside must refuse as well.
    QDragEnterEvent again(inShape.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &again);
    EXPECT_EQ(view->overlayView()->highlightedTarget(), nullptr);
    QDropEvent locked(inShape, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &locked);
    EXPECT_EQ(member.fillStyle()->color().toQColor(), QColor(Qt::blue));
}

// The selection's knobs give way while its text is typed in and while the point editor is
// current; a picture being cropped keeps its knobs but shows no rotation control.
TEST_F(CanvasWindow, KnobsGiveWayToTypingPointToolsAndCropping)
{
    const auto handles = [&] { return drawnHandles(); };
    VFPreference::preferenceForKey(PreferencesController::DisplayRotationControlKey, true)->setBoolValue(true);
    view->selection()->clearAndSelectGraphic(shape);
    // Used as the reference for the whole test. Later pictures are compared with it pixel by
    // pixel, so the selection and the zoom must be the same whenever one is taken.
    const QImage withRotation = handles();
    ASSERT_FALSE(isBlank(withRotation));

    ASSERT_TRUE(view->editText(shape));
    EXPECT_TRUE(isBlank(handles())) << "typing";
    VTModeController::forView(view)->textEditing()->endEditing();
    // Ending the typing must bring back the very same handles. It is an assertion because
    // everything below compares with this picture.
    ASSERT_EQ(handles(), withRotation);

    VTModeController *modes = controller->modeController();
    // (The pen lets go of the selection as it comes, so only the point editor shows it.)
    modes->switchToTool(VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTBezierPointsTool")), false);
    // Selected after the tool was changed, so that a selection exists for certain when the handles
    // are drawn; a blank picture then really is the tool's doing.
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_EQ(modes->currentTool()->className(), QStringLiteral("VTBezierPointsTool"));
    EXPECT_TRUE(isBlank(handles())) << "the point editor draws the points itself";
    modes->switchToSelectionMode();
    view->selection()->clearAndSelectGraphic(shape);

    VFPreference::preferenceForKey(PreferencesController::DisplayRotationControlKey, true)->setBoolValue(false);
    // The second reference, the same handles with the rotation control switched off. The
    // preference goes back on at once, so that only cropping can take the control away below.
    const QImage withoutRotation = handles();
    VFPreference::preferenceForKey(PreferencesController::DisplayRotationControlKey, true)->setBoolValue(true);
    // If the two references were equal, the check for cropping would prove nothing.
    ASSERT_NE(withoutRotation, withRotation);
    view->setCropEditingGraphic(shape);
    EXPECT_EQ(handles(), withoutRotation) << "cropping: the knobs without the rotation control";
    view->setCropEditingGraphic(nullptr);
}

TEST_F(CanvasWindow, AReadOnlyWindowShowsNoHandlesNorLockMarks)
{
    const auto drawsHandles = [&] { return !isBlank(drawnHandles()); };
    view->selection()->clearAndSelectGraphic(shape);
    EXPECT_TRUE(drawsHandles()) << "knobs";
    VFWithoutUndo(undo(), [&] { shape->setIsLocked(true); });
    // A locked shape shows lock marks instead of knobs, and these must be drawn as well. Together
    // with the knobs above they are the two things that read-only has to hide.
    EXPECT_TRUE(drawsHandles()) << "lock marks";
    canvas->portfolio()->setReadOnly(true);
    EXPECT_FALSE(drawsHandles()) << "read-only: nothing";
    VFWithoutUndo(undo(), [&] { shape->setIsLocked(false); });
    // The shape is unlocked by now and would have knobs again. Checking this second state shows
    // that neither kind of handle gets through.
    EXPECT_FALSE(drawsHandles());
    canvas->portfolio()->setReadOnly(false);
    ASSERT_TRUE(drawsHandles());
    // A shape a tool or a drag aims at shows its highlight instead of handles.
    OverlayView::showTargetHighlight(view, shape.get(), 2);
    // The shape is still selected, but as a target its handles give way. They return as soon as
    // the target is removed with a null graphic.
    EXPECT_FALSE(drawsHandles()) << "the target";
    OverlayView::showTargetHighlight(view, nullptr, 0);
    EXPECT_TRUE(drawsHandles());
}

TEST_F(CanvasWindow, ASelectionChangeRepaintsWhatItChangedAndLeavesTheScreenAsAFullRepaintWould)
{
    // Shapes apart from each other, and a guide: each change of the selection repaints the
    // handles and highlights it moved, and the guide's band, and the window then shows what
    // painting all of it again shows - no handle left behind, none missing. A run of nudges of
    // several shapes repaints what they left and where they went, as its first nudges measure
    // them and later ones move what those found.
    const GraphicPtr far = ShapedGraphic::make(QRectF(450, 350, 60, 40));
    const GraphicPtr near = ShapedGraphic::make(QRectF(350, 120, 40, 40));
    canvas->addGraphic(far, canvas->layerAtIndex(0));
    canvas->addGraphic(near, canvas->layerAtIndex(0));
    // Stands at x 420, between the two added shapes, which end at 390 and begin at 450. Its band
    // can therefore be repainted without touching either.
    const auto guide = canvas->addVerticalGuide(420);
    select({shape});
    QWidget *top = controller->window();
    // The window's pixels, the selection's bar of palette buttons left out (it follows the
    // selection by itself).
    const auto onScreen = [&] {
        // The screen itself is read, because only there would a handle left behind by a partial
        // repaint still be seen. Grabbing the widget would paint it anew and always look right.
        QImage image = top->screen()->grabWindow(top->winId()).toImage();
        SelectionHudPresenter *presenter = controller->window()->graphicViewController()->selectionHud();
        // The bar is covered with black in every picture, so that its own changes of place or
        // buttons cannot spoil the comparison of the canvas.
        if (QWidget *bar = presenter ? presenter->controller()->hudView() : nullptr; bar && bar->isVisible()) {
            QPainter blank(&image);
            blank.fillRect(QRect(bar->mapTo(top, QPoint(0, 0)), bar->size()), Qt::black);
        }
        return image;
    };

    // The canvas view's repainted area, in its own pixels.
    struct PaintWatch : QObject
    {
        // Adds up every region the view was asked to paint since it was last emptied. The filter
        // answers false, so the view still receives the event and paints as usual.
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watch;
    view->installEventFilter(&watch);

    struct Step
    {
        const char *change;
        std::function<void()> make;
        // Marks the steps whose repainted area is measured. The two guide steps are left out of
        // it: a guide runs through the whole visible canvas, so its band comes to more.
        bool small; // repaints a small part of the visible canvas
    };
    const Step steps[] = {
        {"a click on another shape", [&] { clickForHud(QPointF(480, 370)); }, true},
        {"several shapes", [&] { select({shape, near}); }, true},
        {"a run of nudges of them",
         [&] {
             const QPointF before = near->bounds().topLeft();
             // A screen pixel a nudge, further in all than the repaint's padding.
             for (int nudge = 0; nudge < 16; ++nudge) {
                 // Every fourth nudge goes down and the others go right, so 16 nudges make 12 to
                 // the right and 4 down. The repaint must then follow a move in both directions.
                 QTest::keyClick(view, nudge % 4 == 3 ? Qt::Key_Down : Qt::Key_Right);
                 QCoreApplication::processEvents();
             }
             // Asked before the wait below, while the run is still open. It shows that the nudges
             // were taken as one run and not as single moves.
             EXPECT_TRUE(view->nudgeRun().isRunning());
             EXPECT_NE(near->bounds().topLeft(), before);
             // The canvas's thumbnail in the sidebar follows once the run has ended.
             QTest::qWait(NudgeRun::RunMilliseconds + 500);
         },
         true},
        {"a guide", [&] { view->selection()->clearAndSelectGuide(guide); }, false},
        {"a shape again", [&] { select({far}); }, false},
        {"nothing", [&] { select({}); }, true},
    };
    // Only the part of the view that can be seen serves as the measure, since the view itself may
    // be larger than the window.
    const QRect visible = view->visibleRegion().boundingRect();
    for (const Step &step : steps) {
        watch.painted = QRegion();
        step.make();
        // The painted area is emptied before the change and read after settle, so it contains all
        // repaints the change caused, late ones included, and none from the round before.
        settle();
        const QImage shown = onScreen();
        if (step.small) {
            qint64 area = 0;
            // The rectangles of a region do not overlap, so their areas can simply be added. The
            // sum uses 64 bits to keep the products from overflowing.
            for (const QRect &r : watch.painted)
                area += qint64(r.width()) * r.height();
            // A full repaint paints all of it; the handles of three shapes apart a quarter of it.
            EXPECT_LT(area, qint64(visible.width()) * visible.height() / 2) << step.change << " repaints a little";
        }
        // Now everything is painted again, canvas and overlay both. The picture taken before this
        // must equal the one after it; a stale or missing handle would make them differ.
        view->invalidateAll();
        view->overlayView()->update();
        settle();
        EXPECT_TRUE(shown == onScreen()) << step.change << " shows as a full repaint does";
        // HasFailure speaks of the whole test so far, so after the first failed step each later
        // one saves its picture too, over the same file.
        if (HasFailure())
            TestPictures::save(QPixmap::fromImage(shown), QStringLiteral("canvas-window-selection-repaint.png"));
    }
    // The watcher is a local object and is taken off the view before it goes out of scope.
    view->removeEventFilter(&watch);
}
