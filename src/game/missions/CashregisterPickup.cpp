#include "game/missions/CashregisterPickup.h"

#include "game/missions/LevelsController.h"
#include "platform/engine/core/Engine.h"

void CashregisterPickup::awake() { onMessage("PickUpItem", [this] { PickUpItem(); }); }

void CashregisterPickup::PickUpItem() {
    if (!pickupSound.empty()) ++m_sounds;
    if (removeOnUse) engine().destroy(&gameObject());
    if (LevelsController* lc = LevelsController::instence) {
        lc->wavesEnemy -= 1;
        lc->checkIsLevelComplete();
    }
}
