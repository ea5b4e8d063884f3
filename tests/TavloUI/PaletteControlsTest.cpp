// The palette controls over mixed values, driven with the mouse and keys offscreen: what
// each shows for one value, a mixed selection and nothing, and what a click writes.

#include "support/ViewTestSupport.h"

#include <TavloUI/Controls/SmallControls.h>
#include <TavloUI/PaletteControls/KeyboardPopover.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/PaletteLayouts.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteShapes.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/PaletteControls/RotationControls.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bools = MultipleValues<bool>;
using Ints = MultipleValues<int>;
using Doubles = MultipleValues<double>;

struct PaletteControlsTest : ::testing::Test
{
    void SetUp() override { ensureApplication(); }
};

TEST_F(PaletteControlsTest, CheckBoxNeverClicksIntoTheMixedState)
{
    const struct
    {
        Bools shown;
        Qt::CheckState state;
        Bools written;
    } rows[] = {
        {Bools::none(), Qt::Unchecked, Bools::one(true)},
        {Bools::multiple(), Qt::PartiallyChecked, Bools::one(true)},
        {Bools::multiple(Bools::Set{true, false}), Qt::PartiallyChecked, Bools::one(true)},
        {Bools::one(true), Qt::Checked, Bools::one(false)},
        {Bools::one(false), Qt::Unchecked, Bools::one(true)},
    };
    for (const auto &row : rows) {
        Property<Bools> value(row.shown);
        PaletteCheckBox box(QStringLiteral("Wrap"), ControlBinding<Bools>::to(value));
        box.resize(box.sizeHint());
        EXPECT_EQ(box.checkState(), row.state);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
        EXPECT_EQ(value.get(), row.written);
        EXPECT_NE(box.checkState(), Qt::PartiallyChecked);
    }
}

