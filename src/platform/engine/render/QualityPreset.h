#pragma once
// The graphics presets, chosen by index (the game's "Quailty" preference):
// Low, Medium, High, Ultra. A preset sets the world's render scale, the sun
// shadow map and its filter, multisampling, the draw distance (fog ends
// there) and how many particles may live at once.

#include <string_view>
#include <vector>

namespace rm {

struct QualityPreset {
    std::string_view name;
    float renderScale = 1.0f;
    int shadowMapSize = 0;  // texels; 0 = no shadows
    int msaa = 0;           // samples; 0 = off
    float drawDistance = 300.0f;
    int particleBudget = 1000;
    // Shadow-map compares per pixel: 1 (the sampler's own 2x2 blend) or 4
    // (a softer 3x3 footprint, four times the fetches).
    int shadowTaps = 4;

    static const std::vector<QualityPreset>& all();
    // Out-of-range indices clamp to the nearest preset.
    static const QualityPreset& at(int index);
    static int clampIndex(int index);
    static int count() { return int(all().size()); }
};

} // namespace rm
