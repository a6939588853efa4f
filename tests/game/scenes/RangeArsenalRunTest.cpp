// The whole rack through the real binary, headless: each of the thirteen
// taken from the rack in turn and fired at the first dummy, aimed, until
// it has emptied its clip and reloaded, then the hatchet and the shovel
// carried up to the dummy and swung. After each weapon the script dumps
// it and the dummy; the weapon's clip, reserve, shots and cases and what
// the dummy took from it are checked here.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

rm::BinaryRun::Result runRange(const std::string& script) {
    return rm::BinaryRun{.args = "--headless --seed 1 --range", .script = script}.run();
}

// A number of the component of type `type` in a dump line.
double field(const std::string& dump, const std::string& type, const std::string& name) {
    const size_t at = dump.find("\"type\":\"" + type + "\"");
    if (at == std::string::npos) return -1.0e9;
    const size_t open = dump.rfind('{', at);
    const std::string comp = dump.substr(open, at - open);
    std::smatch m;
    if (!std::regex_search(comp, m, std::regex("\"" + name + "\":(-?[0-9.]+)"))) return -1.0e9;
    return std::stod(m[1]);
}

struct Gun {
    const char* object;
    const char* type;
    float hold, settle;  // seconds with fire held, then for the reload to end
    int clip, reserveAfter, cases;
    double minDamage;    // what the dummy must at least have taken from it
};

TEST(RackRun, EveryGunEmptiesItsClipIntoTheDummyAndReloadsAndTheBladesStrikeIt) {
    const Gun guns[] = {
        {"Sharps", "sharpsShooter", 0.3f, 2.2f, 1, 29, 1, 80},
        {"DoubleBarrel", "DBshotgun", 1.0f, 2.0f, 2, 22, 2, 18},
        {"DualRevolvers", "DualRevolvers", 4.0f, 2.5f, 12, 60, 12, 6 * 35},
        {"Akimbo", "akimboshooter", 3.2f, 2.0f, 16, 80, 16, 6 * 22},
        {"LeverRifle", "longRifle", 6.3f, 5.0f, 8, 40, 8, 6 * 55},
        {"DynamiteLauncher", "panzershreck", 0.3f, 3.0f, 1, 5, 0, 150},  // the rocket's blast
        {"Sawnoffs", "Sawnoffs", 1.6f, 2.3f, 4, 28, 4, 16},
        {"CrankGun", "MG42Shooter", 4.5f, 3.0f, 40, 160, 40, 20 * 24},
        {"ClipRifle", "Kar98", 5.3f, 2.5f, 5, 35, 5, 4 * 75},
        {"BoltRifle", "springfield", 4.5f, 4.0f, 5, 35, 5, 4 * 70},
        {"PumpGun", "trenchgun", 4.0f, 4.0f, 5, 25, 5, 15},
    };
    const std::string root = "playerController/MainCamera/Head/WeaponRoot/";
    std::ostringstream script;
    script << "waitscene Range\nwait 1.2\n"
           << "axis \"Mouse X\" 0.19\nframes 20\naxis \"Mouse X\" 0\nwait 0.5\n";  // facing the first dummy
    int slot = 0;
    for (const Gun& g : guns) {
        script << "tap RangeCanvas/Rack/Gun" << slot++ << "\nwait 0.9\npress Aim\nwait 0.6\npress Fire1\n"
               << "wait " << g.hold << "\nrelease Fire1\nrelease Aim\nwait " << g.settle << "\n"
               << "dump " << root << g.object << "\ndump Targets/Dummy0\n";
    }
    // The hatchet up to the dummy and swung; then the shovel, from the same spot.
    script << "tap RangeCanvas/Rack/Gun11\nwait 0.9\naxis Vertical 1\nwait 4.0\naxis Vertical 0\nwait 0.5\n"
           << "press Fire1\nwait 1.5\nrelease Fire1\nwait 0.6\n"
           << "dump " << root << "Hatchet\ndump Targets/Dummy0\ndump playerController\n"
           << "press SwitchWeapon\nframes 2\nrelease SwitchWeapon\nwait 1.0\n"
           << "press Fire1\nwait 1.5\nrelease Fire1\nwait 0.6\n"
           << "dump " << root << "Shovel\ndump Targets/Dummy0\ndump playerController\nquit\n";

    rm::BinaryRun::Result r = runRange(script.str());
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = r.lines();
    const size_t n = std::size(guns);
    ASSERT_EQ(lines.size(), 2 * n + 6) << r.err;

    double taken = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Gun& g = guns[i];
        SCOPED_TRACE(g.object);
        const std::string& gun = lines[2 * i];
        const std::string& dummy = lines[2 * i + 1];
        ASSERT_NE(gun.find("\"name\":\"" + std::string(g.object) + "\""), std::string::npos) << gun.substr(0, 120);
        EXPECT_EQ(field(gun, g.type, "shots"), g.clip);  // the whole clip went
        EXPECT_EQ(field(gun, g.type, "clip"), g.clip);   // and the reload filled it again
        EXPECT_EQ(field(gun, g.type, "reserve"), g.reserveAfter);
        EXPECT_EQ(field(gun, g.type, "cases"), g.cases);
        EXPECT_NE(gun.find("\"reloading\":false"), std::string::npos);
        const double now = field(dummy, "RangeTarget", "damage");
        EXPECT_GE(now - taken, g.minDamage);
        taken = now;
    }
    const std::string &hatchet = lines[2 * n], &afterHatchet = lines[2 * n + 1], &body1 = lines[2 * n + 2];
    const std::string &shovel = lines[2 * n + 3], &afterShovel = lines[2 * n + 4], &body2 = lines[2 * n + 5];
    // Three swings in 1.5 s of the 0.55 / 0.6 s swings; each lands.
    EXPECT_GE(field(hatchet, "Hatchet", "swings"), 2);
    EXPECT_EQ(field(hatchet, "Hatchet", "strikes"), field(hatchet, "Hatchet", "swings"));
    EXPECT_GE(field(afterHatchet, "RangeTarget", "damage") - taken, 2 * 60);
    EXPECT_GE(field(shovel, "shovel", "swings"), 2);
    EXPECT_GE(field(afterShovel, "RangeTarget", "damage") - field(afterHatchet, "RangeTarget", "damage"), 45);
    // A blade's readout counts nothing: it has no rounds.
    for (const std::string* body : {&body1, &body2}) EXPECT_NE(body->find("\"readout\":\"\""), std::string::npos);
}

} // namespace
