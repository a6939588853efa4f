#pragma once
// What a running level tells the screen over it: the start message, a lost
// level with its reason, a won one, and which on-screen controls to show.
// The level controller knows only this; the HUD (UIController) is the one
// that draws it, and reads the level's counters back from the controller.

#include "platform/engine/core/Component.h"

#include <string>

class LevelView : public rm::Component {
public:
    virtual void showStartLevel(const std::string& message) = 0;
    virtual void GameOver(const std::string& message) = 0;
    virtual void LevelComplete() = 0;
    // The control set of a standing level, or of a walking one.
    virtual void showControls(bool standing) = 0;
};
