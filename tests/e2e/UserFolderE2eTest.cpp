// Two copies of the real binary on one user folder: the second is refused
// with a plain message and the first's progress survives it; asked for, a
// scripted copy may look at the folder read-only and cannot write to it.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// No adverts cover the screens these runs look at.
constexpr const char* kEnv = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 REDMESA_ADVERTS_FILL_RATE=0";

rm::BinaryRun::Result runScript(const fs::path& user, const std::string& args, const std::string& script) {
    return rm::BinaryRun{.args = args, .script = script, .env = kEnv, .userDir = user, .mergeErr = true}.run();
}

// A run that may hang on what it is given is cut off after a minute.
rm::BinaryRun::Result runBounded(const fs::path& user, const std::string& args, const std::string& env = "") {
    return rm::BinaryRun{.args = args, .env = env + kEnv, .userDir = user, .mergeErr = true, .timeoutSeconds = 60}.run();
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UserFolderE2e : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("redmesa-folder-e2e-" + std::to_string(::getpid()));
    fs::path user = dir / "user";
    void SetUp() override { fs::create_directories(user); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(UserFolderE2e, ASecondCopyIsRefusedAndTheFirstKeepsItsProgress) {
    // The first copy reads its script from a pipe, so it holds the folder
    // for as long as we keep the pipe open.
    const fs::path out = dir / "first.out";
    std::string cmd = std::string("env ") + kEnv + " " + REDMESA_BINARY + " --headless --user-dir " + user.string() +
                      " --script - > " + out.string() + " 2>&1";
    FILE* first = popen(cmd.c_str(), "w");
    ASSERT_NE(first, nullptr);
    fputs("pref set Cash int 1700\n", first);
    fflush(first);
    // Wait (bounded) until the first copy has saved its win.
    const fs::path prefs = user / "prefs.json";
    for (int i = 0; i < 300 && readFile(prefs).find("\"Cash\": 1700") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(readFile(prefs).find("\"Cash\": 1700"), std::string::npos) << readFile(out);

    // A second copy, the way a player starts one, and a scripted one.
    for (const std::string& args : {std::string("--headless --frames 5"), std::string("--headless")}) {
        rm::BinaryRun::Result second = runScript(user, args, "pref set Cash int 500\nquit\n");
        EXPECT_EQ(second.code, 4) << second.out;
        EXPECT_NE(second.out.find("already running on this folder"), std::string::npos) << second.out;
    }
    EXPECT_NE(readFile(prefs).find("\"Cash\": 1700"), std::string::npos);

    // Read-only: it sees the first copy's progress, and a write it is asked for fails the run.
    rm::BinaryRun::Result look = runScript(user, "--headless --read-only", "pref get Cash\nquit\n");
    EXPECT_EQ(look.code, 0) << look.out;
    EXPECT_NE(look.out.find("Cash int 1700"), std::string::npos) << look.out;
    rm::BinaryRun::Result write = runScript(user, "--headless --read-only", "pref set Cash int 500\nquit\n");
    EXPECT_NE(write.code, 0) << write.out;
    EXPECT_NE(write.out.find("could not be saved"), std::string::npos) << write.out;

    fputs("pref set Stars int 3\nquit\n", first);
    const int status = pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(out);
    const std::string saved = readFile(prefs);
    EXPECT_NE(saved.find("\"Cash\": 1700"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Stars\": 3"), std::string::npos) << saved;
    // No temp file is left beside it.
    for (const auto& e : fs::directory_iterator(user))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Once the first copy is gone the folder is free again.
    rm::BinaryRun::Result after = runScript(user, "--headless", "pref get Cash\nquit\n");
    EXPECT_EQ(after.code, 0) << after.out;
}

} // namespace

namespace {

// A save that fails in play (the developer aid fails every save of the
// store, as a full disk would): the player is told once, on screen.
TEST_F(UserFolderE2e, AFailedSaveInPlayIsShownOnceOnScreen) {
    const fs::path shot = dir / "notice.png";
    const std::string script =
        "tap Splash/Consent/Accept\n"
        "waitscene Main\n"
        "tap MainCanvas/MainMenu/Sheriff\n"
        "tap MainCanvas/SherifLevels/Levels/0\n"
        "frames 2\n"
        "screenshot " + shot.string() + "\n"
        "dump SaveNotice\n"
        "wait 7\n"
        "tap MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play\n"
        "waitscene Gameplay\n"
        "frames 2\n"
        "dump SaveNotice\n"
        "quit\n";
    rm::BinaryRun::Result r = runScript(user, "--offscreen --dev --fail-saves --width 1280 --height 720", script);
    ASSERT_EQ(r.code, 0) << r.out;
    const size_t first = r.out.find("\"failures\":");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"shown\":true,\"type\":\"SaveNotice\",\"visible\":true"), std::string::npos) << r.out;
    // More failed saves (the level's start), after the banner went, bring no second banner.
    EXPECT_NE(r.out.find("\"shown\":true,\"type\":\"SaveNotice\",\"visible\":false"), std::string::npos) << r.out;

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // The banner's deep red across the top centre.
    int red = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 400; x < 880; ++x) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
            red += (p[0] > 120 && p[1] < 60 && p[2] < 50) ? 1 : 0;
        }
    stbi_image_free(px);
    EXPECT_GT(red, 15000);
}

