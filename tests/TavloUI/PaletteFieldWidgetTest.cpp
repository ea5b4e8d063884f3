// The palette text fields as a person uses them: typing, committing, the arrow keys, Tab,
// Return and Escape, under the offscreen platform.

#include "support/ViewTestSupport.h"

#include <TavloUI/PaletteControls/PaletteStepper.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>

#include <TavloShapes/Scale/VTScale.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A window for the fields of one test; declared after the values they are bound to, so
/// it goes first.
struct FieldWindow
{
    // A QWidget can't be built before the application object exists, so the window is made here in
    // the body, after ensureApplication(), and not in a member initializer. The layout and the
    // line edit are children of the window and are deleted with it.
    FieldWindow()
    {
        ensureApplication();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        elsewhere = new QLineEdit(window.get());
        layout->addWidget(elsewhere);
    }

    // Adding the widget to the layout makes it a child of the window, so the returned pointer is
    // good only while this FieldWindow lives. Showing and activating are repeated on each call,
    // since focus reaches a widget only in an active window. The wait is checked with EXPECT
    // because a fatal gtest assertion can't be used in a function that returns a value.
    template<typename W>
    W *place(W *widget)
    {
        layout->addWidget(widget);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return widget;
    }
    // Events are run before returning, so that whatever the focus change has queued is done before
    // the next key or check.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Ctrl-A selects the old text and the first key then replaces it: typing "10" over "5" gives
    // "10", not "510". The keys go in one by one, as edits by the user, which setText() would not
    // imitate.
    void type(QWidget *w, const QString &text)
    {
        focus(w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }
    // Moves the focus to the spare line edit, so the field under test loses it as it would when
    // the user clicks elsewhere.
    void leave() { focus(elsewhere); }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QLineEdit *elsewhere = nullptr;
};



TEST(PaletteTextFieldTest, CommitsOnlyWhenAnEditEnds)
{
    Property<QString> text(QStringLiteral("start"));
    std::vector<QString> written;
    // The three functions read the value, write it and subscribe to its changes. The setter logs
    // the raw text before it normalises it, so `written` tells how often and with what the field
    // committed, while `text` holds what the owner made of it.
    auto binding = ControlBinding<QString>([&] { return text.get(); },
                                           [&](const QString &t) {
                                               written.push_back(t);
                                               // The owner normalises what it gets.
                                               text.set(t.trimmed().toUpper());
                                           },
                                           [&](auto observer) { return text.observe(observer); });
    FieldWindow w;
    auto *field = w.place(new PaletteTextField);
    field->setTextBinding(binding);
    EXPECT_EQ(field->text(), QStringLiteral("start"));

    w.focus(field);
    w.leave();
    EXPECT_TRUE(written.empty()) << "focusing and leaving without typing writes nothing";

    w.type(field, QStringLiteral(" abc"));
    EXPECT_TRUE(written.empty()) << "nothing is written while typing";
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], QStringLiteral(" abc"));
    EXPECT_EQ(field->text(), QStringLiteral("ABC")) << "the field shows the binding after a commit";

    // One character typed and deleted again still counts as an edit.
    w.focus(field);
    // End drops any selection, so X is appended and Backspace removes just that X. The text is
    // "ABC" again, yet leaving writes a second time: what counts is that the user edited, not
    // whether the text differs.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_X);
    QTest::keyClick(field, Qt::Key_Backspace);
    w.leave();
    EXPECT_EQ(written.size(), 2u);

    // Ctrl-Return commits at once.
    w.type(field, QStringLiteral("z"));
    // The focus stays in the field here, so the third write can only come from the key itself.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(text.get(), QStringLiteral("Z"));
}

