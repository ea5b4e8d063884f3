// The stencil palette view: sizing, clicks, double-clicks, link hover, the style brush and
// the enclosing view's filter, driven with QTest under the offscreen platform.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Stencils/StencilPaletteView.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

struct FakeHost : StencilPaletteHost
{
    int currentToolType() const override { return tool; }
    void toolMouseMovedWithEvent(QMouseEvent *) override { ++toolMoves; }
    void toolMouseDownWithEvent(QMouseEvent *) override { ++toolDowns; }
    void copyStencilGraphic(const GraphicPtr &graphic, bool resetInheritance) override
    {
        copied.push_back(graphic);
        resetInheritanceAsked = resetInheritanceAsked || resetInheritance;
    }
    void copyAndEditPalette(const QUrl &file) override { edited = file; }
    void newPalette() override { ++newPalettes; }

    int tool = 0;
    int toolMoves = 0;
    int toolDowns = 0;
    GraphicList copied;
    bool resetInheritanceAsked = false;
    QUrl edited;
    int newPalettes = 0;
};

/// The palette's container; filters when a filter is set.
struct FilteringContainer : QWidget, StencilGraphicsFilter
{
    using QWidget::QWidget;
    std::optional<GraphicList> filteredGraphics() const override { return filter; }
    std::optional<GraphicList> filter;
};

struct CountingDelegate : StencilPaletteDelegate
{
    void doubleClickOnGraphic(StencilPaletteView &) override { ++calls; }
    int calls = 0;
};

struct StencilFixture : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        // A stencil canvas sizes itself to its graphics. Content 200 x 100: two filled squares
        // without outline and a locked bar.
        doc.withoutUndo([&] { doc.canvas->setCanvasSizingMode(VTCanvasSizingMode::Autosizing); });
        first = addFilled(QRectF(0, 0, 80, 80), VTColor::srgb(1, 0, 0));
        second = addFilled(QRectF(120, 0, 80, 80), VTColor::srgb(0, 0, 1));
        locked = addFilled(QRectF(0, 90, 200, 10), VTColor::srgb(0, 1, 0));
        doc.withoutUndo([&] { locked->setIsLocked(true); });

        window.resize(300, 300);
        container = new FilteringContainer(&window);
        container->setGeometry(0, 0, 300, 300);
        view = new StencilPaletteView(container);
        view->setHost(&host);
        view->setGraphModel(doc.canvas);
        view->setFrame(QRect(0, 0, 200, 100));
        window.show();
        QApplication::setActiveWindow(&window);
    }

    GraphicPtr addFilled(const QRectF &rect, const VTColor &color)
    {
        auto shape = ShapedGraphic::make(rect);
        giveFillAndStroke(*shape, color, 0);
        doc.withoutUndo([&] { doc.canvas->addGraphic(shape, doc.canvas->layerAtIndex(0)); });
        return shape;
    }

    VTSelection &selection() { return *view->selection(); }
    GraphicList selected() { return selection().selectedGraphics(); }
    static QPoint at(double x, double y) { return QPoint(int(x), int(y)); }
    /// A click, then the second press as a double-click event, then its release.
    void doubleClick(Qt::KeyboardModifiers modifiers, QPoint point)
    {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, point);
        QTest::mouseDClick(view, Qt::LeftButton, modifiers, point);
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, point);
    }

    DocumentFixture doc;
    FakeHost host;
    QWidget window;
    FilteringContainer *container = nullptr;
    StencilPaletteView *view = nullptr;
    GraphicPtr first, second, locked;
};

