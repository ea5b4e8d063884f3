/*
 * Tests manual guides and drag and drop on the canvas, each against an in-memory editing host. The
 * guide tests run commands or static searches on the host and read the result back from its
 * portfolio, canvas and selection. The drop tests send Qt drag events to a plain widget that has a
 * drop handler attached, then check the changed graphics, the selection, the undo name and often
 * undo and redo as well. The drop decision is also asked directly, without events, so a wrong rule
 * can be told from a wrong event path. Googletest builds a new fixture for each test, so host
 * state does not pass from one test to the next.
 */
#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/CanvasDropHandler.h"
#include "Editing/DropDecision.h"
#include "Editing/GuideCommands.h"
#include "Editing/PasteCascade.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

struct GuideFixture : ::testing::Test
{
    EditingTestHost host;
    GuideCommands guides {host};
};

// Each new guide halves the remaining gaps, working from the low end. With a height of 800 the
// middle is 400, the quarters are 200 and 600, and the first eighth is 100. The order matters
// because every guide added so far blocks its own place for the next search.
TEST_F(GuideFixture, NewGuidesTakeTheMiddleThenTheQuartersThenTheEighths)
{
    host.visible = QRectF(0, 0, 400, 800);
    std::vector<double> positions;
    for (int i = 0; i < 4; ++i)
        positions.push_back(guides.newHorizontalGuide()->position());
    EXPECT_EQ(positions, (std::vector<double> {400, 200, 600, 100}));
    EXPECT_TRUE(host.portfolio.showGuides());
    // Creating a guide also selects it and drops the earlier guide selection, so after four calls
    // only the last one, at 100, is selected.
    ASSERT_EQ(host.canvasSelection.selectedGuides().size(), 1u);
    EXPECT_EQ(host.canvasSelection.selectedGuides().front()->position(), 100);
    // Vertical guides divide the width, 400, so the first goes to 200. A horizontal guide already
    // sits at 200, which shows that only guides of the same direction block a place.
    EXPECT_EQ(guides.newVerticalGuide()->position(), 200);
}

