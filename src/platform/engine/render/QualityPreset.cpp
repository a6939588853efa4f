/*
 * Holds the fixed table of graphics presets, cheapest first, and clamps an index to a row of it.
 */
#include "platform/engine/render/QualityPreset.h"

#include <algorithm>

namespace rm {

const std::vector<QualityPreset>& QualityPreset::all() {
    // RenderServer takes the last row's draw distance as the horizon for world views.
    static const std::vector<QualityPreset> presets = {
        {"Low", 0.6f, 0, 0, 180.0f, 250, 1},
        {"Medium", 0.8f, 1024, 0, 300.0f, 600, 1},
        {"High", 1.0f, 1024, 0, 450.0f, 1500, 4},
        {"Ultra", 1.0f, 2048, 4, 700.0f, 3000, 4},
    };
    return presets;
}

int QualityPreset::clampIndex(int index) { return std::clamp(index, 0, count() - 1); }

const QualityPreset& QualityPreset::at(int index) { return all()[size_t(clampIndex(index))]; }

} // namespace rm