TEST_F(PaletteControlsTest, CheckBoxRepaintsOnlyForANewStateAndGoesBackAfterARefusedClick)
{
    // Each refresh of an inspector tells its controls the value again, mostly the same one.
    ObservableValue<Bools> value(Bools::one(true));
    bool refuses = false;
    PaletteCheckBox box(QStringLiteral("Wrap"), ControlBinding<Bools>([&value] { return value.get(); },
                                                                      [&](const Bools &written) {
                                                                          if (!refuses)
                                                                              value.set(written);
                                                                      },
                                                                      [&value](ControlBinding<Bools>::Observer observer) {
                                                                          return value.observe(std::move(observer));
                                                                      }));
    box.resize(box.sizeHint());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    box.installEventFilter(&counter);

    const struct
    {
        const char *what;
        Bools told;
        Qt::CheckState state;
        bool repaints;
    } rows[] = {
        {"the same value again", Bools::one(true), Qt::Checked, false},
        {"mixed", Bools::multiple(), Qt::PartiallyChecked, true},
        {"mixed again, with a set", Bools::multiple(Bools::Set {true, false}), Qt::PartiallyChecked, false},
        {"off", Bools::one(false), Qt::Unchecked, true},
        {"off again", Bools::one(false), Qt::Unchecked, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        counter.paints = 0;
        value.setAlways(row.told);
        QApplication::processEvents();
        EXPECT_EQ(box.checkState(), row.state);
        EXPECT_EQ(counter.paints > 0, row.repaints);
    }

    // A value the model refuses: the box shows the value it kept.
    refuses = true;
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    EXPECT_EQ(value.get(), Bools::one(false));
    refuses = false;
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    EXPECT_EQ(box.checkState(), Qt::Checked);
    EXPECT_EQ(value.get(), Bools::one(true));
}

using Picker = MultipleValuesPickerExtended<int, bool>;

std::vector<Picker::Item> pickerItems()
{
    return {Picker::Item::main(QStringLiteral("One"), 1), Picker::Item::main(QStringLiteral("Two"), 2, QStringLiteral("2")),
            Picker::Item::separator(), Picker::Item::main(QStringLiteral("Three"), 3)};
}

TEST_F(PaletteControlsTest, PickerShowsOneValueMixedValuesAndNothing)
{
    Property<Ints> value(Ints::none());
    Picker picker(pickerItems(), ControlBinding<Ints>::to(value));
    EXPECT_EQ(picker.selectedItem(), nullptr);
    EXPECT_EQ(picker.popUpMenu()->actions().size(), 4);

    value.set(Ints::one(2));
    ASSERT_EQ(picker.selectedItem(), picker.itemActions()[1]);
    EXPECT_EQ(Picker::itemState(picker.itemActions()[1]), Picker::ItemState::On);
    EXPECT_EQ(picker.selectedItem()->property(Picker::shortTitleProperty).toString(), QStringLiteral("2"));

    value.set(Ints::one(9));
    EXPECT_EQ(picker.selectedItem(), nullptr) << "no item for the value";

    value.set(Ints::multiple(Ints::Set{1, 3}));
    const QList<QAction *> menu = picker.popUpMenu()->actions();
    ASSERT_EQ(menu.size(), 6);
    EXPECT_EQ(menu[0], picker.mixedItem());
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_FALSE(picker.mixedItem()->isEnabled());
    EXPECT_TRUE(picker.mixedItem()->font().italic());
    EXPECT_EQ(picker.mixedItem()->text(), QStringLiteral("mixed selection"));
    EXPECT_EQ(picker.selectedItem(), picker.mixedItem());
    EXPECT_EQ(Picker::itemState(picker.itemActions()[0]), Picker::ItemState::Mixed);
    EXPECT_EQ(Picker::itemState(picker.itemActions()[1]), Picker::ItemState::Off);
    EXPECT_EQ(Picker::itemState(picker.itemActions()[3]), Picker::ItemState::Mixed);

    // Mixed values are all equal, so a new mixed value without a set comes after another value.
    value.set(Ints::none());
    value.set(Ints::multiple());
    EXPECT_EQ(picker.popUpMenu()->actions().first(), picker.mixedItem());
    EXPECT_EQ(Picker::itemState(picker.itemActions()[0]), Picker::ItemState::Off) << "no set, no marks";

    // Choosing an item writes one value; the mixed item cannot be chosen.
    picker.itemActions()[3]->trigger();
    EXPECT_EQ(value.get(), Ints::one(3));
    EXPECT_EQ(picker.popUpMenu()->actions().size(), 4) << "the mixed item leaves with the mixed value";
}

TEST_F(PaletteControlsTest, PickerMeasuresItsHeightOnce)
{
    Property<Ints> value(Ints::one(1));
    Picker picker(pickerItems(), ControlBinding<Ints>::to(value));
    EXPECT_EQ(picker.cachedHeight(), 0);
    const int height = picker.sizeHint().height();
    EXPECT_EQ(picker.cachedHeight(), height);
    // A larger font or new items change the width it asks for, never its height.
    QFont large = picker.font();
    large.setPointSizeF(large.pointSizeF() * 3);
    picker.setFont(large);
    picker.popUpMenu()->addAction(QStringLiteral("A much longer item than any other"));
    picker.updateGeometry();
    EXPECT_EQ(picker.sizeHint().height(), height);
}

TEST_F(PaletteControlsTest, PickerWithoutPlaceholderAndWithASecondValue)
{
    Property<Ints> value(Ints::multiple(Ints::Set{1}));
    Property<Bools> option(Bools::one(false));
    int localRuns = 0;
    std::vector<Picker::Item> items = pickerItems();
    items.push_back(Picker::Item::second(QStringLiteral("Option"), true));
    items.push_back(Picker::Item::action(QStringLiteral("Edit…"), [&] { ++localRuns; }));
    Picker::Options options;
    options.insertMultiValuesPlaceholder = false;
    options.selection2 = ControlBinding<Bools>::to(option);
    Picker picker(items, ControlBinding<Ints>::to(value), options);
    EXPECT_EQ(picker.popUpMenu()->actions().size(), 6);
    EXPECT_EQ(Picker::itemState(picker.itemActions()[0]), Picker::ItemState::Mixed);
    EXPECT_EQ(picker.selectedItem(), nullptr);

    picker.itemActions()[4]->trigger();
    EXPECT_EQ(option.get(), Bools::one(true));
    EXPECT_EQ(picker.selectedItem(), picker.itemActions()[4]) << "a matching second value selects its item";
    picker.itemActions()[5]->trigger();
    EXPECT_EQ(localRuns, 1);
    EXPECT_EQ(value.get(), Ints::multiple()) << "an item with a local action chooses nothing";
}

TEST_F(PaletteControlsTest, RadioPickerMarksMixedValues)
{
    using Radio = RadioPicker<int>;
    Property<Ints> value(Ints::multiple(Ints::Set{1, 2}));
    Radio picker({{QStringLiteral("A"), {}, {}, Ints::one(1), true, {}},
                  {QStringLiteral("B"), QStringLiteral("Bee"), {}, Ints::one(2), true, {}},
                  {QStringLiteral("C"), {}, {}, Ints::one(3), false, {}}},
                 ControlBinding<Ints>::to(value));
    ASSERT_EQ(picker.buttons().size(), 3u);
    EXPECT_TRUE(picker.buttons()[0]->isMixed());
    EXPECT_TRUE(picker.buttons()[1]->isMixed());
    EXPECT_FALSE(picker.buttons()[2]->isMixed());
    EXPECT_EQ(picker.buttons()[1]->text(), QStringLiteral("Bee"));
    EXPECT_FALSE(picker.buttons()[2]->isEnabled());
    value.set(Ints::none());
    for (auto *button : picker.buttons())
        EXPECT_FALSE(button->isChecked() || button->isMixed());
    picker.buttons()[1]->click();
    EXPECT_EQ(value.get(), Ints::one(2));
    ASSERT_EQ(picker.buttons().size(), 3u);
    EXPECT_TRUE(picker.buttons()[1]->isChecked());
    EXPECT_FALSE(picker.buttons()[0]->isChecked());
}

TEST_F(PaletteControlsTest, SegmentedControlSelectsAndDisables)
{
    using Segmented = MultiValueSegmentedControl<int>;
    const std::vector<Segmented::Segment> segments{{QStringLiteral("a"), {}, 0, {}}, {QStringLiteral("b"), {}, 1, {}}};
    Property<Ints> value(Ints::one(1));
    Segmented control(ControlBinding<Ints>::to(value), {0}, segments);
    EXPECT_FALSE(control.buttons()[0]->isChecked());
    EXPECT_TRUE(control.buttons()[1]->isChecked());
    EXPECT_TRUE(control.isEnabled());
    value.set(Ints::multiple(Ints::Set{1, 2}));
    EXPECT_FALSE(control.buttons()[1]->isChecked());
    EXPECT_TRUE(control.isEnabled());
    control.buttons()[0]->click();
    EXPECT_EQ(value.get(), Ints::one(0));
    EXPECT_FALSE(control.isEnabled()) << "every object now has a disabling value";

    const struct
    {
        Ints value;
        bool disabled;
    } rows[] = {{Ints::one(0), true},        {Ints::multiple(Ints::Set{0, 1}), true}, {Ints::multiple(), false},
                {Ints::none(), false},       {Ints::one(1), false}};
    for (const auto &row : rows)
        EXPECT_EQ(Segmented::isDisabledBy(row.value, {0}), row.disabled);
    EXPECT_FALSE(Segmented::isDisabledBy(Ints::one(0), {}));
}

TEST_F(PaletteControlsTest, CapsulePickerDividersAndTaps)
{
    Property<int> value(7);
    TahoePicker<int> picker(ControlBinding<int>::to(value),
                            {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), std::nullopt},
                             {QStringLiteral("d"), 4}});
    picker.resize(200, 24);
    EXPECT_EQ(picker.selectedIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(picker.hasDividerAfter(i));
    EXPECT_FALSE(picker.hasDividerAfter(3));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.cellRects()[1].center().toPoint());
    EXPECT_EQ(value.get(), 2);
    EXPECT_EQ(picker.selectedIndex(), 1);
    EXPECT_FALSE(picker.hasDividerAfter(0));
    EXPECT_FALSE(picker.hasDividerAfter(1));
    EXPECT_TRUE(picker.hasDividerAfter(2));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.cellRects()[2].center().toPoint());
    EXPECT_EQ(value.get(), 2) << "an item without a tag ignores taps";
}

