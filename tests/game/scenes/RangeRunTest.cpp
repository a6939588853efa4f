// The range through the real binary, headless: from the main menu's Range
// button into the yard, every gun of the kit taken from the rack and fired
// at a target, the reloads, a chain of dynamite crates, a thrown stick,
// the ladder to the lookout and the fall from it, then the pause dialog's
// way out to the menu. Each step is read back from `dump`.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

rm::BinaryRun::Result runRange(const std::string& script, const std::string& args = "") {
    // A fresh store: the splash asks for advertising consent first (the range start skips the splash).
    return rm::BinaryRun{.args = "--headless --seed 1 " + args,
                         .script = (args.empty() ? "tap Splash/Consent/Accept\n" : "") + script}
        .run();
}

// The state a target's dump line gives it.
std::string stateOf(const std::string& dump, const std::string& target) {
    std::smatch m;
    std::regex re("\"state\":\"([a-z]+)\",\"type\":\"RangeTarget\"\\}\\],\"name\":\"" + target + "\"");
    return std::regex_search(dump, m, re) ? m[1].str() : "gone";
}

int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(RangeRun, EveryGunAtATargetTheCratesChainTheStickBreaksBottlesAndTheFallHurts) {
    const std::string script =
        "waitscene Main\n"
        "tap MainCanvas/MainMenu/Range\n"
        "waitscene Range\n"
        "wait 1.2\n"
        "press Fire1\n"
        "frames 2\n"
        "release Fire1\n"
        "wait 2.4\n"
        "axis \"Mouse X\" 0.19\n"
        "frames 20\n"
        "axis \"Mouse X\" 0\n"
        "wait 0.6\n"
        "press Fire1\n"
        "frames 2\n"
        "release Fire1\n"
        "wait 2.4\n"
        "press Use\n"
        "frames 2\n"
        "release Use\n"
        "wait 1.0\n"
        "press Aim\n"
        "wait 0.6\n"
        "press Fire1\n"
        "wait 0.9\n"
        "release Fire1\n"
        "wait 1.3\n"
        "release Aim\n"
        "wait 2.0\n"
        "dump Targets/Dummy0\n"
        "# Back to the Sharps, onto the first crate\n"
        "tap RangeCanvas/Rack/Gun0\n"
        "wait 1.0\n"
        "axis \"Mouse X\" -0.19\n"
        "frames 38\n"
        "axis \"Mouse X\" 0\n"
        "axis \"Mouse Y\" -0.19\n"
        "frames 8\n"
        "axis \"Mouse Y\" 0\n"
        "press Aim\n"
        "wait 0.8\n"
        "press Fire1\n"
        "frames 2\n"
        "release Fire1\n"
        "release Aim\n"
        "wait 0.45\n"
        "wait 2.5\n"
        "dump Targets\n"
        "# A stick of dynamite down the range\n"
        "press ThrowGrenade\n"
        "frames 2\n"
        "release ThrowGrenade\n"
        "wait 3.5\n"
        "dump playerController/MainCamera/Thrower\n"
        "dump Targets\n"
        "# Up the ladder and off the lookout\n"
        "axis \"Mouse X\" -1.0\n"
        "frames 23\n"
        "axis \"Mouse X\" -0.3\n"
        "frames 1\n"
        "axis \"Mouse X\" 0\n"
        "axis \"Mouse Y\" 0.19\n"
        "frames 8\n"
        "axis \"Mouse Y\" 0\n"
        "wait 0.5\n"
        "axis Vertical 1\n"
        "press Jump\n"
        "wait 7\n"
        "release Jump\n"
        "axis Vertical 0\n"
        "dump playerController\n"
        "key Escape down\n"
        "frames 1\n"
        "key Escape up\n"
        "frames 2\n"
        "dump RangeCanvas/Pause\n"
        "tap RangeCanvas/Pause/Box/Leave\n"
        "waitscene Main\n"
        "quit\n";
    rm::BinaryRun::Result r = runRange(script);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 6u) << r.err;
    const std::string &dummy = lines[0], &afterCrates = lines[1], &thrower = lines[2], &afterStick = lines[3],
                      &body = lines[4], &pause = lines[5];

    // The Sharps and then both barrels at the first dummy: it bleeds.
    EXPECT_EQ(stateOf(dummy, "Dummy0"), "bleeding");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dummy, m, std::regex("\"hits\":(\\d+),\"state\"")));
    EXPECT_GE(std::stoi(m[1]), 4);
    // The plate straight ahead fell to the first shot; one crate shot set off all three.
    EXPECT_EQ(stateOf(afterCrates, "Plate3"), "fallen");
    EXPECT_EQ(stateOf(afterCrates, "Plate0"), "hanging");
    EXPECT_EQ(count(afterCrates, "\"name\":\"Crate"), 0) << afterCrates;
    EXPECT_EQ(stateOf(afterCrates, "Bottle2"), "standing");
    // The stick flew and broke the bottles on the rail.
    EXPECT_NE(thrower.find("\"thrown\":1"), std::string::npos) << thrower;
    EXPECT_NE(thrower.find("\"launched\":1"), std::string::npos) << thrower;
    EXPECT_EQ(stateOf(afterStick, "Bottle2"), "broken");
    // Clip and reserve of both guns. Each gun handed back at the rack had its reserve topped up
    // from the box (the Sharps to 30 after two shots, the double barrel to 24 after two); the
    // Sharps fired once more after.
    EXPECT_TRUE(std::regex_search(body, std::regex("\"clip\":1,\"clipSize\":1,[^}]*\"reserve\":29,[^}]*\"type\":\"sharpsShooter\"")));
    EXPECT_TRUE(std::regex_search(body, std::regex("\"clip\":2,\"clipSize\":2,[^}]*\"reserve\":24,[^}]*\"type\":\"DBshotgun\"")));
    EXPECT_NE(body.find("\"grenades\":2"), std::string::npos);
    EXPECT_NE(body.find("\"readout\":\"1/29\""), std::string::npos);
    // Down from the lookout: hurt, and still standing.
    ASSERT_TRUE(std::regex_search(body, m, std::regex("\"hitpoints\":([0-9.]+)")));
    EXPECT_LT(std::stof(m[1]), 80.0f);
    EXPECT_GT(std::stof(m[1]), 20.0f);
    // Esc paused it; the dialog's Leave went back to the menu (the run's last waitscene).
    EXPECT_NE(pause.find("\"name\":\"Pause\""), std::string::npos);
    EXPECT_EQ(pause.rfind("{\"active\":true", 0), 0u) << pause.substr(0, 80);
}

