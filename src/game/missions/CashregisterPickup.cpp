/*
 * Answers "PickUpItem" with a sound, removes the register if so set, and takes one off the wave's
 * enemy count.
 */
#include "game/missions/CashregisterPickup.h"

#include "game/missions/LevelsController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"

void CashregisterPickup::awake() { onMessage("PickUpItem", [this] { PickUpItem(); }); }

void CashregisterPickup::PickUpItem() {
    if (pickupSound) {
        ++m_sounds;
        // Played at a point, not on this object, which may be destroyed just below.
        if (auto* a = rm::AudioSource::playClipAtPoint(engine(), pickupSound, transform().position(), 0.75f)) {
            a->setSpatialBlend(1.0f);
            a->setPitch(1.0f);
            a->setMinDistance(1.0f);
            a->setMaxDistance(500.0f);
        }
    }
    if (removeOnUse) engine().destroy(&gameObject());
    if (LevelsController* lc = LevelsController::instence) {
        // Lowered before the check, so the last register can complete the level.
        lc->wavesEnemy -= 1;
        lc->checkIsLevelComplete();
    }
}