// Without the aid nothing is shown.
TEST_F(UserFolderE2e, GoodSavesShowNoNotice) {
    rm::BinaryRun::Result r = runScript(user, "--headless",
                          "tap Splash/Consent/Accept\nwaitscene Main\ntap MainCanvas/MainMenu/Sheriff\ntap MainCanvas/SherifLevels/Levels/0\n"
                          "frames 2\ndump SaveNotice\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"failures\":0,\"shown\":false"), std::string::npos) << r.out;
}

} // namespace

namespace {

// Start-up with broken data: one clear message naming the file, and no game.
TEST_F(UserFolderE2e, AMissingOrBrokenMapStopsStartUp) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& d) { fs::remove(d / "maps/town.json"); }, "maps/town.json: cannot be read"},
        {"not JSON", [](const fs::path& d) { std::ofstream(d / "maps/town.json") << "{\n  \"name\": \"town\",\n  oops\n}"; },
         "maps/town.json: line 3, column 3: not valid JSON"},
        {"a FIFO", [](const fs::path& d) {
             fs::remove(d / "maps/town.json");
             ::mkfifo((d / "maps/town.json").c_str(), 0644);
         }, "not a regular file"},
        {"levels nested deep", [](const fs::path& d) {
             std::ofstream(d / "levels/gangster.json") << std::string(100000, '[') << std::string(100000, ']');
         }, "levels/gangster.json: line 1, column 33: JSON nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / "data";
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::copy(fs::path(REDMESA_DATA_DIR), data, fs::copy_options::recursive);
        c.spoil(data);
        const rm::BinaryRun::Result r = runBounded(user, "--headless --frames 5", "REDMESA_DATA_DIR=" + data.string() + " ");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

} // namespace

namespace {

// Every line whose effect failed fails the run, with its line number; a
// script that is no file fails before anything runs.
TEST_F(UserFolderE2e, ScriptsEndHonestly) {
    struct Case {
        const char* name;
        std::string script;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a value the store refuses", "pref set Name string caf\xff\n", "script line 1: pref set: the store refused the value"},
        {"a key the store refuses", "frames 1\npref set K\xc0\xaf int 3\n", "script line 2: pref set: the store refused the key"},
        {"a wait of 1e18 s", "wait 1e18\n", "script line 1: wait expects one number of seconds from 0 to 86400"},
        {"a wait of inf", "wait inf\n", "script line 1: wait expects"},
        {"too many frames", "frames 2000000000\n", "script line 1: frames expects one whole number from 0 to"},
        {"an axis past full", "axis padaxis:LeftX 5\n", "script line 1: axis: 5 is out of range"},
        {"a waitfor of 1e30 s", "waitfor Nothing 1e30\n", "script line 1: waitfor expects"},
        {"a setting out of range", "setting set fieldOfView 1e9\n", "script line 1: setting set: fieldOfView takes a number from 50 to 110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rm::BinaryRun::Result r = runScript(user, "--headless", c.script);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // Not a readable file: a folder, a device, a FIFO.
    fs::create_directories(dir / "folder");
    ::mkfifo((dir / "fifo").c_str(), 0644);
    for (const fs::path& p : {dir / "folder", fs::path("/dev/zero"), dir / "fifo", dir / "missing.txt"}) {
        const rm::BinaryRun::Result r = runBounded(user, "--headless --script " + p.string());
        EXPECT_EQ(r.code, 2) << p << ": " << r.out;
        EXPECT_NE(r.out.find("cannot read the script " + p.string()), std::string::npos) << r.out;
    }
}

// A windowed run whose level cannot start ends with the failure's code.
TEST_F(UserFolderE2e, AWindowedRunThatCannotStartItsLevelFails) {
    const rm::BinaryRun::Result r = runBounded(user, "--offscreen --campaign sheriff --level 99 --frames 20");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("the sheriff campaign has no level 99"), std::string::npos) << r.out;
}

// No display and no request to draw without one: a clear message and a
// failed exit, not a game running where nobody can see it.
TEST_F(UserFolderE2e, WithNoDisplayItSaysSoAndStops) {
    const rm::BinaryRun::Result r = runBounded(user, "--frames 30", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find("there is no display to show a window on"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--offscreen"), std::string::npos) << r.out;
}

} // namespace

namespace {

// Devices and FIFOs planted in the user folder: start-up neither blocks nor
// reads without end; the game starts from defaults and says what it set aside.
TEST_F(UserFolderE2e, FifosAndDevicesInTheUserFolderNeverHoldStartUp) {
    ASSERT_EQ(::mkfifo((user / "log.txt").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((user / "settings.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", user / "prefs.json");
    const rm::BinaryRun::Result r = rm::BinaryRun{.args = "--headless",
                                                  .script = "pref get Cash\nsetting get fieldOfView\npref set Cash int 5\nquit\n",
                                                  .env = kEnv,
                                                  .userDir = user,
                                                  .mergeErr = true,
                                                  .timeoutSeconds = 60}
                                        .run();
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string& out = r.out;
    EXPECT_NE(out.find("cannot write the log file"), std::string::npos) << out;
    EXPECT_NE(out.find("Cash (none)"), std::string::npos) << out;
    EXPECT_NE(out.find("fieldOfView 70"), std::string::npos) << out;
    EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_regular_file(user / "prefs.json"));
}

} // namespace
