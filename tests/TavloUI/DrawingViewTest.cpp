// The canvas view's geometry, hit testing, invalidation and observation of the model.

#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/DrawingViews/CanvasSelectionView.h>
#include <TavloUI/DrawingViews/DrawingViewPreferences.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/DrawingViews/TavloWindowCommands.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the view goes first, while the view model it shows
// and the document behind that still exist. Keep `view` declared last.
struct ViewFixture : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        viewModel = std::make_shared<TestViewModel>(doc.canvas);
        view.setViewModel(viewModel);
    }

    // Lets the view hand its merged dirty region to Qt.
    static void nextTurn() { QCoreApplication::processEvents(); }

    DocumentFixture doc;
    std::shared_ptr<TestViewModel> viewModel;
    TavloView view;
};

} // namespace

TEST_F(ViewFixture, HitPaddingAndKnobScaleFollowTheZoom)
{
    struct Row
    {
        const char *name;
        double zoom;
        double padding;
        double knobScale;
    };
    // The padding is 5 divided by the zoom but never above 5 canvas points: zoom 2 gives 2.5,
    // while zoom 0.5 would give 10 and is held at 5. The knob scale is the plain inverse of the
    // zoom, with no such limit, so 0.5 gives 2.
    const Row rows[] = {{"zoom 1", 1.0, 5.0, 1.0}, {"zoom 2", 2.0, 2.5, 0.5}, {"zoom 0.5", 0.5, 5.0, 2.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        view.setZoom(row.zoom);
        EXPECT_DOUBLE_EQ(view.hitPadding(), row.padding);
        EXPECT_DOUBLE_EQ(view.knobScale(), row.knobScale);
        // The canvas measures 576 by 733 points, and fractions round up so that the last partial
        // pixel is kept: at zoom 0.5 the height is 366.5, which makes 367.
        EXPECT_EQ(view.size(), QSize(int(std::ceil(576 * row.zoom)), int(std::ceil(733 * row.zoom))));
    }
}

TEST_F(ViewFixture, HugeOrBrokenCanvasSizesKeepTheViewWithinWidgetLimits)
{
    // A hostile file may give any size; the view's pixel size must stay representable.
    const std::pair<QSizeF, QSize> rows[] = {
        {QSizeF(1e15, 1e15), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {QSizeF(1e300, 50), QSize(QWIDGETSIZE_MAX, 3200)},
    };
    for (const auto &[canvasSize, expected] : rows) {
        doc.canvas->setCanvasSize(canvasSize);
        // After the first row the view already stands at the maximum zoom, so going back to 1 is
        // what makes the next call a real change of zoom and sizes the view for the new canvas.
        view.setZoom(1);
        view.setZoom(TavloView::MaximumZoom); // a new zoom sizes the view anew
        // Each axis is limited by itself: in the second row the width hits the widget limit, while
        // the height is still 50 points times the maximum zoom of 64, which is 3200.
        EXPECT_EQ(view.size(), expected) << canvasSize.width() << " x " << canvasSize.height();
    }
    // NaN and negative extents come out as 0 instead of reaching the conversion to int. An
    // ordinary extent rounds up: 10.2 at zoom 2 is 20.4, so 21.
    EXPECT_EQ(TavloView::pixelExtent(std::nan(""), 2), 0);
    EXPECT_EQ(TavloView::pixelExtent(-5, 2), 0);
    EXPECT_EQ(TavloView::pixelExtent(10.2, 2), 21);
    // The canvas still has the last row's size of 1e300 by 50 here, so this view has to cope with
    // an extreme width as well.
    CanvasSelectionView selection;
    selection.setGraphModel(doc.canvas);
    selection.grab(); // paints with a cached picture of the canvas; must neither crash nor hang
}

TEST_F(ViewFixture, GraphicUnderPointFollowsTheHitRules)
{
    // The layout keeps the answers apart at zoom 1, where the padding is 5. The line runs 50
    // points below the big shape, so a point at y = 253 is 3 from the line and 53 from the shape.
    // The locked shape lies over the big one, and the tiny one, covering 300 to 302, is far from
    // all others.
    auto big = doc.addShape(QRectF(0, 0, 200, 200));
    auto line = LineGraphic::make({{0, 250}, {200, 250}});
    doc.withoutUndo([&] { doc.canvas->addGraphic(line, doc.canvas->layerAtIndex(0)); });
    auto lockedFront = doc.addShape(QRectF(50, 50, 20, 20));
    doc.withoutUndo([&] { lockedFront->setIsLocked(true); });
    auto tiny = doc.addShape(QRectF(300, 300, 2, 2));

    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 100)), big);
    // A line within the padding wins at once.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 253)), line);
    // A locked graphic hit exactly is answered with option 4 only.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(60, 60)), lockedFront);
    // Passing 0 replaces the default options, which include option 4. The locked shape is then
    // passed over and the search goes on to the big shape behind it.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(60, 60), 0), big);
    // A point on a graphic's text answers that graphic at once, locked or not; a line has no text.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(60, 60), CanvasQuery::TextAreaWins), lockedFront);
    // The point lies exactly on the line, so the ordinary hit test still finds it even though the
    // text option has nothing to match.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 250), CanvasQuery::TextAreaWins), line);
    // A tiny graphic hit within the padding is answered; far away nothing.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(304, 304)), tiny);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(500, 500)), nullptr);
    // Only lines.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 100), CanvasQuery::OnlyLines), nullptr);

    // Hidden and locked layers are not searched (locked ones only with option 2).
    VTLayer *layer = doc.canvas->layerAtIndex(0);
    // The shape itself stays unlocked; the lock on its layer alone is enough to take it out of the
    // default search.
    doc.withoutUndo([&] { layer->setLocked(true); });
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 100)), nullptr);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 100), CanvasQuery::SearchLockedLayers), big);
    // The layer is unlocked in the same step, so that the null answer below can only come from its
    // being hidden. The option for locked layers doesn't bring hidden ones back.
    doc.withoutUndo([&] {
        layer->setLocked(false);
        layer->setVisible(false);
    });
    EXPECT_EQ(view.graphicUnderPoint(QPointF(100, 100), CanvasQuery::SearchLockedLayers), nullptr);
}

