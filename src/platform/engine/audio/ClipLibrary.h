#pragma once
// The game's sounds by name. `standard()` holds every clip the game ships,
// synthesised once per process on first use (see SoundBank for the list);
// game code fetches them by name, and families of takes by their stem:
// variants("footstep") is footstep_1, footstep_2, ... in order.
//
// A missing name reads as no clip (null) and is logged once.

#include "platform/engine/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class ClipLibrary {
public:
    static constexpr uint64_t kDefaultSeed = 0x5eed0fa11u;

    // Replaces a clip of the same name.
    void add(AudioClipPtr clip);
    AudioClipPtr get(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::vector<AudioClipPtr> variants(std::string_view stem) const;
    std::vector<std::string> names() const;
    size_t size() const { return m_clips.size(); }

    // Every sound of the game, made from `seed`.
    static ClipLibrary synthesise(uint64_t seed = kDefaultSeed);
    // One shared, read-only copy for the whole run.
    static const ClipLibrary& standard();

private:
    std::map<std::string, AudioClipPtr, std::less<>> m_clips;
    const AudioClipPtr* find(std::string_view name) const;
};

} // namespace rm