TEST_F(PaletteControlsTest, CapsulePickerHighlightSlidesToTheTappedItem)
{
    Property<int> value(7);
    TahoePicker<int> picker(ControlBinding<int>::to(value), {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2},
                                                             {QStringLiteral("c"), 3}, {QStringLiteral("d"), 4}});
    picker.resize(200, 24);
    picker.show();
    EXPECT_FALSE(picker.highlightRect()) << "no item holds the value";
    const auto pillOf = [&](int index) { return picker.cellRects()[std::size_t(index)].adjusted(2, 2, -2, -2); };

    // The first choice shows the capsule at once; a later one slides it across.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.cellRects()[0].center().toPoint());
    ASSERT_TRUE(picker.highlightRect());
    EXPECT_EQ(*picker.highlightRect(), pillOf(0));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.cellRects()[3].center().toPoint());
    EXPECT_EQ(value.get(), 4);
    ASSERT_TRUE(picker.highlightRect());
    EXPECT_EQ(*picker.highlightRect(), pillOf(0)) << "the capsule starts from the item chosen before";
    std::vector<double> path;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        path.push_back(picker.highlightRect()->center().x());
        return *picker.highlightRect() == pillOf(3);
    }));
    EXPECT_TRUE(std::is_sorted(path.begin(), path.end())) << "it only moves towards the new item";

    // Tapping the chosen item again keeps the capsule where it is.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.cellRects()[3].center().toPoint());
    EXPECT_EQ(*picker.highlightRect(), pillOf(3));
}