TEST(GuideSearchTest, FreePlaces)
{
    // The search covers the stretch from base to base + span, and taken holds absolute positions,
    // not offsets from base. The expected values are exact halvings that a double can hold, so
    // they are compared without a tolerance.
    struct Case
    {
        const char *name;
        double base, span;
        std::vector<double> taken;
        double expected;
    };
    // A candidate is refused when a guide lies one point away or less. With a guide at 51 the
    // middle, 50, is blocked and the search moves on to 25; at 51.01 the distance is just over one
    // and 50 is free. In the offset area 1050 and 1025 are both taken, so the second quarter,
    // 1075, is the answer.
    const Case cases[] = {
        {"empty", 0, 100, {}, 50},
        {"one point away blocks", 0, 100, {51}, 25},
        {"a little more does not", 0, 100, {51.01}, 50},
        {"offset area", 1000, 100, {1050, 1025}, 1075},
        // Areas with no room end the search in the middle instead of running for ever.
        {"flat area", 10, 0, {10}, 10},
        {"guides everywhere", 0, 4, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GuideCommands::freePosition(c.base, c.span, c.taken), c.expected) << c.name;
}

TEST_F(GuideFixture, SnappingAndHitting)
{
    // Guides have to be visible for snapping to happen at all; the last check in this test hides
    // them and gets its point back unchanged.
    host.portfolio.setShowGuides(true);
    host.canvas->addVerticalGuide(13.5);
    auto horizontal = host.canvas->addHorizontalGuide(15);
    // The two axes snap independently. From (10, 10) the vertical guide is 3.5 away and pulls x to
    // 13.5, while the horizontal guide is 5 away and leaves y alone. From y = 12 the distance is
    // 3, so y snaps as well.
    EXPECT_EQ(GuideCommands::guidedPoint(host.canvas, QPointF(10, 10)), QPointF(13.5, 10));
    EXPECT_EQ(GuideCommands::guidedPoint(host.canvas, QPointF(10, 12)), QPointF(13.5, 15));
    // This point lies on the vertical guide and half a point from the horizontal one, so both are
    // within reach and the choice between them is what is tested.
    EXPECT_EQ(GuideCommands::guideUnderPoint(host.canvas, QPointF(13.5, 15.5), QSizeF(2, 2)), horizontal); // horizontal wins
    EXPECT_EQ(GuideCommands::guideUnderPoint(host.canvas, QPointF(13, 40), QSizeF(2, 2))->isVertical(), true);
    EXPECT_EQ(GuideCommands::guideUnderPoint(host.canvas, QPointF(50, 40), QSizeF(2, 2)), nullptr);
    // A locked guide cannot be hit, even by a point exactly on it.
    host.portfolio.setLockGuides(true);
    EXPECT_EQ(GuideCommands::guideUnderPoint(host.canvas, QPointF(13.5, 15), QSizeF(2, 2)), nullptr);
    host.portfolio.setShowGuides(false);
    EXPECT_EQ(GuideCommands::guidedPoint(host.canvas, QPointF(10, 10)), QPointF(10, 10));
}

TEST_F(GuideFixture, ShowingAndLockingDeselectGuides)
{
    // showGuides() on the command object is a toggle, so the starting state is set explicitly; the
    // first call below then hides the guides and the second shows them again.
    host.portfolio.setShowGuides(true);
    auto guide = host.canvas->addHorizontalGuide(20);
    host.canvasSelection.clearAndSelectGuides({guide});
    guides.showGuides();
    EXPECT_FALSE(host.portfolio.showGuides());
    EXPECT_TRUE(host.canvasSelection.selectedGuides().empty());
    guides.showGuides();
    // Showing the guides again does not bring back the selection that hiding them cleared.
    EXPECT_TRUE(host.canvasSelection.selectedGuides().empty());
    // lockGuides() is a toggle too: the first pass locks and the second unlocks. The guide is
    // selected anew in each pass because both directions have to clear the selection.
    for (bool locking : {true, false}) {
        host.canvasSelection.clearAndSelectGuides({guide});
        guides.lockGuides();
        EXPECT_EQ(host.portfolio.lockGuides(), locking);
        EXPECT_TRUE(host.canvasSelection.selectedGuides().empty());
    }
}

// The command turns both kinds on only when both are off; if either is on, both go off. A mixed
// state such as smart off and distance on therefore ends with both off rather than swapped. The
// four cases are all the combinations of the two flags.
TEST_F(GuideFixture, SmartAndDistanceSwitchTogether)
{
    struct Case
    {
        bool smart, distance, expected;
    };
    for (const Case &c : {Case {false, true, false}, Case {false, false, true}, Case {true, false, false},
                          Case {true, true, false}}) {
        host.portfolio.setSmartGuidesEnabled(c.smart);
        host.portfolio.setDistanceGuidesEnabled(c.distance);
        guides.toggleSmartAndDistanceGuides();
        EXPECT_EQ(host.portfolio.smartGuidesEnabled(), c.expected) << c.smart << c.distance;
        EXPECT_EQ(host.portfolio.distanceGuidesEnabled(), c.expected) << c.smart << c.distance;
    }
}

TEST_F(GuideFixture, ClearingAndGridding)
{
    host.canvas->setCanvasSize(QSizeF(200, 100));
    // The guide positions are taken relative to this rectangle, so the test does not depend on
    // where the canvas has its origin.
    const QRectF canvas = host.canvas->finiteCanvasRect();
    auto inside = host.canvas->addVerticalGuide(canvas.left() + 10.3);
    // One guide lies 50 beyond the right edge and one 5 above the top, so both directions have a
    // guide outside the canvas to remove.
    host.canvas->addVerticalGuide(canvas.right() + 50);
    host.canvas->addHorizontalGuide(canvas.top() - 5);
    guides.clearUnreachableGuides();
    ASSERT_EQ(host.canvas->allGuides().size(), 1u);
    EXPECT_EQ(host.canvas->allGuides().front(), inside);
    host.canvasSelection.clearAndSelectGuides({inside});
    guides.alignGuidesToGrid();
    // The expected place comes from the canvas's own grid rounding instead of a fixed number. Only
    // x is read, because a vertical guide has no y; the 0 is a filler.
    EXPECT_EQ(inside->position(), host.canvas->forceGridPoint(QPointF(canvas.left() + 10.3, 0)).x());
    guides.clearGuides();
    EXPECT_TRUE(host.canvas->allGuides().empty());
}

// Drops --------------------------------------------------------------------------------------


struct DropFixture : ::testing::Test, WithApplication
{
    EditingTestHost host;
    QWidget view;
    CanvasDropHandler *handler = nullptr;
    // The one graphic on the canvas at the start of every drop test, covering 100 to 150 on both
    // axes. The drop points in the tests are chosen against this square, and the graphic counts
    // include it.
    std::shared_ptr<ShapedGraphic> target = ShapedGraphic::make(QRectF(100, 100, 50, 50));
    QTemporaryDir folder;

    DropFixture()
    {
        AppTestSupport::ensureApplication();
        view.resize(500, 400);
        handler = new CanvasDropHandler(host, &view);
        VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(target); });
    }

    // Writes a file into the fixture's temporary folder and returns its full path. The QFile
    // closes when it goes out of scope, so the bytes are written out before the caller uses the
    // path. The folder and its files go away with the fixture.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // Sends a drag move and a drop as the window system would; answers the drop's action.
    Qt::DropAction dragAndDrop(QMimeData &data, const QPointF &at, Qt::KeyboardModifiers keys, bool *accepted = nullptr)
    {
        QDragEnterEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&view, &move);
        // The return value comes from the drag enter event: what the view offers while the pointer
        // is over it. An event that was not accepted counts as IgnoreAction, whatever drop action
        // it still carries.
        const Qt::DropAction offered = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
        // The drop is sent even when the enter event was refused, and accepted reports on this
        // second event alone. A caller can thus check the offer and the drop separately.
        host.step([&] { QApplication::sendEvent(&view, &drop); });
        if (accepted)
            *accepted = drop.isAccepted();
        return offered;
    }
};