TEST_F(ViewFixture, FocusLimitsHitsAndRectangleQueries)
{
    auto a = doc.addShape(QRectF(0, 0, 50, 50));
    auto b = doc.addShape(QRectF(100, 0, 50, 50));
    // With a focus set, graphics outside it are passed over even when the point is in their
    // middle, as (25, 25) is for `a`.
    viewModel->setFocus({b});
    EXPECT_EQ(view.graphicUnderPoint(QPointF(25, 25)), nullptr);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(125, 25)), b);
    // The rectangle covers both shapes completely, so only the focus can keep `a` out of the
    // result.
    EXPECT_EQ(view.graphicsIntersectingRect(QRectF(0, 0, 200, 60)), GraphicList {b});
}

TEST_F(ViewFixture, RectangleQueriesTellEnclosedFromIntersecting)
{
    auto inside = doc.addShape(QRectF(10, 10, 20, 20));
    // This shape spans x from 90 to 130 and the band ends at 100, so 10 points of it overlap:
    // enough to intersect, not to be enclosed.
    auto across = doc.addShape(QRectF(90, 10, 40, 20));
    const QRectF band(0, 0, 100, 100);
    const GraphicList intersecting = view.graphicsIntersectingRect(band);
    // Intersecting includes enclosed graphics, hence two results here and one below.
    EXPECT_EQ(intersecting.size(), 2u);
    EXPECT_EQ(view.graphicsEnclosedByRect(band), GraphicList {inside});
}

