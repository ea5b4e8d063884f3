// Handles and the trackers graphics hand out, fed synthetic pointer events; badges.
#include "support/ModelFixture.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Interaction/GraphicTracker.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/AttributedString.h>

#include <gtest/gtest.h>

namespace {

// Plays pointer drags on graphics without a window and checks geometry, connections and undo
// entries afterwards. at() builds an event; beginTrackingKnob() or createWithEvent() hands out a
// tracker, which takes any number of update() calls and is finished by end() or cancel(). The
// graphic changes live during update(), but an undo entry appears only at end(). Fixtures add
// their graphics without undo, so canUndo() is false until a drag ends. Handles and badges are
// also tested for where they lie and what a point hits.
TrackingEvent at(double x, double y, bool constrain = false, bool fromCenter = false)
{
    TrackingEvent event;
    event.point = QPointF(x, y);
    event.constrain = constrain;
    event.fromCenter = fromCenter;
    return event;
}

// The box spans (100, 100) to (140, 120) with its centre at (120, 110); the expected values in the
// tests are worked out from these numbers.
struct TrackingFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> box = ShapedGraphic::make(QRectF(100, 100, 40, 20));
    LineGraphicPtr line = LineGraphic::make({QPointF(0, 0), QPointF(50, 0), QPointF(50, 50)});
    TrackingFixture()
    {
        VFWithoutUndo(&undo, [&] { canvas->addGraphics({box, line}); });
    }
};

TEST(GraphicKnobs, HandlesAreFoundWithinReachAtEveryZoom)
{
    struct Row
    {
        const char *name;
        QPointF point;
        double knobScale;
        std::optional<VTKnob> expected;
    };
    // The point (106, 106) is 6 away from the top-left corner both across and down: out of reach
    // at scale 1, within it at scale 2. The centre of the box is 10 or more from the middle of any
    // edge and hits nothing.
    const std::vector<Row> rows {
        {"top-left", QPointF(101, 99), 1.0, VTKnob::knobWithNumber(1, VTKnob::Frame)},
        {"bottom middle", QPointF(120, 122), 1.0, VTKnob::knobWithNumber(4, VTKnob::Frame)},
        {"right middle", QPointF(140, 110), 1.0, VTKnob::knobWithNumber(6, VTKnob::Frame)},
        {"too far", QPointF(106, 106), 1.0, std::nullopt},
        {"far but zoomed out", QPointF(106, 106), 2.0, VTKnob::knobWithNumber(1, VTKnob::Frame)},
        {"inside", QPointF(120, 110), 1.0, std::nullopt},
    };
    TrackingFixture f;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(f.box->knobUnderPoint(row.point, row.knobScale, nullptr), row.expected);
    }
    // For path points the knob number is the index into points(), so 1 is the corner at (50, 0).
    EXPECT_EQ(f.line->knobUnderPoint(QPointF(49, 1), 1.0, nullptr), VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    EXPECT_EQ(f.box->rotationKnobUnderPoint(QPointF(120, 80), 1.0), VTKnob::knobWithNumber(0, VTKnob::Rotation));
    // Asked at the exact place computed for the handle, so the refusal is about the line and not
    // about distance.
    EXPECT_FALSE(f.line->rotationKnobUnderPoint(f.line->pointForRotationKnob(1.0), 1.0));
    // Locking comes last, because the box stays locked for the rest of the test.
    VFWithoutUndo(&f.undo, [&] { f.box->setIsLocked(true); });
    EXPECT_FALSE(f.box->knobUnderPoint(QPointF(101, 99), 1.0, nullptr)) << "locked graphics have no handles";
    EXPECT_FALSE(f.box->beginTrackingKnob(VTKnob::knobWithNumber(1, VTKnob::Frame)));
}

TEST(GraphicKnobs, TurnedFramesPutTheirHandlesOnTheTurnedCorners)
{
    auto box = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    // With y growing downwards a positive angle turns clockwise on screen: the corner's offset
    // (20, 10) from the centre becomes (-10, 20).
    box->setRotation(90);
    const QPointF corner = box->pointForSelectedKnob(VTKnob::knobWithNumber(5, VTKnob::Frame));
    EXPECT_NEAR(corner.x(), 10, 1e-9); // (40, 20) turned a quarter about (20, 10)
    EXPECT_NEAR(corner.y(), 30, 1e-9);
    EXPECT_EQ(box->knobUnderPoint(corner, 1.0, nullptr), VTKnob::knobWithNumber(5, VTKnob::Frame));
}

