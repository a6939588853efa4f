/*
 * Checks how campaign JSON becomes level records, and how those records become a running scene.
 * The parser tests feed text or files to LevelLoader and compare the error, which names the
 * source, the JSON path and what was expected there. The record tests read the parsed or hand-made
 * data directly. The fixture tests load a two-level campaign, where the stored preferences choose
 * the level and the weapon, and then inspect the player, the HUD and the controls. Limits on
 * nesting, file size and enemy counts are exercised at the end.
 */
#include "MissionFixture.h"

#include "game/missions/LevelFreeTime.h"
#include "game/missions/LevelTimeTrial.h"
#include "platform/shooter/DataReader.h"
#include "platform/engine/ui/Image.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the real data files, so a broken edit to one of them fails here with the loader's own
// message. Each file must also name the campaign it is looked up by.
TEST(LevelLoaderTest, TheShippedCampaignsLoad) {
    for (const char* c : {"sheriff", "gangster"}) {
        std::string err;
        auto data = LevelLoader::load(LevelLoader::pathFor(c), err);
        ASSERT_TRUE(data) << err;
        EXPECT_EQ(data->campaign, c);
        EXPECT_GE(data->levels.size(), 3u);
    }
}

// One bad input and the exact message it must produce.
struct Fault {
    const char* text;
    const char* error;
};
// GoogleTest calls this to print the parameter. The expected message identifies a failing case
// better than its raw JSON would.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.error; }

class LevelFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(LevelFaultTest, TheFirstFaultNamesFilePathAndExpectation) {
    std::string err;
    // The text comes from the parameter and the path argument only labels the message, so the
    // named file need not exist.
    EXPECT_FALSE(LevelLoader::parse(GetParam().text, "data/levels/sheriff.json", err));
    EXPECT_EQ(err, GetParam().error);
}

// Opens the root object, the levels array and a valid level, and stops after a comma. What follows
// must add the remaining members and close all three. It is a macro because neighbouring string
// literals are joined at compile time, which a variable would not allow.
#define LEVEL_HEAD R"({"campaign": "sheriff", "levels": [{"name": "A", "mode": "TimeTrial", "levelsTime": 60, "timeFor3Star": 40, "timeFor2Star": 20, "playerStart": [0, 0, 0], )"