TEST_F(ViewFixture, InvalidationPaddingFollowsThePresentationHighlight)
{
    ScopedPreferences preferences;
    auto shape = doc.addShape(QRectF(100, 100, 50, 50));
    const QRectF raw = view.rawInvalidationRectForGraphic(*shape);
    // Measures how far the left edge moved outwards from the unpadded rectangle, in canvas points.
    // The other three edges are not looked at.
    auto padding = [&](const QRectF &r) { return raw.left() - r.left(); };

    EXPECT_NEAR(padding(view.invalidationRectForGraphic(*shape)), 7.0, 1.0);
    VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightWidth)->setDoubleValue(20.0);
    EXPECT_NEAR(padding(view.invalidationRectForGraphic(*shape)), 7.0, 1.0); // no presentation highlight shown
    // The width preference counts only once a highlight mode with this bit is on; from then on the
    // padding is its 20 instead of the usual 7.
    view.setTargetHighlightMode(0x100);
    EXPECT_NEAR(padding(view.invalidationRectForGraphic(*shape)), 20.0, 1.0);
    // The union of several graphics is always padded by 7.
    EXPECT_NEAR(padding(view.invalidationRectForGraphics({shape})), 7.0, 1.0);
    // At zoom 2 the padding is in window units: half as many canvas points.
    view.setTargetHighlightMode(0);
    // The mode is back at 0, so the base is 7 again and 7 / 2 = 3.5. `raw` was taken at zoom 1 and
    // is still the reference, which requires the unpadded rectangle not to depend on the zoom.
    view.setZoom(2.0);
    EXPECT_NEAR(padding(view.invalidationRectForGraphic(*shape)), 3.5, 0.5);
}

TEST(PresentationHighlight, ModeAndWidthComeFromTheDefaults)
{
    ScopedPreferences preferences;
    struct Row
    {
        const char *name;
        int behavior;
        bool badge;
        quint64 mode;
    };
    // The modes are sums of bits: 1 is in every result, outline adds 0x80, fill adds 0x100 and the
    // badge adds 8, so fill with badge is 0x100 + 1 + 8 = 0x109. Behaviour 2 drops the badge,
    // whereas an unknown value such as 7 keeps it and gives 9.
    const Row rows[] = {{"outline", 0, false, 0x81}, {"outline with badge", 0, true, 0x89},
                        {"fill", 1, false, 0x101},   {"fill with badge", 1, true, 0x109},
                        {"badge ignored", 2, true, 1}, {"unknown", 7, false, 1},
                        {"unknown with badge", 7, true, 9}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBehavior)->setIntegerValue(row.behavior);
        VFPreference::preferenceForKey(DrawingViewPreferences::PresentationHighlightBadge)->setBoolValue(row.badge);
        // The mode is read from the preferences on each call, so a changed value takes effect
        // without a view having to be told.
        EXPECT_EQ(VTAbstractDrawingView::presentationHighlightMode(), row.mode);
    }
    // Nothing above sets the width or the colour, so these are the defaults. A width left over
    // from another test, such as the 20 set for the invalidation padding, would show up here.
    EXPECT_DOUBLE_EQ(VTAbstractDrawingView::presentationHighlightWidth(), 1.0);
    EXPECT_EQ(VTAbstractDrawingView::presentationHighlightColor(), QColor(Qt::red));
}

TEST_F(ViewFixture, ChangesBecomeOneDirtyRegionPerTurn)
{
    view.resize(view.size()); // make sure the geometry is final
    auto shape = doc.addShape(QRectF(10, 10, 20, 20));
    // Adding the shape dirtied the view too. That region is handed over first, so that what is
    // pending later comes from the two moves alone.
    nextTurn();
    ASSERT_TRUE(view.pendingDirtyRegion().isEmpty());

    // Both moves happen in one turn, so the view has to gather the old and the new place of each
    // before anything is painted.
    doc.withoutUndo([&] { shape->setBounds(QRectF(300, 300, 20, 20)); });
    doc.withoutUndo([&] { shape->setBounds(QRectF(400, 400, 20, 20)); });
    const QRegion dirty = view.pendingDirtyRegion();
    EXPECT_TRUE(dirty.contains(QPoint(20, 20)));   // where it was first
    EXPECT_TRUE(dirty.contains(QPoint(310, 310))); // where it passed
    EXPECT_TRUE(dirty.contains(QPoint(410, 410))); // where it is
    // This point is inside the bounding box of the three places but in none of them, so it tells a
    // true union of rectangles from one big rectangle around them.
    EXPECT_FALSE(dirty.contains(QPoint(200, 200)));
    nextTurn();
    EXPECT_TRUE(view.pendingDirtyRegion().isEmpty());
}