TEST_F(DropFixture, TheOperationFollowsWhatIsDraggedAndWhereTo)
{
    const QString png = file(QStringLiteral("p.png"), pngOf(4, 4));
    const QString ppm = file(QStringLiteral("p.ppm"), pictureOf(4, 4, "PPM"));
    const QString eps = file(QStringLiteral("p.eps"), "%!PS");
    const QString svg = file(QStringLiteral("p.svg"), "<svg xmlns='http://www.w3.org/2000/svg'/>");
    const QString other = file(QStringLiteral("notes.txt"), "hello");
    // Each row is one kind of dragged data, put in by fill, with the place and keys that affect
    // the decision. The same row feeds both the direct question and the event sent to the view.
    struct Case
    {
        const char *name;
        std::function<void(QMimeData &)> fill;
        bool overGraphic;
        Qt::KeyboardModifiers keys;
        DropDecision::Operation expected;
    };
    using Op = DropDecision::Operation;
    // The returned function keeps its own copy of the list, because it is called later, from the
    // case loop, when the helper's parameter is gone.
    auto urls = [](QList<QUrl> list) { return [list](QMimeData &d) { d.setUrls(list); }; };
    // Most data rows carry only "x" as content, so these decisions have to follow from the format
    // name and not from decoding the bytes. The place matters for colours, styles, web addresses
    // and other files: a text file is refused over empty canvas but linked over a graphic.
    const Case cases[] = {
        {"graphics", [](QMimeData &d) { d.setData(PasteboardTypes::GraphicsPasteboardType, "x"); }, false, {}, Op::Copy},
        {"colour on nothing", [](QMimeData &d) { d.setColorData(QColor(Qt::red)); }, false, {}, Op::None},
        {"colour on a graphic", [](QMimeData &d) { d.setColorData(QColor(Qt::red)); }, true, {}, Op::Copy},
        {"style on a graphic", [](QMimeData &d) { d.setData(VTStyleMatrix::GraphicStyleType, "x"); }, true, {}, Op::Copy},
        {"style on nothing", [](QMimeData &d) { d.setData(VTStyleMatrix::GraphicStyleType, "x"); }, false, {}, Op::None},
        {"web address on nothing", urls({QUrl("https://example.org/")}), false, {}, Op::Copy},
        {"web address on a graphic", urls({QUrl("https://example.org/")}), true, {}, Op::Link},
        {"EPS file", urls({QUrl::fromLocalFile(eps)}), false, {}, Op::None},
        {"SVG file", urls({QUrl::fromLocalFile(svg)}), false, {}, Op::Copy},
        {"picture file", urls({QUrl::fromLocalFile(png)}), false, {}, Op::Copy},
        {"picture file with Control", urls({QUrl::fromLocalFile(png)}), false, Qt::MetaModifier, Op::Link},
        {"picture file of another readable type", urls({QUrl::fromLocalFile(ppm)}), false, {}, Op::Copy},
        {"other file on nothing", urls({QUrl::fromLocalFile(other)}), false, {}, Op::None},
        {"other file on a graphic", urls({QUrl::fromLocalFile(other)}), true, {}, Op::Link},
        {"picture data", [](QMimeData &d) { d.setData(PasteboardTypes::PNG, "x"); }, false, {}, Op::Copy},
        {"picture data of another readable type",
         [](QMimeData &d) { d.setData(QStringLiteral("image/x-portable-pixmap"), "x"); }, false, {}, Op::Copy},
        {"EPS data", [](QMimeData &d) { d.setData(QStringLiteral("image/x-eps"), "%!PS"); }, false, {}, Op::None},
        {"text", [](QMimeData &d) { d.setText("hello"); }, false, {}, Op::Copy},
        {"unknown", [](QMimeData &d) { d.setData("application/x-unknown", "x"); }, false, {}, Op::None},
    };
    for (const Case &c : cases) {
        // A fresh object for each case, since formats would otherwise pile up and an earlier one
        // could decide the result.
        QMimeData data;
        c.fill(data);
        DropDecision::Context context;
        context.graphicUnderPoint = c.overGraphic;
        // The modifier is Meta, although the case is named after Control: on macOS Qt by default
        // reports the Control key as MetaModifier.
        context.controlHeld = c.keys.testFlag(Qt::MetaModifier);
        EXPECT_EQ(DropDecision::operation(data, context), c.expected) << c.name;
        // The view offers the same through the drag events.
        const QPointF at = c.overGraphic ? QPointF(120, 120) : QPointF(400, 300);
        // The view has to work out by itself what the context above was told: (120, 120) lies
        // inside the target and (400, 300) on empty canvas. Only the enter event is sent, so
        // nothing is dropped and the canvas stays the same for the next case.
        QDragEnterEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, c.keys);
        QApplication::sendEvent(&view, &move);
        const Qt::DropAction expectedAction = c.expected == Op::Copy   ? Qt::CopyAction
                                              : c.expected == Op::Link ? Qt::LinkAction
                                                                       : Qt::IgnoreAction;
        EXPECT_EQ(move.isAccepted() ? move.dropAction() : Qt::IgnoreAction, expectedAction) << c.name;
    }
    // Text is accepted on empty canvas in the table above, so the refusal here comes from the
    // read-only flag alone.
    DropDecision::Context readOnly;
    readOnly.readOnly = true;
    QMimeData text;
    text.setText("x");
    EXPECT_EQ(DropDecision::operation(text, readOnly), Op::None);
    // While reference objects are being edited, graphics are refused unless the focus is one
    // unlocked group. The same data is asked about twice, so only that flag makes the difference.
    DropDecision::Context referenceEditing;
    referenceEditing.editingReferenceObjects = true;
    QMimeData graphics;
    graphics.setData(PasteboardTypes::GraphicsPasteboardType, "x");
    EXPECT_EQ(DropDecision::operation(graphics, referenceEditing), Op::None);
    referenceEditing.focusIsOneUnlockedGroup = true;
    EXPECT_EQ(DropDecision::operation(graphics, referenceEditing), Op::Copy);
}

