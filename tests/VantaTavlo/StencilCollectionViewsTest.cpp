// The stencil palette's grid and list of one canvas, drawn offscreen: how many columns a width
// holds, which texts a list row shows as its settings choose, the thumbnails and their cache, the
// click, double-click and right-click rules, the one-second notes popover, and drops.
#include "common/TestPictures.h"
#include "support/AppTestSupport.h"

#include <VantaTavlo/Stencils/Views/StencilCollectionHost.h>
#include <VantaTavlo/Stencils/Views/StencilDisclosureView.h>
#include <VantaTavlo/Stencils/Views/StencilEditingState.h>
#include <VantaTavlo/Stencils/Views/StencilGraphicPopovers.h>
#include <VantaTavlo/Stencils/Views/StencilGridView.h>
#include <VantaTavlo/Stencils/Views/StencilListView.h>
#include <VantaTavlo/Stencils/Views/StencilThumbnails.h>

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/SidebarDragPayload.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;

namespace {

// Lets queued work finish before a test looks at the result. processEvents() alone leaves deferred
// deletions pending when it is called outside a running event loop, so they are sent by hand. The
// rounds repeat because handling one event may post another.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// A palette host that records what the views ask of it.
class RecordingHost : public StencilCollectionHost
{
public:
    // Compares addresses, so two graphics with equal contents still count as different.
    bool isSelected(const Graphic &graphic) const override { return selected == &graphic; }
    // Replaces the selection and notifies the observers even when the graphic was already
    // selected.
    void select(const GraphicPtr &graphic) override
    {
        selected = graphic.get();
        changed();
    }
    // The host holds one graphic at most, so toggling an unselected graphic replaces the selection
    // instead of adding to it.
    void toggleSelection(const GraphicPtr &graphic) override
    {
        selected = selected == graphic.get() ? nullptr : graphic.get();
        changed();
    }
    // Registers with the same list that changed() notifies, which is how a view hears of a
    // selection made directly by a test.
    NotificationToken observeSelection(std::function<void()> observer) override { return observers.add(std::move(observer)); }
    // Records the graphic it was asked to copy, not a copy, so a test can compare it with the
    // original. The flag keeps just the latest call's value.
    void insertCopy(const GraphicPtr &graphic, bool resetInheritance) override
    {
        inserted.push_back(graphic);
        insertedWithReset = resetInheritance;
    }
    bool isWritable() const override { return writable; }
    // Notes the index and reports success without reading the data or touching the canvas, so the
    // canvas still has its five graphics after a drop.
    bool dropGraphics(const QMimeData &, VTModel &, int index, QWidget *) override
    {
        drops.push_back(index);
        return true;
    }
    void fillObjectMenu(QMenu &, VTModel &, const GraphicPtr &) override {}
    bool hasEmptyCanvasMenu(const VTModel &) const override { return false; }

    void changed() { observers.notify(); }

