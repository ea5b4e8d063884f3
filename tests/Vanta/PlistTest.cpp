/*
 * Fixes how Plist and PlistDictionary behave in memory, without reading or writing the XML or
 * binary form. The Plist tests cover conversions between types, equality, and the independence of
 * copies once one of them is changed. The PlistDictionary tests cover entry order, lookup,
 * duplicate keys and empty states, at sizes small and large because lookup works differently in
 * large dictionaries. The last test reads copies of one value from several threads.
 */
#include <Vanta/Plist.h>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

TEST(Plist, TypedReadsAnswerFallbackForOtherTypes)
{
    const Plist text(QStringLiteral("x"));
    // The value is a string, so the caller's fallback comes back; container reads give an empty
    // dictionary or a null Plist instead.
    EXPECT_EQ(text.toInteger(7), 7);
    EXPECT_EQ(text.toBool(true), true);
    EXPECT_TRUE(text.toDictionary().isEmpty());
    EXPECT_TRUE(text[u"key"].isNull());
    EXPECT_TRUE(text.at(0).isNull());
    // Numbers convert between kinds, and the fraction is dropped: 2.75 reads as 2.
    EXPECT_EQ(Plist(2.75).toInteger(), 2);
    EXPECT_EQ(Plist(3).toReal(), 3.0);
    // NaN has no nearest integer and gives the fallback, while a real that is merely too large is
    // clamped to the end of the range.
    EXPECT_EQ(Plist(std::numeric_limits<double>::quiet_NaN()).toInteger(5), 5);
    EXPECT_EQ(Plist(1e300).toInteger(), std::numeric_limits<qint64>::max());
}

TEST(Plist, UnsignedBeyondInt64StaysExact)
{
    const Plist big = Plist::fromUnsigned(std::numeric_limits<quint64>::max());
    EXPECT_TRUE(big.isInteger());
    EXPECT_TRUE(big.isUnsignedBeyondInt64());
    EXPECT_EQ(big.toUnsigned(), std::numeric_limits<quint64>::max());
    // 2^64 - 1 does not fit a qint64, so the signed read clamps where toUnsigned stays exact.
    EXPECT_EQ(big.toInteger(), std::numeric_limits<qint64>::max());
    // Values that fit a signed integer are ordinary integers and compare equal to them.
    EXPECT_EQ(Plist::fromUnsigned(5), Plist(5));
    EXPECT_FALSE(Plist::fromUnsigned(5).isUnsignedBeyondInt64());
    // A negative integer has no unsigned value, so the fallback is answered and nothing wraps
    // around.
    EXPECT_EQ(Plist(-1).toUnsigned(9), 9u);
}

TEST(Plist, CopiesAreIndependentAfterMutation)
{
    Plist original(PlistDictionary{{QStringLiteral("a"), Plist(PlistArray{Plist(1)})}});
    Plist copy = original;
    // The change is made two levels down, so the array inside the copied dictionary has to
    // separate from the original as well, not just the dictionary around it.
    copy.dictionary().find(u"a")->array().push_back(Plist(2));
    copy.dictionary().insert(QStringLiteral("b"), Plist(true));
    EXPECT_EQ(original[u"a"].count(), 1);
    EXPECT_FALSE(original.toDictionary().contains(u"b"));
    EXPECT_EQ(copy[u"a"].count(), 2);

    Plist scalar(5);
    // Asking a scalar for a mutable array turns it into an empty one: the 5 is gone and the count
    // is 1 after the push.
    scalar.array().push_back(Plist(1));
    EXPECT_TRUE(scalar.isArray());
    EXPECT_EQ(scalar.count(), 1);
}

