// The numeric field: the end-of-editing check, the steppers with their bounds and ten-fold
// steps, the arrow keys, and the field that stands for several values.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/VTTextField.h>

#include <Vanta/VFPreferenceWrapper.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using AppTestSupport::Sandbox;
using Command = VTAbstractTextField::Command;

namespace {

class NumericTextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VTAbstractTextField::setBeepHandler([this] { ++beeps; });
        QObject::connect(&field, &VTAbstractTextField::action, [this] { ++actions; });
    }
    void TearDown() override { VTAbstractTextField::setBeepHandler(nullptr); }

    /// Types `text` as the user would, so the field counts as edited.
    void type(const QString &text)
    {
        field.lineEdit()->selectAll();
        field.lineEdit()->insert(text);
    }

    Sandbox sandbox;
    VTTextField field;
    int beeps = 0;
    int actions = 0;
};

TEST_F(NumericTextFieldTest, StartsWithWideBoundsAndAUnitStep)
{
    EXPECT_EQ(field.minimumValue(), -1000000000.0);
    EXPECT_EQ(field.maximumValue(), 1000000000.0);
    EXPECT_EQ(field.increment(), 1.0);
}

TEST_F(NumericTextFieldTest, EndOfEditingAcceptsNumbersInRangeOnly)
{
    field.setMinimumValue(-5);
    field.setMaximumValue(10);
    struct Case
    {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"0", true},      {".5", true},     {"0.0", true},    {"7", true},      {"10", true},
        {"-5", true},     {"3 points", true}, {"2.5e0", true}, {"abc", false},   {"", false},
        {"-0", false},    {"10.01", false}, {"-6", false},    {"1e9", false},   {"--", false},
        {" 4", true},     {"+3", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        beeps = 0;
        EXPECT_EQ(field.textShouldEndEditing(QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(beeps, c.accepted ? 0 : 1);
    }
    EXPECT_EQ(VTTextField::leadingNumber(QStringLiteral("12.5kg")), 12.5);
    EXPECT_EQ(VTTextField::leadingNumber(QStringLiteral("kg")), 0);
}

TEST_F(NumericTextFieldTest, AFormatterDecidesTheNumber)
{
    field.setMaximumValue(100);
    field.setFormatter([](const QString &text) -> std::optional<double> {
        if (text.endsWith(QLatin1Char('%')))
            return text.chopped(1).toDouble();
        return std::nullopt;
    });
    EXPECT_TRUE(field.textShouldEndEditing(QStringLiteral("50%")));
    EXPECT_FALSE(field.textShouldEndEditing(QStringLiteral("150%")));
    // No number from the formatter reads as 0, which "5" is not.
    EXPECT_FALSE(field.textShouldEndEditing(QStringLiteral("5")));
}

TEST_F(NumericTextFieldTest, ARefusedTextKeepsTheEditorOpen)
{
    type(QStringLiteral("abc"));
    EXPECT_FALSE(field.endEditing());
    EXPECT_EQ(field.stringValue(), QStringLiteral("abc"));
    EXPECT_EQ(actions, 0);
    type(QStringLiteral("12"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field.lineEdit(), &enter);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(field.floatValue(), 12.0f);
    // A text nobody edited is never checked.
    field.setStringValue(QStringLiteral("--"));
    EXPECT_TRUE(field.endEditing());
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumericTextFieldTest, TheDontSendModeDropsEditsEndedWithoutAChangeOrByLosingTheFocus)
{
    enum class End { returnKey, tab, backtab, click };
    struct Case
    {
        const char *name;
        bool mode;
        bool typed;
        End end;
        int actions;
        const char *shown;
    };
    const Case cases[] = {
        {"typed, Return", true, true, End::returnKey, 1, "7"},
        {"typed, Tab", true, true, End::tab, 1, "7"},
        {"typed, Backtab", true, true, End::backtab, 1, "7"},
        {"typed, focus taken away", true, true, End::click, 0, "3"},
        {"untouched, Tab", true, false, End::tab, 0, "3"},
        {"untouched, Return", true, false, End::returnKey, 0, "3"},
        {"ordinary field: typed, focus taken away", false, true, End::click, 1, "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VTTextField tested;
        int sent = 0;
        QObject::connect(&tested, &VTAbstractTextField::action, [&sent] { ++sent; });
        if (c.mode)
            tested.setDontSendActionAfterResigningFirstResponder();
        tested.setStringValue(QStringLiteral("3"));
        if (c.typed) {
            tested.lineEdit()->selectAll();
            tested.lineEdit()->insert(QStringLiteral("7"));
        }
        EXPECT_EQ(tested.hasUncommittedEdits(), c.typed);
        if (c.end == End::returnKey) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(tested.lineEdit(), &enter);
        } else {
            QFocusEvent out(QEvent::FocusOut, c.end == End::tab       ? Qt::TabFocusReason
                                              : c.end == End::backtab ? Qt::BacktabFocusReason
                                                                      : Qt::MouseFocusReason);
            QApplication::sendEvent(tested.lineEdit(), &out);
        }
        EXPECT_EQ(sent, c.actions);
        EXPECT_EQ(tested.stringValue(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(tested.hasUncommittedEdits()) << "the edit ended";
    }
}

TEST_F(NumericTextFieldTest, SteppersClampAtTheBoundsAndDisableTheirButton)
{
    field.setMaximumValue(10);
    field.setMinimumValue(0);
    field.setFloatValue(9.5f);
    field.incrementAction(Qt::NoModifier);
    EXPECT_EQ(field.floatValue(), 10.0f);
    EXPECT_FALSE(field.incrementButton()->isEnabled());
    EXPECT_TRUE(field.decrementButton()->isEnabled());
    EXPECT_EQ(actions, 1);

    field.setFloatValue(0.5f);
    field.decrementAction(Qt::NoModifier);
    EXPECT_EQ(field.floatValue(), 0.0f);
    EXPECT_FALSE(field.decrementButton()->isEnabled());
    EXPECT_TRUE(field.incrementButton()->isEnabled());
}

TEST_F(NumericTextFieldTest, ShiftAndAltStepByTen)
{
    field.setIncrement(0.5);
    const std::pair<Qt::KeyboardModifiers, float> cases[] = {
        {Qt::NoModifier, 0.5f}, {Qt::ShiftModifier, 5.0f}, {Qt::AltModifier, 5.0f}, {Qt::ControlModifier, 0.5f}};
    for (const auto &[modifiers, expected] : cases) {
        SCOPED_TRACE(expected);
        field.setFloatValue(0);
        field.incrementAction(modifiers);
        EXPECT_EQ(field.floatValue(), expected);
        field.decrementAction(modifiers);
        EXPECT_EQ(field.floatValue(), 0.0f);
    }
}

TEST_F(NumericTextFieldTest, ArrowKeysStepWithoutClamping)
{
    field.setMaximumValue(10);
    field.setFloatValue(9.5f);
    EXPECT_TRUE(field.doCommand(Command::MoveUpAndModifySelection));
    EXPECT_EQ(field.floatValue(), 9.5f);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(actions, 0);

    const std::pair<Command, float> steps[] = {{Command::MoveDown, 8.5f}, {Command::MoveUp, 9.5f},
                                               {Command::MoveDownAndModifySelection, -0.5f}};
    for (const auto &[command, expected] : steps) {
        EXPECT_TRUE(field.doCommand(command));
        EXPECT_EQ(field.floatValue(), expected);
    }
    EXPECT_EQ(actions, 3);

    // Through the keyboard: Shift-Up is the ten-fold step.
    QKeyEvent shiftUp(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    QApplication::sendEvent(field.lineEdit(), &shiftUp);
    EXPECT_EQ(field.floatValue(), 9.5f);
}

TEST_F(NumericTextFieldTest, MultipleValuesBeepOnEveryStep)
{
    field.setStringValue(QStringLiteral("--"));
    EXPECT_TRUE(field.isInspectingMultipleValues());
    field.incrementAction(Qt::NoModifier);
    field.decrementAction(Qt::ShiftModifier);
    for (Command command : {Command::MoveUp, Command::MoveDown, Command::MoveUpAndModifySelection, Command::MoveDownAndModifySelection})
        EXPECT_TRUE(field.doCommand(command));
    EXPECT_EQ(beeps, 6);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(field.stringValue(), QStringLiteral("--"));
}

} // namespace