    // A plain pointer that keeps nothing alive; it is compared but not followed here. Assigning it
    // directly would skip the notification that select() sends.
    const Graphic *selected = nullptr;
    GraphicList inserted;
    // Starts false, so a false value tells something only after a test has seen that `inserted` is
    // not empty.
    bool insertedWithReset = false;
    bool writable = true;
    std::vector<int> drops;
    CallbackList<> observers;
};

class StencilCollectionViewsTest : public ::testing::Test
{
protected:
    StencilCollectionViewsTest()
    {
        // The notification centre and undo manager are attached before the first canvas is added,
        // so the portfolio has both while it is being filled.
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] {
            VTModel *model = portfolio.addModel();
            for (int i = 0; i < 5; ++i) {
                // The shapes start 100 apart and grow by 10 in width: 40, 50, 60, 70 and 80, each
                // 30 high. Shape 1 is therefore 50 by 30, which the list test relies on for two
                // different dimension texts.
                GraphicPtr shape = ShapedGraphic::make(QRectF(10 + i * 100, 10, 40 + i * 10, 30));
                shape->setGraphicName(QStringLiteral("Shape %1").arg(i));
                model->addGraphic(shape);
            }
        });
        canvas = portfolio.models().front();
        collection = std::make_unique<GraphicCollectionViewModel>(canvas);
        // Canvas order, not the reversed display order.
        VFPreference::preferenceForKey(StencilCollectionView::ReversedOrderKey, true)->setBoolValue(false);
    }

    // Counts in canvas order whatever the display order setting says. There is no bounds check;
    // the fixture provides indexes 0 to 4.
    GraphicPtr graphic(int index) const { return collection->visibleGraphics.get()[std::size_t(index)]; }

    // Sends a press and a release with no modifier keys; `point` is in the view's own coordinates.
    static void click(QWidget *view, const QPoint &point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view, button, Qt::NoModifier, point);
    }

    // Order matters here: members are destroyed in reverse, so the collection goes before the
    // canvas pointer and portfolio, and those before the undo manager and notification centre.
    // `undo` also needs `center` to exist when it is built.
    Sandbox sandbox;
    NotificationCenter center;
    UndoManager undo{&center};
    VTPortfolio portfolio;
    VTModelPtr canvas;
    std::unique_ptr<GraphicCollectionViewModel> collection;
    RecordingHost host;
};

TEST_F(StencilCollectionViewsTest, TheGridFitsAsManyColumnsAsTheWidthHoldsAndWrapsTheRest)
{
    // Each column needs the thumbnail side, the 3-point gap and the 3-point insertion strip.
    struct Case
    {
        int width;
        double side;
        int columns;
    };
    // The cases agree with columns of side + 6 points and 8 between neighbours. At side 72, two
    // need 2 × 78 + 8 = 164, so 163 gives one, and three need 3 × 78 + 16 = 250. At side 48, five
    // need 5 × 54 + 32 = 302, so 300 gives four. A width too narrow for a single column, such as
    // 10, still gives one.
    const Case cases[] = {{10, 72, 1}, {78, 72, 1}, {163, 72, 1}, {164, 72, 2}, {250, 72, 3}, {300, 48, 4}, {310, 48, 5}, {2000, 24, 52}};
    for (const Case &c : cases)
        EXPECT_EQ(StencilGridView::columnsForWidth(c.width, c.side), c.columns) << c.width << " wide, side " << c.side;

    StencilGridView grid(*collection, host);
    grid.resize(250, 400);
    grid.show();
    const int side = int(PaletteConstants::shared().stencilImageSize().width());
    const int columns = StencilGridView::columnsForWidth(250, side);
    // With one column, the first-row comparison below would compare a cell with itself and prove
    // nothing.
    ASSERT_GE(columns, 2);
    EXPECT_EQ(grid.columnCount(), columns);
    EXPECT_EQ(grid.cellRect(0).top(), grid.cellRect(columns - 1).top()) << "the first row holds a column's worth";
    EXPECT_GT(grid.cellRect(columns).top(), grid.cellRect(0).top()) << "the next tile wraps";
    EXPECT_GE(grid.cellRect(0).width(), side + 6);
    grid.resize(120, 400);
    EXPECT_EQ(grid.columnCount(), StencilGridView::columnsForWidth(120, side));
    // The height is asked for two widths other than or equal to the current one, so it has to
    // follow from the argument and not from the grid's present size.
    EXPECT_GT(grid.heightForWidth(120), grid.heightForWidth(400)) << "narrower, taller";
    TestPictures::save(grid.grab(), QStringLiteral("stencil-grid.png"));
}

/// A tile as drawn straight onto `background`: its rounded frame filled with `fill`.
QImage tileDrawnDirectly(const QSize &size, const QColor &background, const QColor &fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The background goes in first because the antialiased pixels at the rounded corners blend
    // with whatever lies beneath them.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    // The half-pixel inset puts the centre of the 1-wide stroke at 0.5, so the frame covers
    // exactly the outermost row and column of pixels instead of being cut off at the image edge.
    tile.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    // Filled before it is stroked; the other way round the fill would cover the inner half of the
    // frame.
    painter.fillPath(tile, fill);
    painter.strokePath(tile, QPen(QColor(0x8e, 0x8e, 0x93), 1));
    return image;
}

