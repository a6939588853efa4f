/*
 * Installs the built tree under a scratch prefix through CMake, checks that the expected files
 * landed there, then starts the installed binary headless and looks for a UI dump in its output.
 * Both commands go through a shell, and the test judges them by captured text and files on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "redmesa-install-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so on success tmpl already holds the
        // created directory's name.
        path = mkdtemp(tmpl.data()) ? tmpl : fs::temp_directory_path().string() + "/redmesa-install";
    }
    ~TempDir() {
        std::error_code ec;
        // With an error_code a failed delete is ignored; the other overload could throw out of the
        // destructor.
        fs::remove_all(path, ec);
    }
    std::string path;
};

// The exit status is dropped, and a failed popen gives an empty string.
std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(Install, PutsTheGameItsEntryIconsAndDataUnderThePrefixAndTheGameFindsThem) {
    TempDir prefix;
    std::string log = run(std::string(REDMESA_CMAKE) + " --install " + REDMESA_BUILD_DIR + " --prefix " + prefix.path + " 2>&1");
    fs::path p(prefix.path);
    ASSERT_TRUE(fs::exists(p / "bin/redmesa")) << log;
    EXPECT_TRUE(fs::exists(p / "share/applications/com.redmesa.western.desktop"));
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(fs::exists(p / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                    "/apps/com.redmesa.western.png")))
            << size;
    EXPECT_TRUE(fs::exists(p / "share/redmesa/data/guns.json"));
    EXPECT_TRUE(fs::exists(p / "share/redmesa/data/levels/sheriff.json"));
    EXPECT_TRUE(fs::exists(p / "share/redmesa/data/config.json"));

    // Started from elsewhere with nothing telling it where its data is.
    TempDir user;
    std::string cmd = "cd / && printf 'tap Splash/Consent/Accept\\nwait 1.5\\ndump MainCanvas/SherifLevels/Levels/0/Name\\n' | env -u REDMESA_DATA_DIR " +
                      (p / "bin/redmesa").string() + " --headless --user-dir " + user.path + " --script - 2>/dev/null";
    std::string out = run(cmd);
    EXPECT_NE(out.find("\"text\""), std::string::npos) << out;
}

} // namespace
