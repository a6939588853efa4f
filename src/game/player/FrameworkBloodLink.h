#pragma once
// Blood over the eyes of the framework player in the campaign levels: a
// hit raises the blood screen by the share of health it took, the screen
// fades back by itself, never below the share of health missing. It only
// reads the hit points; nothing of the fight depends on it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class FpsPlayer;
}

class BloodScreen;

class FrameworkBloodLink : public rm::Component {
public:
    rm::Ref<rm::FpsPlayer> player;
    rm::Ref<BloodScreen> blood;

    void update() override;

private:
    float m_last = -1.0f;
};