// Messages are compared in full, so rewording one in the loader means editing it here too. Only
// the first fault is reported: "marshal" with an empty levels array complains about the campaign,
// not the array. Syntax errors give line and column, both from one, as in column 14 for the stray
// brace after the opening bracket; later errors give a path whose indices start at zero. The kill
// limit adds up what the wave places: one enemy and one hostage scene allow 2, so asking for 3
// fails.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFaultTest,
    ::testing::Values(
        Fault{"", "data/levels/sheriff.json: line 1, column 1: not valid JSON (expected '[', '{', or a literal)"},
        Fault{"{\n  \"campaign\": \"sheriff\",\n  \"levels\": [}\n",
              "data/levels/sheriff.json: line 3, column 14: not valid JSON (expected '[', '{', or a literal)"},
        Fault{"[]", "data/levels/sheriff.json: $: expected an object"},
        Fault{R"({"campaign": "marshal", "levels": []})",
              R"(data/levels/sheriff.json: $.campaign: expected "sheriff" or "gangster")"},
        Fault{R"({"campaign": "sheriff", "levels": []})",
              "data/levels/sheriff.json: $.levels: expected an array of at least 1 entries"},
        Fault{LEVEL_HEAD R"("waves": []}]})",
              "data/levels/sheriff.json: $.levels[0].waves: expected an array of at least 1 entries"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 0}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].levelsEnemy: expected an integer from 1 to 200"},
        // Loads, but could never be won or run.
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 3, "actors": [{"type": "enemy", "position": [0, 0, 1]}, {"type": "hostage", "position": [0, 0, 2]}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].levelsEnemy: expected at most the 2 enemies, hostage scenes and cash registers the wave places"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "levelsFriendly": 1, "actors": [{"type": "enemy", "position": [0, 0, 1]}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].levelsFriendly: expected at most the 0 friendlies the wave places"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 1], "hitPoints": 1e30}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[0].hitPoints: expected a number from 1 to 100000"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 1], "damage": -3}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[0].damage: expected a number from 0 to 10000"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [1e6, 0, 1e6]}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[0].position: expected a position within 2000 m of the origin"},
        Fault{R"({"campaign": "sheriff", "levels": [{"name": "A", "mode": "TimeTrial", "levelsTime": 60, "timeFor3Star": 40, "timeFor2Star": 20, "playerStart": [0, -5000, 0], "waves": [{"levelsEnemy": 1}]}]})",
              "data/levels/sheriff.json: $.levels[0].playerStart: expected a position within 2000 m of the origin"},
        Fault{LEVEL_HEAD R"("map": "../../etc/passwd", "waves": [{"levelsEnemy": 1}]}]})",
              "data/levels/sheriff.json: $.levels[0].map: expected the name of a map (letters, digits, '_', '-')"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "bandit", "position": [0, 0, 1]}]}]}]})",
              R"(data/levels/sheriff.json: $.levels[0].waves[0].actors[0].type: expected one of "enemy", "friendly", "civilian", "hostage", "cashRegister", "cover", "deathVolume", "enemyCover", "wall", "ammoBox")"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 1]}, {"type": "ammoBox", "position": [0, 0, 2], "share": 0}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[1].share: expected a number from 0.05 to 4"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 1]}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[0].position: expected an array of three numbers"},
        Fault{LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [{"type": "civilian", "position": [0, 0, 1], "layer": 13}]}]}]})",
              "data/levels/sheriff.json: $.levels[0].waves[0].actors[0].layer: expected an integer from 0 to 1"},
        Fault{R"({"campaign": "sheriff", "levels": [{"name": "A", "mode": "TimeTrial", "timeFor3Star": 1, "timeFor2Star": 1, "playerStart": [0,0,0], "waves": [{"levelsEnemy": 1}]}]})",
              "data/levels/sheriff.json: $.levels[0].levelsTime: expected a value (it is missing)"},
        Fault{R"({"campaign": "sheriff", "levels": [{"name": "A", "mode": "FreeTime", "levelsTime": 5, "timeFor3Star": 1, "timeFor2Star": 1, "playerStart": [0,0,0], "waves": [{"levelsEnemy": 1}]}]})",
              "data/levels/sheriff.json: $.levels[0].levelsTime: expected no time limit in a FreeTime level"},
        Fault{LEVEL_HEAD R"("controlType": "flying", "waves": [{"levelsEnemy": 1}]}]})",
              R"(data/levels/sheriff.json: $.levels[0].controlType: expected one of "walkable", "Standing")"}));

