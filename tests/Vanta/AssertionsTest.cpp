/*
 * Checks what the assertion macros log and whether they continue or stop. A message handler
 * installed for each fixture test gathers the assertion category's messages in `s_messages`; cases
 * that end the process run as death tests, where the child's standard error is matched instead.
 */
#include <Vanta/VBAssertions.h>

#include <gtest/gtest.h>

namespace {

QStringList s_messages;

void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, and converting it compares the text rather than the pointers.
    if (context.category && QByteArray(context.category) == "vanta.assertions")
        s_messages << message;
}

// Collects what the assertions log while a test runs.
class Assertions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(collect);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

bool recovers(const int *value)
{
    // The block runs only when the condition fails, and its return keeps the null pointer from
    // being dereferenced below.
    VB_SAFE_ASSERT_RECOVER(value != nullptr) {
        return false;
    }
    return *value > 0;
}

struct Shape
{
    virtual ~Shape() = default;
    // Has a body instead of being pure, so that Shape can be instantiated and the macro reached.
    virtual double area() const { VB_ABSTRACT_METHOD(); }
};

} // namespace

TEST_F(Assertions, SafeAssertLogsAndRunsTheRecoveryBlock)
{
    const int one = 1;
    EXPECT_TRUE(recovers(&one));
    EXPECT_TRUE(s_messages.isEmpty());

    EXPECT_FALSE(recovers(nullptr));
    ASSERT_EQ(s_messages.size(), 1);
    EXPECT_TRUE(s_messages[0].contains(QStringLiteral("value != nullptr")));
    EXPECT_TRUE(s_messages[0].contains(QStringLiteral("AssertionsTest.cpp:")));
}

TEST_F(Assertions, AssertLogsFileAndLine)
{
    int evaluated = 0;
    VB_ASSERT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1) << "the condition is evaluated exactly once";
    EXPECT_TRUE(s_messages.isEmpty());
#ifdef NDEBUG
    // Adding one names the line of the assertion that follows, so the two must stay adjacent. With
    // NDEBUG a failure is logged and the test goes on; otherwise it ends the process.
    const int line = __LINE__ + 1;
    VB_ASSERT(evaluated == 2);
    ASSERT_EQ(s_messages.size(), 1);
    EXPECT_TRUE(s_messages[0].contains(QStringLiteral("evaluated == 2")));
    EXPECT_TRUE(s_messages[0].contains(QStringLiteral("AssertionsTest.cpp:%1").arg(line)));
#else
    qInstallMessageHandler(m_previous); // the dying child must write to standard error
    EXPECT_DEATH(VB_ASSERT(evaluated == 2), "evaluated == 2");
#endif
}

TEST_F(Assertions, NotReachedLogsAStackAndContinues)
{
    const int line = __LINE__ + 1;
    NOTREACHED("unknown shape kind");
    ASSERT_EQ(s_messages.size(), 1);
    const QString &note = s_messages[0];
    EXPECT_TRUE(note.startsWith(QStringLiteral("NOTREACHED: unknown shape kind")));
    EXPECT_TRUE(note.contains(QStringLiteral("AssertionsTest.cpp:%1").arg(line)));
    EXPECT_GE(note.count(QLatin1Char('\n')), 2) << "a stack of several frames follows";
    EXPECT_FALSE(VBCurrentBacktrace().isEmpty());
}

TEST(AssertionsDeathTest, AbstractMethodsAndAbortingAssertionsStopTheProgram)
{
    // This style runs the test binary afresh for the child instead of continuing from a bare fork,
    // which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Shape shape;
    EXPECT_DEATH((void)shape.area(), "Missing implementation of an abstract method");
    EXPECT_DEATH(VBAssertionFailed("x > 0", "File.cpp", 12, "f", VBAssertionAction::Abort), "x > 0 at File.cpp:12");
}
