// Notes tool tips: the tip text, the rest-and-follow state machine and what blocks a tip.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Shell/NotesToolTips.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

std::shared_ptr<ShapedGraphic> graphicWith(const QString &notes, const PlistDictionary &data = {})
{
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    if (!notes.isEmpty())
        graphic->setNotes(AttributedString(notes));
    if (!data.isEmpty())
        graphic->setUserData(data);
    return graphic;
}

PlistDictionary oneEntry()
{
    PlistDictionary data;
    data.insert(QStringLiteral("Owner"), QStringLiteral("Ann"));
    return data;
}

/// A canvas at screen (100, 100) whose view point (x, y) shows whatever `under` says.
struct FakeCanvas : ToolTipCanvas
{
    FakeCanvas()
    {
        ensureApplication();
        windowWidget = std::make_unique<QWidget>();
        windowWidget->setGeometry(100, 100, 400, 300);
        windowWidget->show();
    }
    QWidget *window() const override { return windowWidget.get(); }
    bool hasAttachedSheet() const override { return sheet; }
    QPoint mouseLocationOnScreen() const override { return mouse; }
    QPointF viewPointFromScreen(const QPoint &screenPoint) const override { return QPointF(screenPoint - QPoint(100, 100)); }
    QRectF visibleRect() const override { return QRectF(0, 0, 400, 300); }
    Graphic *graphicUnderPoint(const QPointF &point) const override { return under ? under(point) : nullptr; }
    Graphic *editingGraphic() const override { return editing; }

    std::unique_ptr<QWidget> windowWidget;
    bool sheet = false;
    QPoint mouse {150, 150};
    std::function<Graphic *(const QPointF &)> under;
    Graphic *editing = nullptr;
};

struct TipFixture
{
    TipFixture() : tips([this]() -> ToolTipCanvas * { return present ? &canvas : nullptr; })
    {
        ensureApplication();
        VFPreference::preferenceForKey(NotesToolTips::DisplayNoteMouseTipsKey, false)->setBoolValue(true);
        tips.setPresenter([this](const QString *html, const QRect &rect) {
            shown = html ? *html : QString();
            activeRect = rect;
            ++presentations;
        });
        tips.enableToolTips();
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tips.checkToolTips();
    }
    FakeCanvas canvas;
    bool present = true;
    NotesToolTips tips;
    QString shown;
    QRect activeRect;
    int presentations = 0;
};

TEST(NotesToolTipsTest, TipText)
{
    struct Row
    {
        const char *notes;
        bool withData;
        bool shows;
        const char *shownNotes;
    };
    const Row rows[] = {
        {"   ", false, false, ""},
        {"", false, false, ""},
        {"a", true, true, "a\n\n"},
        {"a\n\n", true, true, "a\n\n"},
        {"a\n", true, true, "a\n\n"},
        {"a\n\n\n", false, true, "a"},
        {"ab  ", false, true, "ab  "},
        {" \n ", true, true, ""},
    };
    for (const Row &row : rows) {
        auto graphic = graphicWith(QString::fromLatin1(row.notes), row.withData ? oneEntry() : PlistDictionary());
        const std::optional<NotesTipText> tip = NotesToolTips::tipTextForGraphic(*graphic);
        ASSERT_EQ(tip.has_value(), row.shows) << row.notes;
        if (!tip)
            continue;
        EXPECT_EQ(tip->notes, QString::fromLatin1(row.shownNotes)) << row.notes;
        EXPECT_EQ(tip->rows.size(), row.withData ? 1 : 0);
    }
    const NotesTipText tip = *NotesToolTips::tipTextForGraphic(*graphicWith(QStringLiteral("<b>&"), oneEntry()));
    EXPECT_EQ(tip.rows.front(), qMakePair(QStringLiteral("Owner"), QStringLiteral("Ann")));
    EXPECT_TRUE(tip.html().startsWith(QStringLiteral("&lt;b&gt;&amp;<br><br><table")));
    EXPECT_TRUE(tip.html().contains(QStringLiteral("<td align=\"right\"><b>Owner</b></td><td>Ann</td>")));
}

