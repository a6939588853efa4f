/*
 * On start, writes the closing message into its label and hides another object.
 */
#pragma once
// The end-of-game banner.

#include "game/missions/HudModel.h"
#include "platform/engine/core/Component.h"

class GameComplete : public rm::Component {
public:
    HudLabel gameComplete;
    rm::Ref<rm::GameObject> disableObj;
    void start() override;
};
