/*
 * Checks the map parser and the level and map files the game ships. One small valid map serves as
 * the base: it is parsed as it stands, then broken one edit at a time to see which fault is
 * reported. The remaining tests turn names into paths and load real files, walking from each
 * campaign's levels to the maps they name.
 */
#include "game/missions/LevelLoader.h"
#include "game/scenes/MapLoader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The fault cases find and replace exact pieces of this text, spacing included, so rewording it
// here means updating their search strings too.
const char* kGood = R"({"name": "m", "materials": [{"name": "sand", "color": [0.8, 0.7, 0.5]},
    {"name": "wood", "color": [0.5, 0.3, 0.2], "roughness": 0.6}],
  "ground": {"center": [0, 0, 10], "width": 40, "depth": 50, "material": "sand"},
  "pieces": [{"name": "House", "role": "building", "position": [5, 0, 10], "size": [4, 3, 5], "yaw": 90, "material": "wood"},
             {"shape": "cylinder", "position": [0, 0, 2], "size": [0.5, 2, 0.5], "material": "wood"},
             {"shape": "light", "position": [0, 4, 0], "intensity": 2}]})";

TEST(MapLoaderTest, ReadsGroundPiecesAndMaterials) {
    std::string err;
    auto m = MapLoader::parse(kGood, "m.json", err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->groundWidth, 40.0f);
    EXPECT_EQ(m->groundCenter.z, 10.0f);
    ASSERT_EQ(m->pieces.size(), 3u);
    EXPECT_EQ(m->pieces[0].role, MapPieceData::Role::Building);
    EXPECT_EQ(m->pieces[0].yaw, 90.0f);
    EXPECT_EQ(m->pieces[1].role, MapPieceData::Role::Prop);  // the default
    EXPECT_TRUE(m->pieces[1].solid());
    EXPECT_EQ(m->pieces[2].role, MapPieceData::Role::Light);
    EXPECT_FALSE(m->pieces[2].solid());
    EXPECT_FLOAT_EQ(m->material("wood")->roughness, 0.6f);
}

TEST(MapLoaderTest, ReportsTheFirstFaultWithItsPath) {
    // The where text need only occur somewhere in the message. Some edits keep the JSON well
    // formed so that the schema check is what fails: turning pieces into 3 moves the old array
    // under "x". The doubled comma breaks the syntax instead, and is itself the 14th character.
    // 1e39 is a valid JSON number but beyond a float's range of about 3.4e38.
    struct Case {
        std::string from, to, where;
    } cases[] = {
        {R"("material": "wood"})", R"("material": "gold"})", "$.pieces[0].material"},
        {R"("size": [4, 3, 5])", R"("size": [4, -3, 5])", "$.pieces[0].size"},
        {R"("width": 40)", R"("width": "wide")", "$.ground.width"},
        {R"("color": [0.8, 0.7, 0.5])", R"("color": [2, 0.7, 0.5])", "$.materials[0].color"},
        {R"("shape": "light")", R"("shape": "light", "role": "building")", "$.pieces[2].role"},
        {R"("name": "wood")", R"("name": "sand")", "$.materials[1].name"},
        {R"("pieces": [)", R"("pieces": 3, "x": [)", "$.pieces"},
        {R"({"name": "m",)", R"({"name": "m",,)", "m.json: line 1, column 14: not valid JSON"},
        // Far out: the nav build would need gigabytes, so the loader stops it.
        {R"("position": [5, 0, 10])", R"("position": [1e6, 0, 1e6])", "$.pieces[0].position: expected a position within 2000 m"},
        {R"("position": [5, 0, 10])", R"("position": [600, 0, 10])", "$.pieces[0].position: expected a piece within 500 m"},
        {R"("size": [4, 3, 5])", R"("size": [4, 3, 990])", "$.pieces[0].position: expected a piece within 500 m"},
        {R"("width": 40)", R"("width": 5000)", "$.ground.width: expected a number from 1 to 1000"},
        {R"("center": [0, 0, 10])", R"("center": [0, 0, 1e39])", "$.ground.center: expected an array of three finite numbers"},
        {R"("pieces": [)", R"("pieces": [)" + std::string(40, '[') + std::string(40, ']') + ",", "nested deeper than 32"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        // Only the first match is edited: the wood material occurs in two pieces, and the House
        // comes first, hence the expected pieces[0].
        size_t at = text.find(c.from);
        // Stops here if the base text has drifted, since replace throws when given npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string err;
        EXPECT_FALSE(MapLoader::parse(text, "m.json", err)) << c.to;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
        // rfind from position 0 can only match at the start, so this asks that the message begin
        // with the file name.
        EXPECT_EQ(err.rfind("m.json", 0), 0u) << err;
    }
}

TEST(MapLoaderTest, PathsAreOnlyPlainNames) {
    EXPECT_NE(MapLoader::pathFor("town").find("/maps/town.json"), std::string::npos);
    for (const char* bad : {"", "../secrets", "a/b", "town.json", "x y"}) EXPECT_EQ(MapLoader::pathFor(bad), "") << bad;
    std::string err;
    // A refused name yields an empty path, and loading that must fail as well; the message checked
    // below comes from the well-formed name that has no file.
    EXPECT_FALSE(MapLoader::load(MapLoader::pathFor("../x"), err));
    EXPECT_FALSE(MapLoader::load(MapLoader::pathFor("no_such_map"), err));
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
}

TEST(MapLoaderTest, EveryLevelOfBothCampaignsHasAShippedMap) {
    // Shared by both campaigns, so a map used by several levels is loaded and checked once.
    std::set<std::string> seen;
    for (const char* campaign : {"sheriff", "gangster"}) {
        std::string err;
        auto c = LevelLoader::load(LevelLoader::pathFor(campaign), err);
        ASSERT_TRUE(c) << err;
        for (const auto& l : c->levels) {
            if (!seen.insert(l.map).second) continue;
            auto m = MapLoader::load(MapLoader::pathFor(l.map), err);
            ASSERT_TRUE(m) << l.name << ": " << err;
            // The name inside the file has to agree with the name the level uses to find it.
            EXPECT_EQ(m->name, l.map);
            EXPECT_FALSE(m->pieces.empty());
        }
    }
}

}  // namespace