TEST_F(StencilFixture, ContentFitsTheFrame)
{
    ASSERT_EQ(view->contentRect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(view->heightForWidth(100, 30), 50);
    EXPECT_EQ(view->heightForWidth(300, 30), 100);
    EXPECT_EQ(view->heightForWidth(300, 130), 130);
    EXPECT_EQ(view->heightForWidth(151, 10), 76) << "rounded up";

    view->setFrame(QRect(0, 0, 100, 50));
    EXPECT_EQ(view->bounds(), QRectF(0, 0, 200, 100)) << "narrower: the whole content, scaled down";
    EXPECT_DOUBLE_EQ(view->pixelsPerPoint(), 0.5);
    view->setFrame(QRect(0, 0, 260, 120));
    EXPECT_EQ(view->bounds(), QRectF(-30, 0, 260, 120)) << "wider: full size, centred horizontally";
    EXPECT_EQ(view->documentToView(QPointF(0, 0)), QPointF(30, 0));
    EXPECT_EQ(view->size(), QSize(260, 120)) << "the frame stays as the host set it";

    StencilPaletteView empty;
    EXPECT_EQ(empty.contentRect(), QRectF());

    // A canvas of fixed size is shown whole, an empty autosizing one as one small page.
    DocumentFixture fixed;
    empty.setGraphModel(fixed.canvas);
    EXPECT_EQ(empty.contentRect(), fixed.canvas->finiteCanvasRect());
    fixed.withoutUndo([&] { fixed.canvas->setCanvasSizingMode(VTCanvasSizingMode::Autosizing); });
    EXPECT_EQ(empty.contentRect().size(), QSizeF(20, 20));

    // New graphics widen the content, and the view follows.
    view->setFrame(QRect(0, 0, 150, 80));
    addFilled(QRectF(200, 0, 100, 40), VTColor::srgb(0, 0, 0));
    EXPECT_EQ(view->bounds(), QRectF(0, 0, 300, 100));
}

TEST(StencilPaletteSize, ContentReachesFromTheCanvasCornerToTheGraphicsAndIsCentred)
{
    ensureApplication();
    DocumentFixture doc;
    doc.withoutUndo([&] { doc.canvas->setCanvasSizingMode(VTCanvasSizingMode::Autosizing); });
    doc.addShape(QRectF(50, 10, 100, 50));
    StencilPaletteView view;
    view.setGraphModel(doc.canvas);
    const QRectF content = view.contentRect();
    ASSERT_EQ(content.topLeft(), QPointF(0, 0)) << "from the canvas's corner";
    ASSERT_NEAR(content.right(), 150, 1);
    view.setFrame(QRect(0, 0, int(content.width()) + 60, 80));
    EXPECT_NEAR(view.documentToView(content.topLeft()).x(), 30, 0.5) << "thirty points free on either side";
    EXPECT_DOUBLE_EQ(view.documentToView(content.topLeft()).y(), 0);
}

TEST_F(StencilFixture, ClicksSelectAndEmptyAreaStartsARubberBand)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(40, 40));
    EXPECT_EQ(selected(), GraphicList {first});

    // Shift on the empty area keeps the selection; a plain press clears it and starts a band.
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, at(100, 40));
    EXPECT_TRUE(view->isTrackingRubberband());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, at(100, 40));
    EXPECT_EQ(selected(), GraphicList {first});
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(100, 40));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(view->isTrackingRubberband());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(100, 40));

    // The Meta-click (the platform's control-click) does nothing at all.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(160, 40));
    QTest::mouseClick(view, Qt::LeftButton, Qt::MetaModifier, at(40, 40));
    EXPECT_EQ(selected(), GraphicList {second});
    EXPECT_FALSE(view->isTrackingRubberband());
}

TEST_F(StencilFixture, LockedGraphicsClearTheSelection)
{
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(40, 40));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(100, 95));
    EXPECT_FALSE(selection().graphicIsSelected(first.get()));
    EXPECT_TRUE(view->isTrackingRubberband()) << "without a link: a rubber band";
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(100, 95));

    // With a link the click follows it (a script cannot run here; it fails quietly).
    doc.withoutUndo([&] { locked->setLink(std::make_shared<const Link>(Link::withScriptSource("beep"))); });
    QTest::mouseMove(view, at(100, 95));
    EXPECT_EQ(view->targetGraphic(), locked.get());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(view->targetHighlightMode(), StencilPaletteView::LinkTargetHighlightMode);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(40, 40));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(100, 95));
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(view->isTrackingRubberband());
    EXPECT_EQ(view->targetGraphic(), nullptr) << "the click also ends the hover";
    EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StencilFixture, LinkHoverFollowsThePointer)
{
    doc.withoutUndo([&] { locked->setLink(std::make_shared<const Link>(Link::withURLString("https://example.org"))); });
    QTest::mouseMove(view, at(40, 40));
    EXPECT_EQ(view->targetGraphic(), nullptr) << "unlocked graphics are no link targets";
    QTest::mouseMove(view, at(150, 95));
    EXPECT_EQ(view->targetGraphic(), locked.get());
    QTest::mouseMove(view, at(100, 40));
    EXPECT_EQ(view->targetGraphic(), nullptr);
    EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StencilFixture, DoubleClickCopiesIntoTheDocument)
{
    doubleClick(Qt::NoModifier, at(40, 40));
    ASSERT_EQ(host.copied.size(), 1u);
    EXPECT_EQ(host.copied.front(), first);
    EXPECT_FALSE(host.resetInheritanceAsked);

    // With two graphics selected a double-click does no more than a click.
    selection().clearAndSelectGraphics({first, second});
    doubleClick(Qt::ShiftModifier, at(160, 40));
    EXPECT_EQ(host.copied.size(), 1u);

    CountingDelegate delegate;
    view->setDelegate(&delegate);
    selection().clearSelection();
    doubleClick(Qt::NoModifier, at(160, 40));
    EXPECT_EQ(delegate.calls, 1) << "a delegate takes the double-click instead";
    EXPECT_EQ(host.copied.size(), 1u);
    view->setDelegate(nullptr);
}

