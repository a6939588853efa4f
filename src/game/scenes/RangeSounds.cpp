/*
 * Fetches clips by name and swaps in another name through a small table when the bank lacks the
 * first; with sound off, get() and variants() return nothing.
 */
#include "game/scenes/RangeSounds.h"

#include "platform/engine/audio/ClipLibrary.h"

namespace {
struct StandIn {
    std::string_view name, instead;
};
constexpr StandIn kStandIns[] = {
    {"shot_rocket", "shot_heavy"},     {"shot_crank", "shot_rifle"},     {"break_open", "reload_shell"},
    {"barrel_close", "weapon_ready"},  {"shell_insert", "reload_shell"}, {"melee_swing", "swing_1"},
    {"melee_hit", "blood_impact_1"},
};
} // namespace

std::string_view RangeSounds::standIn(std::string_view name) {
    for (const StandIn& s : kStandIns)
        if (s.name == name) return s.instead;
    return name;
}

rm::AudioClipPtr RangeSounds::pick(const rm::ClipLibrary& lib, std::string_view name) {
    // One step only: if "break_open" is missing, "reload_shell" is asked for, and that name is not
    // swapped again.
    return lib.get(lib.has(name) ? name : standIn(name));
}

rm::AudioClipPtr RangeSounds::get(const char* name) const {
    return on ? pick(rm::ClipLibrary::standard(), name) : nullptr;
}

std::vector<rm::AudioClipPtr> RangeSounds::variants(const char* stem) const {
    return on ? rm::ClipLibrary::standard().variants(stem) : std::vector<rm::AudioClipPtr>{};
}