/// Whether the four corners (8 by 8, clear of the thumbnail) of tile `index` of `shown` match
/// the tile drawn directly in `fill`.
::testing::AssertionResult cornersMatch(const QImage &shown, const StencilGridView &grid, int index, const QColor &fill)
{
    // Cell coordinates are used directly as pixel positions in `shown`, so the grabbed image must
    // have one pixel per widget point.
    const QRect cell = grid.cellRect(index);
    const QSize size(cell.width() - 6, cell.height()); // less the gap and the insertion strip
    // QRect::right() is the last column inside the cell, which belongs to the strip and not to the
    // tile. Sampling it there gives the expected tile the same backdrop as the real one.
    const QColor background = shown.pixelColor(cell.right(), cell.center().y()); // the strip
    const QImage expected = tileDrawnDirectly(size, background, fill);
    for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 8, 0), QPoint(0, size.height() - 8),
                                QPoint(size.width() - 8, size.height() - 8)})
        for (int y = corner.y(); y < corner.y() + 8; ++y)
            for (int x = corner.x(); x < corner.x() + 8; ++x) {
                const QColor want = expected.pixelColor(x, y);
                const QColor got = shown.pixelColor(cell.left() + x, cell.top() + y);
                // Each colour channel may differ by up to 2 to allow for rounding in blending;
                // alpha is not compared. The first pixel beyond that ends the check and is named
                // in the failure.
                if (std::abs(want.red() - got.red()) > 2 || std::abs(want.green() - got.green()) > 2 ||
                    std::abs(want.blue() - got.blue()) > 2)
                    return ::testing::AssertionFailure() << "tile " << index << " at " << x << "," << y << ": "
                                                         << qPrintable(got.name()) << " for " << qPrintable(want.name());
            }
    return ::testing::AssertionSuccess();
}

TEST_F(StencilCollectionViewsTest, TilesAreDrawnAsTheirFramedColourAtEverySizeAndSelection)
{
    StencilGridView grid(*collection, host);
    grid.resize(250, 400);
    grid.show();
    settle();
    // The unselected fill comes from the collection, so the test follows the canvas's own
    // background instead of assuming a colour.
    const QColor plain = collection->stencilBackgroundColor();
    QImage shown = grid.grab().toImage();
    EXPECT_TRUE(cornersMatch(shown, grid, 0, plain));
    EXPECT_TRUE(cornersMatch(shown, grid, 1, plain));

    // Selecting a tile fills it with the selection colour; the others keep theirs.
    host.select(graphic(1));
    settle();
    shown = grid.grab().toImage();
    // The selection colour depends on focus, and whether the grid has it is not fixed by this
    // test, so the expected colour is chosen from the actual state.
    const QColor selection = grid.hasFocus() ? PaletteColors::selectedContentBackground(grid.palette())
                                             : PaletteColors::unemphasizedSelectedContentBackground(grid.palette());
    // If both colours were equal, the check of tile 1 would pass even without a selection being
    // drawn.
    ASSERT_NE(selection.rgb(), plain.rgb());
    EXPECT_TRUE(cornersMatch(shown, grid, 0, plain));
    EXPECT_TRUE(cornersMatch(shown, grid, 1, selection));

    // A narrower palette gives tiles of another width, framed at their new edges.
    const int wide = grid.cellRect(0).width();
    grid.resize(130, 400);
    settle();
    // Unless the tile width really changed, the corner checks below would repeat the earlier ones
    // and say nothing about frames drawn at a new size.
    ASSERT_NE(grid.cellRect(0).width(), wide);
    shown = grid.grab().toImage();
    EXPECT_TRUE(cornersMatch(shown, grid, 0, plain));
    EXPECT_TRUE(cornersMatch(shown, grid, 1, selection));
}

