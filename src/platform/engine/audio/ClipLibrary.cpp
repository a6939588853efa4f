/*
 * Clips live in a map ordered by name, and lookups go through find(), which hands back a pointer
 * into the map and logs nothing on a miss.
 */
#include "platform/engine/audio/ClipLibrary.h"

#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/core/Log.h"

#include <fmt/format.h>

namespace rm {

void ClipLibrary::add(AudioClipPtr clip) {
    if (!clip) return;
    m_clips[clip->name()] = std::move(clip);
}

const AudioClipPtr* ClipLibrary::find(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : &it->second;
}

AudioClipPtr ClipLibrary::get(std::string_view name) const {
    if (const AudioClipPtr* c = find(name)) return *c;
    Log::once(LogLevel::Warning, fmt::format("audio.clip.{}", name), fmt::format("audio: no sound clip named '{}'", name));
    // The name is part of the log key, so each missing clip gets its own warning.
    return nullptr;
}

// Counts up from 1 and stops at the first gap: with takes 1, 2 and 4 present, only 1 and 2 are
// returned.
std::vector<AudioClipPtr> ClipLibrary::variants(std::string_view stem) const {
    std::vector<AudioClipPtr> out;
    for (int i = 1;; ++i) {
        const AudioClipPtr* c = find(fmt::format("{}_{}", stem, i));
        if (!c) break;
        out.push_back(*c);
    }
    return out;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(m_clips.size());
    for (auto& [name, clip] : m_clips) out.push_back(name);
    return out;
}

ClipLibrary ClipLibrary::synthesise(uint64_t seed) {
    ClipLibrary lib;
    SoundBank::build(lib, seed);
    return lib;
}

const ClipLibrary& ClipLibrary::standard() {
    static const ClipLibrary lib = synthesise();
    return lib;
}

} // namespace rm