TEST_F(DropFixture, DroppedPicturesTextAndFilesBecomeGraphicsAtTheDropPoint)
{
    // In points a dropped picture's corner snaps to whole points, where these corners lie already.
    ASSERT_TRUE(host.canvas->displayScale()->setDisplay(1, DistanceUnit::Points, 1, DistanceUnit::Points));
    const QString first = file(QStringLiteral("a.png"), pngOf(20, 10));
    const QString second = file(QStringLiteral("b.png"), pngOf(30, 10));
    const QString drawing = file(QStringLiteral("c.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                                          "<rect x='5' y='5' width='10' height='10' fill='red'/>"
                                                          "<circle cx='35' cy='15' r='5'/></svg>");
    // Takes the list by value and sorts the copy, so the checks need not rely on the order in
    // which the selection returns the dropped graphics.
    const auto leftToRight = [](GraphicList g) {
        std::sort(g.begin(), g.end(), [](const GraphicPtr &a, const GraphicPtr &b) {
            return a->geometricBounds().left() < b->geometricBounds().left();
        });
        return g;
    };
    // The count is the number of graphics that must be selected after the drop, not the number of
    // files: one SVG with two shapes gives 2, and with a picture beside it 3.
    struct Case
    {
        const char *name;
        std::function<void(QMimeData &)> fill;
        size_t count;
        QString actionName;
        std::function<void(const GraphicList &)> check;
    };
    const QPointF at(300, 250);
    // The offset between several files is read from the canvas grid, or from the paste cascade's
    // default when the canvas has no grid info, so the expected places follow whichever applies.
    const double step = host.canvas->gridInfo() ? host.canvas->gridInfo()->minorGridSpacing() : PasteCascade::DefaultDelta;
    // A single picture from data is centred on the drop point: 40 by 20 at (300, 250) gives a
    // corner at (280, 240). With two files the first has its corner, not its centre, on that
    // point.
    const Case cases[] = {
        {"picture", [](QMimeData &d) { d.setData(PasteboardTypes::PNG, pngOf(40, 20)); }, 1, "Dropped Image",
         [&](const GraphicList &g) { EXPECT_EQ(g.front()->geometricBounds(), QRectF(280, 240, 40, 20)); }},
        {"text", [](QMimeData &d) { d.setText("Dropped words"); }, 1, "Dropped Text",
         [&](const GraphicList &g) { EXPECT_EQ(g.front()->geometricBounds().center(), at); }},
        {"two files", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}); }, 2,
         "Dropped Images",
         [&](const GraphicList &g) {
             // The first at the drop point, the next one minor grid step right and down.
             const GraphicList row = leftToRight(g);
             EXPECT_EQ(row[0]->geometricBounds(), QRectF(at, QSizeF(20, 10)));
             EXPECT_EQ(row[1]->geometricBounds(), QRectF(at + QPointF(step, step), QSizeF(30, 10)));
         }},
        // An SVG file's shapes become graphics of their own, not a picture, with the drawing's
        // origin on the drop point.
        {"SVG file", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(drawing)}); }, 2, "Dropped Image",
         [&](const GraphicList &g) {
             const GraphicList row = leftToRight(g);
             // The rectangle at (5, 5) in the drawing lands at (305, 255). The circle with centre
             // (35, 15) and radius 5 has its bounds from (30, 10), so it lands at (330, 260).
             EXPECT_EQ(row[0]->geometricBounds(), QRectF(at + QPointF(5, 5), QSizeF(10, 10)));
             EXPECT_EQ(row[1]->geometricBounds(), QRectF(at + QPointF(30, 10), QSizeF(10, 10)));
             for (const GraphicPtr &graphic : g)
                 EXPECT_EQ(dynamic_cast<SolidGraphic &>(*graphic).image(), nullptr);
         }},
        // The drawing keeps its layout about the drop point; the picture, the first one, lands on it.
        {"SVG file and picture", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(drawing), QUrl::fromLocalFile(first)}); },
         3, "Dropped Images",
         [&](const GraphicList &g) {
             // From left to right the picture starts at 300, the rectangle at 305 and the circle
             // at 330, so row[0] is the picture although its file comes second in the list.
             const GraphicList row = leftToRight(g);
             EXPECT_EQ(row[0]->geometricBounds(), QRectF(at, QSizeF(20, 10)));
             EXPECT_NE(dynamic_cast<SolidGraphic &>(*row[0]).image(), nullptr);
             EXPECT_EQ(row[1]->geometricBounds(), QRectF(at + QPointF(5, 5), QSizeF(10, 10)));
             EXPECT_EQ(row[2]->geometricBounds(), QRectF(at + QPointF(30, 10), QSizeF(10, 10)));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        c.fill(data);
        // Taken before the drop, so that undo can be compared with the exact earlier state.
        const PlistDictionary before = host.snapshot();
        bool accepted = false;
        dragAndDrop(data, at, {}, &accepted);
        EXPECT_TRUE(accepted);
        // The dropped graphics are found through the selection: a drop has to select what it added
        // and nothing else, or the count below is wrong.
        const GraphicList dropped = host.canvasSelection.selectedGraphics();
        ASSERT_EQ(dropped.size(), c.count);
        c.check(dropped);
        EXPECT_EQ(host.undo.undoActionName(), c.actionName);
        host.expectUndoAndRedo(before);
    }
}