// The general page's "Display note and metadata tags when mousing over objects" decides.
TEST(NotesToolTipsTest, NoTipsWhileTheGeneralPageSwitchesThemOff)
{
    TipFixture fixture;
    VFPreference *tags = VFPreference::preferenceForKey(NotesToolTips::DisplayNoteMouseTipsKey, false);
    tags->setBoolValue(false);
    auto first = graphicWith(QStringLiteral("First"));
    fixture.canvas.under = [&](const QPointF &) { return first.get(); };
    fixture.tick(3);
    EXPECT_TRUE(fixture.shown.isEmpty());
    tags->setBoolValue(true);
    fixture.tick(3);
    EXPECT_EQ(fixture.shown, QStringLiteral("First"));
}

TEST(NotesToolTipsTest, ARestShowsTheTipWhichThenFollowsTheMouse)
{
    TipFixture fixture;
    auto first = graphicWith(QStringLiteral("First"));
    auto second = graphicWith(QStringLiteral("Second"));
    auto silent = graphicWith({});
    Graphic *current = first.get();
    fixture.canvas.under = [&](const QPointF &) { return current; };

    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::PositionRecorded);
    EXPECT_EQ(fixture.tips.lastToolTipLocation(), QPointF(50, 50));
    fixture.canvas.mouse += QPoint(1, 0); // still moving: no tip yet
    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::PositionRecorded);
    EXPECT_TRUE(fixture.shown.isEmpty());
    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::TipShown);
    EXPECT_EQ(fixture.shown, QStringLiteral("First"));
    EXPECT_EQ(fixture.activeRect, QRect(151, 140, 10, 10)) << "opens below the mouse";
    EXPECT_EQ(fixture.tips.lastToolTipGraphic(), first.get());

    // Straight onto another graphic with notes: shown on the next tick, no rest needed.
    current = second.get();
    fixture.canvas.mouse += QPoint(30, 0);
    fixture.tick();
    EXPECT_EQ(fixture.shown, QStringLiteral("Second"));
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::TipShown);

    // Over nothing worth a tip for two ticks: the tip goes.
    current = silent.get();
    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::TipLostGraphic);
    EXPECT_TRUE(fixture.shown.isEmpty());
    current = nullptr;
    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::Idle);

    // Losing the graphic for one tick only: the tip of the next one comes back at once.
    current = first.get();
    fixture.tick(2);
    ASSERT_EQ(fixture.tips.toolTipState(), NotesToolTips::TipShown);
    current = silent.get();
    fixture.tick();
    current = second.get();
    fixture.tick();
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::TipShown);
    EXPECT_EQ(fixture.shown, QStringLiteral("Second"));
}

TEST(NotesToolTipsTest, NothingForTheGroupUnderEdit)
{
    TipFixture fixture;
    auto member = graphicWith(QStringLiteral("Inside"));
    auto other = graphicWith(QStringLiteral("Outside"));
    auto group = std::make_shared<Group>(GraphicList{member, graphicWith({})});
    fixture.canvas.editing = group.get();
    Graphic *current = member.get();
    fixture.canvas.under = [&](const QPointF &) { return current; };

    fixture.tick(2);
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::Idle);
    EXPECT_TRUE(fixture.shown.isEmpty());

    current = other.get();
    fixture.tick(2);
    EXPECT_EQ(fixture.shown, QStringLiteral("Outside"));

    // Nothing under the mouse shows nothing, with or without an edit going on.
    current = nullptr;
    EXPECT_FALSE(fixture.tips.showNotesForGraphic(nullptr, QPoint(), fixture.canvas));
    fixture.canvas.editing = nullptr;
    EXPECT_FALSE(fixture.tips.showNotesForGraphic(nullptr, QPoint(), fixture.canvas));
}