TEST_F(StencilFixture, StyleBrushTakesEveryMouseEvent)
{
    host.tool = StencilPaletteHost::StyleBrushTool;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(40, 40));
    QTest::mouseMove(view, at(150, 40));
    doubleClick(Qt::NoModifier, at(150, 40));
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(view->isTrackingRubberband());
    EXPECT_TRUE(host.copied.empty());
    EXPECT_GE(host.toolDowns, 2);
    EXPECT_GE(host.toolMoves, 1);
}

TEST_F(StencilFixture, FilteredOutGraphicsAreFadedAndCannotBeHit)
{
    container->filter = GraphicList {second};
    EXPECT_EQ(view->graphicUnderPoint(QPointF(40, 40)), nullptr);
    EXPECT_EQ(view->graphicUnderPoint(QPointF(160, 40)), second);
    EXPECT_EQ(view->graphicsIntersectingRect(QRectF(0, 0, 200, 85)), GraphicList {second});

    const QImage picture = view->grab().toImage();
    const QColor background = picture.pixelColor(100, 40);
    const QColor faded = picture.pixelColor(40, 40);
    const QColor shown = picture.pixelColor(160, 40);
    EXPECT_NEAR(faded.green(), background.green(), 0.15 * 255) << "red at a tenth of its opacity";
    EXPECT_GT(faded.red() - faded.green(), 5) << "still tinted red";
    EXPECT_GT(shown.blue(), 200);
    EXPECT_LT(shown.red(), 40) << "a matching graphic is drawn as it is";

    container->filter.reset();
    EXPECT_EQ(view->graphicUnderPoint(QPointF(40, 40)), first);
}

TEST_F(StencilFixture, SelectionNoticesAndFocus)
{
    int notices = 0;
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(StencilPaletteView::StencilSelectionDidChange), view, [&](const Notification &) { ++notices; });
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(40, 40));
    EXPECT_GE(notices, 1);

    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    ASSERT_TRUE(view->hasFocus());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(selected().empty()) << "losing the focus clears the selection";
}

TEST_F(StencilFixture, StencilActionsGoToTheHost)
{
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("Flowchart.vtstencil"));
    doc.document.setFileURL(file);
    view->copyStencil();
    EXPECT_EQ(host.edited, QUrl::fromLocalFile(file));
    view->newStencil();
    EXPECT_EQ(host.newPalettes, 1);

    // A new canvas keeps the host.
    view->setGraphModel(doc.canvas);
    view->newStencil();
    EXPECT_EQ(host.newPalettes, 2);
}

} // namespace

TEST_F(StencilFixture, TheKeptPictureFollowsChangesAndShowsMagnets)
{
    const auto pixel = [&](const QPointF &canvasPoint) {
        return view->grab().toImage().pixelColor(view->documentToView(canvasPoint).toPoint());
    };
    EXPECT_GT(pixel(QPointF(40, 40)).red(), 200);
    EXPECT_FALSE(view->paletteDrawingCache().isEmpty()) << "the picture is kept once drawn";

    // A change of a graphic reaches the picture.
    doc.withoutUndo([&] { giveFillAndStroke(*first, VTColor::srgb(0, 1, 0), 0); });
    const QColor changed = pixel(QPointF(40, 40));
    EXPECT_GT(changed.green(), 200);
    EXPECT_LT(changed.red(), 40);

    // Magnets show where the document shows them.
    auto *magnetic = dynamic_cast<ShapedGraphic *>(second.get());
    ASSERT_TRUE(magnetic);
    doc.withoutUndo([&] { magnetic->setMagnets({ConnectionMagnet(QPointF(0, 0))}); });
    const QPointF magnet = magnetic->actualMagnetLocation(0);
    ASSERT_EQ(magnet, QPointF(160, 40)) << "the middle of the blue square";
    const QColor without = pixel(magnet);
    doc.withoutUndo([&] { doc.portfolio().setMagnetsVisible(true); });
    const QColor with = pixel(magnet);
    EXPECT_NE(with, without);
    EXPECT_GT(with.red(), 150) << "the mark's light centre lies on the blue square";
    EXPECT_LT(without.red(), 40);
    doc.withoutUndo([&] { doc.portfolio().setMagnetsVisible(false); });
    EXPECT_EQ(pixel(magnet), without);
}
