// The scale and ruler-units controller: presets, mixed states, applying and typing scales.

#include "support/ViewTestSupport.h"

#include <TavloUI/Controls/VTPopUpButton.h>
#include <TavloUI/Controls/VTScaleUIController.h>

#include <Vanta/UndoManager.h>

#include <QtTest/QTest>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// A scale with the given text, ruler units and state. The state is set last, so it is the caller's
// whatever the earlier calls do. Text that cannot be read fails the test, but the scale is still
// returned.
std::shared_ptr<VTScale> makeScale(const QString &text, DistanceUnit units, bool enabled)
{
    auto scale = VTScale::create();
    scale->setRepresentativeFractionUnits(units);
    EXPECT_TRUE(scale->setScaleString(text)) << text.toStdString();
    scale->setScaleEnabled(enabled);
    return scale;
}

// The item texts from top to bottom, so that a whole menu, order included, can be compared at
// once.
QStringList titles(const QComboBox &box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

// Gives each test a controller of its own with its controls shown, and an undo manager that the
// tests lend to the controller by pointer along with their scales.
struct ScaleControllerFixture : ::testing::Test
{
    void SetUp() override
    {
        // Widgets cannot be created before the application exists, so this comes ahead of the
        // controller.
        ensureApplication();
        controller = std::make_unique<VTScaleUIController>();
        controller->controlView()->show();
    }

    std::unique_ptr<VTScaleUIController> controller;
    UndoManager undo;
};

// The presets come from a static function of the paper unit, the one left of the equals sign, so
// no controller or canvas is needed.
TEST(ScalePresets, DependOnThePaperUnit)
{
    ensureApplication();
    struct Row
    {
        DistanceUnit paper;
        QStringList presets;
    };
    const Row rows[] = {
        {DistanceUnit::Inches,
         {"1 in = 1 in", "1 in = 1 ft", "1 in = 8 ft", "1 in = 10 ft", "1 in = 12 ft"}},
        {DistanceUnit::InchesShort, {"1\" = 1\"", "1\" = 1'", "1\" = 8'", "1\" = 10'", "1\" = 12'"}},
        {DistanceUnit::Centimeters, {"1 cm = 1 cm", "1 cm = 1 cm", "1 cm = 8 m"}},
        {DistanceUnit::Points, {"1 pt = 1 pt"}},
    };
    for (const Row &row : rows) {
        // Names the paper unit in a failure message, as the rows share one assertion.
        SCOPED_TRACE(DistanceUnits::name(row.paper).toStdString());
        EXPECT_EQ(VTScaleUIController::scaleStringsForUnits(row.paper), row.presets);
    }
}

TEST_F(ScaleControllerFixture, WithoutCanvasEverythingIsDisabled)
{
    EXPECT_FALSE(controller->fractionUnitsPopUp()->isEnabled());
    EXPECT_FALSE(controller->scalePopUp()->isEnabled());
    EXPECT_FALSE(controller->enabledCheckbox()->isEnabled());
    // With no model handed over, the menu still holds one entry, the text of the disabled scale.
    EXPECT_EQ(titles(*controller->scalePopUp()), QStringList {VTScale::disabled()->scaleString()});
}

TEST_F(ScaleControllerFixture, OneCanvasShowsItsScaleFirstThenPresetsThenCustom)
{
    auto scale = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, true);
    controller->setModel({scale, &undo});
    EXPECT_TRUE(controller->scalePopUp()->isEnabled());
    // The inch presets are five. The current scale is one of them and moves to the top, which
    // leaves four after it and "Custom…" at index 5. The paper unit of the scale's text chooses
    // the presets, not its ruler units, which are feet here.
    const QStringList expected {"1 in = 8 ft", "1 in = 1 in", "1 in = 1 ft", "1 in = 10 ft", "1 in = 12 ft",
                                QStringLiteral("Custom\u2026")};
    EXPECT_EQ(titles(*controller->scalePopUp()), expected) << "the current scale is not repeated";
    EXPECT_EQ(controller->scalePopUp()->currentIndex(), 0);
    EXPECT_EQ(controller->scalePopUp()->tagAt(5), VTScaleUIController::CustomTag);
    EXPECT_EQ(controller->fractionUnitsPopUp()->selectedTag(), DistanceUnits::rawValue(DistanceUnit::Feet));
    EXPECT_EQ(controller->enabledCheckbox()->checkState(), Qt::Checked);
    EXPECT_FALSE(controller->enabledCheckbox()->isTristate());
}