TEST(NotesToolTipsTest, WhatKeepsTheCanvasFromTips)
{
    TipFixture fixture;
    auto graphic = graphicWith(QStringLiteral("Note"));
    fixture.canvas.under = [&](const QPointF &) { return graphic.get(); };

    // A floating palette over the mouse blocks the tip; a document window in front does not.
    QWidget palette(nullptr, Qt::Tool);
    palette.setGeometry(120, 120, 100, 100);
    palette.show();
    EXPECT_TRUE(NotesToolTips::areThereWindowsAboveWindow(fixture.canvas.window(), QPoint(150, 150)));
    EXPECT_FALSE(NotesToolTips::areThereWindowsAboveWindow(fixture.canvas.window(), QPoint(300, 300)));
    EXPECT_FALSE(fixture.tips.checkToolTips(fixture.canvas));
    fixture.tick(2);
    EXPECT_TRUE(fixture.shown.isEmpty());
    palette.hide();

    QWidget otherDocument;
    otherDocument.setGeometry(120, 120, 100, 100);
    otherDocument.show();
    EXPECT_FALSE(NotesToolTips::areThereWindowsAboveWindow(fixture.canvas.window(), QPoint(150, 150)));
    fixture.tick(2);
    EXPECT_EQ(fixture.shown, QStringLiteral("Note"));

    // A sheet, the mouse outside the canvas, or no canvas window: the tip goes, back to idle.
    fixture.canvas.sheet = true;
    fixture.tick();
    EXPECT_TRUE(fixture.shown.isEmpty());
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::Idle);
    fixture.canvas.sheet = false;
    fixture.canvas.mouse = QPoint(50, 50);
    EXPECT_FALSE(fixture.tips.checkToolTips(fixture.canvas));
    fixture.canvas.mouse = QPoint(150, 150);
    fixture.present = false;
    fixture.tick(3);
    EXPECT_TRUE(fixture.shown.isEmpty());
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::Idle);
}

TEST(NotesToolTipsTest, ActivationSwitchesTheTimer)
{
    TipFixture fixture;
    EXPECT_TRUE(fixture.tips.isTimerRunning());
    auto graphic = graphicWith(QStringLiteral("Note"));
    fixture.canvas.under = [&](const QPointF &) { return graphic.get(); };
    fixture.tick(2);
    ASSERT_EQ(fixture.shown, QStringLiteral("Note"));

    fixture.tips.disableToolTips();
    EXPECT_FALSE(fixture.tips.isTimerRunning());
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::SwitchedOff);
    EXPECT_TRUE(fixture.shown.isEmpty());
    // Switched off, a tick (from a timer that already fired) does nothing to the state.
    fixture.tips.checkToolTips(fixture.canvas);
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::SwitchedOff);

    fixture.tips.enableToolTips();
    EXPECT_TRUE(fixture.tips.isTimerRunning());
    EXPECT_EQ(fixture.tips.toolTipState(), NotesToolTips::Idle);
}

TEST(NotesToolTipsTest, TheTipWindowOpensBelowItsRectangle)
{
    ensureApplication();
    MouseTipWindow &window = MouseTipWindow::shared();
    int owner = 0;
    window.showTip(&owner, QStringLiteral("A tip"), QRect(200, 190, 10, 10), 500, MouseTipWindow::Edge::MinY);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.owner(), &owner);
    EXPECT_EQ(window.y(), 200);
    EXPECT_LE(window.width(), 500);
    // A tip window never counts as covering the canvas.
    QWidget canvasWindow;
    canvasWindow.setGeometry(0, 0, 800, 600);
    canvasWindow.show();
    EXPECT_FALSE(NotesToolTips::areThereWindowsAboveWindow(&canvasWindow, window.geometry().center()));
    int stranger = 0;
    window.hideTip(&stranger);
    EXPECT_TRUE(window.isVisible());
    window.hideTip(&owner);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
