// The canvas's scroll view: zoom limits and steps, Ctrl+wheel zooming about the pointer,
// scrolling switched off, the rulers and their labels, the corner, the floating tool view's
// corners and room, and the arithmetic of the canvas's size in its window.

#include "common/TestPictures.h"
#include "support/CanvasTestSupport.h"

#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>

#include <VantaTavlo/Canvas/Rulers/RulerScale.h>
#include <VantaTavlo/Canvas/Rulers/VTRulerView.h>
#include <VantaTavlo/Canvas/ScrollView/CanvasSizing.h>

#include <VantaTavlo/Preferences/CanvasPreferences.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/VFPreference.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>


#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace {

// The canvas harness's view in its zoom scroll view, with a wheel.
struct ScrollHarness : CanvasHarness
{
    ZoomScrollView &scroll = *qobject_cast<ZoomScrollView *>(area.scrollArea());

    void wheel(const QPointF &at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, scroll.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll.viewport(), &event);
    }
};

std::vector<QString> labelsOf(const std::vector<RulerScale::Mark> &marks, int count)
{
    std::vector<QString> labels;
    for (const auto &mark : marks)
        if (!mark.label.isEmpty() && int(labels.size()) < count)
            labels.push_back(mark.label);
    return labels;
}

} // namespace

TEST(ZoomScrollView, ZoomLimitsAndSteps)
{
    struct Row
    {
        double asked, clamped;
    };
    for (const Row &row : std::vector<Row> {{100, 64.0}, {0.01, 0.05000000074505806}, {1.5, 1.5}, {64, 64}})
        EXPECT_DOUBLE_EQ(ZoomScrollView::clampedZoom(row.asked), row.clamped) << row.asked;
    EXPECT_DOUBLE_EQ(ZoomScrollView::incrementedZoom(1.0, 30), 2.0);
    EXPECT_DOUBLE_EQ(ZoomScrollView::incrementedZoom(0.333, 30), 0.67) << "rounded to two decimals";
    EXPECT_DOUBLE_EQ(ZoomScrollView::incrementedZoom(2.0, -30), 1.0);
    // A small step at a small zoom still moves it, up and down.
    EXPECT_GT(ZoomScrollView::incrementedZoom(0.06, 1), 0.06);
    EXPECT_LT(ZoomScrollView::incrementedZoom(0.06, -1), 0.06);
}

TEST(ZoomScrollView, SetZoomRefusesNothingPositiveAndClamps)
{
    ScrollHarness h;
    h.scroll.setZoom(2.0);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 2.0);
    for (double refused : {0.0, -1.0})
        h.scroll.setZoom(refused);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 2.0);
    h.scroll.setZoom(100);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 64.0);
    EXPECT_FALSE(h.scroll.canZoomIn());
    h.scroll.zoomIn();
    EXPECT_DOUBLE_EQ(h.view->zoom(), 64.0) << "zooming in at the top stays there";
    h.scroll.setZoom(0.01);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 0.05000000074505806);
    EXPECT_FALSE(h.scroll.canZoomOut());
    EXPECT_TRUE(h.scroll.canZoomTo100Percent());
    h.scroll.zoomTo100Percent();
    EXPECT_FALSE(h.scroll.canZoomTo100Percent());
}

TEST(ZoomScrollView, CtrlWheelZoomsAboutThePointerAndPlainWheelScrolls)
{
    ScrollHarness h;
    double observed = 0;
    h.scroll.setZoomObserver([&](double zoom) { observed = zoom; });
    const QPointF pointer(200, 150);
    const QPointF under = h.view->viewToDocument(h.scroll.viewportToCanvasView(pointer));
    h.wheel(pointer, 120, Qt::ControlModifier);
    EXPECT_GT(h.view->zoom(), 1.0);
    EXPECT_DOUBLE_EQ(observed, h.view->zoom());
    const QPointF now = h.view->viewToDocument(h.scroll.viewportToCanvasView(pointer));
    EXPECT_NEAR(now.x(), under.x(), 1.0) << "the canvas point under the pointer stays";
    EXPECT_NEAR(now.y(), under.y(), 1.0);
    h.wheel(pointer, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 1.0) << "one notch back";

    const int before = h.scroll.verticalScrollBar()->value();
    h.wheel(pointer, -120, {});
    EXPECT_GT(h.scroll.verticalScrollBar()->value(), before);
    const int scrolled = h.scroll.verticalScrollBar()->value();
    h.scroll.setDisableScrolling(true);
    h.wheel(pointer, -120, {});
    h.wheel(pointer, 120, Qt::ControlModifier);
    EXPECT_EQ(h.scroll.verticalScrollBar()->value(), scrolled);
    EXPECT_DOUBLE_EQ(h.view->zoom(), 1.0) << "while scrolling is off the wheel does nothing";
}