TEST(Plist, EqualityTreatsDictionariesAsMaps)
{
    const PlistDictionary ab{{QStringLiteral("a"), Plist(1)}, {QStringLiteral("b"), Plist(2)}};
    const PlistDictionary ba{{QStringLiteral("b"), Plist(2)}, {QStringLiteral("a"), Plist(1)}};
    EXPECT_EQ(Plist(ab), Plist(ba));
    EXPECT_NE(Plist(ab), Plist(PlistDictionary{{QStringLiteral("a"), Plist(1)}, {QStringLiteral("b"), Plist(3)}}));
    // An integer and a real differ even when their numbers are equal.
    EXPECT_NE(Plist(1), Plist(1.0));
    // Unlike the == of doubles, a NaN equals a NaN here, so a value that holds one still equals
    // its copy.
    EXPECT_EQ(Plist(std::numeric_limits<double>::quiet_NaN()), Plist(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_NE(Plist(PlistArray{Plist(1), Plist(2)}), Plist(PlistArray{Plist(2), Plist(1)}));
}

// Large dictionaries switch to a hash index; every operation must agree with the small ones.
TEST(PlistDictionary, KeepsOrderAndLookupAcrossIndexThreshold)
{
    for (int size : {3, 8, 9, 100}) {
        SCOPED_TRACE(size);
        PlistDictionary dictionary;
        // Inserts from the highest number down, so that insertion order differs from sorted order
        // and the check of the first key can tell them apart.
        for (int i = size - 1; i >= 0; --i)
            dictionary.insert(QString::number(i), Plist(i));
        ASSERT_EQ(dictionary.size(), size);
        EXPECT_EQ(dictionary.begin()->first, QString::number(size - 1));
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(dictionary.integerValue(QString::number(i), -1), i);
        EXPECT_FALSE(dictionary.contains(u"missing"));

        // Inserting a key that is present replaces its value and adds no entry.
        dictionary.insert(QStringLiteral("0"), Plist(QStringLiteral("replaced")));
        EXPECT_EQ(dictionary.size(), size);
        EXPECT_EQ(dictionary.stringValue(u"0"), QStringLiteral("replaced"));

        // "0" was inserted after "1", so this removal shifts its position; the lookup at the end
        // must still find it.
        EXPECT_TRUE(dictionary.remove(u"1"));
        EXPECT_FALSE(dictionary.contains(u"1"));
        EXPECT_EQ(dictionary.integerValue(u"2", -1), 2);
        // Appended after lookups have already been made, so an index built by them must not hide
        // the new key.
        dictionary.append(QStringLiteral("late"), Plist(1));
        EXPECT_TRUE(dictionary.contains(u"late"));

        // Sorting moves "0" to the front from the place before "late", and its value must move
        // with it.
        dictionary.sortKeys();
        EXPECT_EQ(dictionary.begin()->first, QStringLiteral("0"));
        EXPECT_EQ(dictionary.stringValue(u"0"), QStringLiteral("replaced"));
    }
}

TEST(PlistDictionary, DeduplicateKeepsLastValueAtFirstPosition)
{
    // Gives 3 or 23 entries before deduplication, so that short and long dictionaries both take
    // part.
    for (int filler : {0, 20}) {
        SCOPED_TRACE(filler);
        PlistDictionary dictionary;
        dictionary.append(QStringLiteral("k"), Plist(1));
        for (int i = 0; i < filler; ++i)
            dictionary.append(QStringLiteral("f%1").arg(i), Plist(i));
        dictionary.append(QStringLiteral("other"), Plist(2));
        // Unlike insert, append does not look for an existing key, so "k" is now held twice, as 1
        // at the front and 3 at the end. One entry remains, in the first place with the value 3.
        dictionary.append(QStringLiteral("k"), Plist(3));
        dictionary.deduplicate();
        EXPECT_EQ(dictionary.size(), filler + 2);
        EXPECT_EQ(dictionary.begin()->first, QStringLiteral("k"));
        EXPECT_EQ(dictionary.integerValue(u"k"), 3);
        EXPECT_EQ(dictionary.integerValue(u"other"), 2);
    }
}

TEST(PlistDictionary, EmptyAndMovedFromDictionariesBehaveAsEmptyAndTakeEntries)
{
    PlistDictionary full{{QStringLiteral("a"), Plist(1)}};
    PlistDictionary moved(std::move(full));
    PlistDictionary empty;
    const PlistDictionary copyOfEmpty(empty);
    PlistDictionary assigned{{QStringLiteral("x"), Plist(9)}};
    assigned = empty;
    // Three ways to be empty: moved from, default constructed, and assigned from an empty one.
    // Each round ends with an insert, so `assigned` would fail its isEmpty check if it shared
    // entries with `empty`, which is filled before it.
    for (PlistDictionary *dictionary : {&full, &empty, &assigned}) {
        EXPECT_TRUE(dictionary->isEmpty());
        EXPECT_FALSE(dictionary->contains(u"a"));
        EXPECT_TRUE(dictionary->value(u"a").isNull());
        EXPECT_EQ(dictionary->find(u"a"), nullptr);
        EXPECT_FALSE(dictionary->remove(u"a"));
        // as_const selects the const iterators; the next line checks the mutable ones.
        EXPECT_TRUE(std::as_const(*dictionary).begin() == std::as_const(*dictionary).end());
        EXPECT_TRUE(dictionary->begin() == dictionary->end());
        EXPECT_EQ(*dictionary, copyOfEmpty);
        EXPECT_NE(*dictionary, moved);
        dictionary->sortKeys();
        dictionary->deduplicate();
        dictionary->clear();
        dictionary->insert(QStringLiteral("a"), Plist(2));
        EXPECT_EQ(dictionary->integerValue(u"a"), 2);
    }
    EXPECT_EQ(moved.integerValue(u"a"), 1);
    EXPECT_TRUE(copyOfEmpty.isEmpty());
}

TEST(PlistDictionary, SortsInCodePointOrder)
{
    // U+1F600 (a surrogate pair) sorts after U+FFFD in code points, before it in UTF-16 units.
    PlistDictionary dictionary;
    // The first unit of the pair is 0xD83D, below 0xFFFD, so a plain QString comparison would put
    // this key in the middle.
    dictionary.append(QStringLiteral("\U0001F600"), Plist(1));
    dictionary.append(QStringLiteral("\uFFFD"), Plist(2));
    dictionary.append(QStringLiteral("a"), Plist(3));
    dictionary.sortKeys();
    EXPECT_EQ(dictionary.keys(), QStringList({QStringLiteral("a"), QStringLiteral("\uFFFD"), QStringLiteral("\U0001F600")}));
}

// Copies of a value share one dictionary; several threads may read their copies at once, and
// the first lookup of a large dictionary builds its index then.
TEST(PlistDictionary, CopiesReadOnSeveralThreadsAtOnce)
{
    PlistDictionary big;
    for (int i = 0; i < 2000; ++i)
        big.insert(QStringLiteral("key%1").arg(i), i);
    for (int round = 0; round < 20; ++round) {
        const Plist shared(big); // a fresh shared dictionary whose index is not built yet
        std::vector<std::thread> readers;
        // The threads count their mismatches here, and the main thread asserts once all have
        // finished.
        std::atomic<int> wrong {0};
        for (int t = 0; t < 8; ++t)
            readers.emplace_back([copy = shared, &wrong] {
                for (int i = 0; i < 2000; i += 7)
                    if (copy[QStringLiteral("key%1").arg(i)].toInteger(-1) != i)
                        ++wrong;
            });
        // Joining comes before the count is read, and before `wrong`, which the threads hold by
        // reference, goes out of scope.
        for (std::thread &reader : readers)
            reader.join();
        ASSERT_EQ(wrong.load(), 0);
    }
}
