#pragma once
// The range's sounds by name, from the standard bank when sound is on
// (headless runs synthesise nothing and get none). The guns' own sounds
// have stand-ins from the older families, taken when a bank lacks them, so
// a gun never goes quiet for want of a name: the rocket's whoosh and the
// crank gun's shot fall back to the heavy and the rifle shot, the breaking
// and closing of a double to the shell and readying sounds, a cartridge
// going in to the shell sound, a blade's swing and hit to the first swing
// and the blood impact.

#include "platform/engine/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace rm {
class ClipLibrary;
}

struct RangeSounds {
    bool on = false;

    rm::AudioClipPtr get(const char* name) const;
    std::vector<rm::AudioClipPtr> variants(const char* stem) const;

    // `name` from `lib`, else its stand-in; null when neither is there.
    static rm::AudioClipPtr pick(const rm::ClipLibrary& lib, std::string_view name);
    // The stand-in for a name, or the name itself when it has none.
    static std::string_view standIn(std::string_view name);
};
