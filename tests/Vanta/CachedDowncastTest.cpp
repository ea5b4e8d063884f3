// The remembered downcast answers as dynamic_cast does, for every class it meets and on every
// thread, also where the target sits at an offset in the object (a second base).

#include <Vanta/CachedDowncast.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Base
{
    virtual ~Base() = default;
    int base = 1;
};

struct Extra
{
    virtual ~Extra() = default;
    int extra = 2;
};

struct Plain : Base
{
};

struct Both : Base, Extra
{
};

struct MoreOfBoth : Both
{
    int more = 3;
};

struct Other : Base
{
};

/// One object of each class, as the base every cast starts from.
std::vector<std::unique_ptr<Base>> objects()
{
    std::vector<std::unique_ptr<Base>> made;
    made.push_back(std::make_unique<Plain>());
    made.push_back(std::make_unique<Both>());
    made.push_back(std::make_unique<MoreOfBoth>());
    made.push_back(std::make_unique<Other>());
    return made;
}

TEST(CachedDowncast, AnswersAsDynamicCastForEachClassAndAgainWhenRemembered)
{
    const auto made = objects();
    for (int round = 0; round < 3; ++round) {
        for (const auto &object : made) {
            Base *base = object.get();
            const Base *constant = base;
            SCOPED_TRACE(typeid(*base).name());
            EXPECT_EQ(cachedDowncast<Extra>(base), dynamic_cast<Extra *>(base));
            EXPECT_EQ(cachedDowncast<Both>(base), dynamic_cast<Both *>(base));
            EXPECT_EQ(cachedDowncast<const MoreOfBoth>(constant), dynamic_cast<const MoreOfBoth *>(constant));
            EXPECT_EQ(cachedDowncast<const Plain>(constant), dynamic_cast<const Plain *>(constant));
        }
    }
    // The second base really lies elsewhere in the object: the remembered offset is used.
    Extra *extra = cachedDowncast<Extra>(made[2].get());
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(static_cast<void *>(extra), static_cast<void *>(made[2].get()));
    EXPECT_EQ(extra->extra, 2);
    EXPECT_EQ(cachedDowncast<Extra>(static_cast<Base *>(nullptr)), nullptr);
}

TEST(CachedDowncast, SharedPointersShareOwnership)
{
    const std::shared_ptr<Base> both = std::make_shared<MoreOfBoth>();
    const std::shared_ptr<Extra> extra = cachedPointerCast<Extra>(both);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra.get(), dynamic_cast<Extra *>(both.get()));
    EXPECT_EQ(both.use_count(), 2);
    EXPECT_FALSE(cachedPointerCast<Other>(both));
    EXPECT_FALSE(cachedPointerCast<Other>(std::shared_ptr<Base>()));
}

TEST(CachedDowncast, ThreadsMeetingNewClassesAtOnceAllAnswerRight)
{
    // Each thread meets the classes in its own order while the others list them.
    const auto made = objects();
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&made, &wrong, t] {
            for (int round = 0; round < 2000; ++round) {
                const Base *object = made[size_t(t + round) % made.size()].get();
                if (cachedDowncast<const Extra>(object) != dynamic_cast<const Extra *>(object)
                    || cachedDowncast<const Other>(object) != dynamic_cast<const Other *>(object))
                    ++wrong[size_t(t)];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

} // namespace