TEST_F(StencilCollectionViewsTest, TheDisplayOrderIsReversedUnlessTurnedOffAndDropsCountInCanvasOrder)
{
    VFPreference *reversed = VFPreference::preferenceForKey(StencilCollectionView::ReversedOrderKey, true);
    // Set before the grid is built, so this half tests the order a new view starts with; the later
    // change tests a view that already exists.
    reversed->setBoolValue(true);
    StencilGridView grid(*collection, host);
    grid.resize(400, 400);
    grid.show();
    EXPECT_EQ(grid.displayedGraphics().front(), graphic(4)) << "last to first";
    // The strip after the first tile on screen inserts after the canvas's last graphic.
    const QRect first = grid.cellRect(0);
    // One point in from the right edge lies in the 3-point insertion strip. The first tile is
    // graphic 4, and the expected index is its canvas index plus one: 4 + 1 = 5.
    EXPECT_EQ(grid.dropIndexAt(QPoint(first.right() - 1, first.center().y())), std::optional<int>(5));
    // A quarter of the cell's width left of the centre is well inside the tile, away from the
    // strip.
    EXPECT_EQ(grid.dropIndexAt(first.center() - QPoint(first.width() / 4, 0)), std::nullopt) << "the tile itself takes no drop";
    reversed->setBoolValue(false);
    EXPECT_EQ(grid.displayedGraphics().front(), graphic(0));
    // The cell is asked for again after the order changed. The third tile is now canvas index 2,
    // so the strip beside it gives 2 + 1 = 3.
    const QRect third = grid.cellRect(2);
    EXPECT_EQ(grid.dropIndexAt(QPoint(third.right() - 1, third.center().y())), std::optional<int>(3));
}

TEST_F(StencilCollectionViewsTest, ClicksSelectAloneFocusThePaletteAndDoubleClicksInsertACopy)
{
    // The grid in a palette whose focus lies elsewhere.
    QWidget palette;
    // The field and the grid belong to `palette` and are deleted with it at the end of the test,
    // before the fixture's collection and host that the grid uses.
    auto *field = new QLineEdit(&palette);
    auto *shown = new StencilGridView(*collection, host, &palette);
    StencilGridView &grid = *shown;
    grid.setGeometry(0, 30, 400, 400);
    palette.resize(400, 430);
    palette.show();
    // Keyboard focus needs an active window; without this, neither setFocus() nor the hasFocus()
    // checks below would be dependable.
    QApplication::setActiveWindow(&palette);
    field->setFocus();
    const QPoint first = grid.cellRect(0).center();
    const QPoint second = grid.cellRect(1).center();
    // The clicks form one sequence, each starting from the selection and focus the previous one
    // left. Reordering or dropping one changes what the following checks mean.
    click(&grid, first);
    EXPECT_EQ(host.selected, graphic(0).get()) << "unfocused: an unselected graphic is selected alone";
    EXPECT_FALSE(grid.hasFocus());
    click(&grid, first);
    EXPECT_EQ(host.selected, graphic(0).get()) << "unfocused: a selected graphic keeps the selection";
    EXPECT_TRUE(grid.hasFocus()) << "and the palette takes the focus";
    click(&grid, first);
    EXPECT_EQ(host.selected, nullptr) << "focused: a click on the selected graphic empties the selection";
    // Nothing is selected and the grid has the focus, so this click shows that a focused click
    // also selects an unselected graphic.
    click(&grid, second);
    EXPECT_EQ(host.selected, graphic(1).get());
    click(&grid, first, Qt::RightButton);
    EXPECT_EQ(host.selected, graphic(0).get()) << "a right click selects alone for the menu";

    // Graphic 0 is selected at this point, so the double click has to move the selection to
    // graphic 1 as well as insert it.
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, second);
    // Stops the test here if nothing was inserted, since front() on an empty list is undefined. A
    // count of one also shows that none of the single clicks inserted anything.
    ASSERT_EQ(host.inserted.size(), 1u);
    EXPECT_EQ(host.inserted.front(), graphic(1));
    EXPECT_EQ(host.selected, graphic(1).get()) << "the double-clicked graphic is selected alone";
    EXPECT_FALSE(host.insertedWithReset) << "a graphic that is not a reference keeps its inheritance";
}