TEST(LevelRecordTest, TheTwoKindsAnswerTheirOwnProperties) {
    LevelFreeTime f;
    // A FreeTime record has no limit: the getter answers 0 whatever the field holds, and the
    // setter drops its argument and stores 0.
    f._levelTime = 99;
    EXPECT_EQ(f.levelTime(), 0);
    f.setLevelTime(50);
    EXPECT_EQ(f._levelTime, 0);
    EXPECT_EQ(f.mode(), LevelMode::FreeTime);
    LevelTimeTrial t;
    t.levelsTime = 45;
    // The mode is fixed by the record's type, so setting another one has no effect.
    t.setMode(LevelMode::FreeTime);
    EXPECT_EQ(t.mode(), LevelMode::TimeTrial);
    EXPECT_EQ(t.levelTime(), 45);
    EXPECT_EQ(t.rewardFor1HeadShot, 100);
    EXPECT_EQ(t.rewardFor1SavedFriendly, 50);

    // The file's rewards win over those defaults; a missing one keeps its default.
    std::string err;
    // Each level sets one of the two rewards and leaves out the other. Level A gives 7 for a
    // headshot and keeps 50 for a saved friendly; level B keeps 100 and gives 9.
    auto c = LevelLoader::parse(R"({"campaign": "sheriff", "levels": [
      {"name": "A", "mode": "FreeTime", "timeFor3Star": 10, "timeFor2Star": 20, "rewardFor1HeadShot": 7, "playerStart": [0, 0, 0],
       "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 9]}]}]},
      {"name": "B", "mode": "TimeTrial", "levelsTime": 30, "timeFor3Star": 10, "timeFor2Star": 5, "rewardFor1SavedFriendly": 9, "playerStart": [0, 0, 0],
       "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 9]}]}]}]})",
                                "sheriff.json", err);
    ASSERT_TRUE(c) << err;
    ASSERT_EQ(c->levels.size(), 2u);
    EXPECT_EQ(c->levels[0].rewardFor1HeadShot, 7);
    EXPECT_EQ(c->levels[0].rewardFor1SavedFriendly, 50);
    EXPECT_EQ(c->levels[1].rewardFor1HeadShot, 100);
    EXPECT_EQ(c->levels[1].rewardFor1SavedFriendly, 9);
}

// These boxes belong to the level and not to a wave. The second one names no share and gets the
// default of 0.5.
TEST(LevelRecordTest, AnAmmunitionBoxLoadsWithItsShareAndCountsAsNoKill) {
    std::string err;
    auto c = LevelLoader::parse(R"({"campaign": "sheriff", "levels": [
      {"name": "A", "mode": "FreeTime", "timeFor3Star": 10, "timeFor2Star": 20, "playerStart": [0, 0, 0],
       "actors": [{"type": "ammoBox", "position": [1, 0.25, 2], "share": 1.5}, {"type": "ammoBox", "position": [3, 0.25, 2]}],
       "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 9]}]}]}]})",
                                "sheriff.json", err);
    ASSERT_TRUE(c) << err;
    const auto& actors = c->levels[0].actors;
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(actors[0].kind, ActorData::Kind::AmmoBox);
    EXPECT_FLOAT_EQ(actors[0].ammoShare, 1.5f);
    EXPECT_FLOAT_EQ(actors[1].ammoShare, 0.5f);
    // A box is no enemy: a wave may not ask for it as a kill.
    err.clear();
    // One enemy and one box stand in the wave, but only the enemy can be killed, so asking for 2
    // is refused.
    EXPECT_FALSE(LevelLoader::parse(R"({"campaign": "sheriff", "levels": [
      {"name": "A", "mode": "FreeTime", "timeFor3Star": 10, "timeFor2Star": 20, "playerStart": [0, 0, 0],
       "waves": [{"levelsEnemy": 2, "actors": [{"type": "enemy", "position": [0, 0, 9]}, {"type": "ammoBox", "position": [0, 0, 2]}]}]}]})",
                                    "sheriff.json", err));
    // It is enough that the message names the field; the full wording is pinned in the fault
    // table.
    EXPECT_NE(err.find("levelsEnemy"), std::string::npos) << err;
}

class LevelSetupTest : public MissionTest {};

// Level 0 is walked and level 1 is played standing. They differ in start position, control type
// and mode, so a test can tell which one was set up. The enemies see only 1 m and stand 40 m off,
// so they do not interfere.
const char* kTwoLevels = R"({"campaign": "sheriff", "levels": [
  {"name": "Walk", "mode": "FreeTime", "timeFor3Star": 10, "timeFor2Star": 20, "playerStart": [3, 0, 4], "playerYaw": 90,
   "LevelStartMessage": "Go!", "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}]}]},
  {"name": "Stand", "mode": "TimeTrial", "levelsTime": 30, "timeFor3Star": 10, "timeFor2Star": 5, "controlType": "Standing",
   "playerStart": [-2, 0, 1], "makeObjectChiledOfPosition": true,
   "waves": [{"levelsEnemy": 1, "actors": [{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}]}]}]})";

