/*
 * Switches on the controller whose index is the campaign choice, 0 or 1; an absent or empty entry
 * activates nothing.
 */
#include "game/missions/LevelControllerManager.h"

#include "game/missions/CampaignChoice.h"
#include "platform/engine/core/GameObject.h"

void LevelControllerManager::awake() {
    int c = CampaignChoice::sORg;
    if (c == 0 || c == 1)
        if (size_t(c) < LevelControllers.size() && LevelControllers[size_t(c)]) LevelControllers[size_t(c)]->setActive(true);
}
