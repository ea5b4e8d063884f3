// Mixed values of inspected properties: gathering, the three cases and their equality.

#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Ints = MultipleValues<int>;
using Set = Ints::Set;

// An inspected object whose property may be absent. An empty optional means that the object does
// not have the property, and gathering passes over it instead of counting it as a value.
struct Described
{
    std::optional<int> value;
};

// Makes one object per value and keeps their order, which matters to the rows with runs of repeats
// and to gathering that stops early.
std::vector<Described> objectsWith(std::initializer_list<std::optional<int>> values)
{
    std::vector<Described> objects;
    for (const std::optional<int> &value : values)
        objects.push_back({value});
    return objects;
}

// Stopping yields a mixed value without its contents, collecting yields one with every different
// value. Where the objects agree or give nothing, both modes end in the same case.
TEST(MultipleValues, GathersInBothModes)
{
    struct Row
    {
        const char *name;
        std::vector<Described> objects;
        MultipleValuesGathering gathering;
        Ints expected;
        // What allValues() should give: a set of one for a single value, but nothing for none and
        // for a mixed value found by stopping.
        std::optional<Set> expectedAll;
    };
    constexpr auto stop = MultipleValuesGathering::StopAtFirstDifference;
    constexpr auto all = MultipleValuesGathering::CollectAllValues;
    // The rows with runs bring a value back after another has ended its run: 1, 1, 2, 2, 1, 3, 3,
    // 2 still has to give {1, 2, 3}. An absent value between two 2s must not break them into two
    // values.
    const Row rows[] = {
        {"empty, stopping", {}, stop, Ints::none(), std::nullopt},
        {"empty, collecting", {}, all, Ints::none(), std::nullopt},
        {"no object has it", objectsWith({std::nullopt, std::nullopt, std::nullopt}), stop, Ints::none(), std::nullopt},
        {"no object has it, collecting", objectsWith({std::nullopt, std::nullopt}), all, Ints::none(), std::nullopt},
        {"absent in between", objectsWith({5, std::nullopt, 5}), stop, Ints::one(5), Set{5}},
        {"repeats, collecting", objectsWith({4, 4, 4}), all, Ints::one(4), Set{4}},
        {"differs, stopping", objectsWith({1, 2, 3}), stop, Ints::multiple(), std::nullopt},
        {"differs, collecting", objectsWith({1, 2, 3}), all, Ints::multiple(Set{1, 2, 3}), Set{1, 2, 3}},
        {"differs with absent, collecting", objectsWith({1, 2, std::nullopt}), all, Ints::multiple(Set{1, 2}),
         Set{1, 2}},
        {"runs that come back, collecting", objectsWith({1, 1, 2, 2, 1, 3, 3, 2}), all, Ints::multiple(Set{1, 2, 3}),
         Set{1, 2, 3}},
        {"a run broken by an absent value, collecting", objectsWith({2, std::nullopt, 2, 5, 5}), all,
         Ints::multiple(Set{2, 5}), Set{2, 5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Ints gathered(row.objects, [](const Described &o) { return o.value; }, row.gathering);
        EXPECT_EQ(gathered.valueCase(), row.expected.valueCase());
        EXPECT_EQ(gathered, row.expected);
        // The comparison above accepts any two mixed values as equal, so this is the one that
        // tells {1, 2} from {1, 2, 3}.
        EXPECT_EQ(gathered.allValues(), row.expectedAll);
    }
}

TEST(MultipleValues, CollectsSharedObjectsByWhatTheyHold)
{
    // Equal objects that are not the same object are one value, in a run or apart.
    using Shared = std::shared_ptr<const QString>;
    using Strings = MultipleValues<Shared>;
    const Shared red = std::make_shared<const QString>(QStringLiteral("red"));
    // A separate allocation with the same text. Comparing pointers would find three values in the
    // list below instead of two.
    const Shared alsoRed = std::make_shared<const QString>(QStringLiteral("red"));
    const Shared blue = std::make_shared<const QString>(QStringLiteral("blue"));
    const std::vector<Shared> objects {red, alsoRed, blue, alsoRed, red, blue};
    const Strings gathered(objects, [](const Shared &s) { return std::optional(s); }, MultipleValuesGathering::CollectAllValues);
    ASSERT_TRUE(gathered.isMultiple());
    ASSERT_TRUE(gathered.multipleSet().has_value());
    QStringList held;
    for (const Shared &value : *gathered.multipleSet())
        held << *value;
    // Sorted so that the result does not depend on the order in which the set hands out its
    // values.
    held.sort();
    EXPECT_EQ(held, (QStringList {QStringLiteral("blue"), QStringLiteral("red")}));

    const std::vector<Shared> alike {red, alsoRed, alsoRed};
    const Strings one(alike, [](const Shared &s) { return std::optional(s); }, MultipleValuesGathering::CollectAllValues);
    ASSERT_TRUE(one.isOne());
    // singleValue() gives an optional that holds a shared pointer, hence the two dereferences.
    EXPECT_EQ(**one.singleValue(), QStringLiteral("red"));
}

// The reading function counts its calls: 1 is read, 2 differs, and 3 is not asked for, which makes
// two calls. No mode is passed, so this also holds stopping to be the default.
TEST(MultipleValues, StopsAskingAtTheFirstDifference)
{
    const auto objects = objectsWith({1, 2, 3});
    int calls = 0;
    const Ints gathered(objects, [&calls](const Described &o) {
        ++calls;
        return o.value;
    });
    EXPECT_TRUE(gathered.isMultiple());
    EXPECT_FALSE(gathered.multipleSet().has_value());
    EXPECT_EQ(calls, 2);
}

// The size of the set picks the case: an empty set is none, {7} is the single value 7, and {7, 8}
// is mixed and keeps its set.
TEST(MultipleValues, MakesTheCaseFromASet)
{
    EXPECT_TRUE(Ints(Set{}).isNone());
    EXPECT_EQ(Ints(Set{7}).singleValue(), 7);
    const Ints two(Set{7, 8});
    ASSERT_TRUE(two.isMultiple());
    EXPECT_EQ(two.multipleSet(), (Set{7, 8}));
    EXPECT_EQ(two.allValues(), (Set{7, 8}));
}

// singleValue() and multipleSet() stay empty outside their own case, while allValues() spans the
// cases: a single 3 gives {3}, and none gives nothing.
TEST(MultipleValues, AnswersOnlyForItsOwnCase)
{
    const Ints one = Ints::one(3);
    EXPECT_TRUE(one.isOne());
    EXPECT_FALSE(one.isMultiple());
    EXPECT_FALSE(one.isNone());
    EXPECT_EQ(one.singleValue(), 3);
    EXPECT_FALSE(one.multipleSet().has_value());
    EXPECT_EQ(one.allValues(), Set{3});

    const Ints mixed = Ints::multiple(Set{1, 2});
    EXPECT_FALSE(mixed.singleValue().has_value());

    const Ints none = Ints::none();
    EXPECT_FALSE(none.singleValue().has_value());
    EXPECT_FALSE(none.multipleSet().has_value());
    EXPECT_FALSE(none.allValues().has_value());
}

// Equality leaves the contents of mixed values out, so the hash has to leave them out too; equal
// values with different hashes would break lookups in hashed sets.
TEST(MultipleValues, MixedValuesAreAllEqualAndHashAlike)
{
    const Ints unknown = Ints::multiple();
    const Ints known = Ints::multiple(Set{1, 2});
    EXPECT_EQ(unknown, known);
    EXPECT_EQ(unknown.hashValue(), known.hashValue());
    EXPECT_EQ(qHash(unknown, 17), qHash(known, 17));

    // multiple() stays mixed even with one value in its set, unlike the constructor from a set,
    // which turns {7} into a single value.
    EXPECT_NE(Ints::one(1), Ints::multiple(Set{1}));
    EXPECT_NE(Ints::one(1), Ints::one(2));
    EXPECT_EQ(Ints::one(1), Ints::one(1));
    EXPECT_EQ(Ints::one(1).hashValue(), Ints::one(1).hashValue());
    EXPECT_NE(Ints::none(), Ints::one(0));
    EXPECT_EQ(Ints::none(), Ints());
    // The case numbers keep the three apart even where a value would hash like a case number.
    EXPECT_NE(Ints::none().hashValue(), Ints::multiple().hashValue());
    EXPECT_NE(Ints::none().hashValue(), Ints::one(0).hashValue());
}

TEST(MultipleValues, ItselfGoesInSets)
{
    // The last two are both mixed and therefore equal, so the set keeps one of them and ends up
    // with two entries.
    MultipleValues<MultipleValues<int>>::Set nested{Ints::one(1), Ints::multiple(), Ints::multiple(Set{2, 3})};
    EXPECT_EQ(nested.size(), 2u);
    // Qt types hash through qHash or std::hash, whichever they offer.
    const MultipleValues<QString> text(MultipleValues<QString>::Set{QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(text.isMultiple());
}

// Being a single value is not enough, it must also be present: one(std::nullopt) is in the single
// case but holds nothing.
TEST(MultipleValues, KnowsAPresentOptionalValue)
{
    using Optional = MultipleValues<std::optional<double>>;
    EXPECT_TRUE(Optional::one(2.5).hasNonNilSingleValue());
    EXPECT_FALSE(Optional::one(std::nullopt).hasNonNilSingleValue());
    EXPECT_FALSE(Optional::multiple().hasNonNilSingleValue());
    EXPECT_FALSE(Optional::none().hasNonNilSingleValue());
}

} // namespace
