#pragma once
// The marks of a fight over the view: a crosshair for hip fire (hidden
// while aiming down sights, in a dialog or once dead), a hit marker for a
// moment after one of the player's shots lands on a character, and a red
// bar on a ring round the middle, bowed along it, on the side the last hit
// taken came from (ahead is up, behind is down), fading out; and a gold mark on
// the same ring towards an enemy that has just spotted the player (it cocks
// its gun before it fires).
//
// Sits on the HUD beside its UIController.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class FpsPlayer;
class Image;
class WeaponHitHandler;
} // namespace rm

class CombatMarkers : public rm::Component {
public:
    static constexpr float kHitMarkerSeconds = 0.2f;
    static constexpr float kDamageSeconds = 1.2f;
    static constexpr float kRingRadius = 130.0f;  // canvas units
    static constexpr float kSpottedSeconds = 1.5f;

    rm::Ref<rm::GameObject> crosshair, hitMarker, damageMarker, spottedMarker;
    rm::Ref<rm::FpsPlayer> player;

    void update() override;
    void describe(rm::Describer& d) const override;

    // Where on the ring a hit from `from` shows, for a player at `at` facing
    // `forward` with `right` to its right: ahead is (0, 1), right (1, 0).
    static rm::Vec2 ringDirection(const rm::Vec3& at, const rm::Vec3& forward, const rm::Vec3& right, const rm::Vec3& from);
    // The damage mark's picture for a ring direction: its bar faces the
    // nearest of eight sides ("hit_from_0" ahead, then clockwise).
    static const char* damageSprite(rm::Vec2 direction);

private:
    int m_hits = 0, m_taken = 0;
    float m_hitLeft = 0.0f, m_damageLeft = 0.0f;
};
