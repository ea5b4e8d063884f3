/*
 * Checks a value holder that tells its observers about real changes: alone, with an observer that
 * sets the value again, joined to a second holder in both directions, and through a get and set
 * pair made for a control. Observation and binding last as long as the object returned for them.
 */
#include <Vanta/Property.h>

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Property, NotifiesEachRealChangeOnceWithTheNewValue)
{
    Property<int> width(10);
    std::vector<int> seen;
    auto token = width.observe([&](const int &v) { seen.push_back(v); });

    EXPECT_FALSE(width.set(10)); // the same value notifies nothing
    EXPECT_TRUE(width.set(12));
    EXPECT_EQ(width.value(), 12);
    width.setValue(12);
    width.setValue(3);
    EXPECT_EQ(seen, (std::vector<int>{12, 3}));

    token.remove();
    width.set(4);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(width.hasObservers());
}

TEST(Property, ObserverThatSetsAgainLeavesNoObserverWithAStaleValue)
{
    // An observer clamping the value re-enters set(); the last value each observer sees must be
    // the property's final value.
    Property<int> level(0);
    std::vector<int> later;
    // Registered before the recorder, so it runs first. set(9) calls it, it calls set(5), and the
    // recorder hears 5 from that inner call; the outer call must then not deliver its outdated 9.
    auto clamp = level.observe([&](const int &v) {
        if (v > 5)
            level.set(5);
    });
    auto record = level.observe([&](const int &v) { later.push_back(v); });
    level.set(9);
    EXPECT_EQ(level.value(), 5);
    EXPECT_EQ(later, (std::vector<int>{5}));
}

TEST(Property, TwoWayBindingFollowsBothSidesWithoutEcho)
{
    Property<QString> model(QStringLiteral("Canvas 1"));
    Property<QString> field;
    int modelChanges = 0;
    auto countModel = model.observe([&](const QString &) { ++modelChanges; });
    {
        // The bound side takes the model's value at once. The inner scope ends the binding, so
        // "Loose" below no longer reaches the model.
        auto binding = field.bind(model);
        EXPECT_EQ(field.value(), QStringLiteral("Canvas 1"));

        model.set(QStringLiteral("Canvas 2"));
        EXPECT_EQ(field.value(), QStringLiteral("Canvas 2"));
        EXPECT_EQ(modelChanges, 1); // no echo back to the model

        field.set(QStringLiteral("Plan"));
        EXPECT_EQ(model.value(), QStringLiteral("Plan"));
        EXPECT_EQ(modelChanges, 2);
    }
    field.set(QStringLiteral("Loose"));
    EXPECT_EQ(model.value(), QStringLiteral("Plan"));
}

TEST(Property, ControlBindingReadsAndWritesTheValue)
{
    Property<bool> visible(false);
    AnyObservableValue<bool> &any = visible;
    ValueBinding<bool> binding = bindingForObservableValue(any);
    EXPECT_FALSE(binding.get());
    binding.set(true);
    EXPECT_TRUE(visible.value());
}

} // namespace