TEST(PaletteTextFieldTest, OffersEditingCommandsToItsHandlerFirst)
{
    auto text = ControlBinding<QString>::constant(QStringLiteral("abc"));
    std::vector<PaletteNSViewAction> offered;
    // The handler reads this flag by reference, so the test can change its answer from declined to
    // handled without installing another handler.
    bool handles = false;
    FieldWindow w;
    auto *field = w.place(new PaletteTextField);
    field->setTextBinding(text);
    field->setCommandHandler([&](PaletteNSViewAction action, PaletteTextField *) {
        offered.push_back(action);
        return handles;
    });
    w.focus(field);
    QTest::keyClick(field, Qt::Key_End);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        PaletteNSViewAction action;
    } keys[] = {
        {Qt::Key_Up, Qt::NoModifier, PaletteNSViewAction::MoveUp},
        {Qt::Key_Down, Qt::NoModifier, PaletteNSViewAction::MoveDown},
        {Qt::Key_Left, Qt::NoModifier, PaletteNSViewAction::MoveLeft},
        {Qt::Key_Right, Qt::NoModifier, PaletteNSViewAction::MoveRight},
        {Qt::Key_Backspace, Qt::NoModifier, PaletteNSViewAction::Delete},
        {Qt::Key_Return, Qt::NoModifier, PaletteNSViewAction::Newline},
        {Qt::Key_Escape, Qt::NoModifier, PaletteNSViewAction::Cancel},
    };
    // The log is emptied before each key, so one entry means that this key was offered exactly
    // once. The size check is fatal because the next line reads the first entry. As the handler
    // declines, the field also carries out each command itself.
    for (const auto &key : keys) {
        offered.clear();
        QTest::keyClick(field, key.key, key.modifiers);
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0], key.action);
    }
    // A handler that declines the left arrow leaves it to the field: the cursor moves.
    QTest::keyClick(field, Qt::Key_End);
    // The loop above has already sent Backspace, Return and Escape to the field, so the length is
    // read from it and not assumed to be that of "abc".
    const int end = int(field->text().size());
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->cursorPosition(), end - 1);
    // A handler that takes the command stops the field's own handling.
    handles = true;
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->cursorPosition(), end - 1);
    offered.clear();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], PaletteNSViewAction::Tab);
    EXPECT_TRUE(field->hasFocus()) << "a handled Tab does not move the focus";
    // Ctrl-Return never reaches the handlers.
    offered.clear();
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(offered.empty());
}

