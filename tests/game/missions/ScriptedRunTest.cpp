// The headless scripted run, as a bug report or a soak test drives it: load
// a small level of its own, place the player, shoot an enemy in the head
// and read the counters back from the dump.

#include "game/missions/MissionCommands.h"
#include "platform/engine/app/Application.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Two enemies, so the level goes on after Target falls and the dump shows a wave in progress. An
// actor's name replaces the numbered one in its path: Wave0/Target.
const char* kLevel = R"({"campaign": "sheriff", "levels": [
  {"name": "Range", "mode": "FreeTime", "timeFor3Star": 60, "timeFor2Star": 120, "playerStart": [0, 0, 0],
   "waves": [{"levelsEnemy": 2, "actors": [
     {"type": "enemy", "name": "Target", "position": [0, 0, 15], "viewRange": 1, "hitPoints": 80},
     {"type": "enemy", "name": "Other", "position": [8, 0, 30], "viewRange": 1}]}]}]})";

struct RunResult {
    int code;
    std::string out;
};

RunResult runScript(const std::string& script) {
    // The process id keeps test processes running side by side out of each other's folder;
    // leftovers from an earlier run are cleared first.
    fs::path dir = fs::temp_directory_path() / ("redmesa-mission-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // application reads it.
    std::ofstream(dir / "level.json") << kLevel;
    std::string text = script;
    // The search restarts from the beginning after each replacement, so it ends only because the
    // path put in does not itself contain $LEVEL.
    for (size_t p; (p = text.find("$LEVEL")) != std::string::npos;) text.replace(p, 6, (dir / "level.json").string());
    std::ofstream(dir / "run.txt") << text;
    rm::AppOptions o;
    o.headless = true;
    o.seed = 7;
    o.userDir = (dir / "user").string();
    o.script = (dir / "run.txt").string();
    RunResult r;
    {
        // The inner scope destroys the application before its folder is removed. Capture starts
        // after the commands are registered, so only what run() prints is kept.
        rm::Application app(o);
        registerMissionCommands(app);
        testing::internal::CaptureStdout();
        r.code = app.run();
        r.out = testing::internal::GetCapturedStdout();
    }
    fs::remove_all(dir);
    return r;
}

// The fields of the first component of `type` anywhere in a dumped subtree.
const nlohmann::json* findComponent(const nlohmann::json& node, const std::string& type) {
    if (node.is_object()) {
        // Searches depth first and returns a pointer into the caller's JSON, which must outlive
        // it. The contains check is needed because [] on a const object requires the key to exist.
        if (node.contains("type") && node["type"] == type) return &node;
        for (auto& [k, v] : node.items())
            if (const auto* f = findComponent(v, type)) return f;
    } else if (node.is_array()) {
        for (auto& v : node)
            if (const auto* f = findComponent(v, type)) return f;
    }
    return nullptr;
}

TEST(ScriptedMissionRun, AHeadshotShowsInTheDump) {
    RunResult r = runScript(R"(mission load sheriff 0 $LEVEL
frames 2
tap HUD/StartDialog/Start
player weapon 1
wait 0.6
player place 0 0 0
player aim Levels/Sheriff/Range/Wave0/Target/Head
player fire aimed
frames 1
dump SheriffController
dump Player
)");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string controllerLine, playerLine;
    // Each dump is one line, in script order: the controller, then the player.
    std::getline(lines, controllerLine);
    std::getline(lines, playerLine);
    // With exceptions off, bad JSON gives a discarded value, and the test can then print the whole
    // output.
    auto controller = nlohmann::json::parse(controllerLine, nullptr, false);
    ASSERT_FALSE(controller.is_discarded()) << r.out;
    const auto* lc = findComponent(controller, "LevelsController");
    ASSERT_NE(lc, nullptr) << controllerLine;
    EXPECT_EQ((*lc)["levelsHeadshot"], 1) << controllerLine;
    EXPECT_EQ((*lc)["wavesEnemy"], 1) << controllerLine;
    auto player = nlohmann::json::parse(playerLine, nullptr, false);
    const auto* fp = findComponent(player, "FpsPlayer");
    ASSERT_NE(fp, nullptr) << playerLine;
    EXPECT_EQ((*fp)["hitPoints"], 100.0);
    EXPECT_EQ((*fp)["clip"], 7);
}

TEST(ScriptedMissionRun, ABadLevelFileStopsTheRunWithItsFault) {
    // Levels count from 0 and the file holds one, so 3 is out of range; the second run names an
    // unknown campaign.
    RunResult r = runScript("mission load sheriff 3 $LEVEL\n");
    EXPECT_NE(r.code, 0);
    RunResult bad = runScript("mission load marshal 0\n");
    EXPECT_NE(bad.code, 0);
}

}  // namespace