TEST(ZoomScrollView, RulersLabelTheCanvasFromTheRulerOrigin)
{
    ScrollHarness h;
    EXPECT_EQ(h.scroll.cornerView(), nullptr);
    h.scroll.setRulersVisible(true);
    QCoreApplication::processEvents();
    VTRulerView *top = h.scroll.horizontalRuler();
    ASSERT_TRUE(top && h.scroll.verticalRuler());
    const QRect corner = h.scroll.cornerFrame();
    EXPECT_EQ(corner.size(), QSize(VTRulerView::RuleThickness, top->requiredThickness()));
    EXPECT_EQ(h.scroll.viewport()->geometry().topLeft(), corner.bottomRight() + QPoint(1, 1))
        << "the canvas starts where the rulers end";
    EXPECT_EQ(h.scroll.cornerView()->toolTip(), QStringLiteral("Move Canvas Origin"));

    // Ruler coordinates follow the canvas at its zoom and scroll position.
    // The view's left edge shows the document origin (the scroll margin lies left of the canvas).
    CanvasPreferences::canvasScrollMarginPreference()->setEnumeratedValue(1);
    h.scroll.setZoom(2.0, QPointF(0, 0));
    const double left = h.view->documentOrigin().x();
    EXPECT_LT(left, 0.0);
    EXPECT_NEAR(top->canvasPositionAt(100), left + 50.0 + h.scroll.horizontalScrollBar()->value() / 2.0, 0.51);
    h.scroll.horizontalScrollBar()->setValue(200);
    EXPECT_NEAR(top->canvasPositionAt(0), left + 100.0, 0.51);
    TestPictures::save(h.scroll.grab(), QStringLiteral("zoom-scroll-rulers.png"));

    VTZoomCornerView *cornerView = h.scroll.cornerView();
    h.scroll.setRulersVisible(false);
    EXPECT_TRUE(h.scroll.viewport()->geometry().topLeft() == h.scroll.contentsRect().topLeft());
    h.scroll.setRulersVisible(true);
    EXPECT_EQ(h.scroll.cornerView(), cornerView) << "the corner view is kept and reused";

    // The context menu sets the units; the labels follow.
    QMenu *menu = top->contextMenu();
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Hide Rulers")));
    // The units item names the units in use after its title.
    EXPECT_TRUE(titles.contains(QStringLiteral("Ruler Units    ") + DistanceUnits::menuName(h.canvas->displayScale()->displayUnits())))
        << titles.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Origin")));
    QMenu *units = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QStringLiteral("Ruler Units")))
            units = action->menu();
    ASSERT_TRUE(units);
    for (QAction *action : units->actions())
        if (action->data().toInt() == int(DistanceUnit::Centimeters))
            action->trigger();
    EXPECT_EQ(h.canvas->displayScale()->displayUnits(), DistanceUnit::Centimeters);
}