TEST(RangeRun, AGamepadAloneFiresThrowsSwitchesPausesAndResumes) {
    const std::string script =
        "wait 1.2\n"
        "axis padaxis:RightTrigger 1\n"
        "frames 3\n"
        "axis padaxis:RightTrigger 0\n"
        "wait 2.5\n"
        "press pad:RightShoulder\n"
        "frames 2\n"
        "release pad:RightShoulder\n"
        "wait 2.0\n"
        "press pad:RightStick\n"
        "frames 2\n"
        "release pad:RightStick\n"
        "wait 1.0\n"
        "dump playerController\n"
        "press pad:Y\n"
        "frames 2\n"
        "release pad:Y\n"
        "wait 1.0\n"
        "dump playerController\n"
        "press pad:Start\n"
        "frames 2\n"
        "release pad:Start\n"
        "frames 2\n"
        "dump RangeCanvas\n"
        "press pad:B\n"
        "frames 2\n"
        "release pad:B\n"
        "frames 3\n"
        "dump RangeCanvas\n"
        "quit\n";
    rm::BinaryRun::Result r = runRange(script, "--range");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 4u) << r.err;
    EXPECT_NE(lines[0].find("\"shots\":1,\"type\":\"sharpsShooter\""), std::string::npos);  // the right trigger
    EXPECT_NE(lines[0].find("\"thrown\":1"), std::string::npos);                              // the right shoulder
    // The right stick at the rack: the next gun, and the pouch full again.
    EXPECT_NE(lines[0].find("\"grenades\":3"), std::string::npos);
    EXPECT_NE(lines[0].find("\"slot\":1"), std::string::npos);
    EXPECT_NE(lines[1].find("\"slot\":2"), std::string::npos);        // Y: on to the next gun of the rack
    EXPECT_NE(lines[2].find("\"paused\":true"), std::string::npos);   // Start
    EXPECT_NE(lines[3].find("\"paused\":false"), std::string::npos);  // B backs out
}

} // namespace