TEST_F(ScaleControllerFixture, DisagreeingCanvasesShowMixedStates)
{
    auto first = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, true);
    auto sameUnits = makeScale(QStringLiteral("1 in = 12 ft"), DistanceUnit::Feet, false);
    // The scales differ in text and in being on, but share their ruler units, so the three
    // controls must judge agreement separately.
    controller->setModels({{first, &undo}, {sameUnits, &undo}});
    EXPECT_TRUE(controller->mixedScale());
    EXPECT_FALSE(controller->mixedUnits());
    EXPECT_EQ(controller->scalePopUp()->itemText(0), QStringLiteral("Mixed scales"));
    EXPECT_EQ(controller->scalePopUp()->tagAt(0), VTScaleUIController::MixedTag);
    EXPECT_EQ(controller->fractionUnitsPopUp()->selectedTag(), DistanceUnits::rawValue(DistanceUnit::Feet))
        << "the first canvas's units";
    EXPECT_EQ(controller->enabledCheckbox()->checkState(), Qt::PartiallyChecked);

    auto otherUnits = makeScale(QStringLiteral("1 cm = 1 m"), DistanceUnit::Meters, true);
    // Now the units differ while both scales are on: the check box leaves its partial state and
    // the units menu becomes the mixed one.
    controller->setModels({{first, &undo}, {otherUnits, &undo}});
    EXPECT_TRUE(controller->mixedUnits());
    EXPECT_EQ(controller->fractionUnitsPopUp()->currentText(), QStringLiteral("Mixed units"));
    // Entry 0 of the units menu cannot be chosen while the units are mixed.
    EXPECT_FALSE(controller->validateMenuItem(controller->fractionUnitsPopUp(), 0));
    EXPECT_EQ(controller->enabledCheckbox()->checkState(), Qt::Checked);

    // Handing over a single canvas shows its plain states again.
    controller->setModel({sameUnits, &undo});
    EXPECT_FALSE(controller->mixedScale());
    // An index of -1 means that the entry for mixed units has been removed, not merely deselected.
    EXPECT_EQ(controller->fractionUnitsPopUp()->indexOfTag(VTScaleUIController::MixedUnitsTag), -1);
    EXPECT_FALSE(controller->enabledCheckbox()->isTristate());
    EXPECT_EQ(controller->enabledCheckbox()->checkState(), Qt::Unchecked);
}

TEST_F(ScaleControllerFixture, ApplyingAPresetKeepsTheScaleOnOrOff)
{
    // The two scales differ only in being on or off, so a change that switched either of them
    // would show.
    auto off = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, false);
    auto on = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, true);
    controller->setModels({{off, &undo}, {on, &undo}});
    VTPopUpButton *popUp = controller->scalePopUp();
    const int preset = popUp->findText(QStringLiteral("1 in = 12 ft"));
    // findText() gives -1 when the text is absent, and selecting -1 would clear the menu instead
    // of applying a preset.
    ASSERT_GE(preset, 0);

    undo.beginUndoGrouping();
    // An empty action puts an entry into the open group, whose name is read once the group is
    // closed.
    undo.registerUndo(this, [] {});
    popUp->setCurrentIndex(preset);
    // Setting the index from code does not emit activated(), so the controller's handler is called
    // directly.
    controller->scaleChange();
    undo.endUndoGrouping();

    EXPECT_EQ(off->scaleString(), QStringLiteral("1 in = 12 ft"));
    EXPECT_EQ(on->scaleString(), QStringLiteral("1 in = 12 ft"));
    EXPECT_FALSE(off->scaleEnabled());
    EXPECT_TRUE(on->scaleEnabled());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Scale"));
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("1 in = 12 ft")) << "the controls follow the scales' change notices";
}

TEST_F(ScaleControllerFixture, RulerUnitsAndTheCheckBoxApplyToEveryCanvas)
{
    auto a = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, false);
    auto b = makeScale(QStringLiteral("1 in = 10 ft"), DistanceUnit::Feet, true);
    controller->setModels({{a, &undo}, {b, &undo}});

    undo.beginUndoGrouping();
    undo.registerUndo(this, [] {});
    VTPopUpButton *units = controller->fractionUnitsPopUp();
    // The entry is looked up by tag, as its index depends on what else the menu holds.
    units->setCurrentIndex(units->indexOfTag(DistanceUnits::rawValue(DistanceUnit::Centimeters)));
    // Emitted by hand in place of a user's choice; this also tests that the signal is connected to
    // the controller.
    emit units->activated(units->currentIndex());
    undo.endUndoGrouping();
    EXPECT_EQ(a->displayUnits(), DistanceUnit::Centimeters);
    EXPECT_EQ(b->displayUnits(), DistanceUnit::Centimeters);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Ruler Units"));

    // The mixed check box counts as on when clicked into a state that is not off.
    QCheckBox *box = controller->enabledCheckbox();
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    // The box is already in this state, so nothing changes and the handler has to be called below.
    // It treats the partial state as on, which switches `a` on and leaves `b` on.
    box->setCheckState(Qt::PartiallyChecked);
    controller->enabledCheckboxAction();
    EXPECT_TRUE(a->scaleEnabled());
    EXPECT_TRUE(b->scaleEnabled());
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // A real click takes the box from checked to unchecked and tests its connection as well.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(a->scaleEnabled());
    EXPECT_FALSE(b->scaleEnabled());
}

