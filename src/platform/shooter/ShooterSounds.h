#pragma once
// The framework's sounds, by their names in the game's sound bank: shots,
// reloads, the empty click, hurt, impacts, the dynamite. Played only when
// the engine runs an audio system, so headless tests never synthesise a
// clip; a one-time source at the place of the sound, or flat for what the
// player hears in its own hands.

#include "platform/engine/core/Math.h"

#include <string_view>

namespace rm {

class Engine;

class ShooterSounds {
public:
    // In the world at `position`, fully spatial.
    static void at(Engine& engine, std::string_view name, const Vec3& position, float volume = 1.0f);
    // In the player's own hands (no fall-off); a "shot_..." leads the mix
    // and ducks the world (see AudioServer), anything else rides the player's bus.
    static void flat(Engine& engine, std::string_view name, float volume = 1.0f);
    // One of the takes of a family ("hurt" is hurt_1, hurt_2, ...).
    static void variantAt(Engine& engine, std::string_view stem, const Vec3& position, float volume = 1.0f);
};

} // namespace rm