TEST_F(StencilCollectionViewsTest, ListRowsShowTheTextsTheirSettingsChoose)
{
    GraphicPtr shape = graphic(1);
    VFWithoutUndo(&undo, [&] {
        shape->setNotes(AttributedString(QStringLiteral("First line\nSecond line")));
        // The keys are given as b before a, so the ascending order expected below cannot simply be
        // the order of writing.
        shape->setUserData(PlistDictionary{{QStringLiteral("b"), QStringLiteral("two")}, {QStringLiteral("a"), QStringLiteral("one")}});
    });
    StencilListView list(*collection, host);
    list.resize(300, 600);
    list.show();
    const QString keys[] = {StencilListView::ShowNameKey, StencilListView::ShowDimensionsKey, StencilListView::ShowNotesKey,
                            StencilListView::ShowMetadataKey};
    for (const QString &key : keys)
        VFPreference::preferenceForKey(key, true)->setBoolValue(true);
    StencilListView::RowTexts texts = list.rowTexts(*shape);
    EXPECT_EQ(texts.name, shape->graphicName());
    EXPECT_TRUE(texts.showsDimensions);
    EXPECT_FALSE(texts.width.isEmpty());
    EXPECT_NE(texts.width, texts.height) << "50 by 30 points";
    EXPECT_EQ(texts.notes, QStringLiteral("First line\nSecond line")) << "notes show whole";
    EXPECT_EQ(texts.data, (QStringList{QStringLiteral("a one"), QStringLiteral("b two")})) << "keys in ascending order";
    // Measured with all four settings on, as the height to compare with once they are off.
    const int tallRow = list.cellRect(1).height();
    TestPictures::save(list.grab(), QStringLiteral("stencil-list.png"));

    for (const QString &key : keys)
        VFPreference::preferenceForKey(key, true)->setBoolValue(false);
    texts = list.rowTexts(*shape);
    EXPECT_TRUE(texts.name.isEmpty());
    EXPECT_FALSE(texts.showsDimensions);
    EXPECT_TRUE(texts.notes.isEmpty());
    EXPECT_TRUE(texts.data.isEmpty());
    // The height is read straight after the settings change, with no event processing between, so
    // the new layout must be in effect by the time cellRect() is asked.
    EXPECT_LT(list.cellRect(1).height(), tallRow) << "the rows lay out again when a setting changes";
    EXPECT_GE(list.cellRect(1).height(), int(PaletteConstants::shared().stencilImageSize().height()))
        << "the thumbnail stays";

    // The name has to be switched on again, or the text would be empty for any graphic. The
    // unnamed shape belongs to no canvas; rowTexts() takes it all the same.
    VFPreference::preferenceForKey(StencilListView::ShowNameKey, true)->setBoolValue(true);
    GraphicPtr unnamed = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(list.rowTexts(*unnamed).name.isEmpty()) << "an unnamed graphic shows its short description";
}