TEST(RulerScale, LabelsAtSeveralZoomsAndUnits)
{
    struct Row
    {
        const char *name;
        double pointsPerUnit, zoom, origin;
        std::vector<QString> labels;
    };
    const double cm = 72 / 2.54;
    for (const Row &row : std::vector<Row> {
             {"inches at 100 %", 72, 1.0, 0, {"0", "1", "2"}},
             {"inches at 25 %", 72, 0.25, 0, {"0", "5", "10"}},
             {"inches at 400 %", 72, 4.0, 0, {"0", "0.2", "0.4"}},
             {"centimetres at 400 %", cm, 4.0, 0, {"0", "0.5", "1"}},
             {"centimetres at 100 %", cm, 1.0, 0, {"0", "2", "4"}},
             {"points at 100 %", 1, 1.0, 0, {"0", "50", "100"}},
             {"origin half an inch in", 72, 1.0, 36, {"0", "1", "2"}},
         }) {
        SCOPED_TRACE(row.name);
        const auto marks = RulerScale::marks(0, 1000, row.origin, row.pointsPerUnit, row.zoom);
        EXPECT_EQ(labelsOf(marks, 3), row.labels);
        for (const auto &mark : marks) {
            if (mark.label == "0") {
                EXPECT_DOUBLE_EQ(mark.position, row.origin);
            }
        }
    }
    // Finer marks between labels stay at least 4 window units apart.
    const auto marks = RulerScale::marks(0, 500, 0, 72, 1.0);
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_GE((marks[i].position - marks[i - 1].position) * 1.0, RulerScale::MinimumTickSpacing - 1e-9);
    EXPECT_TRUE(RulerScale::marks(0, 100, 0, 0, 1.0).empty());
}

TEST(ZoomScrollView, FloatingToolViewCornersAndRoom)
{
    ScrollHarness h;
    auto *tool = new QWidget;
    tool->resize(40, 200);
    h.scroll.setToolView(tool);
    ASSERT_TRUE(h.scroll.hasToolView());
    const QRectF v = h.scroll.visibleRect();
    EXPECT_EQ(tool->pos(), (v.topLeft() + QPointF(10, 10)).toPoint()) << "northwest, without rulers";
    h.scroll.setRulersVisible(true);
    const QRect corner = h.scroll.cornerFrame();
    EXPECT_EQ(tool->pos(), QPoint(corner.x() + corner.width() + 10, corner.y() + corner.height() + 10));

    h.scroll.setStatusBarHeight(22);
    h.scroll.setToolViewLocation(ZoomScrollView::ToolViewLocation::SouthEast);
    h.scroll.tileToolView();
    const int vScroller = h.scroll.verticalScrollBar()->isVisible() ? h.scroll.verticalScrollBar()->width() : 0;
    const int hScroller = h.scroll.horizontalScrollBar()->isVisible() ? h.scroll.horizontalScrollBar()->height() : 0;
    EXPECT_EQ(tool->x() + tool->width(), int(v.right()) - 10 - vScroller) << "clear of the vertical scroller";
    EXPECT_EQ(tool->y() + tool->height(), int(v.bottom()) - 22 - 10 - hScroller) << "above the status bar";

    // Dragging keeps it inside; a drop on the centre line picks northwest.
    const QPointF kept = h.scroll.adjustOrigin(QRectF(v.right(), 0, 40, 200));
    EXPECT_EQ(kept.x() + 40, v.right() - 10 - vScroller);
    EXPECT_EQ(kept.y(), corner.y() + corner.height() + 10.0) << "clear of the rulers";
    h.scroll.updateToolViewLocation(QPointF(v.center().x(), v.bottom()));
    EXPECT_EQ(h.scroll.toolViewLocation(), ZoomScrollView::ToolViewLocation::NorthWest);
    h.scroll.updateToolViewLocation(QPointF(v.right() - 1, v.top() + 1));
    EXPECT_EQ(h.scroll.toolViewLocation(), ZoomScrollView::ToolViewLocation::NorthEast);

    // While dragged, placement leaves it alone.
    h.scroll.setToolViewDragging(true);
    const QPoint before = tool->pos();
    h.scroll.setToolViewLocation(ZoomScrollView::ToolViewLocation::SouthWest);
    h.scroll.tileToolView();
    EXPECT_EQ(tool->pos(), before);
    h.scroll.setToolViewDragging(false);
    h.scroll.tileToolView();

    // Other floating views step aside.
    const QRectF onTool(QPointF(h.scroll.mapTo(h.scroll.parentWidget() ? h.scroll.parentWidget() : &h.scroll,
                                               tool->pos())),
                        QSizeF(10, 10));
    if (h.scroll.parentWidget()) {
        EXPECT_EQ(h.scroll.rectAvoidingToolView(onTool).left(), onTool.left() + tool->width());
    }
    const QRectF away(0, 0, 5, 5);
    EXPECT_EQ(h.scroll.rectAvoidingToolView(away), away);
}

