// The bot through the real app, as `redmesa --headless --autoplay
// --campaign C --level 1 --autoplay-exit quit` runs it: one level, one
// result line, exit 0, and the store holds what the result screen paid.

#include "game/bot/AutoplaySettings.h"
#include "game/bot/AutoplaySystem.h"
#include "game/missions/CampaignChoice.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run of the app leaves for a test to check. The user directory stays on disk after the
// run, since the saved preferences in it are part of the result; whoever called play() removes it.
struct BotRun {
    int code = -1;
    std::string out;
    std::string userDir;
};

// Runs the whole app in this process until the bot quits it or the frame bound is reached. The
// level counts from zero, so 0 here is the `level=1` of the result line. Statics are reset first
// because the autoplay settings are static and would otherwise carry over from an earlier test.
BotRun play(const std::string& campaign, int level, uint64_t seed) {
    rm::resetStatics();
    BotRun r;
    // The process id and campaign in the name keep test processes running side by side, and the
    // two campaigns, out of each other's store.
    r.userDir = (fs::temp_directory_path() / ("redmesa-bot-" + std::to_string(::getpid()) + "-" + campaign)).string();
    // Leftovers must go before the app opens its store: the check of the total counts on a first
    // run that starts with 500.
    fs::remove_all(r.userDir);
    rm::AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.userDir = r.userDir;
    o.frames = 60000;  // a bound, far beyond any level
    rm::Application app(o);
    AutoplaySystem::install(app);
    EXPECT_TRUE(registerGameplayScene(app));
    // There is no script in this run to say `autoplay on`, so the setting has to switch the bot on
    // before run() starts.
    AutoplaySettings::enabled = true;
    AutoplaySettings::exit = AutoplaySettings::Exit::Quit;
    // The launch runs later, inside run(), so the lambda holds its own copies of the campaign and
    // level.
    app.addStartup([campaign, level](rm::Application& a) {
        std::string err;
        EXPECT_TRUE(GameplayScene::launch(a, GameplayScene::campaignIndex(campaign), level, err)) << err;
    });
    // Capture wraps run() alone. The test counts every newline in this text, so output from the
    // setup above must stay out of it.
    testing::internal::CaptureStdout();
    r.code = app.run();
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

class AutoplayRun : public testing::TestWithParam<const char*> {};

// Checks the win twice: from the printed line, then from the preferences file read back without
// the app. With sheriff and a cash of 6700, for example, the line must say total=7200 and the
// store must hold 7200 too.
TEST_P(AutoplayRun, TheBotWinsTheFirstLevelAndTheStoreHoldsTheResult) {
    std::string campaign = GetParam();
    BotRun r = play(campaign, 0, 1);
    EXPECT_EQ(r.code, 0);
    std::smatch m;
    // The groups are time, stars, headshots, cash and total, in that order; the reads below go by
    // these numbers, so a new group in the middle would shift them.
    std::regex line("autoplay: won cause=cleared campaign=" + campaign +
                    R"( level=1 time=(\d+)s stars=([0-3]) headshots=(\d+) cash=\+(\d+) total=(\d+)\n)");
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one result line: " << r.out;
    int stars = std::stoi(m[2]), cash = std::stoi(m[4]), total = std::stoi(m[5]);
    EXPECT_GE(stars, 1);
    EXPECT_GT(cash, 0);
    EXPECT_EQ(total, 500 + cash);  // a first run starts with 500

    // What a restart of the game would read.
    rm::resetStatics();
    // The PrefsManager calls take no store, so the file is opened afresh and handed over as a
    // service of an engine made current. This shows the values reached the disk, not just memory.
    rm::PrefStore store;
    ASSERT_TRUE(store.open(rm::UserPaths::resolve(r.userDir).prefsFile()));
    rm::Engine restarted;
    restarted.makeCurrent();
    restarted.setService<rm::PrefStore>(&store);
    int c = GameplayScene::campaignIndex(campaign);
    // Stars and completion are filed under one index that is worked out from campaign and level
    // together. The current level is expected to be that index plus one.
    int general = GameplayScene::generalLevelIndex(c, 0);
    EXPECT_EQ(PrefsManager::getTotalCash(), 500 + cash);
    EXPECT_EQ(PrefsManager::getFirstTimePlay(), PrefsManager::no);
    EXPECT_EQ(PrefsManager::getLevelsStars(general), stars);
    EXPECT_EQ(PrefsManager::getLevelCompleteStatus(general), PrefsManager::completed);
    EXPECT_EQ(PrefsManager::getCurrentLevel(), general + 1);
    // Campaign 0 is the sheriff. Unlocks are kept per campaign and count from zero, so status 1 is
    // the second level, which this win must open.
    if (c == 0) {
        EXPECT_EQ(PrefsManager::getCurrentSherifLevelStatus(1), PrefsManager::unLocked);
    } else {
        EXPECT_EQ(PrefsManager::getCurrentGangsterLevelStatus(1), PrefsManager::unLocked);
    }
    fs::remove_all(r.userDir);
}

INSTANTIATE_TEST_SUITE_P(BothCampaigns, AutoplayRun, testing::Values("sheriff", "gangster"));

}  // namespace

