// Window placement arithmetic, with screens given by hand (desktop coordinates, y up).

#include <VantaTavlo/Window/WindowFrames.h>

#include <gtest/gtest.h>

using namespace WindowFrames;

namespace {

// One 1920 x 1080 screen with a 40 point panel at the bottom.
const Screen mainScreen {{0, 0, 1920, 1080}, {0, 40, 1920, 1040}};
// Shares neither origin nor size with the saved frames below, so an expected rectangle shows where
// each part came from: {500, 300, 800, 600} has the default origin and the saved size.
const QRectF defaultRect {500, 300, 700, 500};

// Lets a table row spell its dictionary as key and value pairs; empty braces give a record without
// any key.
PlistDictionary record(std::initializer_list<PlistDictionary::Entry> entries)
{
    return PlistDictionary(entries);
}

// One row of the restore table: a saved record and the screens present go in, the placed frame and
// the cascaded flag come out. The name is printed when the row fails.
struct RestoreCase
{
    const char *name;
    PlistDictionary info;
    QList<Screen> screens;
    QRectF expected;
    bool cascaded;
};

} // namespace

TEST(WindowFramesTest, RestoredFrameFollowsTheRecord)
{
    // Starts at x 1920, exactly where the main screen ends, so a frame saved at x 2000 is on this
    // screen and off the main one.
    const Screen secondScreen {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
    const QString frame = QStringLiteral("{{100, 100}, {800, 600}}");
    // The 292 points go on the width alone: 800 + 292 = 1092. They depend on ShowInfo being
    // absent, not on its value, since a stored false keeps 800 just as true does. For CascadeFrame
    // the value does count: true shifts (100, 100) to (122, 78) and sets the flag, while false
    // leaves both alone.
    const RestoreCase cases[] = {
        {"no frame: the default frame", record({}), {mainScreen}, defaultRect, false},
        {"without ShowInfo the frame grows by 292", record({{FrameKey, frame}}), {mainScreen}, {100, 100, 1092, 600}, false},
        {"with ShowInfo it is kept", record({{FrameKey, frame}, {ShowInfoKey, false}}), {mainScreen},
         {100, 100, 800, 600}, false},
        {"CascadeFrame cascades the saved frame",
         record({{FrameKey, frame}, {ShowInfoKey, true}, {CascadeFrameKey, true}}), {mainScreen},
         {122, 78, 800, 600}, true},
        {"CascadeFrame NO is ignored", record({{FrameKey, frame}, {ShowInfoKey, true}, {CascadeFrameKey, false}}),
         {mainScreen}, {100, 100, 800, 600}, false},
        {"a frame on a disconnected screen keeps its size at the default origin",
         record({{FrameKey, QStringLiteral("{{2000, 100}, {800, 600}}")}, {ShowInfoKey, true}}), {mainScreen},
         {500, 300, 800, 600}, false},
        {"the same frame while that screen is there", record({{FrameKey, QStringLiteral("{{2000, 100}, {800, 600}}")},
                                                              {ShowInfoKey, true}}),
         {mainScreen, secondScreen}, {2000, 100, 800, 600}, false},
        {"a frame that does not parse is the zero rectangle, placed by the screen rule",
         record({{FrameKey, QStringLiteral("garbage")}, {ShowInfoKey, true}}), {mainScreen}, {500, 300, 0, 0}, false},
        {"no screens at all: nothing is on screen", record({{FrameKey, frame}, {ShowInfoKey, true}}), {},
         {500, 300, 800, 600}, false},
    };
    for (const RestoreCase &row : cases) {
        // Starts again at false for each row, so the one cascading row cannot pass its true on to
        // the rows after it.
        bool cascaded = false;
        // The default frame and the cascade are handed in as functions. A fixed step of 22 right
        // and 22 down stands for the real cascade, so the expected frames do not depend on open
        // windows.
        const QRectF result = restoredFrame(
            row.info, row.screens, [] { return defaultRect; },
            [](const QRectF &start) { return start.translated(22, -22); }, &cascaded);
        EXPECT_EQ(result, row.expected) << row.name;
        EXPECT_EQ(cascaded, row.cascaded) << row.name;
    }
}

TEST(WindowFramesTest, DefaultFrameCentresTheStandardFrameAtTheTop)
{
    // Leaves out the cascade, so the first results show sizing and centring alone.
    auto identity = [](const QRectF &frame) { return frame; };
    // Too tall for the screen: limited to the visible height, centred, top at the top.
    QRectF proposed;
    const QRectF tall = defaultFrame(
        mainScreen,
        [&](const QRectF &p) {
            proposed = p;
            return QRectF(0, 0, 800.7, 1500);
        },
        identity);
    // The callback is offered a 400 point square at the lower left corner of the visible area,
    // above the 40 point panel. Only the size of its answer shows up in the result below.
    EXPECT_EQ(proposed, QRectF(0, 40, 400, 400));
    // The width 800.7 is cut to 800 and the height 1500 is limited to 1040. The x comes from the
    // uncut width: (1920 - 800.7) / 2 = 559.65, cut to 559; centring the cut width would give 560.
    EXPECT_EQ(tall, QRectF(559, 40, 800, 1040));
    const QRectF small = defaultFrame(mainScreen, [](const QRectF &) { return QRectF(0, 0, 600, 400); }, identity);
    // Centred at (1920 - 600) / 2 = 660. With y going up, touching the visible top at 1080 means y
    // = 1080 - 400 = 680.
    EXPECT_EQ(small, QRectF(660, 680, 600, 400));
    // Without a screen: within 1024 x 768 at the origin, not centred.
    const QRectF headless =
        defaultFrame(std::nullopt, [](const QRectF &p) { return QRectF(p.topLeft(), QSizeF(600.5, 400.5)); }, identity);
    EXPECT_EQ(headless, QRectF(0, 0, 600, 400));
    // The result is cascaded last.
    const QRectF cascaded = defaultFrame(
        mainScreen, [](const QRectF &) { return QRectF(0, 0, 600, 400); },
        [](const QRectF &frame) { return frame.translated(22, -22); });
    // The uncascaded result is (660, 680), as above, and the step makes it (682, 658). Cascading
    // before centring would lose the shift.
    EXPECT_EQ(cascaded, QRectF(682, 658, 600, 400));
}

TEST(WindowFramesTest, StandardFrameFitsTheCanvas)
{
    // The later inputs are copies of this one with a few fields changed, so a new value here moves
    // the expected sizes of the other cases too.
    StandardFrameInput base;
    base.drawingSize = QSizeF(500, 400);
    base.scrollFrameMargin = 1;
    base.toolbarHeight = 30;
    base.screenVisibleFrame = mainScreen.visibleFrame;
    base.minimumSize = QSizeF(200, 150);
    base.currentFrame = QRectF(100, 300, 640, 480); // top edge at 780

    // 500 x 400 at 100 %: the scroll view around it, 3 narrower, 31 plus the toolbar higher.
    EXPECT_EQ(standardFrame(base), QRectF(100, 780 - 463, 499, 463));

    // Zoom scales the drawing only, and each ruler adds its thickness once: 500 * 2 + 2 - 3 + 25 =
    // 1024 wide, 400 * 2 + 2 + 30 + 31 + 20 = 883 high.
    StandardFrameInput zoomed = base;
    zoomed.zoom = 2;
    zoomed.rulersShown = true;
    zoomed.horizontalRulerHeight = 20;
    zoomed.verticalRulerWidth = 25;
    EXPECT_EQ(standardFrame(zoomed).size(), QSizeF(1024, 883));

    StandardFrameInput fitted = zoomed;
    fitted.fitInWindow = true; // the zoom does not count
    fitted.rulersShown = false;
    EXPECT_EQ(standardFrame(fitted).size(), QSizeF(499, 463));

    StandardFrameInput autosizing = base;
    autosizing.autosizesFreely = true; // 80 % of the visible area
    // The drawing size is replaced by 80 % of 1920 x 1040, which is 1536 x 832; margins, toolbar
    // and the fixed allowances are then added as before.
    EXPECT_EQ(standardFrame(autosizing).size(), QSizeF(1536 + 2 - 3, 832 + 2 + 30 + 31));

    StandardFrameInput huge = base;
    huge.drawingSize = QSizeF(5000, 5000);
    const QRectF limited = standardFrame(huge);
    EXPECT_EQ(limited.size(), mainScreen.visibleFrame.size());
    // Holding the top at 780 with a height of 1040 puts y at -260, so the limit applies to the
    // size and not to the position.
    EXPECT_EQ(limited.y() + limited.height(), 780); // the top edge stays

    StandardFrameInput tiny = base;
    tiny.drawingSize = QSizeF(10, 10);
    tiny.toolbarHeight = 0;
    // The sum would be 10 + 2 - 3 = 9 by 10 + 2 + 31 = 43, so the minimum size wins in both
    // directions.
    EXPECT_EQ(standardFrame(tiny).size(), QSizeF(200, 150));
}

TEST(WindowFramesTest, CascadeMovesPastOpenWindows)
{
    const WindowCascade cascade;
    const QRectF visible = mainScreen.visibleFrame;
    const QRectF start(100, 400, 800, 600);
    // The second argument lists areas to avoid, the third the open windows. With both empty the
    // start frame comes back unchanged.
    EXPECT_EQ(cascade.nextWindowFrame(start, {}, {}, visible), start);
    EXPECT_EQ(cascade.nextWindowFrame(start, {}, {start}, visible), start.translated(22, -22));
    EXPECT_EQ(cascade.nextWindowFrame(start, {}, {start, start.translated(22, -22)}, visible), start.translated(44, -44));
    // Leaving the visible area starts again at its top left.
    const QRectF low(100, 41, 800, 600);
    // One step down from y 41 would be 19, below the visible bottom at 40. The restart has its top
    // at 1080, so y = 1080 - 600 = 480.
    EXPECT_EQ(cascade.nextWindowFrame(low, {}, {low}, visible), QRectF(0, 480, 800, 600));
    // A window to avoid pushes the frame to its right.
    EXPECT_EQ(cascade.nextWindowFrame(start, {QRectF(0, 900, 300, 200)}, {}, visible), QRectF(300, 400, 800, 600));
    // A crowded screen still answers.
    QList<QRectF> crowd;
    // Forty positions, five windows on each, stepping down from the restart corner. Step 20
    // reaches y = 480 - 440 = 40, so each cascade place from that corner down to the visible
    // bottom is already taken.
    for (int i = 0; i < 200; ++i)
        crowd.append(QRectF(0, 480, 800, 600).translated(22 * (i % 40), -22 * (i % 40)));
    // Only the corner is checked, as no free place is left to expect. In y-up coordinates
    // topLeft() is the lower left corner, the one with the smaller y.
    EXPECT_TRUE(visible.contains(cascade.nextWindowFrame(QRectF(0, 480, 800, 600), {}, crowd, visible).topLeft()));
}

TEST(WindowFramesTest, CoordinatesAndRectangleStrings)
{
    // Qt's top-left origin against the desktop's bottom-left one.
    EXPECT_EQ(toDesktop(QRectF(10, 20, 100, 50), 1000), QRectF(10, 930, 100, 50));
    // The conversion is its own mirror: 1000 - 20 - 50 = 930 and 1000 - 930 - 50 = 20. The
    // rectangle's height has to be subtracted both ways, because y names a different edge on each
    // side.
    EXPECT_EQ(fromDesktop(toDesktop(QRectF(10, 20, 100, 50), 1000), 1000), QRectF(10, 20, 100, 50));
    EXPECT_EQ(rectFromString(QStringLiteral("{{1.5, -2}, {300, 200}}")), QRectF(1.5, -2, 300, 200));
    // Checks the round trip rather than the text, so the exact spelling of the string stays open.
    EXPECT_EQ(rectFromString(stringFromRect(QRectF(12, 34, 560, 780))), QRectF(12, 34, 560, 780));
    // Empty, incomplete, not a number and plain text: each gives the empty rectangle rather than a
    // partly filled one.
    for (const char *bad : {"", "{{1, 2}, {3}}", "{{nan, 1}, {2, 3}}", "frame"})
        EXPECT_EQ(rectFromString(QString::fromLatin1(bad)), QRectF()) << bad;
    // Corners: the left and bottom edges count, the right and top ones do not.
    EXPECT_TRUE(pointInRect(QPointF(0, 40), mainScreen.visibleFrame));
    // The right edge is 0 + 1920 and the top edge 40 + 1040 = 1080. Leaving both out means a point
    // on the border of two adjoining screens belongs to one of them only.
    EXPECT_FALSE(pointInRect(QPointF(1920, 500), mainScreen.visibleFrame));
    EXPECT_FALSE(pointInRect(QPointF(10, 1080), mainScreen.visibleFrame));
}
