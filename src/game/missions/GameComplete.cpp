/*
 * Shows the closing message as soon as the component starts, and hides one other object.
 */
#include "game/missions/GameComplete.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"

void GameComplete::start() {
    // The label's parent is what gets switched on, so the whole banner appears.
    if (gameComplete.object && gameComplete.object->parent()) gameComplete.object->parent()->setActive(true);
    gameComplete.text = " you killed the boss and successfully completed the Game";
    if (gameComplete.object)
        if (auto* t = gameComplete.object->getComponent<rm::Text>()) t->text = gameComplete.text;
    if (disableObj) disableObj->setActive(false);
}