namespace {

// `autoplay on|off` from a script: the bot joins the running level, plays
// it, and a bad word is refused with the usage.
TEST(AutoplayScript, TurnsTheBotOnInARunningLevel) {
    rm::resetStatics();
    fs::path dir = fs::temp_directory_path() / ("redmesa-bot-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "run.txt") << "wait 1\nautoplay on replay\nwait 150\ndump Autoplay\nautoplay sideways\n";
    rm::AppOptions o;
    o.headless = true;
    o.seed = 1;
    o.userDir = (dir / "user").string();
    o.script = (dir / "run.txt").string();
    int code = 0;
    std::string out, err;
    {
        // The inner scope destroys the app before its directory is removed below.
        rm::Application app(o);
        AutoplaySystem::install(app);
        ASSERT_TRUE(registerGameplayScene(app));
        app.addStartup([](rm::Application& a) {
            std::string e;
            EXPECT_TRUE(GameplayScene::launch(a, 0, 0, e)) << e;
        });
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        code = app.run();
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("autoplay: "), std::string::npos) << out;
    EXPECT_NE(out.find("\"type\":\"AutoplayBot\""), std::string::npos) << out;
    EXPECT_NE(err.find("script line 5"), std::string::npos) << err;
    EXPECT_NE(err.find("usage: autoplay on|off"), std::string::npos) << err;
    fs::remove_all(dir);
}

TEST(AutoplayScript, PlaysALevelSomeoneElseStarted) {
    rm::resetStatics();
    fs::path dir = fs::temp_directory_path() / ("redmesa-bot-started-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The player presses Start, then hands over: the bot plays at once, not after its own wait for a dialog.
    std::ofstream(dir / "run.txt") << "waitfor HUD/StartDialog 10\ntap HUD/StartDialog/Start\nautoplay on\nwait 1\n"
                                      "dump Autoplay\nwaitfor HUD/LevelCompleteDialog 400\nwait 2\n";
    rm::AppOptions o;
    o.headless = true;
    o.seed = 2;  // one the bot wins with from this start (it wins 19 in 20)
    o.userDir = (dir / "user").string();
    o.script = (dir / "run.txt").string();
    std::string out;
    {
        rm::Application app(o);
        AutoplaySystem::install(app);
        ASSERT_TRUE(registerGameplayScene(app));
        // The script's `autoplay on` names no exit, so the way out is set here.
        AutoplaySettings::exit = AutoplaySettings::Exit::Quit;
        app.addStartup([](rm::Application& a) {
            std::string e;
            EXPECT_TRUE(GameplayScene::launch(a, 0, 0, e)) << e;
        });
        testing::internal::CaptureStdout();
        app.run();
        out = testing::internal::GetCapturedStdout();
    }
    // The dump comes one second after the handover, so a bot still waiting for the start dialog
    // would show another phase here.
    EXPECT_NE(out.find("\"phase\":\"playing\""), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: won"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