namespace {

/// A child of a fixed ideal size, as a label or button reports its own.
class IdealSized : public QWidget
{
public:
    IdealSized(QSize ideal, QWidget *parent) : QWidget(parent), m_ideal(ideal) {}
    QSize sizeHint() const override { return m_ideal; }

private:
    QSize m_ideal;
};

} // namespace

// The equal-width row in a shown widget: every child in a cell as wide as the widest and as tall
// as the tallest, centred in it, the row starting at the left edge and the style's distances
// between neighbours.
TEST_F(PaletteControlsTest, EqualWidthRowGivesEveryChildTheLargestCell)
{
    QWidget empty;
    auto *none = new EqualWidthHStack(&empty);
    EXPECT_EQ(none->sizeHint(), QSize(0, 0));
    empty.resize(100, 20);
    empty.show();
    QApplication::processEvents();

    QWidget host;
    auto *row = new EqualWidthHStack(&host);
    std::vector<QWidget *> children;
    for (const QSize ideal : {QSize(20, 10), QSize(50, 14), QSize(30, 24)}) {
        children.push_back(new IdealSized(ideal, &host));
        row->addWidget(children.back());
    }
    // The gaps are the style's distances between neighbours, as a box layout puts them.
    const auto gap = [&](int left, int right) {
        QWidget reference;
        auto *box = new QHBoxLayout(&reference);
        box->setContentsMargins(0, 0, 0, 0);
        QWidget *a = new IdealSized(children[std::size_t(left)]->sizeHint(), &reference);
        QWidget *b = new IdealSized(children[std::size_t(right)]->sizeHint(), &reference);
        box->addWidget(a);
        box->addWidget(b);
        box->addStretch(1);
        reference.resize(400, 40);
        box->activate();
        return b->geometry().left() - a->geometry().right() - 1;
    };
    const int g0 = gap(0, 1);
    const int g1 = gap(1, 2);
    EXPECT_EQ(row->sizeHint(), QSize(150 + g0 + g1, 24)) << "three cells of 50, as tall as the tallest child";
    // Given more room than it asks for, the row keeps to the left; the rest stays empty.
    host.resize(400, 40);
    host.show();
    QApplication::processEvents();
    const int middle = 20;
    EXPECT_EQ(children[0]->geometry(), QRect(0, middle - 12, 50, 24));
    EXPECT_EQ(children[1]->geometry(), QRect(50 + g0, middle - 12, 50, 24));
    EXPECT_EQ(children[2]->geometry(), QRect(100 + g0 + g1, middle - 12, 50, 24));
    EXPECT_LT(children[2]->geometry().right(), 200) << "the extra width stays on the right";
}

TEST_F(PaletteControlsTest, ToggleGroupTogglesOnlyItsOwnFlag)
{
    Property<bool> bold(true);
    Property<bool> italic(false);
    ToggleButtonGroup single({{ControlBinding<bool>::to(bold), QStringLiteral("B")}});
    EXPECT_EQ(single.dividerCount(), 0);
    ToggleButtonGroup group({{ControlBinding<bool>::to(bold), QStringLiteral("B")},
                             {ControlBinding<bool>::to(italic), QStringLiteral("I")}});
    EXPECT_EQ(group.dividerCount(), 1);
    static_cast<QAbstractButton *>(group.buttons()[0])->click();
    EXPECT_FALSE(bold.get());
    EXPECT_FALSE(italic.get());
}

