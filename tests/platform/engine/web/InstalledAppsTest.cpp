/*
 * Checks how InstalledApps looks for desktop entries in the XDG data folders. The fixture builds a
 * small tree of such folders under the temporary directory, and guards point the XDG variables and
 * HOME at it for the length of one test. The environment is shared by the whole process, so the
 * guards must put it back before the next test runs.
 */
#include "platform/engine/web/InstalledApps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace rm {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : m_name(name) {
        // Copied into a string because setenv() may invalidate the pointer getenv() returned. An
        // unset variable leaves m_old empty, which the destructor needs to tell from one set to an
        // empty text.
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

class InstalledAppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("redmesa-apps-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        for (const char* d : {"home/applications", "sys1/applications", "sys2/applications"}) fs::create_directories(root / d);
        touch(root / "home/applications/com.example.home.desktop");
        touch(root / "sys2/applications/com.example.system.desktop");
        touch(root / "sys1/evil.desktop");  // one folder up from applications/
        fs::create_directories(root / "sys1/applications/com.example.folder.desktop");
    }
    void TearDown() override { fs::remove_all(root); }
    static void touch(const fs::path& p) { std::ofstream(p) << "[Desktop Entry]\n"; }

    fs::path root;
};

TEST_F(InstalledAppsTest, FindsDesktopEntriesInEveryDataFolder) {
    EnvGuard home("XDG_DATA_HOME", (root / "home").string());
    // The relative entry in the middle must be dropped without disturbing its neighbours: the
    // result is home first, then sys1 and sys2 in their listed order.
    EnvGuard dirs("XDG_DATA_DIRS", (root / "sys1").string() + ":relative/ignored:" + (root / "sys2").string());
    EXPECT_EQ(InstalledApps::dataDirs(), (std::vector<std::string>{(root / "home").string(), (root / "sys1").string(), (root / "sys2").string()}));
    EXPECT_TRUE(InstalledApps::isInstalled("com.example.home"));
    EXPECT_TRUE(InstalledApps::isInstalled("com.example.system"));
    EXPECT_FALSE(InstalledApps::isInstalled("com.example.absent"));
    EXPECT_FALSE(InstalledApps::isInstalled("com.example.folder"));  // a folder is no entry
}

TEST_F(InstalledAppsTest, NamesThatLeaveTheFolderAreNeverInstalled) {
    EnvGuard home("XDG_DATA_HOME", (root / "home").string());
    EnvGuard dirs("XDG_DATA_DIRS", (root / "sys1").string());
    // The first name matters most: joined to sys1/applications it leads to evil.desktop, which
    // SetUp really creates, so a bare existence test would say yes.
    for (const char* bad : {"../evil", "..", "a/../../evil", "/etc/passwd", "", "x\n"}) EXPECT_FALSE(InstalledApps::isInstalled(bad)) << bad;
}

TEST_F(InstalledAppsTest, DefaultsFollowXdg) {
    // Set but empty must count the same as unset. The folder under HOME is listed although nothing
    // creates it, so dataDirs() doesn't filter by existence.
    EnvGuard home("XDG_DATA_HOME", "");
    EnvGuard dirs("XDG_DATA_DIRS", "");
    EnvGuard user("HOME", (root / "user").string());
    EXPECT_EQ(InstalledApps::dataDirs(),
              (std::vector<std::string>{(root / "user/.local/share").string(), "/usr/local/share", "/usr/share"}));
}

} // namespace
} // namespace rm