TEST_F(StencilCollectionViewsTest, ThumbnailsFitTheirBoxAreKeptPerGraphicAndDrawnAgainWhenItChanges)
{
    struct Case
    {
        QSizeF bounds;
        QSizeF box;
        double scale;
    };
    // The scale is the smaller of the two box-to-bounds ratios, capped at 1. For 200 by 100 in 72
    // by 72 that is min(0.36, 0.72) = 0.36; for 100 by 400 in 48 by 48, min(0.48, 0.12) = 0.12. A
    // 20 by 10 graphic is not enlarged, and a zero width gives 1.
    const Case cases[] = {{{200, 100}, {72, 72}, 0.36}, {{20, 10}, {72, 72}, 1}, {{0, 50}, {72, 72}, 1}, {{100, 400}, {48, 48}, 0.12}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StencilThumbnails::fittingScale(c.bounds, c.box), c.scale);

    StencilGraphicPreviewCache &cache = collection->previewCache();
    const auto thumbnail = [&](const GraphicPtr &shown) { return StencilThumbnails::stencilImage(shown, cache, {72, 72}); };
    const QImage first = thumbnail(graphic(0));
    ASSERT_FALSE(first.isNull());
    EXPECT_LE(first.width(), 72);
    EXPECT_EQ(cache.count(), 1u);
    // Equal cache keys mean both QImages share the same picture data, so the thumbnail was reused
    // and not drawn again. The smaller box does not lead to a second picture.
    const QImage again = StencilThumbnails::stencilImage(graphic(0), cache, {24, 24});
    EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "the kept picture, whatever the box";
    const QImage second = thumbnail(graphic(1));
    EXPECT_NE(second.cacheKey(), first.cacheKey()) << "one picture per graphic";
    EXPECT_FALSE(StencilThumbnails::lockedImage().isNull());
    // A null graphic yields the locked picture instead of failing.
    EXPECT_EQ(thumbnail(nullptr).cacheKey(), StencilThumbnails::lockedImage().cacheKey());

    // A graphic changed in place is drawn again; the others keep their pictures.
    const auto redFill = [](const GraphicPtr &shape) {
        // Drawing is switched on along with the colour, so the red is visible even if the shape's
        // fill was off.
        return shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 0, 0));
    };
    VFWithoutUndo(&undo, [&] { graphic(0)->setFillStyle(redFill(graphic(0))); });
    const QImage changed = thumbnail(graphic(0));
    EXPECT_NE(changed.cacheKey(), first.cacheKey());
    // Compares pixels, unlike the cache key check before it: a redraw that ignored the new fill
    // would have a new key but the same contents.
    EXPECT_NE(changed, first) << "drawn with its new fill";
    EXPECT_EQ(thumbnail(graphic(0)).cacheKey(), changed.cacheKey()) << "and kept again";
    EXPECT_EQ(thumbnail(graphic(1)).cacheKey(), second.cacheKey());

    // A group is drawn again when one of its members changes.
    GraphicPtr member = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    GraphicPtr group;
    VFWithoutUndo(&undo, [&] {
        // `member` stays in the test's hands so it can be changed later without going through the
        // group.
        group = std::make_shared<Group>(GraphicList {member, ShapedGraphic::make(QRectF(50, 0, 40, 40))});
        canvas->addGraphic(group);
    });
    // This QImage keeps the old pixels even after the cache replaces its entry, which makes the
    // comparison after the change possible.
    const QImage grouped = thumbnail(group);
    VFWithoutUndo(&undo, [&] { member->setFillStyle(redFill(member)); });
    EXPECT_NE(thumbnail(group), grouped) << "its changed member shows";

    // The picture of a graphic that has gone is let go.
    const std::size_t kept = cache.count();
    // Removed without undo, so no undo step can hold on to the group.
    VFWithoutUndo(&undo, [&] { canvas->removeGraphic(group); });
    // The test's own references must go too, or the group and its member would live on and the
    // cache would have no reason to drop the picture.
    group.reset();
    member.reset();
    // Graphic 2 has not been drawn before, so it adds one entry while the group's is let go,
    // leaving the count unchanged.
    thumbnail(graphic(2));
    EXPECT_EQ(cache.count(), kept) << "the group's picture gave room to the new one";
}

