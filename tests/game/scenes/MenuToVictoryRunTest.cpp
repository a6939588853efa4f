// The whole front end through the real binary, from an empty store: the
// splash, the main menu, the sheriff campaign, its first level, the gun
// shop, Play, the bot winning the level, the result screen's home button,
// and the store and menu afterwards; once with taps, once with nothing but
// a gamepad.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

using GameRun = rm::BinaryRun::Result;

// The runs start from a fresh store: consent is asked first. These runs are
// about the menus and the level, so no advert fills. The script comes on
// standard input.
GameRun runGame(const std::string& args, const std::string& script, const std::string& env = {}) {
    return rm::BinaryRun{.args = args + " --script -", .input = "tap Splash/Consent/Accept\n" + script,
                         .env = "REDMESA_ADVERTS_FILL_RATE=0 " + env}
        .run();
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

// One press of a gamepad button, as a pad feeds it, seen for a frame.
std::string pad(const char* button) {
    return fmt::format("press pad:{0}\nframes 1\nrelease pad:{0}\nframes 1\n", button);
}

TEST(MenuToVictoryRun, TheSameLoopWithNothingButAGamepad) {
    const std::string script =
        "waitscene Main\n" + pad("DPadDown") +  // the first press shows the highlight
        "selected\n" + pad("A") +                // Sheriff
        "selected\n" + pad("A") +                // level 1
        "selected\n" + pad("DPadDown") + pad("DPadDown") + pad("DPadRight") +
        "selected\n" + pad("A") +                // Play
        "waitscene Gameplay\n"
        "autoplay on\n"                          // the bot takes the start dialog and plays
        "waitfor HUD/LevelCompleteDialog 600\n"
        "wait 0.5\n"                             // the bot's result line is out
        "autoplay off\n"                         // and the result screen is the pad's
        + pad("A") + "selected\n" + pad("DPadRight") + pad("DPadRight") + pad("DPadRight") + "selected\n" + pad("A") +
        "waitscene Main\n"
        "pref get PlayerTotalCash\n"
        "pref get UnlockedSherifLevels\n"
        "dump MainCanvas/MainMenu/Cash\n"
        "selected\n" + pad("A") + pad("DPadRight") + "selected\n" + pad("A") +
        "pref get CurrentSherifLevel\n";
    GameRun r = runGame("--headless --seed 1", script);
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    std::smatch m;
    std::regex won(R"(autoplay: won cause=cleared campaign=sheriff level=1 .* cash=\+(\d+) total=(\d+))");
    ASSERT_TRUE(std::regex_search(r.out, m, won)) << r.out;
    int total = std::stoi(m[2]);
    EXPECT_EQ(total, 500 + std::stoi(m[1]));
    EXPECT_GT(total, 500);
    // The selection at each step, in order.
    std::vector<std::string> seen;
    std::regex sel(R"(selected (\S+)( highlighted)?\n)");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), sel); it != std::sregex_iterator(); ++it)
        seen.push_back((*it)[1].str() + ((*it)[2].matched ? " *" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "MainCanvas/MainMenu/Sheriff *",
                        "MainCanvas/SherifLevels/Levels/0 *",
                        "MainCanvas/GunSelection/S *",
                        "MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play *",
                        "HUD/LevelCompleteDialog/NextLevel *",
                        "HUD/LevelCompleteDialog/Home *",
                        "MainCanvas/MainMenu/Sheriff *",  // the pad is still in charge back home
                        "MainCanvas/SherifLevels/Levels/1 *",
                    }))
        << r.out;
    EXPECT_NE(r.out.find("PlayerTotalCash int " + std::to_string(total) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UnlockedSherifLevels int 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"text\":\"" + std::to_string(total) + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CurrentSherifLevel int 1\n"), std::string::npos) << "level 2 was picked with the pad: " << r.out;
}

TEST(MenuToVictoryRun, ThePadGoesBackAndRunsTheLevelsDialogs) {
    const std::string script =
        "waitscene Main\n" + pad("DPadDown") + pad("A") + pad("B") +  // into the list and back out
        "selected\n" + pad("B") +                                     // the main menu's back: the quit dialog
        "waitfor MainCanvas/QuitDialog 0.1\n" + pad("B") +            // stay
        "selected\n" + pad("A") + pad("A") + pad("DPadDown") + pad("DPadDown") + pad("DPadRight") + pad("A") +
        "waitscene Gameplay\n"
        "frames 2\n" + pad("A") + "selected\n" + pad("A") +           // show, then press Start
        "frames 5\n" + pad("Start") +                                  // pause
        "waitfor HUD/PauseDialog 0.1\n" + pad("DPadDown") + "selected\n" + pad("B") +  // resume
        "selected\n"
        "player damage 1000\n"
        "waitfor HUD/GameOverDialog 5\nwait 0.5\n" + pad("A") + pad("DPadRight") + pad("DPadRight") + "selected\n" + pad("A") +
        "waitscene Main\n"
        "selected\n";
    GameRun r = runGame("--headless --seed 1", script);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::vector<std::string> seen;
    std::regex sel(R"(selected (\S+))");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), sel); it != std::sregex_iterator(); ++it)
        seen.push_back((*it)[1].str());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "MainCanvas/MainMenu/Sheriff",  // the list's Back
                        "MainCanvas/MainMenu/Sheriff",  // the quit dialog's Stay
                        "HUD/StartDialog/Start",
                        "HUD/PauseDialog/Resume",
                        "(none)",  // playing again: nothing of the HUD is the pad's
                        "HUD/GameOverDialog/Home",
                        "MainCanvas/MainMenu/Sheriff",
                    }))
        << r.out;
}

