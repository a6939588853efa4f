/*
 * Keeps the current preset index and a change counter that readers compare with the value they
 * last saw.
 */
#include "game/frontend/QualitySettings.h"
#include "platform/engine/core/StaticReset.h"

#include <algorithm>

int QualitySettings::s_current = 0;
int QualitySettings::s_changes = 0;

namespace {
// The reset goes through the setter, so the counter is not set back and grows if the index moves,
// which lets readers notice.
const bool g_reset = rm::registerStaticReset([] { QualitySettings::setQualityLevel(0); });
} // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High", "Ultra"};
    return n;
}

void QualitySettings::setQualityLevel(int index) {
    (void)g_reset;
    // With four presets, 7 becomes 3 and -1 becomes 0. Setting the index already in use leaves the
    // counter alone.
    int clamped = std::clamp(index, 0, count() - 1);
    if (clamped != s_current) ++s_changes;
    s_current = clamped;
}