TEST(GraphicTracking, DraggingAHandleResizesInOneUndoableStep)
{
    struct Row
    {
        const char *name;
        int knob;
        TrackingEvent last;
        QRectF expected;
    };
    // The side or corner opposite the handle stays put: dragging the top-left to (90, 95) against
    // (140, 120) gives 50 by 25. Past the left edge the width stops at 0 and the frame does not
    // flip. Proportionally, a width of 80 is twice the original, so the height becomes 40 although
    // the pointer is at 10. From the centre at 120, a right edge at 150 moves the left one to 90.
    const std::vector<Row> rows {
        {"bottom-right", 5, at(160, 150), QRectF(100, 100, 60, 50)},
        {"top-left", 1, at(90, 95), QRectF(90, 95, 50, 25)},
        {"right, past the left edge", 6, at(50, 110), QRectF(100, 100, 0, 20)},
        {"bottom-right, proportional", 5, at(180, 110, true), QRectF(100, 100, 80, 40)},
        {"right, from the centre", 6, at(150, 110, false, true), QRectF(90, 100, 60, 20)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TrackingFixture f;
        auto tracker = f.box->beginTrackingKnob(VTKnob::knobWithNumber(row.knob, VTKnob::Frame));
        ASSERT_TRUE(tracker);
        tracker->update(at(130, 130));
        // Positions on the way must leave nothing in the result, which depends on the event given
        // to end().
        tracker->update(at(125, 128));
        EXPECT_FALSE(f.undo.canUndo()) << "nothing registered while dragging";
        EXPECT_TRUE(tracker->end(row.last));
        EXPECT_EQ(f.box->bounds(), row.expected);
        EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Resize"));
        ASSERT_TRUE(f.undo.undo());
        // The single undo goes back to the frame from before the drag, not to the last position on
        // the way.
        EXPECT_EQ(f.box->bounds(), QRectF(100, 100, 40, 20));
        EXPECT_FALSE(f.undo.canUndo()) << "one entry";
    }
}

TEST(GraphicTracking, CancelledDragsLeaveNoTrace)
{
    TrackingFixture f;
    auto resize = f.box->beginTrackingKnob(VTKnob::knobWithNumber(5, VTKnob::Frame));
    resize->update(at(300, 300));
    resize->cancel();
    EXPECT_EQ(f.box->bounds(), QRectF(100, 100, 40, 20));
    // The second drag runs on the same fixture, so the undo check after it covers both cancelled
    // drags.
    auto point = f.line->beginTrackingKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    ASSERT_TRUE(point);
    point->update(at(80, 10));
    point->cancel();
    EXPECT_EQ(f.line->points()[1], QPointF(50, 0));
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_FALSE(resize->end(at(1, 1))) << "a finished tracker ignores later events";
}

TEST(GraphicTracking, DraggingALinePointAndTurningAShape)
{
    TrackingFixture f;
    auto point = f.line->beginTrackingKnob(VTKnob::knobWithNumber(2, VTKnob::PathPoint));
    point->update(at(70, 40));
    // From its neighbour at (50, 0) the pointer is 40 across and 10 down, about 14 degrees off the
    // horizontal, so the constraint levels the point to y = 0.
    EXPECT_TRUE(point->end(at(90, 10, true))); // constrained to the neighbour's horizontal
    EXPECT_NEAR(f.line->points()[2].y(), 0, 1e-9);
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.line->points()[2], QPointF(50, 50));

    auto turn = f.box->beginTrackingKnob(VTKnob::knobWithNumber(0, VTKnob::Rotation));
    ASSERT_TRUE(turn);
    // Angles count from straight up, where the rotation handle sits, and clockwise.
    turn->update(at(150, 110)); // straight right of the centre: a quarter turn
    EXPECT_NEAR(f.box->rotation(), 90, 1e-9);
    // The pointer is 20 right of and 21 below the centre (120, 110): 90 + atan(21 / 20) gives the
    // 136.4 degrees.
    EXPECT_TRUE(turn->end(at(140, 131, true))); // 136.4 degrees, snapped to 135
    EXPECT_NEAR(f.box->rotation(), 135, 1e-9);
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Rotate"));
    // One undo takes back both the free turn and the snapped one.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.box->rotation(), 0);
}

