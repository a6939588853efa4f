#pragma once
// Scene 3, "Range": a shooting yard at the edge of town where the kit
// player is played. Bottles on a rail at 10 m, straw dummies at 15 m that
// bleed and take decals, plates on hooks at 20 m, crates of dynamite at
// 25 m that set each other off, a ladder to a lookout platform, lanterns
// that flicker, and the rack at the gate where any gun of the kit is taken
// and the dynamite pouch is filled. The board shows clip/reserve, the last
// shot's distance and hits; Esc or Start pauses, and the dialog leads out.
//
// Paths for scripts: RangeCanvas/Rack/Gun0, RangeCanvas/Pause/Box/Leave,
// playerController (the body, its selector), Targets/Dummy0, Targets/Crate0.

#include <string>
#include <vector>

namespace rm {
class Engine;
class SceneBuild;
} // namespace rm

struct RangeScene {
    static constexpr int kIndex = 3;
    static constexpr const char* kName = "Range";
    // The guns of the kit, in rack order.
    static std::vector<std::string> gunNames();
    static void registerWith(rm::Engine& engine);
    static void build(rm::SceneBuild& build);
};
