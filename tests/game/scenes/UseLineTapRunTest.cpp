// A finger takes an ammunition box through the real binary, headless: the
// first level of the sheriff's campaign with the on-screen controls on, the
// player stood at a box looking at it, a touch on the look area (nothing
// taken), then a touch on the line under the crosshair, read back from
// `dump`: the reserve of the gun in hand grows and the line empties.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// The dumped objects, in order.
std::vector<Json> dumps(const std::string& out) {
    std::vector<Json> found;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        if (line.rfind("{\"active\"", 0) == 0) found.push_back(Json::parse(line, nullptr, false));
    }
    return found;
}

// A component of a dumped object by its type.
Json component(const Json& object, const std::string& type) {
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type) return c;
    return Json::object();
}

TEST(UseLineTapRun, AFingerOnTheUseLineTakesTheBoxUnderTheCrosshair) {
    // The headless screen is 1280 x 720; touches are in window pixels, y down.
    const std::string line = "640 470", look = "640 300";
    const std::string script =
        "waitscene Gameplay\n"
        "waitfor HUD/StartDialog/Start 10\n"
        "tap HUD/StartDialog/Start\n"
        "setting set onScreenControls true\n"
        "player place 1.4 0 -2.2 0\n"
        "player aim \"Levels/Sheriff/Main Street/AmmoBox1\"\n"
        "frames 3\n"
        "dump HUD/UsePrompt\n"
        "dump HUD/Bar/Ammo\n"
        "touch 1 began " + look + "\n"
        "frames 1\n"
        "touch 1 ended " + look + "\n"
        "frames 3\n"
        "dump HUD/Bar/Ammo\n"
        "touch 2 began " + line + "\n"
        "frames 1\n"
        "touch 2 ended " + line + "\n"
        "frames 3\n"
        "dump HUD/Bar/Ammo\n"
        "dump HUD/UsePrompt\n"
        "quit\n";
    const rm::BinaryRun::Result r =
        rm::BinaryRun{.args = "--headless --seed 1 --campaign sheriff --level 1", .script = script, .timeoutSeconds = 120}.run();
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<Json> d = dumps(r.out);
    ASSERT_EQ(d.size(), 5u) << r.out;
    auto text = [&](size_t i) { return component(d[i], "Text").value("text", "?"); };

    // The line offers the box to a finger, and the touch lands on it (UI pixels are y up).
    EXPECT_EQ(text(0), "Tap  Take the ammunition");
    const Json rect = component(d[0], "RectTransform")["rect"];
    const float x = 640.0f, y = 720.0f - 470.0f;
    EXPECT_TRUE(x >= rect["x"].get<float>() && x <= rect["x"].get<float>() + rect["w"].get<float>() &&
                y >= rect["y"].get<float>() && y <= rect["y"].get<float>() + rect["h"].get<float>())
        << "the line has moved: " << rect.dump();

    // "clip/reserve": a touch on the look area takes nothing, the one on the line takes the box.
    auto reserve = [&](size_t i) { return std::stoi(text(i).substr(text(i).find('/') + 1)); };
    auto clip = [&](size_t i) { return text(i).substr(0, text(i).find('/')); };
    EXPECT_EQ(text(2), text(1)) << "a touch off the line";
    EXPECT_GT(reserve(3), reserve(1)) << text(1) << " then " << text(3);
    EXPECT_EQ(clip(3), clip(1)) << "a gun with rounds in its clip is not reloaded";
    EXPECT_EQ(text(4), "") << "the box is gone, nothing else in reach";
}

}  // namespace