TEST_F(StencilCollectionViewsTest, RestingOnAGraphicForASecondShowsItsNotesAndLeavingHidesThem)
{
    VFWithoutUndo(&undo, [&] { graphic(0)->setNotes(AttributedString(QStringLiteral("Handle with care"))); });
    StencilGridView grid(*collection, host);
    grid.resize(400, 400);
    grid.show();
    // Sends the move straight to the grid with no button held. Delivery is synchronous, so the
    // effect can be checked as soon as this returns.
    const auto moveTo = [&](const QPoint &point) {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), grid.mapToGlobal(QPointF(point)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&grid, &move);
    };
    moveTo(grid.cellRect(0).center());
    QTest::qWait(300);
    EXPECT_FALSE(grid.notesPopover()) << "not before a second";
    // Together with the first wait this is 300 ms more than the delay, which leaves the timer some
    // slack.
    QTest::qWait(StencilCollectionView::NotesDelayMs);
    ASSERT_TRUE(grid.notesPopover());
    const auto labels = grid.notesPopover()->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->text(), QStringLiteral("Handle with care"));
    // The bottom right corner is clear of the five tiles. The check follows without running the
    // event loop, so the popover has to close during the move itself.
    moveTo(QPoint(grid.width() - 2, grid.height() - 2));
    EXPECT_FALSE(grid.notesPopover()) << "gone at once";

    // A list row shows the notes among its texts instead.
    StencilListView list(*collection, host);
    list.resize(400, 400);
    list.show();
    // Row 0 is graphic 0, the one with notes, so a missing popover cannot be put down to there
    // being nothing to show.
    const QPoint onRow = list.cellRect(0).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(onRow), list.mapToGlobal(QPointF(onRow)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&list, &move);
    QTest::qWait(StencilCollectionView::NotesDelayMs + 300);
    EXPECT_FALSE(list.notesPopover());

    // The texts of the two popovers.
    EXPECT_EQ(GraphicNotesView(*graphic(1)).findChild<QLabel *>()->text(), QStringLiteral("No notes or metadata"));
    EXPECT_EQ(StencilGraphicPopover(*graphic(1)).text(), graphic(1)->graphicName());
    GraphicPtr unnamed = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(StencilGraphicPopover(*unnamed).text().isEmpty()) << "its short description";
}

TEST_F(StencilCollectionViewsTest, OnlyGraphicsDragsIntoWritableStencilsAreTaken)
{
    StencilListView list(*collection, host);
    list.resize(300, 600);
    list.show();
    // Plays a whole drag in the order Qt delivers it and returns whether the move was accepted and
    // whether a mark was shown. The mark is read before the drop, which clears it. The drop is
    // sent even after a refused move, so the view has to turn it down by itself. `data` must
    // outlive the call, as the events just point to it.
    const auto drop = [&](QMimeData &data, const QPoint &point) {
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &move);
        const bool marked = list.dropMark().has_value();
        QDropEvent event(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &event);
        return std::make_pair(move.isAccepted(), marked);
    };
    const QRect third = list.cellRect(2);
    // Three points under the row's last pixel line, so the drop falls between the third graphic
    // and the fourth and should give canvas index 3.
    const QPoint belowThird(third.center().x(), third.bottom() + 3);
    // The provider hands over a bare pointer; the unique_ptr takes ownership and lets the same
    // data serve both drags.
    std::unique_ptr<QMimeData> graphics(SidebarDragPayload::graphicsItemProvider({graphic(0)}));
    EXPECT_EQ(drop(*graphics, belowThird), std::make_pair(true, true));
    EXPECT_EQ(host.drops, std::vector<int>{3}) << "after the third graphic";
    EXPECT_FALSE(list.dropMark()) << "the mark goes with the drop";

    QMimeData text;
    text.setText(QStringLiteral("plain"));
    EXPECT_EQ(drop(text, belowThird), std::make_pair(false, false));
    // Changed with no notification, so the view has to ask the host again during the next drag.
    host.writable = false;
    EXPECT_EQ(drop(*graphics, belowThird), std::make_pair(false, false)) << "a read-only stencil takes nothing";
    // Still the one drop from before: neither refused drag reached dropGraphics().
    EXPECT_EQ(host.drops.size(), 1u);
}