TEST_F(LevelSetupTest, AWalkingLevelPlacesThePlayerAndSwitchesTheWalkingControls) {
    std::vector<std::string> layouts;
    // Records the layout requests instead of carrying them out. It is installed before the load so
    // that the hook is in place when the scene is first built.
    services().loadControlLayout.install([&](const std::string& l) { layouts.push_back(l); });
    load(kTwoLevels);
    // Spoils the state on purpose: after the rebuild the player must be visible again. The layouts
    // from the first load are cleared too, so exactly one "Walking" request must come from the
    // rebuild.
    player().invisible = true;
    layouts.clear();
    rebuild();
    t.step();
    EXPECT_EQ(lc().level()->gameObject().name(), "Walk");
    EXPECT_TRUE(lc().level()->gameObject().activeSelf());
    EXPECT_FALSE(obj("Levels/Sheriff/Stand")->activeSelf());
    // Positions and angles pass through floating-point transforms, so they are compared with a
    // small tolerance.
    EXPECT_NEAR(glm::length(m.playerObject->transform().position() - rm::Vec3(3, 0, 4)), 0.0f, 1e-4f);
    EXPECT_NEAR(m.playerObject->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(obj("HUD/MoveableControl")->activeSelf());
    EXPECT_TRUE(obj("HUD/ControlsWalking")->activeSelf());
    EXPECT_FALSE(obj("HUD/ControlsStanding")->activeSelf());
    EXPECT_FALSE(player().invisible);
    EXPECT_EQ(layouts, std::vector<std::string>{"Walking"});
    EXPECT_EQ(hud().startLevelText.text, "Go!");
}

TEST_F(LevelSetupTest, AStandingLevelCarriesThePlayerOnItsStartPoint) {
    load(kTwoLevels);
    // The stored index picks the level while the scene is built. The load above has already set up
    // level 0, so the change shows only after the rebuild.
    PrefsManager::setCurrentSherifLevel(1);
    rebuild();
    t.step();
    EXPECT_EQ(lc().level()->gameObject().name(), "Stand");
    // With makeObjectChiledOfPosition set, the player becomes a child of the start point and moves
    // along with it.
    EXPECT_EQ(m.playerObject->parent(), obj("Levels/Sheriff/Stand/PlayerStart"));
    EXPECT_TRUE(obj("HUD/StandingControl")->activeSelf());
    EXPECT_TRUE(obj("HUD/ControlsStanding")->activeSelf());
}

// A stored weapon selection, with the weapon and the scope picture it must lead to. An empty
// picture name means that no scope image is set.
struct LoadoutCase {
    int gunType, primary, secondary;
    int firstWeapon;
    const char* zoomImage;
};
void PrintTo(const LoadoutCase& c, std::ostream* os) { *os << "type " << c.gunType << " p" << c.primary << " s" << c.secondary; }

class LoadoutTest : public MissionTest, public ::testing::WithParamInterface<LoadoutCase> {
    // Leaves the fixture concrete; the class generated by TEST_P supplies the real body.
    void TestBody() override {}
};

TEST_P(LoadoutTest, TheFirstWeaponAndScopeFollowTheStoredSelection) {
    const LoadoutCase c = GetParam();
    // The selection has to be stored before the load, because the weapons are set up from it while
    // the scene is built.
    PrefsManager::setGunType(c.gunType);
    PrefsManager::setSelectedGun(c.primary);
    PrefsManager::setSelectedSecondary(c.secondary);
    load(kTwoLevels);
    t.step();
    auto* ws = m.playerObject->getComponent<rm::WeaponSet>();
    EXPECT_EQ(ws->firstWeapon, c.firstWeapon);
    EXPECT_EQ(ws->zoomImage, c.zoomImage);
    // The weapon set only holds the name. The overlay must carry the same picture, or the player
    // would look through the wrong scope.
    EXPECT_EQ(obj("HUD/ZoomOverlay")->getComponent<rm::Image>()->sprite, c.zoomImage);  // what the scope shows
}

// Gun type 1 starts with weapon 2 or 3 and type 2 with weapon 7 or 8, as the stored selection is 0
// or 1. Selection 0 has a scope picture in both types and selection 1 has none.
INSTANTIATE_TEST_SUITE_P(Selections, LoadoutTest,
                         ::testing::Values(LoadoutCase{1, 0, 0, 2, "scope_rifle"}, LoadoutCase{2, 0, 0, 7, "scope_iron"},
                                           LoadoutCase{2, 1, 1, 8, ""}, LoadoutCase{1, 1, 1, 3, ""}));

}  // namespace

