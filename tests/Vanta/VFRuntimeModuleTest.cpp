// The loader of run-time modules: a table comes only from a module that is there, has the
// entry asked for and answers the version asked for; every refusal is said in the caller's log
// category, after what cannot be done without the module.

#include <Vanta/VFRuntimeModule.h>

#include <QtCore/QStringList>

#include <gtest/gtest.h>

Q_LOGGING_CATEGORY(lcModuleTest, "vanta.test.modules", QtWarningMsg)

namespace {

QStringList s_warnings;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "vanta.test.modules")
        s_warnings << message;
}

struct TestFunctions
{
    int version;
    int (*answer)();
};

TEST(VFRuntimeModule, GivesTheTableOnlyOfAModuleThatIsThereWithTheEntryAndVersionAskedFor)
{
    struct Case
    {
        const char *name;
        const char *fileName;
        const char *entryName;
        int version;
        bool loads;
    };
    // The fixture module answers a table of version 2; a name without a folder is looked for
    // beside the foundation library.
    const Case cases[] = {
        {"a missing module", "libVantaNoSuchModule.so", "vt_test_module_functions", 2, false},
        {"a module without the entry", VT_TEST_RUNTIME_MODULE, "vt_other_functions", 2, false},
        {"a module of another version", VT_TEST_RUNTIME_MODULE, "vt_test_module_functions", 1, false},
        {"the module built with the caller", VT_TEST_RUNTIME_MODULE, "vt_test_module_functions", 2, true},
    };
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_warnings.clear();
        const auto *table = static_cast<const TestFunctions *>(
            VFRuntimeModule::table(c.fileName, c.entryName, c.version, lcModuleTest(), "Tests cannot run"));
        if (c.loads) {
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->answer(), 42);
            EXPECT_TRUE(s_warnings.isEmpty()) << s_warnings.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(table, nullptr);
            ASSERT_EQ(s_warnings.size(), 1);
            EXPECT_TRUE(s_warnings.front().startsWith(QStringLiteral("Tests cannot run:"))) << s_warnings.front().toStdString();
        }
    }
    qInstallMessageHandler(previous);
}

} // namespace
