#pragma once
// A showcase of the West for screenshots, the end-to-end test and the
// timedemo, until the gameplay scene exists: the town at late afternoon,
// the desert and its mesas, the railway with the train at the station, a
// horse at the hitching post, outlaws, lawmen, civilians and a hostage in
// the street, lanterns that flicker, a gun in hand on its own camera that
// fires now and then (flash, smoke, a spent-case glint), and a HUD skinned
// in parchment and timber. "Guns" lays every first-person gun out on a
// table to compare them.

namespace rm {
class Engine;
class SceneBuild;
} // namespace rm

struct ShowcaseScene {
    static constexpr int kShowcaseIndex = 20;
    static constexpr int kGunsIndex = 21;
    static constexpr int kOverlookIndex = 22;
    static void registerWith(rm::Engine& engine);
    static void build(rm::SceneBuild& build);
    static void buildGuns(rm::SceneBuild& build);
    // The showcase seen from above the station: town, railway, train and mesas.
    static void buildOverlook(rm::SceneBuild& build);
};