TEST_F(ViewFixture, ObservationMovesWithTheShownCanvas)
{
    VTModel *other = nullptr;
    doc.withoutUndo([&] { other = doc.portfolio().addModel(); });
    auto onFirst = doc.addShape(QRectF(10, 10, 20, 20));
    nextTurn();

    // Switching the canvas dirties the view itself, so a turn has to pass before the edit below
    // can be judged.
    viewModel->setCurrentModel(other);
    nextTurn();
    doc.withoutUndo([&] { onFirst->setBounds(QRectF(12, 12, 20, 20)); });
    EXPECT_TRUE(view.pendingDirtyRegion().isEmpty()) << "edits of a canvas no longer shown repaint nothing";

    auto onOther = makeShape(QRectF(50, 50, 10, 10));
    doc.withoutUndo([&] { other->addGraphic(onOther); });
    EXPECT_TRUE(view.pendingDirtyRegion().contains(QPoint(55, 55)));
    nextTurn();

    // A view model that replaced the old one is the only one followed.
    auto second = std::make_shared<TestViewModel>(doc.canvas);
    view.setViewModel(second);
    nextTurn();
    // The replaced view model still shows `other`, and the new one shows the first canvas. An edit
    // of `other` would leave a dirty region only if the view still listened through the old model.
    doc.withoutUndo([&] { onOther->setBounds(QRectF(52, 52, 10, 10)); });
    EXPECT_TRUE(view.pendingDirtyRegion().isEmpty());
    viewModel->setCurrentModel(doc.canvas);
    EXPECT_EQ(view.graphModel(), doc.canvas);
}

TEST_F(ViewFixture, LayerVisibilityRepaintsEverythingOtherLayerChangesNothing)
{
    VTLayer *layer = doc.canvas->layerAtIndex(0);
    nextTurn();
    doc.withoutUndo([&] { layer->setName(QStringLiteral("Renamed")); });
    EXPECT_TRUE(view.pendingDirtyRegion().isEmpty());
    // This test adds no graphic, so the dirty rectangle can't be the sum of changed graphics:
    // hiding a layer marks the whole view.
    doc.withoutUndo([&] { layer->setVisible(false); });
    EXPECT_EQ(view.pendingDirtyRegion().boundingRect(), view.rect());
}

TEST_F(ViewFixture, EditsOfASharedLayerRepaintTheCanvasShowingIt)
{
    VTModel *master = nullptr;
    doc.withoutUndo([&] {
        auto made = std::make_shared<VTModel>();
        made->setIsMasterModel(true);
        doc.portfolio().insertMasterModel(made, 0);
        // `made` ends with this block. The raw pointer stays usable afterwards because the
        // portfolio shares ownership of the master.
        master = made.get();
        master->addLayerAtIndex(0);
    });
    auto shared = makeShape(QRectF(100, 100, 10, 10));
    doc.withoutUndo([&] { master->addGraphic(shared, master->layerAtIndex(0)); });
    doc.withoutUndo([&] { doc.canvas->addMasterModel(*master, 0); });
    nextTurn();
    // The edited shape belongs to the master's layer and not to the shown canvas, so the view
    // learns of it only by following shared layers as well.
    doc.withoutUndo([&] { shared->setBounds(QRectF(200, 200, 10, 10)); });
    EXPECT_TRUE(view.pendingDirtyRegion().contains(QPoint(205, 205)));
    // Shared graphics are found only when master layers are searched.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(205, 205)), nullptr);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(205, 205), CanvasQuery::SearchMasterLayers), shared);
}

