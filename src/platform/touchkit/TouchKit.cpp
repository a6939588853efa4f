/*
 * Keeps a single process-wide switch that starts on, and registers a static reset that turns it
 * back on.
 */
#include "platform/touchkit/TouchKit.h"
#include "platform/engine/core/StaticReset.h"

namespace rm {

namespace {
bool g_uiCompatibility = true;
const bool g_reset = registerStaticReset([] { g_uiCompatibility = true; });
} // namespace

bool TouchKit::uiCompatibility() {
    (void)g_reset;
    return g_uiCompatibility;
}

void TouchKit::setUiCompatibility(bool on) { g_uiCompatibility = on; }

} // namespace rm