TEST(CanvasSizing, ScrollMarginsAndTheCanvasInItsWindow)
{
    const double expected[] = {0.0, 0.05, 0.4, 0.85, 1.0, 0.0};
    for (int value = 0; value <= 5; ++value)
        EXPECT_DOUBLE_EQ(CanvasSizing::canvasScroll(value), expected[value]) << value;
    EXPECT_DOUBLE_EQ(CanvasSizing::canvasScroll(-1), 0.0);
    EXPECT_DOUBLE_EQ(CanvasSizing::scrollMarginFraction(1, 4, true), 1.0) << "infinite canvas, maximum margin";
    EXPECT_DOUBLE_EQ(CanvasSizing::scrollMarginFraction(1, 4, false), 0.05);
    EXPECT_DOUBLE_EQ(CanvasSizing::scrollMarginFraction(3, 0, true), 0.85) << "the larger of the two";

    struct Row
    {
        const char *name;
        CanvasSizing::Layout layout;
        QRectF expected;
    };
    const QRectF small(0, 0, 400, 300);
    for (const Row &row : std::vector<Row> {
             {"smaller canvas centred", {small, 0, {}, {601, 500}, false, 0}, QRectF(-100, -100, 601, 500)},
             {"grows to the left: extra width beyond it", {small, 0, {}, {600, 500}, false, 0x8}, QRectF(0, -100, 600, 500)},
             {"grows to the right and down", {small, 0, {}, {600, 500}, false, 0x2 | 0x4}, QRectF(0, 0, 600, 500)},
             {"fit in window always centres", {small, 0, {}, {600, 500}, true, 0xF}, QRectF(-100, -100, 600, 500)},
             {"margin of the whole visible size",
              {small, 1.0, {600, 500}, {600, 500}, false, 0},
              QRectF(-600, -500, 1600, 1300)},
             {"no margin while fitting", {small, 1.0, {600, 500}, {300, 200}, true, 0}, small},
             {"larger canvas unchanged", {QRectF(0, 0, 2000, 1000), 0, {}, {600, 500}, false, 0}, QRectF(0, 0, 2000, 1000)},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CanvasSizing::viewRect(row.layout), row.expected);
    }

    EXPECT_EQ(CanvasSizing::roundedCanvasSize(QSizeF(100.2, 50), QSizeF(7, 7)), QSizeF(101, 50));
    EXPECT_EQ(CanvasSizing::roundedCanvasSize(QSizeF(0, 0), QSizeF(7, 7)), QSizeF(7, 7));
    EXPECT_EQ(CanvasSizing::nearestMultiple(QPointF(10.3, 7.75), 0.5), QPointF(10.5, 8.0)) << "halves to even";
    EXPECT_EQ(CanvasSizing::nearestMultiple(QPointF(10.25, 0.75), 0.5), QPointF(10.0, 1.0));
}

TEST(CanvasSizing, TheViewReachesPastTheCanvasAndMapsThroughItsOrigin)
{
    ScrollHarness h;
    h.scroll.setRulersVisible(true);
    h.withoutUndo([&] { h.canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); });
    GraphicPtr far = h.addShape(QRectF(-400, -300, 100, 80));
    const VTColor red = VTColor::srgb(200 / 255.0, 0, 0);
    h.withoutUndo([&] { far->setFillStyle(far->fillStyle()->styleWithColor(red)); });
    CanvasPreferences::infiniteCanvasScrollMarginPreference()->setEnumeratedValue(4);
    QCoreApplication::processEvents();

    // The view covers the drawing rectangle (which reaches the far graphic) and a whole
    // visible area beyond each side of it; its top-left shows the document origin.
    const QRectF drawing = h.view->drawingBounds();
    EXPECT_LE(drawing.left(), -400);
    const QSizeF visible = QSizeF(h.scroll.viewport()->size());
    EXPECT_EQ(h.view->documentOrigin(), drawing.topLeft() - QPointF(visible.width(), visible.height()));
    EXPECT_EQ(h.view->width(), int(drawing.width() + 2 * visible.width()));
    EXPECT_EQ(h.view->documentToView(h.view->documentOrigin()), QPointF(0, 0));

    // Scrolled to the graphic: the rulers, the pixels and the hit test all find it there.
    h.scroll.snapRectToVisible(far->bounds());
    VTRulerView *top = h.scroll.horizontalRuler();
    EXPECT_NEAR(top->canvasPositionAt(0), -400.0, 0.51);
    EXPECT_NEAR(h.scroll.verticalRuler()->canvasPositionAt(0), -300.0, 0.51);
    const QImage shown = h.scroll.viewport()->grab().toImage();
    TestPictures::save(shown, QStringLiteral("canvas-past-its-edges.png"));
    EXPECT_EQ(shown.pixelColor(50, 40), red.toQColor());
    EXPECT_NE(shown.pixelColor(150, 40), red.toQColor());
    h.click(QPointF(-350, -260));
    EXPECT_EQ(h.selected(), std::set<Graphic *> {far.get()});

    // A nested check returns at once; the zero size keeps the canvas size.
    const QSizeF kept = h.view->canvasSize();
    h.view->setCanvasSize(QSizeF(0, 0));
    EXPECT_EQ(h.view->canvasSize(), kept);
    h.view->setCanvasSize(QSizeF(100.2, 50));
    EXPECT_EQ(h.view->canvasSize(), QSizeF(101, 50));
}

