#pragma once
// Moves its scene on to the main menu three seconds after the scene starts.

#include "platform/engine/core/Component.h"

class LoadLevel : public rm::Component {
public:
    void start() override;
    // Loads scene 1 at once (at the end of this frame, not in the background).
    void nextLevel();
};