// Escape must do two things: show the bound value again and forget that an edit was under way. The
// second shows only on leaving, when a remembered edit would be committed.
TEST(PaletteTextFieldTest, EscapeDropsTheEdit)
{
    Property<QString> text(QStringLiteral("kept"));
    FieldWindow w;
    auto *field = w.place(new PaletteTextField);
    field->setTextBinding(ControlBinding<QString>::to(text));
    w.type(field, QStringLiteral("typed"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
    w.leave();
    EXPECT_EQ(text.get(), QStringLiteral("kept"));
}

TEST(PaletteTextFieldTest, TwoFieldsEachGetTheirOwnCommands)
{
    int firstCalls = 0;
    int secondCalls = 0;
    FieldWindow w;
    auto *first = w.place(new PaletteTextField);
    auto *second = w.place(new PaletteTextField);
    // The comma expression counts the call and then returns true, which reports the command as
    // handled.
    first->setCommandHandler([&](PaletteNSViewAction, PaletteTextField *) { return ++firstCalls, true; });
    second->setCommandHandler([&](PaletteNSViewAction, PaletteTextField *) { return ++secondCalls, true; });
    w.focus(second);
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST(PaletteTextFieldTest, KeepsTheResetStripFree)
{
    // The 100 pixels split into 90 for the text and 10 for the button with no gap or overlap: the
    // text covers x 0 to 89 and the button starts at 90. The function is static, so no window is
    // needed.
    const auto [text, button] = PaletteTextField::drawingRects(QRect(0, 0, 100, 20));
    EXPECT_EQ(text, QRect(0, 0, 90, 20));
    EXPECT_EQ(button, QRect(90, 0, 10, 20));
}



TEST(NumberFieldTest, StepsFromTheTypedTextWithTheArrowKeys)
{
    Property<std::optional<double>> value(5.0);
    FieldWindow w;
    auto *field = w.place(new TextFieldWithSteppers(ControlBinding<std::optional<double>>::to(value), {}));
    // The typed 10 is not committed yet and the property still holds 5. A step from the stored
    // value would give 6, so 11 shows that the text on screen is the starting point. The two Down
    // presses below then go 11, 10, 9.
    w.type(field->textField(), QStringLiteral("10"));
    QTest::keyClick(field->textField(), Qt::Key_Up);
    EXPECT_EQ(value.get(), 11.0) << "the arrow writes at once";
    EXPECT_EQ(field->textField()->text(), QStringLiteral("11"));
    QTest::keyClick(field->textField(), Qt::Key_Down);
    QTest::keyClick(field->textField(), Qt::Key_Down);
    EXPECT_EQ(value.get(), 9.0);
    // Over text that is no number the arrows move the cursor as usual.
    w.type(field->textField(), QStringLiteral("ab"));
    QTest::keyClick(field->textField(), Qt::Key_Up);
    EXPECT_EQ(value.get(), 9.0);
}

TEST(NumberFieldTest, RefusesOrClampsBadInput)
{
    auto formatter = std::make_shared<NumberFormatter>();
    formatter->setMinimum(0);
    formatter->setMaximum(100);
    NumberFieldSettings settings;
    settings.formatter = formatter;
    Property<std::optional<double>> value(50.0);
    FieldWindow w;
    auto *field = w.place(new TextFieldWithSteppers(ControlBinding<std::optional<double>>::to(value), settings));
    // The rows run on one field, so their order matters. 150 is clamped to 100 and -3 to 0; the 0
    // expected for "abc", "nan" and "1e999" is the value that -3 left behind.
    const struct
    {
        const char *typed;
        double expected;
    } rows[] = {{"150", 100}, {"-3", 0}, {"abc", 0}, {"nan", 0}, {"1e999", 0}, {"", 0}, {"42", 42}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        w.type(field->textField(), QString::fromUtf8(row.typed));
        QTest::keyClick(field->textField(), Qt::Key_Return);
        EXPECT_EQ(value.get(), row.expected);
        // The expected text comes from the same formatter the field uses, so the check doesn't
        // depend on how a number is spelled.
        EXPECT_EQ(field->textField()->text(), formatter->stringFromNumber(row.expected));
    }
    // The stepper keeps to the bounds too.
    value.set(100.0);
    field->increment();
    EXPECT_EQ(value.get(), 100.0);
}

TEST(NumberFieldTest, ShowsAMixedSelectionAndWritesOneValue)
{
    using Values = MultipleValues<double>;
    // Two different values, 1 and 2, have no single number to show or step from: the text is
    // empty, the placeholder stands in for it and the stepper is off. Committing 5 replaces the
    // whole set by one value, which turns the stepper on again.
    Property<Values> value(Values::multiple(Values::Set{1, 2}));
    NumberFieldSettings settings;
    settings.multipleValuesPlaceholder = QStringLiteral("mixed");
    FieldWindow w;
    auto *field = w.place(ValuesTextFieldWithSteppers::forValues(ControlBinding<Values>::to(value), settings));
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_EQ(field->textField()->placeholderText(), QStringLiteral("mixed"));
    EXPECT_FALSE(field->stepper()->isEnabled());
    w.type(field->textField(), QStringLiteral("5"));
    QTest::keyClick(field->textField(), Qt::Key_Return);
    EXPECT_EQ(value.get(), Values::one(5));
    EXPECT_TRUE(field->stepper()->isEnabled());
    EXPECT_TRUE(field->textField()->placeholderText().isEmpty()) << "the placeholder is only for a mixed value";
    // Emptying the field writes nothing back to plain numbers.
    w.type(field->textField(), QString());
    w.leave();
    EXPECT_EQ(value.get(), Values::one(5));
}

TEST(NumberFieldTest, TruncatesIntegersAndRefusesHugeOnes)
{
    using Integers = MultipleValues<qint64>;
    Property<Integers> value(Integers::one(1));
    auto formatter = std::make_shared<NumberFormatter>();
    // Three fraction digits leave room for the .7, so the 2 expected from "2.7" is due to the
    // conversion to an integer.
    formatter->setMaximumFractionDigits(3);
    NumberFieldSettings settings;
    settings.formatter = formatter;
    FieldWindow w;
    auto *field = w.place(ValuesTextFieldWithSteppers::forIntegerValues(ControlBinding<Integers>::to(value), settings));
    // Fractions are cut towards zero, so -2.7 gives -2 and not -3. The last two rows expect that
    // -2 to stay. 1e30 is far outside qint64; 9223372036854775807 is the largest qint64, but the
    // nearest double is 2^63, one past the range, so it is refused as well.
    const struct
    {
        const char *typed;
        qint64 expected;
    } rows[] = {{"2.7", 2}, {"-2.7", -2}, {"1e30", -2}, {"9223372036854775807", -2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        w.type(field->textField(), QString::fromUtf8(row.typed));
        QTest::keyClick(field->textField(), Qt::Key_Return);
        EXPECT_EQ(value.get(), Integers::one(row.expected));
    }
}

TEST(NumberFieldTest, ResetButtonAndForcedPlaceholder)
{
    int resets = 0;
    NumberFieldSettings settings;
    settings.reset = [&] { ++resets; };
    settings.placeholder = QStringLiteral("auto");
    // The binding has a value, 3, but forcing the placeholder keeps the text empty and shows
    // "auto" instead.
    settings.forcePlaceholderUse = true;
    FieldWindow w;
    auto *field = w.place(new TextFieldWithSteppers(ControlBinding<std::optional<double>>::constant(3.0), settings));
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_EQ(field->textField()->placeholderText(), QStringLiteral("auto"));
    // This check is fatal because the button is dereferenced right after it. Its left edge may lie
    // at most 13 pixels before the field's right end.
    ASSERT_TRUE(field->resetButton());
    EXPECT_GE(field->resetButton()->geometry().left(), field->textField()->width() - 13);
    QTest::mouseClick(field->resetButton(), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
}



// A scale of one point to one point makes the typed number and the stored length the same, so "2"
// is expected as 2. Each call creates a scale of its own; a test that changes its display doesn't
// affect the other tests.
UnitFieldOptions pointFieldOptions()
{
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = VTScale::create();
    options.currentScale->setDisplay(1, DistanceUnit::Points, 1, DistanceUnit::Points);
    options.allowZero = true;
    return options;
}

TEST(UnitFieldTest, CommitsTypedTextBeforeAnArrowSteps)
{
    using Lengths = MultipleValues<double>;
    Property<Lengths> lengths(Lengths::one(7));
    FieldWindow w;
    auto *field = w.place(NewUnitValuesTextField::forLengths(pointFieldOptions(), ControlBinding<Lengths>::to(lengths)));
    // Up first commits the typed 2 over the stored 7 and then adds 1, which gives 3. Stepping from
    // the stored length would give 8.
    w.type(field->textField(), QStringLiteral("2"));
    QTest::keyClick(field->textField(), Qt::Key_Up);
    EXPECT_EQ(lengths.get(), Lengths::one(3));
    EXPECT_EQ(field->textField()->text(), field->text());
    EXPECT_TRUE(field->textField()->isEdited()) << "the rewritten text counts as an edit";
}

TEST(UnitFieldTest, RefusedTextKeepsTheOldValue)
{
    using Lengths = MultipleValues<double>;
    Property<Lengths> lengths(Lengths::one(7));
    UnitFieldOptions options = pointFieldOptions();
    // Zero is accepted by the shared options, so it has to be turned off for "0" to be refused
    // along with the others. Each refusal puts back the 7 and its text, so the rows don't depend
    // on their order.
    options.allowZero = false;
    FieldWindow w;
    auto *field = w.place(NewUnitValuesTextField::forLengths(options, ControlBinding<Lengths>::to(lengths)));
    const QString shown = field->textField()->text();
    for (const char *bad : {"0", "-4", "seven", "1e999", "nan"}) {
        SCOPED_TRACE(bad);
        w.type(field->textField(), QString::fromUtf8(bad));
        QTest::keyClick(field->textField(), Qt::Key_Return);
        EXPECT_EQ(lengths.get(), Lengths::one(7));
        EXPECT_EQ(field->textField()->text(), shown);
    }
}

TEST(UnitFieldTest, MixedAndEmptySelections)
{
    using Lengths = MultipleValues<double>;
    // This selection is mixed without naming its values, so an arrow key has nothing to start from
    // and must leave it mixed.
    Property<Lengths> lengths(Lengths::multiple());
    FieldWindow w;
    auto *field = w.place(NewUnitValuesTextField::forLengths(pointFieldOptions(), ControlBinding<Lengths>::to(lengths),
                                                           std::nullopt, QStringLiteral("mixed")));
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_EQ(field->textField()->placeholderText(), QStringLiteral("mixed"));
    EXPECT_FALSE(field->stepper()->isEnabled());
    QTest::keyClick(field->textField(), Qt::Key_Up);
    EXPECT_EQ(lengths.get(), Lengths::multiple()) << "nothing to step from";
    // A percentage typed over a mixed selection reaches plain lengths as the bare fraction.
    w.type(field->textField(), QStringLiteral("50%"));
    QTest::keyClick(field->textField(), Qt::Key_Return);
    EXPECT_EQ(lengths.get(), Lengths::one(0.5));
    EXPECT_TRUE(field->textField()->placeholderText().isEmpty());
    // No selection and a mixed one both leave the text empty; the placeholder tells them apart, as
    // only the mixed one shows it.
    lengths.set(Lengths::none());
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_TRUE(field->textField()->placeholderText().isEmpty());
}

TEST(UnitFieldTest, KeepsAPercentageForUnitValues)
{
    using Values = MultipleValues<UnitValue>;
    Property<Values> value(Values::multiple());
    FieldWindow w;
    // The same "50%" that becomes a bare 0.5 for plain lengths stays a percentage here, because
    // the bound type can hold the unit.
    auto *field = w.place(new NewUnitValuesTextField(pointFieldOptions(), ControlBinding<Values>::to(value)));
    w.type(field->textField(), QStringLiteral("50%"));
    QTest::keyClick(field->textField(), Qt::Key_Return);
    EXPECT_EQ(value.get(), Values::one(UnitValue::percentage(0.5)));
}

TEST(UnitFieldTest, FollowsTheScaleAndDoesNothingWithoutOne)
{
    Property<std::optional<double>> length(72.0);
    UnitFieldOptions options = pointFieldOptions();
    FieldWindow w;
    auto *field = w.place(NewUnitTextField::forValue(options, ControlBinding<std::optional<double>>::to(length)));
    const QString inPoints = field->textField()->text();
    // The field shares this scale object with the options, so changing its display rewrites the
    // text while the stored 72 stays. The expected text is asked of the scale itself.
    options.currentScale->setDisplay(1, DistanceUnit::DecimalInches, 1, DistanceUnit::DecimalInches);
    EXPECT_NE(field->textField()->text(), inPoints);
    EXPECT_EQ(field->textField()->text(), options.currentScale->unitStringForValue(72, 0.0001, true));

    UnitFieldOptions unscaled = pointFieldOptions();
    // Only the second field loses its scale, as these options were made by a separate call. Both
    // fields are bound to the same length, so the final 72 shows that typing, the arrow and Return
    // on the second one wrote nothing.
    unscaled.currentScale.reset();
    auto *plain = w.place(NewUnitTextField::forValue(unscaled, ControlBinding<std::optional<double>>::to(length)));
    EXPECT_EQ(plain->textField()->text(), UnitFieldRules::noScaleText());
    w.type(plain->textField(), QStringLiteral("5"));
    QTest::keyClick(plain->textField(), Qt::Key_Up);
    QTest::keyClick(plain->textField(), Qt::Key_Return);
    EXPECT_EQ(length.get(), 72.0);
}

} // namespace