TEST_F(DropFixture, AColourFillsTheGraphicUnderThePointer)
{
    QMimeData data;
    data.setColorData(QColor(Qt::blue));
    // The point is 20 in from the nearest edges of the target, far enough from the outline for the
    // colour to go to the fill and not the stroke.
    dragAndDrop(data, QPointF(120, 120), {});
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Set Fill Color"));
    ASSERT_TRUE(target->fillStyle());
    EXPECT_EQ(target->fillStyle()->color().toQColor(), QColor(Qt::blue));
    // A locked graphic takes nothing.
    VFWithoutUndo(&host.undo, [&] { target->setIsLocked(true); });
    data.setColorData(QColor(Qt::red));
    dragAndDrop(data, QPointF(120, 120), {});
    // Still blue from the first drop, so the red one changed nothing.
    EXPECT_EQ(target->fillStyle()->color().toQColor(), QColor(Qt::blue));
}

// A translucent colour keeps its opacity while the colour panel offers opacity, and arrives
// opaque while the panel hides it.
TEST_F(DropFixture, AColourArrivesOpaqueWhileThePanelHidesOpacity)
{
    SharedColorPanel &panel = SharedColorPanel::shared();
    QMimeData data;
    data.setColorData(QColor(0, 0, 255, 128));
    // The second pass drops the same colour on a graphic that already has the translucent fill, so
    // the alpha has to change from 128 to 255 and cannot be left over from the first pass.
    for (bool showsAlpha : {true, false}) {
        SCOPED_TRACE(showsAlpha);
        panel.setShowsAlpha(showsAlpha);
        dragAndDrop(data, QPointF(120, 120), {});
        ASSERT_TRUE(target->fillStyle());
        EXPECT_EQ(target->fillStyle()->color().toQColor().alpha(), showsAlpha ? 128 : 255);
    }
    // The panel is shared and outlives this fixture, so it is set back to showing opacity for the
    // tests that run after this one.
    panel.setShowsAlpha(true);
}