TEST_F(StencilCollectionViewsTest, ASectionFoldsItsGraphicsAwayAndIsRenamedInPlace)
{
    struct Title
    {
        QString stencil;
        QString canvas;
        int canvases;
        QString shown;
    };
    // Without a stencil name the canvas title stands alone, even with two canvases. With one
    // canvas the stencil name is enough; with three, both are needed to tell them apart.
    const Title titles[] = {{QString(), QStringLiteral("Shapes"), 2, QStringLiteral("Shapes")},
                            {QStringLiteral("Flow"), QStringLiteral("Shapes"), 1, QStringLiteral("Flow")},
                            {QStringLiteral("Flow"), QStringLiteral("Shapes"), 3, QStringLiteral("Flow : Shapes")}};
    for (const Title &t : titles)
        EXPECT_EQ(StencilDisclosureView::displayTitle(t.stencil, t.canvas, t.canvases), t.shown);

    VFWithoutUndo(&undo, [&] { canvas->setSheetTitle(QStringLiteral("Shapes")); });
    // Declared before `palette`, as are `renames` and `made`, so all three outlive the section
    // that refers to them.
    StencilEditingState editing;
    QStringList renames;
    int made = 0;
    QWidget palette;
    auto *other = new QLineEdit(&palette);
    // The canvas count of 2 is what makes the tooltip below carry both names. The first callback
    // builds the content on demand and counts how often; the last one receives a finished rename.
    auto *section = new StencilDisclosureView(
        editing, *canvas, QStringLiteral("Flow"), 2,
        [&](QWidget *parent) {
            ++made;
            return new StencilGridView(*collection, host, parent);
        },
        {}, [&](const QString &name) { renames << name; }, &palette);
    section->setGeometry(0, 30, 300, 300);
    palette.resize(300, 330);
    palette.show();
    QApplication::setActiveWindow(&palette);
    EXPECT_EQ(section->titleLabel()->toolTip(), QStringLiteral("Flow : Shapes"));
    ASSERT_TRUE(section->content());
    section->chevron()->click();
    EXPECT_FALSE(section->content()) << "folded, the graphics leave the palette";
    section->chevron()->click();
    EXPECT_TRUE(section->content());
    // Once when the section first appeared and once on unfolding; folding discards the grid
    // instead of hiding it.
    EXPECT_EQ(made, 2) << "unfolded, they are made again";

    EXPECT_FALSE(section->renameField()) << "a fresh palette shows plain titles";
    // The rename starts from the shared editing state, not from the section: the field appears
    // while that state names this section's canvas.
    editing.setModel(canvas.get());
    ASSERT_TRUE(section->renameField());
    EXPECT_FALSE(section->menuButton()->isVisible()) << "no menu while renaming";
    QTest::keyClick(section->renameField(), Qt::Key_Return);
    EXPECT_TRUE(renames.isEmpty()) << "an unchanged name changes nothing";
    EXPECT_EQ(editing.model(), nullptr);
    // Lets the closed field and any queued work finish before the next rename starts.
    settle();

    editing.setModel(canvas.get());
    section->renameField()->setText(QString());
    QTest::keyClick(section->renameField(), Qt::Key_Return);
    EXPECT_TRUE(renames.isEmpty()) << "nor does an empty one";

    editing.setModel(canvas.get());
    section->renameField()->setText(QStringLiteral("Arrows"));
    QTest::keyClick(section->renameField(), Qt::Key_Return);
    EXPECT_EQ(editing.model(), nullptr);
    // The new name is delivered from the event loop, after the key press has been handled, so it
    // is read after settling. Comparing the exact list also catches a late delivery from the two
    // earlier attempts.
    settle();
    EXPECT_EQ(renames, QStringList{QStringLiteral("Arrows")}) << "once the Return is over";

    editing.setModel(canvas.get());
    ASSERT_TRUE(section->renameField());
    // The field must have the focus first, or moving it to `other` would not count as leaving.
    section->renameField()->setFocus();
    other->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus change may already have closed the field. If it is still there, the event is sent
    // by hand, so the test does not depend on how the window system reports focus.
    if (section->renameField())
        QApplication::sendEvent(section->renameField(), &out);
    EXPECT_EQ(editing.model(), nullptr) << "leaving the field abandons the rename";
    EXPECT_EQ(renames.size(), 1);
}

} // namespace