TEST_F(ViewFixture, PaintingDrawsTheCanvasAndTheSelection)
{
    auto shape = doc.addShape(QRectF(20, 20, 40, 40));
    viewModel->currentSelection()->selectGraphic(shape);
    // The small size keeps the grabbed picture small yet includes both sampled points: (150, 150)
    // is clear of the shape, which ends at 60, and (20, 40) is halfway down its left edge.
    view.resize(200, 200);
    const QImage picture = view.grab().toImage();
    EXPECT_EQ(picture.pixelColor(150, 150), QColor(Qt::white));
    EXPECT_NE(picture.pixelColor(20, 40), QColor(Qt::white)) << "the shape's outline is drawn";
}

TEST_F(ViewFixture, TheWindowPaintsTheCanvasBackgroundAsExportsDo)
{
    // On a scale of 255 these components are 255, 229.5 and 153. The tolerance of 2 below absorbs
    // rounding and colour conversion.
    giveFillAndStroke(*doc.canvas->canvasBackgroundGraphic(), VTColor::srgb(1, 0.9, 0.6), 0);
    view.resize(200, 200);
    const QImage picture = view.grab().toImage();
    const QColor painted = picture.pixelColor(150, 150);
    EXPECT_EQ(painted.red(), 255);
    EXPECT_NEAR(painted.green(), 230, 2);
    EXPECT_NEAR(painted.blue(), 153, 2);
}

TEST_F(ViewFixture, MagnetsLinksAndNotesShowAsTheDocumentSays)
{
    VTPortfolio &portfolio = *doc.canvas->portfolio();
    // Each pair joins a setter of the portfolio with the matching getter of the view, so the state
    // is changed in the document and read back through the view, with no refresh in between.
    // Setting both true and false makes the starting value irrelevant.
    const std::pair<void (VTPortfolio::*)(bool), bool (TavloView::*)() const> flags[] = {
        {&VTPortfolio::setMagnetsVisible, &TavloView::areMagnetsVisible},
        {&VTPortfolio::setLinksVisible, &TavloView::areLinksVisible},
        {&VTPortfolio::setNotesVisible, &TavloView::areNotesVisible},
    };
    for (const auto &[set, shown] : flags) {
        (portfolio.*set)(true);
        EXPECT_TRUE((view.*shown)());
        (portfolio.*set)(false);
        EXPECT_FALSE((view.*shown)());
    }
}

TEST(CanvasSelectionView, ModesAndPicks)
{
    // A QWidget can't be constructed without a QApplication, so this has to come before the view
    // below.
    ensureApplication();
    DocumentFixture doc;
    auto shape = doc.addShape(QRectF(20, 20, 40, 40));
    CanvasSelectionView view;
    view.setGraphModel(doc.canvas);
    EXPECT_EQ(view.mode(), CanvasSelectionView::Mode::Graphic);
    EXPECT_EQ(view.selectedGraphic(), nullptr);

    // Every setter both stores its pick and switches the mode, and the centre follows the latest
    // mode. The rectangle gives (10 + 20 / 2, 10 + 40 / 2) = (20, 30), the shape (40, 40).
    view.setSelectedPoint(QPointF(5, 6));
    EXPECT_EQ(view.mode(), CanvasSelectionView::Mode::Point);
    EXPECT_EQ(view.centerPointOfSelection(), QPointF(5, 6));
    view.setSelectedRect(QRectF(10, 10, 20, 40));
    EXPECT_EQ(view.mode(), CanvasSelectionView::Mode::Rectangle);
    EXPECT_EQ(view.centerPointOfSelection(), QPointF(20, 30));
    view.setSelectedGraphic(shape);
    EXPECT_EQ(view.mode(), CanvasSelectionView::Mode::Graphic);
    EXPECT_EQ(view.centerPointOfSelection(), QPointF(40, 40));
    // Setting the model drops the picked graphic even when it is the same canvas as before.
    view.setGraphModel(doc.canvas);
    EXPECT_EQ(view.selectedGraphic(), nullptr);
}