// Off buttons keep to the group's rounded strip: at each of its four corners whatever is behind
// the group shows, while inside the strip the buttons' faint fill does.
TEST_F(PaletteControlsTest, ToggleGroupRoundsOffItsEndButtons)
{
    Property<bool> bold(false);
    Property<bool> italic(false);
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette behind = host.palette();
    behind.setColor(QPalette::Window, Qt::red);
    host.setPalette(behind);
    auto *group = new ToggleButtonGroup({{ControlBinding<bool>::to(bold), QStringLiteral("B")},
                                         {ControlBinding<bool>::to(italic), QStringLiteral("I")}},
                                        &host);
    host.resize(200, 60);
    group->setGeometry(20, 10, 120, 32);
    host.show();
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    const QColor red(Qt::red);
    // A point one pixel in from each corner lies outside a rounding of 8 points.
    const QRect strip = group->geometry();
    for (const QPoint corner : {strip.topLeft() + QPoint(1, 1), strip.topRight() + QPoint(-1, 1),
                                strip.bottomLeft() + QPoint(1, -1), strip.bottomRight() + QPoint(-1, -1)})
        EXPECT_EQ(shot.pixelColor(corner), red) << "corner " << corner.x() << "," << corner.y();
    EXPECT_NE(shot.pixelColor(strip.left() + 4, strip.center().y()), red) << "the strip is filled inside its rounding";
}

TEST_F(PaletteControlsTest, LinkToggleAndLabel)
{
    Property<Bools> linked(Bools::multiple());
    PaletteToggle toggle(QStringLiteral("link"), ControlBinding<Bools>::to(linked));
    EXPECT_NE(toggle.symbolColor(), PaletteColors::controlAccent(toggle.palette()));
    toggle.click();
    EXPECT_EQ(linked.get(), Bools::one(true));
    EXPECT_EQ(toggle.symbolColor(), PaletteColors::controlAccent(toggle.palette()));
    toggle.click();
    EXPECT_EQ(linked.get(), Bools::one(false));

    QWidget group;
    auto *label = new PaletteLabel(QStringLiteral("Width"), QColor(Qt::red), &group);
    EXPECT_EQ(label->shownColor(), QColor(Qt::red));
    group.setEnabled(false);
    EXPECT_NE(label->shownColor(), QColor(Qt::red)) << "a disabled group dims even a custom colour";
}

TEST_F(PaletteControlsTest, SliderRowsShowMixedValuesAtTheirDefault)
{
    Property<Doubles> opacity(Doubles::multiple());
    SliderWithValuesTextField row({QStringLiteral("Opacity")}, ControlBinding<Doubles>::to(opacity), 0.5, {0, 1}, nullptr,
                                  0.01, std::nullopt, QStringLiteral("mixed"));
    EXPECT_EQ(row.slider()->slider()->value(), PaletteSlider::resolution / 2);
    EXPECT_EQ(opacity.get(), Doubles::multiple()) << "showing writes nothing";
    row.slider()->slider()->setValue(PaletteSlider::resolution / 4);
    EXPECT_EQ(opacity.get(), Doubles::one(0.25));

    // A value outside the range is shown without being written.
    Property<Doubles> far(Doubles::one(5));
    SliderWithValuesTextField farRow({}, ControlBinding<Doubles>::to(far), 0, {0, 1});
    EXPECT_EQ(far.get(), Doubles::one(5));

    const struct
    {
        double lower;
        bool zero;
        bool negatives;
    } ranges[] = {{0, true, false}, {1, false, false}, {-360, true, true}};
    for (const auto &range : ranges) {
        const UnitFieldOptions options = SliderWithUnitValuesTextField::unitFieldOptions({range.lower, 360});
        EXPECT_EQ(options.allowZero, range.zero);
        EXPECT_EQ(options.allowNegatives, range.negatives);
    }
}

TEST_F(PaletteControlsTest, SliderHeightFollowsTheControlSize)
{
    Property<std::optional<double>> value(0.5);
    SliderWithTextField row({}, ControlBinding<std::optional<double>>::to(value));
    EXPECT_EQ(row.slider()->height(), 24);
    PaletteControlStyle::currentSize().set(PaletteControlStyle::Size::Small);
    EXPECT_EQ(row.slider()->height(), 16);
    PaletteControlStyle::currentSize().set(PaletteControlStyle::Size::ExtraLarge);
    EXPECT_EQ(row.slider()->height(), 24);
    PaletteControlStyle::currentSize().set(PaletteControlStyle::Size::Regular);
}

TEST_F(PaletteControlsTest, RotationKnobAndFieldShareTheAngle)
{
    Property<Doubles> angle(Doubles::multiple());
    RotationControls controls(ControlBinding<Doubles>::to(angle));
    EXPECT_EQ(controls.slider()->angle(), 0);
    controls.slider()->setValue(900);
    EXPECT_EQ(angle.get(), Doubles::one(90));
    angle.set(Doubles::one(45));
    EXPECT_EQ(controls.slider()->angle(), 45);
    angle.set(Doubles::none());
    EXPECT_EQ(controls.slider()->angle(), 45) << "an empty angle leaves the knob";
}

