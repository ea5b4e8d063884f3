// The length field with steppers as the export sheet's margin uses it: typed lengths in any
// unit, refused text that writes nothing, stepping through partial steps near zero, and the
// steppers greyed where a step changes nothing.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Export/Sheet/ExportAreaView.h>
#include <VantaTavlo/Gadgets/UnitTextField.h>

#include <TavloShapes/Scale/VTScale.h>

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<VTScale> scaleIn(DistanceUnit unit)
{
    auto scale = VTScale::create();
    scale->setDisplay(1, unit, 1, unit);
    return scale;
}

/// Types `text` into the field as a person does, and presses Return.
void type(UnitTextField &field, const QString &text)
{
    field.lineEdit()->setFocus();
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), text);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
}

class UnitTextFieldTest : public ::testing::Test
{
protected:
    UnitTextFieldTest() { VTAbstractTextField::setBeepHandler([this] { ++beeps; }); }
    ~UnitTextFieldTest() override { VTAbstractTextField::setBeepHandler(nullptr); }
    AppTestSupport::Sandbox sandbox;
    int beeps = 0;
};

TEST_F(UnitTextFieldTest, TheExportMarginTakesLengthsInAnyUnitAndRefusesTheRest)
{
    ExportAreaView area;
    MarginOptionView &margin = *area.marginOptionView();
    UnitTextField &field = *margin.stepper();
    field.setScale(scaleIn(DistanceUnit::Centimeters));
    margin.setMarginPoints(0);
    area.show();
    int changes = 0;
    margin.settingsDidChange = [&] { ++changes; };
    const struct
    {
        const char *typed;
        double points;
        bool refused;
    } cases[] = {
        {"2 cm", 2 * 72 / 2.54, false},
        {"1 in", 72, false},
        {"12 pt", 12, false},
        {"3", 3 * 72 / 2.54, false},   // the canvas's own unit
        {"10 mm", 72 / 2.54, false},
        {"-1 cm", 72 / 2.54, true},    // no negative margin
        {"abc", 72 / 2.54, true},
        {" ", 72 / 2.54, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.typed);
        const int beepsBefore = beeps;
        const QString before = field.stringValue();
        type(field, QString::fromUtf8(row.typed));
        EXPECT_NEAR(margin.marginPoints(), row.points, 0.01);
        EXPECT_EQ(beeps - beepsBefore, row.refused ? 1 : 0);
        if (row.refused) {
            EXPECT_EQ(field.stringValue(), before) << "the text from before comes back";
        }
    }
    EXPECT_GT(changes, 0);
}

