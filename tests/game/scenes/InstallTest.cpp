#include "game/scenes/DataDir.h"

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
        path = mkdtemp(tmpl.data()) ? tmpl : fs::temp_directory_path().string() + "/redmesa-install";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "{}";
}

// $REDMESA_DATA_DIR is set for every test run; each case sets what it needs.
class DataDirTest : public ::testing::Test {
protected:
    DataDirTest() {
        if (const char* v = std::getenv("REDMESA_DATA_DIR")) saved = v;
        ::unsetenv("REDMESA_DATA_DIR");
    }
    ~DataDirTest() override {
        if (saved.empty())
            ::unsetenv("REDMESA_DATA_DIR");
        else
            ::setenv("REDMESA_DATA_DIR", saved.c_str(), 1);
    }
    std::string saved;
    TempDir dir;
};

TEST_F(DataDirTest, TheEnvironmentWinsThenTheInstalledCopyThenTheSourceTree) {
    touch(fs::path(dir.path) / "share/redmesa/data/guns.json");
    std::string exe = dir.path + "/bin/redmesa";
    EXPECT_EQ(fs::path(DataDir::find(exe)), fs::path(dir.path) / "share/redmesa/data");

    ::setenv("REDMESA_DATA_DIR", "/somewhere/else", 1);
    EXPECT_EQ(DataDir::find(exe), "/somewhere/else");
    ::unsetenv("REDMESA_DATA_DIR");

    // Not installed: the tree it was built from.
    std::string loose = dir.path + "/elsewhere/redmesa";
    std::string found = DataDir::find(loose);
    EXPECT_TRUE(DataDir::looksLikeData(found)) << found;
    EXPECT_NE(found.find("data"), std::string::npos);
}

TEST_F(DataDirTest, UseExportsTheFolderForEveryLoader) {
    touch(fs::path(dir.path) / "share/redmesa/data/guns.json");
    ASSERT_TRUE(DataDir::use(dir.path + "/bin/redmesa"));
    const char* v = std::getenv("REDMESA_DATA_DIR");
    ASSERT_TRUE(v);
    EXPECT_TRUE(DataDir::looksLikeData(v));
}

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
    std::string cmd = "cd / && printf 'wait 3.5\\ndump MainCanvas/SherifLevels/Levels/0/Name\\n' | env -u REDMESA_DATA_DIR " +
                      (p / "bin/redmesa").string() + " --headless --user-dir " + user.path + " --script - 2>/dev/null";
    std::string out = run(cmd);
    EXPECT_NE(out.find("\"text\""), std::string::npos) << out;
}

} // namespace