TEST_F(PaletteControlsTest, TapButtonTellsSingleFromDoubleTaps)
{
    int singles = 0;
    int doubles = 0;
    MaxSizeButton button([&] { ++singles; }, [&] { ++doubles; }, nullptr);
    button.resize(80, 30);
    const QPoint inside(40, 15);
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(singles, 0) << "a tap is decided later";
    QTest::qWait(MaxSizeButton::tapDecisionMilliseconds + 100);
    EXPECT_EQ(singles, 1);

    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    QTest::qWait(MaxSizeButton::tapDecisionMilliseconds + 100);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 1);

    // A second press released outside leaves no double tap behind.
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::qWait(MaxSizeButton::tapDecisionMilliseconds + 100);
    EXPECT_EQ(singles + doubles, 2) << "nothing runs for the outside release";
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    QTest::qWait(MaxSizeButton::tapDecisionMilliseconds + 100);
    EXPECT_EQ(singles, 2);
    EXPECT_EQ(doubles, 1);
}

TEST_F(PaletteControlsTest, FocusViewTurnsKeysIntoCommandsAndFollowsFocus)
{
    std::vector<PaletteNSViewAction> commands;
    PaletteFocusState state;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    auto *view = new PaletteFocusView(new QWidget, state, [&](PaletteNSViewAction a) { commands.push_back(a); });
    layout->addWidget(other);
    layout->addWidget(view);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    state.isFocused.set(true);
    EXPECT_TRUE(view->hasFocus());
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Backspace,
                            Qt::Key_Up,  Qt::Key_Down,    Qt::Key_Right,  Qt::Key_Left};
    for (Qt::Key key : keys)
        QTest::keyClick(view, key);
    const std::vector<PaletteNSViewAction> expected{
        PaletteNSViewAction::Tab,    PaletteNSViewAction::Backtab,  PaletteNSViewAction::Newline,
        PaletteNSViewAction::Delete, PaletteNSViewAction::MoveUp,   PaletteNSViewAction::MoveDown,
        PaletteNSViewAction::MoveRight, PaletteNSViewAction::MoveLeft};
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(view->hasFocus()) << "Tab is a command here, not a focus move";
    EXPECT_EQ(PaletteFocusView::focusedView(), view);
    EXPECT_FALSE(view->validate(PaletteNSViewAction::Paste)) << "no validator answers no";
    view->perform(PaletteNSViewAction::Copy);
    EXPECT_EQ(commands.back(), PaletteNSViewAction::Copy);
    other->setFocus();
    EXPECT_FALSE(state.isFocused.get());
    EXPECT_EQ(paletteNSViewActionFromRawValue(12), std::nullopt);
    EXPECT_EQ(paletteNSViewActionFromRawValue(11), PaletteNSViewAction::Cancel);
}

TEST_F(PaletteControlsTest, UrlEditorTakesOnlyUrlsFromDrops)
{
    Property<MultipleValues<QString>> link(MultipleValues<QString>::multiple());
    int returns = 0;
    URLAcceptingTextEditor editor(ControlBinding<MultipleValues<QString>>::to(link), [&] { ++returns; });
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    EXPECT_FALSE(editor.acceptDrop(&text)) << "a drop without a URL is refused";
    EXPECT_EQ(link.get(), MultipleValues<QString>::multiple());
    QMimeData urls;
    urls.setUrls({QUrl(QStringLiteral("https://example.org/a b")), QUrl(QStringLiteral("https://second.example"))});
    EXPECT_TRUE(editor.acceptDrop(&urls));
    EXPECT_EQ(link.get(), MultipleValues<QString>::one(QStringLiteral("https://example.org/a%20b")));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    EXPECT_TRUE(editor.acceptDrop(&file));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("file:///tmp/notes.txt"));
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(editor.toPlainText().contains(QLatin1Char('\n')));
}