namespace {

// Shapes A and B joined by a line from A (tail) to B (head), and a shape C with four magnets
// below to the right.
struct ConnectorFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(0, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(100, 0, 40, 20));
    std::shared_ptr<ShapedGraphic> c = ShapedGraphic::make(QRectF(200, 100, 40, 20));
    // The ends touch the facing sides of A and B even when nothing is glued, so both variants
    // start with the same points and differ in their connections.
    LineGraphicPtr line = LineGraphic::make({QPointF(40, 10), QPointF(100, 10)});
    explicit ConnectorFixture(bool glued)
    {
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphics({a, b, c, line});
            c->setMagnetTag(1); // top, right, bottom, left
            if (glued) {
                // A target of 0 joins the line to the shape as a whole; magnets count from 1.
                line->setTail(VTConnection(a, 0));
                line->setHead(VTConnection(b, 0));
            }
        });
    }
};

} // namespace

TEST(GraphicTracking, AConnectingLinesEndComesLooseWhileDraggedAndGluesWhereItIsDropped)
{
    struct Row
    {
        const char *name;
        bool glued;
        QPointF drop;
        bool landsOnC;
        int info;
    };
    // The point (215, 112) is inside C but more than 9 units from the nearest magnet, so the line
    // joins the whole shape. The point (240, 110) is exactly on the right-hand magnet, the second
    // in the order top, right, bottom, left. The free line gets the same drop as the first row and
    // still must not attach.
    const std::vector<Row> rows {
        {"onto another shape", true, {215, 112}, true, 0},
        {"onto another shape's magnet", true, {240, 110}, true, 2},
        {"onto empty canvas", true, {300, 300}, false, 0},
        {"a free-standing line stays free", false, {215, 112}, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ConnectorFixture f(row.glued);
        const PlistDictionary before = f.canvasSnapshot();
        // The line has two points, so number 1 is its last point, the head.
        auto tracker = f.line->beginTrackingKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
        ASSERT_TRUE(tracker);
        tracker->update(at(150, 60));
        EXPECT_FALSE(f.line->head().isConnected());
        EXPECT_EQ(f.line->headPoint(), QPointF(150, 60)) << "the dragged end follows the pointer";
        EXPECT_TRUE(tracker->end(at(row.drop.x(), row.drop.y())));
        EXPECT_EQ(f.line->headGraphic(), row.landsOnC ? f.c : nullptr);
        EXPECT_EQ(f.line->head().targetInfo(), row.info);
        // Only a loose end is held to the drop point; for an end glued to C the connection is what
        // counts.
        if (!row.landsOnC) {
            EXPECT_EQ(f.line->headPoint(), row.drop);
        }
        EXPECT_EQ(f.line->tailGraphic(), row.glued ? f.a : nullptr) << "the other end stays where it was";
        EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Move Point"));
        const PlistDictionary after = f.canvasSnapshot();
        ASSERT_TRUE(f.undo.undo());
        // Whole snapshots are compared, so the undo must bring back the connection along with the
        // points, and the redo must lead to the same state as the drag.
        EXPECT_EQ(f.canvasSnapshot(), before);
        EXPECT_FALSE(f.undo.canUndo()) << "one entry";
        f.undo.redo();
        EXPECT_EQ(f.canvasSnapshot(), after);
    }

    ConnectorFixture f(true);
    const PlistDictionary before = f.canvasSnapshot();
    auto tracker = f.line->beginTrackingKnob(VTKnob::knobWithNumber(1, VTKnob::PathPoint));
    // The pointer is over C when the drag is cancelled; the head must return to B rather than stay
    // on what was last under it.
    tracker->update(at(215, 112));
    tracker->cancel();
    EXPECT_EQ(f.line->headGraphic(), f.b);
    EXPECT_EQ(f.canvasSnapshot(), before);
    EXPECT_FALSE(f.undo.canUndo());
}

TEST(GraphicCreation, DragsSizeShapesClicksKeepThePrototypeSizeAndLinesNeedADrag)
{
    struct Row
    {
        const char *name;
        bool isLine;
        std::vector<TrackingEvent> drags;
        TrackingEvent up;
        bool created;
        QRectF expected; // shapes
    };
    // The press is at (10, 10). Up-left the frame is normalised to a positive size. For the square
    // the larger offset wins: 50 across and 20 down give 50 by 50. From the centre, offsets of 10
    // and 5 are half the size. A movement of one unit counts as a click: the shape keeps its 72 by
    // 72 with the corner at the press, while the line is not created.
    const std::vector<Row> rows {
        {"shape, drag", false, {at(30, 30)}, at(60, 40), true, QRectF(10, 10, 50, 30)},
        {"shape, drag up-left", false, {}, at(0, 5), true, QRectF(0, 5, 10, 5)},
        {"shape, square", false, {}, at(60, 30, true), true, QRectF(10, 10, 50, 50)},
        {"shape, from the centre", false, {}, at(20, 15, false, true), true, QRectF(0, 5, 20, 10)},
        {"shape, click", false, {}, at(11, 11), true, QRectF(10, 10, 72, 72)},
        {"line, drag", true, {}, at(60, 10), true, {}},
        {"line, click", true, {}, at(11, 10), false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GraphicPtr graphic = row.isLine ? GraphicPtr(LineGraphic::make({QPointF(0, 0), QPointF(72, 0)}))
                                        : GraphicPtr(ShapedGraphic::make(QRectF(0, 0, 72, 72)));
        auto tracker = graphic->createWithEvent(at(10, 10));
        for (const TrackingEvent &drag : row.drags)
            tracker->update(drag);
        // The return value of end() tells whether there is a graphic to keep.
        EXPECT_EQ(tracker->end(row.up), row.created);
        if (!row.isLine) {
            EXPECT_EQ(graphic->bounds(), row.expected);
        } else if (row.created) {
            // The cast holds because the row says this is a line. The drag sets both points, so
            // nothing of the prototype's 72 units remains.
            EXPECT_EQ(static_cast<LineGraphic &>(*graphic).points(), (std::vector<QPointF> {QPointF(10, 10), QPointF(60, 10)}));
        }
    }
}

TEST(GraphicBadges, BadgesFollowTheDocumentSwitchesAndAreHitWhereTheyAre)
{
    TrackingFixture f;
    VFWithoutUndo(&f.undo, [&] {
        f.box->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://example.org"))));
        f.box->setNotes(AttributedString(QStringLiteral("check")));
    });
    // The link and the notes are already set, so the empty list comes from the switches alone.
    EXPECT_TRUE(f.box->badges().empty()) << "switches are off";
    f.portfolio.setLinksVisible(true);
    f.portfolio.setNotesVisible(true);
    ASSERT_EQ(f.box->badges(), (std::vector<Graphic::GraphicBadge> {Graphic::LinkBadge, Graphic::NotesBadge}));
    for (double scale : {1.0, 0.25}) {
        SCOPED_TRACE(scale);
        const QRectF link = f.box->badgeBounds(Graphic::LinkBadge, scale);
        const QRectF notes = f.box->badgeBounds(Graphic::NotesBadge, scale);
        // The badge shrinks with the scale: at 0.25 it measures a quarter of badgeSize in canvas
        // units.
        EXPECT_DOUBLE_EQ(link.width(), Graphic::badgeSize * scale);
        EXPECT_LT(notes.right(), link.left()) << "later badges lie further left";
        EXPECT_LT(link.right(), f.box->linkDrawingCenter().x());
        EXPECT_EQ(f.box->badgeAtPoint(link.center(), scale), Graphic::LinkBadge);
        EXPECT_EQ(f.box->badgeAtPoint(notes.center(), scale), Graphic::NotesBadge);
        // The middle of the box belongs to no badge, so a click there must reach the graphic
        // itself.
        EXPECT_EQ(f.box->badgeAtPoint(f.box->center(), scale), Graphic::NoBadge);
    }
    // A badge the graphic does not carry has an empty rectangle, which leaves nothing to hit.
    EXPECT_TRUE(f.box->badgeBounds(Graphic::InstanceBadge, 1.0).isEmpty());
}

} // namespace
