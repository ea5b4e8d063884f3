// The main of every test program. Before any test runs it makes a temporary folder of the
// program's own, points the home and XDG folders into it and makes it the working folder, so that
// no test reads or writes the real user's settings, data or caches, or leaves files where it was
// started. The folder is removed when the program ends.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class PrivateTestFolders
{
public:
    PrivateTestFolders()
    {
        // A test that starts its own program again (a child run) shares its parent's folders.
        if (const char *inherited = std::getenv(RootVariable); inherited && *inherited) {
            m_owned = false;
            return;
        }
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "vantatavlo-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("cannot make the test's private folder");
            std::exit(2);
        }
        m_root = pattern;
        setenv(RootVariable, m_root.c_str(), 1);
        setFolder("HOME", "home");
        setFolder("XDG_CONFIG_HOME", "home/.config");
        setFolder("XDG_DATA_HOME", "home/.local/share");
        setFolder("XDG_CACHE_HOME", "home/.cache");
        setFolder("XDG_STATE_HOME", "home/.local/state");
        const std::filesystem::path work = m_root / "work";
        std::filesystem::create_directories(work);
        if (chdir(work.c_str()) != 0) {
            std::perror("cannot enter the test's private folder");
            std::exit(2);
        }
    }

    ~PrivateTestFolders()
    {
        if (!m_owned)
            return;
        if (chdir("/") != 0)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    void setFolder(const char *variable, const char *relative)
    {
        const std::filesystem::path folder = m_root / relative;
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }

    static constexpr const char *RootVariable = "VT_PRIVATE_TEST_FOLDER";
    std::filesystem::path m_root;
    bool m_owned = true;
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const PrivateTestFolders folders;
    return RUN_ALL_TESTS();
}
