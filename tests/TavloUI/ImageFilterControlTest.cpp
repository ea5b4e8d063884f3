// The position pad and the image-filter rows built on it.

#include "support/ViewTestSupport.h"

#include <TavloUI/Controls/ImageFilterControls.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

namespace {

// Drives the position pad with mouse events and the two rows through their child widgets, then
// compares positions, texts and geometry with fixed numbers. Within a row the pad or slider, the
// text fields and the filter value show one quantity, so a change made through one of them is
// checked in others. Widgets need an application object, which SetUp provides before a test builds
// its first one.
struct ImageFilterFixture : ::testing::Test
{
    void SetUp() override { ensureApplication(); }
};

TEST_F(ImageFilterFixture, DraggingKeepsThePointOnThePad)
{
    VTPositionControl pad;
    pad.resize(100, 50);
    pad.show();
    QSignalSpy changes(&pad, &VTPositionControl::positionChanged);

    // On a pad of 100 by 50 the point (25, 40) gives x = 25 / 100 = 0.25 and y = (50 - 40) / 50 =
    // 0.2.
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(25, 40));
    EXPECT_DOUBLE_EQ(pad.position().x(), 0.25);
    EXPECT_DOUBLE_EQ(pad.position().y(), 0.2) << "y grows upwards from the bottom edge";

    struct Row
    {
        QPoint to;
        QPointF position;
    };
    // The first two targets lie outside the pad and each axis is clamped to 0..1: (250, -30) would
    // give (2.5, 1.6) and (-40, 80) would give (-0.4, -0.6).
    const Row rows[] = {
        {QPoint(250, -30), QPointF(1, 1)},
        {QPoint(-40, 80), QPointF(0, 0)},
        {QPoint(50, 25), QPointF(0.5, 0.5)},
    };
    for (const Row &row : rows) {
        // Qt reports a move with no button of its own and the held buttons beside it. The held
        // left button makes this part of the drag begun by the press above.
        QMouseEvent move(QEvent::MouseMove, QPointF(row.to), pad.mapToGlobal(QPointF(row.to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&pad, &move);
        EXPECT_EQ(pad.position(), row.position) << row.to.x() << "," << row.to.y();
    }
    // The last row left the point at (0.5, 0.5), which is the very pixel sent again here.
    const qsizetype count = changes.count();
    QMouseEvent same(QEvent::MouseMove, QPointF(50, 25), pad.mapToGlobal(QPointF(50, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pad, &same);
    EXPECT_EQ(changes.count(), count) << "an unmoved point is not set again";
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    EXPECT_EQ(pad.markerPoint(), QPointF(50, 25));
}

TEST_F(ImageFilterFixture, PositionRowLayoutAndValue)
{
    VTIImageFiltersPositionControl row(QRect(0, 0, 250, int(VTIImageFiltersPositionControl::controlHeight())));
    row.show();
    EXPECT_EQ(row.label()->geometry(), QRect(0, 10, 50, 19));
    // Neighbours stand six points apart: 50 + 6 = 56, then 56 + 35 + 6 = 97, then 97 + 40 + 6 =
    // 143.
    EXPECT_EQ(row.positionView()->geometry(), QRect(56, 0, 35, 35));
    EXPECT_EQ(row.xField()->geometry(), QRect(97, 8, 40, 19));
    EXPECT_EQ(row.yField()->geometry(), QRect(143, 8, 40, 19));

    QSignalSpy values(&row, &VTIImageFiltersPositionControl::filterValueChanged);
    row.xField()->setFocus();
    // Selected first, so that the typed characters replace the text already in the field.
    row.xField()->selectAll();
    QTest::keyClicks(row.xField(), QStringLiteral("0.25"));
    QTest::keyClick(row.xField(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(row.positionX(), 0.25);
    EXPECT_DOUBLE_EQ(row.positionView()->markerPoint().x(), 0.25 * 35) << "the marker moves to a quarter";
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(row.filterValue().toPointF(), QPointF(0.25, 0));

    // A drag on the pad reaches the fields and the published value.
    QTest::mousePress(row.positionView(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 0));
    QTest::mouseRelease(row.positionView(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 0));
    // The pad measures 35 each way, so its top right corner gives x = 35 / 35 and y = (35 - 0) /
    // 35.
    EXPECT_EQ(row.filterValue().toPointF(), QPointF(1, 1));
    EXPECT_EQ(row.xField()->text(), QStringLiteral("1"));
    EXPECT_EQ(row.yField()->text(), QStringLiteral("1"));

    row.yField()->setText(QStringLiteral("high"));
    // Setting the text from code does not end an edit in Qt, so the signal is sent by hand to make
    // the row read the field.
    emit row.yField()->editingFinished();
    EXPECT_EQ(row.yField()->text(), QStringLiteral("1")) << "text that is no number shows the value again";

    row.setFilterValue(QPointF(0.5, 0.75));
    EXPECT_EQ(row.positionView()->position(), QPointF(0.5, 0.75));
}

TEST_F(ImageFilterFixture, SliderRowLayoutAndBinding)
{
    VTIImageFiltersSliderControl row(QRect(0, 0, 300, 19));
    EXPECT_EQ(row.label()->geometry(), QRect(0, 0, 50, 19));
    EXPECT_EQ(row.input()->geometry(), QRect(265, 0, 35, 19));
    EXPECT_EQ(row.slider()->geometry().left(), 56);
    // QRect::right() is left + width - 1, hence one less than the edge at 259.
    EXPECT_EQ(row.slider()->geometry().right(), 258) << "the slider ends at 259, six points before the field";

    row.setSliderMin(-10);
    row.setSliderMax(10);
    row.setFilterValue(5.0);
    // The slider counts in thousandths of the range: (5 + 10) / 20 * 1000 = 750. Backwards, 250
    // gives -10 + 0.25 * 20 = -5.
    EXPECT_EQ(row.slider()->value(), 750);
    EXPECT_EQ(row.input()->text(), QStringLiteral("5"));

    row.slider()->setValue(250);
    EXPECT_DOUBLE_EQ(row.filterValue().toDouble(), -5.0);
    EXPECT_EQ(row.input()->text(), QStringLiteral("-5"));

    row.input()->setText(QStringLiteral("2.5"));
    emit row.input()->editingFinished();
    EXPECT_DOUBLE_EQ(row.filterValue().toDouble(), 2.5);
    EXPECT_EQ(row.slider()->value(), 625);

    // Only the slider is held to the range -10..10; the field goes on showing the value as it was
    // set.
    row.setFilterValue(50.0);
    EXPECT_EQ(row.slider()->value(), 1000) << "values beyond the range pin the slider";
    EXPECT_EQ(row.input()->text(), QStringLiteral("50"));
}

} // namespace