TEST_F(PaletteControlsTest, ScriptEditorInsertsAtTheCaret)
{
    Property<ScriptText> script(ScriptText{QStringLiteral("say done"), std::nullopt});
    int checks = 0;
    ActionScriptEditor editor(ControlBinding<ScriptText>::to(script), [&] { ++checks; });
    QTextCursor cursor = editor.editor()->textCursor();
    cursor.setPosition(4);
    editor.editor()->setTextCursor(cursor);
    script.set(ScriptText{script.get().text, QStringLiteral("\"all\" ")});
    EXPECT_EQ(script.get(), (ScriptText{QStringLiteral("say \"all\" done"), std::nullopt}));
    QTest::keyClick(editor.editor(), Qt::Key_X);
    EXPECT_TRUE(script.get().text.contains(QLatin1Char('x')));
    QTest::keyClick(editor.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(checks, 1);
}

TEST_F(PaletteControlsTest, OutlineRowTooltipsAndFocus)
{
    const QString thirty(30, QLatin1Char('x'));
    const struct
    {
        QString name;
        QString tooltip;
    } rows[] = {
        {QString(), QString()},
        {thirty, thirty},
        {thirty + QLatin1Char('y'), thirty + QStringLiteral("\u2026")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7"), QStringLiteral("1\n2\n3\n4\n5\n\u2026")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PaletteOutlineRowTextView::tooltipText(row.name), row.tooltip);

    Property<QString> name(QStringLiteral("Layer"));
    int writes = 0;
    ControlBinding<QString> binding([&] { return name.get(); },
                                    [&](const QString &text) {
                                        ++writes;
                                        name.set(text);
                                    },
                                    [&](auto observer) { return name.observe(observer); });
    PaletteOutlineRowTextView unselected(binding, QString(), false, {});
    PaletteOutlineRowTextView selected(binding, QString(), true, {});
    EXPECT_EQ(unselected.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(selected.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(selected.toolTip(), QStringLiteral("Layer"));
    // Return ends the edit and writes the name even when it did not change.
    QTest::keyClick(&selected, Qt::Key_Return);
    EXPECT_EQ(writes, 1);
}

TEST_F(PaletteControlsTest, RoundedCornersRoundOnlyTheChosenCorners)
{
    const QPainterPath all = roundedCornerPath(QRectF(0, 0, 40, 20), 5, unsigned(RectCorner::All));
    EXPECT_FALSE(all.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(all.contains(QPointF(39.5, 19.5)));
    EXPECT_TRUE(all.contains(QPointF(20, 10)));
    const QPainterPath top = roundedCornerPath(QRectF(0, 0, 40, 20), 5, 3);
    EXPECT_FALSE(top.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(top.contains(QPointF(39.5, 0.5)));
    EXPECT_TRUE(top.contains(QPointF(0.5, 19.5)));
    EXPECT_TRUE(top.contains(QPointF(39.5, 19.5)));
    // A radius beyond half the shorter side rounds that side into a half circle.
    EXPECT_EQ(roundedCornerPath(QRectF(0, 0, 40, 20), 50, unsigned(RectCorner::All)).boundingRect(), QRectF(0, 0, 40, 20));
    EXPECT_TRUE(roundedCornerPath(QRectF(), 5, unsigned(RectCorner::All)).isEmpty());
}

TEST_F(PaletteControlsTest, AlertRunsTheActionOfItsButton)
{
    QWidget window;
    window.show();
    Property<bool> presented(false);
    Property<QMessageBox *> live(nullptr);
    std::vector<int> ran;
    std::vector<AlertActionInfo> actions;
    for (int i = 0; i < 4; ++i)
        actions.push_back({QStringLiteral("Button %1").arg(i), [&ran, i] { ran.push_back(i); }});
    AlertWithAccessory alert(&window, QStringLiteral("Reset?"), ControlBinding<bool>::to(presented), actions,
                             QString(), nullptr, ControlBinding<QMessageBox *>::to(live));
    presented.set(true);
    ASSERT_NE(live.get(), nullptr);
    EXPECT_EQ(live.get()->informativeText(), QString());
    setTitleForButtonAtIndex(live.get(), QStringLiteral("Reset All Graphics"), 0);
    setTitleForButtonAtIndex(live.get(), QStringLiteral("ignored"), 5);
    QStringList titles;
    for (QAbstractButton *button : live.get()->buttons())
        titles << button->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Reset All Graphics")));
    EXPECT_FALSE(titles.contains(QStringLiteral("ignored")));
    alert.respond(3);
    EXPECT_EQ(ran, std::vector<int>{3}) << "the fourth button runs its action too";
    EXPECT_FALSE(presented.get());
    EXPECT_EQ(live.get(), nullptr);
}

TEST_F(PaletteControlsTest, AnAlertsAccessorySitsUnderItsTextsAndAboveItsButtons)
{
    QWidget window;
    window.show();
    Property<bool> presented(false);
    Property<QMessageBox *> live(nullptr);
    QWidget accessory;
    accessory.setFixedSize(300, 80);
    AlertWithAccessory alert(&window, QStringLiteral("Run it?"), ControlBinding<bool>::to(presented),
                             {{QStringLiteral("No"), {}}, {QStringLiteral("Yes"), {}}}, QStringLiteral("Sent by: a test"),
                             &accessory, ControlBinding<QMessageBox *>::to(live));
    presented.set(true);
    ASSERT_NE(live.get(), nullptr);
    QApplication::processEvents();
    auto *buttons = live.get()->findChild<QDialogButtonBox *>();
    auto *informative = live.get()->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(buttons && informative);
    ASSERT_TRUE(accessory.isVisible());
    const auto top = [&](const QWidget &widget) { return widget.mapTo(live.get(), QPoint(0, 0)).y(); };
    EXPECT_GE(top(accessory), top(*informative) + informative->height());
    EXPECT_GE(top(*buttons), top(accessory) + accessory.height());
    // Answered, the alert lets go of the accessory.
    QTest::mouseClick(live.get()->buttons().front(), Qt::LeftButton);
    EXPECT_EQ(accessory.parent(), nullptr);
    EXPECT_FALSE(presented.get());
}

TEST_F(PaletteControlsTest, KeypadEditsAWorkingCopy)
{
    auto digits = ControlBinding<QString>::constant(QStringLiteral("12"));
    int increments = 0;
    int dismissals = 0;
    KeyboardPopover keypad(digits, {[&](bool tenfold) {
                                        EXPECT_FALSE(tenfold);
                                        ++increments;
                                        digits.setValue(QStringLiteral("13"));
                                    },
                                    {}, [&] { ++dismissals; }});
    keypad.showKeypad();
    keypad.pressCharacter(QLatin1Char('5'));
    keypad.pressCharacter(QLatin1Char('.'));
    EXPECT_EQ(keypad.inProcessString(), QStringLiteral("125."));
    keypad.pressDelete();
    EXPECT_EQ(keypad.inProcessString(), QStringLiteral("125"));
    EXPECT_EQ(digits.value(), QStringLiteral("12")) << "keys change only the working copy";
    keypad.pressPlus();
    EXPECT_EQ(increments, 1);
    EXPECT_EQ(keypad.inProcessString(), QStringLiteral("13"));
    keypad.pressCharacter(QLatin1Char('4'));
    EXPECT_EQ(keypad.inProcessString(), QStringLiteral("4")) << "after a step the next digit starts anew";
    keypad.confirm();
    EXPECT_EQ(digits.value(), QStringLiteral("4"));
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PaletteControlsTest, SemanticColoursAndTheHelpButton)
{
    for (const QPalette &p : {PaletteColors::lightPalette(), PaletteColors::darkPalette()}) {
        EXPECT_EQ(PaletteColors::controlBackground(p), PaletteColors::systemBackground(p));
        using E = PaletteColors::SystemEffect;
        EXPECT_EQ(PaletteColors::pressedControl(p), PaletteColors::withSystemEffect(PaletteColors::control(p), E::Pressed, p));
        EXPECT_EQ(PaletteColors::controlBackgroundPressed(p),
                  PaletteColors::withSystemEffect(PaletteColors::controlBackground(p), E::Pressed, p));
        EXPECT_EQ(PaletteColors::disabledControlText(p),
                  PaletteColors::withSystemEffect(PaletteColors::controlText(p), E::Disabled, p));
        EXPECT_NE(PaletteColors::pressedControl(p), PaletteColors::control(p));
    }
    EXPECT_FALSE(PaletteColors::isDark(PaletteColors::lightPalette()));
    EXPECT_TRUE(PaletteColors::isDark(PaletteColors::darkPalette()));
    EXPECT_NE(PaletteColors::label(PaletteColors::lightPalette()), PaletteColors::label(PaletteColors::darkPalette()));

    int helped = 0;
    HelpButton help([&] { ++helped; });
    EXPECT_EQ(help.size(), QSize(20, 20));
    EXPECT_EQ(help.fillColor(), PaletteColors::control(help.palette()));
    help.setDown(true);
    EXPECT_EQ(help.fillColor(), PaletteColors::controlAccent(help.palette()));
    help.setDown(false);
    QTest::mouseClick(&help, Qt::LeftButton);
    EXPECT_EQ(helped, 1);
}

} // namespace
