/*
 * Looks clips up by name and plays each from a one-time source. The entry points return early
 * without an audio system, before the clip library is touched.
 */
#include "platform/shooter/ShooterSounds.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Engine.h"

namespace rm {

namespace {
AudioSource* play(Engine& engine, const AudioClipPtr& clip, const Vec3& position, float volume) {
    if (!clip) return nullptr;
    return AudioSource::playClipAtPoint(engine, clip, position, volume);
}
}  // namespace

void ShooterSounds::at(Engine& engine, std::string_view name, const Vec3& position, float volume) {
    if (!engine.service<AudioSystem>()) return;
    play(engine, ClipLibrary::standard().get(name), position, volume);
}

void ShooterSounds::flat(Engine& engine, std::string_view name, float volume) {
    if (!engine.service<AudioSystem>()) return;
    if (AudioSource* s = play(engine, ClipLibrary::standard().get(name), Vec3(0.0f), volume)) {
        // The source was placed at the world origin, so its distance must not count; a blend of 0
        // makes it so.
        s->setSpatialBlend(0.0f);
        // The player's own gunfire leads the mix; the rest of its hands just sit in front.
        s->setBus(name.starts_with("shot_") ? AudioBus::PlayerShot : AudioBus::Player);
    }
}

void ShooterSounds::variantAt(Engine& engine, std::string_view stem, const Vec3& position, float volume) {
    if (!engine.service<AudioSystem>()) return;
    auto takes = ClipLibrary::standard().variants(stem);
    if (takes.empty()) return;
    // The index is valid only because an empty list returned above. The draw comes from the
    // engine's shared generator, which weapon spread also uses.
    play(engine, takes[size_t(engine.random().range(0, int(takes.size())))], position, volume);
}

} // namespace rm