TEST_F(ViewFixture, DragsCarryLabelsInCanvasOrderWithoutLockedGraphics)
{
    auto back = doc.addShape(QRectF(0, 0, 20, 20));
    auto line = LineGraphic::make({{0, 100}, {200, 100}});
    // The label is never added to the canvas directly; it is attached to the line only, so it can
    // reach the drag only through the line.
    GraphicPtr label = makeShape(QRectF(0, 0, 30, 10));
    auto locked = doc.addShape(QRectF(50, 50, 20, 20));
    doc.withoutUndo([&] {
        doc.canvas->addGraphic(line, doc.canvas->layerAtIndex(0));
        line->addLabel(label);
        locked->setIsLocked(true);
    });
    const GraphicList order = doc.canvas->graphics();
    // Three go in and three come out: the locked shape is dropped and the line's label is added.
    const GraphicList dragged = view.graphicsToDrag({back, locked, line});
    ASSERT_EQ(dragged.size(), 3u);
    EXPECT_EQ(std::count(dragged.begin(), dragged.end(), label), 1) << "a line's label goes with it";
    EXPECT_EQ(std::count(dragged.begin(), dragged.end(), locked), 0);
    // A graphic missing from the canvas's list gets the rank `order.size()`, behind all listed
    // ones.
    auto rank = [&](const GraphicPtr &g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
    EXPECT_LT(rank(dragged[1]), rank(dragged[2])) << "listed graphics follow the canvas's order";

    // No drag takes over the data here, so the test has to own and delete it.
    std::unique_ptr<QMimeData> data(view.dragData({back}, false));
    for (const QString &type : {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG,
                                PasteboardTypes::TIFF})
        EXPECT_TRUE(data->hasFormat(type)) << type.toStdString();
}

TEST_F(ViewFixture, ADragStartsOnlyWhileTheButtonIsDownAndWithinASecond)
{
    auto shape = doc.addShape(QRectF(20, 20, 40, 40));
    // `buttons` gives the state after the event, so it is empty for a release. sendEvent delivers
    // at once, so the view has seen the press or release when this returns.
    auto press = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(30, 30), QPointF(30, 30), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    int ended = 0;
    // The view posts this notification when a drag ends, so the count tells whether a drag really
    // ran, apart from what dragGraphics returns.
    auto token = NotificationCenter::defaultCenter().addObserver(TavloView::FlagsChangedNotification, nullptr,
                                                                 [&](const Notification &) { ++ended; });
    EXPECT_FALSE(view.dragGraphics({shape}, QPoint(30, 30))) << "no button went down";
    press(QEvent::MouseButtonPress);
    press(QEvent::MouseButtonRelease);
    EXPECT_FALSE(view.dragGraphics({shape}, QPoint(30, 30))) << "a click, not a drag";
    press(QEvent::MouseButtonPress);
    // The extra 100 ms put the wait clearly past the limit.
    QThread::msleep(TavloView::DragStartWindowMilliseconds + 100);
    EXPECT_FALSE(view.dragGraphics({shape}, QPoint(30, 30))) << "held still for more than a second";
    EXPECT_EQ(ended, 0) << "no drag ran";

    // A prompt move drags; its end is announced (nothing takes the drop here).
    press(QEvent::MouseButtonPress);
    // The press just before starts the time anew, although the previous one was never released.
    // The drag has finished when the call returns, so its end can be checked right away.
    view.dragGraphics({shape}, QPoint(30, 30));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(view.draggingGraphics().empty());
}

TEST_F(ViewFixture, TheDragImageIsTheRenderingAtHalfOpacity)
{
    auto shape = doc.addShape(QRectF(0, 0, 40, 20));
    const QImage image = TavloView::dragImageWithGraphics({shape}, 2.0, doc.canvas);
    ASSERT_FALSE(image.isNull());
    // 40 points at scale 2 make 80 pixels; the image may be larger to hold what is drawn outside
    // the bounds.
    EXPECT_GE(image.width(), 80);
    // Empty background and smoothed edges are more transparent than the drawing, so the most
    // opaque pixel is the one that shows the opacity applied. Half of 255 is about 128: a blank
    // image would give 0 and a full rendering 255, both outside the accepted range.
    int maximumAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            maximumAlpha = std::max(maximumAlpha, qAlpha(image.pixel(x, y)));
    EXPECT_GT(maximumAlpha, 100);
    EXPECT_LT(maximumAlpha, 140);
}

namespace {

// A window controller that records what the view asks of it.
class RecordingCommands : public TavloWindowCommands
{
public:
    void animateTargetWith(const ConnectionMagnet *, Graphic *graphic) override { animated.push_back(graphic); }
    void newReferenceGraphicsEditorWithFocusOn(const GraphicList &graphics, bool newWindow) override
    {
        editors.push_back({graphics, newWindow});
    }
    // Does no replacing; it returns whatever the test put in `answer`, which is null until set.
    GraphicPtr replaceReference(const GraphicPtr &reference, const GraphicPtr &instance) override
    {
        replacements.push_back({reference, instance});
        return answer;
    }
    QWidget *commandWindow() const override { return window; }

    // Pointers are kept for comparison only and never dereferenced.
    std::vector<Graphic *> animated;
    std::vector<std::pair<GraphicList, bool>> editors;
    std::vector<std::pair<GraphicPtr, GraphicPtr>> replacements;
    GraphicPtr answer;
    QWidget *window = nullptr;
};

// Answers the open question over `window` with the button titled `title`.
void answerQuestion(QWidget &window, const QString &title)
{
    // The view's call returns while its question is still open, so pending events run first to let
    // the box appear.
    QCoreApplication::processEvents();
    const auto boxes = window.findChildren<QMessageBox *>();
    // The box must be a child of the window the controller names, and the only one: a box left by
    // an earlier case would make two. A failed ASSERT leaves this helper only; the calling test
    // goes on.
    ASSERT_EQ(boxes.size(), 1);
    QMessageBox *box = boxes.front();
    EXPECT_EQ(box->text(), QStringLiteral("Update the Reference Object from this Instance?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Any customizations which have been made to this instance will be moved to the reference object."));
    const auto buttons = box->buttons();
    // Finding the button by its title keeps this independent of the order in which a platform lays
    // the buttons out.
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&](QAbstractButton *b) { return b->text() == title; });
    ASSERT_NE(found, buttons.end());
    (*found)->click();
    QCoreApplication::processEvents();
    // processEvents doesn't carry out deferred deletions, so they are sent explicitly. Otherwise
    // the closed box would still be a child of the window and the next question would be counted
    // as the second.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed question goes
}

} // namespace