TEST_F(UnitTextFieldTest, StepsGoThroughQuarterAndHalfStepsNearZero)
{
    UnitTextField field;
    field.setScale(VTScale::unitPointScale());
    const double step = field.doubleValueForString(field.incrementUnitString(QStringLiteral("0"), false));
    ASSERT_GT(step, 0);
    const double inc = step * 4; // from 0 the first step up is a quarter step
    field.setDoubleValue(inc);
    QList<double> down;
    for (int i = 0; i < 8; ++i) {
        field.decrementAction(Qt::NoModifier);
        down << field.doubleValue() / inc;
    }
    EXPECT_EQ(down, (QList<double> {0.5, 0.25, 0, -0.25, -0.5, -1, -2, -3}));
    QList<double> up;
    for (int i = 0; i < 9; ++i) {
        field.incrementAction(Qt::NoModifier);
        up << field.doubleValue() / inc;
    }
    EXPECT_EQ(up, (QList<double> {-2, -1, -0.5, -0.25, 0, 0.25, 0.5, 1, 2}));
    // Shift: ten steps at a time; the Up arrow steps once.
    field.setDoubleValue(20 * inc);
    field.incrementAction(Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(field.doubleValue() / inc, 30);
    int actions = 0;
    QObject::connect(&field, &VTAbstractTextField::action, [&] { ++actions; });
    field.lineEdit()->setFocus();
    QTest::keyClick(field.lineEdit(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(field.doubleValue() / inc, 31);
    EXPECT_EQ(actions, 1);
    // "--" stands for several values: a step only beeps.
    field.setStringValue(UnitTextField::MultipleValuesText);
    field.incrementAction(Qt::NoModifier);
    EXPECT_EQ(field.stringValue(), UnitTextField::MultipleValuesText);
    EXPECT_EQ(beeps, 1);
}

TEST_F(UnitTextFieldTest, WithoutNegativesTheDownStepperIsGreyedAtZero)
{
    UnitTextField field;
    field.setScale(VTScale::unitPointScale());
    field.allowNegativeNumbers(false);
    field.setDoubleValue(1);
    EXPECT_TRUE(field.decrementButton()->isEnabled());
    for (int i = 0; i < 5; ++i)
        field.decrementAction(Qt::NoModifier);
    EXPECT_DOUBLE_EQ(field.doubleValue(), 0);
    EXPECT_FALSE(field.decrementButton()->isEnabled());
    EXPECT_TRUE(field.incrementButton()->isEnabled());
    // Without zero either, the lowest step is a quarter step, and up from there works.
    field.allowZero(false);
    field.decrementAction(Qt::NoModifier);
    EXPECT_GT(field.doubleValue(), 0);
    field.setUsePaperUnits(true);
    EXPECT_DOUBLE_EQ(field.precision(), 1.0);
    field.setUsePaperUnits(false);
    EXPECT_DOUBLE_EQ(field.precision(), 1.0);
}

TEST_F(UnitTextFieldTest, EscapeAbandonsTheEditAndAHeldStepperRepeats)
{
    ExportAreaView area;
    MarginOptionView &margin = *area.marginOptionView();
    UnitTextField &field = *margin.stepper();
    field.setScale(scaleIn(DistanceUnit::Centimeters));
    margin.setMarginPoints(72 / 2.54);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    int changes = 0;
    margin.settingsDidChange = [&] { ++changes; };
    const QString before = field.stringValue();

    field.lineEdit()->setFocus();
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("5 cm"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(field.stringValue(), before);
    field.lineEdit()->clearFocus();
    EXPECT_NEAR(margin.marginPoints(), 72 / 2.54, 0.01) << "leaving after Escape commits nothing";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(beeps, 0);

    // A stepper held down steps again and again until it is let go.
    QToolButton &up = *field.incrementButton();
    const int wait = up.autoRepeatDelay() + 4 * up.autoRepeatInterval();
    QTest::mousePress(&up, Qt::LeftButton);
    QTest::qWait(wait);
    QTest::mouseRelease(&up, Qt::LeftButton);
    const int held = changes;
    EXPECT_GE(held, 3);
    EXPECT_GT(margin.marginPoints(), 72 / 2.54 + 0.01);
    QTest::qWait(2 * up.autoRepeatInterval());
    EXPECT_EQ(changes, held) << "no step after the release";
}

// The margin as a person types it, read as whole points or a single-precision number; values
// given as numbers are shown as the field shows lengths.
TEST_F(UnitTextFieldTest, TheMarginReadsAndTakesWholeAndSinglePrecisionPoints)
{
    ExportAreaView area;
    UnitTextField &field = *area.marginOptionView()->stepper();
    field.setScale(scaleIn(DistanceUnit::Points)); // what is typed stays as it is
    area.show();
    QTest::mouseClick(area.marginOptionView()->checkbox(), Qt::LeftButton); // "Margin:" on
    ASSERT_TRUE(field.isEnabled());
    const struct
    {
        const char *typed;
        qint64 whole;
        float single;
    } cases[] = {
        {"1 in", 72, 72.0f},
        {"2.5", 2, 2.5f},   // a tie goes to the even neighbour
        {"3.5", 4, 3.5f},
        {"0.375", 0, 0.375f},
        {"56.75", 57, 56.75f},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.typed);
        type(field, QString::fromUtf8(row.typed));
        EXPECT_EQ(field.intValue(), int(row.whole));
        EXPECT_EQ(field.integerValue(), row.whole);
        EXPECT_FLOAT_EQ(field.floatValue(), row.single);
    }
    // Set as numbers of points, the lengths show in centimetres.
    field.setScale(scaleIn(DistanceUnit::Centimeters));
    field.setIntValue(72);
    EXPECT_TRUE(field.stringValue().contains(QStringLiteral("2.54"))) << field.stringValue().toStdString();
    EXPECT_DOUBLE_EQ(field.doubleValue(), 72);
    field.setIntegerValue(144);
    EXPECT_NEAR(field.doubleValue(), 144, 1e-9);
    field.setFloatValue(36.0f);
    EXPECT_NEAR(field.doubleValue(), 36, 1e-9);

    // Without a scale the field reads and shows plain numbers.
    UnitTextField plain;
    plain.setStringValue(QStringLiteral("3.7"));
    EXPECT_EQ(plain.intValue(), 3);
    EXPECT_FLOAT_EQ(plain.floatValue(), 3.7f);
    plain.setIntValue(5);
    EXPECT_EQ(plain.stringValue(), QStringLiteral("5"));
    plain.setFloatValue(2.5f);
    EXPECT_EQ(plain.stringValue(), QStringLiteral("2.5"));
    plain.setDoubleValue(12);
    EXPECT_EQ(plain.stringValue(), QString());
}

TEST_F(UnitTextFieldTest, AValueShownGreyedIsDrawnInTheDisabledTextColour)
{
    ExportAreaView area;
    UnitTextField &field = *area.marginOptionView()->stepper();
    field.setScale(scaleIn(DistanceUnit::Centimeters));
    area.show();
    QTest::mouseClick(area.marginOptionView()->checkbox(), Qt::LeftButton); // "Margin:" on
    ASSERT_TRUE(field.isEnabled());
    const auto textColour = [&] { return field.lineEdit()->palette().color(QPalette::Active, QPalette::Text); };
    const QColor normal = PaletteColors::controlText(field.palette());
    const QColor greyed = PaletteColors::disabledControlText(field.palette());
    ASSERT_NE(normal, greyed);

    field.setDisabledColoredDoubleValue(72);
    EXPECT_EQ(textColour(), greyed);
    EXPECT_DOUBLE_EQ(field.doubleValue(), 72);
    field.setDoubleValue(36);
    EXPECT_EQ(textColour(), normal);
    field.setDisabledColoredStringValue(QStringLiteral("1 cm"));
    EXPECT_EQ(textColour(), greyed);
    EXPECT_EQ(field.stringValue(), QStringLiteral("1 cm"));
    // A refused entry brings back the text set last, greyed or not.
    type(field, QStringLiteral("abc"));
    EXPECT_EQ(field.stringValue(), QStringLiteral("1 cm"));
    field.setStringValue(QStringLiteral("2 cm"));
    EXPECT_EQ(textColour(), normal);
}

} // namespace
