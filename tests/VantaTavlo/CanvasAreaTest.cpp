// The canvas area around the canvas view: its selection button and the zoom steps.

#include "support/CanvasTestSupport.h"

#include <VantaTavlo/Shell/CommandIds.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

TEST(CanvasArea, SelectionButtonSaysWhatIsSelected)
{
    CanvasHarness h;
    VTSelection &selection = *h.viewModel->currentSelection();
    QToolButton *button = h.area.selectionButton();
    const GraphicPtr only = h.addShape(QRectF(10, 10, 20, 20));
    selection.selectGraphic(only);
    EXPECT_EQ(button->text(), QStringLiteral("1 of 1 object selected"));
    EXPECT_TRUE(button->isVisible());

    // Selecting the second shape adds to the selection rather than replacing it, and the third
    // shape is never selected, so the text reads 2 of 3.
    const GraphicPtr second = h.addShape(QRectF(60, 10, 20, 20));
    h.addShape(QRectF(110, 10, 20, 20));
    selection.selectGraphic(second);
    EXPECT_EQ(button->text(), QStringLiteral("2 of 3 objects selected"));
    selection.clearSelection();
    EXPECT_EQ(button->text(), QStringLiteral("Canvas selected"));

    // Graphics on hidden layers leave the total, selected ones still count.
    h.withoutUndo([&] {
        // Canvas now holds four shapes; the 5 by 5 one sits on the hidden layer, so the total
        // stays at 3.
        VTLayer *hidden = h.canvas->addLayerAtIndex(0);
        h.canvas->moveGraphic(h.addShape(QRectF(0, 200, 5, 5)), 0, hidden);
        hidden->setVisible(false);
    });
    selection.selectGraphics({only, second});
    EXPECT_EQ(button->text(), QStringLiteral("2 of 3 objects selected"));

    // The double-click hits the middle of the first shape, which opens the group around it. The
    // third shape lies outside the group and drops out of the total.
    const GraphicPtr group = h.addGroup({only, second});
    h.doubleClick({20, 20});
    ASSERT_EQ(h.view->innermostOpenGroup(), group.get());
    EXPECT_EQ(button->text(), QStringLiteral("1 of 2 objects selected")) << "inside an open group, its own graphics";
}

TEST(CanvasArea, ZoomStepsIncludeTheCustomZoom)
{
    // 1.0 is one of the 17 standard steps and adds nothing; 0.4 is not, so it is inserted in order
    // and makes 18.
    EXPECT_EQ(GraphicViewController::zoomValues(1.0).size(), 17u);
    const std::vector<double> withCustom = GraphicViewController::zoomValues(0.4);
    ASSERT_EQ(withCustom.size(), 18u);
    EXPECT_EQ(withCustom[4], 0.4) << "between 0.3333 and 0.5";
    // The ends of the range stay put (64 in, 0.05 out), and a zoom between two steps goes to its
    // neighbour: 1.2 gives 1.5 or 1.0.
    const struct
    {
        double zoom;
        bool in;
        double expected;
    } steps[] = {{1.0, true, 1.5}, {1.0, false, 0.75}, {0.4, false, 0.3333}, {64.0, true, 64.0},
                 {0.05, false, 0.05}, {1.2, true, 1.5}, {1.2, false, 1.0}};
    for (const auto &step : steps)
        EXPECT_EQ(GraphicViewController::nextZoom(GraphicViewController::defaultZoomValues(), step.zoom, step.in),
                  step.expected)
            << step.zoom << (step.in ? " in" : " out");
}

TEST(CanvasArea, ZoomCommandsStepAndAreRememberedForTheCanvas)
{
    CanvasHarness h;
    ASSERT_TRUE(h.view->performCommand(CommandIds::ZoomIn));
    EXPECT_DOUBLE_EQ(h.view->zoom(), 1.5);
    EXPECT_DOUBLE_EQ(h.viewModel->zoomState(h.canvas).zoomLevel, 1.5);
    ASSERT_TRUE(h.view->performCommand(CommandIds::ActualSize));
    // ActualSize returns false when it has nothing to change, so the second call fails where the
    // first succeeded.
    EXPECT_FALSE(h.view->performCommand(CommandIds::ActualSize)) << "already at 100 %";

    const GraphicPtr shape = h.addShape(QRectF(100, 100, 50, 25));
    h.viewModel->currentSelection()->selectGraphic(shape);
    ASSERT_TRUE(h.view->performCommand(CommandIds::ZoomToSelection));
    // Above 5.0 the 50 unit wide shape takes more than 250 units of the view.
    EXPECT_GT(h.view->zoom(), 5.0) << "the shape fills the visible area";
    EXPECT_TRUE(h.view->visibleDocumentRect().intersects(shape->bounds()));
}