TEST(MenuToVictoryRun, WaitingForASceneThatIsNotThereStopsTheScript) {
    GameRun r = runGame("--headless --seed 1", "waitscene Nowhere\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no scene named 'Nowhere'"), std::string::npos) << r.err;
    r = runGame("--headless --seed 1", "waitscene Gameplay 0.5\n");
    EXPECT_EQ(r.code, 1) << "the splash never leads to a level by itself";
    EXPECT_NE(r.err.find("did not load within 0.5 s"), std::string::npos) << r.err;
}

// A whole campaign through the menus from an empty store, cut to its first
// four levels so the run stays short: every level is won, the rate prompt
// after the third win is answered, the shop sells the bot a better gun with
// the cash of the first wins, the run ends by itself. Every advert fills, as
// in the shipped game: the pilot closes each one when it may, and never taps
// a button something covers.
TEST(MenuToVictoryRun, TheBotPlaysAWholeCampaignThroughTheMenusBuyingGuns) {
    std::string tmpl = (fs::temp_directory_path() / "redmesa-campaign-run-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path data = fs::path(tmpl) / "data";
    fs::copy(fs::path(REDMESA_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    {
        std::ifstream in(data / "levels" / "sheriff.json");
        std::stringstream text;
        text << in.rdbuf();
        auto camp = nlohmann::json::parse(text.str());
        camp["levels"].erase(camp["levels"].begin() + 4, camp["levels"].end());
        std::ofstream(data / "levels" / "sheriff.json") << camp.dump();
    }
    GameRun r = runGame("--headless --seed 1 --autoplay-campaign sheriff", "wait 900\n",
                        "REDMESA_ADVERTS_FILL_RATE=1 REDMESA_DATA_DIR=" + data.string());
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    for (int level = 1; level <= 4; ++level)
        EXPECT_NE(r.out.find(fmt::format("autoplay: won cause=cleared campaign=sheriff level={} ", level)), std::string::npos)
            << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(autoplay-campaign: done campaign=sheriff levels=4 played=(\d+) guns bought=(\d+))")))
        << r.out;
    EXPECT_GE(std::stoi(m[1]), 4);
    EXPECT_GE(std::stoi(m[2]), 1) << "the cash of the wins buys a gun";
    EXPECT_EQ(r.err.find("could not tap"), std::string::npos) << r.err;
}

} // namespace

namespace {

// Play on the gun shop shows the loading screen, whose bar climbs with the
// gameplay scene's build steps, a frame each (missions, map, art, then the
// wait for the nav mesh).
TEST(MenuToVictoryRun, TheLoadingBarClimbsWithTheBuild) {
    std::string script =
        "waitscene Main\n"
        "tap MainCanvas/MainMenu/Sheriff\n"
        "tap MainCanvas/SherifLevels/Levels/0\n"
        "tap MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play\n";
    // The screen waits 0.8 s (40 frames) before it starts the load, and
    // shows each frame what the build had done by the frame before. After
    // the art step the load may end as soon as the nav worker is done (on a
    // slow machine, at once), so the watch stops there.
    for (int i = 0; i < 41; ++i) script += "frames 1\ndump MainCanvas/Loading/Counter\n";
    script += "waitscene Gameplay\n";
    GameRun r = runGame("--headless --seed 1", script);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::vector<std::string> shown;
    std::regex text(R"re("text":"([^"]*)")re");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), text); it != std::sregex_iterator(); ++it)
        if (shown.empty() || shown.back() != (*it)[1].str()) shown.push_back((*it)[1].str());
    EXPECT_EQ(shown, (std::vector<std::string>{"0 %", "20 %", "40 %"})) << r.out;
}

}  // namespace
