/*
 * Checks the game's own command-line options, first on the parser alone and then by running the
 * program. The parser removes the options it knows from the argument list, fills in a settings
 * object and returns either nothing or an error text. What it leaves in the list is meant for the
 * app. The runs of the program confirm that the options take effect, using scripted input and a
 * temporary user folder.
 */
#include "game/scenes/GameplayArgs.h"
#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <optional>
#include <string>

namespace {

TEST(GameplayArgsTest, TakesItsOwnOptionsAndLeavesTheRest) {
    // Mixes the two ways of giving a value, "--campaign gangster" and "--level=3". The options
    // left over must keep their order, and "--seed" must keep its 5.
    std::vector<std::string> a = {"redmesa", "--headless", "--campaign", "gangster", "--level=3", "--autoplay",
                                  "--seed", "5", "--autoplay-exit", "next"};
    GameplayArgs g;
    EXPECT_FALSE(GameplayArgs::extract(a, g));
    EXPECT_EQ(a, (std::vector<std::string>{"redmesa", "--headless", "--seed", "5"}));
    EXPECT_EQ(g.campaign, "gangster");
    EXPECT_EQ(g.level, 3);
    EXPECT_TRUE(g.autoplay);
    EXPECT_EQ(g.autoplayExit, "next");
    EXPECT_TRUE(g.autoplayCampaign.empty());

    std::vector<std::string> b = {"redmesa", "--autoplay-campaign", "gangster"};
    GameplayArgs h;
    EXPECT_FALSE(GameplayArgs::extract(b, h));
    EXPECT_EQ(b, (std::vector<std::string>{"redmesa"}));
    EXPECT_EQ(h.autoplayCampaign, "gangster");
}

TEST(GameplayArgsTest, DeveloperAidsComeWithDevAndLeaveDevToTheApp) {
    std::vector<std::string> a = {"redmesa", "--dev", "--clear-progress", "--test-level", "4", "--headless"};
    GameplayArgs g;
    EXPECT_FALSE(GameplayArgs::extract(a, g));
    EXPECT_EQ(a, (std::vector<std::string>{"redmesa", "--dev", "--headless"}));
    EXPECT_TRUE(g.clearProgress);
    // No campaign was named, so a test level falls back to the sheriff's.
    EXPECT_EQ(g.campaign, "sheriff");
    EXPECT_EQ(g.level, 4);

    // Here --dev comes last, so the parser cannot decide that it is missing until it has seen the
    // whole list.
    std::vector<std::string> b = {"redmesa", "--campaign", "gangster", "--test-level=2", "--dev"};
    GameplayArgs h;
    EXPECT_FALSE(GameplayArgs::extract(b, h));
    EXPECT_EQ(h.campaign, "gangster");
    EXPECT_EQ(h.level, 2);
    EXPECT_FALSE(h.clearProgress);
}

TEST(GameplayArgsTest, RejectsBadValues) {
    // Each case pairs a command line with a piece of the error it must give, so the full wording
    // can change without breaking the test. Levels count from 1, which makes 0 an error, and "2x"
    // shows that a number with trailing letters is refused.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"redmesa", "--campaign", "outlaw"}, "--campaign"},
        {{"redmesa", "--campaign"}, "--campaign"},
        {{"redmesa", "--campaign", "sheriff", "--level", "0"}, "--level"},
        {{"redmesa", "--campaign", "sheriff", "--level", "2x"}, "--level"},
        {{"redmesa", "--level", "2"}, "--level needs --campaign"},
        {{"redmesa", "--autoplay-exit", "later"}, "--autoplay-exit"},
        {{"redmesa", "--autoplay-campaign", "posse"}, "--autoplay-campaign"},
        {{"redmesa", "--autoplay-campaign", "sheriff", "--campaign", "sheriff"}, "from the menus"},
        {{"redmesa", "--clear-progress"}, "need --dev"},
        {{"redmesa", "--test-level", "2"}, "need --dev"},
        {{"redmesa", "--dev", "--test-level", "0"}, "--test-level expects"},
        {{"redmesa", "--dev", "--campaign", "sheriff", "--level", "2", "--test-level", "3"}, "give one"},
    };
    for (auto& c : cases) {
        GameplayArgs g;
        auto err = GameplayArgs::extract(c.args, g);
        // This must stop the test, because the next line reads the error text.
        ASSERT_TRUE(err) << c.args.back();
        EXPECT_NE(err->find(c.says), std::string::npos) << *err;
    }
}

TEST(GameplayArgsTest, VersionPrintsTheGamesVersionAndStops) {
    const rm::BinaryRun::Result r = rm::BinaryRun{.args = "--version", .mergeErr = true}.run();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Red Mesa 0.1.0\n");
}

TEST(GameplayArgsTest, TheDeveloperOptionsClearProgressAndStartInTheLevelAsked) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // clearing it first removes anything left under a reused id.
    const fs::path dir = fs::temp_directory_path() / ("redmesa-dev-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The save belongs to a returning player with 9999, so reading 500 later can only come from
    // the progress being cleared.
    std::ofstream(dir / "prefs.json") << R"({"version": 1, "int": {"PlayerTotalCash": 9999}, "string": {"FirstTimePlayer": "No"}})";
    auto run = [&](const std::string& args, std::optional<std::string> script = {}) {
        return rm::BinaryRun{.args = "--headless " + args, .script = script, .userDir = dir, .mergeErr = true}.run().out;
    };
    // Clearing progress also forgets the consent, so the script has to accept it before the menu
    // can load.
    EXPECT_NE(run("--dev --clear-progress", "tap Splash/Consent/Accept\nwaitscene Main\npref get PlayerTotalCash\nquit\n")
                  .find("PlayerTotalCash int 500"),
              std::string::npos)
        << "a new player's 500";
    // The option counts levels from 1 and the preference from 0, so --test-level 3 is stored as 2.
    EXPECT_NE(run("--dev --test-level 3 --campaign gangster", "waitscene Gameplay\npref get CurrentGangsterLevel\nquit\n")
                  .find("CurrentGangsterLevel int 2"),
              std::string::npos);
    // Without --dev the program must report the error, and its error stream is merged into the
    // output searched here.
    EXPECT_NE(run("--test-level 3").find("need --dev"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
