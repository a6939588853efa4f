// The whole front end through the real binary, from an empty store: the
// splash, the main menu, the sheriff campaign, its first level, the gun
// shop, Play, the bot winning the level, the result screen's home button,
// and the store and menu afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string out, err;
};

GameRun runGame(const std::string& args, const std::string& script) {
    std::string tmpl = (fs::temp_directory_path() / "redmesa-menu-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    fs::path dir(tmpl);
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = std::string(REDMESA_BINARY) + " " + args + " --user-dir " + (dir / "user").string() +
                      " --script - < " + (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2> " +
                      (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    auto slurp = [](const fs::path& p) {
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    };
    GameRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

TEST(MenuToVictoryRun, FromAnEmptyStoreThroughTheMenusToAWonLevelAndHome) {
    const std::string script =
        "waitscene Main\n"
        "tap MainCanvas/MainMenu/Sheriff\n"
        "tap MainCanvas/SherifLevels/Levels/0\n"
        "tap MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play\n"
        "waitscene Gameplay\n"
        "autoplay on\n"
        "wait 240\n"  // the bot plays, the result screen pays, the bot presses home
        "waitscene Main\n"
        "pref get PlayerTotalCash\n"
        "pref get UnlockedSherifLevels\n"
        "dump MainCanvas/MainMenu/Cash\n"
        "tap MainCanvas/MainMenu/Sheriff\n"
        "tap MainCanvas/SherifLevels/Levels/1\n"
        "pref get CurrentSherifLevel\n";
    // Seed 1: a run this bot wins (the same seed always plays the same).
    GameRun r = runGame("--headless --seed 1 --autoplay-exit home", script);
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    std::smatch m;
    std::regex won(R"(autoplay: won cause=cleared campaign=sheriff level=1 .* cash=\+(\d+) total=(\d+))");
    ASSERT_TRUE(std::regex_search(r.out, m, won)) << r.out;
    int paid = std::stoi(m[1]);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(std::stoi(m[2]), 500 + paid);
    EXPECT_NE(r.out.find("PlayerTotalCash int " + std::to_string(500 + paid) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UnlockedSherifLevels int 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"text\":\"" + std::to_string(500 + paid) + "\""), std::string::npos)
        << "the menu shows the new cash: " << r.out;
    EXPECT_NE(r.out.find("CurrentSherifLevel int 1\n"), std::string::npos) << "level 1 could be picked: " << r.out;
}

} // namespace

namespace {

TEST(MenuToVictoryRun, WaitingForASceneThatIsNotThereStopsTheScript) {
    GameRun r = runGame("--headless --seed 1", "waitscene Nowhere\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no scene named 'Nowhere'"), std::string::npos) << r.err;
    r = runGame("--headless --seed 1", "waitscene Gameplay 0.5\n");
    EXPECT_EQ(r.code, 1) << "the splash never leads to a level by itself";
    EXPECT_NE(r.err.find("did not load within 0.5 s"), std::string::npos) << r.err;
}

} // namespace