namespace {

TEST(LevelLoaderTest, DeepNestingIsAFaultNotACrash) {
    // The root object is level 1 and the first bracket, at column 14, is level 2. The 32nd
    // bracket, at column 45, would be level 33, and there the parser has to stop instead of
    // recursing on through 100,000 brackets.
    std::string text = R"({"campaign": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string err;
    EXPECT_FALSE(LevelLoader::parse(text, "deep.json", err));
    EXPECT_EQ(err, "deep.json: line 1, column 45: JSON nested deeper than 32 levels");
    EXPECT_FALSE(LevelLoader::load("/nonexistent/levels.json", err));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message open. It also shows that the earlier error text was replaced.
    EXPECT_EQ(err.rfind("/nonexistent/levels.json: $: expected a readable regular file", 0), 0u) << err;
}

// Files that are no level file: a clear fault at once, never a hang or an
// endless read.
TEST(LevelLoaderTest, DevicesFifosAndHugeFilesAreRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("redmesa-levels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo.json").string(), link = (dir / "zero.json").string(),
                      big = (dir / "big.json").string();
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
    // loader that opened it in the plain way would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A regular-looking name that leads to a device without an end, so the check must look at the
    // target and not at the link.
    fs::create_symlink("/dev/zero", link);
    // The temporary stream creates the file, and the comma operator then passes on its path.
    // Resizing makes it one byte larger than the limit without writing out the contents.
    fs::resize_file((std::ofstream(big), big), rm::DataReader::kMaxFileBytes + 1);
    for (const std::string& path : {fifo, link, std::string("/dev/zero"), big}) {
        std::string err;
        EXPECT_FALSE(LevelLoader::load(path, err)) << path;
        EXPECT_EQ(err.rfind(path + ": $: expected a readable regular file", 0), 0u) << err;
    }
    // Removes the link itself, not the device it points to.
    fs::remove_all(dir);
}

// A campaign with 5,000 enemies loads as a fault, not as a level.
TEST(LevelLoaderTest, AThousandsStrongLevelIsRefused) {
    // Joins n identical enemies with commas, leaving out the comma before the first so that the
    // array stays valid JSON.
    auto enemies = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"type": "enemy", "position": [0, 0, 1]})";
        return out;
    };
    // The same 5,000 enemies come in two shapes: all in one wave, or as 20 waves of 250.
    const std::string actors = enemies(5000), wave = R"({"levelsEnemy": 1, "actors": [)" + enemies(250) + "]}";
    std::string waves;
    for (int w = 0; w < 20; ++w) waves += std::string(w ? "," : "") + wave;
    std::string err;
    // One wave with 5,000 entries breaks the limit of 500 per actors array. LEVEL_HEAD and the
    // literal after it are joined before the + applies, so the sum starts from a single literal.
    EXPECT_FALSE(LevelLoader::parse(LEVEL_HEAD R"("waves": [{"levelsEnemy": 1, "actors": [)" + actors + "]}]}]}",
                                    "many.json", err));
    EXPECT_EQ(err, "many.json: $.levels[0].waves[0].actors: expected an array of at most 500 entries");
    // Here each array stays under 500, so that limit does not trigger. The total over the level's
    // waves must catch it, with at most 200 enemies in one level.
    EXPECT_FALSE(LevelLoader::parse(LEVEL_HEAD R"("waves": [)" + waves + "]}]}", "many.json", err));
    EXPECT_EQ(err, "many.json: $.levels[0].waves: expected at most 200 enemies in a level");
}

}  // namespace
