// The status bar floats over the canvas, transparent between its elements: what it repaints
// as its text and style tray follow the selection, and what the canvas under it draws again.

#include "support/DocumentWindowFixture.h"
#include "support/PaintCounter.h"

#include <VantaTavlo/Canvas/Drawing/CanvasDrawingPass.h>
#include <VantaTavlo/Window/PaletteSidebars.h>

#include <TavloUI/PaletteChrome/PaletteToolbar.h>
#include <TavloUI/PaletteChrome/StyleTray.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/GraphicCopies.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

// Rows of small shapes over more than the window shows, red and blue by turns: each shape
// clicked shows another fill in the style tray than its neighbour.
class StatusBarRepaint : public DocumentWindowFixture
{
protected:
    static constexpr int Columns = 40;
    static constexpr int Rows = 30;
    static constexpr double Cell = 30;

    void fillCanvas(VTModel &canvas) override
    {
        GraphicList cells;
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column) {
                auto cell = ShapedGraphic::make(QRectF(column * Cell + 5, row * Cell + 5, Cell - 10, Cell - 10));
                const VTColor fill = (row + column) % 2 ? VTColor::srgb(0.9, 0.2, 0.2) : VTColor::srgb(0.2, 0.3, 0.9);
                const auto style = cell->fillStyle() ? cell->fillStyle() : std::make_shared<const FillStyleElement>();
                cell->setFillStyle(style->styleWithColor(fill));
                cells.push_back(cell);
            }
        canvas.addGraphics(cells);
    }
    QSize windowSize() const override { return {1200, 800}; }

    /// `widget`'s frame in the canvas view's pixels.
    QRect inView(const QWidget *widget) const { return QRect(view->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))), widget->size()); }
    /// The shape in the top row `column` cells from the left.
    GraphicPtr topCell(int column) const { return canvas->graphicsInRect(QRectF(column * Cell + 10, 10, 1, 1)).front(); }
};

} // namespace

// A click on a shape changes the bar's text and the fill its tray shows: the canvas is drawn
// again around the shapes clicked and under the bar's elements that changed, neither along
// the rest of the bar nor as a whole, and the bar copies no graphic to show the new styles.
TEST_F(StatusBarRepaint, AClickRedrawsTheCanvasOnlyAroundTheShapesAndUnderTheBarElementsThatChanged)
{
    PaletteToolbar *bar = controller->paletteSidebars()->paletteToolbar();
    ASSERT_TRUE(bar && bar->isVisible());
    const QRect visible = view->visibleRegion().boundingRect();
    const std::size_t inSight = canvas->graphicsInRect(view->viewToDocument(QRectF(visible))).size();
    ASSERT_GT(inSight, 200u) << "the window shows many of the shapes";
    const QRect barFrame = inView(bar);
    ASSERT_TRUE(visible.contains(barFrame.center())) << "the bar floats over the canvas";
    view->setFocus();
    settle();

    PaintCounter watch(*view);
    // The shape `element` floats on, its rim included.
    const auto shapeOf = [&](const QWidget *element) { return inView(element).adjusted(-8, -5, 8, 5); };
    const QRect zoomShape = shapeOf(bar->zoomControls());
    struct Click
    {
        const char *change;
        int column;
        bool textChanges;
    };
    // The first click changes the text (from no selection) and the tray, which grows narrower
    // and moves the text: what they leave and where they go repaints. The second changes the
    // tray's chits alone.
    for (const Click &click : {Click {"a shape selected", 1, true}, Click {"its neighbour selected", 2, false}}) {
        SCOPED_TRACE(click.change);
        const QString textBefore = bar->selectionStatus()->text();
        const QRect trayBefore = shapeOf(bar->styleTray());
        const GraphicPtr target = topCell(click.column);
        watch.area = QRegion();
        const std::uint64_t drawnBefore = view->drawingPass().graphicsDrawnInAll();
        const std::uint64_t copiesBefore = GraphicCopies::madeOnThisThread();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->documentToView(target->bounds().center()).toPoint());
        settle();
        QTest::qWait(50);
        settle();
        ASSERT_EQ(view->selection()->selectedGraphics(), GraphicList {target});
        EXPECT_EQ(bar->selectionStatus()->text() != textBefore, click.textChanges);

        const QRegion underBar = watch.area & barFrame;
        EXPECT_FALSE(underBar.isEmpty()) << "the tray shows the shape's fill";
        EXPECT_FALSE(underBar.intersects(zoomShape)) << "the zoom controls did not change";
        if (!click.textChanges) {
            const QRegion outside = underBar - trayBefore - shapeOf(bar->styleTray());
            EXPECT_TRUE(outside.isEmpty()) << "repainted under the bar away from the tray: "
                                           << outside.boundingRect().width() << " x " << outside.boundingRect().height()
                                           << " at " << outside.boundingRect().x();
        }
        // The canvas draws a few dozen shapes again, around the ones clicked, their selection's
        // bar and under the bar's elements: not the hundreds in sight.
        const std::uint64_t drawn = view->drawingPass().graphicsDrawnInAll() - drawnBefore;
        EXPECT_GT(drawn, 0u);
        EXPECT_LT(drawn, inSight / 4) << "of " << inSight << " shapes in sight";
        EXPECT_EQ(GraphicCopies::madeOnThisThread() - copiesBefore, 0u) << "graphics copied";
        QTest::qWait(QApplication::doubleClickInterval());
    }
    view->removeEventFilter(&watch);
}
