// The bank's recipes pinned by the hash of their samples: a change to any
// recipe (or to the routine that reads them) shows here, clip by clip.
// When a sound is changed on purpose, print the new hashes with
// REDMESA_PRINT_SOUND_HASHES=1 and paste them in; REDMESA_KEEP_SOUND=DIR
// writes every clip there as a wave file to listen to.

#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

using namespace rm;

namespace {

// Folds the samples into one number, four bytes per sample: each byte is XORed in and the result
// multiplied, wrapping at 64 bits. It works on the stored bits, not on rounded values, so even a
// change in a sample's last bit is meant to show as a new hash.
uint64_t hashSamples(const AudioClip& c) {
    uint64_t h = 1469598103934665603ull;
    for (float s : c.samples()) {
        uint32_t bits;
        // Copies the float's bits into an integer; reading them through a cast pointer would break
        // the language's aliasing rules.
        std::memcpy(&bits, &s, 4);
        // Shifting takes the lowest byte first whatever the machine's byte order. A sample of 0.5f
        // has the bits 0x3f000000, so it feeds 00, 00, 00 and then 3f.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    // The length goes in last. A clip with no samples skips the loop and gives the starting value
    // unchanged.
    return h ^ c.sampleCount();
}

// Expected hash for each clip name, built on the first call and shared after that. The rows hold
// only for clips made with the default seed, as the test below makes them.
const std::map<std::string, uint64_t>& pinned() {
    static const std::map<std::string, uint64_t> table = {
        {"shot_revolver", 0x241109e8640e5842ull},
        {"shot_rifle", 0xb1ab923aac2f8e71ull},
        {"shot_shotgun", 0x58ee3dac1531e8cfull},
        {"shot_crank", 0x6049684589ef0db7ull},
        {"dry_fire", 0x58c84c511ea91d9cull},
        {"reload_clip", 0xb6e213e8d8a7748full},
        {"reload_shell", 0xca9681eae6ba6169ull},
        {"weapon_ready", 0x271eafdc24b80373ull},
        {"weapon_holster", 0x022059806b023759ull},
        {"bolt_action", 0xc04ba1dda6903143ull},
        {"lever_action", 0x070d9700fcc25de0ull},
        {"pump_action", 0xc669393e9a99f32aull},
        {"break_open", 0xdd71a2e58beccccdull},
        {"barrel_close", 0x2e589681bed79021ull},
        {"shell_insert", 0x1e4ce2076549e057ull},
        {"melee_swing", 0xc7c594288c944b2bull},
        {"shot_heavy", 0x527265f243600da7ull},
        {"shot_rocket", 0x5375e9859b1f91dcull},
        {"reload_revolver", 0x4e90e9b4604f83ebull},
        {"hoof_gallop", 0xd95f8e4d21d3251eull},
        {"train_whistle", 0xd670b6e4604ce054ull},
        {"theme", 0xc80ee275e818deb1ull},
        {"ambience_wind", 0x71476e7ebbbcd47bull},
        {"ambience_saloon", 0x7aab9fd9297dec0dull},
        {"ambience_train", 0x00d6ecf243e96827ull},
        {"explosion", 0x017b72f57b63d241ull},
        {"fuse", 0x7eb0a6ae201f01b8ull},
        {"melee_hit", 0x12952e6017325c0dull},
        {"throw", 0x37e219a0630b31c4ull},
        {"ui_tap", 0x0f931e46c165f746ull},
        {"ui_click", 0x4faa6da15cf67676ull},
        {"popup", 0xcbf5b5b466d794f5ull},
        {"pickup", 0x068860e85ae8359cull},
        {"cash", 0xf9bdadb388797f5cull},
        {"shell_drop_1", 0xa2325d417c34bd45ull},
        {"shell_drop_2", 0xd2b02d2ad2e27129ull},
        {"shell_drop_3", 0x8cca40fb1881f526ull},
        {"hurt_1", 0x64ad2f5bde52c329ull},
        {"hurt_2", 0xd77fe78db4b33427ull},
        {"hurt_3", 0xcbf467517febd369ull},
        {"hurt_4", 0x565a67ff49ad4a06ull},
        {"footstep_1", 0x4545f92d7dc39682ull},
        {"footstep_2", 0x883bc03a5a3c391dull},
        {"footstep_3", 0x5e57254acfae2798ull},
        {"footstep_4", 0x5a9c595d983880abull},
        {"hoof_1", 0x581faf6bf500e632ull},
        {"hoof_2", 0x8c979da0d3f0fb64ull},
        {"hoof_3", 0xe5dc55b11abb0d49ull},
        {"ricochet_1", 0x89c3db598259b41bull},
        {"ricochet_2", 0xec0ded8ebc4220f0ull},
        {"blood_impact_1", 0xa1b19943fd8da716ull},
        {"blood_impact_2", 0x6ceb9f2dfca3771aull},
        {"swing_1", 0xece411526d727ac1ull},
        {"swing_2", 0xd19362f150465869ull},
        {"shout_1", 0x043c00d1aae81e53ull},
        {"shout_2", 0x4e950c87d0c40b31ull},
        {"shout_3", 0x3569976d6ec4127dull},
        {"shout_4", 0xed11cc67a2af205eull},
    };
    return table;
}

TEST(SoundBank, EveryRecipeMakesThePinnedSamples) {
    // Only the presence of the variable counts, so setting it to 0 prints the rows too.
    const bool print = std::getenv("REDMESA_PRINT_SOUND_HASHES") != nullptr;
    const char* keep = std::getenv("REDMESA_KEEP_SOUND");
    for (const std::string& name : SoundBank::names()) {
        AudioClipPtr c = SoundBank::make(name, ClipLibrary::kDefaultSeed);
        // A null clip ends the whole test here, because the lines below dereference it.
        ASSERT_TRUE(c) << name;
        const uint64_t h = hashSamples(*c);
        // A failed write is reported for that clip, and its hash is still checked.
        if (keep) {
            EXPECT_TRUE(c->writeWav(std::string(keep) + "/" + name + ".wav")) << name;
        }
        // Printed as a finished table row, padded to 16 digits so leading zeros stay. It comes
        // before the lookup, so a clip with no pinned hash gets its row as well.
        if (print) std::printf("        {\"%s\", 0x%016llxull},\n", name.c_str(), static_cast<unsigned long long>(h));
        auto it = pinned().find(name);
        // A missing row fails the test but the loop goes on, so one run reports each clip that
        // needs a row.
        if (it == pinned().end()) {
            ADD_FAILURE() << name << " has no pinned hash";
            continue;
        }
        EXPECT_EQ(h, it->second) << name << " sounds different";
    }
    // The loop only finds clips that lack a row. Comparing the sizes catches the opposite case, a
    // row left behind after its recipe was removed or renamed.
    EXPECT_EQ(pinned().size(), SoundBank::names().size()) << "a pinned recipe left the bank";
}

}  // namespace