TEST_F(ScaleControllerFixture, CustomScaleEditing)
{
    // The scale is off at first, which decides the text that the field starts with.
    auto scale = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, false);
    controller->setModel({scale, &undo});
    QLineEdit *field = controller->scaleTextField();

    controller->editCustomScale();
    EXPECT_TRUE(controller->isEditingCustomScale());
    // isHidden() tells whether the menu itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(controller->scalePopUp()->isHidden());
    EXPECT_EQ(field->text(), QStringLiteral("1 ft = 1 yd")) << "scale off: one larger unit per display unit";

    // Blank text may end the editing, unreadable text may not. These calls only ask: the valid 20
    // ft below is not applied, as the scale still reads 8 ft after the rejected Return.
    EXPECT_TRUE(controller->textShouldEndEditing(QStringLiteral("  \n\t")));
    EXPECT_FALSE(controller->textShouldEndEditing(QStringLiteral("about a foot")));
    EXPECT_TRUE(controller->textShouldEndEditing(QStringLiteral("1 in = 20 ft")));

    field->setText(QStringLiteral("about a foot"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(controller->isEditingCustomScale()) << "rejected text keeps the field editing";
    EXPECT_EQ(scale->scaleString(), QStringLiteral("1 in = 8 ft"));

    // Escape leaves the editing although the field still holds text that Return rejected.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(controller->isEditingCustomScale());
    EXPECT_FALSE(controller->scalePopUp()->isHidden());
    EXPECT_EQ(controller->scalePopUp()->itemText(0), QStringLiteral("1 in = 8 ft")) << "Escape keeps the old scale";

    controller->editCustomScale();
    field->setText(QStringLiteral("1 in = 20 ft"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(controller->isEditingCustomScale());
    EXPECT_EQ(scale->scaleString(), QStringLiteral("1 in = 20 ft"));
    // Applying a typed scale does not switch it on, just as with a preset.
    EXPECT_FALSE(scale->scaleEnabled());

    // With the scale on the field starts from the scale itself; a unit without a larger one
    // starts from ten to one.
    scale->setScaleEnabled(true);
    controller->editCustomScale();
    EXPECT_EQ(field->text(), QStringLiteral("1 in = 20 ft"));
    // Ends the open edit before another canvas is handed over, so that the next one starts afresh.
    controller->cancelEditing();
    auto pixels = VTScale::create();
    pixels->setRepresentativeFractionUnits(DistanceUnit::Pixels);
    // A canvas may come without an undo manager.
    controller->setModel({pixels, nullptr});
    controller->editCustomScale();
    EXPECT_EQ(field->text(), QStringLiteral("1 px = 10 px"));
}

TEST(ScaleControllerLifetime, ControlsInAWindowOutliveTheController)
{
    ensureApplication();
    // Declared before the controller and so destroyed after it; the controls live in this window.
    QWidget window;
    auto controller = std::make_unique<VTScaleUIController>(&window);
    auto scale = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, true);
    controller->setModel({scale, nullptr});
    // A QPointer turns null when its widget is deleted, which lets the test tell whether the menu
    // survived the controller.
    QPointer<VTPopUpButton> popUp = controller->scalePopUp();
    controller.reset();
    ASSERT_TRUE(popUp);
    // An action left on the menu would call into the destroyed controller at the next Alt-click.
    EXPECT_FALSE(popUp->alternateAction());
    scale->setScaleString(QStringLiteral("1 in = 10 ft")); // no observer is left to call
    // The old text shows that the change of scale no longer reaches the menu.
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("1 in = 8 ft"));
}

TEST_F(ScaleControllerFixture, AltClickOnTheScalePopUpEditsACustomScale)
{
    auto scale = makeScale(QStringLiteral("1 in = 8 ft"), DistanceUnit::Feet, true);
    controller->setModel({scale, nullptr});
    // mouseClick() aims at the widget's centre, so the menu is given a definite size, with its
    // centre near (75, 12).
    controller->scalePopUp()->resize(150, 24);
    QTest::mouseClick(controller->scalePopUp(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(controller->isEditingCustomScale());
}

} // namespace