// Near the outline a colour goes to the stroke (turning it on), over the text to the text;
// the undo name says which, and the selected graphics take it with the target.
TEST_F(DropFixture, AColourGoesToTheStrokeOrTextItIsDroppedOn)
{
    auto label = ShapedGraphic::make(QRectF(300, 100, 100, 60));
    auto other = ShapedGraphic::make(QRectF(300, 250, 50, 50));
    VFWithoutUndo(&host.undo, [&] {
        host.canvas->addGraphic(label);
        host.canvas->addGraphic(other);
        label->setTextContents(AttributedString(QStringLiteral("Words")));
        // Both strokes start switched off, so the check that they draw after the drop shows that
        // the colour turned them on.
        target->setStrokeStyleDraws(false);
        other->setStrokeStyleDraws(false);
    });
    host.canvasSelection.clearAndSelectGraphics({target, other});
    QMimeData data;
    data.setColorData(QColor(Qt::green));
    // One point inside the target's left edge at 100 and halfway down its side: close enough to
    // count as the outline. The other shape is nowhere near the pointer and takes the colour only
    // because it is selected together with the target.
    dragAndDrop(data, QPointF(101, 125), {});
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Set Stroke Color"));
    for (const auto &graphic : {target, other}) {
        EXPECT_TRUE(graphic->strokeStyle()->draws());
        EXPECT_EQ(graphic->strokeStyle()->color().toQColor(), QColor(Qt::green));
    }
    EXPECT_NE(target->fillStyle()->color().toQColor(), QColor(Qt::green)) << "the fill stays";

    // The place of the text depends on font and layout, so the point is asked from the label
    // instead of being written as a number. The label is not part of the selection and still takes
    // the colour.
    const QPointF overText = label->textDrawingBounds().center();
    dragAndDrop(data, overText, {});
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Set Text Color"));
    EXPECT_EQ(label->textContents().characterAttributesAt(0).foregroundColor, QColor(Qt::green));
}

// A picture, from data or from one file, dropped on a shape becomes that shape's image instead
// of a graphic of its own (a file's also that of the selection it is part of); one undo step.
TEST_F(DropFixture, APictureDroppedOnAShapeBecomesItsImage)
{
    const QString photo = file(QStringLiteral("photo.png"), pngOf(20, 10));
    auto other = ShapedGraphic::make(QRectF(300, 250, 50, 50));
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(other); });
    // The last value says whether the rest of the selection takes the image too: no for picture
    // data, yes for a file.
    const std::tuple<const char *, std::function<void(QMimeData &)>, bool> cases[] = {
        {"picture data", [](QMimeData &d) { d.setData(PasteboardTypes::PNG, pngOf(40, 20)); }, false},
        {"picture file", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(photo)}); }, true},
    };
    for (const auto &[name, fill, shared] : cases) {
        SCOPED_TRACE(name);
        // Both shapes are selected in both cases, so when the other shape stays without an image
        // the reason is the kind of data, not the selection.
        host.canvasSelection.clearAndSelectGraphics({target, other});
        QMimeData data;
        fill(data);
        const PlistDictionary before = host.snapshot();
        dragAndDrop(data, QPointF(125, 125), {});
        EXPECT_EQ(host.canvas->graphicCount(), 2) << "no graphic of its own";
        ASSERT_NE(target->image(), nullptr);
        if (shared)
            EXPECT_EQ(other->image(), target->image()) << "the selection shares it";
        else
            EXPECT_EQ(other->image(), nullptr) << "only the shape under the drop";
        EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Dropped Image"));
        host.expectUndoAndRedo(before);
        // After the undo and redo check the drop is undone again, so the next case starts with a
        // shape that has no image.
        EXPECT_EQ(target->image(), nullptr);
    }
}

