#include "game/missions/GameComplete.h"

#include "platform/engine/core/GameObject.h"

void GameComplete::start() {
    if (gameComplete.object && gameComplete.object->parent()) gameComplete.object->parent()->setActive(true);
    gameComplete.text = " you killed the boss and successfully completed the Game";
    if (disableObj) disableObj->setActive(false);
}