TEST(CanvasSizing, ASmallFixedCanvasSitsInTheMiddleOfItsWindow)
{
    ScrollHarness h;
    h.withoutUndo([&] {
        h.canvas->setCanvasSizingMode(VTCanvasSizingMode::Fixed);
        h.canvas->setAutosizingBehavior(0);
    });
    CanvasPreferences::canvasScrollMarginPreference()->setEnumeratedValue(0);
    h.scroll.setZoom(0.25);
    QCoreApplication::processEvents();
    const QSizeF before = h.canvas->canvasSize();
    // The whole canvas (250 x 200 window units) is centred in the 600 x 520 viewport.
    const QPointF centre = h.view->mapTo(h.scroll.viewport(), h.view->documentToView(h.canvas->finiteCanvasRect().center()));
    const QSizeF port = QSizeF(h.scroll.viewport()->size());
    EXPECT_NEAR(centre.x(), port.width() / 2, 1.0);
    EXPECT_NEAR(centre.y(), port.height() / 2, 1.0);
    EXPECT_EQ(h.canvas->canvasSize(), before) << "a fixed canvas gains no pages from the window";

    // Growing to the left: the extra room lies beyond the canvas's far edge.
    h.withoutUndo([&] { h.canvas->setAutosizingBehavior(VTModel::AutosizeLeft); });
    h.view->checkCanvasSize();
    EXPECT_EQ(h.view->documentOrigin().x(), h.canvas->finiteCanvasRect().left());
    EXPECT_LT(h.view->documentOrigin().y(), h.canvas->finiteCanvasRect().top()) << "still centred down";
}

TEST(CanvasSizing, TheZoomLevelCountsTheCanvasScaleAndTheBaseZoom)
{
    ScrollHarness h;
    h.withoutUndo([&] { h.canvas->setScale(2.0); });
    ASSERT_EQ(h.canvas->scale(), 2.0);
    h.view->setCanvasZoom(1.0);
    EXPECT_DOUBLE_EQ(h.view->zoomLevel(), 1.0);
    EXPECT_DOUBLE_EQ(h.view->pixelsPerPoint(), 2.0) << "100 % of a canvas at scale 2";
    EXPECT_DOUBLE_EQ(h.scroll.currentZoom(), 1.0) << "the scroll view steps the level shown";
    h.scroll.setZoom(0.5);
    EXPECT_DOUBLE_EQ(h.view->pixelsPerPoint(), 1.0);

    // The fit zoom is a level too: the canvas then just fills the visible area.
    const double fit = h.view->zoomLevelToFit();
    h.view->setCanvasZoom(fit);
    const QRectF drawing = h.view->drawingBounds();
    const QSizeF port = h.scroll.contentSizeWithoutRulers();
    EXPECT_NEAR(std::min(port.width() / (drawing.width() * h.view->pixelsPerPoint()),
                         port.height() / (drawing.height() * h.view->pixelsPerPoint())),
                1.0, 1e-9);
}