TEST_F(ViewFixture, ReferenceCommandsAndMagnetsGoToTheWindowController)
{
    auto shape = doc.addShape(QRectF(0, 0, 20, 20));
    view.editReferenceGraphic(shape); // no controller: nothing happens
    view.updateReferenceFromSelectedInstance();

    RecordingCommands commands;
    viewModel->commands = &commands;
    // A null graphic opens no editor: of the three calls here only two are recorded.
    view.editReferenceGraphic(nullptr);
    view.editReferenceGraphic(shape);
    view.editReferenceGraphicInNewWindow(shape);
    ASSERT_EQ(commands.editors.size(), 2u);
    EXPECT_EQ(commands.editors[0], std::make_pair(GraphicList {shape}, false));
    EXPECT_EQ(commands.editors[1], std::make_pair(GraphicList {shape}, true));
    view.animateTargetWithMagnet(nullptr, shape.get());
    EXPECT_EQ(commands.animated, std::vector<Graphic *> {shape.get()});
}

TEST_F(ViewFixture, UpdatingAReferenceAsksFirstAndSelectsTheReplacement)
{
    QWidget window;
    window.show();
    RecordingCommands commands;
    commands.window = &window;
    viewModel->commands = &commands;
    auto reference = doc.addShape(QRectF(0, 0, 20, 20));
    auto instance = doc.addShape(QRectF(40, 0, 20, 20));
    auto plain = doc.addShape(QRectF(80, 0, 20, 20));
    // The ASSERT leaves only the lambda when it fails, not the test.
    doc.withoutUndo([&] { ASSERT_TRUE(instance->setReferenceGraphic(reference)); });
    auto replacement = doc.addShape(QRectF(0, 40, 20, 20));
    commands.answer = replacement;

    struct Case
    {
        const char *name;
        GraphicPtr selected;
        QString button;
        size_t replacements;
    };
    // The middle case is still asked the question, since the helper insists on finding one; it is
    // after Update that a graphic without a reference leads to no replacement.
    const Case cases[] = {
        {"cancel changes nothing", instance, QStringLiteral("Cancel"), 0},
        {"a graphic without a reference changes nothing", plain, QStringLiteral("Update"), 0},
        {"update replaces the reference", instance, QStringLiteral("Update"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied for each case, so that the counts don't add up over the cases.
        commands.replacements.clear();
        view.selection()->clearAndSelectGraphic(c.selected);
        view.updateReferenceFromSelectedInstance();
        answerQuestion(window, c.button);
        // Must stop the test on a mismatch, because the first entry is read below.
        ASSERT_EQ(commands.replacements.size(), c.replacements);
        if (c.replacements) {
            EXPECT_EQ(commands.replacements[0], std::make_pair(reference, instance));
            // What gets selected is the graphic the controller returned, taking the place of the
            // instance selected before.
            EXPECT_TRUE(view.selection()->graphicIsSelected(replacement.get()));
        }
    }
}

TEST_F(ViewFixture, DrawingSettingsCarryTheHighlightColoursAndImageFlags)
{
    view.setUseChitImages(true);
    VTDrawingViewProperties settings = view.drawingProperties();
    EXPECT_TRUE(settings.useChitImages);
    // Stays off, which shows that the two image flags are not mixed up.
    EXPECT_FALSE(settings.useDownscaledImages);
    EXPECT_EQ(settings.lockedHighlightColor, VTAbstractDrawingView::lockedHighlightColor());
    // Unfocused, every selection colour is the inactive highlight.
    EXPECT_EQ(settings.masterHighlightColor, settings.highlightColor);
    EXPECT_EQ(settings.artboardsHighlightColor, settings.highlightColor);
    EXPECT_NEAR(settings.highlightColor.alphaF(), 0.6, 0.01);

    view.setFocusPolicy(Qt::StrongFocus);
    view.show();
    // A widget has the focus only while its window is active, so the window is activated and
    // waited for before setFocus. Without the focus the inactive colours would remain and the
    // comparisons below would fail for the wrong reason.
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    ASSERT_TRUE(view.hasFocus());
    // The settings are a snapshot, so they have to be fetched again after the focus changed.
    settings = view.drawingProperties();
    // rgb() leaves the alpha out. The hue comes from the layer colour, while the opacity is the
    // highlight's own 0.6, checked separately below.
    EXPECT_EQ(settings.masterHighlightColor.rgb(), VTLayerClone::masterLayerColor().rgb());
    EXPECT_EQ(settings.artboardsHighlightColor.rgb(), VTLayer::artboardLayerColor().rgb());
    EXPECT_NE(settings.artboardsHighlightColor, settings.highlightColor);
    EXPECT_NEAR(settings.artboardsHighlightColor.alphaF(), 0.6, 0.01);
}
