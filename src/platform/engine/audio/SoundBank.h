#pragma once
// The recipes of every sound the game plays, built with Synth.
//
//   shot_revolver shot_rifle shot_shotgun shot_heavy    gunfire with a canyon echo
//   shot_crank shot_rocket                              the crank-fed gun, the dynamite launcher
//   dry_fire                                            the empty click
//   reload_revolver reload_clip reload_shell            reloads
//   weapon_ready weapon_holster                         draw and put away
//   bolt_action lever_action pump_action                manual cycling
//   break_open barrel_close shell_insert                the double barrel, a cartridge loaded
//   shell_drop_1..3                                     spent cases on the ground
//   hurt_1..4 footstep_1..4 hoof_1..3 hoof_gallop(loop) the body
//   shout_1..4                                          an outlaw's call before he opens fire
//   train_whistle explosion fuse(loop) ricochet_1..2    the west
//   ambience_wind ambience_saloon ambience_train        beds under a level (loops)
//   theme                                               the menus' and the result screen's tune
//   blood_impact_1..2 melee_hit melee_swing             combat
//   swing_1..2 throw
//   ui_tap ui_click popup pickup cash                   the menus
//
// Most recipes are rows of a table (gunfire in kShots, the mechanical
// sounds in layeredRecipes()); the few with a shape of their own are code.
// Each clip takes its own generator seeded from the bank's seed and its
// name, so adding a recipe never changes the others. Levels are set by a
// peak per family (shots loudest, UI softest), always below full scale.

#include "platform/engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class ClipLibrary;

class SoundBank {
public:
    static std::vector<std::string> names();
    // Null for a name the bank does not know.
    static AudioClipPtr make(std::string_view name, uint64_t seed);
    // Every recipe, each clip synthesised on its first use.
    static void build(ClipLibrary& library, uint64_t seed);
};

} // namespace rm