// With Meta a picture file is linked: the document keeps where the file is, not a copy.
TEST_F(DropFixture, MetaLinksADroppedPictureFileInsteadOfCopyingIt)
{
    const QString photo = file(QStringLiteral("linked.png"), pngOf(20, 10));
    for (const bool meta : {false, true}) {
        SCOPED_TRACE(meta ? "with Meta" : "without");
        const Qt::KeyboardModifiers keys = meta ? Qt::MetaModifier : Qt::NoModifier;
        QMimeData onCanvas;
        onCanvas.setUrls({QUrl::fromLocalFile(photo)});
        // The offer made while dragging has to match what is stored later: a link action goes with
        // an image that refers to its file, a copy action with one that does not.
        EXPECT_EQ(dragAndDrop(onCanvas, QPointF(300, 250), keys), meta ? Qt::LinkAction : Qt::CopyAction);
        const GraphicList dropped = host.canvasSelection.selectedGraphics();
        ASSERT_EQ(dropped.size(), 1u);
        const auto image = dynamic_cast<SolidGraphic &>(*dropped.front()).image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->isAlias(), meta) << "a new graphic";
        QMimeData onShape;
        onShape.setUrls({QUrl::fromLocalFile(photo)});
        // In the second pass the target already has the copied image from the first, so this also
        // shows that a linked image replaces an embedded one.
        dragAndDrop(onShape, QPointF(125, 125), keys);
        ASSERT_NE(target->image(), nullptr);
        EXPECT_EQ(target->image()->isAlias(), meta) << "the image of the shape under it";
    }
}

// An address or another file dropped on a graphic becomes its link; an address on empty canvas it becomes a text graphic
// showing the title the browser gave it (else the address), linked to the address.
TEST_F(DropFixture, AnAddressBecomesALinkOfTheGraphicOrOfANewText)
{
    const QUrl address(QStringLiteral("https://example.org/page"));
    const QString title = QStringLiteral("An Example Page");
    QMimeData data;
    data.setUrls({address});
    const QString mozURL = address.toString() + u'\n' + title;
    // The text/x-moz-url format is UTF-16 text with the address, a line break and the title.
    // QString stores UTF-16, so its buffer is handed over as it is, and the length in bytes is
    // twice the number of code units.
    data.setData(QStringLiteral("text/x-moz-url"),
                 QByteArray(reinterpret_cast<const char *>(mozURL.utf16()), mozURL.size() * 2));
    EXPECT_EQ(DropDecision::linkTitle(data), title);

    dragAndDrop(data, QPointF(120, 120), {});
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Dropped Link"));
    ASSERT_TRUE(target->link());
    EXPECT_EQ(target->link()->url(), address);
    // Only the target is on the canvas: over a graphic the address sets a link and adds no text
    // graphic.
    EXPECT_EQ(host.canvas->graphicCount(), 1);

    // A file that is no picture links the graphic to it, and is refused over empty canvas.
    const QString notes = file(QStringLiteral("notes.txt"), "some notes");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(notes)});
    // The file is linked without any modifier key, and its reference takes the place of the web
    // address the target got from the first drop.
    EXPECT_EQ(dragAndDrop(dropped, QPointF(120, 120), {}), Qt::LinkAction);
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Dropped Link"));
    ASSERT_TRUE(target->link() && target->link()->fileReference());
    EXPECT_EQ(target->link()->fileReference()->absolutePath(), QFileInfo(notes).absoluteFilePath());
    EXPECT_EQ(dragAndDrop(dropped, QPointF(400, 300), {}), Qt::IgnoreAction);
    EXPECT_EQ(host.canvas->graphicCount(), 1);

    // The same address data as at the start, now over empty canvas, where it has to add a second
    // graphic. The new graphic is then found as the only one selected.
    dragAndDrop(data, QPointF(400, 300), {});
    ASSERT_EQ(host.canvas->graphicCount(), 2);
    ASSERT_EQ(host.canvasSelection.count(), 1);
    const auto *text = dynamic_cast<const SolidGraphic *>(host.canvasSelection.selectedGraphics().front().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textContents().text(), title);
    ASSERT_TRUE(text->link());
    EXPECT_EQ(text->link()->url(), address);
}

TEST_F(DropFixture, GraphicsFromAnotherWindowLandCentredOnTheDropPoint)
{
    // A second host with its own canvas and undo stack stands for the other window, so the graphic
    // reaches the first host only through the mime data.
    EditingTestHost other;
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    VFWithoutUndo(&other.undo, [&] { other.canvas->addGraphic(shape); });
    QMimeData data;
    PasteboardHelper().loadGraphics({shape}, other.canvas, Qt::white, 1.0, data);
    dragAndDrop(data, QPointF(300, 300), {});
    const GraphicList dropped = host.canvasSelection.selectedGraphics();
    ASSERT_EQ(dropped.size(), 1u);
    // A 40 by 40 shape centred on (300, 300) has its corner at (280, 280). The expected corner
    // goes through the canvas's gridPoint() as well, so the comparison follows the host's grid
    // settings.
    EXPECT_EQ(dropped.front()->geometricBounds().topLeft(), host.canvas->gridPoint(QPointF(280, 280)));
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Dropped Graphic"));
}

TEST_F(DropFixture, AReadOnlyDocumentRefusesEveryDrop)
{
    host.readOnly = true;
    QMimeData data;
    data.setText("nothing");
    // Starts as true so that the false checked below must have been written by the drop.
    bool accepted = true;
    EXPECT_EQ(dragAndDrop(data, QPointF(300, 300), {}, &accepted), Qt::IgnoreAction);
    EXPECT_FALSE(accepted);
    // The one graphic left is the fixture's target, so no text graphic was added.
    EXPECT_EQ(host.canvas->graphicCount(), 1);
}

// Ctrl joins dropped shapes to the shapes selected before: from each of them, towards each of
// them with Shift, and with Alt from their parents (the dropped shape becomes their sibling).
TEST_F(DropFixture, CtrlDropsJoinTheDroppedShapeToTheEarlierSelection)
{
    auto second = ShapedGraphic::make(QRectF(200, 100, 50, 50));
    auto parent = ShapedGraphic::make(QRectF(150, 0, 50, 50));
    VFWithoutUndo(&host.undo, [&] {
        host.canvas->addGraphic(second);
        host.canvas->addGraphic(parent);
        // This line makes parent the parent of target, as its tail is joined to the one and its
        // head to the other. The second shape gets no parent, which is why the Ctrl-Alt case
        // expects one line and not two.
        auto line = LineGraphic::make({parent->center(), target->center()});
        host.canvas->addGraphic(line);
        line->setTail(VTConnection(parent, 0));
        line->setHead(VTConnection(target, 0));
    });
    EditingTestHost other;
    auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
    VFWithoutUndo(&other.undo, [&] { other.canvas->addGraphic(shape); });
    QMimeData data;
    PasteboardHelper().loadGraphics({shape}, other.canvas, Qt::white, 1.0, data);

    // The lines joined to `graphic`, as (tail, head) pairs.
    auto linesAt = [&](const GraphicPtr &graphic) {
        std::vector<std::pair<GraphicPtr, GraphicPtr>> ends;
        for (const GraphicPtr &connected : graphic->connectedLinelikeGraphics())
            if (auto *line = dynamic_cast<LineGraphic *>(connected.get()))
                ends.emplace_back(line->tailGraphic(), line->headGraphic());
        return ends;
    };
    const struct
    {
        const char *name;
        Qt::KeyboardModifiers keys;
        std::vector<std::pair<GraphicPtr, bool>> expected; // the other end, and whether it is the tail
    } cases[] = {
        {"Ctrl: from each selected shape", Qt::ControlModifier, {{target, true}, {second, true}}},
        {"Ctrl-Shift: towards each of them", Qt::ControlModifier | Qt::ShiftModifier, {{target, false}, {second, false}}},
        {"Ctrl-Alt: from their parents", Qt::ControlModifier | Qt::AltModifier, {{parent, true}}},
        {"no Ctrl: no lines", {}, {}},
    };
    for (const auto &c : cases) {
        host.canvasSelection.clearAndSelectGraphics({target, second});
        const int before = host.canvas->graphicCount();
        // The point is clear of the target, the second shape, the parent and the line between
        // them, so the data lands as a new graphic. The same mime data serves all the cases.
        dragAndDrop(data, QPointF(350, 300), c.keys);
        ASSERT_EQ(host.canvasSelection.count(), 1) << c.name << ": the dropped shape is selected";
        const GraphicPtr dropped = host.canvasSelection.selectedGraphics().front();
        const auto ends = linesAt(dropped);
        // Comparing the number first makes the search below exact: each expected line is found and
        // there is no room for an extra one.
        ASSERT_EQ(ends.size(), c.expected.size()) << c.name;
        for (const auto &[other, isTail] : c.expected) {
            // Inside this loop other is the shape at the far end of the line, not the second host.
            // The pair is ordered tail first, so a line drawn the wrong way round does not match.
            const auto wanted = isTail ? std::pair {other, dropped} : std::pair {dropped, other};
            EXPECT_NE(std::find(ends.begin(), ends.end(), wanted), ends.end()) << c.name;
        }
        // The canvas starts with 4 graphics: three shapes and a line. A Ctrl drop adds the shape
        // and two lines, which makes 7, and Ctrl-Alt adds the shape and one line, which makes 6.
        EXPECT_EQ(host.canvas->graphicCount(), before + 1 + int(c.expected.size())) << c.name;
        // A single undo has to remove the shape together with its lines. It also brings the canvas
        // back to 4 graphics for the next case.
        ASSERT_TRUE(host.undo.undo());
        EXPECT_EQ(host.canvas->graphicCount(), before) << c.name << ": one undo step";
    }
}

} // namespace
